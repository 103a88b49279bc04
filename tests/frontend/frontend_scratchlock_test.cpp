// The scratch lock across programs: a run is refused while another program holds
// the scratch directory's lock, never by a lock whose holder was killed, and never
// by this program's own earlier runs.
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "common/platform.h"
#include "common/scratchlock.h"
#include "fixture.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/launch.h"

using namespace tarnova;
using namespace tarnova::testing;

Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

constexpr int kRunTimeoutMs = 15000;

// Another program holding the lock: a process that takes the flock and sleeps.
// Python's fcntl is the independent witness here, not our own lock class.
const char* const kHolder =
    "import fcntl, sys, time\n"
    "f = open(sys.argv[1], 'a')\n"
    "fcntl.flock(f, fcntl.LOCK_EX)\n"
    "print('locked', flush=True)\n"
    "time.sleep(60)\n";
// Exits 0 when the lock is free, 1 when somebody holds it.
const char* const kProbe =
    "import fcntl, sys\n"
    "f = open(sys.argv[1], 'a')\n"
    "try:\n"
    "    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
    "except OSError:\n"
    "    sys.exit(1)\n";

QString lockFile() { return toText(scratchPath(ScratchLock::kFileName)); }

int probeLock() {
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", kProbe, lockFile()});
    probe.waitForFinished(10000);
    return probe.exitCode();
}

struct Bench {
    Folders folders;
    RecordedPrompts answers;
    Main main{tarnovaEdition()};
    QWidget dialog;
    ToolRun run{main, &dialog};

    Bench() { setFrontendProgramFolder(toPath(STUB_DIR)); }
    ~Bench() {
        run.stopTool();
        setFrontendProgramFolder({});
    }
    RunOutcome runStub(std::initializer_list<int> steps = {}) {
        RunPlan plan;
        plan.program = "stubtool";
        JobText job;
        job.text("end").text("-1");
        for (int step : steps) job.text(QString::number(step));
        plan.job = job;
        QSignalSpy done(&run, &ToolRun::done);
        run.start(plan);
        if (done.isEmpty() && !done.wait(kRunTimeoutMs)) return RunOutcome::Stopped;
        return done.at(0).at(0).value<RunOutcome>();
    }
};

}  // namespace

class ScratchLockTest : public QObject {
    Q_OBJECT
  private slots:
    void anotherProgramsLockRefusesTheRunUntilItsHolderDies();
    void aLoneProgramIsNeverBlocked();
};

void ScratchLockTest::anotherProgramsLockRefusesTheRunUntilItsHolderDies() {
    Bench bench;
    QProcess holder;
    holder.start("/usr/bin/python3", {"-c", kHolder, lockFile()});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));
    writeFile(bench.folders.inScratch("flag.txt"), "7");

    QCOMPARE(bench.runStub(), RunOutcome::Busy);
    QCOMPARE(bench.answers.messages,
             QStringList{"Another Tarnova is running a tool in " + toText(scratchDirectory()) +
                         "; wait for it or set TARNOVA_SCRATCH"});
    // The other program's files are left alone.
    QVERIFY(!QFile::exists(bench.folders.inScratch("temp.txt")));
    QCOMPARE(readFile(bench.folders.inScratch("flag.txt")), QByteArray("7"));

    // The kernel drops the lock of a killed holder: it blocks nobody afterwards.
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    bench.answers.messages.clear();
    QCOMPARE(bench.runStub(), RunOutcome::Ended);
    QVERIFY(bench.answers.messages.isEmpty());
}

void ScratchLockTest::aLoneProgramIsNeverBlocked() {
    Bench bench;
    // A lock file left behind by anybody means nothing.
    writeFile(lockFile(), "");
    QCOMPARE(bench.runStub(), RunOutcome::Ended);

    // While a tool runs the lock is held; afterwards it is free again.
    RunPlan plan;
    plan.program = "stubtool";
    JobText slow;
    slow.text("end").text("-1");
    for (int step = 1; step <= 15; ++step) slow.text(QString::number(step));
    plan.job = slow;
    QSignalSpy done(&bench.run, &ToolRun::done);
    QVERIFY(bench.run.start(plan));
    QCOMPARE(probeLock(), 1);
    QVERIFY(!done.isEmpty() || done.wait(kRunTimeoutMs));
    QCOMPARE(probeLock(), 0);

    // Runs of the same program one after another, from two dialogs.
    QWidget otherDialog;
    ToolRun other(bench.main, &otherDialog);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(bench.runStub(), RunOutcome::Ended);
        QSignalSpy otherDone(&other, &ToolRun::done);
        RunPlan again;
        again.program = "stubtool";
        again.job = JobText().text("end").text("-1");
        QVERIFY(other.start(again));
        QVERIFY(!otherDone.isEmpty() || otherDone.wait(kRunTimeoutMs));
        QCOMPARE(otherDone.at(0).at(0).value<RunOutcome>(), RunOutcome::Ended);
    }
    QVERIFY(bench.answers.messages.isEmpty());
}

QTEST_MAIN(ScratchLockTest)
#include "frontend_scratchlock_test.moc"
