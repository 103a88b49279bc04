// The clustering, classification and KLT dialogs with the real tools: live plots
// taking turns with mapgroup and centroids, "Close Graph" in the middle of a run,
// classification of the centers the map found, and the KLT roads.
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "cluster/centerfile.h"
#include "fixture.h"
#include "frontend/dialogs/cluster/classify.h"
#include "frontend/dialogs/cluster/clustering.h"
#include "frontend/dialogs/cluster/klt.h"
#include "frontend/plots/clusterplotwindow.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/launch.h"
#include "frontend/shell/mainwindow.h"

using namespace tarnova;
using namespace tarnova::testing;

namespace {

// Upper bound for each wait on a real tool run, in milliseconds.
constexpr int kRunMs = 60000;

// 600 patterns of two values each, as the sample and classification checks below show.
const QString kClusters = QString(EXAMPLES_DIR) + "/clusters.tra";
const QString kRegression = QString(EXAMPLES_DIR) + "/regression.tra";

// The real tools, a private scratch and working directory, recorded answers.
struct Session {
    Folders folders;
    RecordedPrompts answers;
    Main main{tarnovaEdition()};

    // The working directory is chosen before the tools' folder is set, so a run started in any
    // test finds both.
    Session() {
        folders.chooseWorkingDirectory();
        setFrontendProgramFolder(toPath(TARNOVA_BIN_DIR));
    }
    // Clearing the program folder keeps a test that points it elsewhere, such as the
    // missing-program case, from affecting the next one.
    ~Session() { setFrontendProgramFolder({}); }
};

// Numbers go into the dialog's lists 0, 1, 2 and so on, in order. An empty string empties that
// box, and lists past the given numbers keep their text.
void fill(ClusteringDialog& dialog, const QString& file,
          std::initializer_list<const char*> numbers) {
    dialog.fileBox()->setText(file);
    int i = 0;
    for (const char* n : numbers) dialog.list(i++)->setEditText(n);
}

// Skips the first skipLines lines and blank lines, then splits the rest on runs of whitespace. A
// word that is not a number becomes 0, and rows may differ in length. For example, "Error in 3
// Iteration is" removed from a log line leaves one number per row.
std::vector<std::vector<double>> numberRows(const QString& text, int skipLines) {
    std::vector<std::vector<double>> rows;
    const QStringList lines = text.split('\n');
    for (qsizetype i = skipLines; i < lines.size(); ++i) {
        const QStringList words = lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        std::vector<double> row;
        for (const QString& w : words) row.push_back(w.toDouble());
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// Each slot builds its own Session, so every test gets fresh scratch and working directories.
class ClusterDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void somRunPlotsEveryIterationAndCopiesItsResults();
    void kmeansRunPlotsEveryIterationAndCopiesItsResults();
    void clusteringChecksComeBeforeAnyStart();
    void closeGraphStopsTheToolInTheMiddleOfARun();
    void errorsTooSmallForTheirFormatDoNotStallThePlot();
    void toolThatStopsWithoutAnsweringEndsTheExchange();
    void missingProgramOpensNoPlot();
    void earlierEditionTakesCloseGraphOnlyAfterTheRun();
    void oldPlotLeavesAnotherRunAlone();
    void classificationNamesTheNearestCenterOfEveryVector();
    void kltFromADataFileThenFromItsMatrixFileThenInverse();
    void dimensionMustBeChosenBeforeEnergy();
};

void ClusterDialogsTest::somRunPlotsEveryIterationAndCopiesItsResults() {
    Session s;
    SomDialog dialog(s.main);
    fill(dialog, kClusters, {"2", "2", "4", "6"});
    dialog.start();
    QVERIFY(dialog.plotWindow());
    // The spy is attached right after start, while the run is still going, so the single
    // sampleTaken signal is not missed.
    QSignalSpy sampled(dialog.plotWindow(), &plots::ClusterPlotWindow::sampleTaken);
    QCOMPARE(dialog.plotWindow()->objectName(), QString("Selforgplotfrm1"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.controls().state() == DialogState::Finished, kRunMs);
    // RecordedPrompts collects every message shown; an empty list means the run raised no error.
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));

    // The fields as text lines, without the blanks of the display form.
    QCOMPARE(readFile(s.folders.inScratch("temp.txt")),
             (kClusters + "\r\n2\r\n2\r\n4\r\n6\r\n").toLocal8Bit());
    auto* plot = dialog.plotWindow();
    QVERIFY(plot);
    // Six iterations give six marks, and the iteration axis reads 10 here, while 200 iterations
    // give 200 in the Close Graph test.
    QCOMPARE(plot->markCount(), 6);
    QCOMPARE(plot->iterationAxisMaximum(), 10);
    // The third number asks for four centers.
    QCOMPARE(int(plot->centers().size()), 4);
    QVERIFY(plot->errorMessage().isEmpty() && plot->centerMessage().isEmpty());
    // The axis comes from the first error as the tool logged it.
    const auto log = numberRows(QString::fromLocal8Bit(readFile(s.folders.inWork("resultsom.txt")))
                                    .remove(QRegularExpression("Error in \\d+ Iteration is")),
                                0);
    // With the label text removed, each log line leaves only its error, one row per iteration.
    QCOMPARE(int(log.size()), 6);
    // The MSE axis lies above the first logged error and at most at twice it; for a first error of
    // 0.8, the axis falls in (0.8, 1.6].
    QVERIFY(plot->mseAxisMaximum() > log[0][0] && plot->mseAxisMaximum() <= 2 * log[0][0] + 1e-9);

    QVERIFY(QFileInfo::exists(s.folders.inWork("somclust.wts")));
    QVERIFY(
        readFile(s.folders.inWork("somclust.wts")).contains("Clustering_Algorithm_is_mapgroupING"));
    QVERIFY2(s.main.resultsText().contains("Error in 6 Iteration is"),
             qPrintable(s.main.resultsText()));
    QCOMPARE(dialog.controls().state(), DialogState::Finished);
    // Inputs are enabled again once the run has finished.
    QVERIFY(dialog.list(0)->isEnabled());

    // Behind the centers: every pattern of the file (fewer than 5,000), read once,
    // each coloured by the nearest center of the map the run left.
    QTRY_COMPARE_WITH_TIMEOUT(sampled.size(), 1, kRunMs);
    QVERIFY(plot->sample());
    QCOMPARE(plot->sample()->patterns, std::size_t(600));
    QCOMPARE(plot->sample()->points.size(), std::size_t(600));
    // Each point's center index must match a nearest-center search over the centers read back from
    // the run's own center file.
    const auto centers = cluster::readCenterFile(toPath(s.folders.inWork("somclust.wts")));
    QVERIFY(centers);
    QCOMPARE(plot->pointCenters(), plots::nearestCenters(*plot->sample(), centers->centers));
    // No working copy of the data stays in the scratch directory.
    QVERIFY(QDir(s.folders.scratch).entryList({"plotsample*"}).isEmpty());

    // savePicture asks for a name through the prompts; answering without an extension gives
    // som.png, so the picture is saved as PNG.
    s.answers.fileToOpen = s.folders.inWork("som");
    plot->savePicture();
    QVERIFY(!QImage(s.folders.inWork("som.png")).isNull());
    delete plot;
}

void ClusterDialogsTest::kmeansRunPlotsEveryIterationAndCopiesItsResults() {
    Session s;
    KmeansDialog dialog(s.main);
    fill(dialog, kClusters, {"2", "2", "3", "5"});
    dialog.start();
    // Start asks exactly one confirmation before anything runs.
    QCOMPARE(s.answers.questions, QStringList{"Are you sure you want to start training?"});
    QTRY_VERIFY_WITH_TIMEOUT(dialog.controls().state() == DialogState::Finished, kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));

    // The path as text, the numbers bare.
    QCOMPARE(readFile(s.folders.inScratch("temp.txt")),
             (kClusters + "\r\n2\r\n2\r\n3\r\n5\r\n").toLocal8Bit());
    auto* plot = dialog.plotWindow();
    QVERIFY(plot);
    QCOMPARE(plot->objectName(), QString("KmeanGraph"));
    // Five iterations give five marks, and the third number gives three centers.
    QCOMPARE(plot->markCount(), 5);
    QCOMPARE(int(plot->centers().size()), 3);
    QVERIFY(QFileInfo::exists(s.folders.inWork("resultkmeanclust.txt")));
    QVERIFY(QFileInfo::exists(s.folders.inWork("centroidscenter.wts")));
    // The results pane shows the report file with its CRLF line ends turned into LF.
    QCOMPARE(s.main.resultsText().toLocal8Bit(),
             readFile(s.folders.inWork("resultkmeanclust.txt")).replace("\r\n", "\n"));
    QVERIFY(s.main.exitButton()->isVisibleTo(&s.main));
    delete plot;
}

void ClusterDialogsTest::clusteringChecksComeBeforeAnyStart() {
    Session s;
    KmeansDialog kmeans(s.main);
    // Four refused starts in turn: an empty iteration count, an elements-per-cluster of 0, a path
    // of only blanks, and an empty cluster count for the map.
    fill(kmeans, kClusters, {"2", "2", "3", ""});
    kmeans.start();
    fill(kmeans, kClusters, {"2", "0", "3", "5"});
    kmeans.start();
    fill(kmeans, "  ", {"2", "2", "3", "5"});
    kmeans.start();
    SomDialog som(s.main);
    fill(som, kClusters, {"2", "2", "", "5"});
    som.start();
    const QString numbers =
        "Please input the No. of elements/elments per cluster/# of clusters/# of "
        "iteration/dimension/flag";
    // An empty box and a zero give the same K-means message. The map words its refusal differently
    // from K-means.
    QCOMPARE(s.answers.messages,
             (QStringList{numbers, numbers, "You must Select the Data File you want to train!",
                          "Please enter data in all the fields."}));
    // No question, plot or temp.txt means every check runs before the confirmation and before the
    // fields are written out.
    QVERIFY(s.answers.questions.isEmpty());
    QVERIFY(!kmeans.plotWindow() && !som.plotWindow());
    QVERIFY(!QFileInfo::exists(s.folders.inScratch("temp.txt")));
}

void ClusterDialogsTest::closeGraphStopsTheToolInTheMiddleOfARun() {
    Session s;
    SomDialog dialog(s.main);
    // 200 iterations keep the tool busy long enough to stop it part way.
    fill(dialog, kClusters, {"2", "2", "8", "200"});
    dialog.start();
    QPointer<plots::ClusterPlotWindow> plot = dialog.plotWindow();
    QVERIFY(plot);
    QCOMPARE(plot->iterationAxisMaximum(), 200);
    // Waiting for two marks makes sure the tool is inside its loop; the pid is taken before the
    // click so its end can be checked afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(plot->markCount() >= 2, kRunMs);
    const qint64 pid = dialog.run().processId();
    QVERIFY(pid > 0);
    QTest::mouseClick(plot->closeGraphButton(), Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(dialog.controls().state() == DialogState::Finished, 10000);
    QVERIFY(processIsGone(pid));
    // Stopping leaves -2 in the flag file, which is distinct from the -1 the tool itself leaves in
    // the earlier-edition test.
    QCOMPARE(readFile(s.folders.inScratch("flag.txt")), QByteArray("-2"));
    QTRY_VERIFY(plot.isNull());  // the dialog closes it on seeing -2
    QVERIFY(s.answers.messages.isEmpty());
    QVERIFY2(s.main.runStatus().startsWith("Stopped after iteration "),
             qPrintable(s.main.runStatus()));
    QVERIFY(dialog.fileBox()->isEnabled());
    // A stopped run copies no log into the working directory.
    QVERIFY(!QFileInfo::exists(s.folders.inWork("resultsom.txt")));
    QVERIFY(ToolRun::active() == nullptr);
}

void ClusterDialogsTest::errorsTooSmallForTheirFormatDoNotStallThePlot() {
    // Points a few millionths apart: mapgroup writes every error as 0.000000.
    Session s;
    QByteArray tiny;
    // x is 1e-6 times i % 7 and y is 2e-6 times i % 5; for example, i = 6 gives "6e-06 2e-06".
    for (int i = 0; i < 40; ++i)
        tiny += QByteArray::number(1e-6 * (i % 7), 'g', 6) + " " +
                QByteArray::number(2e-6 * (i % 5), 'g', 6) + "\n";
    writeFile(s.folders.inWork("tiny.tra"), tiny);
    SomDialog dialog(s.main);
    fill(dialog, s.folders.inWork("tiny.tra"), {"2", "2", "3", "4"});
    dialog.start();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.controls().state() == DialogState::Finished, kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));
    auto* plot = dialog.plotWindow();
    QCOMPARE(plot->markCount(), 4);
    // A zero error is kept as a value, not as a missing one.
    QCOMPARE(plot->errors().front(), std::optional<double>(0.0));
    // With every error 0, the axis falls back to 1.0 rather than a zero height.
    QCOMPARE(plot->mseAxisMaximum(), 1.0);
    QVERIFY(QFileInfo::exists(s.folders.inWork("resultsom.txt")));
    delete plot;
}

void ClusterDialogsTest::toolThatStopsWithoutAnsweringEndsTheExchange() {
    Session s;
    KmeansDialog dialog(s.main);
    // A file the dialog finds, that the tool cannot read.
    writeFile(s.folders.inWork("garbage.tra"), "x y z\n");
    fill(dialog, s.folders.inWork("garbage.tra"), {"2", "2", "3", "5"});
    dialog.start();
    QVERIFY(dialog.plotWindow());
    // The exchange ends on its own even though the tool never answers the plot.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.plotWindow()->exchangeRunning(), kRunMs);
    // Exactly one message names the tool and, on its first line, the file.
    QCOMPARE(s.answers.messages.size(), 1);
    QVERIFY2(s.answers.messages[0].contains("centroids stopped without finishing") &&
                 s.answers.messages[0].section('\n', 0, 0).contains("garbage.tra"),
             qPrintable(s.answers.messages[0]));
    QVERIFY(dialog.fileBox()->isEnabled());
    // No iteration reached the plot.
    QCOMPARE(dialog.plotWindow()->markCount(), 0);
    QVERIFY(ToolRun::active() == nullptr);
    // The plot cannot read the file either, and says so where the points would be.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.plotWindow()->sampleMessage().contains("not drawn"), kRunMs);
    QVERIFY(dialog.plotWindow()->sampleMessage().contains("garbage.tra"));
    QVERIFY(!dialog.plotWindow()->sample());
    delete dialog.plotWindow();
}

void ClusterDialogsTest::missingProgramOpensNoPlot() {
    Session s;
    // The working directory holds no tools, so the program lookup fails before any plot is made;
    // the Session's destructor resets the folder afterwards.
    setFrontendProgramFolder(toPath(s.folders.work));
    SomDialog dialog(s.main);
    fill(dialog, kClusters, {"2", "2", "3", "5"});
    dialog.start();
    QCOMPARE(s.answers.messages, QStringList{"Cannot Locate the EXE file!"});
    QVERIFY(!dialog.plotWindow());
    // The dialog stays Ready rather than Finished, because nothing started.
    QCOMPARE(dialog.controls().state(), DialogState::Ready);
    QVERIFY(ToolRun::active() == nullptr);
}

void ClusterDialogsTest::earlierEditionTakesCloseGraphOnlyAfterTheRun() {
    // This edition is set before the Session is built and put back at the end of the test.
    setEdition(brellinEdition());
    Session s;
    SomDialog dialog(s.main);
    fill(dialog, kClusters, {"2", "2", "3", "4"});
    dialog.start();
    QPointer<plots::ClusterPlotWindow> plot = dialog.plotWindow();
    QVERIFY(plot);
    // In this edition, Close Graph is disabled while the tool waits on the plot.
    QVERIFY(!plot->closeGraphButton()->isEnabled());
    plot->close();  // refused while the tool waits for the plot
    QVERIFY(!plot.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!plot->exchangeRunning(), kRunMs);
    // The run goes on to all four iterations.
    QCOMPARE(plot->markCount(), 4);
    QVERIFY(plot->closeGraphButton()->isEnabled());
    QTest::mouseClick(plot->closeGraphButton(), Qt::LeftButton);
    QTRY_VERIFY(plot.isNull());
    // Only closed: the tool's end value stays.
    QCOMPARE(readFile(s.folders.inScratch("flag.txt")), QByteArray("-1"));
    setEdition(tarnovaEdition());
}

void ClusterDialogsTest::oldPlotLeavesAnotherRunAlone() {
    Session s;
    SomDialog som(s.main);
    // A three-iteration map run finishes first and leaves its plot open.
    fill(som, kClusters, {"2", "2", "3", "3"});
    som.start();
    QTRY_VERIFY_WITH_TIMEOUT(som.controls().state() == DialogState::Finished, kRunMs);
    QPointer<plots::ClusterPlotWindow> oldPlot = som.plotWindow();

    KmeansDialog kmeans(s.main);
    fill(kmeans, kClusters, {"2", "2", "3", "40"});
    kmeans.start();
    // The old plot is closed only after K-means has drawn at least one mark, so the close happens
    // during the second run.
    QTRY_VERIFY_WITH_TIMEOUT(kmeans.plotWindow()->markCount() >= 1, kRunMs);
    QTest::mouseClick(oldPlot->closeGraphButton(), Qt::LeftButton);
    QTRY_VERIFY(oldPlot.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(kmeans.controls().state() == DialogState::Finished, kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));
    // All 40 iterations arrive: closing the old plot neither stops nor disturbs the K-means run.
    QCOMPARE(kmeans.plotWindow()->markCount(), 40);
    QVERIFY(QFileInfo::exists(s.folders.inWork("resultkmeanclust.txt")));
    delete kmeans.plotWindow();
}

void ClusterDialogsTest::classificationNamesTheNearestCenterOfEveryVector() {
    Session s;
    SomDialog som(s.main);
    // Five centers over three iterations give the center file to classify.
    fill(som, kClusters, {"2", "2", "5", "3"});
    som.start();
    QTRY_VERIFY_WITH_TIMEOUT(som.controls().state() == DialogState::Finished, kRunMs);
    delete som.plotWindow();

    ClassifyDialog dialog(s.main);
    dialog.centerFileBox()->setText(s.folders.inWork("somclust.wts"));
    dialog.start();
    // Classification asks its own confirmation, worded for testing.
    QCOMPARE(s.answers.questions.last(), QString("Are you sure you want to start testing?"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.controls().state() == DialogState::Finished, kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));
    QVERIFY(QFileInfo::exists(s.folders.inWork("resultclass.txt")));

    // Our own nearest-center search over the center file and the data.
    const auto centers =
        numberRows(QString::fromLocal8Bit(readFile(s.folders.inWork("somclust.wts"))), 5);
    const auto vectors = numberRows(QString::fromLocal8Bit(readFile(kClusters)), 0);
    const auto report = numberRows(s.main.resultsText(), 6);
    QCOMPARE(int(centers.size()), 5);
    // The report has one row per data vector, in the same order.
    QCOMPARE(report.size(), vectors.size());
    for (size_t p = 0; p < vectors.size(); ++p) {
        int nearest = 0;
        // best starts far above any distance, so the first center is always taken first. The
        // strict < keeps the lower-numbered center on a tie.
        double best = 1e300;
        for (size_t k = 0; k < centers.size(); ++k) {
            // The tool reads the vectors in single precision.
            const double dx = double(float(vectors[p][0])) - centers[k][0];
            const double dy = double(float(vectors[p][1])) - centers[k][1];
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                // Center numbers in the report count from 1.
                nearest = int(k) + 1;
            }
        }
        QCOMPARE(int(report[p].size()), 3);
        // The third number of each report row is the chosen center.
        QCOMPARE(int(report[p][2]), nearest);
    }
}

void ClusterDialogsTest::kltFromADataFileThenFromItsMatrixFileThenInverse() {
    Session s;
    ForwardTransformDialog forward(s.main);
    forward.inputBox()->setText(kRegression);
    forward.list(0)->setEditText("7");
    forward.list(1)->setEditText("1");
    forward.list(2)->setEditText("4");
    forward.ok();
    // The KLT dialog writes its numbers padded with a blank on each side.
    QCOMPARE(readFile(s.folders.inScratch("temp.txt")),
             (kRegression + "\r\n 7 \r\n 1 \r\n 4 \r\n").toLocal8Bit());
    KltResultWindow* result = forward.resultWindow();
    QVERIFY(result);
    QCOMPARE(result->objectName(), QString("ProgressformKLT"));
    // The list offers one entry per kept column, 1 to 4.
    QCOMPARE(result->dimensions()->count(), 4);  // columns 1 to 4
    QCOMPARE(result->dimensions()->item(3)->text(), QString("4"));
    // The list is enabled again once the tool has finished; until a dimension's energy is chosen,
    // the start button stays disabled.
    QTRY_VERIFY_WITH_TIMEOUT(result->dimensions()->isEnabled(), kRunMs);
    QVERIFY(!result->startButton()->isEnabled());
    QVERIFY(result->matrixPane()->toPlainText().startsWith(kRegression));
    // The singular values are the first row of their pane, one for each of the four columns.
    const auto sigma = numberRows(result->singularPane()->toPlainText(), 0).at(0);
    QCOMPARE(int(sigma.size()), 4);

    // The energy of two dimensions, against the singular values themselves.
    result->dimensions()->setCurrentRow(1);
    result->chooseDimension();
    QTRY_VERIFY_WITH_TIMEOUT(result->dimensions()->isEnabled(), kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));
    double total = 0;
    for (double v : sigma) total += v * v;
    const QStringList energy = result->energyText()->toPlainText().split('\n');
    QCOMPARE(energy.size(), 3);
    QVERIFY(energy[0].startsWith("Total Energy : "));
    QVERIFY(energy[1].startsWith("Dimension to conserve atleast 99% of Energy : "));
    const QRegularExpression kept("^With 2 values, ([0-9.]+)% of the energy will be conserved\\.$");
    const auto match = kept.match(energy[2]);
    QVERIFY2(match.hasMatch(), qPrintable(energy[2]));
    // Row 1 means two values. The percentage must equal 100 times the sum of the first two squares
    // over the sum of all of them, within 0.01.
    QVERIFY(std::abs(match.captured(1).toDouble() -
                     100 * (sigma[0] * sigma[0] + sigma[1] * sigma[1]) / total) < 0.01);

    QVERIFY(result->startButton()->isEnabled());
    result->startTransform();
    // The exit button comes back once the transform has finished.
    QTRY_VERIFY_WITH_TIMEOUT(result->exitButton()->isEnabled(), kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));
    const auto compressed = numberRows(result->compressedPane()->toPlainText(), 6);
    // Six header lines, then one row per data pattern, 1000 of them, each cut to two coordinates.
    QCOMPARE(int(compressed.size()), 1000);
    QCOMPARE(int(compressed[0].size()), 2);
    QVERIFY(QFileInfo::exists(s.folders.inWork("kltmatrix.txt")));
    // The coordinates copied into the working directory equal the tool's scratch output.
    QCOMPARE(readFile(s.folders.inWork("resultxklt.txt")),
             readFile(s.folders.inScratch("resultxklt.txt")));
    QVERIFY(s.main.resultsText().startsWith(kRegression));
    // Kept for the inverse check below, before later runs can replace the scratch file.
    const QByteArray restoredByXform = readFile(s.folders.inScratch("resultxback.txt"));

    // The matrix-file road: eigproject on the data and columns the header names.
    KltResultWindow fromMatrix(s.main, s.folders.inWork("kltmatrix.txt"));
    QCOMPARE(fromMatrix.objectName(), QString("ProgressformKLT1"));
    QCOMPARE(fromMatrix.dimensions()->count(), 100);
    fromMatrix.dimensions()->setCurrentRow(1);
    fromMatrix.startTransform();
    // The matrix-file road writes the path in quotes, the numbers without blanks, and the chosen
    // count of 2 last.
    QCOMPARE(readFile(s.folders.inScratch("temp.txt")),
             ("\"" + kRegression + "\"\r\n7\r\n1\r\n4\r\n2\r\n").toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(fromMatrix.exitButton()->isEnabled(), kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));
    // The pane starts with the data file's name.
    QVERIFY(fromMatrix.compressedPane()->toPlainText().startsWith("regression.tra\n"));
    const auto projected = numberRows(fromMatrix.compressedPane()->toPlainText(), 6);
    // The projection through the saved matrix matches the forward transform within 2e-3 per
    // coordinate.
    QCOMPARE(projected.size(), compressed.size());
    for (size_t p = 0; p < projected.size(); ++p)
        for (int k = 0; k < 2; ++k) QVERIFY(std::abs(projected[p][k] - compressed[p][k]) < 2e-3);

    // The inverse window rebuilds the block from the saved coordinates and matrix.
    InverseTransformWindow inverse(s.main);
    inverse.dataBox()->setText(s.folders.inWork("resultxklt.txt"));
    inverse.matrixBox()->setText(s.folders.inWork("kltmatrix.txt"));
    // The inverse button stays hidden until ok() accepts both files.
    QVERIFY(!inverse.inverseButton()->isVisibleTo(&inverse));
    inverse.ok();
    QVERIFY(inverse.inverseButton()->isVisibleTo(&inverse));
    inverse.inverse();
    // While the inverse runs, the exit button reads Close.
    QCOMPARE(inverse.exitButton()->text(), QString("Close"));
    QTRY_VERIFY_WITH_TIMEOUT(inverse.inverseButton()->isEnabled(), kRunMs);
    QVERIFY2(s.answers.messages.isEmpty(), qPrintable(s.answers.messages.join('\n')));
    const auto restored = numberRows(inverse.restoredPane()->toPlainText(), 6);
    const auto expected = numberRows(QString::fromLocal8Bit(restoredByXform), 6);
    QCOMPARE(restored.size(), expected.size());
    for (size_t p = 0; p < restored.size(); ++p)
        for (size_t i = 0; i < 4; ++i) QVERIFY(std::abs(restored[p][i] - expected[p][i]) < 5e-3);
    QVERIFY(QFileInfo::exists(s.folders.inWork("resultxback.txt")));
}

void ClusterDialogsTest::dimensionMustBeChosenBeforeEnergy() {
    Session s;
    // Two singular values, 2 and 1, written without running the transform.
    writeFile(s.folders.inScratch("singular.txt"), "    2.0000    1.0000");
    KltResultWindow window(s.main, s.folders.inWork("missing.txt"));
    // With no row selected, an alert comes up, and Energy is neither started nor given its input
    // file.
    window.chooseDimension();
    QCOMPARE(s.answers.messages, QStringList{"Please select the Dimension."});
    QCOMPARE(s.answers.titles, QStringList{"Alert!"});
    QVERIFY(window.startButton()->isEnabled());
    QVERIFY(window.matrixPane()->toPlainText().contains("missing.txt"));
    QVERIFY(!QFileInfo::exists(s.folders.inScratch("temp1.txt")));

    // The energy text joins the four lines of Energy's result in their order.
    window.dimensions()->setCurrentRow(0);
    window.chooseDimension();
    QCOMPARE(readFile(s.folders.inScratch("temp1.txt")),
             (s.folders.inScratch("singular.txt") + "\r\n 1 \r\n").toLocal8Bit());
    QTRY_VERIFY_WITH_TIMEOUT(window.dimensions()->isEnabled(), kRunMs);
    // The total is 2² + 1² = 5. One value keeps 4/5, which is 80%, so both values are needed to
    // reach 99%.
    QCOMPARE(window.energyText()->toPlainText(),
             QString("Total Energy : 5.000000\nDimension to conserve atleast 99% of Energy : 2\n"
                     "With 1 values, 80.000000% of the energy will be conserved."));

    // Energy that cannot read its values answers all the same, and says why.
    QFile::remove(s.folders.inScratch("singular.txt"));
    window.chooseDimension();
    QTRY_VERIFY_WITH_TIMEOUT(window.dimensions()->isEnabled(), kRunMs);
    // The second message explains the failure and names the file Energy could not read.
    QCOMPARE(s.answers.messages.size(), 2);
    QVERIFY2(s.answers.messages[1].startsWith("Energy gave no result for this dimension.") &&
                 s.answers.messages[1].contains("singular.txt"),
             qPrintable(s.answers.messages[1]));

    // A matrix file without its header starts nothing.
    window.startTransform();
    // The third message names the matrix file the window could not read; no run starts, and exit
    // stays enabled.
    QCOMPARE(s.answers.messages.size(), 3);
    QVERIFY2(s.answers.messages[2].contains("missing.txt"), qPrintable(s.answers.messages[2]));
    QVERIFY(ToolRun::active() == nullptr);
    QVERIFY(window.exitButton()->isEnabled());
}

// Builds the application and runs each private slot in the order it is declared.
QTEST_MAIN(ClusterDialogsTest)
#include "frontend_cluster_dialogs_test.moc"
