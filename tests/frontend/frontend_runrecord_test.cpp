// Run records of the window program: a dialog's run leaves its record beside the
// copied results, and "Run Again..." repeats it through the tarnova command and
// says whether the results came out byte-identical.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "cli/runrecord.h"
#include "cli/sha256.h"
#include "desk.h"

using namespace tarnova;
using namespace tarnova::testing;

// Lets QVariant hold a RunOutcome, so the spied argument of ToolRun::done can be read back with
// value<RunOutcome>().
Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

// Upper bound for each wait below, whether for a run to end or for a Run Again message to arrive.
constexpr int kRunTimeoutMs = 60000;

}  // namespace

class RunRecordTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The reruns' private scratch folders go below the test's own folder.
        ::setenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit().constData(), 1);
    }
    void aDialogRunLeavesItsRecordAndRunsAgain();
    void aRunWithoutCopiesLeavesNoRecord();

  private:
    // Lives as long as the test object, so the cache folder set in initTestCase stays valid for
    // every test and is removed with it.
    QTemporaryDir cache_;
};

void RunRecordTest::aDialogRunLeavesItsRecordAndRunsAgain() {
    Desk desk;
    ToolDialog* count = desk.open("FormForCount");
    count->findChild<QLineEdit*>("inputFile")->setText(QString(EXAMPLES_DIR) + "/regression.tra");
    count->findChild<QComboBox*>("inputs")->setCurrentText("4");
    count->findChild<QComboBox*>("outputs")->setCurrentText("3");
    QSignalSpy done(&count->run(), &ToolRun::done);
    count->findChild<QPushButton*>("start")->click();
    // The run may already have ended before the wait begins, so a spy that already holds the
    // signal counts as done.
    QVERIFY(!done.isEmpty() || done.wait(kRunTimeoutMs));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);

    const QString recordFile = desk.folders.inWork("resultcount.run");
    auto record = readRunRecord(toPath(recordFile));
    QVERIFY2(record.ok(), record.ok() ? "" : record.error().c_str());
    QCOMPARE(record->tool, std::string("count"));
    QCOMPARE(QByteArray::fromStdString(record->jobText), desk.job());
    QCOMPARE(record->jobFileName, std::string("temp.txt"));
    QCOMPARE(record->endValue, -1);
    QCOMPARE(record->version, toolkitVersion());
    // Only the length of the start stamp and the sign of the duration are checked, because both
    // depend on the clock.
    QVERIFY(record->started.size() == 20 && record->durationSeconds >= 0);
    QCOMPARE(record->results.size(), size_t(1));
    const RecordedResult& result = record->results[0];
    QCOMPARE(result.savedName, std::string("resultcount.txt"));
    QCOMPARE(result.scratchName, std::string("result.txt"));
    // The checksum and size are worked out again from the copied file, so the record must describe
    // the bytes actually on disk.
    auto digest = digestOfFile(toPath(desk.folders.inWork("resultcount.txt")));
    QVERIFY(digest.ok());
    QCOMPARE(result.sha256, digest->sha256);
    QCOMPARE(result.size, digest->size);

    // Run Again: once as recorded, once against a checksum that no longer holds.
    QAction* runAgain = desk.main.menuAction({"&Utilities", "&Run Again..."});
    QVERIFY(runAgain);
    // The recorded answers give this path to the open-file question that Run Again asks.
    desk.answers.fileToOpen = recordFile;
    runAgain->trigger();
    // Run Again finishes asynchronously. Each trigger adds one message, so the message count tells
    // which trigger has answered.
    QTRY_COMPARE_WITH_TIMEOUT(desk.answers.messages.size(), 1, kRunTimeoutMs);
    QVERIFY2(desk.answers.messages[0].startsWith("The results of " + recordFile +
                                                 " came out byte-identical"),
             qPrintable(desk.answers.messages[0]));

    QByteArray text = readFile(recordFile);
    // Overwrites every occurrence of the recorded checksum, so the record no longer matches the
    // rerun's result file.
    text.replace(QByteArray::fromStdString(result.sha256), QByteArray(64, '0'));
    writeFile(recordFile, text);
    runAgain->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(desk.answers.messages.size(), 2, kRunTimeoutMs);
    QVERIFY2(desk.answers.messages[1].contains("NOT identical") &&
                 desk.answers.messages[1].contains("resultcount.txt"),
             qPrintable(desk.answers.messages[1]));

    // A file that is no record: the command's own message.
    writeFile(recordFile, "not a record\n");
    runAgain->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(desk.answers.messages.size(), 3, kRunTimeoutMs);
    QVERIFY2(desk.answers.messages[2].contains("could not be repeated") &&
                 desk.answers.messages[2].contains("not a run record"),
             qPrintable(desk.answers.messages[2]));
    // Cancelling the file dialog runs nothing.
    desk.answers.fileToOpen.clear();
    // With an empty answer the open-file question counts as cancelled. The 200 ms wait gives any
    // stray run time to report, and the count must stay at three.
    runAgain->trigger();
    QTest::qWait(200);
    QCOMPARE(desk.answers.messages.size(), 3);
}

// The plan copies nothing at its end, so after an ended run the work folder must hold no files at
// all, a run record included.
void RunRecordTest::aRunWithoutCopiesLeavesNoRecord() {
    Desk desk;
    // Program lookup goes to the stub folder, where stubtool is found.
    setFrontendProgramFolder(toPath(STUB_DIR));
    QWidget dialog;
    ToolRun run(desk.main, &dialog);
    RunPlan plan;
    plan.program = "stubtool";
    plan.job = JobText().text("end").text("-1");
    QSignalSpy done(&run, &ToolRun::done);
    QVERIFY(run.start(plan));
    QVERIFY(!done.isEmpty() || done.wait(kRunTimeoutMs));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    QCOMPARE(QDir(desk.folders.work).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(RunRecordTest)
#include "frontend_runrecord_test.moc"
