/*
 * Shows one run's diagnostics in a window that owns its own copy of the figures. A combo box picks
 * the output. Two DiagnosticsPicture widgets paint the scatter and the residual histogram from the
 * geometry functions, a label lists the figures, and a 2×2 table shows the confusion matrix when
 * the output has classes. showOutput is the only place that points the pictures at an output, and
 * it also refills `shown_`, which figure() reads back. The pictures keep a raw pointer into
 * `diagnostics_.outputs`, so they depend on the window outliving them and on that vector staying
 * as it is. Each "Save Picture" button grabs its own widget into a PNG.
 */
#include "frontend/plots/diagnosticswindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frontend/plots/diagnosticsgeometry.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"

namespace tarnova {

namespace {

const QString kPictureFilter = "PNG Picture (*.png)";

// Fixed-point notation, six decimals unless asked otherwise.
QString decimals(double value, int places = 6) { return QString::number(value, 'f', places); }

// The frame, the ticks with their captions and the axis titles around `area`.
void drawAxes(QPainter& p, const QRectF& area, const plots::AxisMap& x,
              const std::vector<double>& xTicks, const plots::AxisMap& y,
              const std::vector<double>& yTicks, const QString& xTitle, const QString& yTitle) {
    // The font metrics place the captions: half the advance centres a caption, and the ascent sets
    // its baseline.
    const QFontMetricsF metrics(p.font());
    // The spacing between ticks is passed to tickCaption; it is 0 when there are fewer than two
    // ticks.
    const double xStep = xTicks.size() >= 2 ? xTicks[1] - xTicks[0] : 0;
    const double yStep = yTicks.size() >= 2 ? yTicks[1] - yTicks[0] : 0;
    for (double tick : xTicks) {
        const double px = x.toPixel(tick);
        // A light grey grid line runs across the area, then a short black mark below the frame.
        // The frame itself is drawn last, over the ends of the grid.
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
        p.setPen(Qt::black);
        p.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + 4));
        const QString caption = plots::tickCaption(tick, xStep);
        // The caption is centred under its tick, with its baseline 6 px below the frame plus one
        // ascent.
        p.drawText(QPointF(px - metrics.horizontalAdvance(caption) / 2,
                           area.bottom() + 6 + metrics.ascent()),
                   caption);
    }
    for (double tick : yTicks) {
        const double py = y.toPixel(tick);
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
        p.setPen(Qt::black);
        p.drawLine(QPointF(area.left() - 4, py), QPointF(area.left(), py));
        const QString caption = plots::tickCaption(tick, yStep);
        // The caption is right-aligned 6 px left of the frame and lowered by half an ascent so
        // that it sits level with its tick.
        p.drawText(QPointF(area.left() - 6 - metrics.horizontalAdvance(caption),
                           py + metrics.ascent() / 2 - 1),
                   caption);
    }
    p.setPen(Qt::black);
    p.drawRect(area);
    // The x title sits one text line below the tick captions.
    p.drawText(
        QRectF(area.left(), area.bottom() + 8 + metrics.height(), area.width(), metrics.height()),
        Qt::AlignHCenter, xTitle);
    // save/restore keeps the rotation from reaching what the caller draws after drawAxes.
    p.save();
    // After the rotation by -90°, the local x axis runs up the screen through the area's middle. A
    // box from -height/2 that is height wide therefore centres the title along the plot.
    p.translate(12, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2, -metrics.ascent(), area.height(), metrics.height()),
               Qt::AlignHCenter, yTitle);
    p.restore();
}

}  // namespace

DiagnosticsPicture::DiagnosticsPicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setMinimumSize(380, 300);
    // paintEvent fills its whole rectangle white itself, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DiagnosticsPicture::setOutput(const plots::OutputDiagnostics* output) {
    // The pointer is not owned; the caller keeps the output alive for as long as this widget may
    // paint.
    output_ = output;
    update();
}

void DiagnosticsPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Before any output is set, the picture stays blank white.
    if (!output_) return;
    p.setRenderHint(QPainter::Antialiasing);
    // The geometry is recomputed on each paint from the current size, so a resize rescales
    // everything.
    const QRectF area = plots::diagnosticsPlotArea(size());
    if (kind_ == Kind::Scatter) {
        const plots::ScatterPicture picture = plots::scatterPicture(output_->pairs, area);
        // The same ticks serve both axes because the scatter uses one span for both.
        drawAxes(p, area, picture.x, picture.ticks, picture.y, picture.ticks, "Desired output",
                 "Predicted output");
        // The dashed y = x line goes first so that the points are drawn over it.
        p.setPen(QPen(QColor(200, 0, 0), 1.5, Qt::DashLine));
        p.drawLine(picture.identity);
        p.setPen(QColor(0, 70, 160));
        p.setBrush(QColor(0, 110, 220, 110));
        // Translucent fill lets points that overlap show as darker.
        for (const QPointF& point : picture.points) p.drawEllipse(point, 3, 3);
    } else {
        const plots::ResidualPicture picture = plots::residualPicture(output_->histogram, area);
        drawAxes(p, area, picture.x, picture.xTicks, picture.y, picture.yTicks,
                 "Residual (predicted - desired)", "Patterns");
        p.setPen(QColor(0, 70, 160));
        p.setBrush(QColor(90, 150, 220));
        for (const QRectF& bar : picture.bars) p.drawRect(bar);
    }
}

DiagnosticsWindow::DiagnosticsWindow(QWidget* owner, plots::Diagnostics diagnostics,
                                     const QString& source)
    : QDialog(owner, Qt::Window),
      diagnostics_(std::move(diagnostics)),
      selector_(new QComboBox),
      scatter_(new DiagnosticsPicture(DiagnosticsPicture::Kind::Scatter)),
      residuals_(new DiagnosticsPicture(DiagnosticsPicture::Kind::Residuals)),
      figures_(new QLabel),
      classCaption_(new QLabel),
      confusion_(new QTableWidget(2, 2)) {
    setObjectName("Diagnostics");
    setWindowTitle("Diagnostics - " + source);
    // The dialog deletes itself when closed, so no one should use a pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Object names let the widgets and buttons be found by name with findChild.
    selector_->setObjectName("output");
    figures_->setObjectName("figures");
    confusion_->setObjectName("confusion");
    for (size_t m = 0; m < diagnostics_.outputs.size(); ++m)
        selector_->addItem(QString("Output %1").arg(m + 1));

    auto* top = new QHBoxLayout;
    auto* selectorLabel = new QLabel("Output:");
    top->addWidget(selectorLabel);
    top->addWidget(selector_);
    top->addStretch();
    // With one output, or none, the selector and its label are hidden.
    const bool several = diagnostics_.outputs.size() > 1;
    selectorLabel->setVisible(several);
    selector_->setVisible(several);

    // Builds a titled box with the picture stretched above its own save button.
    auto pictureBox = [this](const QString& caption, DiagnosticsPicture* picture,
                             const QString& buttonName) {
        auto* box = new QGroupBox(caption);
        auto* column = new QVBoxLayout(box);
        column->addWidget(picture, 1);
        auto* save = new QPushButton("Save Picture");
        save->setObjectName(buttonName);
        column->addWidget(save, 0, Qt::AlignRight);
        // The captured `picture` makes each button save only its own picture.
        connect(save, &QPushButton::clicked, this, [this, picture] { savePicture(picture); });
        return box;
    };
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(
        pictureBox("Predicted against desired (the line is y = x)", scatter_, "saveScatter"), 1);
    pictures->addWidget(pictureBox("Residuals", residuals_, "saveResiduals"), 1);

    confusion_->setHorizontalHeaderLabels({"Predicted 0", "Predicted 1"});
    confusion_->setVerticalHeaderLabels({"Desired 0", "Desired 1"});
    confusion_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    confusion_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Sizing to the contents and turning off the scroll bars keeps the 2×2 table fully shown at
    // its natural size.
    confusion_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    confusion_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    confusion_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    confusion_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(figures_, 1);
    auto* classes = new QVBoxLayout;
    classes->addWidget(classCaption_);
    classes->addWidget(confusion_);
    bottom->addLayout(classes);

    auto* close = new QPushButton("Close");
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(pictures, 1);
    layout->addLayout(bottom);
    layout->addWidget(close, 0, Qt::AlignRight);

    // addItem already set index 0 before this connection existed, so no signal will show the first
    // output; hence the explicit call below.
    connect(selector_, &QComboBox::currentIndexChanged, this, &DiagnosticsWindow::showOutput);
    // With no outputs, the range check in showOutput returns at once, and the window stays empty.
    showOutput(0);
}

void DiagnosticsWindow::showOutput(int output) {
    // This also rejects the -1 that a combo box reports when it has no current item.
    if (output < 0 || size_t(output) >= diagnostics_.outputs.size()) return;
    // This keeps the combo box in step when showOutput is called directly. The signal it emits
    // re-enters showOutput with the same index, and there this check is false.
    if (selector_->currentIndex() != output) selector_->setCurrentIndex(output);
    const plots::OutputDiagnostics& out = diagnostics_.outputs[size_t(output)];
    scatter_->setOutput(&out);
    residuals_->setOutput(&out);
    // Clearing stops an "Accuracy" from an earlier output with classes from lingering for one
    // without them.
    shown_.clear();
    shown_["MSE"] = decimals(out.mse);
    shown_["R²"] = out.rSquared ? decimals(*out.rSquared, 4) : QString("none");
    shown_["Total error"] = decimals(diagnostics_.totalError);
    // %2, the output number, appears twice; the two-argument arg() below fills %3 and %4 at once.
    QString text =
        QString("Patterns: %1\nMSE of output %2: %3\nR² of output %2: %4")
            .arg(diagnostics_.rows)
            .arg(output + 1)
            .arg(shown_["MSE"],
                 out.rSquared ? shown_["R²"] : "none (the desired values are all equal)");
    // The total is listed only when there are several outputs to add.
    if (diagnostics_.outputs.size() > 1)
        text += "\nTotal error (the outputs' MSE added, as the tool reports it): " +
                shown_["Total error"];
    figures_->setText(text);

    const bool classes = out.classes.has_value();
    classCaption_->setVisible(classes);
    confusion_->setVisible(classes);
    // Without classes the table is only hidden, and its items from an earlier output stay.
    if (!classes) return;
    shown_["Accuracy"] = decimals(100 * out.classes->accuracy, 2) + "%";
    classCaption_->setText("Accuracy: " + shown_["Accuracy"] +
                           " (desired 0 or 1; predictions rounded at 0.5)");
    // Rows are the desired class and columns the predicted one, matching the header labels.
    // setItem replaces any earlier item in that cell.
    for (int truth = 0; truth < 2; ++truth)
        for (int said = 0; said < 2; ++said)
            confusion_->setItem(
                truth, said,
                new QTableWidgetItem(QString::number(out.classes->confusion[truth][said])));
}

// A name that is not shown for this output, such as "Accuracy" without classes, gives an empty
// string.
QString DiagnosticsWindow::figure(const QString& name) const {
    auto found = shown_.find(name);
    return found == shown_.end() ? QString() : found->second;
}

void DiagnosticsWindow::savePicture(DiagnosticsPicture* picture) {
    const QString file = chooseFileToSave(this, {}, kPictureFilter, ".png");
    // An empty name means the user cancelled the save dialog.
    if (file.isEmpty()) return;
    // grab() renders the widget at its current size, so the PNG matches what is on screen.
    if (!savePngWhole(picture->grab().toImage(), file))
        inform(this, "The picture could not be saved as " + file + ".");
}

}  // namespace tarnova
