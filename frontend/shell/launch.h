// Running a tool from a dialog: the one launch-and-wait machinery of the front end.
//
// A dialog describes its run in a RunPlan and hands it to its ToolRun; the
// machinery then does, in this order:
//
//   1. refuse to start while another run is going on (one job at a time: every tool
//      uses the same scratch files);
//   2. delete the flag file (and the job file where asked), so that a stale end
//      value never ends the new wait;
//   3. run the dialog's check(); its first message ends the command;
//   4. refuse a path holding white space; write the job file (CR LF lines);
//   5. write the initial flag value where asked ("0", "1", " 1 ");
//   6. ask the confirmation question (title "Conformation"); "No" ends the command
//      and leaves the job file written;
//   7. hide the main window's "Exit" and "Show Graph" (and results pane), set the
//      hourglass;
//   8. put the dialog into its running state ("Close" on the cancel button);
//   9. start the tool's program from the program folder, no arguments, working
//      directory = the scratch directory, its output kept in tool-output.log and
//      tool-errors.log there ("Cannot Locate the EXE file!" when it cannot start,
//      and then no wait begins);
//  10. wait in the chosen way (WaitKind), watching both the flag file and the tool's
//      process;
//  11. at the end value: the end-of-run steps of EndOfRun, in the order listed there,
//      then the dialog's finished state and done(Ended); at a refusal value: its
//      message, the finished state and done(Refused).
//
// From step 2 to the end of the wait the run holds the scratch directory's lock
// (common/scratchlock.h): another program holding it refuses the run with its
// message and done(Busy). Runs of this program hand the lock on to each other.
// A run whose results were copied into the working directory leaves its run record
// beside them (runrecords.h).
//
// No wait freezes the window and none waits forever for a tool that has gone: when
// the tool's process has ended and a last read of the flag file finds no end value,
// the run ends with a warning that puts the tool's own last message first (all it
// wrote behind "Details", and whether it wrote anything), and the dialog returns to
// the state it had before Start (done(Stopped)).
//
// Every run can be stopped: the progress windows and the live plots have a "Stop"
// button (their close box asks first), and the waits without a window of their own
// show one in the main window's status bar while they last. Stop ends the tool's
// process at once, copies nothing, leaves the results pane and the working directory
// as they were, returns the dialog to its state before Start, and says in the status
// bar how far the tool got ("Stopped after iteration 12"). The machinery never stops
// a tool by itself; ending the front end leaves a running tool running.
//
// Example, the MLP fast testing dialog:
//
//     RunPlan plan;
//     plan.program = "netscore";
//     plan.deleteJobFile = true;
//     plan.check = [this] {
//         return testing->text().isEmpty()
//                    ? QString("You must Select the Data File you want to test!")
//                    : QString();
//     };
//     plan.job = JobText().path(testing->text().trimmed()).path(weights->text().trimmed());
//     plan.confirmation = "Are you sure you want to start ?";
//     plan.hourglass = true;
//     plan.wait = WaitKind::Blocking;
//     plan.intervalMs = 500;
//     plan.atEnd.statusPrefix = "Testing Data is:  ";
//     plan.atEnd.dataPath = testing->text().trimmed();
//     plan.atEnd.graph = GraphButton::ShownDisabled;
//     plan.atEnd.report = "result.txt";
//     plan.atEnd.copies = {{"result.txt", "\\resultnetscore.txt"}};
//     run_.start(plan);      // run_ is the dialog's ToolRun, controls_ its DialogControls
//
// The dialogs start from the plans of the shapes that recur (a utility that loads its
// report, a training run with a progress window, a testing run with a blocking wait)
// in the form kit, frontend/dialogs/form.h.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "frontend/shell/flagwatch.h"
#include "frontend/shell/jobtext.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/progresswindows.h"
#include "frontend/shell/results.h"
#include "frontend/shell/stopreport.h"

class QProcess;
class QPushButton;
class QTimer;
class QWidget;

namespace tarnova {

enum class WaitKind {
    // The dialog's timer: its first tick comes after the interval, then the flag file
    // is read over and over (every few ms) until the end value. Blocking waits show
    // the hourglass over the whole program and keep the dialog disabled; the windows
    // still repaint and nothing freezes.
    Blocking,
    // The same, with the normal pointer outside the main window.
    Responsive,
    // One read per tick of the interval (feature selection).
    PerTick,
    // A progress window (ProgressKind) shown modal, reading every 100 ms; the
    // countdown windows (PLN training, size prediction) read on after their first tick.
    ProgressWindow,
    // The caller watches the flag file itself (the live clustering plots) and calls
    // concludeExternalWait() when its exchange is over.
    External,
};

// A value that ends the wait with a message instead of results (the pruning tool's
// -2 and -10: "The Training data does not match the Weights file!").
struct Refusal {
    int value = 0;
    QString message;
};

// What happens at the end value, in this order (unset steps are skipped):
struct EndOfRun {
    // 1. timer stopped, pointer normal, progress window closed (always).
    // 2. status panel 2: prefix followed by the data file's path.
    // One of "Training Data is:  ", "Testing Data is:  ", "The Data is:  ",
    // "Flat Data is:  ".
    QString statusPrefix;
    QString dataPath;
    // 3. main window and results pane visible, "Exit" shown, "Show Graph" as given.
    //    "Show Graph" belongs to the run the results pane shows: a run that loads a
    //    report and leaves the button Unchanged has no plot and hides it.
    bool showMainWindow = true;
    bool showExit = true;
    GraphButton graph = GraphButton::Unchanged;
    // 4. a report loaded into the results pane: a scratch file ("result.txt",
    //    "temp.txt"), or the copy of that name in the working directory.
    QString report;
    bool reportFromWorkingDirectory = false;
    // 5. the flag file deleted.
    bool deleteFlag = false;
    //    the MSE plot's captions (PLN training, pruning), and the plot that is due
    //    (SizingGraphFlag) for a run that loads a report: the MSE against hidden
    //    units after size prediction (markSizingGraph), against iteration after any
    //    other run that enables "Show Graph", none after the rest. The run's series
    //    is kept then, so the plot matches the report the pane shows.
    std::optional<MsePlotCaptions> plotCaptions;
    bool markSizingGraph = false;
    // 6. results copied into the working directory (wkdir.txt read afresh); the files
    //    named on the lines of `copiesListedIn` first, then `copies`. Failed copies
    //    are reported in one message.
    QString copiesListedIn;
    std::vector<ResultCopy> copies;
    //    the files the user asked the run to write: the status bar names them
    //    ("Saved: ..."), and with copiesAreSaved the copies just made too.
    QStringList savedFiles;
    bool copiesAreSaved = false;
    // 7. the dialog's finished state (DialogControls), then done(Ended).
};

// The state of a tool dialog, visible on its cancel button: ready (all enabled,
// "Cancel"), running (inputs disabled, "Close"), finished (all enabled, "Close").
enum class DialogState { Ready, Running, Finished };

// The controls a run disables and the cancel button whose caption shows the state:
// ready "Cancel", running and finished "Close" (the edition that keeps "Cancel"
// never changes it).
class DialogControls {
  public:
    void addInputs(
        std::initializer_list<QWidget*> widgets);  // input boxes, Browse, Help, Start, a frame
    void setCancelButton(QPushButton* button);
    void setState(DialogState state);
    DialogState state() const { return state_; }
    // Back to the state before the last run began (a run that could not start or
    // stopped without finishing leaves the dialog as it was: ready, or finished
    // with the previous run's results).
    void restoreStateBeforeRun() { setState(stateBeforeRun_); }
    // The dialog is opened again from the menu: back to ready ("Cancel") unless a run
    // of this dialog is going on.
    void reopen();
    // The cancel button: shows the main window; while it still reads "Cancel" (no run
    // from this dialog since it was opened) also empties the results pane and the
    // title, unless the pane shows the report of a run (made from another dialog,
    // which the user has not dismissed); closes `dialog`.
    void cancel(Main& main, QWidget* dialog) const;

  private:
    std::vector<QPointer<QWidget>> inputs_;
    QPointer<QPushButton> cancel_;
    DialogState state_ = DialogState::Ready;
    DialogState stateBeforeRun_ = DialogState::Ready;
};

struct RunPlan {
    QString program;  // "mlptrain" (or "\mlptrain.exe")
    bool deleteFlagFirst = true;
    bool deleteJobFile = false;
    std::function<QString()> check;  // the first failing field's message; empty when all is well
    std::optional<JobText> job;      // nothing: the job file is left as it is
    QString jobFileName = "temp.txt";
    std::optional<QString> initialFlag;  // written into the flag file before the start
    QString confirmation;                // empty: no question
    bool hideMainButtons = true;
    bool hideResultsPane = false;
    bool hourglass = false;  // the main window's pointer during the wait
    WaitKind wait = WaitKind::Blocking;
    int intervalMs = 100;
    EndValue end = EndValue::equals(-1);
    std::vector<Refusal> refusals;
    ProgressKind progress = ProgressKind::Iterations;  // for WaitKind::ProgressWindow
    int progressMaximum = 0;                           // requested iterations, or K
    EndOfRun atEnd;
    DialogControls* controls = nullptr;  // put into running/finished/ready states
};

enum class RunOutcome {
    Ended,       // the end value was read and the end-of-run steps are done
    Refused,     // a refusal value was read and its message shown
    Stopped,     // the tool ended without its end value (or was stopped)
    NotStarted,  // the program could not be started
    Declined,    // "No" to the confirmation
    Invalid,     // a check, a path or the job file failed before anything started
    Busy,        // another run was going on
};

class ToolRun : public QObject {
    Q_OBJECT
  public:
    // `dialog` owns the run and parents its messages and progress window.
    ToolRun(Main& main, QWidget* dialog);
    // A tool still running is left running (and its process object with it).
    ~ToolRun() override;

    // Steps 1 to 10 above; true when the tool was started and the wait began.
    bool start(const RunPlan& plan);

    bool isWaiting() const { return waiting_; }
    bool toolIsRunning() const;
    qint64 processId() const;
    // Ends the tool's process (the live plots' "Close Graph"); a wait in progress
    // then ends as Stopped without a message.
    void stopTool();
    // "Stop": ends the tool's process and the wait (External ones included) as
    // Stopped, saying in the status bar how far the tool got. A tool that wrote its
    // end value just before ends its run as usual.
    void stop();
    // For WaitKind::External: the caller's exchange saw `value`; ends the run as the
    // value says (end value, refusal, or stopped).
    void concludeExternalWait(int value);
    // For WaitKind::External: the caller's exchange took iteration `iteration`.
    void noteProgress(int iteration);
    // The tail of the tool's error output (and of its console output when the
    // error output is empty).
    QString toolErrors() const;

    // The run that is going on in the whole program, if any.
    static ToolRun* active();

    ProgressWindow* progressWindow() const { return progress_; }

  signals:
    void progress(int value, const QString& line);
    void done(tarnova::RunOutcome outcome, int value);

  private:
    bool prepare(const RunPlan& plan);
    bool launch();
    void beginWait();
    void poll();
    void conclude(const FlagWatch::Step& step);
    void endWait();
    void finishRun(int value);
    void refuse(int value);
    void reportStopped();
    void warnAboutFailure();
    ProgressCount progressCount() const;
    std::vector<std::filesystem::path> resultFilesOfPlan() const;
    void offerStopInStatusBar();
    void withdrawStopFromStatusBar();
    void setState(DialogState state);
    void restoreState();
    void releaseProcess();
    bool blocksOtherRuns() const;
    QString describeExit() const;
    // The copies that arrived, as paths in the working directory.
    QStringList copyResultsAndRecord(int endValue);

    Main& main_;
    QPointer<QWidget> dialog_;
    RunPlan plan_;
    FlagWatch watch_;
    QProcess* process_ = nullptr;
    QTimer* timer_ = nullptr;
    QPointer<ProgressWindow> progress_;
    bool waiting_ = false;
    bool overrideCursor_ = false;
    bool stoppedOnPurpose_ = false;
    bool firstTick_ = true;
    // What a stopped or failed run reports: the last progress value read, and
    // the result files as they were when the tool started.
    std::optional<int> lastProgress_;
    ResultFiles resultsBefore_;
    QPointer<QPushButton> statusBarStop_;
    // For the run record: the job as the tool read it, and when the tool started.
    std::string jobText_;
    std::string startedAt_;
    QElapsedTimer clock_;
};

}  // namespace tarnova
