#include "frontend/plots/clusterplotwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "cluster/centerfile.h"
#include "common/flagfile.h"
#include "common/platform.h"
#include "frontend/plots/axispainter.h"
#include "frontend/plots/clusterplot.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/launch.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova::plots {

namespace {

// Between two readings of the flag file: the tool answers within milliseconds,
// and the window stays free for painting and "Close Graph" in between.
constexpr int kTurnReadMs = 10;

// Colours as the plots have always had them.
const QColor kErrorFill(0xC0, 0x40, 0x00);
const QColor kCenterFill(0x00, 0x00, 0x80);
const QColor kGridColour(0xBF, 0xCD, 0xDB);  // inactive title bars

QFont titleFont(int points) {
    QFont font("Times New Roman", points, QFont::Bold);
    return font;
}

void drawMark(QPainter& painter, const QPointF& centre, double radius, const QColor& fill) {
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
}

// Cluster k's colour: hues a golden section apart, so neighbours differ
// however many clusters there are.
QColor clusterColour(size_t k) {
    return QColor::fromHsvF(float(std::fmod(0.07 + double(k) * 0.618034, 1.0)), 0.75f, 0.85f);
}

constexpr double kDataDotRadius = 1.8;  // pixels
// Room inside the picture for the tick captions left of and under the axes.
const QMarginsF kPictureMargins(60, 10, 14, 26);

}  // namespace

const LivePlotLayout& kmeansPlotLayout() {
    static const LivePlotLayout layout{"KmeanGraph",
                                       "K - Mean Graph",
                                       "K-Mean Clusters",
                                       QRectF(840, 1200, 15135, 4455),
                                       "K-Mean: Plot of MSE Vs Iterations.",
                                       QLineF(2340, 6120, 2340, 11280),
                                       QLineF(2340, 11280, 12240, 11280),
                                       "resultkmse.txt",
                                       "resultkmean1.txt",
                                       {{"resultclust.txt", "\\resultkmeanclust.txt"},
                                        {"centroidscenter.wts", "\\centroidscenter.wts"}},
                                       "\\resultkmeanclust.txt"};
    return layout;
}

const LivePlotLayout& somPlotLayout() {
    static const LivePlotLayout layout{
        "Selforgplotfrm1",
        "Self Organization Mapping Plot",
        "SOM Clusters",
        QRectF(900, 1125, 14655, 4455),
        "Self Organizing Map: Plot of MSE Vs Iterations.",
        QLineF(2280, 5805, 2280, 10965),
        QLineF(2280, 10965, 12180, 10965),
        "resultfordisplay1.txt",
        "resultfordisplay2.txt",
        {{"resultfordisplay3.txt", "\\resultsom.txt"}, {"somclust.wts", "\\somclust.wts"}},
        "\\resultsom.txt"};
    return layout;
}

// The picture area of the cluster centers, cleared and redrawn for every iteration.
class ClusterPicture : public QWidget {
  public:
    ClusterPicture(const ClusterPlotWindow& plot, QSizeF twips, QWidget* parent)
        : QWidget(parent), plot_(plot), twips_(twips) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!plot_.centerMessage().isEmpty()) {
            painter.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
                             plot_.centerMessage());
            return;
        }
        static const std::vector<QPointF> kNoPoints;
        const ClusterSample* sample = plot_.sample();
        const std::vector<QPointF>& points = sample ? sample->points : kNoPoints;
        const std::vector<QPointF>& centers = plot_.centers();
        const ClusterAxes axes = clusterAxes(points, centers);
        const QRectF frame = QRectF(rect()).marginsRemoved(kPictureMargins);
        const AxisMap x{axes.range.x, frame.left(), frame.right()};
        const AxisMap y{axes.range.y, frame.bottom(), frame.top()};
        auto place = [&](const QPointF& p) { return QPointF(x.toPixel(p.x()), y.toPixel(p.y())); };

        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        painter.setFont(small);
        drawAxes(painter, frame, axisTicks(x, axes.xTicks), axisTicks(y, axes.yTicks));

        painter.save();
        painter.setClipRect(frame);
        painter.setPen(Qt::NoPen);
        const std::vector<size_t>& owners = plot_.pointCenters();
        for (size_t i = 0; i < points.size(); ++i) {
            QColor colour = i < owners.size() ? clusterColour(owners[i]) : QColor(Qt::gray);
            colour.setAlpha(150);
            painter.setBrush(colour);
            painter.drawEllipse(place(points[i]), kDataDotRadius, kDataDotRadius);
        }
        painter.restore();

        // The centers on top, joined in their order, each ringed in its points' colour.
        const double radius = edition().centerMarkRadiusTwips * width() / twips_.width();
        painter.setPen(QPen(kCenterFill, 1));
        for (size_t k = 1; k < centers.size(); ++k)
            painter.drawLine(place(centers[k]), place(centers[k - 1]));
        for (size_t k = 0; k < centers.size(); ++k) {
            painter.setPen(QPen(clusterColour(k), 2));
            drawMark(painter, place(centers[k]), radius, kCenterFill);
        }

        const QString note = plot_.sampleMessage();
        if (!note.isEmpty()) {
            painter.setPen(Qt::darkGray);
            painter.drawText(frame.adjusted(6, 2, -6, -2),
                             Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, note);
        }
    }

  private:
    const ClusterPlotWindow& plot_;
    QSizeF twips_;
};

ClusterPlotWindow::ClusterPlotWindow(Main& main, ToolRun& run, const LivePlotLayout& layout,
                                     int iterations, int clusters)
    // A dialog of the main window's, so that it stays above it.
    : QWidget(&main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      main_(main),
      run_(&run),
      layout_(layout),
      clusters_(clusters),
      xMax_(plots::iterationAxisMaximum(iterations)) {
    setObjectName(layout.formName);
    setWindowTitle(layout.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);

    pictureTitle_ = new QLabel(layout.pictureTitle, this);
    pictureTitle_->setFont(titleFont(12));
    picture_ = new ClusterPicture(*this, layout.picture.size(), this);
    chartTitle_ = new QLabel(layout.chartTitle, this);
    chartTitle_->setFont(titleFont(12));
    yTitle_ = new QLabel("MSE", this);
    xTitle_ = new QLabel("Iteration", this);
    for (QLabel* label : {yTitle_, xTitle_}) label->setFont(titleFont(10));
    closeGraph_ = new QPushButton("Close Graph", this);
    save_ = new QPushButton("Save Picture", this);
    stop_ = new QPushButton("Stop", this);
    stop_->setToolTip("Stop the running tool");
    stop_->setEnabled(false);
    connect(closeGraph_, &QPushButton::clicked, this, &ClusterPlotWindow::closeGraph);
    connect(stop_, &QPushButton::clicked, this, [this] {
        stopRun();
        // The stopped plot stays in front with what it drew.
        raise();
        activateWindow();
    });
    connect(save_, &QPushButton::clicked, this, &ClusterPlotWindow::savePicture);

    timer_ = new QTimer(this);
    timer_->setInterval(kTurnReadMs);
    connect(timer_, &QTimer::timeout, this, &ClusterPlotWindow::turn);
    placeControls();
}

ClusterPlotWindow::~ClusterPlotWindow() = default;

void ClusterPlotWindow::showData(cluster::ClusterJob job) {
    if (job.source.empty() || job.clustered < 1 || job.clustered > job.valuesPerPattern) {
        sampleMessage_ = "The data points are not drawn: the numbers of elements do not fit.";
        return;
    }
    // The tool runs in the scratch directory: a relative path is read from there.
    if (std::filesystem::path(job.source).is_relative())
        job.source = (scratchDirectory() / job.source).string();
    sampleMessage_ = "Reading the data points...";
    // The reading's own copy, named so that no other reading meets it.
    static std::atomic<int> readings{0};
    const auto copy =
        scratchPath("plotsample-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                    std::to_string(++readings) + ".tmp");
    // A large file takes a while: the window and the exchange go on meanwhile. The
    // thread owns everything it touches, so a window closed in the meantime only
    // drops the answer.
    auto result = std::make_shared<std::optional<Expected<ClusterSample>>>();
    QThread* reader =
        QThread::create([job, copy, result] { result->emplace(sampleClusterData(job, copy)); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    connect(reader, &QThread::finished, this, [this, result] {
        if (*result) takeSample(std::move(**result));
    });
    reader->start(QThread::LowPriority);
}

void ClusterPlotWindow::takeSample(Expected<ClusterSample> sample) {
    if (sample) {
        sample_ = std::make_unique<ClusterSample>(std::move(*sample));
        sampleMessage_.clear();
        assignPoints();
    } else {
        sampleMessage_ = "The data points are not drawn: " + QString::fromStdString(sample.error());
    }
    picture_->update();
    emit sampleTaken();
}

void ClusterPlotWindow::assignPoints() {
    if (!sample_) return;
    if (!centerFile_.empty()) {
        auto file = cluster::readCenterFile(centerFile_);
        auto nearest = file ? nearestCenters(*sample_, file->centers) : std::vector<size_t>{};
        if (!nearest.empty()) {
            pointCenters_ = std::move(nearest);
            return;
        }
    }
    pointCenters_ = nearestInPlane(sample_->points, centers_);
}

void ClusterPlotWindow::beginExchange() {
    // The edition that lets no window events run during the exchange takes
    // "Close Graph" only once the run is over.
    if (!edition().livePlotLetsEventsRun) closeGraph_->setEnabled(false);
    stop_->setEnabled(true);
    timer_->start();
}

bool ClusterPlotWindow::exchangeRunning() const { return timer_->isActive(); }

int ClusterPlotWindow::markCount() const {
    int count = 0;
    for (const auto& error : errors_) count += error ? 1 : 0;
    return count;
}

double ClusterPlotWindow::mseAxisMaximum() const { return plots::mseAxisMaximum(errors_); }

void ClusterPlotWindow::turn() {
    if (!run_) return endExchange(0);
    // Known before the reading, so that a reading without an answer is the tool's
    // last word.
    const bool toolEnded = !run_->toolIsRunning();
    const auto reading = readFlagLine(flagFilePath());
    switch (readTurnSignal(reading, toolEnded)) {
        case TurnSignal::Waiting:
            return;
        case TurnSignal::Published:
            takeIteration();
            run_->noteProgress(int(errors_.size()));
            if (!writeFlagText("1")) {
                inform(this, "Cannot write the flag file " + toText(flagFilePath()) +
                                 "; the clustering run is stopped.");
                run_->stopTool();
                endExchange(0);
            }
            return;
        case TurnSignal::RunOver:
            return finishRun();
        case TurnSignal::Closed:
            return endExchange(-2);
        case TurnSignal::ToolGone:
            return endExchange(reading ? reading->value : 0);
    }
}

void ClusterPlotWindow::takeIteration() {
    // The tool has written both files before handing over the turn, so one reading
    // is final: an error of 0 is drawn on the axis rather than waited for.
    auto error = readFirstNumber(scratchPath(layout_.errorFile.toStdString()));
    errors_.push_back(error ? std::optional<double>(*error) : std::nullopt);
    errorMessage_ = error ? QString() : QString::fromStdString(error.error());
    const auto found = findIgnoringCase(scratchDirectory(), layout_.centerFile.toStdString());
    auto centers =
        readCenterPairs(found ? *found : scratchPath(layout_.centerFile.toStdString()), clusters_);
    centers_ = centers ? *centers : std::vector<QPointF>{};
    centerMessage_ = centers ? QString() : QString::fromStdString(centers.error());
    assignPoints();
    update();
    picture_->update();
}

void ClusterPlotWindow::finishRun() {
    timer_->stop();
    closeGraph_->setEnabled(true);
    stop_->setEnabled(false);
    // The center file is the last of the results; the tool may spell its name
    // with capitals.
    const std::string centerName = layout_.copies.back().scratchName.toStdString();
    const auto found = findIgnoringCase(scratchDirectory(), centerName);
    centerFile_ = found ? *found : scratchPath(centerName);
    assignPoints();
    picture_->update();
    if (QStringList failures = copyResults(layout_.copies); !failures.isEmpty())
        inform(this, "Some results could not be copied into the working directory:\n\n" +
                         failures.join('\n'));
    if (run_) run_->concludeExternalWait(-1);
    emit exchangeOver();
    // The end of the run showed the main window's report; the finished plot comes
    // back to the front.
    raise();
    activateWindow();
}

void ClusterPlotWindow::endExchange(int flagValue) {
    timer_->stop();
    closeGraph_->setEnabled(true);
    stop_->setEnabled(false);
    if (run_) run_->concludeExternalWait(flagValue);
    emit exchangeOver();
}

void ClusterPlotWindow::stopRun() {
    if (!exchangeRunning()) return;
    timer_->stop();
    closeGraph_->setEnabled(true);
    stop_->setEnabled(false);
    if (run_) run_->stop();
    emit exchangeOver();
}

void ClusterPlotWindow::closeGraph() {
    if (!edition().closeGraphStopsTool) {
        close();
        return;
    }
    // Once the exchange is over (the tool wrote -1, or stopped) nothing is left to
    // stop, and the window goes.
    const bool over = !exchangeRunning();
    if (run_) run_->stopTool();
    // The flag file belongs to whichever tool runs now: a plot left open from an
    // earlier run must not write into another tool's exchange.
    if (!ToolRun::active() || ToolRun::active() == run_) writeFlagText("-2");
    if (over) close();
}

void ClusterPlotWindow::closeEvent(QCloseEvent* event) {
    if (exchangeRunning()) {
        if (!edition().closeGraphStopsTool) {
            event->ignore();
            return;
        }
        // Without its window nobody would answer the tool: closing it stops the run.
        if (!confirmStop(this)) {
            event->ignore();
            return;
        }
        stopRun();
    }
    event->accept();
}

void ClusterPlotWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The keyboard goes back to the main window (its menus' access keys), unless
    // another window has it already.
    const bool hadKeyboard =
        isActiveWindow() || (windowHandle() && QGuiApplication::focusWindow() == windowHandle());
    if (hadKeyboard) main_.activateWindow();
}

void ClusterPlotWindow::savePicture() {
    auto folder = workingDirectory();
    const QString file = chooseFileToSave(this, toText(folder ? *folder : frontendProgramFolder()),
                                          qtFileFilter("PNG Pictures (*.png)|*.png"), ".png");
    if (file.isEmpty()) return;
    if (!savePngWhole(grab().toImage(), file))
        inform(this, "The picture could not be saved as " + file + ".");
}

QSizeF ClusterPlotWindow::designTwips() const {
    const ChartFrame frame = chartFrame(layout_.yAxis, layout_.xAxis);
    return {std::max(layout_.xAxis.x2() + 2700, layout_.picture.right() + 400),
            std::max(layout_.picture.bottom(), frame.origin.y()) + 1000};
}

double ClusterPlotWindow::naturalPixelsPerTwip() const {
    return twipsToPixels(1440.0, this) / 1440.0;
}

double ClusterPlotWindow::pixelsPerTwip() const {
    // A window smaller than the design (a small screen) shrinks the drawing
    // rather than cutting its lower and right parts off.
    const QSizeF design = designTwips();
    return std::min({naturalPixelsPerTwip(), width() / design.width(), height() / design.height()});
}

void ClusterPlotWindow::showFitted() {
    QSize wanted = (designTwips() * naturalPixelsPerTwip()).toSize();
    if (const QScreen* screen = main_.screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    resize(wanted);
    showMaximized();
}

QPointF ClusterPlotWindow::toPixels(const QPointF& twips) const { return twips * pixelsPerTwip(); }

void ClusterPlotWindow::placeControls() {
    const double s = pixelsPerTwip();
    auto place = [s](QWidget* w, double left, double top, double width, double height) {
        w->setGeometry(QRectF(left * s, top * s, width * s, height * s).toRect());
    };
    const QRectF& p = layout_.picture;
    place(pictureTitle_, p.left(), p.top() - 360, p.width(), 330);
    place(picture_, p.left(), p.top(), p.width(), p.height());
    const ChartFrame frame = chartFrame(layout_.yAxis, layout_.xAxis);
    // Between the top of the y axis and the top of the grid.
    place(chartTitle_, frame.origin.x() + 300, layout_.yAxis.y1() + 150, 9000, 360);
    place(yTitle_, frame.origin.x() - 1650, frame.origin.y() - frame.height / 2, 700, 300);
    place(xTitle_, frame.origin.x() + frame.width / 2, frame.origin.y() + 400, 1500, 300);
    place(stop_, layout_.xAxis.x2() + 600, frame.origin.y() - 1750, 1700, 450);
    place(save_, layout_.xAxis.x2() + 600, frame.origin.y() - 1100, 1700, 450);
    place(closeGraph_, layout_.xAxis.x2() + 600, frame.origin.y() - 450, 1700, 450);
}

void ClusterPlotWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

void ClusterPlotWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = pixelsPerTwip();
    const ChartFrame frame = chartFrame(layout_.yAxis, layout_.xAxis);
    const double yMax = mseAxisMaximum();

    QPen grid(kGridColour, 1, Qt::DotLine);
    grid.setCosmetic(true);
    painter.setPen(grid);
    for (const AxisLabel& label : iterationLabels(frame, xMax_)) {
        const QPointF foot(label.topLeft.x(), frame.origin.y());
        painter.drawLine(toPixels(foot), toPixels(foot - QPointF(0, frame.height)));
    }
    for (const AxisLabel& label : mseLabels(frame, yMax)) {
        const QPointF start(frame.origin.x(), label.topLeft.y());
        painter.drawLine(toPixels(start), toPixels(start + QPointF(frame.width, 0)));
    }

    QPen axis(palette().color(QPalette::WindowText), 2);
    axis.setCosmetic(true);
    painter.setPen(axis);
    painter.drawLine(toPixels(layout_.yAxis.p1()), toPixels(layout_.yAxis.p2()));
    painter.drawLine(toPixels(layout_.xAxis.p1()), toPixels(layout_.xAxis.p2()));
    for (const auto& labels : {iterationLabels(frame, xMax_), mseLabels(frame, yMax)})
        for (const AxisLabel& label : labels)
            painter.drawText(toPixels(label.topLeft) + QPointF(0, painter.fontMetrics().ascent()),
                             label.text);

    if (!errorMessage_.isEmpty()) {
        const QRectF area(toPixels(frame.origin - QPointF(0, frame.height)),
                          QSizeF(frame.width, frame.height) * s);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, errorMessage_);
        return;
    }
    QPen line(palette().color(QPalette::WindowText), 1);
    line.setCosmetic(true);
    painter.setPen(line);
    const double radius = edition().errorMarkRadiusTwips * s;
    std::optional<QPointF> previous;
    for (size_t i = 0; i < errors_.size(); ++i) {
        if (!errors_[i]) continue;
        const QPointF mark = toPixels(errorMark(frame, int(i) + 1, *errors_[i], xMax_, yMax));
        if (previous) painter.drawLine(*previous, mark);
        drawMark(painter, mark, radius, kErrorFill);
        previous = mark;
    }
}

}  // namespace tarnova::plots
