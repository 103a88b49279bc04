/*
 * Reads the two text files the histogram tool writes and turns them into twip positions for the
 * plot widget. Each file is read whole and split on whitespace, so the "line" an error names is
 * the token's index plus one; that number is the real line when the file holds one value per line.
 * histogramPicture checks its inputs before it calls histogramBars and columnPolyline. Those need
 * a count above 0, at least two column values, and a maximum different from the minimum, and they
 * do not check these themselves.
 */
#include "frontend/plots/histogramgeometry.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tarnova {

namespace fs = std::filesystem;
using namespace histogramlayout;

namespace {

QString fileText(const fs::path& file) { return QString::fromStdString(file.string()); }

Expected<QStringList> tokensOf(const fs::path& file) {
    QFile in(fileText(file));
    if (!in.open(QIODevice::ReadOnly))
        return Error{"Cannot read " + file.string() + ": " + in.errorString().toStdString() + "."};
    static const QRegularExpression blanks("\\s+");
    // Splitting on any whitespace and dropping empty parts accepts blank lines and several values
    // on one line alike.
    return QString::fromLocal8Bit(in.readAll()).split(blanks, Qt::SkipEmptyParts);
}

Error notANumber(const fs::path& file, qsizetype line, const QString& token) {
    return Error{"Line " + std::to_string(line + 1) + " of " + file.string() + " holds \"" +
                 token.toStdString() + "\", which is not a number."};
}

Expected<double> finiteNumber(const fs::path& file, qsizetype line, const QString& token) {
    bool ok = false;
    const double value = token.toDouble(&ok);
    // Infinities and NaN are refused along with text that does not parse.
    if (!ok || !std::isfinite(value)) return notANumber(file, line, token);
    return value;
}

}  // namespace

Expected<HistogramCounts> readHistogramCounts(const fs::path& file) {
    auto tokens = tokensOf(file);
    if (!tokens) return Error{tokens.error()};
    if (tokens->size() < 2)
        return Error{"The histogram file " + file.string() + " lacks its maximum and minimum."};
    HistogramCounts result;
    auto maximum = finiteNumber(file, 0, (*tokens)[0]);
    if (!maximum) return Error{maximum.error()};
    auto minimum = finiteNumber(file, 1, (*tokens)[1]);
    if (!minimum) return Error{minimum.error()};
    result.maximum = *maximum;
    result.minimum = *minimum;
    // Every token after the first two is a bin count. A negative count, or one with a fractional
    // part such as "3.5", is reported with the same not-a-number message.
    for (qsizetype i = 2; i < tokens->size(); ++i) {
        bool ok = false;
        const long long count = (*tokens)[i].toLongLong(&ok);
        if (!ok || count < 0) return notANumber(file, i, (*tokens)[i]);
        result.counts.push_back(count);
    }
    return result;
}

Expected<std::vector<double>> readColumnValues(const fs::path& file) {
    auto tokens = tokensOf(file);
    if (!tokens) return Error{tokens.error()};
    std::vector<double> values;
    values.reserve(size_t(tokens->size()));
    for (qsizetype i = 0; i < tokens->size(); ++i) {
        auto value = finiteNumber(file, i, (*tokens)[i]);
        if (!value) return Error{value.error()};
        values.push_back(*value);
    }
    return values;
}

std::vector<HistogramBar> histogramBars(const std::vector<long long>& counts) {
    std::vector<HistogramBar> bars;
    if (counts.empty()) return bars;
    // histogramBars relies on this largest count being above 0; histogramPicture only calls it
    // when some count is.
    const double largest = double(*std::max_element(counts.begin(), counts.end()));
    const double bins = double(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        HistogramBar bar;
        // Bins share the width W = 7130 equally; with 4 bins, bin 1 runs from 2798 + 1782.5 to
        // 2798 + 3565.
        bar.left = kX0 + kW * double(i) / bins;
        bar.right = kX0 + kW * double(i + 1) / bins;
        // A bar with the largest count reaches Y0 − H = 4120; a bar with a count of 0 has its top
        // on the axis at 6840.
        bar.top = kY0 - kH * double(counts[i]) / largest;
        // Only bars with height get hatches: vertical lines every 40 twips, starting one spacing
        // in from the left edge and stopping before the right one.
        if (bar.top < kY0)
            for (double x = bar.left + kHatchSpacing; x < bar.right; x += kHatchSpacing)
                bar.hatches.push_back(x);
        bars.push_back(std::move(bar));
    }
    return bars;
}

std::vector<TwipPoint> columnPolyline(const std::vector<double>& values, double minimum,
                                      double maximum) {
    // The line starts at the plot's origin, before the first value.
    std::vector<TwipPoint> line{{kColumnX0, kColumnY0}};
    // With one value, last is 0 and x would divide by zero; histogramPicture requires at least two
    // values.
    const double last = double(values.size()) - 1;
    // The extreme of the larger magnitude fills 0.9 of the half height; dividing by
    // a negative minimum keeps positive values above the axis.
    const bool byMinimum = std::fabs(minimum) >= std::fabs(maximum);
    for (size_t j = 0; j < values.size(); ++j) {
        // With 3 values, x is 2768, 7088 and 11408: 0.9 of the 9600 width.
        const double x = kColumnX0 + kColumnFill * kColumnWidth * double(j) / last;
        // Example with minimum −4 and maximum 2: the minimum wins, so 2 maps to 9960 − 810 = 9150,
        // above the axis, and −4 maps to 9960 + 1620 = 11580, below it.
        const double y = byMinimum
                             ? kColumnY0 + values[j] * kColumnFill * kColumnHalfHeight / minimum
                             : kColumnY0 - values[j] * kColumnFill * kColumnHalfHeight / maximum;
        line.push_back({x, y});
    }
    return line;
}

QString labelNumber(double value) { return QString::number(value, 'g', 7); }

Expected<HistogramPicture> histogramPicture(const HistogramCounts& counts,
                                            const std::vector<double>& column) {
    const bool anyCount =
        std::any_of(counts.counts.begin(), counts.counts.end(), [](long long c) { return c > 0; });
    // Nothing to plot when the column is empty or every count is 0.
    if (column.empty() || !anyCount)
        return Error{
            "The histogram tool found no values in the rows chosen: there is nothing to plot."};
    // Equal extremes or a single value leave no scale, so the message names the one value.
    if (counts.maximum == counts.minimum || column.size() < 2)
        return Error{"Every value chosen equals " + labelNumber(counts.maximum).toStdString() +
                     ": a histogram needs values that differ, so nothing is plotted."};
    HistogramPicture picture;
    picture.bars = histogramBars(counts.counts);
    picture.columnLine = columnPolyline(column, counts.minimum, counts.maximum);
    picture.maximumText = labelNumber(counts.maximum);
    picture.minimumText = labelNumber(counts.minimum);
    const long long largest = *std::max_element(counts.counts.begin(), counts.counts.end());
    // The minimum and maximum sit just below the ends of the x axis; "0" and the largest count sit
    // to the left of the y axis, at the axis and at the height of the tallest bar.
    picture.labels = {{picture.minimumText, {kX0, kY0 + 10}},
                      {picture.maximumText, {kX0 + kW, kY0 + 10}},
                      {"0", {kX0 - 500, kY0}},
                      {QString::number(largest), {kX0 - 800, kY0 - kH}}};
    return picture;
}

}  // namespace tarnova
