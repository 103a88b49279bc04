// Diagnostics of a processing run with desired outputs, apart from any widget,
// computed from the result rows the processing tool wrote (result.txt):
//
//   netapply, polyapply:  "\t<p>" then N inputs, M outputs, M desired outputs
//   pwlapply:             "\t<p>" then N inputs, M outputs, the module number,
//                         M desired outputs
//
// every number after a tab. Other lines (the heading, the error summary) are
// not rows and are skipped. The values are the printed ones (six decimals), so
// the errors agree with the tool's own to the rounding of that print.
//
// Per output: the (predicted, desired) pairs, the residuals' histogram, the mean
// square error over the P rows and R² = 1 - SSres / SStot (SStot about the mean of
// the desired values; no R² when they are all equal). The total error is the sum
// of the outputs' mean square errors, as all three tools report it ("The total
// Error is", "Total MS Error"). When every desired value of an output is 0 or 1,
// the output is a class: accuracy and the 2 x 2 confusion matrix with the
// prediction rounded at 0.5.
#pragma once

#include <QPointF>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova::plots {

enum class ResultLayout { Plain, WithModule };  // netapply/polyapply, pwlapply

struct ResultRows {
    size_t inputs = 0, outputs = 0;
    std::vector<std::vector<double>> predicted;  // [output][row]
    std::vector<std::vector<double>> desired;    // [output][row]
};

// The rows of a result file's text for N inputs and M outputs. Fails when no
// line is a row of that width.
Expected<ResultRows> readResultRows(std::string_view text, size_t inputs, size_t outputs,
                                    ResultLayout layout);

// The rows of a whole processing report: N and M as the report states them ("No of
// Inputs:" in netapply's and polyapply's, "No of Input:" in pwlapply's), and only
// when it says "This data has desired output.". Fails with the reason otherwise.
Expected<ResultRows> readProcessingReport(std::string_view text, ResultLayout layout);

struct HistogramBin {
    double low = 0, high = 0;
    size_t count = 0;
};

// `bins` equal bins from the smallest to the largest value (the largest falls
// in the last bin); one bin when all values are equal.
std::vector<HistogramBin> histogramBins(const std::vector<double>& values, int bins = 20);

struct ClassCounts {
    // confusion[desired][predicted], 0 and 1
    std::array<std::array<size_t, 2>, 2> confusion{};
    double accuracy = 0;
};

struct OutputDiagnostics {
    std::vector<QPointF> pairs;     // (desired, predicted): the y = x line is a perfect fit
    std::vector<double> residuals;  // predicted - desired
    std::vector<HistogramBin> histogram;
    double mse = 0;
    std::optional<double> rSquared;
    std::optional<ClassCounts> classes;  // when every desired value is 0 or 1
};

struct Diagnostics {
    std::vector<OutputDiagnostics> outputs;
    double totalError = 0;  // sum of the outputs' mse
    size_t rows = 0;
};

Diagnostics diagnose(const ResultRows& rows, int bins = 20);

}  // namespace tarnova::plots
