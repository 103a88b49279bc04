/*
 * Draws the histogram window's two plots in the twips of its design, scaled to fit the widget. The
 * painter maps the design rectangle onto the widget with a single scale, so the proportions stay
 * fixed, and it centres the plots across. The axes and titles are drawn always; bars, the column
 * line and labels only after setPicture has stored a copy of a HistogramPicture. clear() drops
 * that copy, which brings back the bare axes.
 */
#include "frontend/plots/histogramplot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "frontend/shell/shellpaths.h"

namespace tarnova {

using namespace histogramlayout;

namespace {

// The part of the window's design that the plots occupy (twips).
constexpr double kLeft = 0;
// The part of the design the plots occupy, in twips: 14190 wide and 9500 high.
constexpr double kTop = 2600;
constexpr double kRight = 14190;
constexpr double kBottom = 12100;

const QColor kBarEdge(0x00, 0x00, 0xC0);
const QColor kHatch(0xC0, 0xC0, 0xFF);

QPen pixelPen(const QColor& colour, int pixels) {
    QPen pen(colour, pixels);
    pen.setCosmetic(true);  // widths in pixels, whatever the scale
    return pen;
}

void drawText(QPainter& painter, const QString& text, double x, double y) {
    // A 4000 by 300 twip box, aligned top left, puts the text's top left corner at (x, y), as
    // PlotLabel expects.
    painter.drawText(QRectF(x, y, 4000, 300), Qt::AlignLeft | Qt::AlignTop, text);
}

void drawCentredText(QPainter& painter, const QString& text, double centreX, double y) {
    // The same box, moved so that its middle is at centreX.
    painter.drawText(QRectF(centreX - 2000, y, 4000, 300), Qt::AlignHCenter | Qt::AlignTop, text);
}

void drawAxes(QPainter& painter) {
    painter.setPen(pixelPen(Qt::black, 2));
    painter.drawLine(QPointF(kX0, kYAxisTop), QPointF(kX0, kY0));
    painter.drawLine(QPointF(kX0, kY0), QPointF(kXAxisEnd, kY0));
    painter.drawLine(QPointF(kColumnX0, kColumnYAxisTop), QPointF(kColumnX0, kColumnYAxisBottom));
    painter.drawLine(QPointF(kColumnX0, kColumnY0), QPointF(kColumnXAxisEnd, kColumnY0));

    QFont titleFont = painter.font();
    titleFont.setBold(true);
    // Pixel sizes here are in twips, because the painter is already scaled when this runs.
    titleFont.setPixelSize(210);
    painter.setFont(titleFont);
    drawCentredText(painter, "Histogram Plot", (kX0 + kXAxisEnd) / 2, kYAxisTop - 420);
    drawCentredText(painter, "Column Plot", (kColumnX0 + kColumnXAxisEnd) / 2,
                    kColumnYAxisTop - 420);

    // The axis titles stay bold, only smaller.
    QFont axisFont = titleFont;
    axisFont.setPixelSize(180);
    painter.setFont(axisFont);
    drawText(painter, "Frequency", kX0 - 1500, kYAxisTop - 60);
    drawCentredText(painter, "Amplitude", kX0 + kW / 2, kY0 + 250);
    drawCentredText(painter, "Column", kColumnX0 + kColumnWidth / 2, kColumnYAxisBottom + 30);
}

void drawBars(QPainter& painter, const std::vector<HistogramBar>& bars) {
    // Hatches go first so the bar outlines are drawn over their ends.
    painter.setPen(pixelPen(kHatch, 1));
    for (const HistogramBar& bar : bars)
        for (double x : bar.hatches) painter.drawLine(QPointF(x, kY0), QPointF(x, bar.top));
    painter.setPen(pixelPen(kBarEdge, 2));
    for (const HistogramBar& bar : bars) {
        const QPointF outline[] = {
            {bar.left, kY0}, {bar.left, bar.top}, {bar.right, bar.top}, {bar.right, kY0}};
        painter.drawPolyline(outline, 4);
    }
}

void drawColumn(QPainter& painter, const std::vector<TwipPoint>& line) {
    painter.setPen(pixelPen(kBarEdge, 2));
    QPainterPath path;
    for (size_t i = 0; i < line.size(); ++i) {
        const QPointF p(line[i].x, line[i].y);
        // The first point only moves the pen, so no segment comes from the widget's origin.
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    painter.drawPath(path);
}

}  // namespace

HistogramPlot::HistogramPlot(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    // The widget is filled with the palette's Base colour before each paint.
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void HistogramPlot::setPicture(const HistogramPicture& picture) {
    picture_ = picture;
    update();
}

void HistogramPlot::clear() {
    picture_.reset();
    update();
}

QSize HistogramPlot::sizeHint() const {
    // The preferred size is the design rectangle converted from twips to pixels for this widget.
    return {twipsToPixels(kRight - kLeft, this), twipsToPixels(kBottom - kTop, this)};
}

void HistogramPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The smaller of the two ratios makes the whole design fit. A widget of 1419 by 1200 pixels
    // gets 0.1, set by the width.
    const double scale = std::min(width() / (kRight - kLeft), height() / (kBottom - kTop));
    // The leftover width is split evenly on both sides; leftover height stays at the bottom.
    painter.translate((width() - scale * (kRight - kLeft)) / 2, 0);
    painter.scale(scale, scale);
    // Shifts the design so that twip y = 2600 lands on the widget's top edge.
    painter.translate(-kLeft, -kTop);

    drawAxes(painter);
    if (!picture_) return;
    drawBars(painter, picture_->bars);
    drawColumn(painter, picture_->columnLine);
    painter.setPen(Qt::black);
    QFont labelFont = painter.font();
    // Labels are not bold, unlike the axis titles drawn before them with the same painter font.
    labelFont.setBold(false);
    labelFont.setPixelSize(180);
    painter.setFont(labelFont);
    for (const PlotLabel& label : picture_->labels)
        drawText(painter, label.text, label.at.x, label.at.y);
}

}  // namespace tarnova
