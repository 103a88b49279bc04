// importdata: turns a comma-, semicolon- or tab-separated file (a header row
// optional) into a pattern file of the columns the user keeps, in their order.
#include <algorithm>

#include "common/platform.h"
#include "common/tool.h"
#include "utilities/columnlist.h"
#include "utilities/delimited.h"
#include "utilities/joblines.h"
#include "utilities/runend.h"

using namespace tarnova;
using namespace tarnova::utilities;

namespace {

// Lowers a copy (the parameter is taken by value) so that "All" and "ALL" also mean every column;
// each byte goes through unsigned char because std::tolower on a negative char is undefined.
bool meansEveryColumn(std::string typed) {
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return typed == "all";
}

}  // namespace

int main() {
    return runTool("importdata", [] {
        auto job = require(JobLines::open(
            jobFilePath(), 3,
            "the data file, the pattern file to write, the columns to keep (or all)"));
        std::string input = require(job.path(1, "data file"));
        std::string output = require(job.path(2, "pattern file"));
        require(refuseClashes({{"pattern file", output}, reportFileNamed(), flagFileNamed()},
                              {{"data file", input}}));
        // The file is previewed before the column list is parsed, because the list is checked
        // against the column count found in the first data row.
        DelimitedPreview layout = require(previewDelimitedFile(input));
        // Left empty for "all": importDelimited then writes every column in file order.
        std::vector<int> kept;
        if (!meansEveryColumn(job.textFrom(3))) {
            kept = require(
                parseColumnList(job.textFrom(3), int(layout.columns), "the columns to keep"));
        }

        // importDelimited reads the file again, so the report prints the layout it returns rather
        // than the preview's.
        ImportSummary summary = require(importDelimited(input, kept, output));

        auto report = require(OutputFile::create(reportFileNamed().path));
        report.print("Data imported from %s\n\n", input.c_str());
        report.print("Pattern file:         %s\n", output.c_str());
        report.print("Cells separated by:   %s\n", delimiterName(summary.layout.delimiter).c_str());
        // A header row is only skipped; it is never written as a pattern.
        report.print("Header row:           %s\n", summary.layout.header ? "yes (skipped)" : "no");
        report.print("Columns in the data:  %zu\n", summary.layout.columns);
        report.print("Kept columns:         %s (%zu in all)\n",
                     formatColumnList(summary.kept).c_str(), summary.kept.size());
        report.print("Patterns written:     %zu\n", summary.patterns);
        require(report.close());
        finishRun();
        return 0;
    });
}
