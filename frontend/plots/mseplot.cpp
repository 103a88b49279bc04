/*
 * Loads one series and keeps it while the window stays open. The constructor calls loadSeries,
 * which fills either points_ or message_, and then showEverything. From then on range_ and
 * logarithmic_ decide what is shown: rebuildView turns points_, the axes rectangle for the current
 * size, range_ and the scale into view_, then asks for a repaint. Every change of size, range or
 * scale must go through rebuildView, or painting, tooltips and zooming work from a stale view_.
 * draw is shared by paintEvent and savePicture. A mouse drag records dragFrom_ and dragTo_ until
 * release, when the dragged rectangle becomes the new range_.
 */
#include "frontend/plots/mseplot.h"

#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolTip>
#include <algorithm>

#include "common/platform.h"
#include "frontend/plots/axispainter.h"
#include "frontend/plots/mseseries.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

// The fixed parts of each window: its name, caption, size in twips and colour.
struct PlotDesign {
    const char* formName;
    const char* caption;
    // Given in twips; the constructor turns it into pixels for this widget with twipsToPixels.
    QSizeF size;
    QColor background;
};

const PlotDesign kIterationDesign{"graph", "Graph", {12450, 10395}, QColor(255, 255, 232)};
const PlotDesign kHiddenUnitsDesign{
    "mlpSizegraphFrm", "MLP Sizing Graph", {12255, 9570}, QColor(240, 240, 240)};

// Any series other than Iterations gets the hidden-units design.
const PlotDesign& designOf(MsePlotWindow::Series series) {
    return series == MsePlotWindow::Series::Iterations ? kIterationDesign : kHiddenUnitsDesign;
}

const QColor kMarkerFill(0x80, 0xFF, 0x80);  // light green
const QColor kLineColour(0x20, 0x40, 0x90);
const QColor kHintColour(0x70, 0x70, 0x70);
const QString kPngFilter = "PNG Pictures (*.png)";

// Room around the axes, in pixels: the title above; the tick captions and the
// axis titles left of and below them; the row of controls at the bottom.
constexpr double kTitleRoom = 56;
constexpr double kLeftRoom = 96;
constexpr double kRightRoom = 32;
// Worked numbers: the axis title ends 30 + 24 = 54 px below the axes, and the controls row takes
// the last 12 + 28 = 40 px, so 110 leaves 16 px between them.
constexpr double kBottomRoom = 110;
constexpr int kControlsHeight = 28;
constexpr int kControlsMargin = 12;
// A drag smaller than this is a click, not a rectangle to zoom into.
constexpr double kLeastDrag = 4;

QFont titleFont(int points) {
    QFont font("Times New Roman");
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

// Keeps only each caption's position along its own axis: x for the x axis, y for the y axis.
std::vector<plots::AxisTick> ticksOf(const std::vector<plots::TickCaption>& captions, bool x) {
    std::vector<plots::AxisTick> ticks;
    for (const plots::TickCaption& t : captions)
        ticks.push_back({x ? t.anchor.x() : t.anchor.y(), t.text});
    return ticks;
}

}  // namespace

// The steps run in a set order. Captions come before loadSeries, which reads firstPoint and
// pointName from them. loadSeries comes before the visibility calls, which depend on message_. The
// controls are placed by resizeEvent, which Qt delivers before a hidden widget is first shown.
MsePlotWindow::MsePlotWindow(Main& main, Series series, std::filesystem::path seriesFile)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      main_(main),
      series_(series),
      seriesFile_(seriesFile.empty() ? scratchPath("resultfordisplay.txt")
                                     : std::move(seriesFile)) {
    const PlotDesign& design = designOf(series);
    setObjectName(design.formName);
    setWindowTitle(design.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, design.background);
    setPalette(palette);
    setAutoFillBackground(true);
    setMouseTracking(true);

    // For hidden units the x values come from the file, so the 0 given as the first point is not
    // read by loadSeries.
    if (series == Series::Iterations) {
        captions_ = main.msePlotCaptions();
    } else {
        captions_ = {"MSE vs NUMBER OF HIDDEN UNITS FOR MLP SIZING", "MSE", "No of Hidden Units", 0,
                     "Hidden units"};
    }

    logScale_ = new QCheckBox("Log scale", this);
    save_ = new QPushButton("Save Picture", this);
    close_ = new QPushButton("Close", this);
    connect(logScale_, &QCheckBox::toggled, this, &MsePlotWindow::setLogarithmic);
    connect(save_, &QPushButton::clicked, this, &MsePlotWindow::chooseFileAndSave);
    // The main window is shown before closing; WA_DeleteOnClose then destroys this dialog.
    connect(close_, &QPushButton::clicked, this, [this] {
        main_.showMainWindow();
        close();
    });
    resize(twipsToPixels(design.size.width(), this), twipsToPixels(design.size.height(), this));
    loadSeries();
    // With a message only Close stays visible; the mouse handlers and pointTip also check
    // message_.
    save_->setVisible(message_.isEmpty());
    logScale_->setVisible(message_.isEmpty());
    showEverything();
}

// On success points_ is filled; on failure only message_ is set and points_ stays empty. For
// iterations the x values count up from firstPoint, e.g. first point 1 and three values give x =
// 1, 2, 3.
void MsePlotWindow::loadSeries() {
    const auto& file = seriesFile_;
    if (series_ == Series::Iterations) {
        auto values = readMseSeries(file);
        if (values)
            points_ = plots::numberedSeries(std::move(*values), captions_.firstPoint,
                                            captions_.pointName);
        else
            message_ = QString::fromStdString(values.error());
        return;
    }
    auto pairs = readHiddenUnitsSeries(file);
    if (pairs) {
        // Each point at its own number of hidden units: the numbers need not be
        // evenly spaced (a size prediction skips some).
        points_.pointName = captions_.pointName;
        for (const HiddenUnitsPoint& p : *pairs) {
            points_.x.push_back(p.hiddenUnits);
            points_.mse.push_back(p.mse);
        }
    } else {
        message_ = QString::fromStdString(pairs.error());
    }
}

// The right and bottom edges follow the window size but never come within 40 px of the left and
// top. For example, at a width of 100, 100 - 32 = 68 < 136, so the right edge is 136 and the
// rectangle stays 40 px wide even when it overhangs the window.
QRectF MsePlotWindow::axesRect(QSize size) const {
    return QRectF(QPointF(kLeftRoom, kTitleRoom),
                  QPointF(std::max(kLeftRoom + 40, size.width() - kRightRoom),
                          std::max(kTitleRoom + 40, size.height() - kBottomRoom)));
}

void MsePlotWindow::rebuildView() {
    view_ = plots::mseView(points_, axesRect(size()), range_, logarithmic_);
    update();
}

void MsePlotWindow::showEverything() {
    range_ = plots::fullMseRange(points_, logarithmic_);
    rebuildView();
}

// A repeated value is a no-op, so the y range is not reset needlessly.
void MsePlotWindow::setLogarithmic(bool on) {
    if (on == logarithmic_) return;
    logarithmic_ = on;
    // The iterations in view stay; the error axis shows all of its new scale.
    const plots::Span x = range_.x;
    range_ = plots::fullMseRange(points_, logarithmic_);
    range_.x = x;
    rebuildView();
}

QString MsePlotWindow::pointTip(QPointF pixel) const {
    if (!message_.isEmpty()) return {};
    auto near = plots::pointNear(view_, points_, pixel);
    return near ? near->tooltip : QString();
}

// Close sits at the right edge, Save Picture 10 px to its left, and Log scale at the left edge.
// draw puts the hint text in the space between them.
void MsePlotWindow::placeControls() {
    const int top = height() - kControlsMargin - kControlsHeight;
    close_->setGeometry(width() - kControlsMargin - 100, top, 100, kControlsHeight);
    save_->setGeometry(close_->x() - 10 - 120, top, 120, kControlsHeight);
    logScale_->setGeometry(kControlsMargin, top, 110, kControlsHeight);
}

void MsePlotWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeControls();
    rebuildView();
}

// A drag starts only with the left button, inside the axes, and when there is a plot.
void MsePlotWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && message_.isEmpty() &&
        view_.axes.contains(event->position())) {
        dragFrom_ = event->position();
        dragTo_ = event->position();
        QToolTip::hideText();
    }
    QDialog::mousePressEvent(event);
}

// During a drag each move repaints the band; otherwise the tooltip follows the nearest point or is
// hidden.
void MsePlotWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_) {
        dragTo_ = event->position();
        update();
    } else if (const QString tip = pointTip(event->position()); !tip.isEmpty()) {
        QToolTip::showText(event->globalPosition().toPoint(), tip, this);
    } else {
        QToolTip::hideText();
    }
    QDialog::mouseMoveEvent(event);
}

// The rectangle is normalized, so a drag in any direction works. If either side is under
// kLeastDrag the release is a click: a 10×3 px drag does not zoom, but update still removes the
// band.
void MsePlotWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (dragFrom_ && event->button() == Qt::LeftButton) {
        const QRectF dragged = QRectF(*dragFrom_, event->position()).normalized();
        dragFrom_.reset();
        if (dragged.width() >= kLeastDrag && dragged.height() >= kLeastDrag) {
            range_ = plots::zoomedRange(view_, dragged);
            rebuildView();
        }
        update();
    }
    QDialog::mouseReleaseEvent(event);
}

// Clears any drag in progress before restoring the full range.
void MsePlotWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    dragFrom_.reset();
    if (message_.isEmpty()) showEverything();
    QDialog::mouseDoubleClickEvent(event);
}

void MsePlotWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, size(), true);
}

// With a message only the title and the wrapped message are drawn. Otherwise the order is axes,
// titles, hint, line, markers, and the drag band last, so that each layer covers the one before.
void MsePlotWindow::draw(QPainter& painter, QSize size, bool onScreen) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(titleFont(12));
    painter.drawText(QRectF(0, 12, size.width(), 30), Qt::AlignHCenter | Qt::AlignTop,
                     captions_.title);
    if (!message_.isEmpty()) {
        painter.setFont(titleFont(11));
        const QRectF box(40, 80, size.width() - 80, size.height() - 200);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }

    const plots::MseView& view = view_;
    painter.setFont(font());
    plots::drawAxes(painter, view.axes, ticksOf(view.xTicks, true), ticksOf(view.yTicks, false));

    // Axis titles beyond the tick captions: the y title turned upright.
    painter.setFont(titleFont(10));
    const QFontMetricsF metrics(painter.font());
    painter.drawText(QRectF(view.axes.left(), view.axes.bottom() + 30, view.axes.width(), 24),
                     Qt::AlignHCenter | Qt::AlignTop, captions_.xAxis);
    painter.save();
    // The origin moves to x = 16 at the axes' vertical centre, and the -90° turn makes the text
    // read bottom to top. The box runs from -height/2 so that the title is centred on the axes.
    painter.translate(16, view.axes.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-view.axes.height() / 2, -metrics.ascent(), view.axes.height(), 24),
                     Qt::AlignHCenter | Qt::AlignTop, captions_.yAxis);
    painter.restore();

    if (onScreen) {
        painter.setFont(font());
        painter.setPen(kHintColour);
        QString hint = "Drag a rectangle to zoom, double-click to show everything.";
        // The hint gains a note only in log scale, and only when some error is zero or negative.
        const bool zeros =
            std::any_of(points_.mse.begin(), points_.mse.end(), [](float v) { return v <= 0; });
        if (logarithmic_ && zeros) hint += " Errors of 0 lie on the bottom edge.";
        const double left = kControlsMargin + 120;
        // 250 px is kept free for the buttons: 100 + 10 + 120 plus the 12 px margin makes 242.
        painter.drawText(QRectF(left, size.height() - kControlsMargin - kControlsHeight,
                                std::max(0.0, size.width() - left - 250.0), kControlsHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, hint);
    }

    painter.save();
    // The clip is one pixel wider than the axes on each side, so a line running along an edge is
    // not cut in half. The part of the line beyond the visible range ends at the axes.
    painter.setClipRect(view.axes.adjusted(-1, -1, 1, 1));
    QPen line(kLineColour, 1.5);
    line.setCosmetic(true);
    painter.setPen(line);
    // A path needs two points; a single point shows only its marker.
    if (view.line.size() > 1) {
        QPainterPath path(view.line.front());
        for (size_t i = 1; i < view.line.size(); ++i) path.lineTo(view.line[i]);
        painter.drawPath(path);
    }
    QPen outline(Qt::black, 1);
    outline.setCosmetic(true);
    painter.setPen(outline);
    painter.setBrush(kMarkerFill);
    // The markers are drawn after the line so they sit on top of it.
    for (const QPointF& m : view.markers)
        painter.drawEllipse(m, plots::kMseMarkerRadius, plots::kMseMarkerRadius);
    painter.restore();

    // Drawn after the clip is restored, so the band shows wherever the pointer goes.
    if (dragFrom_) {
        QPen band(kLineColour, 1, Qt::DashLine);
        band.setCosmetic(true);
        painter.setPen(band);
        painter.setBrush(QColor(0x20, 0x40, 0x90, 40));
        painter.drawRect(QRectF(*dragFrom_, dragTo_).normalized());
    }
}

// The image is filled with the window colour first, because a new QImage's pixels are not set. The
// painter lives in its own scope so that it has finished before the image is written. draw gets
// false, so no hint appears.
bool MsePlotWindow::savePicture(const QString& file) const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        draw(painter, size(), false);
    }
    return savePngWhole(image, file);
}

// The dialog starts in the working directory, or in the program folder when there is none. An
// empty name means the choice was cancelled.
void MsePlotWindow::chooseFileAndSave() {
    auto folder = workingDirectory();
    const QString file = chooseFileToSave(this, toText(folder ? *folder : frontendProgramFolder()),
                                          kPngFilter, ".png");
    if (file.isEmpty()) return;
    if (!savePicture(file))
        inform(this, "The picture could not be saved as " + file + ".");
    else
        main_.showSavedFiles({file});
}

}  // namespace tarnova
