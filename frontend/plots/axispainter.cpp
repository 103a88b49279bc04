/*
 * Turns tick values into pixel positions with captions, then paints them in order: grid first,
 * then the two axis lines, then marks and captions outside the rectangle.
 */
#include "frontend/plots/axispainter.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tarnova::plots {

std::vector<AxisTick> axisTicks(const AxisMap& axis, const std::vector<double>& values) {
    std::vector<AxisTick> ticks;
    // The caption step comes from the first two values, which are assumed evenly spaced. For {0,
    // 0.5, 1} the step is 0.5. A list with one value or none gives step 0.
    const double step = values.size() > 1 ? values[1] - values[0] : 0;
    for (double v : values) ticks.push_back({axis.toPixel(v), tickCaption(v, step)});
    return ticks;
}

void drawAxes(QPainter& painter, const QRectF& axes, const std::vector<AxisTick>& xTicks,
              const std::vector<AxisTick>& yTicks, const AxesStyle& style) {
    painter.save();
    QPen grid(style.grid, 1);
    // A cosmetic pen stays one pixel wide under any painter transform.
    grid.setCosmetic(true);
    painter.setPen(grid);
    for (const AxisTick& t : xTicks)
        painter.drawLine(QPointF(t.pixel, axes.top()), QPointF(t.pixel, axes.bottom()));
    for (const AxisTick& t : yTicks)
        painter.drawLine(QPointF(axes.left(), t.pixel), QPointF(axes.right(), t.pixel));

    QPen axis(style.axis, 1);
    axis.setCosmetic(true);
    painter.setPen(axis);
    painter.drawLine(axes.bottomLeft(), axes.topLeft());
    painter.drawLine(axes.bottomLeft(), axes.bottomRight());
    // Captions are measured in the painter's current font, so the caller sets the caption size
    // before this call.
    const QFontMetricsF metrics(painter.font());
    const double height = metrics.height();
    for (const AxisTick& t : xTicks) {
        painter.drawLine(QPointF(t.pixel, axes.bottom()),
                         QPointF(t.pixel, axes.bottom() + style.tickLength));
        // Two pixels of slack keep the last glyph from being clipped by its own rectangle.
        const double width = metrics.horizontalAdvance(t.caption) + 2;
        // With the default style, a tick at x=100 and a 30-pixel caption gets the rectangle 85 to
        // 115, starting 8 pixels below the bottom edge.
        painter.drawText(QRectF(t.pixel - width / 2, axes.bottom() + style.tickLength + style.gap,
                                width, height),
                         Qt::AlignHCenter | Qt::AlignTop, t.caption);
    }
    for (const AxisTick& t : yTicks) {
        painter.drawLine(QPointF(axes.left() - style.tickLength, t.pixel),
                         QPointF(axes.left(), t.pixel));
        const double width = metrics.horizontalAdvance(t.caption) + 2;
        // The caption's right edge stops gap pixels short of the tick mark, and the caption is
        // centred vertically on the tick.
        const double right = axes.left() - style.tickLength - style.gap;
        painter.drawText(QRectF(right - width, t.pixel - height / 2, width, height),
                         Qt::AlignRight | Qt::AlignVCenter, t.caption);
    }
    // Pairs with the save() at the top, giving the caller back its pen and font.
    painter.restore();
}

}  // namespace tarnova::plots
