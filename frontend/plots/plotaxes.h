// Axes for the interactive plots, apart from any widget: tick values that read
// well (1, 2 or 5 times a power of ten), linear and logarithmic mappings from
// data to pixels and back, and rectangles of pixels turned into data ranges.
// Pixel coordinates have their origin at the top left, y growing downwards.
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

namespace tarnova::plots {

// A closed interval of data values.
struct Span {
    double low = 0;
    double high = 1;
};

// Ticks at multiples of a step of 1, 2 or 5 times a power of ten, from the
// first multiple at or above `low` to the last at or below `high`; about
// `wanted` of them (never more than 2·wanted + 1). A span of zero width gets
// the single tick at its value.
std::vector<double> niceTicks(Span span, int wanted = 5);

// Ticks of a logarithmic axis: the powers of ten inside the span (of positive
// values); with 2 and 5 times them too when fewer than three powers fall
// inside; when even those give fewer than two, niceTicks of the span instead.
std::vector<double> decadeTicks(Span span);

// A caption for a tick: up to six significant digits, "0" for zero and for a
// value that is rounding noise beside `step` (1e-17 on a 0.1 grid).
QString tickCaption(double value, double step = 0);

// One axis: data values in `span` onto pixels from `from` to `to` (for a y axis
// `from` is the bottom). On a logarithmic axis values at or below 0 go to the
// low end; the span must then be positive.
struct AxisMap {
    Span span;
    double from = 0;
    double to = 1;
    bool logarithmic = false;

    double toPixel(double value) const;
    double toValue(double pixel) const;
};

// The data ranges a rectangle of pixels covers (a zoom): the rectangle is first
// clipped to the plot area, and each range keeps at least a tiny width so that a
// click without a drag never gives an empty span.
struct DataRect {
    Span x;
    Span y;
};
DataRect dataRectOf(const AxisMap& x, const AxisMap& y, const QRectF& pixels, const QRectF& area);

}  // namespace tarnova::plots
