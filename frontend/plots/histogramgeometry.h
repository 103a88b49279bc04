// The histogram window's two plots as numbers: what the histogram tool wrote, and
// where every bar, hatch line, label and point of the column plot goes. Positions
// are in twips of the window's design (origin top left, y growing downwards);
// the plot widget only draws what these functions return.
#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "common/expected.h"

namespace tarnova {

// The fixed places of the two plots.
namespace histogramlayout {
// Histogram: the axes cross at (X0, Y0); bars use W by H of them.
constexpr double kX0 = 2798;
constexpr double kY0 = 6840;
constexpr double kYAxisTop = 3120;
constexpr double kXAxisEnd = 10928;
constexpr double kW = kXAxisEnd - kX0 - 1000;  // 7130
constexpr double kH = kY0 - kYAxisTop - 1000;  // 2720
constexpr double kHatchSpacing = 40;
// Column plot: the y axis runs through the whole height, the x axis through its middle.
constexpr double kColumnX0 = 2768;
constexpr double kColumnY0 = 9960;
constexpr double kColumnYAxisTop = 8160;
constexpr double kColumnYAxisBottom = 11760;
constexpr double kColumnXAxisEnd = 12368;
constexpr double kColumnWidth = 9600;
constexpr double kColumnHalfHeight = 1800;
constexpr double kColumnFill = 0.9;  // the share of the width and half height the values use
}  // namespace histogramlayout

// histogram.txt: the column's maximum, its minimum, then one count per bin.
struct HistogramCounts {
    double maximum = 0;
    double minimum = 0;
    std::vector<long long> counts;
};

Expected<HistogramCounts> readHistogramCounts(const std::filesystem::path& file);
// colplot.txt: the column's values, one per line, in row order.
Expected<std::vector<double>> readColumnValues(const std::filesystem::path& file);

struct TwipPoint {
    double x = 0;
    double y = 0;
    bool operator==(const TwipPoint&) const = default;
};

// One bar: it stands on the x axis (Y0) between left and right and rises to top;
// its inside is hatched by vertical lines at the x positions given.
struct HistogramBar {
    double left = 0;
    double right = 0;
    double top = 0;
    std::vector<double> hatches;
};

// A text whose top left corner sits at `at`.
struct PlotLabel {
    QString text;
    TwipPoint at;
};

struct HistogramPicture {
    std::vector<HistogramBar> bars;
    std::vector<PlotLabel> labels;      // minimum, maximum, "0", the largest count
    std::vector<TwipPoint> columnLine;  // from the column plot's origin through every value
    QString maximumText;                // for the "Maximum"/"Minimum" frame
    QString minimumText;
};

// Bar i spans W·i/B to W·(i+1)/B from X0 and rises to Y0 − H·count_i / c_max
// (c_max the largest count, which must be above 0).
std::vector<HistogramBar> histogramBars(const std::vector<long long>& counts);

// Point j at x = X0c + 0.9·9600·j/(n − 1); y measured from the middle axis, scaled
// by the extreme of the larger magnitude so that the values use 0.9 of the half
// height (a negative minimum is the divisor when it wins, so positive values still
// go up). Needs n ≥ 2 and a non-zero scale; the line starts at the origin.
std::vector<TwipPoint> columnPolyline(const std::vector<double>& values, double minimum,
                                      double maximum);

// A number as the labels show it: at most seven significant digits, no trailing zeros.
QString labelNumber(double value);

// Both plots, or a message when there is nothing to draw: no values, no counts, or
// a column whose values are all equal (no scale for either plot).
Expected<HistogramPicture> histogramPicture(const HistogramCounts& counts,
                                            const std::vector<double>& column);

}  // namespace tarnova
