// Energy: how much of the data's energy a KLT of the chosen dimension keeps.
// Reads temp1.txt (the singular values file, the dimension), writes the four
// lines of result.txt, then a value other than 1 to the flag file: -1 when the
// figures are written, -3 when they could not be (the message is on the error
// output and no stale result.txt is left), so the waiting front end always goes
// on.
#include <algorithm>
#include <system_error>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "klt/energykept.h"

using namespace tarnova;
using namespace tarnova::klt;

namespace {

Status writeReport(const EnergyReport& report) {
    auto out = OutputFile::create(reportFilePath());
    if (!out) return Error{out.error()};
    out->print("%f\n%d\n%d\n%f\n", report.total, report.dimensionFor99, report.kept,
               report.percentKept);
    return out->close();
}

Status computeEnergy() {
    auto job = JobFile::open(scratchPath("temp1.txt"));
    if (!job) return Error{job.error()};
    auto file = job->path("singular values file path");
    if (!file) return Error{file.error()};
    auto dimension = job->integer("chosen dimension");
    if (!dimension) return Error{dimension.error()};
    auto values = readSingularValues(*file);
    if (!values) return Error{values.error()};
    auto report = energyKept(*values, *dimension);
    if (!report) return Error{report.error()};
    return writeReport(*report);
}

}  // namespace

int main() {
    return runTool("Energy", [] {
        if (auto done = computeEnergy(); !done) {
            std::error_code ignored;
            std::filesystem::remove(reportFilePath(), ignored);
            writeFlag(-3);
            fail(done.error());
        }
        requireFlagWritten(writeFlag(-1));
        return 0;
    });
}
