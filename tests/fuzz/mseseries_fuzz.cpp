// The MSE plots' series reader takes any content: finite values or a message,
// and pairs only from an even count.
#include <cmath>

#include "frontend/plots/mseseries.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tarnova::fuzz::check;
    const auto& file = tarnova::fuzz::writeInput(data, size);
    auto series = tarnova::readMseSeries(file);
    if (series) {
        check(!series->empty());
        for (float value : *series) check(std::isfinite(value));
    } else {
        check(!series.error().empty());
    }
    auto pairs = tarnova::readHiddenUnitsSeries(file);
    if (pairs) check(series && pairs->size() * 2 == series->size());
    return 0;
}
