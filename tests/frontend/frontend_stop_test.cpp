// Stopping runs of the real tools from every kind of wait, the close boxes that ask
// first, the message of a tool that fails, and the windows the main window owns.
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <csignal>
#include <fstream>
#include <map>
#include <thread>

#include "frontend/dialogs/cluster/classify.h"
#include "frontend/dialogs/cluster/clustering.h"
#include "frontend/dialogs/networks/plntraining.h"
#include "frontend/plots/clusterplotwindow.h"
#include "frontend/shell/menutable.h"
#include "frontend/shell/progresswindows.h"
#include "frontend/shell/sizinggraph.h"
#include "tests/frontend/desk.h"

using namespace tarnova;
using namespace tarnova::testing;

// Lets QVariant hold a RunOutcome, so the argument of ToolRun::done can be read from a QSignalSpy.
Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

// Upper bound for every wait on a tool, a progress count or a finished dialog in these tests.
constexpr int kRunMs = 60000;
const QString kRegression = QString(EXAMPLES_DIR) + "/regression.tra";
const QString kClusters = QString(EXAMPLES_DIR) + "/clusters.tra";

// Returns the first push button under the window whose text equals the caption exactly. With no
// match, qFatal ends the whole test program instead of returning null.
QPushButton* buttonCaptioned(QWidget* window, const QString& caption) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    qFatal("no button %s", qPrintable(caption));
}

// Every file of a folder with its bytes.
std::map<QString, QByteArray> folderContents(const QString& folder) {
    // Keyed by file name, so comparing two maps with == compares the set of names and every file's
    // bytes. Subfolders are not looked at.
    std::map<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        contents[name] = readFile(folder + "/" + name);
    return contents;
}

// Whether `window` belongs to the main window and stays above it: a dialog or tool
// window (the kinds a window manager keeps above their owner) whose widget parents
// and native transient parents lead to `main`.
bool ownedByMain(QWidget* window, Main& main) {
    // Both chains must reach the main window. If the window has no native handle yet, the native
    // walk starts at null and fails, unless main has no handle either.
    if (!window->isWindow()) return false;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Dialog && type != Qt::Tool) return false;
    QWidget* up = window->parentWidget();
    while (up && up != &main) up = up->parentWidget();
    if (up != &main) return false;
    const QWindow* native = window->windowHandle();
    while (native && native != main.windowHandle()) native = native->transientParent();
    return native == main.windowHandle();
}

// A data file on which pwlfit counts down slowly enough to be caught.
QString writeWideData(const Folders& folders) {
    // Each of the 10000 rows has 30 inputs and 3 derived outputs, written with 4 decimals. For
    // example, p=1 and i=0 give 7/48.5-1 = -0.8557. Inputs range from -1 up to 96/48.5-1 ≈ 0.9794.
    QByteArray data;
    for (int p = 0; p < 10000; ++p) {
        QList<double> x;
        for (int i = 0; i < 30; ++i) x << ((p * 7 + i * 13) % 97) / 48.5 - 1;
        // The outputs are 0.3 times the sum of the first three inputs, the product of the first
        // two, and the absolute value of the third.
        x << (x[0] + x[1] + x[2]) * 0.3 << x[0] * x[1] << std::abs(x[2]);
        for (double v : x) data += QByteArray::number(v, 'f', 4) + ' ';
        data += '\n';
    }
    const QString file = folders.inWork("wide.tra");
    writeFile(file, data);
    return file;
}

// Holds a tool still (SIGSTOP) as soon as its flag file shows a positive count, so
// that a stop lands in the middle of a countdown that otherwise lasts milliseconds.
class HoldAtFirstCount {
  public:
    // Only the path is kept here. Nothing is watched until watch() is given a process id.
    explicit HoldAtFirstCount(const QString& flag) : flag_(flag.toStdString()) {}
    // Setting quit_ lets a watcher that is still polling leave its loop, so join never waits
    // forever. A watcher that already sent SIGSTOP has returned on its own.
    ~HoldAtFirstCount() {
        quit_ = true;
        if (watcher_.joinable()) watcher_.join();
    }
    // Call this at most once. Assigning a new thread to a joinable std::thread calls
    // std::terminate.
    void watch(qint64 pid) {
        // Polls the flag file every 200 µs. A missing file or a non-number reads as no value. The
        // first positive count stops the process with SIGSTOP and ends the thread.
        watcher_ = std::thread([this, pid] {
            while (!quit_) {
                std::ifstream in(flag_);
                int value = 0;
                if (in >> value && value > 0) {
                    ::kill(pid_t(pid), SIGSTOP);
                    held_ = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    bool held() const { return held_; }

  private:
    std::string flag_;
    std::thread watcher_;
    // Both flags are atomic because the watcher thread and the test thread read and write them
    // concurrently.
    std::atomic<bool> quit_{false};
    std::atomic<bool> held_{false};
};

// The five shapes of wait the dialogs use. Each is passed through the data table as an int.
enum class Kind { Training, Countdown, Blocking, SomPlot, KmeansPlot };

}  // namespace

class StopTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qRegisterMetaType<tarnova::RunOutcome>(); }
    void stopEndsEveryKindOfRun_data();
    void stopEndsEveryKindOfRun();
    void finishedPlotHasTheKeyboardOnlyWhileItIsShown();
    void failedToolIsReportedByItsOwnLastMessage();
    void everyModelessWindowIsOwnedByTheMainWindow();
};

// The two close-box rows use Training and KmeansPlot, whose runs have a window to close. Blocking
// has none.
void StopTest::stopEndsEveryKindOfRun_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("MLP training: Stop in the progress window") << int(Kind::Training) << false;
    QTest::newRow("MLP training: the progress window's close box") << int(Kind::Training) << true;
    QTest::newRow("PLN training: Stop in the countdown window") << int(Kind::Countdown) << false;
    QTest::newRow("classification: Stop in the status bar") << int(Kind::Blocking) << false;
    QTest::newRow("SOM: Stop in the live plot") << int(Kind::SomPlot) << false;
    QTest::newRow("K-means: the live plot's close box") << int(Kind::KmeansPlot) << true;
}

void StopTest::stopEndsEveryKindOfRun() {
    QFETCH(int, kind);
    QFETCH(bool, byCloseBox);
    Desk desk;
    desk.main.show();
    // The tool's flag file in the scratch folder, from which the stopped status takes its count.
    const QString scratchFlag = desk.folders.inScratch("flag.txt");
    // Results of earlier runs, which a stopped run must leave as they are.
    for (const char* name :
         {"resultmlptrain.wts", "resultmlptrain.txt", "resultpln.txt", "resultclass.txt",
          "resultsom.txt", "somclust.wts", "resultkmeanclust.txt", "centroidscenter.wts"})
        writeFile(desk.folders.inWork(name), QByteArray("earlier ") + name);
    desk.main.resultsPane()->setPlainText("an earlier report");

    // A run that lasts, and then a short one of the same dialog.
    ToolDialog* dialog = nullptr;
    // Called with true for a run that lasts long enough to be stopped, and with false for a short
    // run that must end.
    std::function<void(bool)> start;
    std::unique_ptr<HoldAtFirstCount> hold;
    const QString centers = desk.folders.root.filePath("centers.wts");
    switch (Kind(kind)) {
        case Kind::Training:
            dialog = desk.open("MlpOWO_HWO");
            start = [dialog](bool lasting) {
                dialog->findChild<QLineEdit*>("DataForOWO_HWO")->setText(kRegression);
                // Only the iteration count differs: 100000 for the lasting run against 3 for the
                // short one.
                const char* lists[][2] = {{"ComboForInput", "4"},
                                          {"ComboForOutput", "3"},
                                          {"ComboForHidden", "3"},
                                          {"ComboForIteration", lasting ? "100000" : "3"}};
                for (const auto& [name, value] : lists)
                    dialog->findChild<QComboBox*>(name)->setEditText(value);
                buttonCaptioned(dialog, "Start")->click();
            };
            break;
        case Kind::Countdown: {
            auto* pln = static_cast<PlnTrainingDialog*>(desk.open("FormforPLN"));
            dialog = pln;
            const QString wide = writeWideData(desk.folders);
            // Made before the run starts but watching only later, once the process id is known.
            hold = std::make_unique<HoldAtFirstCount>(scratchFlag);
            start = [pln, wide](bool lasting) {
                pln->trainingFile->setText(lasting ? wide : kRegression);
                pln->inputs->setEditText(lasting ? "30" : "4");
                pln->outputs->setEditText("3");
                pln->startingClusters->setEditText(lasting ? "10" : "2");
                pln->startButton->click();
            };
            break;
        }
        case Kind::Blocking: {
            // The center file names a data file that never arrives: a pipe nobody
            // writes, on whose opening the tool waits.
            const QString pipe = desk.folders.root.filePath("never.tra");
            // mkfifo returns 0 on success and fails if the path already exists.
            QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
            auto* classify = static_cast<ClassifyDialog*>(desk.open("ClassifyVector"));
            dialog = classify;
            start = [classify, centers, pipe](bool lasting) {
                // The first line of the center file names the data file: the pipe for the lasting
                // run, the real clusters file for the short one.
                writeFile(centers, (lasting ? pipe : kClusters).toLocal8Bit() +
                                       "\n2\n2\n2\nClustering_Algorithm_is_mapgroupING\n"
                                       "0 0\n1 1\n");
                classify->centerFileBox()->setText(centers);
                buttonCaptioned(classify, "Start")->click();
            };
            break;
        }
        case Kind::SomPlot:
        case Kind::KmeansPlot: {
            auto* clustering = static_cast<ClusteringDialog*>(
                desk.open(Kind(kind) == Kind::SomPlot ? "Selforgfrm" : "Kmean"));
            dialog = clustering;
            start = [clustering](bool lasting) {
                clustering->fileBox()->setText(kClusters);
                // Only the fourth list depends on lasting: 200 against 3.
                const char* numbers[] = {"2", "2", "4", lasting ? "200" : "3"};
                for (int i = 0; i < 4; ++i) clustering->list(i)->setEditText(numbers[i]);
                buttonCaptioned(clustering, "Start")->click();
            };
            break;
        }
    }
    // Taken after any data file of the row has been written, so that file belongs to the expected
    // contents too.
    const auto earlierResults = folderContents(desk.folders.work);
    std::optional<int> lastSeen;
    // Keeps the latest progress value. As an optional it tells "nothing seen" apart from 0.
    connect(&dialog->run(), &ToolRun::progress, this, [&lastSeen](int v) { lastSeen = v; });
    // Made before Start, so a done signal sent during start is not missed.
    QSignalSpy done(&dialog->run(), &ToolRun::done);

    start(true);
    QVERIFY(dialog->run().isWaiting());
    // Taken before stopping, because afterwards the process is gone.
    const qint64 pid = dialog->run().processId();
    QWidget* window = nullptr;
    QPushButton* stop = nullptr;
    auto* clustering = qobject_cast<ClusteringDialog*>(dialog);
    switch (Kind(kind)) {
        case Kind::Training:
            window = dialog->run().progressWindow();
            stop = dialog->run().progressWindow()->stopButton();
            // At least two progress steps, so the stop lands in the middle of the run.
            QTRY_VERIFY_WITH_TIMEOUT(lastSeen.value_or(0) >= 2, kRunMs);
            break;
        case Kind::Countdown:
            hold->watch(pid);
            window = dialog->run().progressWindow();
            stop = dialog->run().progressWindow()->stopButton();
            // The tool is held still at its first positive count, so it cannot finish before Stop
            // is pressed.
            QTRY_VERIFY_WITH_TIMEOUT(hold->held(), kRunMs);
            break;
        case Kind::Blocking:
            stop = desk.main.stopButton();
            QVERIFY(stop->isVisible());
            // There is no progress to wait for. After 300 ms the tool must still be running,
            // blocked on opening the pipe.
            QTest::qWait(300);
            QVERIFY(dialog->run().toolIsRunning());
            break;
        case Kind::SomPlot:
        case Kind::KmeansPlot:
            window = clustering->plotWindow();
            stop = clustering->plotWindow()->stopButton();
            QTRY_VERIFY_WITH_TIMEOUT(clustering->plotWindow()->markCount() >= 2, kRunMs);
            break;
    }
    if (window) QVERIFY(ownedByMain(window, desk.main));
    // Becomes null if closing the window deletes it.
    QPointer<QWidget> watched = window;

    QElapsedTimer clock;
    clock.start();
    if (byCloseBox) {
        // A "no" to the question must leave the window shown, the tool running and no done signal.
        // Only the later "yes" stops the run.
        desk.answers.answer = false;
        window->close();
        QVERIFY(watched && window->isVisible());
        QVERIFY(dialog->run().toolIsRunning());
        QCOMPARE(done.size(), 0);
        desk.answers.answer = true;
        // Restarted, so only the accepted close is timed.
        clock.restart();
        window->close();
        // Both closes asked the same question, and these must be the last two questions asked.
        QCOMPARE(desk.answers.questions.mid(desk.answers.questions.size() - 2),
                 (QStringList{"Stop the running tool?", "Stop the running tool?"}));
    } else {
        stop->click();
    }
    QVERIFY(processIsGone(pid));
    // The stop must take effect within one second.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Stopped);

    // The status bar says how far the tool got: its last count in the flag file.
    const auto flag = readFlagLine(toPath(scratchFlag));
    switch (Kind(kind)) {
        case Kind::Training:
        case Kind::Countdown: {
            // The flag file's count is preferred. The last progress value is used when no flag
            // line could be read.
            const int count = flag ? flag->value : lastSeen.value_or(0);
            QVERIFY(count > 0);
            QCOMPARE(desk.main.runStatus(),
                     Kind(kind) == Kind::Training
                         ? "Stopped after iteration " + QString::number(count)
                         : "Stopped at " + QString::number(count) + " clusters");
            break;
        }
        case Kind::Blocking:
            QCOMPARE(desk.main.runStatus(), QString("Stopped"));
            break;
        case Kind::SomPlot:
        case Kind::KmeansPlot:
            // A closed plot may already be gone. When it remains, its error count must equal the
            // last progress value.
            if (clustering->plotWindow())
                QCOMPARE(lastSeen.value_or(0), int(clustering->plotWindow()->errors().size()));
            QCOMPARE(desk.main.runStatus(),
                     "Stopped after iteration " + QString::number(lastSeen.value_or(0)));
            break;
    }
    // Nothing was reported or copied, and the dialog is as it was before Start.
    QVERIFY2(desk.answers.messages.isEmpty(), qPrintable(desk.answers.messages.join('\n')));
    // No file was added, removed or changed in the work folder, so nothing of the stopped run was
    // copied.
    QVERIFY(folderContents(desk.folders.work) == earlierResults);
    QCOMPARE(desk.main.resultsText(), QString("an earlier report"));
    QCOMPARE(dialog->controls().state(), DialogState::Ready);
    QCOMPARE(buttonCaptioned(dialog, "Cancel")->isEnabled(), true);
    QVERIFY(!desk.main.stopButton()->isVisible());
    QVERIFY(ToolRun::active() == nullptr);
    // A window closed by its close box ends up deleted or hidden.
    if (byCloseBox) QTRY_VERIFY(watched.isNull() || !watched->isVisible());
    // After Stop in a live plot the plot stays on screen with its Stop button disabled.
    if (window && !byCloseBox && clustering) {
        QVERIFY(window->isVisible());  // the plot keeps what it drew
        QVERIFY(!stop->isEnabled());
    }

    // The next run of the same dialog starts afresh and ends well.
    desk.answers.messages.clear();
    // The short run uses the same dialog and ToolRun, so done now counts two signals.
    start(false);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, kRunMs);
    QCOMPARE(done.at(1).at(0).value<RunOutcome>(), RunOutcome::Ended);
    QVERIFY2(desk.answers.messages.isEmpty(), qPrintable(desk.answers.messages.join('\n')));
    QCOMPARE(dialog->controls().state(), DialogState::Finished);
    QVERIFY(desk.main.runStatus().isEmpty());
    // The plot window is deleted here instead of being left open after the row ends.
    if (clustering) delete clustering->plotWindow();
}

void StopTest::finishedPlotHasTheKeyboardOnlyWhileItIsShown() {
    Desk desk;
    desk.main.show();
    // The main window must be active first, so the later change of active window is caused by the
    // run.
    QVERIFY(QTest::qWaitForWindowActive(&desk.main));
    auto* som = static_cast<ClusteringDialog*>(desk.open("Selforgfrm"));
    som->fileBox()->setText(kClusters);
    const char* numbers[] = {"2", "2", "3", "3"};
    for (int i = 0; i < 4; ++i) som->list(i)->setEditText(numbers[i]);
    buttonCaptioned(som, "Start")->click();
    QTRY_VERIFY_WITH_TIMEOUT(som->controls().state() == DialogState::Finished, kRunMs);
    QPointer<plots::ClusterPlotWindow> plot = som->plotWindow();
    // The end of the run loaded the report into the main window; the plot comes back
    // to the front with the keyboard.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(plot.data()));
    // With the dialog hidden, only the main window remains to take the keyboard once the plot is
    // gone.
    som->hide();
    QTest::mouseClick(plot->closeGraphButton(), Qt::LeftButton);
    // Closing the graph deletes the plot, which the QPointer shows by becoming null.
    QTRY_VERIFY(plot.isNull());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&desk.main));
}

void StopTest::failedToolIsReportedByItsOwnLastMessage() {
    Desk desk;
    // A word where a number belongs: mlptrain names the place on its error output.
    writeFile(desk.folders.inWork("bad.tra"), "1 2 3 4 5 6 7\n1 2 x 4 5 6 7\n");
    // The real message box this time, looked at while it is shown.
    const Prompts answering = prompts();
    restoreDefaultPrompts();
    const auto realWarning = prompts().warn;
    prompts() = answering;
    prompts().warn = realWarning;
    QString text, details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer lookAtTheBox;
    // The real warning box blocks in its own event loop. This timer fires inside that loop, copies
    // the box's text, details and icon, and accepts the box.
    connect(&lookAtTheBox, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        details = box->detailedText();
        icon = box->icon();
        box->accept();
    });
    lookAtTheBox.start(20);

    ToolDialog* training = desk.open("MlpOWO_HWO");
    training->findChild<QLineEdit*>("DataForOWO_HWO")->setText(desk.folders.inWork("bad.tra"));
    for (const char* name : {"ComboForInput", "ComboForOutput", "ComboForHidden"})
        training->findChild<QComboBox*>(name)->setEditText(name == QString("ComboForInput") ? "4"
                                                                                            : "3");
    training->findChild<QComboBox*>("ComboForIteration")->setEditText("5");
    QSignalSpy done(&training->run(), &ToolRun::done);
    buttonCaptioned(training, "Start")->click();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kRunMs);
    QCOMPARE(done.at(0).at(0).value<RunOutcome>(), RunOutcome::Stopped);

    const QString errors =
        QString::fromLocal8Bit(readFile(desk.folders.inScratch("tool-errors.log")));
    // The last non-empty line of the tool's error log, which must be the error about "x".
    const QString lastLine = errors.trimmed().split('\n').last().trimmed();
    QVERIFY2(lastLine.contains("\"x\" is not a number"), qPrintable(errors));
    QCOMPARE(icon, QMessageBox::Warning);
    // The box begins with the tool's last error line, ends with the fixed stop sentence, and
    // carries the whole log in its details.
    QCOMPARE(text.split('\n').first(), lastLine);
    QVERIFY2(
        text.endsWith("mlptrain stopped without finishing (exit status 1). Nothing was written."),
        qPrintable(text));
    QVERIFY2(details.contains(errors.trimmed()), qPrintable(details));
    QCOMPARE(training->controls().state(), DialogState::Ready);
}

void StopTest::everyModelessWindowIsOwnedByTheMainWindow() {
    Desk desk;
    desk.main.show();
    // Every menu entry that opens a dialog is run, so each such dialog is shown.
    for (const MenuEntry& entry : menuTable(desk.main.edition()))
        if (entry.command == MenuCommand::OpenDialog) desk.main.runMenuEntry(entry);
    for (PlotKind plot : {PlotKind::MseAgainstIteration, PlotKind::MseAgainstHiddenUnits}) {
        // Each plot kind is recorded before its graph is shown.
        SizingGraphFlag::recordRun(plot);
        desk.main.showGraph();
    }
    // A progress window and a live plot, while their runs go on.
    auto* som = static_cast<ClusteringDialog*>(desk.open("Selforgfrm"));
    som->fileBox()->setText(kClusters);
    // A run of 200 keeps the live plot open while the windows are checked.
    const char* numbers[] = {"2", "2", "3", "200"};
    for (int i = 0; i < 4; ++i) som->list(i)->setEditText(numbers[i]);
    buttonCaptioned(som, "Start")->click();
    QVERIFY(som->plotWindow());

    QStringList shown, strays;
    // Visible top-level windows other than main are collected. Any of them not owned by main is a
    // stray.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &desk.main || !window->isVisible()) continue;
        shown << window->objectName();
        if (!ownedByMain(window, desk.main)) strays << window->objectName();
    }
    // The run is stopped before the checks, so a failing QVERIFY that returns early leaves no tool
    // running.
    som->plotWindow()->stopRun();
    for (const char* name : {"Histfrm", "MlpOWO_HWO", "FormforPLN", "KLTI", "Selforgfrm",
                             "Selforgplotfrm1", "mlpSizegraphFrm"})
        QVERIFY2(shown.contains(name), name);
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(", ")));
}

QTEST_MAIN(StopTest)
#include "frontend_stop_test.moc"
