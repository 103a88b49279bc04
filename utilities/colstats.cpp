// colstats: mean, standard deviation, minimum and maximum of every input and
// output column of a pattern file.
#include "common/platform.h"
#include "common/tool.h"
#include "utilities/columnstats.h"
#include "utilities/joblines.h"
#include "utilities/runend.h"

using namespace tarnova;
using namespace tarnova::utilities;

// The job file holds three lines, read by number: the input path, which may be quoted, then the
// numbers of inputs and of outputs, each at least 0.
int main() {
    return runTool("colstats", [] {
        auto job = require(JobLines::open(
            jobFilePath(), 3, "the input file, the number of inputs, the number of outputs"));
        std::string input = require(job.path(1, "input file"));
        int inputs = require(job.integer(2, "number of inputs", 0));
        int outputs = require(job.integer(3, "number of outputs", 0));
        // Either count may be 0 on its own, but together they must give each pattern at least one
        // number.
        if (inputs + outputs == 0) fail("A pattern of 0 inputs and 0 outputs holds no numbers.");
        // The report and the end-value file must not name the input.
        require(refuseClashes({reportFileNamed(), flagFileNamed()}, {{"input file", input}}));

        // The sum is taken in size_t, so two large counts cannot overflow an int before the
        // statistics are read.
        StatisticsSummary summary =
            require(columnStatistics(input, size_t(inputs) + size_t(outputs)));

        auto report = require(OutputFile::create(reportFileNamed().path));
        report.print("Mean and standard deviation of %s\n\n", input.c_str());
        report.print("Patterns: %zu, each of %d input(s) and %d output(s)\n", summary.patterns,
                     inputs, outputs);
        report.print("The standard deviation divides by P = %zu, the number of patterns.\n\n",
                     summary.patterns);
        report.print("%-12s %16s %16s %16s %16s\n", "Column", "Mean", "Std. deviation", "Minimum",
                     "Maximum");
        for (size_t c = 0; c < summary.columns.size(); ++c) {
            // Columns come inputs first: with 1 input, c = 0 is labelled "Input 1" and c = 1 is
            // labelled "Output 1" (1 + 1 - 1).
            bool isInput = c < size_t(inputs);
            std::string label = std::string(isInput ? "Input " : "Output ") +
                                std::to_string(isInput ? c + 1 : c + 1 - size_t(inputs));
            const ColumnStatistics& column = summary.columns[c];
            report.print("%-12s %16f %16f %16f %16f\n", label.c_str(), column.mean,
                         column.deviation, column.minimum, column.maximum);
        }
        // The numbers after the last complete pattern are reported, but they are not part of any
        // column's statistics.
        if (summary.leftOver > 0) {
            report.print("\nThe last %zu number(s) do not fill a pattern and were not used.\n",
                         summary.leftOver);
        }
        require(report.close());
        // Reached only after the report has closed successfully, so a failure in any earlier step
        // ends the run without it.
        finishRun();
        return 0;
    });
}
