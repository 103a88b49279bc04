// The flag reader takes any content: a value or nothing, never a crash.
#include "common/flagfile.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& file = tarnova::fuzz::writeInput(data, size);
    auto value = tarnova::readFlagFrom(file);
    if (size == 0) tarnova::fuzz::check(!value.has_value());
    return 0;
}
