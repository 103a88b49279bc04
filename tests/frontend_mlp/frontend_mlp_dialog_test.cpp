// The MLP dialogs driven as a user would, offscreen, with the real tools on the
// example data: the job files they write, their checks, their waits and what they
// leave in the results pane and the working directory.
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "frontend/dialogs/form.h"
#include "frontend/dialogs/mlp/pruning.h"
#include "frontend/dialogs/registry.h"
#include "frontend/plots/diagnosticswindow.h"
#include "frontend/plots/mseplot.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/tooldialog.h"
#include "tests/frontend/desk.h"

using namespace tarnova;
using namespace tarnova::testing;

// End-to-end tests of the MLP dialogs, driven offscreen through their widgets against the built
// tools and the example regression data. Each test builds an MlpDesk, whose answers object replies
// to message boxes, questions and file choosers and records what was asked. The test opens a
// dialog by its form name, fills its fields, clicks Start or Save and waits on the ToolRun's done
// signal. The checks then read the job file the dialog wrote, the flag files, the copies left in
// the working folder and what the main window shows. RunOutcome is declared as a metatype so a
// QSignalSpy can carry it.
Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

// The upper bound in milliseconds for any one tool run, used both for QProcess waits and for QTRY
// polling.
constexpr int kRunTimeoutMs = 120000;
// The tool folder and the example data come from build-time macros; regression.tra is the training
// file and regression.tes the testing file.
const QString kBin = TARNOVA_BIN_DIR;
const QString kTraining = QString(EXAMPLES_DIR) + "/regression.tra";
const QString kTesting = QString(EXAMPLES_DIR) + "/regression.tes";

// All five tools must be executable, otherwise initTestCase skips the whole class instead of
// failing each test.
bool toolsAreBuilt() {
    for (const char* tool : {"mlptrain", "netscore", "netapply", "netshrink", "netwidth"})
        if (!QFileInfo(kBin + "/" + tool).isExecutable()) return false;
    return true;
}

// The main window with every dialog registered (tests/frontend/desk.h), and a way
// to train a network outside the dialogs.
struct MlpDesk : Desk {
    // A network trained on regression.tra outside the dialogs, kept in the working
    // directory as `name`.
    QString trainNetwork(int hidden, const QString& name) {
        // The job has the same layout as the training dialog's: data file, 4 inputs, 3 outputs,
        // the hidden units and 5 iterations, one per line. mlptrain reads it as temp.txt from its
        // working directory.
        writeFile(folders.inScratch("temp.txt"),
                  (kTraining + "\n 4 \n 3 \n " + QString::number(hidden) + " \n 5 \n").toUtf8());
        QProcess tool;
        tool.setWorkingDirectory(folders.scratch);
        tool.start(kBin + "/mlptrain", {});
        // A timeout or a nonzero exit returns an empty path, which callers check with isEmpty.
        if (!tool.waitForFinished(kRunTimeoutMs) || tool.exitCode() != 0) return {};
        const QString weights = folders.inWork(name);
        // QFile::copy does not overwrite, so any earlier file of that name is removed first.
        QFile::remove(weights);
        QFile::copy(folders.inScratch("result.wts"), weights);
        return weights;
    }
};

template <class T>
T* child(QWidget* dialog, const QString& name) {
    T* found = dialog->findChild<T*>(name);
    // qFatal ends the test program, so a renamed control stops the run at once with its name.
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
}

// Returns the which-th button with this caption. which is decremented only when the caption
// matches, because && stops early otherwise, so which = 1 picks the second matching button.
QPushButton* buttonCaptioned(QWidget* dialog, const QString& caption, int which = 0) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == caption && which-- == 0) return b;
    qFatal("no button %s", qPrintable(caption));
}

void setList(QWidget* dialog, const QString& name, const QString& text) {
    // This types into the editable combo box instead of choosing an item, so values outside its
    // list, such as 11 or "ten", reach the checks.
    child<QComboBox>(dialog, name)->setEditText(text);
}

void browseFor(Desk& desk, QWidget* dialog, const QString& file, int which = 0) {
    // The desk gives this path to the next file chooser, so clicking Browse fills the dialog as a
    // user's choice would.
    desk.answers.fileToOpen = file;
    buttonCaptioned(dialog, "Browse", which)->click();
}

RunOutcome outcomeOf(const QSignalSpy& done, int index = 0) {
    // Takes the index-th emission of done; its first argument is the outcome. One test also reads
    // the second argument, the flag value.
    return done.at(index).at(0).value<RunOutcome>();
}

}  // namespace

class MlpDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();

    void firstFailingFieldGivesItsMessage_data();
    void firstFailingFieldGivesItsMessage();
    void trainingChecksAndConfirmation_data();
    void trainingChecksAndConfirmation();
    void trainingRunsEndToEnd();
    void aCheckLeavesTheFocusInTheFirstEmptyField();
    void countsThatDoNotFitTheFileAreAskedAbout();
    void sizingEndsWithTheHiddenUnitsPlot();
    void pruningOfWeightsFromOtherDataIsRefusedOnce();
    void pruningThenSavingLeavesNumberedCopies();
    void savingMoreHiddenUnitsThanTheNetworkHasEndsTheWait();
    void refusedSaveShowsThePruningDialogOnlyForMinusTwo_data();
    void refusedSaveShowsThePruningDialogOnlyForMinusTwo();
    void testingAndProcessingRunEndToEnd();
    void processingAnswerBecomesTheSwitch_data();
    void processingAnswerBecomesTheSwitch();
    void processingWithDesiredOutputsOffersDiagnostics();
};

void MlpDialogTest::initTestCase() {
    // Registered so QSignalSpy can store RunOutcome arguments as QVariants.
    qRegisterMetaType<tarnova::RunOutcome>();
    if (!toolsAreBuilt()) QSKIP("the MLP tools are not built");
}

// Each dialog's fields are checked in order; the first failing one gives its
// message, and nothing is written or started.
void MlpDialogTest::firstFailingFieldGivesItsMessage_data() {
    QTest::addColumn<QString>("form");
    // A browse entry goes through the Browse button. Any other name fills the line edit of that
    // name or, if there is none, the combo box of that name.
    QTest::addColumn<QStringList>("fill");  // "box=text", "list=text", "browse=file"
    QTest::addColumn<QString>("message");
    const QString train = "You must Select the Data File you want to train!";
    const QString test = "You must Select the Data File you want to test!";
    const QString use = "You must Select the Weights File you want to use!";
    QTest::newRow("training, nothing") << "MlpOWO_HWO" << QStringList() << train;
    QTest::newRow("training, a list left empty")
        << "MlpOWO_HWO"
        << QStringList(
               {"browse=" + kTraining, "ComboForInput=4", "ComboForOutput=3", "ComboForHidden=3"})
        << "Please input the No. of Input/Output/Hidden unit";
    // A typed path passes the file check without browsing, so the next failing field, the empty
    // lists, gives the message.
    QTest::newRow("sizing, typed without Browse, lists empty")
        << "FormSizingMlp" << QStringList({"TrainingFile=" + kTraining})
        << "Please input the No. of Input/Output!";
    // A typed path is taken as it is, so it must name a file.
    QTest::newRow("sizing, a file that is not there")
        << "FormSizingMlp" << QStringList({"TrainingFile= /no/such.tra ", "Inputs=4", "Outputs=3"})
        << "File not found: /no/such.tra";
    // Typing over a browsed file replaces it, so the typed path is the one checked.
    QTest::newRow("training, browsed then typed over with a file that is not there")
        << "MlpOWO_HWO"
        << QStringList({"browse=" + kTraining, "DataForOWO_HWO=/no/such.tra", "ComboForInput=4",
                        "ComboForOutput=3", "ComboForHidden=3", "ComboForIteration=5"})
        << "File not found: /no/such.tra";
    QTest::newRow("testing, weights not there")
        << "FormFornetscore" << QStringList({"TestingFile=" + kTesting, "WeightsFile=/d/net.wts"})
        << "File not found: /d/net.wts";
    // The browsed file passes and 4 inputs pass; the empty Outputs list is the first to fail.
    QTest::newRow("sizing, lists empty")
        << "FormSizingMlp" << QStringList({"browse=" + kTraining, "Inputs=4"})
        << "Please input the No. of Input/Output!";
    QTest::newRow("pruning, nothing") << "FormMLPPruning" << QStringList() << train;
    QTest::newRow("pruning, no weights")
        << "FormMLPPruning" << QStringList({"TrainingData=" + kTraining})
        << "You must Select the Weights File to prune!";
    QTest::newRow("testing, nothing") << "FormFornetscore" << QStringList() << test;
    QTest::newRow("testing, no weights")
        << "FormFornetscore" << QStringList({"TestingFile=" + kTesting}) << use;
    QTest::newRow("processing, nothing") << "FormFornetapply" << QStringList() << test;
    QTest::newRow("processing, no weights")
        << "FormFornetapply" << QStringList({"InputFile=" + kTesting}) << use;
    // Both files are named and only the desired-outputs answer is empty, so the last check fails.
    QTest::newRow("processing, no answer")
        << "FormFornetapply" << QStringList({"InputFile=" + kTesting, "WeightsFile=/d/net.wts"})
        << "You must input if the data has desired output!";
}

void MlpDialogTest::firstFailingFieldGivesItsMessage() {
    QFETCH(QString, form);
    QFETCH(QStringList, fill);
    QFETCH(QString, message);
    MlpDesk desk;
    // The flag file holds -1 beforehand, and the dialog must delete it even though the checks then
    // fail.
    writeFile(desk.folders.inScratch("flag.txt"), "-1");
    ToolDialog* dialog = desk.open(form);
    for (const QString& entry : fill) {
        const QString name = entry.section('=', 0, 0);
        // section('=', 1) keeps everything after the first '=', so a path containing '=' stays
        // whole.
        const QString text = entry.section('=', 1);
        if (name == "browse")
            browseFor(desk, dialog, text);
        else if (auto* box = dialog->findChild<QLineEdit*>(name))
            box->setText(text);
        else
            setList(dialog, name, text);
    }
    // The spy is attached before Start so a done emitted at once by a failed check is caught.
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    buttonCaptioned(dialog, "Start")->click();
    // Exactly one message is shown, because checking stops at the first failing field.
    QCOMPARE(desk.answers.messages, QStringList({message}));
    QVERIFY(desk.answers.questions.isEmpty());
    QCOMPARE(outcomeOf(done), RunOutcome::Invalid);
    QVERIFY(!ToolRun::active());
    QVERIFY(!QFile::exists(desk.folders.inScratch("flag.txt")));  // cleared before the checks
    QVERIFY(!QFile::exists(desk.folders.inScratch("temp.txt")));
}

void MlpDialogTest::trainingChecksAndConfirmation_data() {
    QTest::addColumn<bool>("browse");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("message");  // empty: accepted, then "No" at the confirmation
    // A typed path is accepted as a browsed one is. 10 hidden units is accepted and 11 refused,
    // and text that is not a whole number gets its own message quoting it.
    QTest::newRow("typed, not browsed") << false << "3"
                                        << "";
    QTest::newRow("11 hidden units") << true << "11"
                                     << "Number of Hidden units is Limited to 10";
    QTest::newRow("10 hidden units") << true << "10"
                                     << "";
    QTest::newRow("not a number")
        << true << "ten"
        << "Number of Hidden Units must be a whole number of at least 1, not \"ten\".";
}

void MlpDialogTest::trainingChecksAndConfirmation() {
    QFETCH(bool, browse);
    QFETCH(QString, hidden);
    QFETCH(QString, message);
    MlpDesk desk;
    // Every question is answered No, so the run is declined at the confirmation.
    desk.answers.answer = false;
    ToolDialog* dialog = desk.open("MlpOWO_HWO");
    if (browse)
        browseFor(desk, dialog, kTraining);
    else
        child<QLineEdit>(dialog, "DataForOWO_HWO")->setText(kTraining);
    setList(dialog, "ComboForInput", "4");
    setList(dialog, "ComboForOutput", "3");
    setList(dialog, "ComboForHidden", hidden);
    setList(dialog, "ComboForIteration", "7");
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    buttonCaptioned(dialog, "Start")->click();
    QVERIFY(!ToolRun::active());
    if (!message.isEmpty()) {
        QCOMPARE(desk.answers.messages, QStringList({message}));
        QVERIFY(desk.answers.questions.isEmpty());
        QVERIFY(!QFile::exists(desk.folders.inScratch("temp.txt")));
        return;
    }
    // "No": the job stays written, nothing runs, the dialog is as it was.
    QVERIFY(desk.answers.messages.isEmpty());
    QCOMPARE(desk.answers.questions, QStringList({"Are you sure you want to start training?"}));
    // The title is checked as the dialog spells it.
    QCOMPARE(desk.answers.titles, QStringList({"Conformation"}));
    QCOMPARE(outcomeOf(done), RunOutcome::Declined);
    // The job is written before the confirmation, with CRLF endings and each count padded by a
    // space on either side.
    QCOMPARE(desk.job(), (kTraining + "\r\n 4 \r\n 3 \r\n " + hidden + " \r\n 7 \r\n").toUtf8());
    QVERIFY(!QFile::exists(desk.folders.inScratch("result.txt")));
    // An enabled Cancel shows the dialog is not held in a running state.
    QCOMPARE(buttonCaptioned(dialog, "Cancel")->isEnabled(), true);
}

void MlpDialogTest::trainingRunsEndToEnd() {
    MlpDesk desk;
    // The example data thirty times over: long enough a run for the progress
    // window to see the iterations go by.
    const QString data = desk.folders.inWork("long.tra");
    // Thirty copies of the 1000-line file make 30000 lines.
    writeFile(data, readFile(kTraining).repeated(30));
    ToolDialog* dialog = desk.open("MlpOWO_HWO");
    QCOMPARE(dialog->windowTitle(), QString("OWO_HWO"));
    browseFor(desk, dialog, kTesting);
    child<QLineEdit>(dialog, "DataForOWO_HWO")->setText("  " + data + " ");
    setList(dialog, "ComboForInput", "4");
    setList(dialog, "ComboForOutput", "3");
    setList(dialog, "ComboForHidden", "10");
    setList(dialog, "ComboForIteration", "30");
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    QStringList shown;
    // On each progress signal, the label of the progress window is collected while that window
    // exists.
    connect(&dialog->run(), &ToolRun::progress, dialog, [&] {
        if (ProgressWindow* window = dialog->run().progressWindow()) shown << window->labelText();
    });
    buttonCaptioned(dialog, "Start")->click();
    // The run goes on after Start returns: the progress window is up and Close stays disabled
    // until done.
    QVERIFY(dialog->run().progressWindow());
    QCOMPARE(dialog->run().progressWindow()->windowTitle(), QString("Please Wait..."));
    QVERIFY(!buttonCaptioned(dialog, "Close")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(done), RunOutcome::Ended);
    QVERIFY2(desk.answers.messages.isEmpty(), qPrintable(desk.answers.messages.join('\n')));

    // The path the box shows, trimmed, not the one browsed before it was typed over.
    QCOMPARE(desk.job(), (data + "\r\n 4 \r\n 3 \r\n 10 \r\n 30 \r\n").toUtf8());
    QVERIFY2(!shown.isEmpty() && shown.first().startsWith("Now is:  "),
             qPrintable(shown.join('|')));
    const QByteArray report = readFile(desk.folders.inScratch("result.txt"));
    // The pane shows the report with CRLF turned into LF, while the copy in the working folder
    // keeps the tool's bytes.
    QCOMPARE(desk.main.resultsText().toUtf8(), QByteArray(report).replace("\r\n", "\n"));
    QCOMPARE(readFile(desk.folders.inWork("resultmlptrain.txt")), report);
    QCOMPARE(readFile(desk.folders.inWork("resultmlptrain.wts")),
             readFile(desk.folders.inScratch("result.wts")));
    // flag.txt is gone once the run has ended.
    QVERIFY(!QFile::exists(desk.folders.inScratch("flag.txt")));
    QCOMPARE(desk.main.statusPanelTexts().at(1), "Training Data is:  " + data);
    // A finished training offers its graph, so the button is both shown and enabled.
    QVERIFY(desk.main.showGraphButton()->isVisible() && desk.main.showGraphButton()->isEnabled());
    QCOMPARE(buttonCaptioned(dialog, "Close")->isEnabled(), true);

    desk.main.showGraph();
    auto* graph = desk.main.findChild<MsePlotWindow*>("graph");
    QVERIFY(graph);
    // There is one point per iteration, numbered from 1.
    QCOMPARE(graph->points().mse.size(), std::size_t(30));
    QCOMPARE(graph->points().x.front(), 1.0);
    QCOMPARE(graph->captions().title, QString("MSE vs ITERATION PLOT FOR OWO-HWO ALGORITHM"));
}

void MlpDialogTest::aCheckLeavesTheFocusInTheFirstEmptyField() {
    MlpDesk desk;
    ToolDialog* dialog = desk.open("MlpOWO_HWO");
    buttonCaptioned(dialog, "Start")->click();
    // Start with nothing filled puts the focus in the data box. Once data, inputs and outputs are
    // filled, Start moves it to the first empty list, Hidden. Each click gives one message.
    QCOMPARE(dialog->focusWidget(), child<QLineEdit>(dialog, "DataForOWO_HWO"));
    browseFor(desk, dialog, kTraining);
    setList(dialog, "ComboForInput", "4");
    setList(dialog, "ComboForOutput", "3");
    buttonCaptioned(dialog, "Start")->click();
    QCOMPARE(dialog->focusWidget(), child<QComboBox>(dialog, "ComboForHidden"));
    QCOMPARE(desk.answers.messages.size(), 2);
}

// regression.tra holds 7 numbers a line: 3 inputs and 5 outputs do not fit, and the
// question names both figures; "No" starts nothing.
void MlpDialogTest::countsThatDoNotFitTheFileAreAskedAbout() {
    // Both dialogs that take input and output counts check them against the data file before
    // writing the job.
    for (const QString form : {"MlpOWO_HWO", "FormSizingMlp"}) {
        MlpDesk desk;
        desk.answers.answer = false;
        ToolDialog* dialog = desk.open(form);
        browseFor(desk, dialog, kTraining);
        // Every list gets 5, so the outputs are 5; then the inputs are set to 3.
        for (QComboBox* list : dialog->findChildren<QComboBox*>()) list->setEditText("5");
        setList(dialog, form == "MlpOWO_HWO" ? "ComboForInput" : "Inputs", "3");
        QSignalSpy done(&dialog->run(), &ToolRun::done);
        buttonCaptioned(dialog, "Start")->click();
        QCOMPARE(desk.answers.questions,
                 QStringList{"regression.tra has 7 numbers on each of 1000 lines, but 3 inputs "
                             "and 5 outputs make 8 a line. Start anyway?"});
        // Declining this question emits no done at all and writes no job, unlike declining the
        // confirmation.
        QVERIFY(done.isEmpty());
        QVERIFY(!ToolRun::active());
        QVERIFY(!QFile::exists(desk.folders.inScratch("temp.txt")));
    }
    // describeCounts on its own: a range of 4 to 7 numbers over 1000 lines is described as
    // follows.
    QCOMPARE(form::describeCounts({4, 7, 1000, false, {}, 0}),
             QString("4 to 7 numbers on each of the first 1000 lines"));
}

void MlpDialogTest::sizingEndsWithTheHiddenUnitsPlot() {
    MlpDesk desk;
    ToolDialog* dialog = desk.open("FormSizingMlp");
    QCOMPARE(dialog->windowTitle(), QString("Sizing MLP"));
    browseFor(desk, dialog, kTraining);
    setList(dialog, "Inputs", "4");
    setList(dialog, "Outputs", "3");
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    buttonCaptioned(dialog, "Start")->click();
    QVERIFY(dialog->run().progressWindow());
    QCOMPARE(dialog->run().progressWindow()->windowTitle(), QString("Please Wait........"));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(done), RunOutcome::Ended);
    QVERIFY2(desk.answers.messages.isEmpty(), qPrintable(desk.answers.messages.join('\n')));
    // The sizing job has fixed third and fourth lines after the data file and counts: 12 unpadded
    // and 1 padded.
    QCOMPARE(desk.job(), (kTraining + "\r\n 4 \r\n 3 \r\n12\r\n 1 \r\n").toUtf8());
    QCOMPARE(readFile(desk.folders.inWork("netwidthresult.txt")),
             readFile(desk.folders.inScratch("result.txt")));
    QVERIFY(desk.main.resultsText().contains("MLP Network Size Prediction"));

    desk.main.showGraph();
    auto* sizing = desk.main.findChild<MsePlotWindow*>("mlpSizegraphFrm");
    QVERIFY(sizing);
    QVERIFY(sizing->message().isEmpty());
    QVERIFY(sizing->points().mse.size() > 1);
    // Sizing points start at 0 hidden units, unlike training's iterations, which start at 1.
    QCOMPARE(sizing->points().x.front(), 0.0);
    QCOMPARE(sizing->view().xTicks.front().text, QString("0"));
    // Viewed once, the plot stays on offer while the pane shows this run.
    QVERIFY(!desk.main.showGraphButton()->isHidden());
    sizing->close();
    // QTRY_VERIFY keeps processing events until the closed window is no longer a child; showGraph
    // must then build it again.
    QTRY_VERIFY(!desk.main.findChild<MsePlotWindow*>("mlpSizegraphFrm"));
    desk.main.showGraph();
    QVERIFY(desk.main.findChild<MsePlotWindow*>("mlpSizegraphFrm"));
}

void MlpDialogTest::pruningOfWeightsFromOtherDataIsRefusedOnce() {
    MlpDesk desk;
    // The network has 3 hidden units and is trained on regression.tra. other.tra holds the same
    // numbers under another name.
    const QString weights = desk.trainNetwork(3, "net.wts");
    QVERIFY(!weights.isEmpty());
    const QString other = desk.folders.inWork("other.tra");
    QVERIFY(QFile::copy(kTraining, other));
    ToolDialog* dialog = desk.open("FormMLPPruning");
    QCOMPARE(dialog->windowTitle(), QString("MLP Pruning "));
    // The padded path is trimmed in the job.
    child<QLineEdit>(dialog, "TrainingData")->setText(" " + other + " ");
    child<QLineEdit>(dialog, "TrainedWeights")->setText(weights);
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    buttonCaptioned(dialog, "Start")->click();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(done), RunOutcome::Refused);
    // The second argument of done is the flag value the tool ended with.
    QCOMPARE(done.at(0).at(1).toInt(), -10);
    // The pruning job ends with -1 after the data and weights.
    QCOMPARE(desk.job(), (other + "\r\n" + weights + "\r\n-1\r\n").toUtf8());
    QCOMPARE(desk.answers.messages,
             QStringList({"The Training data does not match the Weights file!"}));
    QCOMPARE(desk.answers.questions, QStringList({"Are you sure you want to start training?"}));
    // After the refusal the dialog can be edited again and nothing is copied to the working
    // folder.
    QVERIFY(buttonCaptioned(dialog, "Start")->isEnabled());
    QVERIFY(child<QLineEdit>(dialog, "TrainingData")->isEnabled());
    QVERIFY(!QFile::exists(desk.folders.inWork("resultprune.txt")));
}

void MlpDialogTest::pruningThenSavingLeavesNumberedCopies() {
    MlpDesk desk;
    const QString weights = desk.trainNetwork(5, "net.wts");
    QVERIFY(!weights.isEmpty());
    // flagmlpsize.txt starts at 1 and must read 0 after pruning.
    writeFile(desk.folders.inScratch("flagmlpsize.txt"), "1");
    auto* pruning = qobject_cast<MlpPruningDialog*>(desk.open("FormMLPPruning"));
    QVERIFY(pruning);
    child<QLineEdit>(pruning, "TrainingData")->setText(kTraining);
    child<QLineEdit>(pruning, "TrainedWeights")->setText(weights);
    QSignalSpy pruned(&pruning->run(), &ToolRun::done);
    buttonCaptioned(pruning, "Start")->click();
    QTRY_COMPARE_WITH_TIMEOUT(pruned.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(pruned), RunOutcome::Ended);
    QVERIFY2(desk.answers.messages.isEmpty(), qPrintable(desk.answers.messages.join('\n')));
    // Both questions get Yes: first the run, then the pruned network, which leaves the save dialog
    // open for the checks below.
    QCOMPARE(desk.answers.questions, QStringList({"Are you sure you want to start training?",
                                                  "Do you like to creat a pruned network?"}));
    QCOMPARE(desk.answers.titles.last(), QString("MLP Pruning"));
    QCOMPARE(readFile(desk.folders.inWork("resultprune.txt")),
             readFile(desk.folders.inScratch("result.txt")));
    QVERIFY(readFile(desk.folders.inWork("resultprune.wts")).startsWith("regression.tra"));
    QCOMPARE(desk.main.msePlotCaptions().title, QString("MLP Pruning MSE vs No of Basis Function"));
    QCOMPARE(readFile(desk.folders.inScratch("flagmlpsize.txt")), QByteArray("0"));

    // The plot numbers its points as the table does, 0 to 5 hidden units.
    std::vector<double> tableUnits;
    // The errors are parsed as float so they compare exactly with the values the plot holds.
    std::vector<float> tableErrors;
    // Table rows are lines whose first word is an integer and whose second is a number with a
    // decimal point; headers and other lines are skipped.
    for (const QString& line :
         QString::fromLocal8Bit(readFile(desk.folders.inWork("resultprune.txt"))).split('\n')) {
        const QStringList words = line.simplified().split(' ');
        bool unit = false, error = false;
        const int h = words.value(0).toInt(&unit);
        const float e = words.value(1).toFloat(&error);
        if (unit && error && words.value(1).contains('.')) {
            tableUnits.push_back(h);
            tableErrors.push_back(e);
        }
    }
    QCOMPARE(tableUnits, (std::vector<double>{0, 1, 2, 3, 4, 5}));
    desk.main.showGraph();
    auto* graph = desk.main.findChild<MsePlotWindow*>("graph");
    QVERIFY(graph);
    QCOMPARE(graph->points().x, tableUnits);
    QCOMPARE(graph->points().mse, tableErrors);
    graph->close();

    // "Yes": the save dialog, with "1" in the flag file in place of the pruning's end value.
    SaveWeightsDialog* save = pruning->saveDialog();
    QVERIFY(save && save->isVisible());
    QCOMPARE(save->windowTitle(), QString("Save Weights"));
    QCOMPARE(readFile(desk.folders.inScratch("flag.txt")), QByteArray("1"));
    setList(save, "HiddenUnits", "4");
    QSignalSpy saved(&save->run(), &ToolRun::done);
    buttonCaptioned(save, "Save")->click();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(saved), RunOutcome::Ended);
    // The save job names the original weights file, not resultprune.wts, and gives the hidden
    // units unpadded.
    QCOMPARE(desk.job(), (kTraining + "\r\n" + weights + "\r\n4\r\n").toUtf8());
    const QByteArray network = readFile(desk.folders.inWork("resultprune4.wts"));
    // The first four lines of the saved network are the data file name, 4, 3 and the kept hidden
    // units, 4. CR is stripped before comparing.
    QCOMPARE(network.split('\n').mid(0, 4).join('\n').replace("\r", ""),
             QByteArray("regression.tra\n4\n3\n4"));
    QCOMPARE(readFile(desk.folders.inWork("resultprune4.txt")),
             readFile(desk.folders.inScratch("result.txt")));
    // The pruning's own copy survives the save, and the save dialog hides after it succeeds.
    QVERIFY(QFile::exists(desk.folders.inWork("resultprune.wts")));
    QVERIFY(!save->isVisible());
    QCOMPARE(desk.main.statusPanelTexts().at(1), "Training Data is:  " + kTraining);
    QCOMPARE(desk.main.savedFilesText(), "Saved: " + desk.folders.inWork("resultprune4.txt") +
                                             ", " + desk.folders.inWork("resultprune4.wts"));

    // A second save from the dialog: the first save's end value must not end its wait.
    pruning->saveDialog()->show();
    // The same dialog, shown again, saves with 2 hidden units.
    setList(save, "HiddenUnits", "2");
    buttonCaptioned(save, "Save")->click();
    // The spy now counts two, so the second outcome is read at index 1.
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 2, kRunTimeoutMs);
    QCOMPARE(outcomeOf(saved, 1), RunOutcome::Ended);
    QVERIFY(readFile(desk.folders.inWork("resultprune2.wts"))
                .replace("\r", "")
                .startsWith("regression.tra\n4\n3\n2\n"));
}

void MlpDialogTest::savingMoreHiddenUnitsThanTheNetworkHasEndsTheWait() {
    MlpDesk desk;
    // The network has 3 hidden units and the save asks for 4.
    const QString weights = desk.trainNetwork(3, "net.wts");
    QVERIFY(!weights.isEmpty());
    auto* pruning = qobject_cast<MlpPruningDialog*>(desk.open("FormMLPPruning"));
    child<QLineEdit>(pruning, "TrainingData")->setText(kTraining);
    child<QLineEdit>(pruning, "TrainedWeights")->setText(weights);
    QSignalSpy pruned(&pruning->run(), &ToolRun::done);
    buttonCaptioned(pruning, "Start")->click();
    QTRY_COMPARE_WITH_TIMEOUT(pruned.size(), 1, kRunTimeoutMs);
    SaveWeightsDialog* save = pruning->saveDialog();
    QVERIFY(save);
    setList(save, "HiddenUnits", "4");
    QSignalSpy saved(&save->run(), &ToolRun::done);
    buttonCaptioned(save, "Save")->click();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, kRunTimeoutMs);
    // The tool stops on its own check. The message carries the tool's text, and the dialog stays
    // open with Save enabled for another try.
    QCOMPARE(outcomeOf(saved), RunOutcome::Stopped);
    QCOMPARE(desk.answers.messages.size(), 1);
    QVERIFY2(desk.answers.messages[0].contains("stopped without finishing") &&
                 desk.answers.messages[0].contains("BIGGER THAN 'Nh'"),
             qPrintable(desk.answers.messages[0]));
    QVERIFY(save->isVisible());
    QVERIFY(buttonCaptioned(save, "Save")->isEnabled());
    QVERIFY(!QFile::exists(desk.folders.inWork("resultprune4.wts")));
}

void MlpDialogTest::refusedSaveShowsThePruningDialogOnlyForMinusTwo_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("pruningShown");
    QTest::newRow("-2") << -2 << true;
    QTest::newRow("-10") << -10 << false;
}

// The real netshrink refuses with -10 only; a stand-in plays both refusals: its
// job "end V 3" writes 3, then V.
void MlpDialogTest::refusedSaveShowsThePruningDialogOnlyForMinusTwo() {
    QFETCH(int, value);
    QFETCH(bool, pruningShown);
    MlpDesk desk;
    QTemporaryDir tools;
    // A symbolic link named netshrink in a temporary folder runs stubtool, and
    // setFrontendProgramFolder makes the dialogs start their tools from that folder.
    QVERIFY(QFile::link(QString(STUB_DIR) + "/stubtool", tools.filePath("netshrink")));
    setFrontendProgramFolder(toPath(tools.path()));
    auto* pruning = qobject_cast<MlpPruningDialog*>(desk.open("FormMLPPruning"));
    // The pruning dialog is hidden first, so its visibility afterwards shows whether the refusal
    // brought it back.
    pruning->hide();
    // A save dialog built straight on the main window and the pruning dialog, with no pruning run.
    SaveWeightsDialog save(desk.main, *pruning);
    // These two strings become the job's first two lines, so stubtool's job reads end, the value,
    // then 3.
    save.setPrunedNetwork("end", QString::number(value));
    save.show();
    setList(&save, "HiddenUnits", "3");
    QSignalSpy saved(&save.run(), &ToolRun::done);
    buttonCaptioned(&save, "Save")->click();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(saved), RunOutcome::Refused);
    QCOMPARE(desk.answers.messages,
             QStringList({"The Training data does not match the Weights file!"}));
    // Only -2 shows the pruning dialog again. Both values give the same message and leave the save
    // dialog up.
    QCOMPARE(pruning->isVisible(), pruningShown);
    QVERIFY(save.isVisible());
    QVERIFY(!QFile::exists(desk.folders.inWork("resultprune3.txt")));
}

void MlpDialogTest::testingAndProcessingRunEndToEnd() {
    MlpDesk desk;
    const QString weights = desk.trainNetwork(3, "net.wts");
    QVERIFY(!weights.isEmpty());

    ToolDialog* testing = desk.open("FormFornetscore");
    QCOMPARE(testing->windowTitle(), QString("MLP Testing Program"));
    // The trailing spaces are trimmed in the job.
    child<QLineEdit>(testing, "TestingFile")->setText(kTesting + "  ");
    child<QLineEdit>(testing, "WeightsFile")->setText(weights);
    QSignalSpy tested(&testing->run(), &ToolRun::done);
    buttonCaptioned(testing, "Start")->click();
    QTRY_COMPARE_WITH_TIMEOUT(tested.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(tested), RunOutcome::Ended);
    QCOMPARE(desk.job(), (kTesting + "\r\n" + weights + "\r\n").toUtf8());
    QCOMPARE(desk.answers.questions.last(), QString("Are you sure you want to start ?"));
    QCOMPARE(readFile(desk.folders.inWork("resultnetscore.txt")),
             readFile(desk.folders.inScratch("result.txt")));
    QCOMPARE(desk.main.statusPanelTexts().at(1), "Testing Data is:  " + kTesting);
    // Testing shows the graph button but leaves it disabled.
    QVERIFY(desk.main.showGraphButton()->isVisible() && !desk.main.showGraphButton()->isEnabled());
    QVERIFY(buttonCaptioned(testing, "Close")->isEnabled());

    ToolDialog* processing = desk.open("FormFornetapply");
    QCOMPARE(processing->windowTitle(), QString("Process data using trained MLP"));
    child<QLineEdit>(processing, "InputFile")->setText(kTesting);
    child<QLineEdit>(processing, "WeightsFile")->setText(weights);
    setList(processing, "DesiredOutputs", "Yes");
    QSignalSpy processed(&processing->run(), &ToolRun::done);
    buttonCaptioned(processing, "Start")->click();
    QTRY_COMPARE_WITH_TIMEOUT(processed.size(), 1, kRunTimeoutMs);
    QCOMPARE(outcomeOf(processed), RunOutcome::Ended);
    QVERIFY2(desk.answers.messages.isEmpty(), qPrintable(desk.answers.messages.join('\n')));
    QCOMPARE(desk.job(), (kTesting + "\r\n" + weights + "\r\n 1 \r\n").toUtf8());
    QCOMPARE(desk.answers.questions.last(), QString("Are you sure you want to start processing?"));
    const QByteArray report = readFile(desk.folders.inScratch("result.txt"));
    QCOMPARE(readFile(desk.folders.inWork("resultnetapply.txt")), report);
    QCOMPARE(desk.main.resultsText().toUtf8(), QByteArray(report).replace("\r\n", "\n"));
    QCOMPARE(desk.main.statusPanelTexts().at(1), "The Data is:  " + kTesting);
    QVERIFY(!desk.main.showGraphButton()->isEnabled());
}

void MlpDialogTest::processingAnswerBecomesTheSwitch_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("line");
    // Only the exact text Yes gives the padded 1; No and a lowercase yes both give 0.
    QTest::newRow("Yes") << "Yes" << QByteArray(" 1 ");
    QTest::newRow("No") << "No" << QByteArray(" 0 ");
    QTest::newRow("anything else") << "yes" << QByteArray(" 0 ");
}

void MlpDialogTest::processingAnswerBecomesTheSwitch() {
    QFETCH(QString, answer);
    QFETCH(QByteArray, line);
    MlpDesk desk;
    // The confirmation is declined, but the job and the flag are written before it. No tool runs,
    // so the input and weights files only have to exist.
    desk.answers.answer = false;
    ToolDialog* processing = desk.open("FormFornetapply");
    const QString input = desk.folders.inWork("in.txt");
    const QString weights = desk.folders.inWork("net.wts");
    writeFile(input, "1 2\n");
    writeFile(weights, "1\n");
    child<QLineEdit>(processing, "InputFile")->setText(input);
    child<QLineEdit>(processing, "WeightsFile")->setText(weights);
    setList(processing, "DesiredOutputs", answer);
    buttonCaptioned(processing, "Start")->click();
    QCOMPARE(desk.job(), (input + "\r\n" + weights + "\r\n").toUtf8() + line + "\r\n");
    // flag.txt holds 0 once the job is written.
    QCOMPARE(readFile(desk.folders.inScratch("flag.txt")), QByteArray("0"));
}

// The window's figures come from netapply's rows and agree with its own total error.
void MlpDialogTest::processingWithDesiredOutputsOffersDiagnostics() {
    MlpDesk desk;
    const QString weights = desk.trainNetwork(3, "net.wts");
    QVERIFY(!weights.isEmpty());
    ToolDialog* processing = desk.open("FormFornetapply");
    child<QLineEdit>(processing, "InputFile")->setText(kTesting);
    child<QLineEdit>(processing, "WeightsFile")->setText(weights);
    // Runs netapply with the given answer and waits until it has ended.
    auto process = [&](const QString& desired) {
        setList(processing, "DesiredOutputs", desired);
        QSignalSpy done(&processing->run(), &ToolRun::done);
        buttonCaptioned(processing, "Start")->click();
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
        QCOMPARE(outcomeOf(done), RunOutcome::Ended);
    };
    process("Yes");
    QPushButton* diagnostics = desk.main.diagnosticsButton();
    // Visibility is judged relative to the main window, not to the screen.
    QVERIFY(diagnostics->isVisibleTo(&desk.main));
    const QString report = QString::fromLocal8Bit(readFile(desk.folders.inScratch("result.txt")));
    // The tool's own total error, taken from the number after the tab in its report.
    const auto own = QRegularExpression(R"(The total Error is: \t([0-9.]+))").match(report);
    QVERIFY(own.hasMatch());

    diagnostics->click();
    auto* window = qobject_cast<DiagnosticsWindow*>(desk.main.diagnosticsWindow());
    QVERIFY(window);
    QCOMPARE(window->parentWidget(), &desk.main);
    QVERIFY(!window->isModal());
    QCOMPARE(window->diagnostics().outputs.size(), size_t(3));
    // There is one row for each line of regression.tes.
    QCOMPARE(window->diagnostics().rows, size_t(readFile(kTesting).count('\n')));
    const double tool = own.captured(1).toDouble();
    // The tolerance is 1e-5 plus a relative 1e-4; for a total of 0.2 that is 3e-5.
    QVERIFY2(std::abs(window->figure("Total error").toDouble() - tool) <= 1e-5 + tool * 1e-4,
             qPrintable(window->figure("Total error") + " against " + own.captured(1)));
    double added = 0;
    // Each of the three outputs has its own MSE, and their sum must match the total within the
    // same tolerance. R² is filled while Accuracy stays empty.
    for (int output = 2; output >= 0; --output) {
        window->showOutput(output);
        added += window->figure("MSE").toDouble();
        QVERIFY(!window->figure("R²").isEmpty());
        QVERIFY2(window->figure("Accuracy").isEmpty(), "regression outputs are no classes");
    }
    QVERIFY(std::abs(added - tool) <= 1e-5 + tool * 1e-4);

    // Saving a picture asks before replacing a file.
    const QString picture = desk.folders.inWork("scatter.png");
    // The same answer serves the save chooser. The first save writes a picture wider than 100
    // pixels; a second save to that path is asked about and answered No.
    desk.answers.fileToOpen = picture;
    window->findChild<QPushButton*>("saveScatter")->click();
    QVERIFY(QImage(picture).width() > 100);
    desk.answers.questions.clear();
    desk.answers.answer = false;
    window->findChild<QPushButton*>("saveResiduals")->click();
    QCOMPARE(desk.answers.questions, QStringList(picture + " exists. Replace it?"));
    // Back to Yes for the runs that follow.
    desk.answers.answer = true;

    // Processing without desired outputs has nothing to diagnose; the window of the
    // earlier run stays as it was.
    process("No");
    // Without desired outputs the button hides, yet the open window keeps the figures for its 3
    // outputs.
    QVERIFY(!diagnostics->isVisibleTo(&desk.main));
    QCOMPARE(window->diagnostics().outputs.size(), size_t(3));

    // The button belongs to the report in the pane: a run that fails leaves both,
    // and anything else shown in the pane takes the button away.
    process("Yes");
    QVERIFY(diagnostics->isVisibleTo(&desk.main));
    // A prepareForRun and showAfterRun pair keeps the button; loading another file into the pane
    // with showResultsFile hides it.
    desk.main.prepareForRun(false);
    desk.main.showAfterRun(true, GraphButton::Unchanged);
    QVERIFY(diagnostics->isVisibleTo(&desk.main));
    QVERIFY(desk.main.showResultsFile(toPath(kTesting)));
    QVERIFY(!diagnostics->isVisibleTo(&desk.main));
}

QTEST_MAIN(MlpDialogTest)
#include "frontend_mlp_dialog_test.moc"
