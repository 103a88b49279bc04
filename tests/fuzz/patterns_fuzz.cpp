// The pattern reader in its three conversions: each run ends (at the end of the
// data or with a message), never yields a non-finite value, and counting agrees
// with reading.
#include <cmath>
#include <vector>

#include "common/patterns.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarnova;
    if (size < 1) return 0;
    size_t K = 1 + data[0] % 5;
    const auto& file = fuzz::writeInput(data + 1, size - 1);
    for (Conversion conversion :
         {Conversion::Double, Conversion::Single, Conversion::TokenThenConvert}) {
        auto reader = PatternReader::open(file, K, conversion);
        fuzz::check(reader.ok());
        auto counted = reader->countPatterns();
        std::vector<double> pattern(K);
        size_t read = 0;
        while (reader->next(pattern)) {
            ++read;
            for (double v : pattern) fuzz::check(std::isfinite(v));
        }
        fuzz::check(counted.ok() != reader->failed());
        if (counted.ok()) fuzz::check(*counted == read);
        fuzz::check(!reader->failed() || !reader->error().empty());
        fuzz::check(read <= size);
    }
    return 0;
}
