// The arithmetic of the live clustering plots, apart from any widget: the axis
// ranges, where labels, error marks and cluster centers go, what the series files
// hold, and what each reading of the flag file means in the turn-taking with the
// clustering tool. Coordinates are twips, origin at the top left, y downwards.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/expected.h"
#include "frontend/shell/flagwatch.h"

namespace tarnova::plots {

// The smallest multiple of 10 that is not below the requested number of
// iterations (at least 10).
int iterationAxisMaximum(int iterations);

// The top of the MSE axis from the first published error: 3.7 -> 4, 37 -> 40,
// 40 -> 50, 0.037 -> 0.04. Nothing for an error that is 0, negative or not finite:
// no scale can be derived from it.
std::optional<double> roundedMseMaximum(double firstMse);

// The top of the MSE axis for a whole series: taken from the first error that
// gives one; 1 while no error does (all of them 0), so the marks sit on the axis.
double mseAxisMaximum(const std::vector<std::optional<double>>& errors);

// The chart's origin (where the axes cross) and the drawn extent: each axis'
// length minus 1000 twips.
struct ChartFrame {
    QPointF origin;
    double width = 0;
    double height = 0;
};
ChartFrame chartFrame(const QLineF& yAxis, const QLineF& xAxis);

struct AxisLabel {
    QPointF topLeft;
    QString text;
};
// Eleven labels under the x axis: 0, x_max/10, ... x_max.
std::vector<AxisLabel> iterationLabels(const ChartFrame& frame, int xMax);
// Eleven labels left of the y axis: 0, y_max/10, ... y_max.
std::vector<AxisLabel> mseLabels(const ChartFrame& frame, double yMax);
// The numbers of the labels in the general number format.
QString numberLabel(double value);

// Centre of the mark for the error of iteration i (counted from 1).
QPointF errorMark(const ChartFrame& frame, int iteration, double mse, int xMax, double yMax);

// The first number of a series file; the message names the file and says whether it
// is missing, empty or not a number.
Expected<double> readFirstNumber(const std::filesystem::path& file);

// `clusters` pairs of plotting coordinates, one number per line.
Expected<std::vector<QPointF>> readCenterPairs(const std::filesystem::path& file, int clusters);

// What one reading of the flag file means to a live plot that has handed the turn
// to the tool (written 1) and waits for it.
enum class TurnSignal {
    Waiting,    // still 1, or nothing readable yet, and the tool is running
    Published,  // the tool has published an iteration (0 or any value but 1, -1, -2)
    RunOver,    // -1: report and center file are complete
    Closed,     // -2: "Close Graph" was pressed
    ToolGone,   // the tool had ended before the reading and left no answer
};
TurnSignal readTurnSignal(const std::optional<FlagReading>& reading, bool toolEndedBeforeReading);

}  // namespace tarnova::plots
