// Axes drawn on a QPainter: the left and bottom edges of a rectangle of pixels,
// a short mark and a caption per tick outside the rectangle (so captions never
// cover what is plotted inside it), and faint grid lines across it. Used by the
// MSE plots and the cluster plots; any plot with an AxisMap can use it.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

#include "frontend/plots/plotaxes.h"

class QPainter;

namespace tarnova::plots {

// A tick at a pixel position along its axis (x for the bottom axis, y for the
// left one), with its caption.
struct AxisTick {
    double pixel = 0;
    QString caption;
};

// The ticks of `values` on `axis`, captioned by tickCaption.
std::vector<AxisTick> axisTicks(const AxisMap& axis, const std::vector<double>& values);

struct AxesStyle {
    QColor axis = Qt::black;
    QColor grid = QColor(0xD8, 0xD8, 0xD8);
    double gap = 4;  // pixels between the axis and a caption
    double tickLength = 4;
};

// Grid first, then the axes and their ticks: the caller draws its data after
// the grid and before nothing else covers it. Leaves the painter's pen as it was.
void drawAxes(QPainter& painter, const QRectF& axes, const std::vector<AxisTick>& xTicks,
              const std::vector<AxisTick>& yTicks, const AxesStyle& style = {});

}  // namespace tarnova::plots
