// Faults around a running tool, seen from the window program: the scratch
// directory removed while the tool runs, the flag file replaced by a folder. The
// run ends with a report of what happened, the dialog returns to ready, nothing
// is copied over an earlier result, and the next run works once the fault is gone.
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "fixture.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/jobtext.h"
#include "frontend/shell/launch.h"
#include "frontend/shell/mainwindow.h"

using namespace tarnova;
using namespace tarnova::testing;

Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

constexpr int kRunTimeoutMs = 15000;
const QByteArray kEarlier = "the earlier report\n";

// A stand-in tool's dialog whose run copies the report into the working directory.
struct StubRun {
    Main main{tarnovaEdition()};
    QWidget dialog;
    QWidget* input = new QWidget(&dialog);
    DialogControls controls;
    ToolRun run{main, &dialog};

    StubRun() {
        controls.addInputs({input});
        setFrontendProgramFolder(toPath(STUB_DIR));
    }
    ~StubRun() {
        run.stopTool();
        setFrontendProgramFolder({});
    }

    // The stand-in writes five progress values 60 ms apart, then its files and -1.
    RunPlan plan() {
        JobText job;
        job.text("end");
        for (int value : {-1, 5, 5, 5, 5, 5}) job.text(QString::number(value));
        RunPlan s;
        s.program = "stubtool";
        s.job = job;
        s.controls = &controls;
        s.wait = WaitKind::PerTick;
        s.atEnd.copies = {{"result.txt", "report.txt"}};
        return s;
    }

    // Starts a run, brings on `fault` once the tool is under way, and returns how
    // the run ended.
    template <class Fault>
    RunOutcome runWith(Fault&& fault) {
        QSignalSpy done(&run, &ToolRun::done);
        if (!run.start(plan())) return RunOutcome::NotStarted;
        QTest::qWait(100);
        fault();
        if (!QTest::qWaitFor([&] { return done.size() == 1; }, kRunTimeoutMs))
            return RunOutcome::NotStarted;
        return done.at(0).at(0).value<RunOutcome>();
    }
};

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qRegisterMetaType<tarnova::RunOutcome>(); }
    void faultDuringARunIsReportedAndTheNextRunWorks_data();
    void faultDuringARunIsReportedAndTheNextRunWorks();
    void flagFileThatIsAFolderBeforeTheStart();
};

void FaultsTest::faultDuringARunIsReportedAndTheNextRunWorks_data() {
    QTest::addColumn<bool>("removeScratch");  // else: the flag file becomes a folder
    QTest::newRow("scratch directory removed") << true;
    // With a file inside, so that nobody can remove it in passing.
    QTest::newRow("flag file replaced by a folder") << false;
}

void FaultsTest::faultDuringARunIsReportedAndTheNextRunWorks() {
    QFETCH(bool, removeScratch);
    Folders folders;
    folders.chooseWorkingDirectory();
    writeFile(folders.inWork("report.txt"), kEarlier);
    RecordedPrompts answers;
    StubRun d;
    const QString flag = folders.inScratch("flag.txt");
    // Both faults come by renaming, which the running tool cannot race: a folder
    // being emptied could gain a file from the tool and stay.
    const QString aside = folders.root.filePath("aside");
    QVERIFY(QDir().mkpath(aside + "/inside"));
    const RunOutcome outcome = d.runWith([&] {
        if (removeScratch) {
            QVERIFY(QDir().rename(folders.scratch, aside + "/inside/scratch"));
            QDir(aside).removeRecursively();
        } else {
            // The tool may write the flag file again between the removal and the rename.
            for (int attempt = 0; attempt < 100 && !QFileInfo(flag).isDir(); ++attempt) {
                QFile::remove(flag);
                QDir().rename(aside, flag);
            }
            QVERIFY(QFileInfo(flag).isDir());
        }
    });
    QCOMPARE(outcome, RunOutcome::Stopped);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].contains("stubtool stopped without finishing"),
             qPrintable(answers.messages[0]));
    QCOMPARE(d.controls.state(), DialogState::Ready);
    QCOMPARE(readFile(folders.inWork("report.txt")), kEarlier);
    QVERIFY(ToolRun::active() == nullptr);

    // The fault undone: the next run ends well and copies its report.
    if (removeScratch) {
        QVERIFY(QDir().mkpath(folders.scratch));
        folders.chooseWorkingDirectory();
    } else {
        QVERIFY(QDir(flag).removeRecursively());
    }
    answers.messages.clear();
    QCOMPARE(d.runWith([] {}), RunOutcome::Ended);
    QCOMPARE(readFile(folders.inWork("report.txt")), QByteArray("stub report\n"));
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join('\n')));
}

void FaultsTest::flagFileThatIsAFolderBeforeTheStart() {
    Folders folders;
    folders.chooseWorkingDirectory();
    RecordedPrompts answers;
    StubRun d;
    const QString flag = folders.inScratch("flag.txt");
    QVERIFY(QDir().mkpath(flag + "/inside"));
    RunPlan plan = d.plan();
    plan.initialFlag = "1";
    QSignalSpy done(&d.run, &ToolRun::done);
    QVERIFY(!d.run.start(plan));
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Invalid);
    QCOMPARE(answers.messages, QStringList{"Cannot write the flag file " + flag + "."});
    QVERIFY(!d.run.toolIsRunning());
}

QTEST_MAIN(FaultsTest)
#include "frontend_faults_test.moc"
