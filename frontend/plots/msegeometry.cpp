#include "frontend/plots/msegeometry.h"

#include <algorithm>
#include <cmath>

namespace tarnova {

namespace {

// Both plots: the y axis is 7320 twips tall and the x axis 7920 wide; four y labels
// at the quarter heights, 1830 apart.
constexpr double kAxisHeight = 7320;
constexpr double kAxisWidth = 7920;
constexpr double kQuarter = 1830;
constexpr int kYLabels = 4;
constexpr double kLabelGrid = 0.001 / 4;

// MSE against iteration.
constexpr double kGraphLeft = 2640;
constexpr double kGraphTop = 1680;
constexpr double kGraphBottom = 9000;
// Under the x axis, like the labels of the sizing plot.
constexpr double kGraphXLabelTop = 9060;
constexpr double kGraphYLabelLeft = 1800;
constexpr int kXLabels = 10;

// MSE against hidden units.
constexpr double kSizingLeft = 2040;
constexpr double kSizingTop = 960;
constexpr double kSizingBottom = 8280;
constexpr double kSizingXLabelTop = 8500;
constexpr double kSizingYLabelLeft = 1200;

// 0.001 steps reach about 1000 in a million additions; larger errors are not
// worth a longer loop, and single precision could not add 0.001 much beyond it.
constexpr int kMostAxisSteps = 1'000'000;

std::vector<MseLabel> quarterLabels(float yMaximum, double left, double bottom) {
    std::vector<MseLabel> labels;
    for (int j = 1; j <= kYLabels; ++j) {
        const float value = static_cast<float>(j) * yMaximum / 4.0f;
        // The single-precision sum of thousandths drifts ("0.200248" for 0.2); the
        // caption shows the value on the grid of quarter thousandths it stands for.
        const double shown = std::round(static_cast<double>(value) / kLabelGrid) * kLabelGrid;
        labels.push_back(
            {QPointF(left, bottom - j * kQuarter), axisNumber(static_cast<float>(shown))});
    }
    return labels;
}

template <class T, class Value>
float largestOf(const std::vector<T>& items, Value value) {
    float largest = 0;
    for (const T& item : items) largest = std::max(largest, value(item));
    return largest;
}

}  // namespace

IterationAxis iterationAxis(int n) {
    IterationAxis axis;
    while (axis.c <= n) axis.c += 10;
    axis.k = (axis.c - 1) / 10;
    return axis;
}

float mseAxisMaximum(float largest) {
    float sum = 0.0f;
    int steps = 0;
    while (sum < largest && steps < kMostAxisSteps) {
        sum += 0.001f;
        ++steps;
    }
    if (sum < largest) return std::ceil(largest);
    // A series of zeros would put every point at a division by zero.
    return sum > 0.0f ? sum : 0.001f;
}

QString axisNumber(float value) { return QString::number(static_cast<double>(value), 'g', 6); }

MsePicture iterationPicture(const std::vector<float>& values) {
    MsePicture picture;
    picture.yAxis = QLineF(kGraphLeft, kGraphTop, kGraphLeft, kGraphBottom);
    picture.xAxis = QLineF(kGraphLeft, kGraphBottom, kGraphLeft + kAxisWidth, kGraphBottom);
    const IterationAxis axis = iterationAxis(static_cast<int>(values.size()));
    for (int j = 0; j < kXLabels; ++j) {
        // Label j names iteration j·k + 1, whose point is number j·k: the caption is
        // centred under that point, so that it never names its neighbour.
        const double centre = kGraphLeft + static_cast<double>(j * axis.k) * kAxisWidth / axis.c;
        picture.xLabels.push_back(
            {QPointF(centre, kGraphXLabelTop), QString::number(j * axis.k + 1), true});
    }
    picture.yMaximum = mseAxisMaximum(largestOf(values, [](float v) { return v; }));
    picture.yLabels = quarterLabels(picture.yMaximum, kGraphYLabelLeft, kGraphBottom);
    for (std::size_t i = 0; i < values.size(); ++i) {
        picture.points.emplace_back(kGraphLeft + static_cast<double>(i) * kAxisWidth / axis.c,
                                    kGraphBottom - values[i] * kAxisHeight / picture.yMaximum);
    }
    return picture;
}

MsePicture hiddenUnitsPicture(const std::vector<HiddenUnitsPoint>& points) {
    MsePicture picture;
    picture.yAxis = QLineF(kSizingLeft, kSizingTop, kSizingLeft, kSizingBottom);
    picture.xAxis = QLineF(kSizingLeft, kSizingBottom, kSizingLeft + kAxisWidth, kSizingBottom);
    picture.yMaximum =
        mseAxisMaximum(largestOf(points, [](const HiddenUnitsPoint& p) { return p.mse; }));
    picture.yLabels = quarterLabels(picture.yMaximum, kSizingYLabelLeft, kSizingBottom);
    const double n = static_cast<double>(points.size());
    for (std::size_t j = 0; j < points.size(); ++j) {
        const double x = kSizingLeft + static_cast<double>(j) * kAxisWidth / n;
        picture.points.emplace_back(x,
                                    kSizingBottom - points[j].mse * kAxisHeight / picture.yMaximum);
        // Each point carries its own number of hidden units: the points are evenly
        // spaced while the numbers are not.
        picture.xLabels.push_back(
            {QPointF(x, kSizingXLabelTop), axisNumber(points[j].hiddenUnits), true});
    }
    return picture;
}

}  // namespace tarnova
