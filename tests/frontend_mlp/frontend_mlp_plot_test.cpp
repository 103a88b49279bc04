// The MSE plots: axis ranges, labels and point positions as pure functions, the
// series files as the tools write them (and as they should not be), and the plot
// windows that "Show Graph" opens.
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "../frontend/fixture.h"
#include "frontend/dialogs/registry.h"
#include "frontend/plots/msegeometry.h"
#include "frontend/plots/mseplot.h"
#include "frontend/plots/mseseries.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/sizinggraph.h"

using namespace tarnova;
using namespace tarnova::testing;

namespace {

QStringList captionsOf(const std::vector<MseLabel>& labels) {
    QStringList captions;
    for (const MseLabel& label : labels) captions << label.caption;
    return captions;
}

// The series file in the scratch directory, as the tools leave it.
void writeSeries(const Folders& folders, const QByteArray& text) {
    writeFile(folders.inScratch("resultfordisplay.txt"), text);
}

}  // namespace

class MsePlotTest : public QObject {
    Q_OBJECT
  private slots:
    void xRangeGrowsInStepsOfTen_data();
    void xRangeGrowsInStepsOfTen();
    void fiftyIterationsAreLabelledEveryFifth();
    void yRangeIsReachedInThousandths_data();
    void yRangeIsReachedInThousandths();
    void iterationPointsAndQuarterLabels();
    void hiddenUnitPointsAreSpacedEvenlyAndLabelledWithTheirUnits();
    void seriesFilesAreReadOrExplained_data();
    void seriesFilesAreReadOrExplained();
    void iterationWindowPlotsTheSeriesWithTheRunsCaptions();
    void showGraphKeepsThePlotOfTheShownRun();
    void unreadableSeriesIsExplainedInTheWindow();
    void pictureIsSavedAsPng();
};

void MsePlotTest::xRangeGrowsInStepsOfTen_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("k");
    QTest::newRow("none") << 0 << 1 << 0;
    QTest::newRow("one") << 1 << 11 << 1;
    QTest::newRow("ten") << 10 << 11 << 1;
    QTest::newRow("eleven") << 11 << 21 << 2;
    QTest::newRow("fifty") << 50 << 51 << 5;
    QTest::newRow("fifty-one") << 51 << 61 << 6;
    QTest::newRow("a thousand") << 1000 << 1001 << 100;
}

void MsePlotTest::xRangeGrowsInStepsOfTen() {
    QFETCH(int, n);
    QFETCH(int, c);
    QFETCH(int, k);
    const IterationAxis axis = iterationAxis(n);
    QCOMPARE(axis.c, c);
    QCOMPARE(axis.k, k);
}

void MsePlotTest::fiftyIterationsAreLabelledEveryFifth() {
    const MsePicture picture = iterationPicture(std::vector<float>(50, 0.5f));
    QCOMPARE(captionsOf(picture.xLabels),
             QStringList({"1", "6", "11", "16", "21", "26", "31", "36", "41", "46"}));
    for (int j = 0; j < 10; ++j) {
        // Each label under the point of its iteration (iteration 5j + 1 is point 5j).
        QCOMPARE(picture.xLabels[j].topLeft, QPointF(picture.points[5 * j].x(), 9060));
        QVERIFY(picture.xLabels[j].centred);
    }
    // c = 51: fifty points 7920 / 51 twips apart from the y axis.
    QCOMPARE(picture.points.size(), std::size_t(50));
    QVERIFY(std::abs(picture.points[49].x() - (2640 + 49 * 7920.0 / 51)) < 1e-9);
}

void MsePlotTest::yRangeIsReachedInThousandths_data() {
    QTest::addColumn<float>("largest");
    QTest::addColumn<float>("expected");
    QTest::addColumn<int>("steps");  // additions of 0.001 that reach it; 0: not a sum of steps
    QTest::newRow("0.0123") << 0.0123f << 0.013f << 13;
    QTest::newRow("exactly one step") << 0.001f << 0.001f << 1;
    QTest::newRow("just above one step") << 0.00100001f << 0.002f << 2;
    QTest::newRow("all zeros") << 0.0f << 0.001f << 1;
    QTest::newRow("2.5, rounding piled up") << 2.5f << 2.5f << 0;
    QTest::newRow("beyond the steps") << 54321.5f << 54322.0f << 0;
}

void MsePlotTest::yRangeIsReachedInThousandths() {
    QFETCH(float, largest);
    QFETCH(float, expected);
    QFETCH(int, steps);
    const float yMax = mseAxisMaximum(largest);
    QVERIFY2(std::abs(yMax - expected) <= 0.0011f, qPrintable(QString::number(yMax, 'g', 9)));
    QVERIFY(yMax >= largest);
    if (steps > 0) {
        // The same single-precision sum, one step fewer, falls short.
        float sum = 0.0f;
        for (int i = 0; i < steps; ++i) sum += 0.001f;
        QCOMPARE(yMax, sum);
        QVERIFY(sum - 0.001f < largest || largest == 0.0f);
    }
}

void MsePlotTest::iterationPointsAndQuarterLabels() {
    const std::vector<float> values = {0.0123f, 0.0065f, 0.0f};
    const MsePicture picture = iterationPicture(values);
    QCOMPARE(picture.yAxis, QLineF(2640, 1680, 2640, 9000));
    QCOMPARE(picture.xAxis, QLineF(2640, 9000, 10560, 9000));
    QCOMPARE(captionsOf(picture.yLabels), QStringList({"0.00325", "0.0065", "0.00975", "0.013"}));
    for (int j = 0; j < 4; ++j)
        QCOMPARE(picture.yLabels[j].topLeft, QPointF(1800, 9000 - 1830 * (j + 1)));
    QCOMPARE(picture.points.size(), std::size_t(3));
    // c = 11: points 720 twips apart; heights as fractions of 0.013 of the 7320-twip axis.
    QCOMPARE(picture.points[0].x(), 2640.0);
    QCOMPARE(picture.points[1].x(), 2640.0 + 720);
    QVERIFY(std::abs(picture.points[0].y() - (9000 - 0.0123 / 0.013 * 7320)) < 0.5);
    QVERIFY(std::abs(picture.points[1].y() - (9000 - 0.5 * 7320)) < 0.5);
    QCOMPARE(picture.points[2].y(), 9000.0);
}

void MsePlotTest::hiddenUnitPointsAreSpacedEvenlyAndLabelledWithTheirUnits() {
    const MsePicture picture = hiddenUnitsPicture({{0, 0.8f}, {1, 0.4f}, {3, 0.2f}});
    QCOMPARE(picture.yAxis, QLineF(2040, 960, 2040, 8280));
    QCOMPARE(picture.xAxis, QLineF(2040, 8280, 9960, 8280));
    QCOMPARE(picture.points.size(), std::size_t(3));
    // 0.8 is reached by 800 single-precision steps of 0.001, a little above 0.8.
    QVERIFY(std::abs(picture.yMaximum - 0.8f) < 0.0011f);
    const double perMse = 7320 / static_cast<double>(picture.yMaximum);
    const double xs[] = {2040, 2040 + 2640, 2040 + 5280};
    const double mses[] = {0.8, 0.4, 0.2};
    for (int j = 0; j < 3; ++j) {
        QCOMPARE(picture.points[j].x(), xs[j]);
        QVERIFY(std::abs(picture.points[j].y() - (8280 - mses[j] * perMse)) < 0.01);
    }
    QCOMPARE(captionsOf(picture.xLabels), QStringList({"0", "1", "3"}));
    for (std::size_t j = 0; j < 3; ++j)
        QCOMPARE(picture.xLabels[j].topLeft.x(), picture.points[j].x());
    // The top label names the top of the axis in thousandths.
    QCOMPARE(picture.yLabels.back().caption,
             QString::number(std::round(picture.yMaximum * 1000.0) / 1000.0, 'g', 6));
    QCOMPARE(picture.yLabels[0].topLeft, QPointF(1200, 8280 - 1830));
}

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
    QCOMPARE(plot->picture().points.size(), std::size_t(3));
    QCOMPARE(plot->captions().title, QString("MSE vs ITERATION PLOT FOR OWO-HWO ALGORITHM"));
    QCOMPARE(plot->captions().xAxis, QString("ITERATION"));
    delete plot;

    main.setMsePlotCaptions(
        {"MLP Pruning MSE vs No of Basis Function", "MSE", "No of Basis Function"});
    plot = new MsePlotWindow(main, MsePlotWindow::Series::Iterations);
    QCOMPARE(plot->captions().title, QString("MLP Pruning MSE vs No of Basis Function"));
    QCOMPARE(plot->captions().xAxis, QString("No of Basis Function"));
    delete plot;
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
        QCOMPARE(sizing->picture().points.size(), std::size_t(3));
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
    QCOMPARE(graph->picture().points.size(), std::size_t(2));
    graph->close();

    // A run without a plot: nothing opens, and the button goes.
    SizingGraphFlag::recordRun(PlotKind::None);
    QTRY_VERIFY(!main.findChild<MsePlotWindow*>("graph"));
    main.showGraph();
    QVERIFY(!main.findChild<MsePlotWindow*>());
    QVERIFY(main.showGraphButton()->isHidden());
}

void MsePlotTest::unreadableSeriesIsExplainedInTheWindow() {
    Folders folders;
    Main main(tarnovaEdition());
    MsePlotWindow missing(main, MsePlotWindow::Series::Iterations);
    QVERIFY(missing.message().contains("cannot be read"));
    QVERIFY(missing.picture().points.empty());
    writeSeries(folders, "0.5\nlost\n");
    MsePlotWindow broken(main, MsePlotWindow::Series::HiddenUnits);
    QVERIFY(broken.message().contains("Line 2"));
    missing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&missing));  // paints the message without failing
    for (QPushButton* b : missing.findChildren<QPushButton*>())
        QCOMPARE(b->isVisible(), b->text() == "Close");  // no picture to save
}

void MsePlotTest::pictureIsSavedAsPng() {
    Folders folders;
    writeSeries(folders, "0.5\n0.25\n0.125\n0.1\n");
    RecordedPrompts answers;
    folders.chooseWorkingDirectory();
    Main main(tarnovaEdition());
    MsePlotWindow plot(main, MsePlotWindow::Series::Iterations);
    plot.show();
    answers.fileToOpen = folders.inWork("mse");  // the save dialog's answer
    for (QPushButton* b : plot.findChildren<QPushButton*>())
        if (b->text() == "Save Picture") b->click();
    QImage saved(folders.inWork("mse.png"));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), plot.size());
    QVERIFY(answers.messages.isEmpty());
    // Somewhere a marker's light green was drawn.
    bool green = false;
    for (int y = 0; y < saved.height() && !green; ++y)
        for (int x = 0; x < saved.width() && !green; ++x)
            green = saved.pixel(x, y) == qRgb(0x80, 0xFF, 0x80);
    QVERIFY(green);
}

QTEST_MAIN(MsePlotTest)
#include "frontend_mlp_plot_test.moc"
