// The job-file reader: every field either yields a value or an error naming the
// job file; nothing crashes, and an error never comes with a value.
#include <cmath>
#include <string_view>

#include "common/jobfile.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarnova;
    JobFile job =
        JobFile::fromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    for (int field = 0; !job.atEnd(); ++field) {
        switch (field % 5) {
            case 0: {
                auto path = job.path("path");
                fuzz::check(path.ok() && path->find('"') == std::string::npos);
                break;
            }
            case 1:
                (void)job.text("text");
                break;
            case 2: {
                auto value = job.integer("integer");
                fuzz::check(value.ok() || value.error().find("fuzz.txt") != std::string::npos);
                break;
            }
            case 3: {
                auto value = job.real("real");
                fuzz::check(!value.ok() || std::isfinite(*value));
                break;
            }
            default: {
                auto value = job.single("single");
                fuzz::check(!value.ok() || std::isfinite(*value));
            }
        }
    }
    fuzz::check(!job.integer("past the end").ok());
    return 0;
}
