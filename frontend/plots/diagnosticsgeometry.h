// Where the pictures of the diagnostics window put things, apart from any widget:
// the scatter of predicted against desired outputs with its y = x line, and the
// bars of the residuals' histogram. Pixels have their origin at the top left.
#pragma once

#include <QLineF>
#include <QRectF>
#include <vector>

#include "frontend/plots/diagnostics.h"
#include "frontend/plots/plotaxes.h"

namespace tarnova::plots {

// The part of a picture of `size` that holds the plot: room at the left and the
// bottom for tick captions and the axis titles, a little at the top and right.
QRectF diagnosticsPlotArea(const QSizeF& size);

// `low`..`high` widened to the ticks around it; a span of no width first grows by a
// tenth of its value (by 1 around 0) each way, so that a single value sits inside.
Span tickedSpan(double low, double high);

struct ScatterPicture {
    AxisMap x;  // desired outputs across
    AxisMap y;  // predicted outputs up, over the same span: y = x is the diagonal
    std::vector<double> ticks;
    std::vector<QPointF> points;  // one per (desired, predicted) pair
    QLineF identity;              // y = x across the whole area
};
ScatterPicture scatterPicture(const std::vector<QPointF>& pairs, const QRectF& area);

struct ResidualPicture {
    AxisMap x;  // residuals
    AxisMap y;  // counts, from 0
    std::vector<double> xTicks, yTicks;
    std::vector<QRectF> bars;  // one per bin; a bin of no width gets a tenth of the span
};
ResidualPicture residualPicture(const std::vector<HistogramBin>& bins, const QRectF& area);

}  // namespace tarnova::plots
