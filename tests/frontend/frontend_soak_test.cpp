// Soak: many runs through the launch machinery, cycling the shapes of run the
// dialogs use (a utility with its report, training with a progress window, testing
// with a copy and a refusal value, a per-tick wait, an externally ended wait) with
// good and bad jobs, the real count tool among them. Open descriptors, child
// processes and resident memory at the end must stay within a small tolerance of
// their values after the first 100 runs.
//
// TARNOVA_SOAK_RUNS sets the number of runs (200 by default; scripts/soak.sh runs
// 2,000); the figures are printed either way.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include "desk.h"
#include "frontend/dialogs/form.h"

using namespace tarnova;
using namespace tarnova::testing;

Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

constexpr int kRunTimeoutMs = 30000;
constexpr int kBaselineRuns = 100;

struct Usage {
    int descriptors = 0;
    int children = 0;
    long residentKb = 0;
};

Usage usageNow() {
    Usage usage;
    usage.descriptors = int(QDir("/proc/self/fd")
                                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                                .size());
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& pid :
             readFile("/proc/self/task/" + task + "/children").simplified().split(' '))
            usage.children += pid.isEmpty() ? 0 : 1;
    for (const QByteArray& line : readFile("/proc/self/status").split('\n'))
        if (line.startsWith("VmRSS:"))
            usage.residentKb = line.mid(6).simplified().split(' ')[0].toLong();
    return usage;
}

// One kind of run: its plan for a good or a bad job, and the outcome it must have.
struct Kind {
    const char* name;
    std::function<RunPlan(bool good)> plan;
    RunOutcome good;
    RunOutcome bad;
    bool external = false;  // the caller ends the wait (the live plots)
};

JobText stub(const char* command) {
    JobText job;
    for (const QString& word : QString(command).split(' ')) job.text(word);
    return job;
}

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qRegisterMetaType<tarnova::RunOutcome>(); }
    void manyRunsLeaveNothingBehind();
};

void SoakTest::manyRunsLeaveNothingBehind() {
    const int runs = qEnvironmentVariableIsSet("TARNOVA_SOAK_RUNS")
                         ? qEnvironmentVariableIntValue("TARNOVA_SOAK_RUNS")
                         : 200;
    QVERIFY(runs > kBaselineRuns);
    Desk desk;
    const QString stubs = STUB_DIR;
    const QString tools = TARNOVA_BIN_DIR;
    const QString data = QString(EXAMPLES_DIR) + "/regression.tra";

    const std::vector<Kind> kinds = {
        {"count (utility, real tool)",
         [&](bool good) {
             setFrontendProgramFolder(toPath(tools));
             RunPlan plan = form::utilityRun("\\count.exe", 5, form::kResultFile);
             plan.job = JobText().path(good ? data : data + ".missing").integer(4).integer(3);
             plan.atEnd.copies = {{form::kResultFile, "\\resultcount.txt"}};
             return plan;
         },
         RunOutcome::Ended, RunOutcome::Stopped},
        {"training (progress window)",
         [&](bool good) {
             setFrontendProgramFolder(toPath(stubs));
             RunPlan plan = form::trainingRun("stubtool", ProgressKind::Iterations, 3, data);
             plan.job = stub(good ? "end -1" : "crash");
             plan.atEnd.copies = {{"result.wts", "\\soakweights.wts"}};
             return plan;
         },
         RunOutcome::Ended, RunOutcome::Stopped},
        {"testing (refusal value)",
         [&](bool good) {
             setFrontendProgramFolder(toPath(stubs));
             RunPlan plan = form::testingRun("stubtool", 5, form::kTestingDataStatus, data,
                                             "\\soaktesting.txt");
             plan.job = stub(good ? "end -1" : "end -2");
             plan.refusals = {{-2, "The Training data does not match the Weights file!"}};
             return plan;
         },
         RunOutcome::Ended, RunOutcome::Refused},
        {"per-tick wait",
         [&](bool good) {
             setFrontendProgramFolder(toPath(stubs));
             RunPlan plan;
             plan.program = "stubtool";
             plan.wait = WaitKind::PerTick;
             plan.intervalMs = 5;
             plan.job = stub(good ? "end -1" : "quit");
             return plan;
         },
         RunOutcome::Ended, RunOutcome::Stopped},
        {"externally ended wait",
         [&](bool good) {
             setFrontendProgramFolder(toPath(stubs));
             RunPlan plan;
             plan.program = "stubtool";
             plan.wait = WaitKind::External;
             plan.job = stub(good ? "end -1" : "quit");
             return plan;
         },
         RunOutcome::Ended, RunOutcome::Stopped, true},
        {"check fails",
         [&](bool good) {
             setFrontendProgramFolder(toPath(stubs));
             RunPlan plan;
             plan.program = good ? "stubtool" : "nosuchtool";
             plan.check = [] { return QString("You must Select the Data File you want to test!"); };
             return plan;
         },
         RunOutcome::Invalid, RunOutcome::Invalid},
        {"program missing",
         [&](bool) {
             setFrontendProgramFolder(toPath(stubs));
             RunPlan plan;
             plan.program = "nosuchtool";
             plan.job = stub("end -1");
             return plan;
         },
         RunOutcome::NotStarted, RunOutcome::NotStarted},
    };

    QWidget dialog;
    ToolRun run(desk.main, &dialog);
    Usage baseline;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < runs; ++i) {
        const Kind& kind = kinds[size_t(i) % kinds.size()];
        const bool good = (i / kinds.size()) % 2 == 0;
        QSignalSpy done(&run, &ToolRun::done);
        const bool started = run.start(kind.plan(good));
        if (started && kind.external) {
            QVERIFY(QTest::qWaitFor([&] { return !run.toolIsRunning(); }, kRunTimeoutMs));
            run.concludeExternalWait(good ? -1 : 0);
        }
        QVERIFY2(!done.isEmpty() || done.wait(kRunTimeoutMs), kind.name);
        const RunOutcome expected = good ? kind.good : kind.bad;
        if (done.at(0).at(0).value<RunOutcome>() != expected)
            QFAIL(qPrintable(QString("run %1, %2 (%3 job): outcome %4, expected %5")
                                 .arg(i)
                                 .arg(kind.name, good ? "good" : "bad")
                                 .arg(int(done.at(0).at(0).value<RunOutcome>()))
                                 .arg(int(expected))));
        desk.answers.messages.clear();
        desk.answers.questions.clear();
        if (i + 1 == kBaselineRuns) {
            QTest::qWait(50);
            baseline = usageNow();
        }
    }
    QTest::qWait(50);
    setFrontendProgramFolder(toPath(tools));
    const Usage end = usageNow();
    qInfo(
        "soak: %d runs in %.1f s; after %d runs: %d descriptors, %d children, %ld kB "
        "resident; at the end: %d descriptors, %d children, %ld kB resident",
        runs, double(clock.elapsed()) / 1000.0, kBaselineRuns, baseline.descriptors,
        baseline.children, baseline.residentKb, end.descriptors, end.children, end.residentKb);
    QCOMPARE(end.children, 0);
    // A descriptor or two may be open for a moment (Qt's own notifier pipes).
    QVERIFY(end.descriptors <= baseline.descriptors + 2);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine, so resident size grows there by design.
    QVERIFY(end.residentKb <= baseline.residentKb + baseline.residentKb / 20);
#endif
    QVERIFY(QFile::exists(desk.folders.inWork("resultcount.run")));
}

QTEST_MAIN(SoakTest)
#include "frontend_soak_test.moc"
