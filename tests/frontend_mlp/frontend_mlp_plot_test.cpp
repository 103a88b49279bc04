// The MSE plots: the series files as the tools write them (and as they should
// not be), and the plot windows that "Show Graph" opens: their numbering, zoom,
// logarithmic scale, tooltips and saved pictures.
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <memory>

#include "../frontend/fixture.h"
#include "frontend/dialogs/registry.h"
#include "frontend/plots/mseplot.h"
#include "frontend/plots/mseseries.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/sizinggraph.h"

using namespace tarnova;
using namespace tarnova::testing;

namespace {

// The series file in the scratch directory, as the tools leave it.
void writeSeries(const Folders& folders, const QByteArray& text) {
    writeFile(folders.inScratch("resultfordisplay.txt"), text);
}

// A long training run: errors falling from 1 towards 0.001, the last ten 0.
QByteArray longRun(int n) {
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += QByteArray::number(i >= n - 10 ? 0.0 : 0.001 + std::exp(-i / 300.0), 'f', 6) + "\n";
    return text;
}

// A window showing a run of 3000 iterations, 1000 x 700 pixels.
struct LongRunPlot {
    Folders folders;
    Main main{tarnovaEdition()};
    std::unique_ptr<MsePlotWindow> plot;

    LongRunPlot() {
        writeSeries(folders, longRun(3000));
        plot = std::make_unique<MsePlotWindow>(main, MsePlotWindow::Series::Iterations);
        plot->resize(1000, 700);
        plot->show();
    }
};

// A rectangle dragged with the left button from one data point to another.
void drag(MsePlotWindow& plot, QPointF fromData, QPointF toData) {
    const plots::MseView& view = plot.view();
    const QPoint from(int(view.x.toPixel(fromData.x())), int(view.y.toPixel(fromData.y())));
    const QPoint to(int(view.x.toPixel(toData.x())), int(view.y.toPixel(toData.y())));
    QTest::mousePress(&plot, Qt::LeftButton, {}, from);
    QTest::mouseMove(&plot, (from + to) / 2);
    QTest::mouseMove(&plot, to);
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, to);
}

QStringList captionsOf(const std::vector<plots::TickCaption>& ticks) {
    QStringList captions;
    for (const plots::TickCaption& t : ticks) captions << t.text;
    return captions;
}

}  // namespace

class MsePlotTest : public QObject {
    Q_OBJECT
  private slots:
    void seriesFilesAreReadOrExplained_data();
    void seriesFilesAreReadOrExplained();
    void iterationWindowPlotsTheSeriesWithTheRunsCaptions();
    void pruningAndClusterPlotsCountFromZero();
    void showGraphKeepsThePlotOfTheShownRun();
    void dragZoomsAndDoubleClickShowsEverything();
    void logScaleShowsDecades();
    void tooltipNamesThePointUnderThePointer();
    void unreadableSeriesIsExplainedInTheWindow();
    void pictureIsSavedAsPng();
};

void MsePlotTest::seriesFilesAreReadOrExplained_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("pairs");
    QTest::addColumn<int>("count");  // values or pairs read; -1: refused
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("as written, LF")
        << true << QByteArray("0.500000\n0.250000\n") << false << 2 << "";
    QTest::newRow("CR LF, blanks, a plus sign")
        << true << QByteArray(" +0.5\r\n\r\n1e-3 \r\n") << false << 2 << "";
    QTest::newRow("missing") << false << QByteArray() << false << -1 << "cannot be read";
    QTest::newRow("empty") << true << QByteArray("\n\n") << false << -1 << "holds no values";
    QTest::newRow("not a number") << true << QByteArray("0.5\nabc\n") << false << -1 << "Line 2";
    QTest::newRow("number and text") << true << QByteArray("0.5x\n") << false << -1 << "Line 1";
    QTest::newRow("not finite") << true << QByteArray("0.5\nnan\n") << false << -1 << "Line 2";
    QTest::newRow("sizing pairs") << true << QByteArray("0\n0.900000\n1\n0.400000\n") << true << 2
                                  << "";
    QTest::newRow("sizing, a pair cut short")
        << true << QByteArray("0\n0.9\n1\n") << true << -1 << "without its MSE";
}

void MsePlotTest::seriesFilesAreReadOrExplained() {
    QFETCH(bool, present);
    QFETCH(QByteArray, text);
    QFETCH(bool, pairs);
    QFETCH(int, count);
    QFETCH(QString, messagePart);
    Folders folders;
    if (present) writeSeries(folders, text);
    const auto file = toPath(folders.inScratch("resultfordisplay.txt"));
    std::string error;
    int read = -1;
    if (pairs) {
        auto points = readHiddenUnitsSeries(file);
        if (points)
            read = static_cast<int>(points->size());
        else
            error = points.error();
    } else {
        auto values = readMseSeries(file);
        if (values)
            read = static_cast<int>(values->size());
        else
            error = values.error();
    }
    QCOMPARE(read, count);
    if (count < 0) {
        QVERIFY2(QString::fromStdString(error).contains(messagePart), error.c_str());
        QVERIFY2(QString::fromStdString(error).contains("resultfordisplay.txt"), error.c_str());
    }
}

void MsePlotTest::iterationWindowPlotsTheSeriesWithTheRunsCaptions() {
    Folders folders;
    writeSeries(folders, "0.5\n0.25\n0.125\n");
    Main main(tarnovaEdition());
    auto* plot = new MsePlotWindow(main, MsePlotWindow::Series::Iterations);
    QCOMPARE(plot->objectName(), QString("graph"));
    QCOMPARE(plot->windowTitle(), QString("Graph"));
    QVERIFY(plot->message().isEmpty());
    QCOMPARE(plot->points().x, (std::vector<double>{1, 2, 3}));
    QCOMPARE(plot->captions().title, QString("MSE vs ITERATION PLOT FOR OWO-HWO ALGORITHM"));
    QCOMPARE(plot->captions().xAxis, QString("ITERATION"));
    // Every point on the line; the error axis starts at a captioned 0 on the x axis.
    QCOMPARE(plot->view().line.size(), std::size_t(3));
    QCOMPARE(plot->view().markers.size(), std::size_t(3));
    QCOMPARE(plot->view().yTicks.front().text, QString("0"));
    delete plot;
}

void MsePlotTest::pruningAndClusterPlotsCountFromZero() {
    // The pruning table and the PLN table both start at 0 (no hidden unit, the
    // global map alone): the plot numbers its points as they do.
    Folders folders;
    writeSeries(folders, "0.9\n0.5\n0.3\n0.2\n");
    Main main(tarnovaEdition());
    main.setMsePlotCaptions({"MLP Pruning MSE vs No of Basis Function", "MSE",
                             "No of Basis Function", 0, "Hidden units"});
    MsePlotWindow plot(main, MsePlotWindow::Series::Iterations);
    QCOMPARE(plot.points().x, (std::vector<double>{0, 1, 2, 3}));
    QCOMPARE(plot.range().x.low, 0.0);
    QCOMPARE(plot.range().x.high, 3.0);
    QCOMPARE(plot.view().xTicks.front().text, QString("0"));
    QCOMPARE(plot.view().xTicks.back().text, QString("3"));
    // The network of 3 hidden units sits above the caption "3".
    QCOMPARE(plot.view().line[3].x(), plot.view().xTicks.back().anchor.x());
    QCOMPARE(plot.pointTip(plot.view().line[3]), QString("Hidden units 3: MSE 0.2"));
}

// "Show Graph" opens the plot of the run the pane shows, as often as asked, from the
// series kept at that run's end, whatever writes the scratch series since.
void MsePlotTest::showGraphKeepsThePlotOfTheShownRun() {
    Folders folders;
    writeSeries(folders, "0\n0.9\n1\n0.4\n3\n0.2\n");
    SizingGraphFlag::recordRun(PlotKind::MseAgainstHiddenUnits);
    Main main(tarnovaEdition());
    registerAllDialogs(main);
    main.showAfterRun(true, GraphButton::ShownEnabled);
    // A later run that fails rewrites the scratch series; the pane still shows sizing.
    writeSeries(folders, "0.5\n0.25\n");

    for (int time = 0; time < 2; ++time) {
        main.showGraph();
        auto* sizing = main.findChild<MsePlotWindow*>("mlpSizegraphFrm");
        QVERIFY(sizing);
        QCOMPARE(sizing->windowTitle(), QString("MLP Sizing Graph"));
        // Each point at its own number of hidden units, 2 skipped.
        QCOMPARE(sizing->points().x, (std::vector<double>{0, 1, 3}));
        const auto& line = sizing->view().line;
        QVERIFY(std::abs((line[2].x() - line[1].x()) - 2 * (line[1].x() - line[0].x())) < 1e-9);
        QCOMPARE(sizing->pointTip(line[1]), QString("Hidden units 1: MSE 0.4"));
        QCOMPARE(sizing->captions().xAxis, QString("No of Hidden Units"));
        QVERIFY(!main.showGraphButton()->isHidden());
        for (QPushButton* b : sizing->findChildren<QPushButton*>())
            if (b->text() == "Close") b->click();
        QTRY_VERIFY(!main.findChild<MsePlotWindow*>("mlpSizegraphFrm"));
    }

    // A training run ends: its own series is plotted against iteration.
    SizingGraphFlag::recordRun(PlotKind::MseAgainstIteration);
    main.showGraph();
    auto* graph = main.findChild<MsePlotWindow*>("graph");
    QVERIFY(graph);
    QCOMPARE(graph->points().mse.size(), std::size_t(2));
    graph->close();

    // A run without a plot: nothing opens, and the button goes.
    SizingGraphFlag::recordRun(PlotKind::None);
    QTRY_VERIFY(!main.findChild<MsePlotWindow*>("graph"));
    main.showGraph();
    QVERIFY(!main.findChild<MsePlotWindow*>());
    QVERIFY(main.showGraphButton()->isHidden());
}

void MsePlotTest::dragZoomsAndDoubleClickShowsEverything() {
    LongRunPlot window;
    MsePlotWindow& plot = *window.plot;
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QCOMPARE(plot.view().line.size(), std::size_t(3000));
    QVERIFY(plot.view().markers.size() <= 100);
    const plots::DataRect full = plot.range();
    QCOMPARE(full.x.low, 1.0);
    QCOMPARE(full.x.high, 3000.0);

    // Over iterations 2000 to 2500, errors 0 to 0.05 (to the pixel).
    drag(plot, {2000, 0.05}, {2500, 0});
    const plots::DataRect zoomed = plot.range();
    QVERIFY2(std::abs(zoomed.x.low - 2000) < 5 && std::abs(zoomed.x.high - 2500) < 5,
             qPrintable(QString("%1 %2").arg(zoomed.x.low).arg(zoomed.x.high)));
    QVERIFY(std::abs(zoomed.y.high - 0.05) < 0.005);
    QVERIFY(plot.view().line.size() < 520);
    QVERIFY(plot.view().xTicks.front().value >= 2000);

    // A click is no rectangle: the view stays.
    const QPoint middle = plot.view().axes.center().toPoint();
    QTest::mouseClick(&plot, Qt::LeftButton, {}, middle);
    QCOMPARE(plot.range().x.low, zoomed.x.low);

    QTest::mouseDClick(&plot, Qt::LeftButton, {}, middle);
    QCOMPARE(plot.range().x.low, full.x.low);
    QCOMPARE(plot.range().x.high, full.x.high);
    QCOMPARE(plot.range().y.high, full.y.high);
    QCOMPARE(plot.view().line.size(), std::size_t(3000));
}

void MsePlotTest::logScaleShowsDecades() {
    LongRunPlot window;
    MsePlotWindow& plot = *window.plot;
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QCOMPARE(captionsOf(plot.view().yTicks).front(), QString("0"));
    QTest::mouseClick(plot.logScaleBox(), Qt::LeftButton);
    QVERIFY(plot.logarithmic());
    QCOMPARE(captionsOf(plot.view().yTicks), QStringList({"0.01", "0.1", "1"}));
    // The errors of 0 at the end lie on the floor of the axis, with no marker.
    QCOMPARE(plot.view().line.back().y(), plot.view().area.bottom());
    QVERIFY(plot.view().markers.back().y() < plot.view().area.bottom());
    QTest::mouseClick(plot.logScaleBox(), Qt::LeftButton);
    QVERIFY(!plot.logarithmic());
    QCOMPARE(plot.view().yTicks.front().text, QString("0"));
}

void MsePlotTest::tooltipNamesThePointUnderThePointer() {
    Folders folders;
    writeSeries(folders, "0.5\n0.25\n0.125\n0.0625\n");
    Main main(tarnovaEdition());
    MsePlotWindow plot(main, MsePlotWindow::Series::Iterations);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    const QPointF third = plot.view().line[2];
    QCOMPARE(plot.pointTip(third + QPointF(3, -2)), QString("Iteration 3: MSE 0.125"));
    QCOMPARE(plot.pointTip(third + QPointF(40, 40)), QString());
    QTest::mouseMove(&plot, third.toPoint());
    QTRY_COMPARE(QToolTip::text(), QString("Iteration 3: MSE 0.125"));
}

void MsePlotTest::unreadableSeriesIsExplainedInTheWindow() {
    Folders folders;
    Main main(tarnovaEdition());
    MsePlotWindow missing(main, MsePlotWindow::Series::Iterations);
    QVERIFY(missing.message().contains("cannot be read"));
    QVERIFY(missing.points().mse.empty());
    writeSeries(folders, "0.5\nlost\n");
    MsePlotWindow broken(main, MsePlotWindow::Series::HiddenUnits);
    QVERIFY(broken.message().contains("Line 2"));
    missing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&missing));  // paints the message without failing
    for (QPushButton* b : missing.findChildren<QPushButton*>())
        QCOMPARE(b->isVisible(), b->text() == "Close");  // no picture to save
}

void MsePlotTest::pictureIsSavedAsPng() {
    RecordedPrompts answers;
    LongRunPlot window;
    MsePlotWindow& plot = *window.plot;
    const Folders& folders = window.folders;
    folders.chooseWorkingDirectory();
    auto saveAs = [&](const QString& name) {
        answers.fileToOpen = folders.inWork(name);  // the save dialog's answer
        for (QPushButton* b : plot.findChildren<QPushButton*>())
            if (b->text() == "Save Picture") b->click();
        return QImage(folders.inWork(name + ".png"));
    };
    const QImage saved = saveAs("mse");
    (folders.inWork("mse.png"));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), plot.size());
    QVERIFY(answers.messages.isEmpty());
    // Somewhere a marker's light green was drawn.
    bool green = false;
    for (int y = 0; y < saved.height() && !green; ++y)
        for (int x = 0; x < saved.width() && !green; ++x)
            green = saved.pixel(x, y) == qRgb(0x80, 0xFF, 0x80);
    QVERIFY(green);

    // What is saved is what is shown: a zoomed view gives another picture.
    drag(plot, {100, 0.8}, {400, 0.1});
    const QImage zoomed = saveAs("zoomed");
    QCOMPARE(zoomed.size(), saved.size());
    QVERIFY(zoomed != saved);
}

QTEST_MAIN(MsePlotTest)
#include "frontend_mlp_plot_test.moc"
