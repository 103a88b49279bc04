/*
 * Turns an MSE series into what the window draws. fullMseRange picks the data range that shows
 * everything. mseView maps that range onto the pixel area and builds the line, the markers and the
 * tick captions. zoomedRange and pointNear then work back from a built view, so they need the view
 * made from the same series and range.
 */
#include "frontend/plots/mseview.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnova::plots {

// Worked numbers: with n = 1000 and most = 100, j·999/99 rounds to 0, 10, 20, … 999. The step of
// about 10.09 keeps the indices apart. std::max(2, most) makes sure the first and last indices are
// always included.
std::vector<size_t> markerIndices(size_t n, int most) {
    std::vector<size_t> indices;
    if (n == 0) return indices;
    const size_t count = std::min(n, size_t(std::max(2, most)));
    if (count == n || count < 2) {
        for (size_t i = 0; i < n; ++i) indices.push_back(i);
        return indices;
    }
    // Rounded positions on a grid from the first to the last index: evenly
    // spread, never repeated since the grid step is above 1.
    for (size_t j = 0; j < count; ++j)
        indices.push_back(size_t(std::llround(double(j) * double(n - 1) / double(count - 1))));
    return indices;
}

MseSeries numberedSeries(std::vector<float> values, int first, const QString& pointName) {
    MseSeries series;
    for (size_t i = 0; i < values.size(); ++i) series.x.push_back(double(first) + double(i));
    series.mse = std::move(values);
    series.pointName = pointName;
    return series;
}

// Linear scale: y runs from min(0, smallest) up to the largest, so 0 is always shown, and
// non-finite values are ignored. Log scale: y runs from the smallest positive value to at least
// ten times it, e.g. 0.3 and 0.5 give 0.3 to 3. With no positive value the range is largest/10 to
// largest, which is 0.1 to 1 for all zeros.
DataRect fullMseRange(const MseSeries& series, bool logarithmic) {
    DataRect range{{0, 1}, {0, 0}};
    if (!series.x.empty()) range.x = {series.x.front(), series.x.back()};
    if (!(range.x.high > range.x.low)) range.x.high = range.x.low + 1;  // one point
    double largest = 0, smallest = 0, smallestPositive = std::numeric_limits<double>::infinity();
    for (float v : series.mse) {
        if (!std::isfinite(v)) continue;
        largest = std::max(largest, double(v));
        smallest = std::min(smallest, double(v));
        if (v > 0) smallestPositive = std::min(smallestPositive, double(v));
    }
    if (largest <= 0) largest = 1;  // all zeros: the points lie on the axis
    if (logarithmic) {
        if (!std::isfinite(smallestPositive)) smallestPositive = largest / 10;
        range.y = {smallestPositive, std::max(largest, smallestPositive * 10)};
    } else {
        range.y = {smallest, largest};
    }
    return range;
}

MseView mseView(const MseSeries& series, const QRectF& axes, const DataRect& range,
                bool logarithmic, double gap) {
    MseView view;
    view.axes = axes;
    const double r = kMseMarkerRadius;
    // The area is inset by the marker radius, so a marker at an extreme value still fits inside
    // the axes.
    view.area = axes.adjusted(r, r, -r, -r);
    view.x = {range.x, view.area.left(), view.area.right(), false};
    view.y = {range.y, view.area.bottom(), view.area.top(), logarithmic};

    // The line runs on past each edge to the next point, so it leaves the
    // picture where the data does; the widget clips it to `axes`.
    const std::vector<float>& values = series.mse;
    const size_t n = std::min(values.size(), series.x.size());
    size_t first = n, last = 0;
    for (size_t i = 0; i < n; ++i) {
        if (series.x[i] >= range.x.low && series.x[i] <= range.x.high) {
            first = std::min(first, i);
            last = i;
        }
    }
    std::vector<size_t> visible;
    if (first < n) {
        // One point beyond each end of the visible run is added to the line; lineIndices maps each
        // line point back to its series index.
        size_t from = first > 0 ? first - 1 : 0, to = std::min(n - 1, last + 1);
        for (size_t i = from; i <= to; ++i) {
            view.line.emplace_back(view.x.toPixel(series.x[i]), view.y.toPixel(values[i]));
            view.lineIndices.push_back(i);
        }
        for (size_t i = first; i <= last; ++i) visible.push_back(i);
    }
    for (size_t j : markerIndices(visible.size())) {
        const size_t i = visible[j];
        const double y = values[i];
        // Points outside the y range get no marker, though the line still passes through them.
        if (y < range.y.low || y > range.y.high) continue;
        view.markers.emplace_back(view.x.toPixel(series.x[i]), view.y.toPixel(y));
    }

    std::vector<double> xs = niceTicks(range.x, 8);
    // Only whole-number x ticks are kept. If none remain, e.g. for a range of 2.2 to 3.5, the lone
    // tick 3 is added; a range of 2.2 to 2.8 gets no tick.
    xs.erase(std::remove_if(xs.begin(), xs.end(), [](double v) { return v != std::floor(v); }),
             xs.end());
    if (xs.empty() && std::ceil(range.x.low) <= range.x.high) xs.push_back(std::ceil(range.x.low));
    for (double v : xs) {
        view.xTicks.push_back(
            {QPointF(view.x.toPixel(v), axes.bottom() + gap), v, QString::number(v, 'f', 0)});
    }
    const std::vector<double> ys = logarithmic ? decadeTicks(range.y) : niceTicks(range.y, 5);
    // The gap between the first two ticks sets how many digits tickCaption shows.
    const double step = ys.size() > 1 ? ys[1] - ys[0] : 0;
    for (double v : ys) {
        view.yTicks.push_back(
            {QPointF(axes.left() - gap, view.y.toPixel(v)), v, tickCaption(v, step)});
    }
    return view;
}

DataRect zoomedRange(const MseView& view, const QRectF& dragged) {
    return dataRectOf(view.x, view.y, dragged, view.area);
}

// Only line points inside the axes are tried, and distances are compared squared against reach².
// Because of <=, a later point at an equal distance wins.
std::optional<PointUnderPointer> pointNear(const MseView& view, const MseSeries& series,
                                           QPointF pointer, double reach) {
    std::optional<PointUnderPointer> nearest;
    double best = reach * reach;
    for (size_t j = 0; j < view.line.size(); ++j) {
        const QPointF d = view.line[j] - pointer;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= best && view.axes.contains(view.line[j])) {
            best = distance;
            const size_t i = view.lineIndices[j];
            nearest = PointUnderPointer{i, QString("%1 %2: MSE %3")
                                               .arg(series.pointName)
                                               .arg(series.x[i], 0, 'g', 10)
                                               .arg(double(series.mse[i]), 0, 'g', 6)};
        }
    }
    return nearest;
}

}  // namespace tarnova::plots
