// dropfields: writes a pattern file without the columns the user lists.
#include "common/platform.h"
#include "common/tool.h"
#include "utilities/columnlist.h"
#include "utilities/columnselect.h"
#include "utilities/joblines.h"
#include "utilities/runend.h"

using namespace tarnova;
using namespace tarnova::utilities;

// Every job value is checked, and the output, report and flag files are compared with the input,
// before dropColumns writes anything; a bad job therefore stops the run with no data file written.
int main() {
    return runTool("dropfields", [] {
        auto job = require(JobLines::open(jobFilePath(), 5,
                                          "the input file, the output file, the number of "
                                          "columns, how many to delete, the columns to delete"));
        std::string input = require(job.path(1, "input file"));
        std::string output = require(job.path(2, "output file"));
        int columns = require(job.integer(3, "number of columns", 1));
        int count = require(job.integer(4, "number of columns to delete", 1));
        std::vector<int> deleted = require(columnsToDelete(job.textFrom(5), columns, count));
        require(refuseClashes({{"output file", output}, reportFileNamed(), flagFileNamed()},
                              {{"input file", input}}));

        DropSummary summary = require(dropColumns(input, columns, deleted, output));

        auto report = require(OutputFile::create(reportFileNamed().path));
        report.print("Columns deleted from %s\n\n", input.c_str());
        report.print("Output file:          %s\n", output.c_str());
        report.print("Columns in the data:  %d\n", columns);
        report.print("Deleted columns:      %s\n", formatColumnList(deleted).c_str());
        report.print("Kept columns:         %s (%zu in all)\n",
                     formatColumnList(summary.kept).c_str(), summary.kept.size());
        report.print("Patterns written:     %zu\n", summary.patterns);
        // This note is printed only when summary.leftOver is nonzero, so input whose numbers fill
        // whole patterns gets no such line.
        if (summary.leftOver > 0) {
            report.print(
                "\nThe last %zu number(s) of the input do not fill a pattern of %d "
                "and were not written.\n",
                summary.leftOver, columns);
        }
        require(report.close());
        // The flag's end value -1 is written only after the report has been closed without error.
        finishRun();
        return 0;
    });
}
