// The main window `Main`: the title label, the results pane, the "Show Graph" and
// "Exit" buttons, the status bar, and the menu tree. It computes nothing; the tool
// dialogs and the launch machinery (launch.h) use the functions below to show
// reports, set the status bar and prepare the window for a run.
//
// Tool dialogs and plots are registered by name, so that the shell does not depend
// on them:
//
//     main.registerDialog("MlpOWO_HWO", [](Main& m) { return new MlpTrainingDialog(m); });
//     main.registerPlot(PlotKind::MseAgainstIteration, [](Main& m) { return new MsePlot(m); });
//
// A registered dialog is created on its first menu command, owned by the main
// window, and shown again (not created anew) on later commands.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "frontend/shell/menutable.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tarnova {

struct Edition;

enum class GraphButton { Unchanged, Hidden, ShownEnabled, ShownDisabled };

enum class PlotKind { None, MseAgainstIteration, MseAgainstHiddenUnits };

// Texts of the MSE plot; the piecewise linear network and pruning runs set their own.
// The x axis counts as the run's report does: iterations from 1, numbers of
// hidden units or modules from 0.
struct MsePlotCaptions {
    QString title = "MSE vs ITERATION PLOT FOR OWO-HWO ALGORITHM";
    QString yAxis = "MSE";
    QString xAxis = "ITERATION";
    int firstPoint = 1;               // the x of the series' first value
    QString pointName = "Iteration";  // what x counts, in the plot's tooltips
};

class Main : public QMainWindow {
    Q_OBJECT
  public:
    using DialogFactory = std::function<QWidget*(Main&)>;
    using PlotFactory = std::function<QWidget*(Main&)>;

    explicit Main(const Edition& edition, QWidget* parent = nullptr);
    ~Main() override;

    const Edition& edition() const { return edition_; }

    // --- used by dialogs and the launch machinery ---
    // Sets the title label (the fixed-title edition keeps its text).
    void setTitle(const QString& text);
    QString title() const;
    // Empties the results pane.
    void clearResults();
    // Makes the pane visible and loads the file into it; on failure the pane keeps
    // its content and the user is told which file could not be read.
    bool showResultsFile(const std::filesystem::path& file);
    // The same for the report of a run that has ended: the pane then shows a run.
    bool showRunReport(const std::filesystem::path& file);
    // Whether the pane shows the report of a run (not a help text, a viewed file or
    // nothing).
    bool showsRunReport() const { return showsRunReport_; }
    QString resultsText() const;
    // Status panel 2: e.g. "Training Data is:  " + path. A run's data file replaces
    // the names of files saved before.
    void setDataStatus(const QString& text);
    // The status bar names files just written at the user's request: "Saved: a, b".
    void showSavedFiles(const QStringList& files);
    QString savedFilesText() const;
    // Hides "Exit" (unless kept) and "Show Graph" (and the results pane when asked)
    // for a run.
    void prepareForRun(bool hideResultsPane, bool keepExit = false);
    // After a run: window and pane visible, "Exit" shown when asked, "Show Graph" as
    // asked; Unchanged after prepareForRun() brings it back as it was before the run
    // (a run that failed or stopped leaves the pane, and so its plot, as they were).
    void showAfterRun(bool showExit, GraphButton graph);
    // The hourglass pointer on the main window.
    void setBusyPointer(bool busy);
    // Shows the main window again (in its normal or maximized state as it was).
    void showMainWindow();
    // The status bar's "Stop", hidden but while a run whose wait has no window of
    // its own is going on (the launch machinery shows it and connects it).
    QPushButton* stopButton() const { return stop_; }
    // The status bar's word on the last run ("Stopped after iteration 12"); empty
    // when there is none.
    void setRunStatus(const QString& text);
    QString runStatus() const;

    // "Diagnostics" (beside "Show Graph") for the run just shown: `open` makes its
    // window. An empty function hides the button; every run's start and end does so,
    // and a processing run with desired outputs then offers its own.
    using DiagnosticsOpener = std::function<QWidget*(Main&)>;
    void offerDiagnostics(DiagnosticsOpener open);
    // Opens the offered window, modeless and owned by the main window (one at a time).
    void showDiagnostics();
    QPushButton* diagnosticsButton() const { return diagnostics_; }
    QWidget* diagnosticsWindow() const { return diagnosticsWindow_; }

    void setMsePlotCaptions(const MsePlotCaptions& captions) { plotCaptions_ = captions; }
    const MsePlotCaptions& msePlotCaptions() const { return plotCaptions_; }

    // --- registries ---
    void registerDialog(const QString& formName, DialogFactory factory);
    void registerPlot(PlotKind kind, PlotFactory factory);
    // The open instance of a dialog, if any.
    QWidget* dialog(const QString& formName) const;

    // --- commands (menu and buttons) ---
    void runMenuEntry(const MenuEntry& entry);
    QWidget* openDialog(const QString& formName, bool maximized = false);
    void showHelp(const QString& file, const QString& title);
    void viewAsciiFile();
    void clearMainForm();
    void showGraph();
    // Opens the working-directory dialog; modal at start-up, modeless from the menu.
    QWidget* showWorkingDirectoryDialog(bool modal);
    void setWorkingDirectoryStatus(const QString& folder);
    // Ends the program: every window closes; running tools are not stopped.
    void exitProgram();

    // The action of a menu entry, by its captions as written (for tests).
    QAction* menuAction(const QStringList& path) const;
    QMenuBar* menus() const { return menuBar(); }
    QPushButton* showGraphButton() const { return showGraph_; }
    QPushButton* exitButton() const { return exit_; }
    QPlainTextEdit* resultsPane() const { return results_; }
    QStringList statusPanelTexts() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createControls();
    void createMenus();
    void createStatusBar();
    void placeControls();
    void refreshClock();
    void withdrawDiagnostics();

    const Edition& edition_;
    QLabel* title_ = nullptr;
    QPlainTextEdit* results_ = nullptr;
    QPushButton* showGraph_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* diagnostics_ = nullptr;
    DiagnosticsOpener openDiagnostics_;
    QPointer<QWidget> diagnosticsWindow_;
    QList<QLabel*> panels_;
    QLabel* dataPanel_ = nullptr;
    QLabel* directoryPanel_ = nullptr;
    QLabel* clockPanel_ = nullptr;
    QLabel* savedFiles_ = nullptr;
    bool showsRunReport_ = false;
    // The buttons of the report shown when a run began, given back when the run
    // leaves the pane as it was.
    struct ButtonsBeforeRun {
        GraphButton graph;
        DiagnosticsOpener diagnostics;
    };
    std::optional<ButtonsBeforeRun> beforeRun_;
    QPushButton* stop_ = nullptr;
    QLabel* runStatus_ = nullptr;
    QTimer* clock_ = nullptr;
    std::map<QString, QAction*> actions_;  // key: captions joined by "/"
    std::map<QString, DialogFactory> dialogFactories_;
    std::map<QString, QPointer<QWidget>> dialogs_;
    std::map<PlotKind, PlotFactory> plotFactories_;
    QPointer<QWidget> plot_;
    QPointer<QWidget> workingDirectoryDialog_;
    MsePlotCaptions plotCaptions_;
};

}  // namespace tarnova
