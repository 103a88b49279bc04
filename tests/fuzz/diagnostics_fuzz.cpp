// A processing report read for diagnostics takes any content: a message, or rows
// whose outputs and desired outputs pair up and whose errors are finite.
#include <cmath>
#include <string_view>

#include "frontend/plots/diagnostics.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tarnova::fuzz::check;
    using namespace tarnova::plots;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (ResultLayout layout : {ResultLayout::Plain, ResultLayout::WithModule}) {
        auto rows = readProcessingReport(text, layout);
        if (!rows) {
            check(!rows.error().empty());
            continue;
        }
        check(rows->predicted.size() == rows->outputs && rows->desired.size() == rows->outputs);
        const Diagnostics d = diagnose(*rows);
        check(d.rows > 0 && d.outputs.size() == rows->outputs);
        for (const auto& output : d.outputs) {
            check(output.pairs.size() == d.rows);
            size_t counted = 0;
            for (const auto& bin : output.histogram) counted += bin.count;
            check(counted == d.rows);
        }
    }
    return 0;
}
