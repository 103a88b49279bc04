/*
 * Runs the start-up wait. begin hides the main window, starts mkscratch and shows the splash. When
 * the splash timer fires, firstTick sets the deadline, and poll then reads the two flag files
 * every 20 ms until one says ready or failed, a started mkscratch has ended, or the deadline
 * passes. end stops the polling, reports any problem, closes the splash, and shows the main window
 * and the working-directory dialog. It then emits waitEnded; deadline_ back at zero marks the wait
 * as over.
 */
#include "frontend/shell/startup.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include "common/platform.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/flagwatch.h"
#include "frontend/shell/infowindows.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {
constexpr int kPollMs = 20;
}  // namespace

ScratchState readScratchState() {
    auto ready = readFlagLine(flagFilePath());
    // Ready is read first, so it wins even when the error flag also says -1.
    if (ready && ready->value == 100) return ScratchState::Ready;
    auto failed = readFlagLine(startupErrorFlagPath());
    if (failed && failed->value == -1) return ScratchState::Failed;
    return ScratchState::Waiting;
}

Startup::Startup(Main& main, StartupOptions options)
    : QObject(&main), main_(main), options_(options) {
    splashTimer_ = new QTimer(this);
    splashTimer_->setObjectName("Timerforsplash");
    splashTimer_->setSingleShot(true);
    connect(splashTimer_, &QTimer::timeout, this, &Startup::firstTick);
    pollTimer_ = new QTimer(this);
    connect(pollTimer_, &QTimer::timeout, this, &Startup::poll);
}

// Gives a still-running mkscratch up to two seconds before the QProcess, a child of this object,
// is destroyed with it.
Startup::~Startup() {
    if (splash_) splash_->deleteLater();
    if (mkscratch_ && mkscratch_->state() != QProcess::NotRunning) {
        mkscratch_->waitForFinished(2000);
    }
}

void Startup::begin() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        main_.move(area.center() - main_.rect().center());
    }
    main_.hide();

    const fs::path program = programFile("mkscratch");
    mkscratch_ = new QProcess(this);
    mkscratch_->setProcessChannelMode(QProcess::MergedChannels);
    mkscratch_->setStandardInputFile(QProcess::nullDevice());
    mkscratch_->setWorkingDirectory(toText(frontendProgramFolder()));
    // Only an executable file is started. Otherwise mkscratchStarted_ stays false, and the wait
    // can end only through the flags or the time-out, since poll ends on ToolEnded only for a
    // started tool.
    if (QFileInfo(toText(program)).isExecutable()) {
        mkscratch_->start(toText(program), QStringList());
        mkscratchStarted_ = mkscratch_->waitForStarted();
    }
    if (!mkscratchStarted_) inform(nullptr, edition().cannotStart("mkscratch"));

    splash_ = new SplashWindow(main_.edition().programTitle);
    connect(splash_, &SplashWindow::dismissed, this, &Startup::dismissSplash);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        splash_->move(screen->availableGeometry().center() - splash_->rect().center());
    splash_->show();

    // Polling starts only when this timer fires.
    splashTimer_->start(options_.splashMs);
}

SplashWindow* Startup::splash() const { return splash_; }

void Startup::dismissSplash() {
    if (splash_) splash_->hide();
    main_.showMainWindow();
}

void Startup::firstTick() {
    // The time-out counts from here. With the defaults, that is 3 s of splash and then up to 10 s
    // of polling.
    deadline_ = QDateTime::currentMSecsSinceEpoch() + options_.timeoutMs;
    poll();
    // poll may already have called end, which stops the timer and zeroes deadline_; this check
    // keeps the timer from starting again after that.
    if (!pollTimer_->isActive() && deadline_ != 0) pollTimer_->start(kPollMs);
}

void Startup::poll() {
    // Sampled before the flags are read: a tool that wrote its flag and then exited is still seen
    // as Ready, not ToolEnded.
    const bool toolEnded = mkscratch_->state() == QProcess::NotRunning;
    switch (readScratchState()) {
        case ScratchState::Ready:
            return end(Ending::Ready);
        case ScratchState::Failed:
            return end(Ending::ErrorFlag);
        case ScratchState::Waiting:
            break;
    }
    if (toolEnded && mkscratchStarted_) return end(Ending::ToolEnded);
    if (QDateTime::currentMSecsSinceEpoch() >= deadline_) return end(Ending::TimedOut);
}

void Startup::end(Ending ending) {
    pollTimer_->stop();
    deadline_ = 0;
    if (ending == Ending::ErrorFlag) inform(nullptr, "Error creating flag file");
    if (ending == Ending::TimedOut || ending == Ending::ToolEnded) {
        QString output =
            mkscratch_ ? QString::fromLocal8Bit(mkscratch_->readAll()).trimmed() : QString();
        QString why = ending == Ending::TimedOut
                          ? QString("mkscratch did not report within %1 seconds.")
                                .arg(options_.timeoutMs / 1000.0)
                          : QString("mkscratch ended without reporting.");
        inform(nullptr,
               "The scratch directory " + toText(scratchDirectory()) +
                   " could not be prepared: " + why +
                   "\n\nThe tools need this folder. Check that it can be created, or set "
                   "TARNOVA_SCRATCH to a folder you can write, and start the program again." +
                   (output.isEmpty() ? QString() : "\n\nmkscratch said:\n" + output));
    }
    if (splash_) {
        splash_->close();
        splash_->deleteLater();
    }
    main_.showMainWindow();
    // Shown for every ending, so the program stays usable after a failed wait.
    main_.showWorkingDirectoryDialog(true);
    emit waitEnded(ending);
}

}  // namespace tarnova
