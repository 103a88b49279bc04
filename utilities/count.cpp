// count: how many complete patterns a file holds for N inputs and M outputs, how
// many numbers are left over after the last one, and how many lines it has.
#include <cinttypes>

#include "common/platform.h"
#include "common/tool.h"
#include "utilities/counting.h"
#include "utilities/joblines.h"
#include "utilities/runend.h"

using namespace tarnova;
using namespace tarnova::utilities;

int main() {
    return runTool("count", [] {
        auto job = require(JobLines::open(
            jobFilePath(), 3, "the input file, the number of inputs, the number of outputs"));
        std::string input = require(job.path(1, "input file"));
        // Both counts accept 0, so a file of inputs only or outputs only is allowed.
        int inputs = require(job.integer(2, "number of inputs", 0));
        int outputs = require(job.integer(3, "number of outputs", 0));
        // Zero inputs with zero outputs would ask for patterns of no numbers at all.
        if (inputs + outputs == 0) fail("A pattern of 0 inputs and 0 outputs holds no numbers.");
        require(refuseClashes({reportFileNamed(), flagFileNamed()}, {{"input file", input}}));

        // The width is summed as size_t, not as the int sum used at 192.
        PatternCount count = require(countPatternFile(input, size_t(inputs) + size_t(outputs)));

        // Unlike combine, the report goes to its own file and leaves the job file as it is.
        auto report = require(OutputFile::create(reportFileNamed().path));
        report.print("Patterns of %s\n\n", input.c_str());
        report.print("Inputs per pattern (N):   %d\n", inputs);
        report.print("Outputs per pattern (M):  %d\n", outputs);
        report.print("Complete patterns:        %zu\n", count.patterns);
        report.print("Numbers left over:        %zu\n", count.leftOver);
        // The line count is uint64_t, so it is printed with PRIu64 rather than %zu.
        report.print("Lines:                    %" PRIu64 "\n", count.lines);
        if (count.leftOver > 0) {
            report.print(
                "\nThe last %zu number(s) do not fill a pattern of %d; tools ignore them.\n",
                count.leftOver, inputs + outputs);
        }
        require(report.close());
        finishRun();
        return 0;
    });
}
