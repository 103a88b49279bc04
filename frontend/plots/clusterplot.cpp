/*
 * Holds the widget-free parts of the live plots. The axis tops come from the iteration count and
 * the first usable error. ChartFrame takes the two axis lines and yields an origin and extents;
 * the label and mark positions are computed from it in twips. The series files are split into
 * whitespace-separated words and parsed, with messages that name the file. readTurnSignal turns
 * one flag reading, plus whether the tool had already ended, into the plot's next step.
 */
#include "frontend/plots/clusterplot.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "frontend/shell/shellpaths.h"

namespace tarnova::plots {

int iterationAxisMaximum(int iterations) {
    // Any count up to 10, including 0 and negatives, gives 10.
    if (iterations <= 10) return 10;
    // The next multiple of ten, counted wide so that a typed 2147483647 cannot overflow.
    const long long rounded = (static_cast<long long>(iterations) + 9) / 10 * 10;
    return int(std::min<long long>(rounded, std::numeric_limits<int>::max()));
}

std::optional<double> roundedMseMaximum(double firstMse) {
    if (!std::isfinite(firstMse) || firstMse <= 0.0) return std::nullopt;
    // Below the normal doubles a power of ten would round to nothing; above a tenth of
    // the largest double the rounded value would overflow.
    if (firstMse < std::numeric_limits<double>::min()) return std::numeric_limits<double>::min();
    // The loop finds the power of ten of the leading digit, then rounds up past it. For 37: scaled
    // 3.7, step 10, floor(3.7) + 1 = 4, giving 40. For 40 the result is 50, because floor(4) + 1 =
    // 5.
    if (firstMse >= 1.0) {
        double scaled = firstMse;
        double step = 1.0;
        while (scaled >= 10.0) {
            scaled /= 10.0;
            step *= 10.0;
        }
        return std::min((std::floor(firstMse / step) + 1.0) * step,
                        std::numeric_limits<double>::max());
    }
    // For fractions, multiply until one digit stands before the point. For 0.037: scaled 3.7,
    // divisor 100, giving (3 + 1) / 100 = 0.04.
    double scaled = firstMse;
    double divisor = 1.0;
    while (scaled < 1.0) {
        scaled *= 10.0;
        divisor *= 10.0;
    }
    return (std::floor(scaled) + 1.0) / divisor;
}

double mseAxisMaximum(const std::vector<std::optional<double>>& errors) {
    for (const auto& error : errors) {
        if (!error) continue;
        // Missing entries and errors that roundedMseMaximum rejects are skipped. The first
        // positive finite error fixes the axis, and later, larger errors do not raise it.
        if (auto top = roundedMseMaximum(*error)) return *top;
    }
    return 1.0;
}

ChartFrame chartFrame(const QLineF& yAxis, const QLineF& xAxis) {
    // The origin is the x axis' first point. For an x axis from 2340 to 12240 twips, the length is
    // 9900 and the width 8900.
    return {xAxis.p1(), xAxis.length() - 1000.0, yAxis.length() - 1000.0};
}

std::vector<AxisLabel> iterationLabels(const ChartFrame& frame, int xMax) {
    std::vector<AxisLabel> labels;
    // Each label sits 100 twips below the origin, width/10 apart. The value is computed in double,
    // so with xMax 15 the second label is 1.5.
    for (int j = 0; j <= 10; ++j)
        labels.push_back({{frame.origin.x() + j * frame.width / 10.0, frame.origin.y() + 100.0},
                          numberLabel(j * double(xMax) / 10.0)});
    return labels;
}

std::vector<AxisLabel> mseLabels(const ChartFrame& frame, double yMax) {
    std::vector<AxisLabel> labels;
    // The labels sit 400 twips left of the origin and climb upward, because y decreases by
    // height/10 per step.
    for (int j = 0; j <= 10; ++j)
        labels.push_back({{frame.origin.x() - 400.0, frame.origin.y() - j * frame.height / 10.0},
                          numberLabel(j * yMax / 10.0)});
    return labels;
}

// Six significant digits: 0.04 gives "0.04" and 1234567 gives "1.23457e+06".
QString numberLabel(double value) { return QString::number(value, 'g', 6); }

QPointF errorMark(const ChartFrame& frame, int iteration, double mse, int xMax, double yMax) {
    // With width 8900, iteration 5 and xMax 10, the mark sits 4450 - 50 = 4400 twips right of the
    // origin. An mse above yMax puts the mark above the frame.
    return {frame.origin.x() + frame.width * iteration / xMax - 50.0,
            frame.origin.y() - frame.height * mse / yMax};
}

namespace {

// The white-space separated words of a text file, or why there are none.
Expected<QStringList> wordsOf(const std::filesystem::path& file) {
    // Existence is tested before opening, so a missing file gets its own message rather than an
    // open error.
    QFile in(toText(file));
    if (!in.exists()) return Error{"The file " + file.string() + " does not exist."};
    if (!in.open(QIODevice::ReadOnly))
        return Error{"The file " + file.string() +
                     " cannot be read: " + in.errorString().toStdString()};
    // Any whitespace run separates numbers and empty parts are dropped, so line layout in the file
    // does not matter.
    const QStringList words =
        QString::fromLocal8Bit(in.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    if (words.isEmpty()) return Error{"The file " + file.string() + " is empty."};
    return words;
}

Expected<double> numberAt(const QStringList& words, qsizetype index,
                          const std::filesystem::path& file) {
    bool ok = false;
    // The index is not checked here. readFirstNumber relies on wordsOf rejecting an empty file,
    // and readCenterPairs checks the word count first.
    const double value = words[index].toDouble(&ok);
    // Infinities and NaN are refused like text. The message counts words from 1.
    if (!ok || !std::isfinite(value))
        return Error{"The file " + file.string() + " holds \"" + words[index].toStdString() +
                     "\" where a number was expected (number " + std::to_string(index + 1) + ")."};
    return value;
}

}  // namespace

Expected<double> readFirstNumber(const std::filesystem::path& file) {
    auto words = wordsOf(file);
    if (!words) return Error{words.error()};
    return numberAt(*words, 0, file);
}

Expected<std::vector<QPointF>> readCenterPairs(const std::filesystem::path& file, int clusters) {
    auto words = wordsOf(file);
    if (!words) return Error{words.error()};
    // With clusters of 0 or below, needed is at most 0, so the size test passes, the loop does not
    // run and the result is empty.
    const qsizetype needed = 2 * qsizetype(clusters);
    // Words beyond the first 2 * clusters are ignored.
    if (words->size() < needed)
        return Error{"The file " + file.string() + " holds " + std::to_string(words->size()) +
                     " values where the coordinates of " + std::to_string(clusters) +
                     " cluster centers need " + std::to_string(needed) + "."};
    std::vector<QPointF> pairs;
    // Consecutive words form one point. "1 2 3 4" with 2 clusters gives (1,2) and (3,4).
    for (qsizetype k = 0; k < needed; k += 2) {
        auto x = numberAt(*words, k, file);
        if (!x) return Error{x.error()};
        auto y = numberAt(*words, k + 1, file);
        if (!y) return Error{y.error()};
        pairs.emplace_back(*x, *y);
    }
    return pairs;
}

TurnSignal readTurnSignal(const std::optional<FlagReading>& reading, bool toolEndedBeforeReading) {
    // The values are tested in order: -2, then -1, then anything but 1. For example, 0 or 5 both
    // give Published.
    if (reading) {
        if (reading->value == -2) return TurnSignal::Closed;
        if (reading->value == -1) return TurnSignal::RunOver;
        if (reading->value != 1) return TurnSignal::Published;
    }
    // A value of 1 or no reading at all means no answer. It becomes ToolGone if the tool had
    // already ended before the reading, and Waiting otherwise.
    return toolEndedBeforeReading ? TurnSignal::ToolGone : TurnSignal::Waiting;
}

}  // namespace tarnova::plots
