// The launch machinery: job-file forms, the flag watch, progress windows, result
// copies, and whole runs of a stand-in tool that ends well, crashes, quits without
// its end value or hangs.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "fixture.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/flagwatch.h"
#include "frontend/shell/jobtext.h"
#include "frontend/shell/launch.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/progresswindows.h"
#include "frontend/shell/results.h"
#include "frontend/shell/stopreport.h"
#include "frontend/shell/tooldialog.h"

using namespace tarnova;
using namespace tarnova::testing;

// Registers RunOutcome with Qt's metatype system so QSignalSpy can hold it in a QVariant and each
// test can read it back with value<RunOutcome>(); initTestCase also registers it at run time
// before any spy is built.
Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

// Upper bound for every QTRY wait on a stubtool run; only the training run with a real tool allows
// more, 60000 ms.
constexpr int kRunTimeoutMs = 15000;

// A dialog with one input and a cancel button, as every tool dialog has.
struct StubDialog {
    Main main{tarnovaEdition()};
    QWidget dialog;
    QWidget* input = new QWidget(&dialog);
    QPushButton* cancel = new QPushButton("Cancel", &dialog);
    DialogControls controls;
    // Binds the run to this Main and to dialog as its parent; other tests check the same Main's
    // exit button, status panels and results pane after a run.
    ToolRun run{main, &dialog};

    // Points the program folder at STUB_DIR so the plan's program name "stubtool" is found there;
    // the controls get the one input and the cancel button, which are the widgets the run disables
    // and recaptions.
    StubDialog() {
        controls.addInputs({input});
        controls.setCancelButton(cancel);
        setFrontendProgramFolder(toPath(STUB_DIR));
    }
    // Stops any tool still going first, so a "hang" job never outlives its test, then clears the
    // program folder so later tests do not resolve programs in STUB_DIR.
    ~StubDialog() {
        run.stopTool();
        setFrontendProgramFolder({});
    }

    // Fills only program, job and the controls pointer; every other RunPlan field keeps its
    // default unless the test sets it, so each test shows which settings its case needs.
    RunPlan plan(const JobText& job) {
        RunPlan s;
        s.program = "stubtool";
        s.job = job;
        s.controls = &controls;
        return s;
    }
};

// Writes the word and each number as plain text lines, without the padding integer() adds:
// command("end", {-1}) gives "end\r\n-1\r\n", the bytes
// noToConfirmationLeavesTheJobAndStartsNothing reads back from temp.txt.
JobText command(const QString& word, std::initializer_list<int> numbers = {}) {
    JobText job;
    job.text(word);
    for (int n : numbers) job.text(QString::number(n));
    return job;
}

}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QTest runs through
// the slot of the same name without the suffix.
class MachineryTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before every test, so the metatype is known before any QSignalSpy on ToolRun::done
    // is created.
    void initTestCase() { qRegisterMetaType<tarnova::RunOutcome>(); }

    void jobFileFormsAreWrittenByteForByte_data();
    void jobFileFormsAreWrittenByteForByte();
    void pathWithBlankTravelsQuoted();
    void fileFiltersBecomeQtFilters_data();
    void fileFiltersBecomeQtFilters();
    void flagReadingsTakeTheFirstLineAsAnInteger_data();
    void flagReadingsTakeTheFirstLineAsAnInteger();
    void flagWatchDecidesEachReading_data();
    void flagWatchDecidesEachReading();
    void progressWindowsShowValuesAsTheirTablesSay_data();
    void progressWindowsShowValuesAsTheirTablesSay();
    void stoppedRunSaysHowFarTheToolGot_data();
    void stoppedRunSaysHowFarTheToolGot();
    void failureLeadsWithTheToolsLastMessage_data();
    void failureLeadsWithTheToolsLastMessage();
    void resultFilesCountWhenTheToolWroteSomething();
    void resultsAreCopiedUnderTheirFixedNames();
    void failedCopiesAreReported();

    void runEndsOnTheEndValueAndCopiesResults();
    void staleFlagIsDeletedBeforeTheToolStarts();
    void toolThatStopsWithoutEndValueEndsTheWait_data();
    void toolThatStopsWithoutEndValueEndsTheWait();
    void hangingToolKeepsTheWaitGoingWithoutFreezing();
    void missingProgramStartsNoWait();
    void noToConfirmationLeavesTheJobAndStartsNothing();
    void secondRunIsRefusedWhileOneIsGoing();
    void progressWindowFollowsTheToolAndClosesOnEnd();
    void refusalValueEndsTheRunWithItsMessage();
    void waitForAnyValueButTheInitialOne();
    void externalWaitIsConcludedByItsCaller();
    void brellinKeepsCancelCaption();
    void toolRunsOnWhenItsDialogGoesAway();
    void realToolsRunThroughTheMachinery();
    void helpBrowseAndCancelOfAToolDialog();
};

// The layout number picks a branch of the switch in the test below. In the display form an integer
// gets a blank on each side, " 4 ", but a negative one only after it, "-2 "; in the quoted form
// integers are bare and every line still ends in CRLF.
void MachineryTest::jobFileFormsAreWrittenByteForByte_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("display: path and integers")
        << 0 << QByteArray("/d/train.tra\r\n 4 \r\n 3 \r\n-2 \r\n");
    QTest::newRow("quoted: path and integers")
        << 1 << QByteArray("\"/d/train.tra\"\r\n4\r\n-2\r\n");
    // Singles drop the leading zero and keep the blanks: 0.7 becomes " .7 ", 1.0 becomes " 1 " and
    // 0.05 becomes " .05 ".
    QTest::newRow("split ratios 70 and 100 per cent")
        << 2 << QByteArray(" .7 \r\n 1 \r\n .05 \r\n");
    // A path with only outer blanks is written as typed, blanks and all; text() lines are copied
    // verbatim.
    QTest::newRow("text as typed, blanks kept") << 3 << QByteArray(" /d/a.txt \r\n30\r\n1 3 5\r\n");
    QTest::newRow("quoted path, display numbers") << 4 << QByteArray("\"/d/x.tra\"\r\n 2 \r\n");
    // A blank inside the path makes the display form quote it and trim its outer blanks, while
    // "/d/c.txt" without one stays bare.
    QTest::newRow("path with blanks travels quoted, trimmed")
        << 5 << QByteArray("\"/my data/x.tra\"\r\n\"/d/a b.wts\"\r\n/d/c.txt\r\n");
}

// Each layout is checked twice, once from bytes() in memory and once from the file writeTo() made,
// so the write adds nothing such as a different line end.
void MachineryTest::jobFileFormsAreWrittenByteForByte() {
    QFETCH(int, layout);
    QFETCH(QByteArray, expected);
    JobText job;
    JobText quoted(JobForm::Quoted);
    switch (layout) {
        case 0:
            job.path("/d/train.tra").integer(4).integer(3).integer(-2);
            break;
        case 1:
            // Assigning from quoted gives job the Quoted form, which is why its integers come out
            // without blanks.
            job = quoted.path("/d/train.tra").integer(4).integer(-2);
            break;
        case 2:
            // Float division, so the values are 0.7, 1.0 and 0.05.
            job.single(70 / 100.0f).single(100 / 100.0f).single(5 / 100.0f);
            break;
        case 3:
            job.path(" /d/a.txt ").text("30").text("1 3 5");
            break;
        case 4:
            // The path alone is quoted through its per-call form; the integer that follows keeps
            // the job's display form, " 2 ".
            job.path("/d/x.tra", JobForm::Quoted).integer(2);
            break;
        case 5:
            job.path(" /my data/x.tra ").path("/d/a b.wts", JobForm::Quoted).path("/d/c.txt");
            break;
    }
    QCOMPARE(job.bytes(), expected);
    Folders folders;
    QVERIFY(job.writeTo(toPath(folders.inScratch("temp.txt"))).ok());
    QCOMPARE(readFile(folders.inScratch("temp.txt")), expected);
}

// Declining the confirmation ends start() before any tool runs, yet by then the job is already in
// temp.txt, so the quoting can be read back from disk.
void MachineryTest::pathWithBlankTravelsQuoted() {
    Folders folders;
    RecordedPrompts answers;
    answers.answer = false;  // stop at the question: the job is written by then
    StubDialog d;
    // The leading blank is trimmed and the inner blank makes the path travel quoted, giving "\"/my
    // data/train.tra\"".
    RunPlan plan = d.plan(JobText().path(" /my data/train.tra").integer(4));
    plan.confirmation = "Are you sure you want to start ?";
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(!d.run.start(plan));
    // The confirmation is a question, not a message, so answering it leaves the message list
    // empty.
    QVERIFY(answers.messages.isEmpty());
    QCOMPARE(readFile(folders.inScratch("temp.txt")),
             QByteArray("\"/my data/train.tra\"\r\n 4 \r\n"));
    // done is read without waiting: start() emits Declined before it returns.
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Declined);
}

// Each pair is a description and a pattern separated by "|". The Qt filter keeps the description,
// rewrites "*.*" to "*", adds a blank before "(" when there is none, and joins the entries with
// ";;".
void MachineryTest::fileFiltersBecomeQtFilters_data() {
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("filter");
    QTest::newRow("view ASCII file")
        << "Text Files (*.txt)|*.txt|Training Files (*.tra)|*.tra|Testing Files (*.tes)|*.tes|All "
           "Files (*.*)|*.*"
        << "Text Files (*.txt);;Training Files (*.tra);;Testing Files (*.tes);;All Files (*)";
    QTest::newRow("no blank before the pattern") << "Weights File(*.wts)|*.wts|All Files(*.*)|*.*"
                                                 << "Weights File (*.wts);;All Files (*)";
    // A description without a pattern in parentheses gets one built from its pattern: "All
    // Files|*.*" becomes "All Files (*)".
    QTest::newRow("description without pattern") << "All Files|*.*"
                                                 << "All Files (*)";
}

void MachineryTest::fileFiltersBecomeQtFilters() {
    QFETCH(QString, pairs);
    QFETCH(QString, filter);
    QCOMPARE(qtFileFilter(pairs), filter);
}

// Only the first line counts. value is its integer and line is its text up to the line end, with
// trailing blanks kept ("-1 "); empty content, a non-number and a number followed by letters give
// no reading at all.
void MachineryTest::flagReadingsTakeTheFirstLineAsAnInteger_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("line");
    QTest::newRow("end value with blank") << QByteArray("-1 ") << true << -1 << "-1 ";
    QTest::newRow("line end") << QByteArray("100\r\nrest") << true << 100 << "100";
    QTest::newRow("progress") << QByteArray("7") << true << 7 << "7";
    QTest::newRow("empty: being rewritten") << QByteArray() << false << 0 << "";
    QTest::newRow("not a number") << QByteArray("x1") << false << 0 << "";
    QTest::newRow("half a number") << QByteArray("12abc") << false << 0 << "";
}

void MachineryTest::flagReadingsTakeTheFirstLineAsAnInteger() {
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(int, value);
    QFETCH(QString, line);
    Folders folders;
    // Each row starts with a fresh Folders, so before writing there is no flag file and the
    // reading must be empty.
    QVERIFY(!readFlagLine(flagFilePath()));  // missing
    writeFile(folders.inScratch("flag.txt"), content);
    // flagFilePath() names the same scratch flag.txt the test just wrote.
    auto reading = readFlagLine(flagFilePath());
    QCOMPARE(bool(reading), readable);
    if (reading) {
        QCOMPARE(reading->value, value);
        QCOMPARE(reading->line, line);
    }
}

// endValue with anyOther false ends on that exact value; with anyOther true it ends on any value
// other than endValue. toolEnded says whether the process has already stopped when the reading is
// judged.
void MachineryTest::flagWatchDecidesEachReading_data() {
    QTest::addColumn<int>("endValue");
    QTest::addColumn<bool>("anyOther");
    QTest::addColumn<bool>("hasReading");
    QTest::addColumn<int>("reading");
    QTest::addColumn<bool>("toolEnded");
    QTest::addColumn<int>("outcome");
    using O = FlagWatch::Outcome;
    QTest::newRow("nothing yet") << -1 << false << false << 0 << false << int(O::Waiting);
    QTest::newRow("progress") << -1 << false << true << 3 << false << int(O::Progress);
    QTest::newRow("end") << -1 << false << true << -1 << false << int(O::Ended);
    // A reading of the end value wins even after the process ended, so a tool that writes its end
    // value and exits at once still counts as Ended.
    QTest::newRow("end after the tool ended") << -1 << false << true << -1 << true << int(O::Ended);
    QTest::newRow("functional link end -3") << -3 << false << true << -3 << false << int(O::Ended);
    // With end value -3, -1 is neither the end nor one of the refusals {-2, -10}, so it counts as
    // progress.
    QTest::newRow("-1 is no end for -3") << -3 << false << true << -1 << false << int(O::Progress);
    QTest::newRow("refusal -10") << -1 << false << true << -10 << false << int(O::Refused);
    // Once the tool has ended, any reading that is not the end value, or no reading at all, gives
    // StoppedWithoutEnd instead of Waiting or Progress.
    QTest::newRow("ended with progress only")
        << -1 << false << true << 5 << true << int(O::StoppedWithoutEnd);
    QTest::newRow("ended with nothing")
        << -1 << false << false << 0 << true << int(O::StoppedWithoutEnd);
    // With anyBut(1) the starting value 1 is still progress, and the 0 that follows ends the run.
    QTest::newRow("histogram: 1 is its own") << 1 << true << true << 1 << false << int(O::Progress);
    QTest::newRow("histogram: 0 ends") << 1 << true << true << 0 << false << int(O::Ended);
}

void MachineryTest::flagWatchDecidesEachReading() {
    QFETCH(int, endValue);
    QFETCH(bool, anyOther);
    QFETCH(bool, hasReading);
    QFETCH(int, reading);
    QFETCH(bool, toolEnded);
    QFETCH(int, outcome);
    // The refusal list {-2, -10} is the same for every row; only -10 is used as a refusal reading.
    FlagWatch watch(anyOther ? EndValue::anyBut(endValue) : EndValue::equals(endValue), {-2, -10});
    std::optional<FlagReading> value;
    // The reading's text is the number itself, so the line and the value always agree.
    if (hasReading) value = FlagReading{reading, QString::number(reading)};
    QCOMPARE(int(watch.observe(value, toolEnded).outcome), outcome);
}

void MachineryTest::progressWindowsShowValuesAsTheirTablesSay_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    // -1 stands for an empty bar, and the test reads the optional with value_or(-1).
    QTest::addColumn<int>("bar");        // -1: unchanged
    QTest::addColumn<QString>("label");  // empty: unchanged
    // The same maximum and value feed three tables, one for each ProgressKind.
    const int it = int(ProgressKind::Iterations), pln = int(ProgressKind::Clusters),
              width = int(ProgressKind::NetWidth);
    // Iterations: the bar is value - 1, so 1 of 20 gives 0 and 20 of 20 gives 19, and the right
    // label repeats the value.
    QTest::newRow("first iteration") << it << 20 << 1 << 0 << "Now is:  1";
    QTest::newRow("iteration 20 of 20") << it << 20 << 20 << 19 << "Now is:  20";
    // Clusters count down: the bar is maximum - value, 10 - 7 = 3, and a count above the maximum
    // gives 0 rather than a negative bar.
    QTest::newRow("PLN countdown") << pln << 10 << 7 << 3 << "Specified:   10 to 1.  Now is : 7";
    QTest::newRow("PLN count above K")
        << pln << 10 << 12 << 0 << "Specified:   10 to 1.  Now is : 12";
    // A negative cluster value is a stage marker: it sets a stage label and leaves the bar
    // unchanged.
    QTest::newRow("PLN stage -4") << pln << 10 << -4 << -1
                                  << "Substracting the Global mapping......";
    QTest::newRow("PLN stage -3") << pln << 10 << -3 << -1 << "Self Organization Mapping......";
    QTest::newRow("PLN stage -2") << pln << 10 << -2 << -1 << "Getting Started......";
    // Net width ignores the maximum: 30 gives a bar of 10 and 45 gives 0, as for a count from 40;
    // none of its rows sets a right label.
    QTest::newRow("netwidth countdown") << width << 0 << 30 << 10 << "";
    QTest::newRow("netwidth above 40") << width << 0 << 45 << 0 << "";
    QTest::newRow("netwidth stage") << width << 0 << -3 << -1 << "";
}

void MachineryTest::progressWindowsShowValuesAsTheirTablesSay() {
    QFETCH(int, kind);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, bar);
    QFETCH(QString, label);
    // The value is passed both as a number and as its text, as a flag reading carries both.
    ProgressView view = progressView(ProgressKind(kind), maximum, value, QString::number(value));
    QCOMPARE(view.bar.value_or(-1), bar);
    QCOMPARE(view.rightLabel.value_or(QString()), label);
    // Only the Iterations table sets a left label, and it shows the maximum.
    if (ProgressKind(kind) == ProgressKind::Iterations)
        QCOMPARE(*view.leftLabel, "Specified Iteration:   " + QString::number(maximum));
}

void MachineryTest::stoppedRunSaysHowFarTheToolGot_data() {
    QTest::addColumn<int>("count");
    // A last value of 0 stands for "nothing read" and becomes std::nullopt when the status is
    // built.
    QTest::addColumn<int>("last");  // 0: nothing read
    QTest::addColumn<QString>("status");
    const int it = int(ProgressCount::Iterations), pln = int(ProgressCount::Clusters),
              none = int(ProgressCount::Nothing);
    // The status names the last value only where the count kind gives it meaning: an iteration
    // number or a cluster count.
    QTest::newRow("MLP training") << it << 12 << "Stopped after iteration 12";
    QTest::newRow("before the first iteration") << it << 0 << "Stopped";
    QTest::newRow("PLN countdown") << pln << 7 << "Stopped at 7 clusters";
    // A negative cluster value is a stage marker, not a count, so the status stays plain.
    QTest::newRow("PLN stage marker") << pln << -3 << "Stopped";
    // With ProgressCount::Nothing even a reading of 1 adds nothing to the status.
    QTest::newRow("blocking wait, start value read") << none << 1 << "Stopped";
}

void MachineryTest::stoppedRunSaysHowFarTheToolGot() {
    QFETCH(int, count);
    QFETCH(int, last);
    QFETCH(QString, status);
    QCOMPARE(stoppedStatus(ProgressCount(count), last ? std::optional<int>(last) : std::nullopt),
             status);
}

// The message text leads with the last non-blank line of the tool's output, taking error output
// first and then console output. After a blank line comes "<program> stopped without finishing
// (<how>). " and a closing sentence that depends on ResultsLeft.
void MachineryTest::failureLeadsWithTheToolsLastMessage_data() {
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QString>("console");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    const QString ended = "netscore stopped without finishing (exit status 1). ";
    // The trailing blank lines of the error output are passed over, so the last line is the
    // "bad.wts" one; ResultsLeft::None gives "Nothing was written.", and the details list the
    // error output before the console output.
    QTest::newRow("error output, last line first")
        << "reading the job\nnetscore: bad.wts ends early\n\n"
        << "Pattern 1\n"
        << int(ResultsLeft::None)
        << "netscore: bad.wts ends early\n\n" + ended + "Nothing was written."
        << "Error output:\nreading the job\nnetscore: bad.wts ends early\n\n"
           "Console output:\nPattern 1";
    // The CRLF console output gives its last line without the CR, and with no error output the
    // details hold only the console section. ResultsLeft::Some leads to the working-directory
    // sentence.
    QTest::newRow("console output only, results left")
        << ""
        << "Iteration 1\r\nCannot open x.tra\r\n"
        << int(ResultsLeft::Some)
        << "Cannot open x.tra\n\n" + ended + "Nothing was copied into the working directory."
        << "Console output:\nIteration 1\r\nCannot open x.tra";
    // With no output at all the sentence becomes "... and wrote no message." and the details are
    // empty.
    QTest::newRow("no output at all")
        << ""
        << "" << int(ResultsLeft::Unknown)
        << "netscore stopped without finishing (exit status 1) and wrote no message. Nothing "
           "was copied into the working directory."
        << "";
}

void MachineryTest::failureLeadsWithTheToolsLastMessage() {
    QFETCH(QString, errors);
    QFETCH(QString, console);
    QFETCH(int, left);
    QFETCH(QString, text);
    QFETCH(QString, details);
    const FailureMessage message =
        failureMessage("netscore", "exit status 1", errors, console, ResultsLeft(left));
    QCOMPARE(message.text, text);
    QCOMPARE(message.details, details);
}

// ResultFiles records the listed files when it is built. leftSince() compares them with their
// state now: Unknown when no files were listed, None while none has new content, Some once one
// has.
void MachineryTest::resultFilesCountWhenTheToolWroteSomething() {
    Folders folders;
    const QString kept = folders.inScratch("result.txt"), empty = folders.inScratch("result.wts");
    writeFile(kept, "an earlier report");
    const ResultFiles before({toPath(kept), toPath(empty)});
    QCOMPARE(ResultFiles().leftSince(), ResultsLeft::Unknown);
    QCOMPARE(before.leftSince(), ResultsLeft::None);
    // A file created empty does not count as something written.
    writeFile(empty, "");  // created empty, as tools do before reading their data
    QCOMPARE(before.leftSince(), ResultsLeft::None);
    writeFile(kept, "a new, partial report");
    QCOMPARE(before.leftSince(), ResultsLeft::Some);
}

// Copies go from the scratch folder into the working directory chosen here. A destination's
// leading backslash names a file directly inside that directory.
void MachineryTest::resultsAreCopiedUnderTheirFixedNames() {
    Folders folders;
    folders.chooseWorkingDirectory();
    writeFile(folders.inScratch("result.txt"), "report");
    writeFile(folders.inScratch("SomClust.wts"), "centers");
    // A list entry with a folder part is taken by its file name only.
    writeFile(folders.inScratch("wtfordisp.txt"), "pln3.wts\r\n../../pln2.wts\r\n..\r\n");
    writeFile(folders.inScratch("pln3.wts"), "three");
    writeFile(folders.inScratch("pln2.wts"), "two");
    // This file is longer than the new report, so reading back exactly "report" shows the copy
    // replaces the file rather than writing over its start.
    writeFile(folders.inWork("resultmlptrain.txt"), "an older run, longer than the new one");

    std::vector<ResultCopy> copies = copiesListedIn("wtfordisp.txt");
    copies.push_back({"result.txt", "\\resultmlptrain.txt"});
    // The source is written as "SomClust.wts" but named "somclust.wts" here, and the copy still
    // finds it.
    copies.push_back({"somclust.wts", "\\somclust.wts"});
    // copyResults returns one message per failed copy; an empty list means every copy was made.
    QCOMPARE(copyResults(copies), QStringList());
    QCOMPARE(readFile(folders.inWork("resultmlptrain.txt")), QByteArray("report"));
    QCOMPARE(readFile(folders.inWork("somclust.wts")), QByteArray("centers"));
    QCOMPARE(readFile(folders.inWork("pln3.wts")), QByteArray("three"));
    QCOMPARE(readFile(folders.inWork("pln2.wts")), QByteArray("two"));

    // wkdir.txt is read afresh for every copy.
    QDir().mkpath(folders.inWork("next"));
    // The trailing line end is not taken as part of the folder name.
    writeFile(folders.inScratch("wkdir.txt"), folders.inWork("next").toLocal8Bit() + "\n");
    QCOMPARE(copyResults({{"result.txt", "\\resultcount.txt"}}), QStringList());
    QVERIFY(QFile::exists(folders.inWork("next/resultcount.txt")));
}

// Each failure gives its own message, and one failed copy does not stop the rest.
void MachineryTest::failedCopiesAreReported() {
    Folders folders;
    writeFile(folders.inScratch("result.txt"), "report");
    // Without wkdir.txt there is no working directory, and the message names that file.
    QStringList noFolder = copyResults({{"result.txt", "\\resultcount.txt"}});
    QCOMPARE(noFolder.size(), 1);
    QVERIFY(noFolder[0].contains("wkdir.txt"));

    writeFile(folders.inScratch("wkdir.txt"), folders.inWork("gone").toLocal8Bit() + "\n");
    // A wkdir.txt naming a folder that does not exist fails with "does not exist".
    QVERIFY(copyResults({{"result.txt", "x.txt"}}).value(0).contains("does not exist"));

    folders.chooseWorkingDirectory();
    // Only the missing source fails; "result.txt" is still copied, so the list has one entry.
    QStringList missing = copyResults({{"result.txt", "a.txt"}, {"weights1.wts", "b.wts"}});
    QCOMPARE(missing.size(), 1);
    QVERIFY(missing[0].contains("weights1.wts"));
}

// A full Blocking run. The confirmation comes first; while the tool runs, the cancel button reads
// Close, the inputs are disabled, the main exit button is hidden and this run is the active one.
// At the end the report, status, graph button, flag deletion and copies all follow the atEnd
// settings.
void MachineryTest::runEndsOnTheEndValueAndCopiesResults() {
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    StubDialog d;
    QSignalSpy done(&d.run, &ToolRun::done);
    RunPlan plan = d.plan(command("end", {-1, 2, 3}));
    plan.confirmation = "Are you sure you want to start ?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    plan.atEnd.statusPrefix = "Testing Data is:  ";
    plan.atEnd.dataPath = "/d/test.tes";
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.deleteFlag = true;
    plan.atEnd.copies = {{"result.txt", "\\resultnetscore.txt"},
                         {"result.wts", "\\resultmlptrain.wts"}};
    QVERIFY(d.run.start(plan));
    // The confirmation's title is "Conformation", spelled as the code under test gives it.
    QCOMPARE(answers.titles.value(0), QString("Conformation"));
    QCOMPARE(answers.questions, QStringList{"Are you sure you want to start ?"});
    QCOMPARE(d.cancel->text(), QString("Close"));
    QVERIFY(!d.input->isEnabled());
    QVERIFY(d.main.exitButton()->isHidden());
    QVERIFY(ToolRun::active() == &d.run);

    // QTRY keeps the event loop running, which a Blocking wait allows, as
    // hangingToolKeepsTheWaitGoingWithoutFreezing shows.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    // The second value of done is the flag reading that ended the run.
    QCOMPARE(done.at(0).at(1).toInt(), -1);
    QVERIFY(answers.messages.isEmpty());
    QCOMPARE(d.main.resultsText(), QString("stub report\n"));
    // Status panel 1 shows statusPrefix followed by dataPath.
    QCOMPARE(d.main.statusPanelTexts().value(1), QString("Testing Data is:  /d/test.tes"));
    QVERIFY(!d.main.exitButton()->isHidden());
    QVERIFY(!d.main.showGraphButton()->isHidden());
    // GraphButton::ShownDisabled shows the button but leaves it disabled.
    QVERIFY(!d.main.showGraphButton()->isEnabled());
    QVERIFY(!QFile::exists(folders.inScratch("flag.txt")));
    QCOMPARE(readFile(folders.inWork("resultnetscore.txt")), QByteArray("stub report\n"));
    QCOMPARE(readFile(folders.inWork("resultmlptrain.wts")), QByteArray("stub weights\n"));
    // A run that ended leaves the dialog Finished: the caption stays Close and the inputs are
    // enabled again.
    QCOMPARE(d.controls.state(), DialogState::Finished);
    QCOMPARE(d.cancel->text(), QString("Close"));
    QVERIFY(d.input->isEnabled());
    QVERIFY(ToolRun::active() == nullptr);
}

// A flag left over from an earlier run would end the new wait at once, so start() removes it
// before the check callback runs; the "hang" job then makes sure no new value arrives.
void MachineryTest::staleFlagIsDeletedBeforeTheToolStarts() {
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    StubDialog d;
    writeFile(folders.inScratch("flag.txt"), "-1");
    bool flagSeenAtCheck = true;
    RunPlan plan = d.plan(command("hang"));
    plan.check = [&] {
        flagSeenAtCheck = QFile::exists(folders.inScratch("flag.txt"));
        // An empty string from check lets the start go on.
        return QString();
    };
    plan.wait = WaitKind::Responsive;
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(d.run.start(plan));
    QVERIFY(!flagSeenAtCheck);
    QTest::qWait(400);
    // The test ends with the tool still hanging; StubDialog's destructor stops it.
    QCOMPARE(done.size(), 0);  // the old -1 did not end the new wait
    QVERIFY(d.run.isWaiting());
}

// One row for each way of stopping without the end value, under three different wait kinds:
// errorText must appear in the warning's first line and how inside its parentheses.
void MachineryTest::toolThatStopsWithoutEndValueEndsTheWait_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("wait");
    QTest::newRow("crashes, blocking wait")
        << "crash"
        << "it crashed"
        << "the weights file is damaged" << int(WaitKind::Blocking);
    QTest::newRow("exits with status 2, per-tick wait")
        << "quit"
        << "exit status 2"
        << "cannot open the pattern file /nowhere/data.tra" << int(WaitKind::PerTick);
    QTest::newRow("quits under a progress window")
        << "quit"
        << "exit status 2"
        << "cannot open the pattern file" << int(WaitKind::ProgressWindow);
}

// A tool that stops without its end value returns the dialog to Ready, not Finished. The plan's
// copies are skipped, the warning carries the tool's own message, and no progress window stays
// open.
void MachineryTest::toolThatStopsWithoutEndValueEndsTheWait() {
    QFETCH(QString, job);
    QFETCH(QString, how);
    QFETCH(QString, errorText);
    QFETCH(int, wait);
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    StubDialog d;
    RunPlan plan = d.plan(command(job));
    plan.wait = WaitKind(wait);
    plan.progressMaximum = 10;
    plan.hourglass = true;
    plan.atEnd.copies = {{"result.txt", "copied.txt"}};
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(d.run.start(plan));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Stopped);
    // A warning: the tool's own last message first, everything it wrote behind
    // "Details", and it wrote no result.
    QCOMPARE(answers.warnings.size(), 1);
    const QString message = answers.warnings[0];
    // The first line of the warning is the tool's last line of error output, which begins with
    // "stubtool: ".
    QVERIFY2(message.section('\n', 0, 0).startsWith("stubtool: ") &&
                 message.section('\n', 0, 0).contains(errorText),
             qPrintable(message));
    QVERIFY2(
        message.endsWith("stubtool stopped without finishing (" + how + "). Nothing was written."),
        qPrintable(message));
    QVERIFY2(answers.details[0].startsWith("Error output:\nstubtool: ") &&
                 answers.details[0].contains(errorText),
             qPrintable(answers.details[0]));
    QCOMPARE(d.controls.state(), DialogState::Ready);  // as before Start
    QCOMPARE(d.cancel->text(), QString("Cancel"));
    QVERIFY(d.input->isEnabled());
    QVERIFY(!d.main.exitButton()->isHidden());
    QVERIFY(!QFile::exists(folders.inWork("copied.txt")));
    QVERIFY(ToolRun::active() == nullptr);
    QVERIFY(!d.run.progressWindow());
}

// A Blocking wait on a tool that never writes its end value must not freeze the event loop, and
// stopping the tool by hand must still end the wait.
void MachineryTest::hangingToolKeepsTheWaitGoingWithoutFreezing() {
    Folders folders;
    RecordedPrompts answers;
    StubDialog d;
    RunPlan plan = d.plan(command("hang"));
    plan.wait = WaitKind::Blocking;
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(d.run.start(plan));
    // The event loop keeps running during the wait: a timer set now fires.
    bool ticked = false;
    QTimer::singleShot(100, [&] { ticked = true; });
    // The single-shot timer can only fire if the event loop runs while the wait is going.
    QTRY_VERIFY_WITH_TIMEOUT(ticked, 2000);
    QTest::qWait(300);
    QVERIFY(d.run.isWaiting());
    QVERIFY(d.run.toolIsRunning());
    // A live process has a positive id; toolRunsOnWhenItsDialogGoesAway uses it to look the
    // process up.
    QVERIFY(d.run.processId() > 0);
    d.run.stopTool();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Stopped);
    QVERIFY(answers.messages.isEmpty());  // stopped on purpose: nothing to report
}

// The program name starts with a backslash and is looked up in the stub folder, where it does not
// exist. start() shows the locate message, emits NotStarted at once and leaves the dialog as it
// was, still Finished from an earlier run.
void MachineryTest::missingProgramStartsNoWait() {
    Folders folders;
    RecordedPrompts answers;
    StubDialog d;
    RunPlan plan = d.plan(command("end", {-1}));
    plan.program = "\\netscore.exe";  // not in the stub folder
    plan.hourglass = true;
    // Setting Finished first shows that a failed start does not reset the caption or the state.
    d.controls.setState(DialogState::Finished);  // an earlier run's results are shown
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(!d.run.start(plan));
    QCOMPARE(answers.messages, QStringList{"Cannot Locate the EXE file!"});
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::NotStarted);
    QVERIFY(!d.run.isWaiting());
    QVERIFY(ToolRun::active() == nullptr);
    QVERIFY(d.input->isEnabled());
    QCOMPARE(d.controls.state(), DialogState::Finished);
    QCOMPARE(d.cancel->text(), QString("Close"));
    QVERIFY(!d.main.exitButton()->isHidden());
}

// Saying no to the confirmation comes after the job and the initial flag are written but before
// any tool is launched. The 200 ms pause gives a wrongly started tool time to change flag.txt.
void MachineryTest::noToConfirmationLeavesTheJobAndStartsNothing() {
    Folders folders;
    RecordedPrompts answers;
    answers.answer = false;
    StubDialog d;
    RunPlan plan = d.plan(command("end", {-1}));
    plan.confirmation = "Are you sure you want to start training?";
    plan.initialFlag = "1";
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(!d.run.start(plan));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Declined);
    // The job file holds the job exactly as command() built it.
    QCOMPARE(readFile(folders.inScratch("temp.txt")), QByteArray("end\r\n-1\r\n"));
    QTest::qWait(200);
    QCOMPARE(readFile(folders.inScratch("flag.txt")), QByteArray("1"));  // no tool touched it
    QCOMPARE(d.cancel->text(), QString("Cancel"));
    QVERIFY(d.main.exitButton()->isHidden() == true);  // never shown before a run
    QVERIFY(!d.run.isWaiting());
}

// Only one tool may run at a time across all ToolRun objects. A second start is refused with Busy
// and a message that names the running program.
void MachineryTest::secondRunIsRefusedWhileOneIsGoing() {
    Folders folders;
    RecordedPrompts answers;
    StubDialog first;
    RunPlan hang = first.plan(command("hang"));
    hang.wait = WaitKind::Responsive;
    QVERIFY(first.run.start(hang));
    // The test rewrites temp.txt itself, so reading the same bytes back afterwards shows the
    // refused start wrote no job.
    writeFile(folders.inScratch("temp.txt"), "hang\r\n");

    QWidget otherDialog;
    // Shares the first dialog's Main; this plan has no controls, and the refusal needs none.
    ToolRun second(first.main, &otherDialog);
    QSignalSpy done(&second, &ToolRun::done);
    RunPlan plan;
    plan.program = "stubtool";
    plan.job = command("end", {-1});
    QVERIFY(!second.start(plan));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Busy);
    QVERIFY(answers.messages.value(0).contains("Another tool (stubtool) is still running"));
    // The running job's files are untouched.
    QCOMPARE(readFile(folders.inScratch("temp.txt")), QByteArray("hang\r\n"));
}

// With a ProgressWindow wait, start() opens a modal window that follows the flag values through
// the progress signal, and the window is deleted when the run ends.
void MachineryTest::progressWindowFollowsTheToolAndClosesOnEnd() {
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    StubDialog d;
    RunPlan plan = d.plan(command("end", {-1, 1, 2, 3, 4, 5, 6, 7, 8}));
    plan.wait = WaitKind::ProgressWindow;
    plan.progress = ProgressKind::Iterations;
    plan.progressMaximum = 8;
    plan.atEnd.statusPrefix = "Training Data is:  ";
    plan.atEnd.dataPath = "/d/train.tra";
    plan.atEnd.graph = GraphButton::ShownEnabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.deleteFlag = true;
    plan.atEnd.copies = {{"result.wts", "\\resultmlptrain.wts"},
                         {"result.txt", "\\resultmlptrain.txt"}};
    QList<int> seen;
    connect(&d.run, &ToolRun::progress, this, [&seen](int v) { seen << v; });
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(d.run.start(plan));
    // QPointer turns null once the window is deleted, which the end of the test waits for.
    QPointer<ProgressWindow> window = d.run.progressWindow();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QString("ProgressForm"));
    QCOMPARE(window->windowTitle(), QString("Please Wait..."));
    QVERIFY(window->isModal());
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), kRunTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    // At least two values arrive, in an order that never goes down.
    QVERIFY(seen.size() >= 2);  // values were followed on the way
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QTRY_VERIFY(!window);  // closed and gone
    QCOMPARE(d.main.statusPanelTexts().value(1), QString("Training Data is:  /d/train.tra"));
    // GraphButton::ShownEnabled shows the button and enables it.
    QVERIFY(d.main.showGraphButton()->isVisibleTo(&d.main) &&
            d.main.showGraphButton()->isEnabled());
    QCOMPARE(readFile(folders.inWork("resultmlptrain.wts")), QByteArray("stub weights\n"));
    QVERIFY(!QFile::exists(folders.inScratch("flag.txt")));
}

// A flag value listed in refusals ends the run with Refused and shows its message as a plain
// message, not a warning. The copies are not made and the inputs come back.
void MachineryTest::refusalValueEndsTheRunWithItsMessage() {
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    StubDialog d;
    RunPlan plan = d.plan(command("end", {-10}));
    plan.wait = WaitKind::Responsive;
    // The refusals map flag values to messages; -2 is listed too but is not reached here.
    plan.refusals = {{-2, "The Training data does not match the Weights file!"},
                     {-10, "The Training data does not match the Weights file!"}};
    plan.atEnd.copies = {{"result.txt", "\\resultprune.txt"}};
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(d.run.start(plan));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Refused);
    QCOMPARE(done.at(0).at(1).toInt(), -10);
    QCOMPARE(answers.messages, QStringList{"The Training data does not match the Weights file!"});
    QVERIFY(!QFile::exists(folders.inWork("resultprune.txt")));
    QVERIFY(d.input->isEnabled());
}

// The initial flag holds 1 and the end rule is "any value but 1", so the starting value never ends
// the wait and the 0 the tool writes does.
void MachineryTest::waitForAnyValueButTheInitialOne() {
    Folders folders;
    RecordedPrompts answers;
    StubDialog d;
    RunPlan plan = d.plan(command("end", {0}));
    plan.initialFlag = formatInteger(1, JobForm::Display);
    plan.end = EndValue::anyBut(1);
    plan.wait = WaitKind::Blocking;
    // With a zero interval the flag is checked as often as the wait allows.
    plan.intervalMs = 0;
    plan.atEnd.report = "result.txt";
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(d.run.start(plan));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    QCOMPARE(done.at(0).at(1).toInt(), 0);
}

// With an External wait the tool can exit without ending the run: done comes only when the caller
// calls concludeExternalWait, and until then the run keeps waiting.
void MachineryTest::externalWaitIsConcludedByItsCaller() {
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    StubDialog d;
    RunPlan plan = d.plan(command("end", {-1}));
    plan.wait = WaitKind::External;
    plan.atEnd.copies = {{"result.txt", "\\resultsom.txt"}};
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(d.run.start(plan));
    QTRY_VERIFY_WITH_TIMEOUT(!d.run.toolIsRunning(), kRunTimeoutMs);
    QTest::qWait(100);
    QCOMPARE(done.size(), 0);  // the caller's exchange decides
    QVERIFY(d.run.isWaiting());

    // A caller that never concludes does not block the next run once its tool ended.
    QWidget other;
    ToolRun next(d.main, &other);
    RunPlan quick;
    quick.program = "stubtool";
    quick.job = command("end", {-1});
    quick.wait = WaitKind::Responsive;
    QSignalSpy nextDone(&next, &ToolRun::done);
    QVERIFY(next.start(quick));
    QTRY_COMPARE_WITH_TIMEOUT(nextDone.size(), 1, kRunTimeoutMs);

    // Concluding emits done before it returns, and it copies results and leaves the dialog
    // Finished as an ended run does.
    d.run.concludeExternalWait(-1);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    QCOMPARE(readFile(folders.inWork("resultsom.txt")), QByteArray("stub report\n"));
    QCOMPARE(d.controls.state(), DialogState::Finished);
}

// The edition decides the caption of the cancel button while a run goes: under brellinEdition it
// stays Cancel, under tarnovaEdition it becomes Close. The test sets tarnovaEdition again before
// it ends, since the edition is global.
void MachineryTest::brellinKeepsCancelCaption() {
    setEdition(brellinEdition());
    QPushButton cancel("Cancel");
    DialogControls controls;
    controls.setCancelButton(&cancel);
    controls.setState(DialogState::Running);
    QCOMPARE(cancel.text(), QString("Cancel"));
    setEdition(tarnovaEdition());
    controls.setState(DialogState::Running);
    QCOMPARE(cancel.text(), QString("Close"));
}

// The ToolRun is a child of the dialog, so deleting the dialog deletes the run and clears the
// active run. The tool process is left running, not killed.
void MachineryTest::toolRunsOnWhenItsDialogGoesAway() {
    Folders folders;
    RecordedPrompts answers;
    setFrontendProgramFolder(toPath(STUB_DIR));
    Main main(tarnovaEdition());
    auto* dialog = new QWidget;
    auto* run = new ToolRun(main, dialog);
    RunPlan plan;
    plan.program = "stubtool";
    plan.job = command("hang");
    plan.wait = WaitKind::Responsive;
    QVERIFY(run->start(plan));
    const qint64 pid = run->processId();
    delete dialog;  // takes the run with it
    QVERIFY(ToolRun::active() == nullptr);
    QTest::qWait(200);
    // The third field of /proc/<pid>/stat is the process state; a non-empty file whose state is
    // not "Z" means the process is still alive and not a zombie.
    const QString stat = QString::fromLatin1(readFile(QString("/proc/%1/stat").arg(pid)));
    QVERIFY2(!stat.isEmpty() && stat.section(' ', 2, 2) != "Z", qPrintable(stat));
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    setFrontendProgramFolder({});
}

// Runs two real tools, count and then mlptrain, through one ToolRun, so the run must accept a new
// start once the first has ended. The test is skipped when either tool is not built.
void MachineryTest::realToolsRunThroughTheMachinery() {
    const QString bin = TARNOVA_BIN_DIR;
    if (!QFileInfo(bin + "/count").isExecutable() || !QFileInfo(bin + "/mlptrain").isExecutable())
        QSKIP("count and mlptrain are not built");
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    setFrontendProgramFolder(toPath(bin));
    const QString data = QString(EXAMPLES_DIR) + "/regression.tra";
    Main main(tarnovaEdition());
    QWidget dialog;
    ToolRun run(main, &dialog);
    QSignalSpy done(&run, &ToolRun::done);

    // Counting: a blocking dialog-timer wait.
    RunPlan count;
    // The same backslash program name form is looked up in the built tools' folder.
    count.program = "\\count.exe";
    count.job = JobText().path(data).integer(4).integer(3);
    count.wait = WaitKind::Blocking;
    count.intervalMs = 1000;
    count.atEnd.statusPrefix = "Flat Data is:  ";
    count.atEnd.dataPath = data;
    count.atEnd.report = "result.txt";
    count.atEnd.deleteFlag = true;
    count.atEnd.copies = {{"result.txt", "\\resultcount.txt"}};
    QVERIFY(run.start(count));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunTimeoutMs);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    // The results pane shows the report the count tool wrote.
    QVERIFY2(main.resultsText().contains("1000"), qPrintable(main.resultsText()));
    QCOMPARE(readFile(folders.inWork("resultcount.txt")),
             readFile(folders.inScratch("result.txt")));

    // Training: the progress window follows the iterations.
    RunPlan train;
    train.program = "\\mlptrain.exe";
    train.job = JobText().path(data).integer(4).integer(3).integer(3).integer(5);
    train.wait = WaitKind::ProgressWindow;
    train.progress = ProgressKind::Iterations;
    train.progressMaximum = 5;
    train.atEnd.statusPrefix = "Training Data is:  ";
    train.atEnd.dataPath = data;
    train.atEnd.graph = GraphButton::ShownEnabled;
    train.atEnd.report = "result.txt";
    train.atEnd.deleteFlag = true;
    train.atEnd.copies = {{"result.wts", "\\resultmlptrain.wts"},
                          {"result.txt", "\\resultmlptrain.txt"}};
    QVERIFY(run.start(train));
    // The count run already filled done, so the training run is the second entry, with a longer
    // timeout.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 60000);
    QCOMPARE(done.at(1).at(0).value<RunOutcome>(), RunOutcome::Ended);
    QVERIFY(answers.messages.isEmpty());
    // The copied weights file starts with the name of the training data file.
    QVERIFY(readFile(folders.inWork("resultmlptrain.wts")).startsWith("regression.tra"));
    QCOMPARE(readFile(folders.inWork("resultmlptrain.txt")),
             readFile(folders.inScratch("result.txt")));
    QVERIFY(main.showGraphButton()->isEnabled());
    setFrontendProgramFolder({});
}

namespace {
// The smallest tool dialog: one file box with Browse, Help, and Cancel.
class OneFileDialog : public ToolDialog {
  public:
    // Builds the dialog through ToolDialog's helpers: the Browse button is wired to the line edit
    // with a file filter, and Help names a file found in the program folder. Both buttons are
    // listed as inputs with the box, so a run disables them too.
    explicit OneFileDialog(Main& main) : ToolDialog(main, "FormForTest", "Test") {
        box = new QLineEdit(this);
        browse = browseButton(box, "Text File(*.txt)|*.txt|All Files(*.*)|*.*");
        help = helpButton("\\HELP_FILE.TXT");
        cancel = cancelButton();
        controls().addInputs({box, browse, help});
        controls().setCancelButton(cancel);
    }
    QLineEdit* box;
    QPushButton* browse;
    QPushButton* help;
    QPushButton* cancel;
};
}  // namespace

// Browse, Help and Cancel on a dialog with no run: the program folder is the work folder, so Help
// finds HELP_FILE.TXT there and shows it in the results pane.
void MachineryTest::helpBrowseAndCancelOfAToolDialog() {
    Folders folders;
    RecordedPrompts answers;
    writeFile(folders.inWork("HELP_FILE.TXT"), "file formats\r\n");
    setFrontendProgramFolder(toPath(folders.work));
    Main main(tarnovaEdition());
    OneFileDialog dialog(main);
    dialog.show();
    main.setTitle("MLP Training");

    // The chosen name's outer blanks are trimmed before it goes into the box.
    answers.fileToOpen = "  /d/train.tra ";
    dialog.browse->click();
    QCOMPARE(dialog.box->text(), QString("/d/train.tra"));
    // An empty answer stands for a cancelled file dialog.
    answers.fileToOpen.clear();  // cancelled: the box keeps its text
    dialog.browse->click();
    QCOMPARE(dialog.box->text(), QString("/d/train.tra"));

    dialog.help->click();
    // The CRLF line end of the help file comes out as "\n" in the results pane, and the window
    // title is left as it was.
    QCOMPARE(main.resultsText(), QString("file formats\n"));
    QCOMPARE(main.title(), QString("MLP Training"));

    // "Cancel" before any run empties the pane and the title.
    dialog.cancel->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(main.resultsText(), QString());
    QCOMPARE(main.title(), QString());

    // "Close" after a run leaves them.
    dialog.show();
    // Setting Finished by hand stands for a run that ended, which turns the caption into Close.
    dialog.controls().setState(DialogState::Finished);
    main.resultsPane()->setPlainText("a report");
    main.setTitle("MLP Training");
    QCOMPARE(dialog.cancel->text(), QString("Close"));
    dialog.cancel->click();
    QCOMPARE(main.resultsText(), QString("a report"));
    QCOMPARE(main.title(), QString("MLP Training"));
    setFrontendProgramFolder({});
}

QTEST_MAIN(MachineryTest)
#include "frontend_machinery_test.moc"
