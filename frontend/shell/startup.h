// Start-up: the scratch-directory tool `mkscratch`, the splash window, the wait for
// the scratch directory, then the working-directory dialog.
//
// The wait ends when flag.txt's first line is "100" (ready), or when the start-up
// error flag's first line is "-1" ("Error creating flag file"; start-up goes on),
// or, so that the program never hangs here, after a time-out or when mkscratch has
// ended without either: the user is told that the scratch directory could not be
// prepared, with its path, and the program stays usable.
#pragma once

#include <QObject>
#include <QPointer>

class QProcess;
class QTimer;

namespace tarnova {

class Main;
class SplashWindow;

// What the two flag files say, read without widgets.
enum class ScratchState { Waiting, Ready, Failed };
ScratchState readScratchState();

struct StartupOptions {
    int splashMs = 3000;    // Timerforsplash
    int timeoutMs = 10000;  // from the first tick of Timerforsplash
};

class Startup : public QObject {
    Q_OBJECT
  public:
    enum class Ending { Ready, ErrorFlag, TimedOut, ToolEnded };

    Startup(Main& main, StartupOptions options = {});
    ~Startup() override;

    // Window load: centre and hide the main window, start mkscratch, show the splash,
    // start the start-up timer.
    void begin();
    SplashWindow* splash() const;

  signals:
    // The wait is over and the working-directory dialog is shown.
    void waitEnded(tarnova::Startup::Ending ending);

  private:
    void firstTick();
    void poll();
    void end(Ending ending);
    void dismissSplash();

    Main& main_;
    StartupOptions options_;
    QPointer<SplashWindow> splash_;
    QProcess* mkscratch_ = nullptr;
    QTimer* splashTimer_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    bool mkscratchStarted_ = false;
    qint64 deadline_ = 0;
};

}  // namespace tarnova
