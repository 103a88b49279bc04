// The data utility dialogs and the histogram window driven as a user would,
// offscreen, with the real tools on the example data: their checks, the job files
// they write, and what they leave in the results pane and the working directory.
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "frontend/dialogs/registry.h"
#include "frontend/dialogs/utilities/histogram.h"
#include "frontend/dialogs/utilities/import.h"
#include "frontend/plots/histogramplot.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/jobtext.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/tooldialog.h"
#include "tests/frontend/desk.h"

using namespace tarnova;
using namespace tarnova::testing;

// Q_DECLARE_METATYPE lets a RunOutcome ride in a QVariant, which is how QSignalSpy stores the
// argument of ToolRun::done and how value<RunOutcome>() reads it back; initTestCase registers the
// type at run time as well.
Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

// The longest wait for one tool run, in milliseconds; a run not done by then makes runToTheEnd
// return RunOutcome::Busy instead of blocking the test.
constexpr int kRunTimeoutMs = 60000;
// Both macros are supplied at build time: the tools and the help text files are read from the bin
// folder, the sample data from the examples folder.
const QString kBin = TARNOVA_BIN_DIR;
const QString kExamples = EXAMPLES_DIR;
// Four inputs plus three outputs is why the tests type "7" wherever a column count of this file is
// asked for.
const QString kRegression = kExamples + "/regression.tra";  // 1000 patterns, 4 inputs, 3 outputs

// Returns false as soon as any of the seven listed programs is missing from the bin folder or not
// executable; initTestCase then skips the whole class rather than letting every test fail on a
// tool that cannot start.
bool toolsAreBuilt() {
    for (const char* tool :
         {"count", "dropfields", "combine", "split", "colstats", "seriesfmt", "colbins"})
        if (!QFileInfo(kBin + "/" + tool).isExecutable()) return false;
    return true;
}

// The utility dialogs alone, so that each test shows they need nothing else.
struct UtilityDesk : Desk {
    UtilityDesk() : Desk(registerUtilityDialogs) {}
};

// Takes the first push button, in findChildren order, whose text equals the caption exactly. A
// missing button ends the run through qFatal instead of returning null, so callers can chain
// ->click() straight away.
QPushButton* button(QWidget* dialog, const QString& caption) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    qFatal("no button %s", qPrintable(caption));
}

// Types `text` into the box or list of that name; "@browse" before a path chooses
// the path with the "Browse" button next to the box instead.
void fill(Desk& desk, QWidget* dialog, const QString& name, const QString& text) {
    // Combo boxes are looked up first, so a combo and a line edit with the same object name would
    // resolve to the combo; setEditText changes only the typed text and picks no list entry.
    if (auto* list = dialog->findChild<QComboBox*>(name)) {
        list->setEditText(text);
        return;
    }
    auto* box = dialog->findChild<QLineEdit*>(name);
    if (!box) qFatal("no control %s", qPrintable(name));
    // "@browse " is eight characters, so mid(8) leaves the bare path. It becomes the canned answer
    // of the open-file prompt, and then the first button captioned "Browse" is clicked, whichever
    // box that button belongs to.
    if (text.startsWith("@browse ")) {
        desk.answers.fileToOpen = text.mid(8);
        button(dialog, "Browse")->click();
    } else {
        // The text is set exactly as given, leading and trailing spaces included; several tests
        // rely on this to see whether a dialog trims a value or pads it in the job file.
        box->setText(text);
    }
}

using Fields = std::vector<std::pair<QString, QString>>;

// Pairs are applied in order, so a later pair with the same name overwrites an earlier one; the
// colstats row that types a missing file over a browsed path depends on this.
void fillAll(Desk& desk, QWidget* dialog, const Fields& fields) {
    for (const auto& [name, text] : fields) fill(desk, dialog, name, text);
}

// Only these three form names start with "Start"; every other name gets "OK", so the import tests
// pass their "Start" caption to runToTheEnd directly.
QString startCaption(const QString& formName) {
    return formName == "FormForCount" || formName == "FormForDelete" ||
                   formName == "FormForSerialData"
               ? "Start"
               : "OK";
}

// Fills the dialog, answers "No" to the confirmation and returns the job file the
// dialog wrote (the tools may replace it with their report once they have run).
QByteArray jobWithoutRunning(Desk& desk, const QString& formName, const Fields& fields) {
    ToolDialog* dialog = desk.open(formName);
    fillAll(desk, dialog, fields);
    // With the desk's answer set to false, the confirmation question is answered "No" and no tool
    // starts. The answer goes back to true right after the click, so later questions in the same
    // test are answered "Yes" unless a test says otherwise.
    desk.answers.answer = false;
    button(dialog, startCaption(formName))->click();
    desk.answers.answer = true;
    return desk.job();
}

// Starts the dialog's tool and waits for the end of its run.
RunOutcome runToTheEnd(ToolDialog* dialog, const QString& startButton) {
    // The spy is attached before the click so that a done signal emitted while the click is still
    // being handled is not missed.
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    button(dialog, startButton)->click();
    // qWaitFor keeps the event loop turning while it polls, which is what lets the run deliver its
    // signals. On timeout, Busy is returned as the marker, so a test expecting Ended fails with
    // that value.
    if (!QTest::qWaitFor([&] { return done.size() > 0; }, kRunTimeoutMs)) return RunOutcome::Busy;
    // The first emission of done and its first argument, the run's outcome.
    return done.at(0).at(0).value<RunOutcome>();
}

// Counts newline bytes only, so a last line with no trailing newline is not counted: "a\nb" gives
// 1, "a\nb\n" gives 2.
int linesOf(const QString& file) { return int(readFile(file).count('\n')); }

// Joins with CRLF and ends the last line with CRLF too: {"a", "b"} gives "a\r\nb\r\n". An empty
// last element, as in the histogram job, yields a final empty line: {"10", ""} gives "10\r\n\r\n".
QByteArray crlf(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toLocal8Bit(); }

}  // namespace

// QTest runs the private slots in the order they are declared, and each xxx_data slot supplies the
// rows for the slot of the same name. Every test builds its own UtilityDesk, so answers, dialogs
// and folders start empty each time.
class UtilityDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void checksStopTheStartInTheirOrder_data();
    void checksStopTheStartInTheirOrder();
    void helpLoadsEachDialogsText();
    void countShowsItsReportAndKeepsACopy();
    void deleteWritesTheColumnListAsTyped();
    void deleteReplacesAUsersFileOnlyWhenAsked();
    void combineWritesNineLinesAndShowsTheJobFile();
    void splitWritesItsRatioAndHidesUntilItsMenuCommand();
    void splitThatFailsComesBackWithTheToolsMessage();
    void colstatsTakesTheBrowsedPathInQuotes();
    void serialDataWritesItsTrainingFile();
    void histogramWithoutBinsWritesAnEmptyLine();
    void histogramDrawsTheToolsCountsAndClears();
    void histogramCloseEmptiesTheMainWindow();
    void importPreviewsChoosesAndReordersColumns();
    void importRefusesACellThatIsNotANumber();
};

// Runs once before every other slot, so a QSKIP here skips the entire class. The runtime
// registration complements the Q_DECLARE_METATYPE above for queued signal arguments and the spies.
void UtilityDialogsTest::initTestCase() {
    qRegisterMetaType<RunOutcome>();
    if (!toolsAreBuilt()) QSKIP("the data utilities and colbins are not built");
}

// Each row gives a form, the fields to fill and the single message expected. The rows for one form
// go from the emptiest upward, each adding the field the previous row's message asked for, so
// together they fix the order in which that form's checks run.
void UtilityDialogsTest::checksStopTheStartInTheirOrder_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("message");
    const QString data = kRegression;
    // Fills both column counts and both combined counts so the count check passes and the
    // file-name checks behind it can be reached.
    const Fields combineLists = {
        {"columns1", "7"}, {"columns2", "7"}, {"combinedCount1", "1"}, {"combinedCount2", "1"}};
    // Takes a by value, so combineLists itself is never changed. The appended pairs come last and,
    // through fill's ordering, override earlier ones: combinedCount2 "1" becomes "0".
    auto plus = [](Fields a, const Fields& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    QTest::newRow("count: no file")
        << "FormForCount" << Fields{} << "You must input the Data File  !";
    QTest::newRow("count: no list") << "FormForCount" << Fields{{"inputFile", data}}
                                    << "Please input the No. of Inputs/Outputs!";
    QTest::newRow("count: a list that is not a number")
        << "FormForCount" << Fields{{"inputFile", data}, {"inputs", "4"}, {"outputs", "3x"}}
        << "Please input the No. of Inputs/Outputs!";
    // The path is typed with spaces around it, and the expected message names it without them, so
    // the dialog trims before it tests whether the file exists.
    QTest::newRow("count: a file that is not there")
        << "FormForCount"
        << Fields{{"inputFile", " /no/such.tra "}, {"inputs", "4"}, {"outputs", "3"}}
        << "File not found: /no/such.tra";
    QTest::newRow("delete: no output")
        << "FormForDelete" << Fields{{"inputFile", data}} << "You must input the Out Data File  !";
    QTest::newRow("delete: no list")
        << "FormForDelete" << Fields{{"inputFile", data}, {"outputFile", "o"}}
        << "Please input the No. of Inputs/Outputs!";
    // All counts are filled but deletedColumns is left blank, which is what the last delete check
    // reports.
    QTest::newRow("delete: no columns")
        << "FormForDelete"
        << Fields{{"inputFile", data}, {"outputFile", "o"}, {"columns", "7"}, {"deletedCount", "1"}}
        << "You must input the column you want to delete!";
    QTest::newRow("combine: untouched")
        << "FormCombine" << Fields{} << "Please input the No. of Column!!!";
    QTest::newRow("combine: a list typed as 0")
        << "FormCombine" << plus(combineLists, {{"combinedCount2", "0"}})
        << "Please input the No. of Column!!!";
    QTest::newRow("combine: no first file")
        << "FormCombine" << combineLists << "You must input File Name 1!";
    QTest::newRow("combine: no second file")
        << "FormCombine" << plus(combineLists, {{"fileName1", data}})
        << "You must input File Name 2!";
    QTest::newRow("combine: no combined name")
        << "FormCombine" << plus(combineLists, {{"fileName1", data}, {"fileName2", data}})
        << "You must input the Combined File Name!";
    // "Ration" is the dialog's message text as shown and is compared verbatim.
    QTest::newRow("split: untouched")
        << "FormForSplit" << Fields{} << "Please input the No. of Column/Ration!!!";
    QTest::newRow("split: a ratio that is not a number")
        << "FormForSplit" << Fields{{"columns", "7"}, {"ratio", "seventy"}}
        << "Please input the No. of Column/Ration!!!";
    QTest::newRow("split: no input file")
        << "FormForSplit" << Fields{{"columns", "7"}, {"ratio", "70"}}
        << "You must input the Data File  !";
    QTest::newRow("split: training name left as it was")
        << "FormForSplit" << Fields{{"columns", "7"}, {"ratio", "70"}, {"inputFile", data}}
        << "You must input the File Name of the Training data!";
    QTest::newRow("split: testing name left as it was")
        << "FormForSplit"
        << Fields{{"columns", "7"}, {"ratio", "70"}, {"inputFile", data}, {"trainingFile", "t"}}
        << "You must input the File Name of the Testing data!";
    // The browse sets the box, and the second inputFile pair then types a missing path over it;
    // the message must name the typed path, not the browsed one.
    QTest::newRow("colstats: browsed, then a file that is not there typed over it")
        << "FormForcolstats"
        << Fields{{"inputFile", "@browse " + data},
                  {"inputFile", data + ".missing"},
                  {"inputs", "4"},
                  {"outputs", "3"}}
        << "File not found: " + data + ".missing";
    QTest::newRow("colstats: a list of 0")
        << "FormForcolstats"
        << Fields{{"inputFile", "@browse " + data}, {"inputs", "4"}, {"outputs", "0"}}
        << "Please input the No. of Input Or Output!";
    // No "inputs" pair is given, so that list stays blank while "outputs" holds 3.
    QTest::newRow("colstats: a blank list")
        << "FormForcolstats" << Fields{{"inputFile", "@browse " + data}, {"outputs", "3"}}
        << "Please input the No. of Input Or Output!";
    QTest::newRow("series: no series")
        << "FormForSerialData" << Fields{} << "You must input the Flat Data File  !";
    QTest::newRow("series: no storage") << "FormForSerialData" << Fields{{"seriesFile", data}}
                                        << "You must input the storage file Name!";
    QTest::newRow("series: no days")
        << "FormForSerialData" << Fields{{"seriesFile", data}, {"storageFile", "s"}}
        << "Please input the No. of days!";
    // Every histogram field except lastRow is filled, and bins keeps its default, so only the
    // missing ending row can trigger the check.
    QTest::newRow("histogram: no ending row")
        << "Histfrm"
        << Fields{{"inputFile", data}, {"columns", "7"}, {"column", "1"}, {"firstRow", "1"}}
        << "Please enter the data in all the fields.";
}

void UtilityDialogsTest::checksStopTheStartInTheirOrder() {
    QFETCH(QString, form);
    QFETCH(Fields, fields);
    QFETCH(QString, message);
    UtilityDesk desk;
    writeFile(desk.folders.inScratch("flag.txt"), "-1");
    ToolDialog* dialog = desk.open(form);
    fillAll(desk, dialog, fields);
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    button(dialog, startCaption(form))->click();
    // Exactly one message is shown, the one for this row, so checks stop at the first failure
    // instead of collecting every problem.
    QCOMPARE(desk.answers.messages, QStringList{message});
    // The histogram's error box must carry the title "Error!"; titles for the other forms are not
    // compared here.
    if (form == "Histfrm") QCOMPARE(desk.answers.titles, QStringList{"Error!"});
    QVERIFY(desk.answers.questions.isEmpty());
    // Nothing was started and no job file was written.
    QVERIFY(ToolRun::active() == nullptr);
    QVERIFY(!QFile::exists(desk.folders.inScratch("temp.txt")));
    // The dialog's controls stay Ready after a refused start, so it can be filled in and started
    // again.
    QCOMPARE(dialog->controls().state(), DialogState::Ready);
}

// For each form, the pane is cleared and the title set first, so the comparisons show that Help
// fills the pane with that form's text file and leaves the title untouched.
void UtilityDialogsTest::helpLoadsEachDialogsText() {
    UtilityDesk desk;
    const std::pair<const char*, const char*> helps[] = {
        {"FormForCount", "UTILITY_HELP.TXT"},      {"FormForDelete", "UTILITY_HELP.TXT"},
        {"FormCombine", "UTILITY_HELP.TXT"},       {"FormForSplit", "UTILITIES_HELP.TXT"},
        {"FormForcolstats", "UTILITIES_HELP.TXT"}, {"FormForSerialData", "DATA_TIME_HELP.TXT"},
        {"Histfrm", "UTILITIES_HELP.TXT"}};
    for (const auto& [form, file] : helps) {
        desk.main.clearResults();
        desk.main.setTitle("Title");
        button(desk.open(form), "Help")->click();
        // Help files live in the bin folder, and three of them are shared among the seven forms as
        // listed; the non-empty check guards against passing on two empty texts.
        const QByteArray text = readFile(kBin + "/" + file);
        QVERIFY(!text.isEmpty());
        // The file's CRLF line ends are turned into LF before comparing, since the pane text is
        // compared with plain newlines.
        QCOMPARE(desk.main.resultsText().toUtf8(), QByteArray(text).replace("\r\n", "\n"));
        QCOMPARE(desk.main.title(), QString("Title"));
    }
}

void UtilityDialogsTest::countShowsItsReportAndKeepsACopy() {
    UtilityDesk desk;
    // Spaces around the path and before " 3" check what the job file does with padding.
    const Fields fields = {
        {"inputFile", "  " + kRegression + " "}, {"inputs", "4"}, {"outputs", " 3"}};
    // The job file has the path trimmed, and each count written with one space on either side
    // whatever spacing was typed: " 3" becomes " 3 ".
    QCOMPARE(jobWithoutRunning(desk, "FormForCount", fields), crlf({kRegression, " 4 ", " 3 "}));
    QCOMPARE(desk.answers.questions, QStringList{"Are you sure you want to start?"});
    QCOMPARE(desk.answers.titles, QStringList{"Conformation"});

    // Nothing is typed again: the dialog opened here still holds what jobWithoutRunning typed, and
    // its run ends normally.
    ToolDialog* dialog = desk.open("FormForCount");
    QCOMPARE(runToTheEnd(dialog, "Start"), RunOutcome::Ended);
    QVERIFY(desk.answers.messages.isEmpty());
    QVERIFY(desk.main.resultsText().contains("Complete patterns:        1000"));
    // The run leaves a copy of its report in the work folder as resultcount.txt, byte for byte
    // equal to result.txt in the scratch folder.
    QCOMPARE(readFile(desk.folders.inWork("resultcount.txt")),
             readFile(desk.folders.inScratch("result.txt")));
    QCOMPARE(desk.main.statusPanelTexts().value(1), "Flat Data is:  " + kRegression);
    // After a count the graph button is shown but disabled, and the exit button is shown.
    QVERIFY(!desk.main.showGraphButton()->isHidden());
    QVERIFY(!desk.main.showGraphButton()->isEnabled());
    QVERIFY(!desk.main.exitButton()->isHidden());
    // flag.txt is gone from the scratch folder once the run has ended.
    QVERIFY(!QFile::exists(desk.folders.inScratch("flag.txt")));
    QCOMPARE(button(dialog, "Close")->isEnabled(), true);

    // Cancelling a dialog that ran nothing leaves this run's report and title; the
    // count dialog opened again reads "Cancel" until it runs again.
    desk.main.setTitle("Count Number of Patterns");
    // Cancelling colstats, which ran nothing, keeps the count's report and the title set just
    // before.
    button(desk.open("FormForcolstats"), "Cancel")->click();
    QVERIFY(desk.main.resultsText().contains("Complete patterns:        1000"));
    QCOMPARE(desk.main.title(), QString("Count Number of Patterns"));
    // The registry hands back the same dialog object, not a new one.
    QCOMPARE(desk.open("FormForCount"), dialog);
    QCOMPARE(button(dialog, "Cancel")->isEnabled(), true);
    // Before any run it empties what the pane shows, as always.
    button(dialog, "Help")->click();
    button(dialog, "Cancel")->click();
    QCOMPARE(desk.main.resultsText(), QString());
    QCOMPARE(desk.main.title(), QString());
}

void UtilityDialogsTest::deleteWritesTheColumnListAsTyped() {
    UtilityDesk desk;
    const QString output = desk.folders.inWork("inputs.tra");
    const Fields fields = {{"inputFile", kRegression},
                           {"outputFile", output + "  "},
                           {"columns", "7"},
                           {"deletedCount", "3"},
                           {"deletedColumns", "  5 6  7 "}};
    // Output path trimmed, counts padded to " 7 " and " 3 ", and the column list trimmed at its
    // ends but with its inner double space kept: "  5 6  7 " becomes "5 6  7".
    QCOMPARE(jobWithoutRunning(desk, "FormForDelete", fields),
             crlf({kRegression, output, " 7 ", " 3 ", "5 6  7"}));

    ToolDialog* dialog = desk.open("FormForDelete");
    QCOMPARE(runToTheEnd(dialog, "Start"), RunOutcome::Ended);
    // All 1000 patterns of regression.tra are written.
    QCOMPARE(linesOf(output), 1000);
    // The first pattern keeps its four inputs.
    const QByteArray first = readFile(output).split('\n').value(0);
    // simplified() collapses runs of whitespace so split(' ') counts the values: seven columns
    // minus the three deleted (5, 6, 7) leaves 4.
    QCOMPARE(first.simplified().split(' ').size(), 4);
    QCOMPARE(readFile(desk.folders.inWork("resultdelete.txt")),
             readFile(desk.folders.inScratch("result.txt")));
    QVERIFY(!desk.main.resultsText().isEmpty());
}

// The output is chosen with a save dialog; an existing file is replaced only after
// its question, and "No" keeps it byte for byte with nothing started.
void UtilityDialogsTest::deleteReplacesAUsersFileOnlyWhenAsked() {
    UtilityDesk desk;
    const QString notes = desk.folders.inWork("notes.txt");
    const QByteArray kept = "call the bank\r\nbuy milk\r\n";
    writeFile(notes, kept);
    QStringList dialogs;
    // The file prompts are replaced and record which kind was asked for, so the test proves the
    // input uses an open dialog and the output a save dialog, in that order.
    prompts().openFile = [&](QWidget*, const QString&, const QString&) {
        dialogs << "open";
        return kRegression;
    };
    prompts().saveFile = [&](QWidget*, const QString&, const QString&) {
        dialogs << "save";
        return notes;
    };
    ToolDialog* dialog = desk.open("FormForDelete");
    button(dialog, "Browse")->click();
    // The first "Browse" caption belongs to the input, so the output's browse button is reached by
    // its object name instead.
    dialog->findChild<QPushButton*>("browseOutput")->click();
    QCOMPARE(dialogs, (QStringList{"open", "save"}));
    fillAll(desk, dialog, {{"columns", "7"}, {"deletedCount", "3"}, {"deletedColumns", "5 6 7"}});
    QSignalSpy done(&dialog->run(), &ToolRun::done);

    desk.answers.answer = false;
    button(dialog, "Start")->click();
    // The replace question comes before the confirmation; answering "No" to it ends the start with
    // no confirmation asked, no run, no job file and the notes untouched.
    QCOMPARE(desk.answers.questions, QStringList{notes + " exists. Replace it?"});
    QVERIFY(!ToolRun::active());
    QVERIFY(done.isEmpty());
    QVERIFY(!QFile::exists(desk.folders.inScratch("temp.txt")));
    QCOMPARE(readFile(notes), kept);

    desk.answers.answer = true;
    QCOMPARE(runToTheEnd(dialog, "Start"), RunOutcome::Ended);
    // mid(1) skips the refused question; the second click asks again whether to replace and then
    // asks for confirmation.
    QCOMPARE(desk.answers.questions.mid(1),
             (QStringList{notes + " exists. Replace it?", "Are you sure you want to start?"}));
    // The user's notes are now overwritten by the 1000 remaining patterns.
    QCOMPARE(linesOf(notes), 1000);
}

void UtilityDialogsTest::combineWritesNineLinesAndShowsTheJobFile() {
    UtilityDesk desk;
    const QString second = kExamples + "/regression.tes";  // 500 patterns
    const QString combined = desk.folders.inWork("out");
    const Fields fields = {
        {"fileName1", " " + kRegression}, {"columns1", "7"},       {"combinedColumns1", " 1 2"},
        {"combinedCount1", "2"},          {"fileName2", second},   {"columns2", "7"},
        {"combinedColumns2", "5 "},       {"combinedCount2", "1"}, {"combinedFile", combined}};
    // The job keeps each count before its column list even though they are typed the other way
    // round. Lists are written as typed (" 1 2", "5 "), while file names are trimmed and counts
    // padded. ".tra" is appended to the combined name.
    QCOMPARE(
        jobWithoutRunning(desk, "FormCombine", fields),
        crlf({kRegression, " 7 ", " 2 ", " 1 2", second, " 7 ", " 1 ", "5 ", combined + ".tra"}));
    // Each dialog asks its own confirmation sentence, compared verbatim.
    QCOMPARE(desk.answers.questions, QStringList{"Are you sure you want to start training?"});

    ToolDialog* dialog = desk.open("FormCombine");
    QCOMPARE(runToTheEnd(dialog, "OK"), RunOutcome::Ended);
    QCOMPARE(linesOf(combined + ".tra"), 500);  // the shorter file ends the combined one
    // After the run the pane shows the scratch temp.txt as it stands then, with CRLF turned into
    // LF.
    QCOMPARE(desk.main.resultsText().toUtf8(),
             readFile(desk.folders.inScratch("temp.txt")).replace("\r\n", "\n"));
    // Unlike the count, combine leaves the graph button hidden.
    QVERIFY(desk.main.showGraphButton()->isHidden());
    QVERIFY(!desk.main.exitButton()->isHidden());
    // The status bar names the files read and the file written.
    QCOMPARE(desk.main.statusPanelTexts().value(1),
             "Flat Data is:  " + kRegression + ", " + second);
    // The saved-files text names the written file with its ".tra" added.
    QCOMPARE(desk.main.savedFilesText(), "Saved: " + combined + ".tra");
    QVERIFY(QDir(desk.folders.work).entryList(QDir::Files) ==
            QStringList{"out.tra"});  // nothing copied
}

void UtilityDialogsTest::splitWritesItsRatioAndHidesUntilItsMenuCommand() {
    UtilityDesk desk;
    const QString training = desk.folders.inWork("part");
    const QString testing = desk.folders.inWork("rest");
    Fields fields = {{"inputFile", kRegression},
                     {"columns", "7"},
                     {"trainingFile", training},
                     {"testingFile", " " + testing + " "},
                     {"ratio", "100"}};
    // A ratio of 100 is written as " 1 " and 70 as " .7 ": the percentage over 100, with no
    // leading zero. ".tra" is added to the training name and ".tes" to the trimmed testing name.
    QCOMPARE(jobWithoutRunning(desk, "FormForSplit", fields),
             crlf({kRegression, " 7 ", training + ".tra", testing + ".tes", " 1 "}));
    QCOMPARE(desk.answers.questions, QStringList{"Are you sure you want to start spliting?"});
    // The ratio is the last pair in fields, so back() changes only it, from "100" to "70".
    fields.back().second = "70";
    QCOMPARE(jobWithoutRunning(desk, "FormForSplit", fields),
             crlf({kRegression, " 7 ", training + ".tra", testing + ".tes", " .7 "}));

    ToolDialog* dialog = desk.open("FormForSplit");
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    button(dialog, "OK")->click();
    // Right after the click, while the run may still be going, both the dialog and the results
    // pane are hidden.
    QVERIFY(dialog->isHidden());
    QVERIFY(desk.main.resultsPane()->isHidden());
    QVERIFY(QTest::qWaitFor([&] { return done.size() > 0; }, kRunTimeoutMs));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    // 70 percent of the 1000 patterns go to training and the other 300 to testing.
    QCOMPARE(linesOf(training + ".tra"), 700);
    QCOMPARE(linesOf(testing + ".tes"), 300);
    QVERIFY(!desk.main.resultsPane()->isHidden());
    QCOMPARE(desk.main.resultsText().toUtf8(),
             readFile(desk.folders.inScratch("temp.txt")).replace("\r\n", "\n"));
    QVERIFY(dialog->isHidden());  // it stays away after its run

    // Opened again from its menu it is ready for a new run.
    desk.main.menuAction({"&Utilities", "&Utilities and Tools", "&Split File"})->trigger();
    QVERIFY(dialog->isVisible());
    QCOMPARE(button(dialog, "Cancel")->isEnabled(), true);
}

void UtilityDialogsTest::splitThatFailsComesBackWithTheToolsMessage() {
    UtilityDesk desk;
    const QString shortFile = desk.folders.inWork("short.tra");
    // A single line of three values, while seven columns are declared, so the file holds no
    // complete pattern.
    writeFile(shortFile, "1 2 3\n");
    ToolDialog* dialog = desk.open("FormForSplit");
    fillAll(desk, dialog,
            {{"inputFile", shortFile},
             {"columns", "7"},
             {"trainingFile", desk.folders.inWork("a")},
             {"testingFile", desk.folders.inWork("b")},
             {"ratio", "50"}});
    // The tool's failure gives RunOutcome::Stopped, and its message reaches the user exactly once.
    QCOMPARE(runToTheEnd(dialog, "OK"), RunOutcome::Stopped);
    QCOMPARE(desk.answers.messages.size(), 1);
    QVERIFY2(desk.answers.messages[0].contains("no complete pattern"),
             qPrintable(desk.answers.messages[0]));
    // The dialog is back, as it was before the start, so that the job can be mended.
    QVERIFY(dialog->isVisible());
    QVERIFY(button(dialog, "OK")->isEnabled());
    QCOMPARE(dialog->controls().state(), DialogState::Ready);
}

void UtilityDialogsTest::colstatsTakesTheBrowsedPathInQuotes() {
    UtilityDesk desk;
    // The graph button is shown beforehand so that the later check can show the colstats run does
    // not hide it.
    desk.main.showGraphButton()->show();
    ToolDialog* dialog = desk.open("FormForcolstats");
    fillAll(desk, dialog,
            {{"inputFile", "@browse " + kRegression}, {"inputs", " 4"}, {"outputs", "3"}});
    QCOMPARE(dialog->findChild<QLineEdit*>("inputFile")->text(), kRegression);
    QSignalSpy done(&dialog->run(), &ToolRun::done);
    button(dialog, "OK")->click();
    QVERIFY(desk.answers.questions.isEmpty());  // no confirmation
    // Unlike the padded jobs, colstats writes the path in double quotes and the counts trimmed
    // with no padding: " 4" becomes "4".
    QCOMPARE(desk.job(), crlf({'"' + kRegression + '"', "4", "3"}));
    QVERIFY(!desk.main.showGraphButton()->isHidden());  // the main window's buttons stay
    QVERIFY(QTest::qWaitFor([&] { return done.size() > 0; }, kRunTimeoutMs));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    QVERIFY(desk.main.resultsText().contains("Input 4"));
    // As with the count, the report is kept in the work folder, here as resultcolstats.txt.
    QCOMPARE(readFile(desk.folders.inWork("resultcolstats.txt")),
             readFile(desk.folders.inScratch("result.txt")));
}

void UtilityDialogsTest::serialDataWritesItsTrainingFile() {
    UtilityDesk desk;
    const QString series = kExamples + "/series.txt";  // 2000 values
    const QString storage = desk.folders.inWork("days.tra");
    const Fields fields = {
        {"seriesFile", series}, {"storageFile", storage}, {"daysUsed", "3"}, {"daysForecast", "1"}};
    // Both paths as given, and the day counts padded to " 3 " and " 1 ".
    QCOMPARE(jobWithoutRunning(desk, "FormForSerialData", fields),
             crlf({series, storage, " 3 ", " 1 "}));
    QCOMPARE(desk.answers.questions, QStringList{"Are you sure you want to start testing?"});

    ToolDialog* dialog = desk.open("FormForSerialData");
    QCOMPARE(runToTheEnd(dialog, "Start"), RunOutcome::Ended);
    // The storage file gets 1997 lines from the 2000 values with 3 days used.
    QCOMPARE(linesOf(storage), 2000 - 3);
    QCOMPARE(desk.main.statusPanelTexts().value(1), "Flat Data is:  " + series);
    QCOMPARE(desk.main.resultsText().toUtf8(),
             readFile(desk.folders.inScratch("temp.txt")).replace("\r\n", "\n"));
    // Its cancel button keeps its caption and empties nothing.
    desk.main.setTitle("Kept");
    button(dialog, "Cancel")->click();
    QVERIFY(dialog->isHidden());
    QCOMPARE(desk.main.title(), QString("Kept"));
    QVERIFY(!desk.main.resultsText().isEmpty());
}

void UtilityDialogsTest::histogramWithoutBinsWritesAnEmptyLine() {
    UtilityDesk desk;
    ToolDialog* window = desk.open("Histfrm");
    // The bins box starts at 32 before anything is typed.
    QCOMPARE(window->findChild<QComboBox*>("bins")->currentText(), QString("32"));
    fillAll(desk, window,
            {{"inputFile", "@browse " + kRegression},
             {"columns", "7"},
             {"column", "2"},
             {"firstRow", "1"},
             {"lastRow", "10"},
             {"bins", ""}});
    // An empty bins box still lets the dialog start, but the tool refuses the job, so the outcome
    // is Stopped.
    QCOMPARE(runToTheEnd(window, "OK"), RunOutcome::Stopped);
    // The histogram's job is not padded, and its empty bins value becomes an empty last line.
    QCOMPARE(desk.job(), crlf({kRegression, "7", "2", "1", "10", ""}));
    // The tool refuses the job: its message is shown, the window is ready again.
    QCOMPARE(desk.answers.messages.size(), 1);
    QVERIFY(desk.answers.messages[0].contains("colbins"));
    // After the refusal, flag.txt in the scratch folder holds " 1 ".
    QCOMPARE(readFile(desk.folders.inScratch("flag.txt")), QByteArray(" 1 "));
    QCOMPARE(button(window, "Cancel")->isEnabled(), true);
    QVERIFY(button(window, "OK")->isEnabled());
}

void UtilityDialogsTest::histogramDrawsTheToolsCountsAndClears() {
    UtilityDesk desk;
    auto* window = qobject_cast<HistogramWindow*>(desk.open("Histfrm"));
    QVERIFY(window);
    const QString data = kExamples + "/clusters.tra";  // 600 rows of 2 values
    fillAll(desk, window,
            {{"inputFile", data},
             {"columns", "2"},
             {"column", "2"},
             {"firstRow", "101"},
             {"lastRow", "300"}});
    QCOMPARE(runToTheEnd(window, "OK"), RunOutcome::Ended);
    // With bins left untouched, its default "32" is written as the last line.
    QCOMPARE(desk.job(), crlf({data, "2", "2", "101", "300", "32"}));
    QVERIFY(desk.answers.messages.isEmpty());

    // The extremes of the column over rows 101 to 300, found here from the file.
    const QList<QByteArray> rows = readFile(data).split('\n');
    // The starting values lie beyond any value in the file, so the first row read replaces both.
    double lowest = 1e300, highest = -1e300;
    // Rows 101 to 300, counted from 1, are indices 100 to 299 of the split lines; column 2 is
    // index 1 once the row is simplified and split.
    for (int row = 100; row < 300; ++row) {
        const double v = rows[row].simplified().split(' ').value(1).toDouble();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    const auto& picture = window->plot()->picture();
    QVERIFY(picture.has_value());
    // One bar per bin, 32, and a column line of 201 points: one more than the 200 rows drawn.
    QCOMPARE(picture->bars.size(), size_t(32));
    QCOMPARE(picture->columnLine.size(), size_t(1 + 200));
    // The labels are read back as doubles, and QCOMPARE on doubles allows for rounding, so a label
    // need not repeat every digit of the file.
    QCOMPARE(window->findChild<QLabel*>("maximum")->text().toDouble(), highest);
    QCOMPARE(window->findChild<QLabel*>("minimum")->text().toDouble(), lowest);
    QCOMPARE(button(window, "Close")->isEnabled(), true);

    const QString png = desk.folders.inWork("histogram.png");
    QVERIFY(window->savePicture(png));
    QImage saved(png);
    QVERIFY(!saved.isNull());
    // The saved PNG has the same pixel size as the plot widget.
    QCOMPARE(saved.size(), window->plot()->size());

    button(window, "Clear")->click();
    QVERIFY(!window->plot()->hasPicture());
    QVERIFY(window->findChild<QLabel*>("maximum")->text().isEmpty());
    // Clear empties every combo, bins included, so its default 32 does not come back.
    for (const char* name : {"columns", "column", "firstRow", "lastRow", "bins"})
        QVERIFY(window->findChild<QComboBox*>(name)->currentText().isEmpty());
    QVERIFY(window->findChild<QLineEdit*>("inputFile")->text().isEmpty());
}

void UtilityDialogsTest::histogramCloseEmptiesTheMainWindow() {
    UtilityDesk desk;
    ToolDialog* window = desk.open("Histfrm");
    fillAll(desk, window,
            {{"inputFile", kRegression},
             {"columns", "7"},
             {"column", "1"},
             {"firstRow", "1"},
             {"lastRow", "50"},
             {"bins", "8"}});
    QCOMPARE(runToTheEnd(window, "OK"), RunOutcome::Ended);
    desk.main.setTitle("Histogram");
    writeFile(desk.folders.inScratch("note.txt"), "shown");
    // A results file is loaded into the pane and a title set, so Close has something to empty.
    desk.main.showResultsFile(toPath(desk.folders.inScratch("note.txt")));
    // Close hides the window and empties both the main window's title and its results pane.
    button(window, "Close")->click();
    QVERIFY(window->isHidden());
    QCOMPARE(desk.main.title(), QString());
    QCOMPARE(desk.main.resultsText(), QString());
}

// A spreadsheet's file: a header, commas, four columns.
const QByteArray kPlants =
    "height,width,age,yield\n1.25,0.5,3,10.5\n1.5,0.75,4,12\n0.75,0.25,2,6.25\n";

void UtilityDialogsTest::importPreviewsChoosesAndReordersColumns() {
    UtilityDesk desk;
    const QString data = desk.folders.inWork("plants.csv");
    const QString patterns = desk.folders.inWork("plants.tra");
    writeFile(data, kPlants);
    // An output file is already present, so the start must ask whether to replace it.
    writeFile(patterns, "an earlier file\n");
    ToolDialog* dialog = desk.open("FormForImport");
    QCOMPARE(dialog->windowTitle(), QString("Import Data"));
    fill(desk, dialog, "inputFile", "@browse " + data);

    auto* preview = dialog->findChild<QTableWidget*>("preview");
    // Three data rows, with the header line supplying the column titles rather than a row.
    QCOMPARE(preview->rowCount(), 3);
    QCOMPARE(preview->columnCount(), 4);
    QCOMPARE(preview->horizontalHeaderItem(3)->text(), QString("yield"));
    // Row index 2, column index 0 is the height of the third data row.
    QCOMPARE(preview->item(2, 0)->text(), QString("0.75"));
    const QString layout = dialog->findChild<QLabel*>("layout")->text();
    QVERIFY2(layout.contains("comma") && layout.contains("yes") && layout.contains("Columns: 4"),
             qPrintable(layout));
    // The output name is filled in from the input: plants.csv gives plants.tra in the same folder.
    QCOMPARE(dialog->findChild<QLineEdit*>("outputFile")->text(), patterns);

    // Keep yield, height and age in that order: width off, yield up to the top.
    auto* columns = dialog->findChild<QListWidget*>("columns");
    QCOMPARE(columns->count(), 4);
    // Row 1 is width; unchecking it leaves height, age and yield to be kept.
    columns->item(1)->setCheckState(Qt::Unchecked);
    // Yield is row 3; three Up clicks take it to the top, giving yield, height, width, age, and
    // the checked ones as 1-based source columns {4, 1, 3}.
    columns->setCurrentRow(3);
    for (int i = 0; i < 3; ++i) button(dialog, "Up")->click();
    QCOMPARE(static_cast<ImportDataDialog*>(dialog)->keptColumns(), QList<int>({4, 1, 3}));
    // A Down then an Up leaves the order unchanged, so the job still lists "4 1 3".
    button(dialog, "Down")->click();
    button(dialog, "Up")->click();

    // The questions are cleared so the comparison below sees only those asked by this start.
    desk.answers.questions.clear();
    QCOMPARE(runToTheEnd(dialog, "Start"), RunOutcome::Ended);
    QCOMPARE(desk.answers.questions,
             QStringList({patterns + " exists. Replace it?", "Are you sure you want to start?"}));
    QCOMPARE(desk.job(), crlf({data, patterns, "4 1 3"}));
    // Rows are written space-separated with LF endings, each value as it appeared in the CSV, so
    // "12" stays "12".
    QCOMPARE(readFile(patterns), QByteArray("10.5 1.25 3\n12 1.5 4\n6.25 0.75 2\n"));
    QVERIFY2(desk.main.resultsText().contains("Patterns written:     3"),
             qPrintable(desk.main.resultsText()));
    // The refusal label is hidden after a run that imports everything.
    QVERIFY(dialog->findChild<QLabel*>("refusal")->isHidden());

    button(dialog, "Help")->click();
    QVERIFY(desk.main.resultsText().contains("IMPORTING COMMA- OR SEMICOLON-SEPARATED DATA"));
}

void UtilityDialogsTest::importRefusesACellThatIsNotANumber() {
    UtilityDesk desk;
    const QString data = desk.folders.inWork("plants.csv");
    const QString patterns = desk.folders.inWork("plants.tra");
    // The replaced text is in the second data row, so "four" sits in the file's third line (the
    // header counts as row 1) and in its third column, age.
    writeFile(data, QByteArray(kPlants).replace("0.75,4", "0.75,four"));
    ToolDialog* dialog = desk.open("FormForImport");
    // The path is typed, not browsed; the start reads the file itself and still finds the bad
    // cell.
    fill(desk, dialog, "inputFile", data);
    QCOMPARE(runToTheEnd(dialog, "Start"), RunOutcome::Stopped);
    // Nothing is written to the output when a cell is refused.
    QVERIFY(!QFileInfo::exists(patterns));
    QCOMPARE(desk.answers.messages.size(), 1);
    QVERIFY2(desk.answers.messages[0].contains("row 3, column 3"),
             qPrintable(desk.answers.messages[0]));
    const QString refusal = dialog->findChild<QLabel*>("refusal")->text();
    QVERIFY2(refusal.contains("row 3, column 3: \"four\" is not a number"), qPrintable(refusal));
    QVERIFY(!dialog->findChild<QLabel*>("refusal")->isHidden());
    auto* preview = dialog->findChild<QTableWidget*>("preview");
    // The preview selects the bad cell by 0-based index without the header: row 1, column 2 for
    // "row 3, column 3".
    QCOMPARE(preview->currentRow(), 1);
    QCOMPARE(preview->currentColumn(), 2);
    // The dialog ends Ready, so the file can be mended and the import started again.
    QCOMPARE(dialog->controls().state(), DialogState::Ready);
}

// QTEST_MAIN provides main, creating the application object and running every slot of the class.
QTEST_MAIN(UtilityDialogsTest)
#include "frontend_utility_dialogs_test.moc"
