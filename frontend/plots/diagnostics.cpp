/*
 * Turns the text of a processing report into result rows and the rows into per-output diagnostics.
 * readProcessingReport finds the input and output counts the report states and hands the text to
 * readResultRows, which keeps only tab-led lines whose numbers form a row of the expected width.
 * diagnose then works out, for each output, the pairs, residuals, mean square error, R², a
 * residual histogram through histogramBins and, for 0/1 outputs, class counts.
 */
#include "frontend/plots/diagnostics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tarnova::plots {

namespace {

// The numbers of a line, or nothing when a token is not a number.
std::optional<std::vector<double>> numbersOfLine(std::string_view line) {
    // Tokens are split on blanks, tabs and carriage returns, and strtod must take a whole token:
    // "1.5e" stops at the 'e' and fails, and "inf" or "nan" parse but fail the finiteness test. A
    // line of only blanks gives an empty list.
    std::vector<double> numbers;
    size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t\r", i);
        if (i == std::string_view::npos) break;
        // The last token ends at the end of the line.
        size_t stop = std::min(line.find_first_of(" \t\r", i), line.size());
        const std::string token(line.substr(i, stop - i));
        char* end = nullptr;
        double value = std::strtod(token.c_str(), &end);
        if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
        numbers.push_back(value);
        i = stop;
    }
    return numbers;
}

}  // namespace

Expected<ResultRows> readResultRows(std::string_view text, size_t inputs, size_t outputs,
                                    ResultLayout layout) {
    ResultRows rows;
    rows.inputs = inputs;
    rows.outputs = outputs;
    rows.predicted.resize(outputs);
    rows.desired.resize(outputs);
    const size_t module = layout == ResultLayout::WithModule ? 1 : 0;
    // For 2 inputs and 1 output with a module: 1 + 2 + 1 + 1 + 1 = 6 numbers; without the module,
    // 5.
    const size_t width = 1 + inputs + outputs + module + outputs;
    size_t start = 0;
    while (start < text.size()) {
        // A last line with no newline ends at the end of the text.
        size_t stop = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        if (!line.starts_with('\t')) continue;
        auto numbers = numbersOfLine(line);
        // Lines of another width or with a token that is no number are skipped, not treated as
        // failures.
        if (!numbers || numbers->size() != width) continue;
        // A row whose error is beyond the range of doubles is no result a network gave.
        bool finiteErrors = true;
        // With 2 inputs, 1 output and a module, the prediction is number 3 and the desired value
        // number 5; two finite values such as 1e308 and -1e308 still give an infinite difference.
        for (size_t m = 0; m < outputs; ++m) {
            finiteErrors =
                finiteErrors && std::isfinite((*numbers)[1 + inputs + m] -
                                              (*numbers)[1 + inputs + outputs + module + m]);
        }
        if (!finiteErrors) continue;
        for (size_t m = 0; m < outputs; ++m) {
            rows.predicted[m].push_back((*numbers)[1 + inputs + m]);
            rows.desired[m].push_back((*numbers)[1 + inputs + outputs + module + m]);
        }
    }
    // outputs is tested first, because predicted[0] exists only when there is an output.
    if (outputs == 0 || rows.predicted[0].empty()) {
        return Error{"The result holds no row of " + std::to_string(width) +
                     " numbers (pattern number, " + std::to_string(inputs) + " inputs, " +
                     std::to_string(outputs) + " outputs" + (module ? ", module" : "") + ", " +
                     std::to_string(outputs) + " desired outputs)."};
    }
    return rows;
}

Expected<ResultRows> readProcessingReport(std::string_view text, ResultLayout layout) {
    if (text.find("This data has desired output.") == std::string_view::npos)
        return Error{"The report does not say that the data has desired outputs."};
    // The number after "<label>:" or "<label>s:" and the blanks and tabs that follow.
    auto stated = [text](std::string_view label) -> std::optional<size_t> {
        // Each occurrence is tried in turn; one not followed by ':' (after an optional 's') is
        // passed over, so "No of Inputs:" and "No of Input:" both match.
        for (size_t at = text.find(label); at != std::string_view::npos;
             at = text.find(label, at + 1)) {
            size_t i = at + label.size();
            if (i < text.size() && text[i] == 's') ++i;
            if (i >= text.size() || text[i] != ':') continue;
            i = text.find_first_not_of(" \t", i + 1);
            size_t value = 0;
            // When only blanks follow the colon, first is the end of the text and from_chars finds
            // no number.
            const char* first = text.data() + std::min(i, text.size());
            auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
            // Only digits are read into the unsigned value, so a minus sign counts as no number.
            if (error == std::errc() && end != first) return value;
        }
        return std::nullopt;
    };
    const auto inputs = stated("No of Input");
    const auto outputs = stated("No of Output");
    if (!inputs || !outputs || *outputs == 0)
        return Error{"The report does not state the numbers of inputs and outputs."};
    // A row takes at least two characters a number: sizes beyond that are no row's.
    if (*inputs > text.size() || *outputs > text.size() / 4)
        return Error{"The report states more inputs or outputs than it can hold."};
    return readResultRows(text, *inputs, *outputs, layout);
}

std::vector<HistogramBin> histogramBins(const std::vector<double>& values, int bins) {
    if (values.empty()) return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*high == *low) return {{*low, *high, values.size()}};
    const size_t count = size_t(std::max(1, bins));
    // Worked in halves, so that values spread over the whole range of doubles still
    // give finite edges; halving and doubling are exact for all other values.
    const double halfLow = *low / 2, halfWidth = (*high / 2 - halfLow) / double(count);
    std::vector<HistogramBin> histogram(count);
    for (size_t b = 0; b < count; ++b)
        histogram[b] = {2 * (halfLow + double(b) * halfWidth),
                        b + 1 == count ? *high : 2 * (halfLow + double(b + 1) * halfWidth), 0};
    for (double v : values) {
        // Clamped before it becomes an index: a width that rounds to 0 (values a few
        // subnormals apart) puts a value at infinity or at NaN, which go to an end.
        const double position = (v / 2 - halfLow) / halfWidth;
        ++histogram[size_t(std::min(double(count - 1), std::max(0.0, position)))].count;
    }
    return histogram;
}

Diagnostics diagnose(const ResultRows& rows, int bins) {
    Diagnostics result;
    result.rows = rows.predicted.empty() ? 0 : rows.predicted[0].size();
    if (result.rows == 0) return result;  // no mean of nothing
    // Every output has the same number of rows, since readResultRows adds a value to each output
    // for every row it keeps.
    const double P = double(result.rows);
    for (size_t m = 0; m < rows.outputs; ++m) {
        const std::vector<double>& y = rows.predicted[m];
        const std::vector<double>& t = rows.desired[m];
        OutputDiagnostics out;
        double squares = 0, mean = 0;
        bool binary = true;
        for (size_t p = 0; p < y.size(); ++p) {
            out.pairs.emplace_back(t[p], y[p]);
            out.residuals.push_back(y[p] - t[p]);
            squares += (y[p] - t[p]) * (y[p] - t[p]);
            mean += t[p];
            binary = binary && (t[p] == 0 || t[p] == 1);
        }
        mean /= P;
        double spread = 0;
        for (double v : t) spread += (v - mean) * (v - mean);
        out.mse = squares / P;
        // With all desired values equal, spread is 0 and R² stays empty.
        if (spread > 0) out.rSquared = 1 - squares / spread;
        out.histogram = histogramBins(out.residuals, bins);
        if (binary && !t.empty()) {
            ClassCounts classes;
            size_t right = 0;
            for (size_t p = 0; p < y.size(); ++p) {
                // A prediction of exactly 0.5 counts as class 1.
                const size_t said = y[p] >= 0.5 ? 1 : 0, truth = t[p] == 1 ? 1 : 0;
                ++classes.confusion[truth][said];
                right += said == truth;
            }
            classes.accuracy = double(right) / P;
            out.classes = classes;
        }
        result.totalError += out.mse;
        result.outputs.push_back(std::move(out));
    }
    return result;
}

}  // namespace tarnova::plots
