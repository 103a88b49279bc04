/*
 * Works out, in pixels with the origin at the top left, where the diagnostics pictures put things.
 * It finds the plot area inside fixed margins, widens value ranges out to whole tick steps, maps
 * the scatter onto one span shared by both axes, and maps the residual bars onto a count axis that
 * starts at 0. The area from diagnosticsPlotArea is meant to be passed as `area` to scatterPicture
 * and residualPicture. Nothing here touches a widget, so the widget only draws what these
 * functions return.
 */
#include "frontend/plots/diagnosticsgeometry.h"

#include <algorithm>
#include <cmath>

namespace tarnova::plots {

namespace {

// Margins in pixels: the wide left and bottom ones hold tick captions and axis titles.
constexpr double kLeftMargin = 64, kBottomMargin = 44, kTopMargin = 14, kRightMargin = 18;

AxisMap across(Span span, const QRectF& area) { return {span, area.left(), area.right()}; }
// The bottom edge is passed as the low end because pixel y grows downwards, so larger values sit
// higher.
AxisMap upwards(Span span, const QRectF& area) { return {span, area.bottom(), area.top()}; }

}  // namespace

QRectF diagnosticsPlotArea(const QSizeF& size) {
    // The max with 1 keeps the area from having zero or negative size when the widget is smaller
    // than the margins.
    return QRectF(kLeftMargin, kTopMargin, std::max(1.0, size.width() - kLeftMargin - kRightMargin),
                  std::max(1.0, size.height() - kTopMargin - kBottomMargin));
}

Span tickedSpan(double low, double high) {
    // A zero-width span is grown first, because the step taken from its ticks would be useless.
    // For example 5..5 becomes 4.5..5.5, and 0..0 becomes -1..1.
    if (!(high > low)) {
        const double grow = low == 0 ? 1 : std::abs(low) / 10;
        low -= grow;
        high += grow;
    }
    const std::vector<double> ticks = niceTicks({low, high});
    // With fewer than two ticks, the whole width is used as the step.
    const double step = ticks.size() >= 2 ? ticks[1] - ticks[0] : high - low;
    // The 1e-9 keeps a bound that already lies on a tick from being pushed out a whole step by
    // rounding. If the ticks are 2 apart, 0.3..9.7 becomes 0..10, and 0..10 stays 0..10.
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step};
}

ScatterPicture scatterPicture(const std::vector<QPointF>& pairs, const QRectF& area) {
    ScatterPicture picture;
    double low = 0, high = 0;
    // The range starts from the first pair rather than from 0, so 0 is only included when the data
    // reaches it. An empty list keeps 0..0, which tickedSpan grows.
    if (!pairs.empty()) {
        low = std::min(pairs.front().x(), pairs.front().y());
        high = std::max(pairs.front().x(), pairs.front().y());
    }
    for (const QPointF& pair : pairs) {
        low = std::min({low, pair.x(), pair.y()});
        high = std::max({high, pair.x(), pair.y()});
    }
    // One span serves both axes, so (low, low) and (high, high) are the area's bottom left and top
    // right corners, and the identity line joins them.
    const Span span = tickedSpan(low, high);
    picture.x = across(span, area);
    picture.y = upwards(span, area);
    picture.ticks = niceTicks(span);
    for (const QPointF& pair : pairs)
        picture.points.emplace_back(picture.x.toPixel(pair.x()), picture.y.toPixel(pair.y()));
    picture.identity = QLineF(picture.x.toPixel(span.low), picture.y.toPixel(span.low),
                              picture.x.toPixel(span.high), picture.y.toPixel(span.high));
    return picture;
}

ResidualPicture residualPicture(const std::vector<HistogramBin>& bins, const QRectF& area) {
    ResidualPicture picture;
    // The bins are taken to be in order: the range runs from the first bin's low to the last bin's
    // high.
    double low = bins.empty() ? 0 : bins.front().low;
    double high = bins.empty() ? 0 : bins.back().high;
    size_t most = 0;
    for (const HistogramBin& bin : bins) most = std::max(most, bin.count);
    const Span xSpan = tickedSpan(low, high);
    // The max with 1 gives an all-zero histogram a count axis of 0..1 instead of a zero-width
    // span.
    const Span ySpan = tickedSpan(0, double(std::max<size_t>(most, 1)));
    picture.x = across(xSpan, area);
    // The count axis is pinned to start at 0 so that every bar stands on the bottom edge.
    picture.y = upwards({0, ySpan.high}, area);
    picture.xTicks = niceTicks(xSpan);
    picture.yTicks = niceTicks(picture.y.span);
    // A bin of no width is drawn a tenth of the x span wide, centred on its value.
    const double narrowest = (xSpan.high - xSpan.low) / 10;
    for (const HistogramBin& bin : bins) {
        double left = bin.low, right = bin.high;
        if (!(right > left)) {
            left -= narrowest / 2;
            right += narrowest / 2;
        }
        const double x0 = picture.x.toPixel(left), x1 = picture.x.toPixel(right);
        const double top = picture.y.toPixel(double(bin.count)), bottom = picture.y.toPixel(0);
        // Each bar is built from its top left and bottom right corners. The top is the smaller
        // pixel y, because counts grow upwards.
        picture.bars.emplace_back(QPointF(x0, top), QPointF(x1, bottom));
    }
    return picture;
}

}  // namespace tarnova::plots
