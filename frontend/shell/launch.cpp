#include "frontend/shell/launch.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <system_error>
#include <vector>

#include "common/flagfile.h"
#include "common/platform.h"
#include "common/scratchlock.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/runrecords.h"
#include "frontend/shell/shellpaths.h"
#include "frontend/shell/sizinggraph.h"

namespace tarnova {

namespace {

// Between reads inside one tick of a blocking or responsive wait: often enough to
// end the wait at once, rarely enough to leave the processor to the tool.
constexpr int kLoopReadMs = 10;
constexpr int kProgressTickMs = 100;
constexpr qint64 kErrorTailBytes = 4000;
// What a failure message keeps behind "Details": plenty for any tool's complaint,
// little enough for a message box.
constexpr qint64 kDetailsTailBytes = 64000;
// How long Stop waits for the killed tool to be gone.
constexpr int kStopWaitMs = 1000;

const char* kOutputLog = "tool-output.log";
const char* kErrorLog = "tool-errors.log";

ToolRun* activeRun = nullptr;

QString tailOf(const fs::path& file, qint64 bytes = kErrorTailBytes) {
    QFile in(toText(file));
    if (!in.open(QIODevice::ReadOnly)) return {};
    if (in.size() > bytes) in.seek(in.size() - bytes);
    return QString::fromLocal8Bit(in.readAll()).trimmed();
}

void removeFile(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

std::string readWhole(const fs::path& file) {
    QFile in(toText(file));
    return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
}

// The scratch lock of this program and the run it is held for. Runs of one program
// already take turns (ToolRun::active()), so a run that starts while an earlier one
// still holds the lock (a live plot whose tool has ended) takes it over rather than
// locking its own program out.
struct HeldLock {
    std::optional<ScratchLock> lock;
    fs::path folder;
    const ToolRun* holder = nullptr;
};

HeldLock& heldLock() {
    static HeldLock held;
    return held;
}

std::optional<QString> takeScratchLock(const ToolRun* run) {
    HeldLock& held = heldLock();
    const fs::path folder = scratchDirectory();
    if (held.lock && held.folder == folder) {
        held.holder = run;
        return std::nullopt;
    }
    held.lock.reset();
    auto lock = ScratchLock::tryLock(folder);
    if (!lock) return QString::fromStdString(lock.error());
    held.lock.emplace(std::move(*lock));
    held.folder = folder;
    held.holder = run;
    return std::nullopt;
}

void releaseScratchLock(const ToolRun* run) {
    HeldLock& held = heldLock();
    if (held.holder != run) return;
    held.lock.reset();
    held.holder = nullptr;
}

}  // namespace

// --- DialogControls ---

void DialogControls::addInputs(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) inputs_.emplace_back(w);
}

void DialogControls::setCancelButton(QPushButton* button) { cancel_ = button; }

void DialogControls::setState(DialogState state) {
    if (state == DialogState::Running && state_ != DialogState::Running) stateBeforeRun_ = state_;
    state_ = state;
    const bool enabled = state != DialogState::Running;
    for (const auto& w : inputs_)
        if (w) w->setEnabled(enabled);
    if (cancel_) {
        cancel_->setEnabled(enabled);
        if (edition().cancelBecomesClose)
            cancel_->setText(state == DialogState::Ready ? "Cancel" : "Close");
    }
}

void DialogControls::reopen() {
    if (state_ != DialogState::Running) setState(DialogState::Ready);
}

void DialogControls::cancel(Main& main, QWidget* dialog) const {
    main.showMainWindow();
    const bool noRunYet = !cancel_ || cancel_->text() == "Cancel";
    if (noRunYet && edition().cancelBecomesClose && !main.showsRunReport()) {
        main.clearResults();
        main.setTitle(QString());
    }
    if (dialog) dialog->close();
}

// --- ToolRun ---

ToolRun::ToolRun(Main& main, QWidget* dialog) : QObject(dialog), main_(main), dialog_(dialog) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ToolRun::poll);
}

ToolRun::~ToolRun() {
    if (activeRun == this) activeRun = nullptr;
    withdrawStopFromStatusBar();
    releaseScratchLock(this);
    if (overrideCursor_) QApplication::restoreOverrideCursor();
    releaseProcess();
}

void ToolRun::releaseProcess() {
    if (!process_) return;
    if (process_->state() == QProcess::NotRunning) {
        process_->deleteLater();
    } else {
        // Deleting a QProcess kills its program; a tool must run on to its end even
        // when its dialog or the whole front end goes away, so the process object is
        // let go instead. Its output goes to files, so nothing breaks when we leave.
        // They are kept in one list for the program's life, on purpose; the list
        // itself is never destroyed, so they stay reachable up to the very end.
        static auto* outlivingTools = new std::vector<QProcess*>;
        process_->disconnect(this);
        process_->setParent(nullptr);
        outlivingTools->push_back(process_);
    }
    process_ = nullptr;
}

ToolRun* ToolRun::active() { return activeRun; }

bool ToolRun::toolIsRunning() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

qint64 ToolRun::processId() const { return process_ ? process_->processId() : 0; }

bool ToolRun::blocksOtherRuns() const {
    // A live plot concludes its own wait; should it never do so, its ended tool
    // must not keep every other run from starting.
    return waiting_ && (plan_.wait != WaitKind::External || toolIsRunning());
}

bool ToolRun::start(const RunPlan& plan) {
    if (activeRun && activeRun->blocksOtherRuns()) {
        inform(dialog_, "Another tool (" + programName(activeRun->plan_.program) +
                            ") is still running. Please wait until it has finished before you "
                            "start another one: all tools share the same scratch files.");
        emit done(RunOutcome::Busy, 0);
        return false;
    }
    if (!prepare(plan)) {
        releaseScratchLock(this);
        return false;
    }

    main_.setRunStatus(QString());
    if (plan_.hideMainButtons) main_.prepareForRun(plan_.hideResultsPane);
    if (plan_.hourglass) main_.setBusyPointer(true);
    setState(DialogState::Running);

    if (!launch()) {
        releaseScratchLock(this);
        main_.setBusyPointer(false);
        main_.showAfterRun(true, GraphButton::Unchanged);
        restoreState();
        emit done(RunOutcome::NotStarted, 0);
        return false;
    }
    beginWait();
    return true;
}

bool ToolRun::prepare(const RunPlan& plan) {
    plan_ = plan;
    std::vector<int> refusalValues;
    for (const Refusal& r : plan_.refusals) refusalValues.push_back(r.value);
    watch_ = FlagWatch(plan_.end, refusalValues);

    auto invalid = [this](const QString& message) {
        inform(dialog_, message);
        emit done(RunOutcome::Invalid, 0);
        return false;
    };
    if (auto missing = missingScratchDirectory()) return invalid(QString::fromStdString(*missing));
    if (auto refusal = takeScratchLock(this)) {
        inform(dialog_, *refusal);
        emit done(RunOutcome::Busy, 0);
        return false;
    }
    if (plan_.deleteFlagFirst) removeFile(flagFilePath());
    if (plan_.deleteJobFile) removeFile(scratchPath(plan_.jobFileName.toStdString()));
    if (plan_.check) {
        if (QString message = plan_.check(); !message.isEmpty()) return invalid(message);
    }
    if (plan_.job) {
        if (auto written = plan_.job->writeTo(scratchPath(plan_.jobFileName.toStdString()));
            !written)
            return invalid(QString::fromStdString(written.error()));
    }
    if (plan_.initialFlag && !writeFlagText(plan_.initialFlag->toStdString()))
        return invalid("Cannot write the flag file " + toText(flagFilePath()) + ".");
    if (!plan_.confirmation.isEmpty() && !confirmStart(dialog_, plan_.confirmation)) {
        emit done(RunOutcome::Declined, 0);
        return false;
    }
    return true;
}

bool ToolRun::launch() {
    const fs::path program = programFile(plan_.program);
    const QFileInfo info(toText(program));
    releaseProcess();
    bool started = false;
    if (info.isFile() && info.isExecutable()) {
        process_ = new QProcess(this);
        process_->setWorkingDirectory(toText(scratchDirectory()));
        process_->setStandardInputFile(QProcess::nullDevice());
        process_->setStandardOutputFile(toText(scratchPath(kOutputLog)));
        process_->setStandardErrorFile(toText(scratchPath(kErrorLog)));
        connect(process_, &QProcess::finished, this, [this] {
            if (waiting_ && plan_.wait != WaitKind::External)
                QTimer::singleShot(0, this, &ToolRun::poll);
        });
        jobText_ = readWhole(scratchPath(plan_.jobFileName.toStdString()));
        resultsBefore_ = ResultFiles(resultFilesOfPlan());
        lastProgress_.reset();
        startedAt_ = utcTimestamp();
        clock_.start();
        process_->start(toText(program), QStringList());
        started = process_->waitForStarted();
    }
    if (!started) {
        inform(dialog_, edition().cannotStart(programName(plan_.program)));
        return false;
    }
    activeRun = this;
    stoppedOnPurpose_ = false;
    // Let the window settle once before the wait begins, as the program starts.
    QCoreApplication::processEvents();
    return true;
}

void ToolRun::beginWait() {
    waiting_ = true;
    firstTick_ = true;
    switch (plan_.wait) {
        case WaitKind::Blocking:
            QApplication::setOverrideCursor(Qt::WaitCursor);
            overrideCursor_ = true;
            offerStopInStatusBar();
            timer_->start(plan_.intervalMs);
            break;
        case WaitKind::Responsive:
        case WaitKind::PerTick:
            offerStopInStatusBar();
            timer_->start(plan_.intervalMs);
            break;
        case WaitKind::ProgressWindow:
            progress_ = new ProgressWindow(plan_.progress, plan_.progressMaximum, dialog_);
            progress_->setAttribute(Qt::WA_DeleteOnClose);
            connect(progress_, &ProgressWindow::stopRequested, this, &ToolRun::stop);
            progress_->open();
            timer_->start(kProgressTickMs);
            break;
        case WaitKind::External:
            break;
    }
}

void ToolRun::poll() {
    if (!waiting_) return;
    // Whether the tool had ended must be known before the read, so that a reading
    // without the end value is really its last word.
    const bool ended = !toolIsRunning();
    const auto step = watch_.observe(readFlagLine(flagFilePath()), ended);
    if (firstTick_) {
        firstTick_ = false;
        // After the first tick, blocking and responsive waits and the countdown
        // windows keep reading within the tick; the others read once per tick.
        const bool keepsReading =
            plan_.wait == WaitKind::Blocking || plan_.wait == WaitKind::Responsive ||
            (plan_.wait == WaitKind::ProgressWindow && plan_.progress != ProgressKind::Iterations);
        if (keepsReading) timer_->setInterval(kLoopReadMs);
    }
    // The reading after a stop is the tool's last progress as well.
    if (step.outcome == FlagWatch::Outcome::Progress ||
        (step.outcome == FlagWatch::Outcome::StoppedWithoutEnd && !step.line.isEmpty()))
        lastProgress_ = step.value;
    if (step.outcome == FlagWatch::Outcome::Progress) {
        if (progress_) progress_->showValue(step.value, step.line);
        emit progress(step.value, step.line);
        return;
    }
    if (step.outcome != FlagWatch::Outcome::Waiting) conclude(step);
}

void ToolRun::concludeExternalWait(int value) {
    if (!waiting_) return;
    conclude(watch_.observe(FlagReading{value, QString::number(value)}, true));
}

void ToolRun::noteProgress(int iteration) {
    lastProgress_ = iteration;
    emit progress(iteration, QString::number(iteration));
}

void ToolRun::conclude(const FlagWatch::Step& step) {
    switch (step.outcome) {
        case FlagWatch::Outcome::Ended:
            finishRun(step.value);
            break;
        case FlagWatch::Outcome::Refused:
            refuse(step.value);
            break;
        case FlagWatch::Outcome::StoppedWithoutEnd:
            reportStopped();
            break;
        case FlagWatch::Outcome::Waiting:
        case FlagWatch::Outcome::Progress:
            break;
    }
}

void ToolRun::endWait() {
    waiting_ = false;
    timer_->stop();
    withdrawStopFromStatusBar();
    if (overrideCursor_) {
        QApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    }
    main_.setBusyPointer(false);
    if (activeRun == this) activeRun = nullptr;
    releaseScratchLock(this);
}

void ToolRun::finishRun(int value) {
    endWait();
    const EndOfRun& end = plan_.atEnd;
    if (progress_) {
        progress_->showComplete();
        progress_->finish();
    }
    if (!end.statusPrefix.isEmpty()) main_.setDataStatus(end.statusPrefix + end.dataPath);
    const bool replacesReport = !end.report.isEmpty();
    GraphButton graph = end.graph;
    if (replacesReport && graph == GraphButton::Unchanged) graph = GraphButton::Hidden;
    if (end.showMainWindow)
        main_.showAfterRun(end.showExit, graph);
    else if (graph == GraphButton::Hidden)
        main_.showGraphButton()->hide();
    if (replacesReport) {
        fs::path report = scratchPath(end.report.toStdString());
        if (end.reportFromWorkingDirectory) {
            if (auto folder = workingDirectory()) report = *folder / toPath(fixedName(end.report));
        } else if (auto found = findIgnoringCase(scratchDirectory(), end.report.toStdString())) {
            report = *found;
        }
        main_.showRunReport(report);
    }
    if (end.deleteFlag) removeFile(flagFilePath());
    if (end.plotCaptions) main_.setMsePlotCaptions(*end.plotCaptions);
    if (replacesReport) {
        if (end.graph != GraphButton::ShownEnabled)
            SizingGraphFlag::recordRun(PlotKind::None);
        else
            SizingGraphFlag::recordRun(end.markSizingGraph ? PlotKind::MseAgainstHiddenUnits
                                                           : PlotKind::MseAgainstIteration);
    }
    QStringList saved = end.savedFiles;
    const QStringList copied = copyResultsAndRecord(value);
    if (end.copiesAreSaved) saved += copied;
    if (!saved.isEmpty()) main_.showSavedFiles(saved);
    setState(DialogState::Finished);
    emit done(RunOutcome::Ended, value);
}

QStringList ToolRun::copyResultsAndRecord(int endValue) {
    const EndOfRun& end = plan_.atEnd;
    std::vector<ResultCopy> copies;
    if (!end.copiesListedIn.isEmpty()) copies = copiesListedIn(end.copiesListedIn);
    copies.insert(copies.end(), end.copies.begin(), end.copies.end());
    // One copy at a time, so that the record lists exactly the results that arrived.
    std::vector<ResultCopy> copied;
    QStringList failures;
    for (const ResultCopy& copy : copies) {
        QStringList failed = copyResults({copy});
        if (failed.isEmpty()) copied.push_back(copy);
        failures += failed;
    }
    if (!failures.isEmpty())
        inform(dialog_, "Some results could not be copied into the working directory:\n\n" +
                            failures.join('\n'));
    RunRecord record;
    record.tool = programName(plan_.program).toStdString();
    record.version = toolkitVersion();
    record.started = startedAt_;
    record.durationSeconds = clock_.isValid() ? double(clock_.elapsed()) / 1000.0 : 0;
    record.endValue = endValue;
    record.jobFileName = plan_.jobFileName.toStdString();
    record.jobText = jobText_;
    QStringList arrived;
    if (auto folder = workingDirectory())
        for (const ResultCopy& copy : copied)
            arrived << toText(*folder / toPath(fixedName(copy.fixedName)));
    if (auto written = leaveRunRecord(std::move(record), copied); !written)
        inform(dialog_,
               "The run record could not be written: " + QString::fromStdString(written.error()));
    return arrived;
}

void ToolRun::refuse(int value) {
    endWait();
    if (progress_) progress_->finish();
    for (const Refusal& r : plan_.refusals)
        if (r.value == value) inform(dialog_, r.message);
    main_.showAfterRun(true, GraphButton::Unchanged);
    setState(DialogState::Finished);
    emit done(RunOutcome::Refused, value);
}

void ToolRun::reportStopped() {
    endWait();
    if (progress_) progress_->finish();
    if (stoppedOnPurpose_)
        main_.setRunStatus(stoppedStatus(progressCount(), lastProgress_));
    else
        warnAboutFailure();
    main_.showAfterRun(true, GraphButton::Unchanged);
    restoreState();
    // The user goes on in the dialog (mend the job, or start again); a live plot
    // keeps the front itself.
    if (dialog_ && dialog_->isVisible() && plan_.wait != WaitKind::External) dialog_->raise();
    emit done(RunOutcome::Stopped, 0);
}

void ToolRun::warnAboutFailure() {
    const FailureMessage message = failureMessage(
        programName(plan_.program), describeExit(),
        tailOf(scratchPath(kErrorLog), kDetailsTailBytes),
        tailOf(scratchPath(kOutputLog), kDetailsTailBytes), resultsBefore_.leftSince());
    warn(dialog_, message.text, message.details);
}

ProgressCount ToolRun::progressCount() const {
    switch (plan_.wait) {
        case WaitKind::ProgressWindow:
            return plan_.progress == ProgressKind::Iterations ? ProgressCount::Iterations
                                                              : ProgressCount::Clusters;
        case WaitKind::External:
            return ProgressCount::Iterations;
        case WaitKind::Blocking:
        case WaitKind::Responsive:
        case WaitKind::PerTick:
            break;
    }
    return ProgressCount::Nothing;
}

// The scratch files the end of the run would show or copy.
std::vector<fs::path> ToolRun::resultFilesOfPlan() const {
    const EndOfRun& end = plan_.atEnd;
    std::vector<QString> names;
    if (!end.report.isEmpty() && !end.reportFromWorkingDirectory) names.push_back(end.report);
    if (!end.copiesListedIn.isEmpty()) names.push_back(end.copiesListedIn);
    for (const ResultCopy& copy : end.copies) names.push_back(copy.scratchName);
    std::vector<fs::path> files;
    for (const QString& name : names) {
        auto found = findIgnoringCase(scratchDirectory(), name.toStdString());
        files.push_back(found ? *found : scratchPath(name.toStdString()));
    }
    return files;
}

void ToolRun::stopTool() {
    if (!toolIsRunning()) return;
    stoppedOnPurpose_ = true;
    process_->kill();
    process_->waitForFinished(kStopWaitMs);
    if (waiting_ && plan_.wait != WaitKind::External) poll();
}

void ToolRun::stop() {
    if (!waiting_) return;
    stoppedOnPurpose_ = true;
    stopTool();
    // A tool that had ended before the kill may have written its end value.
    if (waiting_ && plan_.wait != WaitKind::External) poll();
    // A live plot's wait, or a tool slow to go, ends here rather than on a later tick.
    if (waiting_) conclude({FlagWatch::Outcome::StoppedWithoutEnd, 0, QString()});
}

void ToolRun::offerStopInStatusBar() {
    QPushButton* button = main_.stopButton();
    connect(button, &QPushButton::clicked, this, &ToolRun::stop);
    button->show();
    statusBarStop_ = button;
}

void ToolRun::withdrawStopFromStatusBar() {
    if (!statusBarStop_) return;
    statusBarStop_->disconnect(this);
    statusBarStop_->hide();
    statusBarStop_ = nullptr;
}

QString ToolRun::describeExit() const {
    if (!process_) return "it did not start";
    if (process_->exitStatus() == QProcess::CrashExit) return "it crashed";
    return "exit status " + QString::number(process_->exitCode());
}

QString ToolRun::toolErrors() const {
    QString errors = tailOf(scratchPath(kErrorLog));
    return errors.isEmpty() ? tailOf(scratchPath(kOutputLog)) : errors;
}

void ToolRun::setState(DialogState state) {
    if (plan_.controls) plan_.controls->setState(state);
}

void ToolRun::restoreState() {
    if (plan_.controls) plan_.controls->restoreStateBeforeRun();
}

}  // namespace tarnova
