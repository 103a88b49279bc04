// split: divides a pattern file into a training file and a testing file. The job
// file is replaced by a short report, which the front end shows.
#include "common/platform.h"
#include "common/tool.h"
#include "utilities/joblines.h"
#include "utilities/runend.h"
#include "utilities/splitting.h"

using namespace tarnova;
using namespace tarnova::utilities;

namespace {

// The dialog's destination boxes start with a placeholder; a box left as it was
// (or emptied) arrives as the placeholder or as the bare extension.
std::string destination(const JobLines& job, size_t line, const char* role,
                        const std::string& placeholder, const std::string& extension) {
    // require stops the run when the line gives no name, with path's own message.
    std::string path = require(job.path(line, role));
    std::string name = fileNameOf(path);
    // Only the file name is compared, so "[Training data].tra" is refused in any folder; a bare
    // ".tra" is a box emptied with its extension still added.
    if (name == placeholder + extension || name == extension) {
        fail(std::string("The job gives no name for the ") + role + " (line " +
             std::to_string(line) + " is \"" + path + "\"). Choose a file for it.");
    }
    return path;
}

}  // namespace

int main() {
    return runTool("split", [] {
        auto job = require(JobLines::open(jobFilePath(), 5,
                                          "the input file, the number of columns, the training "
                                          "file (.tra), the testing file (.tes), the ratio"));
        std::string input = require(job.path(1, "input file"));
        int columns = require(job.integer(2, "number of columns", 1));
        std::string training = destination(job, 3, "training file", "[Training data]", ".tra");
        std::string testing = destination(job, 4, "testing file", "[Testing data]", ".tes");
        double ratio = require(job.real(5, "ratio of the training data"));
        // 0 is refused and 1 accepted; 1 puts every pattern in the training file, and 0.7 of 10
        // patterns gives 7 for training and 3 for testing.
        if (!(ratio > 0.0 && ratio <= 1.0)) {
            fail("The ratio of the training data (line 5) is " + job.text(5) +
                 "; it must be more than 0 and at most 1.");
        }
        // The two outputs are checked against each other, the job and flag files and the input
        // before splitFile creates anything; the job file is listed because the report replaces
        // it.
        require(refuseClashes({{"training file", training},
                               {"testing file", testing},
                               jobFileNamed(),
                               flagFileNamed()},
                              {{"input file", input}}));

        SplitSummary summary = require(splitFile(input, columns, ratio, training, testing));

        // The job has been read in full by now, so the report may overwrite it.
        auto report = require(OutputFile::create(jobFilePath()));
        report.print("Split of %s\n\n", input.c_str());
        report.print("Numbers per pattern:  %d\n", columns);
        report.print("Patterns:             %zu\n", summary.patterns);
        report.print("Ratio of training:    %.6g\n", ratio);
        report.print("Training file:        %s (%zu patterns)\n", training.c_str(),
                     summary.training);
        report.print("Testing file:         %s (%zu patterns)\n", testing.c_str(), summary.testing);
        report.print(
            "\nThe patterns were chosen by a fixed random sequence: the same job "
            "gives the same files.\nBoth files keep the patterns in the order of "
            "the input.\n");
        // Printed only when numbers trail the last complete pattern.
        if (summary.leftOver > 0) {
            report.print(
                "The last %zu number(s) of the input do not fill a pattern and were "
                "not written.\n",
                summary.leftOver);
        }
        require(report.close());
        finishRun();
        return 0;
    });
}
