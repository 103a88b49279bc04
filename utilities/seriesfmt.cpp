// seriesfmt: training data from a flat series, one pattern per window of the
// days used followed by the days forecast. The job file is replaced by a short
// report, which the front end shows.
#include "common/platform.h"
#include "common/tool.h"
#include "utilities/joblines.h"
#include "utilities/runend.h"
#include "utilities/seriesformat.h"

using namespace tarnova;
using namespace tarnova::utilities;

int main() {
    return runTool("seriesfmt", [] {
        auto job = require(JobLines::open(jobFilePath(), 4,
                                          "the series file, the training file, the days used, "
                                          "the days forecast"));
        std::string series = require(job.path(1, "series file"));
        std::string output = require(job.path(2, "training file"));
        int used = require(job.integer(3, "days used for forecasting", 1));
        int forecast = require(job.integer(4, "days to forecast", 1));
        require(refuseClashes({{"training file", output}, jobFileNamed(), flagFileNamed()},
                              {{"series file", series}}));

        SeriesSummary summary = require(formatSeries(series, used, forecast, output));

        auto report = require(OutputFile::create(jobFilePath()));
        report.print("Training data from the series %s\n\n", series.c_str());
        report.print("Training file:        %s\n", output.c_str());
        report.print("Values in the series: %zu\n", summary.values);
        report.print("Days used:            %d (the inputs, N = %d)\n", used, used);
        report.print("Days forecast:        %d (the outputs, M = %d)\n", forecast, forecast);
        report.print("Patterns written:     %zu, one a line, the window sliding by one value\n",
                     summary.patterns);
        require(report.close());
        finishRun();
        return 0;
    });
}
