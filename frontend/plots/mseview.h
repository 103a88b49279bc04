// The interactive MSE plot's picture, apart from any widget: a line through
// every point, a marker on at most about a hundred of them, ticks with captions
// clear of the markers (0 included), a linear or logarithmic error axis, zoom to
// a dragged rectangle and back, and the point nearest the pointer for a tooltip.
//
// A series is a list of points (x, error) with x ascending: iterations counted
// from 1, or numbers of hidden units or modules counted from 0, as the tool's
// report counts them. Pixels have their origin at the top left. Markers are drawn
// inside the plot area, which is inset from the axes by the marker radius, so no
// marker crosses an axis or a caption.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "frontend/plots/plotaxes.h"

namespace tarnova::plots {

inline constexpr double kMseMarkerRadius = 3;  // pixels
inline constexpr int kMostMseMarkers = 100;

struct MseSeries {
    std::vector<double> x;  // ascending
    std::vector<float> mse;
    QString pointName = "Iteration";  // what x counts, as the tooltip names it
};

// values[i] at x = first + i.
MseSeries numberedSeries(std::vector<float> values, int first, const QString& pointName);

// The indices that carry a marker: all of them up to `most`, else `most`
// evenly spread ones, always the first and the last.
std::vector<size_t> markerIndices(size_t n, int most = kMostMseMarkers);

// The data ranges that show every point: the first x to the last, errors from 0
// (or a negative error below it; on a logarithmic axis from the smallest
// positive error) to the largest. Also what a reset (double-click) returns to.
DataRect fullMseRange(const MseSeries& series, bool logarithmic);

struct TickCaption {
    QPointF anchor;  // x labels: the top centre of the text; y labels: its right middle
    double value = 0;
    QString text;
};

struct MseView {
    QRectF axes;                // where the axes are drawn: left edge = y axis, bottom = x axis
    QRectF area;                // where points go: `axes` inset by the marker radius
    AxisMap x, y;               // iteration and error onto pixels
    std::vector<QPointF> line;  // every point inside the x range, plus one on each side
    std::vector<size_t> lineIndices;  // the series index of each point of `line`
    std::vector<QPointF> markers;     // at most about kMostMseMarkers of the visible points
    std::vector<TickCaption> xTicks;  // under the x axis
    std::vector<TickCaption> yTicks;  // left of the y axis; "0" at the bottom when linear
};

// `axes` is the rectangle of the axes in pixels; `range` what to show (from
// fullMseRange or dataRectOf for a zoom); `gap` the pixels between a marker's
// edge and a caption.
MseView mseView(const MseSeries& series, const QRectF& axes, const DataRect& range,
                bool logarithmic, double gap = 4);

// The rectangle dragged on the view, as the data range to show next.
DataRect zoomedRange(const MseView& view, const QRectF& dragged);

// The index of the visible point nearest to `pointer`, when one lies within
// `reach` pixels; with its tooltip text "Iteration 12: MSE 0.0123" (the series'
// point name, its x, its error).
struct PointUnderPointer {
    size_t index = 0;
    QString tooltip;
};
std::optional<PointUnderPointer> pointNear(const MseView& view, const MseSeries& series,
                                           QPointF pointer, double reach = 8);

}  // namespace tarnova::plots
