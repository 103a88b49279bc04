// colbins: a histogram of one column over a range of rows of a pattern file.
// Writes column.txt (the rows), colplot.txt (the column's values) and
// histogram.txt (maximum, minimum, counts), then 0 to the flag file. Exit status
// 2 when colplot.txt cannot be created, 1 on any other failure.
#include <cstdio>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "histogram/histogram.h"

using namespace tarnova;
using namespace tarnova::histogram;

int main() {
    return runTool("colbins", [] {
        auto jobFile = require(JobFile::open(jobFilePath()));
        const HistogramJob job = require(readHistogramJob(jobFile));

        const auto columnFile = scratchPath("column.txt");
        const RowCopy copy = require(copyRows(job, columnFile));
        if (copy.numbersLeftOver > 0) {
            std::printf(
                "Note: the last %zu number(s) of %s do not make a whole row and are "
                "ignored.\n",
                copy.numbersLeftOver, job.source.c_str());
        }
        auto columnPlot = require(OutputFile::create(scratchPath("colplot.txt")), 2);
        const Histogram histogram = require(binColumn(job, columnFile, columnPlot));
        require(columnPlot.close());
        if (histogram.constant) {
            std::printf(
                "Every selected value of column %d equals %f: all %zu rows are in the "
                "first bin.\n",
                job.column, double(histogram.maximum), copy.rows);
        }
        require(writeHistogram(scratchPath("histogram.txt"), histogram));
        requireFlagWritten(writeFlag(0));
        return 0;
    });
}
