// combine: chosen columns of two pattern files side by side in one training
// file. The job file is replaced by a short report, which the front end shows.
#include "common/platform.h"
#include "common/tool.h"
#include "utilities/columnlist.h"
#include "utilities/columnselect.h"
#include "utilities/joblines.h"
#include "utilities/runend.h"

using namespace tarnova;
using namespace tarnova::utilities;

namespace {

// One file's four job lines from `first`: the file, its numbers per pattern, how
// many columns it gives, and which.
CombineSource readSource(const JobLines& job, size_t first, int number) {
    // The label goes into every message, so a bad entry reads e.g. "number of columns of file 2".
    std::string which = "file " + std::to_string(number);
    CombineSource source;
    source.file = require(job.path(first, which));
    source.columns = require(job.integer(first + 1, "number of columns of " + which, 1));
    int count = require(job.integer(first + 2, "number of columns taken from " + which, 1));
    const std::string& typed = job.text(first + 3);
    // The list is checked against the file's column count, and its length against the separately
    // typed count, so a list and a count that disagree fail with both shown.
    source.taken = require(parseColumnList(typed, source.columns, "the columns of " + which));
    if (int(source.taken.size()) != count) {
        fail("The job takes " + std::to_string(count) + " column(s) from " + which + " but lists " +
             std::to_string(source.taken.size()) + ": \"" + typed + "\".");
    }
    return source;
}

// The pattern count comes from the combine summary rather than from the source description.
void reportSource(OutputFile& report, int number, const CombineSource& source, size_t patterns) {
    report.print("File %d:  %s\n", number, source.file.c_str());
    report.print("         %d numbers per pattern, %zu patterns; columns taken: %s\n",
                 source.columns, patterns, formatColumnList(source.taken).c_str());
}

}  // namespace

int main() {
    return runTool("combine", [] {
        auto job = require(JobLines::open(
            jobFilePath(), 9,
            "for file 1 and then file 2 its name, its number of columns, how many columns "
            "to take and which; then the combined file name ending in .tra"));
        CombineSource first = readSource(job, 1, 1);
        CombineSource second = readSource(job, 5, 2);
        std::string output = require(job.path(9, "combined file name"));
        // A name that is only the extension has nothing before ".tra", so it is refused.
        if (fileNameOf(output) == ".tra") fail("The job gives no name for the combined file.");
        // The job file is listed as written because the report replaces it. Every output is
        // checked against both inputs and against the other outputs before anything is written.
        require(refuseClashes({{"combined file", output}, jobFileNamed(), flagFileNamed()},
                              {{"file 1", first.file}, {"file 2", second.file}}));

        CombineSummary summary = require(combineFiles(first, second, output));

        // The job file is overwritten only here, after all its lines were read and the combine
        // succeeded.
        auto report = require(OutputFile::create(jobFilePath()));
        report.print("Combined file: %s\n\n", output.c_str());
        reportSource(report, 1, first, summary.available[0]);
        reportSource(report, 2, second, summary.available[1]);
        report.print(
            "\nPatterns written: %zu, each of %zu numbers (%zu from file 1, then %zu "
            "from file 2)\n",
            summary.patterns, first.taken.size() + second.taken.size(), first.taken.size(),
            second.taken.size());
        // For i = 0 and 1, 2 − i names the other file: i = 0 compares file 1 with file 2, and i =
        // 1 compares file 2 with file 1.
        for (int i = 0; i < 2; ++i) {
            if (summary.available[i] > summary.patterns) {
                report.print(
                    "File %d holds %zu pattern(s) more than file %d; the combined file "
                    "stops at the end of file %d.\n",
                    i + 1, summary.available[i] - summary.patterns, 2 - i, 2 - i);
            }
            if (summary.leftOver[i] > 0) {
                report.print(
                    "The last %zu number(s) of file %d do not fill a pattern and were "
                    "not used.\n",
                    summary.leftOver[i], i + 1);
            }
        }
        // A failed final write of the report fails the run before finishRun() is reached.
        require(report.close());
        finishRun();
        return 0;
    });
}
