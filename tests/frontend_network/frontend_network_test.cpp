// The piecewise linear network, functional link network and feature selection
// dialogs, driven offscreen with recorded answers and the real tools.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../frontend/fixture.h"
#include "frontend/dialogs/networks/featureselection.h"
#include "frontend/dialogs/networks/funclink.h"
#include "frontend/dialogs/networks/plntraining.h"
#include "frontend/dialogs/networks/plnuse.h"
#include "frontend/dialogs/registry.h"
#include "frontend/plots/diagnosticswindow.h"
#include "frontend/plots/mseplot.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/sizinggraph.h"

using namespace tarnova;
using namespace tarnova::testing;

// Lets the spies' recorded arguments be read back with value<RunOutcome>().
Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

// Twice the export test's limit, since these runs train and score with the real tools.
constexpr int kRunTimeoutMs = 120000;

// The build folder holding the tools, given at compile time. Bench points the frontend at it.
const QString kBin = TARNOVA_BIN_DIR;
const QString kTrainingData = QString(EXAMPLES_DIR) + "/regression.tra";
const QString kTestingData = QString(EXAMPLES_DIR) + "/regression.tes";

// Collects the buttons captioned Browse in findChildren order and returns the one at position
// which, or nullptr when there are fewer. In the testing dialog, position 0 is the data file and
// position 1 the weights file.
QPushButton* browseOf(QWidget* dialog, int which = 0) {
    QList<QPushButton*> found;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "Browse") found << b;
    return found.value(which);
}

QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
    return items;
}

// Trims every line and drops blank ones, so a file written with CRLF compares equal to the same
// lines written with LF.
QStringList linesOf(const QByteArray& text) {
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(text).split('\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

// Everything a run of the real tools needs: scratch and working directory, the
// program folder pointing at the built tools, answers for every question.
struct Bench {
    // Members are built in declaration order, so the folders and the recorded answers exist before
    // Main is constructed.
    Folders folders;
    RecordedPrompts answers;
    Main main{tarnovaEdition()};

    Bench() {
        folders.chooseWorkingDirectory();
        // Points the frontend at the built tools. The destructor sets an empty path back so that a
        // later test does not inherit this one.
        setFrontendProgramFolder(toPath(kBin));
    }
    ~Bench() { setFrontendProgramFolder({}); }

    // Clicks Start and waits until the run has ended one way or another.
    RunOutcome runToEnd(ToolDialog& dialog, QPushButton* start) {
        // Connected before the click because a run refused by its checks emits done inside
        // click(). A run still going after the timeout counts as Stopped.
        QSignalSpy done(&dialog.run(), &ToolRun::done);
        start->click();
        if (done.isEmpty() && !done.wait(kRunTimeoutMs)) return RunOutcome::Stopped;
        return done.at(0).at(0).value<RunOutcome>();
    }
    // The job is the text a dialog writes to temp.txt in the scratch folder for its tool.
    QByteArray job() const { return readFile(folders.inScratch("temp.txt")); }
};

// Returns false at the first tool that is not an executable file in the build folder. The
// end-to-end tests skip themselves on false.
bool haveTools(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
        if (!QFileInfo(kBin + "/" + tool).isExecutable()) return false;
    return true;
}

}  // namespace

class NetworkDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // Registration lets RunOutcome travel in signals and QVariants, which the spies read back.
    void initTestCase() { qRegisterMetaType<tarnova::RunOutcome>(); }

    void menusOpenTheDialogs_data();
    void menusOpenTheDialogs();
    void startingClustersAreOfferedOnceFileInputsAndOutputsAreSet();
    void plnTrainingChecksFieldsInOrder_data();
    void plnTrainingChecksFieldsInOrder();
    void declinedTrainingKeepsThePreviousWeightsList();
    void plnTrainTestAndProcessEndToEnd();
    void weightsSaveWindowButtonsFollowTheLists();
    void weightsSaveWindowSavesExactlyTheChosenFiles();
    void weightsSaveWindowWithoutAList();
    void testingAndProcessingChecks_data();
    void testingAndProcessingChecks();
    void testingThatStopsLeavesNothingToSave();
    void functionalLinkTrainTestAndProcessEndToEnd();
    void featureSelectionEndsWithItsReport();
    void featureSelectionChecksAndCancel();
};

void NetworkDialogsTest::menusOpenTheDialogs_data() {
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    const QStringList pln{"&Other Neural Nets", "&Piecewise Linear Network"};
    const QStringList link{"&Other Neural Nets", "&Functional Link Nets"};
    // Each row gives the menu path, the object name the form is registered under, and the window
    // title it must show.
    QTest::newRow("pln training") << (pln + QStringList{"&Training"}) << "FormforPLN"
                                  << "PLN Training";
    QTest::newRow("pln testing") << (pln + QStringList{"&Testing"}) << "PlnTest"
                                 << "PLN Testing Program";
    QTest::newRow("pln processing") << (pln + QStringList{"&Process data"}) << "FormForpwlapply"
                                    << "Processing the data by a trained PLN";
    QTest::newRow("link training") << (link + QStringList{"&Training"}) << "FormForpolynet"
                                   << "polynet Training";
    QTest::newRow("link testing") << (link + QStringList{"&Testing"}) << "FormForpolyscore"
                                  << "polynet Testing Program";
    QTest::newRow("link processing") << (link + QStringList{"&Process data"}) << "FormForpolyapply"
                                     << "Processing the data by a trained polynet";
    QTest::newRow("feature selection")
        << QStringList{"&Data Pre-Processing", "&Feature Selection", "&Run"} << "inputrankfrm"
        << "Feature Selection";
}

void NetworkDialogsTest::menusOpenTheDialogs() {
    QFETCH(QStringList, menu);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    Folders folders;
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    // Only the network dialogs are registered on this Main, so every action looked up here must
    // come from that registration.
    registerNetworkDialogs(main);
    QAction* action = main.menuAction(menu);
    QVERIFY(action);
    action->trigger();
    QWidget* dialog = main.dialog(form);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), caption);
    QVERIFY(dialog->isVisible());
    // Hidden, the same window comes back on the next command.
    dialog->hide();
    action->trigger();
    QCOMPARE(main.dialog(form), dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(answers.messages.isEmpty());
}

void NetworkDialogsTest::startingClustersAreOfferedOnceFileInputsAndOutputsAreSet() {
    Folders folders;
    Main main(tarnovaEdition());
    PlnTrainingDialog dialog(main);
    // The starting-clusters list stays empty until the training file, the inputs and the outputs
    // are all set. Setting the outputs last fills it with 1 to 10 and selects none.
    QCOMPARE(dialog.startingClusters->count(), 0);
    dialog.trainingFile->setText("/data/a.tra");
    dialog.inputs->setEditText("4");
    QCOMPARE(dialog.startingClusters->count(), 0);
    dialog.outputs->setCurrentIndex(2);
    QCOMPARE(dialog.startingClusters->count(), 10);
    QCOMPARE(dialog.startingClusters->itemText(0), QString("1"));
    QCOMPARE(dialog.startingClusters->itemText(9), QString("10"));
    QVERIFY(dialog.startingClusters->currentText().isEmpty());

    // A change of any of the three refills the list and forgets the choice.
    dialog.startingClusters->setCurrentIndex(4);
    dialog.inputs->setEditText("5");
    QCOMPARE(dialog.startingClusters->count(), 10);
    QVERIFY(dialog.startingClusters->currentText().isEmpty());
    dialog.trainingFile->clear();
    // Clearing the training file empties the list again.
    QCOMPARE(dialog.startingClusters->count(), 0);
}

void NetworkDialogsTest::plnTrainingChecksFieldsInOrder_data() {
    QTest::addColumn<bool>("browsed");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("clusters");
    QTest::addColumn<QString>("message");
    // Each row carries one fault, and every check before it is satisfied, so the rows show the
    // check order. The file must exist, then the cluster count must be given and be at most 10,
    // then the inputs must be a whole number.
    QTest::newRow("typed, not there") << false << "4"
                                      << "3"
                                      << "File not found: " + kTrainingData + ".missing";
    QTest::newRow("no clusters") << true << "4"
                                 << ""
                                 << "Please input the No. of Input/Output/Start Modules!";
    QTest::newRow("eleven clusters")
        << true << "4"
        << "11"
        << "Maxima Starting Clusters are Limited to 10 in this version.";
    // Here the file and the clusters are valid, so the inputs check is the one reached.
    QTest::newRow("not a number") << true << "four"
                                  << "3"
                                  << "\"No of Inputs\" must be a whole number from 1 up; it reads "
                                     "\"four\".";
}

void NetworkDialogsTest::plnTrainingChecksFieldsInOrder() {
    QFETCH(bool, browsed);
    QFETCH(QString, inputs);
    QFETCH(QString, clusters);
    QFETCH(QString, message);
    Bench bench;
    // A weights list from an earlier run, which a refused Start must leave as it is.
    writeFile(bench.folders.inScratch("wtfordisp.txt"), "3.wts\n");
    PlnTrainingDialog dialog(bench.main);
    if (browsed) {
        // The browsed name is padded with spaces, and the box must show it trimmed.
        bench.answers.fileToOpen = "  " + kTrainingData + " ";
        browseOf(&dialog)->click();
        QCOMPARE(dialog.trainingFile->text(), kTrainingData);
    } else {
        dialog.trainingFile->setText(kTrainingData + ".missing");
    }
    dialog.inputs->setEditText(inputs);
    dialog.outputs->setEditText("3");
    dialog.startingClusters->setEditText(clusters);
    QSignalSpy done(&dialog.run(), &ToolRun::done);
    dialog.startButton->click();
    QCOMPARE(bench.answers.messages, QStringList{message});
    QVERIFY(bench.answers.questions.isEmpty());
    // Reading done at once, without waiting, works only because a refused run emits done inside
    // click().
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Invalid);
    // A refused Start keeps the previous run's weights list.
    QCOMPARE(readFile(bench.folders.inScratch("wtfordisp.txt")), QByteArray("3.wts\n"));
    QVERIFY(!dialog.saveButton->isEnabled());
}

void NetworkDialogsTest::declinedTrainingKeepsThePreviousWeightsList() {
    Bench bench;
    // The start question is answered No, so the run ends as Declined.
    bench.answers.answer = false;
    writeFile(bench.folders.inScratch("wtfordisp.txt"), "3.wts\n2.wts\n");
    PlnTrainingDialog dialog(bench.main);
    bench.answers.fileToOpen = kTrainingData;
    browseOf(&dialog)->click();
    dialog.inputs->setEditText("4");
    dialog.outputs->setEditText("3");
    dialog.startingClusters->setEditText("3");
    QCOMPARE(bench.runToEnd(dialog, dialog.startButton), RunOutcome::Declined);
    // The job is already written when the question is declined. It holds the path, then 4 inputs,
    // 3 outputs, 3 clusters and a fixed 1, each number padded with a space on both sides and each
    // line ended by CRLF.
    QCOMPARE(bench.job(), (kTrainingData + "\r\n 4 \r\n 3 \r\n 3 \r\n 1 \r\n").toLocal8Bit());
    QCOMPARE(readFile(bench.folders.inScratch("wtfordisp.txt")), QByteArray("3.wts\n2.wts\n"));
    QCOMPARE(dialog.closeButton->text(), QString("Cancel"));
}

void NetworkDialogsTest::plnTrainTestAndProcessEndToEnd() {
    if (!haveTools({"pwlfit", "pwlscore", "pwlapply"})) QSKIP("the PLN tools are not built");
    Bench bench;
    // A list left by an earlier run must not reach this run's copies.
    writeFile(bench.folders.inScratch("wtfordisp.txt"), "stale.wts\n");
    PlnTrainingDialog training(bench.main);
    bench.answers.fileToOpen = kTrainingData;
    browseOf(&training)->click();
    training.inputs->setEditText("4");
    training.outputs->setEditText("3");
    // Index 9 of the list 1 to 10 is 10 clusters, which reappears as " 10 " in the expected job
    // below.
    training.startingClusters->setCurrentIndex(9);

    // The bar of a run from 10 clusters counts from 0 to 9.
    QSignalSpy done(&training.run(), &ToolRun::done);
    training.startButton->click();
    // The progress window exists right after the click, before the run ends, so the bar's range
    // has already been set from the cluster count.
    QVERIFY(training.run().progressWindow());
    auto* bar = training.run().progressWindow()->findChild<QProgressBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 9);
    QVERIFY(!done.isEmpty() || done.wait(kRunTimeoutMs));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    QCOMPARE(bench.answers.questions, QStringList{"Are you sure you want to start training?"});
    QVERIFY2(bench.answers.messages.isEmpty(), qPrintable(bench.answers.messages.join('\n')));
    QCOMPARE(bench.job(), (kTrainingData + "\r\n 4 \r\n 3 \r\n 10 \r\n 1 \r\n").toLocal8Bit());

    const QStringList weights = linesOf(readFile(bench.folders.inScratch("wtfordisp.txt")));
    // The list names 9.wts down to 1.wts, highest number first. Each named file must match between
    // the working folder and scratch, while the stale name from before the run must not have been
    // copied.
    QCOMPARE(weights, (QStringList{"9.wts", "8.wts", "7.wts", "6.wts", "5.wts", "4.wts", "3.wts",
                                   "2.wts", "1.wts"}));
    for (const QString& name : weights)
        QCOMPARE(readFile(bench.folders.inWork(name)), readFile(bench.folders.inScratch(name)));
    QVERIFY(!QFileInfo::exists(bench.folders.inWork("stale.wts")));
    QCOMPARE(readFile(bench.folders.inWork("resultpln.txt")),
             readFile(bench.folders.inScratch("result.txt")));
    QVERIFY(bench.main.resultsText().contains("No. of Cluster(s) to Map"));
    // The second status panel names the data of the run just finished.
    QCOMPARE(bench.main.statusPanelTexts().value(1), "Training Data is:  " + kTrainingData);
    QVERIFY(bench.main.showGraphButton()->isEnabled());
    QCOMPARE(bench.main.msePlotCaptions().title, QString("PLN Training MSE vs No of Clusters"));
    QCOMPARE(bench.main.msePlotCaptions().xAxis, QString("No of Clusters"));
    QCOMPARE(bench.main.msePlotCaptions().yAxis, QString("MSE"));
    QVERIFY(!QFileInfo::exists(bench.folders.inScratch("flag.txt")));
    QVERIFY(training.saveButton->isEnabled());
    QCOMPARE(training.closeButton->text(), QString("Close"));

    // "Show Graph": the MSE of every number of clusters, under the PLN captions.
    registerMlpDialogs(bench.main);
    // The graph window is then found among Main's children by its object name, graph.
    bench.main.showGraphButton()->click();
    auto* graph = bench.main.findChild<MsePlotWindow*>("graph");
    QVERIFY(graph);
    QVERIFY2(graph->message().isEmpty(), qPrintable(graph->message()));
    QCOMPARE(graph->captions().title, QString("PLN Training MSE vs No of Clusters"));
    QCOMPARE(graph->captions().xAxis, QString("No of Clusters"));
    // The plot holds one point per non-blank line of resultfordisplay.txt, which is ten for this
    // run.
    QCOMPARE(graph->points().mse.size(),
             size_t(linesOf(readFile(bench.folders.inScratch("resultfordisplay.txt"))).size()));
    QCOMPARE(graph->points().mse.size(), size_t(10));
    // Numbered as the report numbers its rows: from 0, the global map alone.
    std::vector<double> reportedModules;
    // A report row is a line of exactly two words, a whole number and then a decimal. For a row
    // such as "3 0.12" the 3 is kept, and the kept numbers must equal the plot's x values.
    for (const QString& line : linesOf(readFile(bench.folders.inScratch("result.txt")))) {
        const QStringList words = line.simplified().split(' ');
        bool count = false, mse = false;
        const int modules = words.value(0).toInt(&count);
        words.value(1).toDouble(&mse);
        if (words.size() == 2 && count && mse) reportedModules.push_back(modules);
    }
    QCOMPARE(graph->points().x, reportedModules);
    QCOMPARE(graph->points().x.front(), 0.0);
    graph->close();

    // Testing: the weights chosen after the input; the status names the input.
    PlnTestingDialog testing(bench.main);
    bench.answers.fileToOpen = kTestingData;
    // fileToOpen is changed between the two Browse clicks, since each click takes the answer
    // current at that moment.
    browseOf(&testing, 0)->click();
    bench.answers.fileToOpen = bench.folders.inWork("3.wts");
    browseOf(&testing, 1)->click();
    QVERIFY(!testing.saveButton->isEnabled());
    QCOMPARE(bench.runToEnd(testing, testing.startButton), RunOutcome::Ended);
    QCOMPARE(bench.job(),
             (kTestingData + "\r\n" + bench.folders.inWork("3.wts") + "\r\n").toLocal8Bit());
    QCOMPARE(bench.main.statusPanelTexts().value(1), "Testing Data is:  " + kTestingData);
    // After testing, Show Graph is still shown but disabled, since this run leaves no plot to
    // offer.
    QVERIFY(!bench.main.showGraphButton()->isHidden());
    QVERIFY(!bench.main.showGraphButton()->isEnabled());
    const QByteArray report = readFile(bench.folders.inScratch("result.txt"));
    QVERIFY(!report.isEmpty());
    QCOMPARE(readFile(bench.folders.inWork("testresult.txt")), report);
    // The results pane shows the report with its carriage returns removed.
    QCOMPARE(bench.main.resultsText(), QString::fromLocal8Bit(report).remove('\r'));

    // "Save" once per run: the report goes where the user says.
    QVERIFY(testing.saveButton->isEnabled());
    const QString saved = bench.folders.root.filePath("saved-test.txt");
    bench.answers.fileToOpen = saved;
    testing.saveButton->click();
    QCOMPARE(readFile(saved), report);
    QCOMPARE(bench.answers.messages.last(), QString("Result Saved"));
    QCOMPARE(bench.main.savedFilesText(), "Saved: " + saved);
    // After one save the button is disabled until the next run.
    QVERIFY(!testing.saveButton->isEnabled());

    // Processing: "Exit" stays during the run.
    PlnProcessingDialog processing(bench.main);
    // The spaces around the path are trimmed before it goes into the job, as the expected job
    // shows.
    processing.inputFile->setText(" " + kTestingData + " ");
    processing.weightsFile->setText(bench.folders.inWork("3.wts"));
    processing.desiredOutputs->setCurrentText("Yes");
    bench.main.exitButton()->show();
    bool exitHiddenDuringRun = false;
    // The flag is set if Exit is hidden at any progress signal of the run. With |=, one hidden
    // moment is enough to fail the check below.
    connect(&processing.run(), &ToolRun::progress, this,
            [&] { exitHiddenDuringRun |= bench.main.exitButton()->isHidden(); });
    QCOMPARE(bench.runToEnd(processing, processing.startButton), RunOutcome::Ended);
    QVERIFY(!exitHiddenDuringRun);
    QCOMPARE(bench.job(),
             (kTestingData + "\r\n" + bench.folders.inWork("3.wts") + "\r\n 1 \r\n").toLocal8Bit());
    QCOMPARE(bench.main.statusPanelTexts().value(1), "The Data is:  " + kTestingData);
    QCOMPARE(readFile(bench.folders.inWork("processresult.txt")),
             readFile(bench.folders.inScratch("result.txt")));
    // At least 500 non-blank rows are required, and the diagnostics below count exactly 500 rows
    // with 3 outputs.
    QCOMPARE(linesOf(readFile(bench.folders.inWork("processresult.txt"))).size() >= 500, true);
    QVERIFY(processing.saveButton->isEnabled());
    QVERIFY(!bench.main.showGraphButton()->isEnabled());
    // The rows carry the module between outputs and desired outputs.
    QVERIFY(!bench.main.diagnosticsButton()->isHidden());
    bench.main.diagnosticsButton()->click();
    // The cast yields null if Main's diagnostics window is some other kind, which the next check
    // catches.
    auto* diagnostics = qobject_cast<DiagnosticsWindow*>(bench.main.diagnosticsWindow());
    QVERIFY(diagnostics);
    QCOMPARE(diagnostics->diagnostics().outputs.size(), size_t(3));
    QCOMPARE(diagnostics->diagnostics().rows, size_t(500));
}

void NetworkDialogsTest::weightsSaveWindowButtonsFollowTheLists() {
    Folders folders;
    RecordedPrompts answers;
    // The list file uses CRLF and is out of order. The window must list the names without line
    // ends and sorted.
    writeFile(folders.inScratch("wtfordisp.txt"), "3.wts\r\n1.wts\r\n2.wts\r\n");
    Main main(tarnovaEdition());
    PlnWeightsSaveWindow window(main, nullptr);
    QCOMPARE(window.windowTitle(), QString("Save Weights"));
    QCOMPARE(itemsOf(window.listOfFiles), (QStringList{"1.wts", "2.wts", "3.wts"}));
    QVERIFY(window.filesToBeSaved->count() == 0);
    for (QPushButton* b :
         {window.addButton, window.removeButton, window.removeAllButton, window.saveButton})
        QVERIFY(!b->isEnabled());

    window.addAllButton->click();
    QCOMPARE(itemsOf(window.filesToBeSaved), (QStringList{"1.wts", "2.wts", "3.wts"}));
    QVERIFY(window.removeAllButton->isEnabled());
    QVERIFY(window.saveButton->isEnabled());

    // ">" after "Add All" replaces the list with the selection, in list order.
    window.listOfFiles->item(2)->setSelected(true);
    window.listOfFiles->item(0)->setSelected(true);
    QVERIFY(window.addButton->isEnabled());
    window.addButton->click();
    QCOMPARE(itemsOf(window.filesToBeSaved), (QStringList{"1.wts", "3.wts"}));

    window.filesToBeSaved->item(0)->setSelected(true);
    QVERIFY(window.removeButton->isEnabled());
    window.removeButton->click();
    QCOMPARE(itemsOf(window.filesToBeSaved), QStringList{"3.wts"});
    // Removing the selected item leaves no selection, so Remove turns off while Save stays on for
    // the remaining file.
    QVERIFY(!window.removeButton->isEnabled());
    QVERIFY(window.saveButton->isEnabled());

    window.filesToBeSaved->item(0)->setSelected(true);
    window.removeButton->click();
    // Removing the last file turns Save off.
    QVERIFY(!window.saveButton->isEnabled());

    window.addAllButton->click();
    window.filesToBeSaved->item(1)->setSelected(true);
    // Remove All clears the list whatever is selected.
    window.removeAllButton->click();
    QCOMPARE(window.filesToBeSaved->count(), 0);
    for (QPushButton* b : {window.removeButton, window.removeAllButton, window.saveButton})
        QVERIFY(!b->isEnabled());

    window.listOfFiles->clearSelection();
    // Add is enabled only while something is selected on the left.
    QVERIFY(!window.addButton->isEnabled());
    QVERIFY(answers.messages.isEmpty());
}

void NetworkDialogsTest::weightsSaveWindowSavesExactlyTheChosenFiles() {
    Folders folders;
    RecordedPrompts answers;
    // The list names three files that all exist in scratch, each holding its own name so that the
    // copies can be told apart.
    writeFile(folders.inScratch("wtfordisp.txt"), "3.wts\n2.wts\n1.wts\n");
    for (const char* name : {"3.wts", "2.wts", "1.wts"})
        writeFile(folders.inScratch(name), QByteArray("weights of ") + name);
    writeFile(folders.inScratch("result.txt"), "the table");
    const QString target = folders.root.filePath("chosen");
    QDir().mkpath(target);

    Main main(tarnovaEdition());
    PlnWeightsSaveWindow window(main, nullptr);
    // setFolder gives the target directly, so saving the weights asks no question.
    window.setFolder(target);
    window.listOfFiles->item(0)->setSelected(true);
    window.listOfFiles->item(2)->setSelected(true);
    window.addButton->click();
    window.saveButton->click();
    QCOMPARE(answers.messages, QStringList{"The selected weight files are saved."});
    QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList{"1.wts", "3.wts"}));
    QCOMPARE(readFile(target + "/3.wts"), QByteArray("weights of 3.wts"));
    // The saved-files line lists every copy, separated by a comma and a space.
    QCOMPARE(main.savedFilesText(), "Saved: " + target + "/1.wts, " + target + "/3.wts");

    // Save Result copies result.txt from scratch to the path the recorded answer gives. The
    // saved-files line then names only that file.
    answers.fileToOpen = target + "/table.txt";
    window.saveResultButton->click();
    QCOMPARE(readFile(target + "/table.txt"), QByteArray("the table"));
    QCOMPARE(answers.messages.last(), QString("The Result is saved."));
    QCOMPARE(main.savedFilesText(), "Saved: " + target + "/table.txt");

    // A listed file that is gone is named; the others are still saved.
    QFile::remove(folders.inScratch("2.wts"));
    // The target is emptied so that the listing below shows only this save.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    window.addAllButton->click();
    window.saveButton->click();
    // The message names the missing file, while 1.wts and 3.wts are still copied.
    QVERIFY(answers.messages.last().contains("2.wts was not found"));
    QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList{"1.wts", "3.wts"}));
}

void NetworkDialogsTest::weightsSaveWindowWithoutAList() {
    Folders folders;
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    PlnWeightsSaveWindow window(main, nullptr);
    // Without wtfordisp.txt the list is empty, and a single message names that file.
    QCOMPARE(window.listOfFiles->count(), 0);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages.at(0).contains("wtfordisp.txt"));
}

void NetworkDialogsTest::testingAndProcessingChecks_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("weights");
    QTest::addColumn<QString>("message");
    const QString noInput = "You must Select the Data File you want to test!";
    const QString noWeights = "You must Select the Weights File you want to use!";
    const QString noChoice = "You must input if the data has desired output!";
    // Two rows are added for each of the four forms, plus a third for the two processing forms,
    // whose names contain apply and which ask about desired outputs. That makes ten rows in all.
    for (const char* form :
         {"PlnTest", "FormForpwlapply", "FormForpolyscore", "FormForpolyapply"}) {
        const bool hasList = QString(form).contains("apply");
        // An input of spaces only counts as empty.
        QTest::addRow("%s no input", form) << form << "  "
                                           << "w.wts" << noInput;
        QTest::addRow("%s no weights", form) << form << "a.tes"
                                             << "" << noWeights;
        if (hasList)
            QTest::addRow("%s no choice", form) << form << "a.tes"
                                                << "w.wts" << noChoice;
    }
}

void NetworkDialogsTest::testingAndProcessingChecks() {
    QFETCH(QString, dialog);
    QFETCH(QString, input);
    QFETCH(QString, weights);
    QFETCH(QString, message);
    Folders folders;
    RecordedPrompts answers;
    // An earlier job file, which the dialog must remove even though its checks then refuse to
    // start.
    writeFile(folders.inScratch("temp.txt"), "an earlier job");
    Main main(tarnovaEdition());
    std::unique_ptr<ToolDialog> form;
    QLineEdit* inputBox = nullptr;
    QLineEdit* weightsBox = nullptr;
    QPushButton* start = nullptr;
    if (dialog == "PlnTest") {
        // Each branch picks the form's own widgets. The functional link processing form names its
        // input box dataFile.
        auto* d = new PlnTestingDialog(main);
        inputBox = d->inputFile, weightsBox = d->weightsFile, start = d->startButton;
        form.reset(d);
    } else if (dialog == "FormForpwlapply") {
        auto* d = new PlnProcessingDialog(main);
        inputBox = d->inputFile, weightsBox = d->weightsFile, start = d->startButton;
        form.reset(d);
    } else if (dialog == "FormForpolyscore") {
        auto* d = new FuncLinkTestingDialog(main);
        inputBox = d->inputFile, weightsBox = d->weightsFile, start = d->startButton;
        form.reset(d);
    } else {
        auto* d = new FuncLinkProcessingDialog(main);
        inputBox = d->dataFile, weightsBox = d->weightsFile, start = d->startButton;
        form.reset(d);
    }
    inputBox->setText(input);
    weightsBox->setText(weights);
    start->click();
    QCOMPARE(answers.messages, QStringList{message});
    // These dialogs delete the job file before their checks.
    QVERIFY(!QFileInfo::exists(folders.inScratch("temp.txt")));
}

void NetworkDialogsTest::testingThatStopsLeavesNothingToSave() {
    if (!haveTools({"pwlscore"})) QSKIP("pwlscore is not built");
    Bench bench;
    writeFile(bench.folders.inWork("broken.wts"), "not a weights file\n");
    // The pane shows a training run whose plot "Show Graph" offers.
    SizingGraphFlag::recordRun(PlotKind::MseAgainstIteration);
    bench.main.showAfterRun(true, GraphButton::ShownEnabled);
    PlnTestingDialog testing(bench.main);
    testing.inputFile->setText(kTestingData);
    testing.weightsFile->setText(bench.folders.inWork("broken.wts"));
    // The broken weights file lets pwlscore start but not finish, so the run ends as Stopped with
    // one message.
    QCOMPARE(bench.runToEnd(testing, testing.startButton), RunOutcome::Stopped);
    QCOMPARE(bench.answers.messages.size(), 1);
    QVERIFY2(bench.answers.messages.at(0).contains("pwlscore stopped without finishing"),
             qPrintable(bench.answers.messages.at(0)));
    QVERIFY(!testing.saveButton->isEnabled());
    QVERIFY(testing.startButton->isEnabled());
    QCOMPARE(testing.closeButton->text(), QString("Cancel"));
    // Nothing from a stopped run is copied to the working folder.
    QVERIFY(!QFileInfo::exists(bench.folders.inWork("testresult.txt")));
    // The stopped run replaced nothing: the plot of the shown run is still offered.
    QVERIFY(!bench.main.showGraphButton()->isHidden());
    QVERIFY(bench.main.showGraphButton()->isEnabled());
    QCOMPARE(SizingGraphFlag::due(), PlotKind::MseAgainstIteration);
}

void NetworkDialogsTest::functionalLinkTrainTestAndProcessEndToEnd() {
    if (!haveTools({"polynet", "polyscore", "polyapply"}))
        QSKIP("the functional link tools are not built");
    Bench bench;
    // A status text and a hidden Exit button from before, so the test can see what the training
    // run changes.
    bench.main.setDataStatus("Training Data is:  earlier.tra");
    bench.main.exitButton()->hide();
    // An earlier training run whose plot "Show Graph" offers.
    SizingGraphFlag::recordRun(PlotKind::MseAgainstIteration);
    bench.main.showAfterRun(false, GraphButton::ShownEnabled);

    FuncLinkTrainingDialog training(bench.main);
    training.inputs->setEditText("4");
    training.outputs->setEditText("3");
    // Index 1 of the degree list reaches the job as " 2 ".
    training.degree->setCurrentIndex(1);
    // The box is what runs: a file browsed, then another typed over it.
    bench.answers.fileToOpen = kTestingData;
    browseOf(&training)->click();
    training.trainingFile->setText(" " + kTrainingData + " ");
    QCOMPARE(bench.runToEnd(training, training.startButton), RunOutcome::Ended);
    QVERIFY2(bench.answers.messages.isEmpty(), qPrintable(bench.answers.messages.join('\n')));
    // Unlike the PLN job, the training path is written in double quotes. It is the trimmed typed
    // path, not the browsed testing file.
    QCOMPARE(bench.job(), ("\"" + kTrainingData + "\"\r\n 4 \r\n 3 \r\n 2 \r\n").toLocal8Bit());
    QCOMPARE(readFile(bench.folders.inWork("resultpolynettrain.txt")),
             readFile(bench.folders.inScratch("result.txt")));
    // The trained weights in weights1.wts in scratch are copied to polynettrainwts.wts in the
    // working folder.
    const QByteArray trained = readFile(bench.folders.inScratch("weights1.wts"));
    QVERIFY(!trained.isEmpty());
    QCOMPARE(readFile(bench.folders.inWork("polynettrainwts.wts")), trained);
    QVERIFY(!bench.main.resultsText().isEmpty());
    // The status bar names this run's data; "Exit" is left as it was. The run has
    // no plot, so the earlier run's plot is not offered beside its report.
    QCOMPARE(bench.main.statusPanelTexts().value(1), "Training Data is:  " + kTrainingData);
    QVERIFY(bench.main.exitButton()->isHidden());
    QVERIFY(bench.main.showGraphButton()->isHidden());
    QCOMPARE(training.closeButton->text(), QString("Close"));
    QVERIFY(training.startButton->isEnabled());

    // Testing trims the paths too.
    const QString weights = bench.folders.inWork("polynettrainwts.wts");
    FuncLinkTestingDialog testing(bench.main);
    testing.inputFile->setText("  " + kTestingData + " ");
    testing.weightsFile->setText(" " + weights);
    QCOMPARE(bench.runToEnd(testing, testing.startButton), RunOutcome::Ended);
    QCOMPARE(bench.job(), (kTestingData + "\r\n" + weights + "\r\n").toLocal8Bit());
    QCOMPARE(bench.answers.questions.last(), QString("Are you sure you want to start testing?"));
    const QByteArray report = readFile(bench.folders.inScratch("result.txt"));
    QCOMPARE(readFile(bench.folders.inWork("resultpolyscore.txt")), report);
    QCOMPARE(bench.main.resultsText(), QString::fromLocal8Bit(report).remove('\r'));
    QCOMPARE(bench.main.statusPanelTexts().value(1), "Testing Data is:  " + kTestingData);
    QVERIFY(bench.main.showGraphButton()->isHidden());
    // After testing, no plot is due any more.
    QCOMPARE(SizingGraphFlag::due(), PlotKind::None);

    // Processing trims them.
    FuncLinkProcessingDialog processing(bench.main);
    processing.dataFile->setText("  " + kTestingData + " ");
    processing.weightsFile->setText(" " + weights);
    // No reaches the job as " 0 ", and with no desired outputs the diagnostics button stays
    // hidden.
    processing.desiredOutputs->setCurrentText("No");
    QCOMPARE(bench.runToEnd(processing, processing.startButton), RunOutcome::Ended);
    QCOMPARE(bench.job(), (kTestingData + "\r\n" + weights + "\r\n 0 \r\n").toLocal8Bit());
    QCOMPARE(bench.main.statusPanelTexts().value(1), "The Data is:  " + kTestingData);
    QCOMPARE(readFile(bench.folders.inWork("resultpolyapply.txt")),
             readFile(bench.folders.inScratch("result.txt")));
    // After processing, Exit is visible again, unlike after training, where it stayed hidden.
    QVERIFY(!bench.main.exitButton()->isHidden());
    QVERIFY(!bench.main.showGraphButton()->isEnabled());
    QVERIFY2(bench.answers.messages.isEmpty(), qPrintable(bench.answers.messages.join('\n')));
    QVERIFY2(bench.main.diagnosticsButton()->isHidden(), "no desired outputs, no diagnostics");
}

void NetworkDialogsTest::featureSelectionEndsWithItsReport() {
    if (!haveTools({"inputrank"})) QSKIP("inputrank is not built");
    Bench bench;
    FeatureSelectionDialog dialog(bench.main);
    dialog.inputFile->setText(kTrainingData);
    dialog.inputs->setEditText("4");
    dialog.outputs->setCurrentIndex(2);
    QCOMPARE(bench.runToEnd(dialog, dialog.startButton), RunOutcome::Ended);
    // The feature selection run asks no question before starting.
    QVERIFY(bench.answers.questions.isEmpty());
    QVERIFY2(bench.answers.messages.isEmpty(), qPrintable(bench.answers.messages.join('\n')));
    // Unlike the PLN jobs, the numbers here are not padded. The job holds the path, 4 inputs, 3
    // outputs from index 2 of the list, and 30, which the test never sets.
    QCOMPARE(bench.job(), (kTrainingData + "\r\n4\r\n3\r\n30\r\n").toLocal8Bit());
    const QByteArray report = readFile(bench.folders.inScratch("resultinputrank.txt"));
    QVERIFY(report.contains("importance"));
    QCOMPARE(readFile(bench.folders.inWork("resultinputrank.txt")), report);
    QCOMPARE(bench.main.resultsText(), QString::fromLocal8Bit(report).remove('\r'));
    QCOMPARE(dialog.closeButton->text(), QString("Close"));
    QVERIFY(dialog.startButton->isEnabled());
}

void NetworkDialogsTest::featureSelectionChecksAndCancel() {
    Folders folders;
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    // A title and an earlier report in the pane, both of which the close button must clear.
    main.setTitle("Feature Selection");
    writeFile(folders.inScratch("report.txt"), "earlier report");
    main.showResultsFile(toPath(folders.inScratch("report.txt")));
    FeatureSelectionDialog dialog(main);
    dialog.inputFile->setText("a.tra");
    dialog.inputs->setEditText("4");
    dialog.startButton->click();
    // The outputs box is left empty, so the check refuses the run with one message and writes no
    // job.
    QCOMPARE(answers.messages, QStringList{"Please enter the data in all the fields"});
    QVERIFY(!QFileInfo::exists(folders.inScratch("temp.txt")));

    dialog.show();
    // The close button hides the dialog and empties the results pane and the title.
    dialog.closeButton->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(main.resultsText().isEmpty());
    QVERIFY(main.title().isEmpty());
}

QTEST_MAIN(NetworkDialogsTest)
#include "frontend_network_test.moc"
