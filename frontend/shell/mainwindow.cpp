/*
 * Builds the main window's controls, menus and status bar, and carries out the menu and button
 * commands. The constructor creates the widgets first, then the menu tree from menuTable() and
 * shownMenuTexts(), then the status bar. On each resize, placeControls() sets every control's
 * geometry by hand from twips constants. Dialogs and plots come from factories registered by name
 * or kind and are held through QPointer members, so a window that has been deleted is made anew on
 * its next command. A run goes through prepareForRun() and then showAfterRun(), which share
 * beforeRun_ to give back the buttons of a report the run left in place.
 */
#include "frontend/shell/mainwindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

#include "common/platform.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/filechoice.h"
#include "frontend/shell/infowindows.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/runrecords.h"
#include "frontend/shell/shellpaths.h"
#include "frontend/shell/sizinggraph.h"
#include "frontend/shell/tooldialog.h"
#include "frontend/shell/workingdirectory.h"

namespace tarnova {

namespace {

// Design positions and sizes in twips.
constexpr int kTitleLeft = 15, kTitleTop = 120, kTitleHeight = 675;
constexpr int kPaneTop = 840;
constexpr int kButtonWidth = 1215, kButtonHeight = 495;
constexpr int kShowGraphLeft = 7920, kExitLeft = 9240;
// kPaneHeightMargin and kButtonTopMargin are subtracted from the window's outer height, so the
// pane's bottom and the buttons follow the bottom edge when the window is resized.
constexpr int kPaneHeightMargin = 2650, kButtonTopMargin = 1650;

// Builds the key that actions_ and the map from shownMenuTexts() share: {"&Utilities", "&Exit"}
// becomes "&Utilities/&Exit", with the captions as written, marks included.
QString keyOf(const QStringList& path) { return path.join('/'); }

// Stands in for a plot until the plot windows are part of the program.
QWidget* plotPlaceholder(Main& main, const QString& name, const QString& caption,
                         const QString& what) {
    // Parented to the main window and deleted when closed, so the QPointer plot_ that holds it
    // turns null once the user closes it.
    auto* window = new QDialog(&main);
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    auto* text = new QLabel("The plot of " + what + " (" + name + ") opens here.");
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* close = new QPushButton("Close");
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    window->resize(420, 160);
    return window;
}

}  // namespace

Main::Main(const Edition& edition, QWidget* parent) : QMainWindow(parent), edition_(edition) {
    setObjectName("Main");
    setWindowTitle(edition_.windowCaption);
    // The controls have to exist before anything resizes the window, because placeControls() uses
    // them without checking for null; the size below is 10950 by 8640 twips converted for this
    // window.
    createControls();
    createMenus();
    createStatusBar();
    resize(twipsToPixels(10950, this), twipsToPixels(8640, this));
}

Main::~Main() = default;

void Main::createControls() {
    // No layout manages this widget: placeControls() gives each of its children a geometry.
    auto* central = new QWidget;
    setCentralWidget(central);
    title_ = new QLabel(edition_.fixedTitle, central);
    title_->setObjectName("Title");
    title_->setAlignment(Qt::AlignCenter);
    title_->setFrameShape(QFrame::Box);
    title_->setFont(QFont("Times New Roman", 24, QFont::Bold));

    results_ = new QPlainTextEdit(central);
    results_->setObjectName("RichTextBoxForResult");
    results_->setReadOnly(true);
    results_->setLineWrapMode(QPlainTextEdit::NoWrap);
    results_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    showGraph_ = new QPushButton("Show Graph", central);
    showGraph_->setObjectName("ShowGraph");
    showGraph_->setToolTip("ShowGraph");
    exit_ = new QPushButton("Exit", central);
    exit_->setObjectName("ExitButton");
    exit_->setToolTip("Exit Program");
    // "Show Graph", "Exit" and "Diagnostics" start hidden; showAfterRun() and offerDiagnostics()
    // decide when they appear.
    showGraph_->hide();
    exit_->hide();
    diagnostics_ = new QPushButton("Diagnostics", central);
    diagnostics_->setObjectName("Diagnostics");
    diagnostics_->setToolTip("How well the processed outputs meet the desired ones");
    diagnostics_->hide();
    connect(diagnostics_, &QPushButton::clicked, this, &Main::showDiagnostics);
    connect(showGraph_, &QPushButton::clicked, this, &Main::showGraph);
    connect(exit_, &QPushButton::clicked, this, &Main::exitProgram);
}

// Submenus are created the first time an entry's path passes through them, so their order follows
// the table. Both submenus and actions are recorded in actions_ under their path key, for
// menuAction().
void Main::createMenus() {
    const std::vector<MenuEntry> table = menuTable(edition_);
    const std::map<QString, QString> texts = shownMenuTexts(table);
    std::map<QString, QMenu*> submenus;
    // Returns the menu for a path of captions and creates any level that is missing. texts.at()
    // finds every prefix, because shownMenuTexts() enters the caption at each depth of each path
    // except separators.
    auto menuFor = [&](const QStringList& path) {
        QMenu* parent = nullptr;
        for (qsizetype depth = 1; depth <= path.size(); ++depth) {
            QStringList prefix = path.first(depth);
            auto found = submenus.find(keyOf(prefix));
            if (found != submenus.end()) {
                parent = found->second;
                continue;
            }
            const QString& text = texts.at(keyOf(prefix));
            QMenu* menu = parent ? parent->addMenu(text) : menuBar()->addMenu(text);
            actions_[keyOf(prefix)] = menu->menuAction();
            submenus[keyOf(prefix)] = menu;
            parent = menu;
        }
        return parent;
    };
    for (const MenuEntry& entry : table) {
        if (entry.command == MenuCommand::Submenu) {
            // A Submenu entry's whole path is the menu itself, so only the menu's enabled state is
            // set.
            menuFor(entry.path)->setEnabled(!entry.disabled);
            continue;
        }
        // For any other entry, the last caption is the entry's own and the rest of the path is the
        // menu that holds it; for {"&Help", "&FAQ"} that is the top-level Help menu.
        QMenu* menu = menuFor(entry.path.first(entry.path.size() - 1));
        if (entry.command == MenuCommand::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(texts.at(keyOf(entry.path)));
        action->setEnabled(!entry.disabled);
        actions_[keyOf(entry.path)] = action;
        // The entry is captured by value, so the action keeps working after the local table is
        // gone.
        connect(action, &QAction::triggered, this, [this, entry] { runMenuEntry(entry); });
    }
}

void Main::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    // Left of the panels: "Stop" during a run, then what became of the last one.
    stop_ = new QPushButton("Stop");
    stop_->setObjectName("StopRun");
    stop_->setToolTip("Stop the running tool");
    stop_->hide();
    // addWidget puts "Stop", the run status and the saved-files label at the left;
    // addPermanentWidget puts the panels at the right.
    bar->addWidget(stop_);
    runStatus_ = new QLabel;
    runStatus_->setObjectName("RunStatus");
    bar->addWidget(runStatus_);
    int number = 0;
    // Numbers the panels from 1 in the order they are added, the clock last, and keeps each in
    // panels_ for statusPanelTexts().
    auto addPanel = [&](const QString& text, const QString& tooltip, int stretch) {
        auto* panel = new QLabel(text);
        panel->setObjectName(QString("Panel%1").arg(++number));
        panel->setToolTip(tooltip);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(panel, stretch);
        panels_ << panel;
        return panel;
    };
    const auto& panels = edition_.statusPanels;
    for (qsizetype i = 0; i < panels.size(); ++i) {
        // The first panel keeps its size and the others share the spare width. The second is the
        // panel setDataStatus() writes; the third is the working-directory panel when the edition
        // has one. With fewer panels those pointers stay null and their setters do nothing.
        QLabel* panel = addPanel(panels[i].text, panels[i].tooltip, i == 0 ? 0 : 2);
        if (i == 1) dataPanel_ = panel;
        if (i == 2 && edition_.hasWorkingDirectoryPanel) directoryPanel_ = panel;
    }
    // Not a panel: it appears at the left only while it names saved files.
    savedFiles_ = new QLabel;
    savedFiles_->setObjectName("SavedFiles");
    savedFiles_->hide();
    bar->addWidget(savedFiles_, 1);
    // Starts with date and time; refreshClock() then writes the time of day alone on each tick.
    clockPanel_ = addPanel(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                           edition_.clockTooltip, 0);
    clock_ = new QTimer(this);
    clock_->setObjectName("Timerfortime");
    // The clock shows seconds; refreshing it more often than a few times a second
    // only costs processor time.
    clock_->setInterval(250);
    connect(clock_, &QTimer::timeout, this, &Main::refreshClock);
    clock_->start();
}

void Main::refreshClock() { clockPanel_->setText(QTime::currentTime().toString("hh:mm:ss")); }

QStringList Main::statusPanelTexts() const {
    QStringList texts;
    for (QLabel* panel : panels_) texts << panel->text();
    return texts;
}

void Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeControls();
}

void Main::placeControls() {
    // A minimized window has no useful size to lay the controls out against.
    if (isMinimized()) return;
    auto px = [this](double twips) { return twipsToPixels(twips, this); };
    // The rules are written for the outer height of the window, caption included.
    const int outerHeight = std::max(frameGeometry().height(), height());
    const int width = centralWidget()->width();
    // The title and the pane span 99% of the central widget's width.
    const int wide = static_cast<int>(0.99 * width);
    title_->setGeometry(px(kTitleLeft), px(kTitleTop), wide, px(kTitleHeight));
    // The pane's height is clamped at zero for windows shorter than the margin.
    results_->setGeometry(0, px(kPaneTop), wide, std::max(0, outerHeight - px(kPaneHeightMargin)));
    const int buttonTop = std::max(0, outerHeight - px(kButtonTopMargin));
    // Keep the buttons at their design distance from the right edge of the pane.
    const int rightShift = std::max(0, wide - px(10815));
    showGraph_->setGeometry(px(kShowGraphLeft) + rightShift, buttonTop, px(kButtonWidth),
                            px(kButtonHeight));
    exit_->setGeometry(px(kExitLeft) + rightShift, buttonTop, px(kButtonWidth), px(kButtonHeight));
    // "Diagnostics" keeps the gap between "Show Graph" and "Exit" on the other side.
    diagnostics_->setGeometry(px(2 * kShowGraphLeft - kExitLeft) + rightShift, buttonTop,
                              px(kButtonWidth), px(kButtonHeight));
}

void Main::setTitle(const QString& text) {
    // Only an edition with an empty fixedTitle lets commands change the label; otherwise every
    // call is ignored, the one from clearMainForm() included.
    if (edition_.fixedTitle.isEmpty()) title_->setText(text);
}

QString Main::title() const { return title_->text(); }

void Main::clearResults() {
    results_->clear();
    showsRunReport_ = false;
    withdrawDiagnostics();
}

void Main::withdrawDiagnostics() {
    // The diagnostics belong to the report in the pane; whatever replaces it
    // (another run's report, a help text, a viewed file) takes them away.
    offerDiagnostics({});
    // Also drops the opener saved by prepareForRun(), so a run that ends with
    // GraphButton::Unchanged does not bring back the Diagnostics of a report that is no longer
    // shown.
    if (beforeRun_) beforeRun_->diagnostics = {};
}

QString Main::resultsText() const { return results_->toPlainText(); }

bool Main::showResultsFile(const std::filesystem::path& file) {
    results_->show();
    // readReportForDisplay yields the text or an error message. The pane is made visible even when
    // the read fails, but it keeps its old text.
    auto text = readReportForDisplay(file);
    if (!text) {
        inform(this, QString::fromStdString(text.error()));
        return false;
    }
    results_->setPlainText(*text);
    // Starts the view at the top of the new text.
    results_->moveCursor(QTextCursor::Start);
    showsRunReport_ = false;
    withdrawDiagnostics();
    return true;
}

bool Main::showRunReport(const std::filesystem::path& file) {
    if (!showResultsFile(file)) return false;
    // Set after showResultsFile(), which clears it.
    showsRunReport_ = true;
    return true;
}

void Main::setDataStatus(const QString& text) {
    if (dataPanel_) dataPanel_->setText(text);
    // A new data file makes the saved-files note belong to an earlier run, so the note is hidden.
    savedFiles_->clear();
    savedFiles_->hide();
}

void Main::showSavedFiles(const QStringList& files) {
    savedFiles_->setText("Saved: " + files.join(", "));
    savedFiles_->setToolTip(files.join('\n'));
    savedFiles_->show();
}

QString Main::savedFilesText() const { return savedFiles_->text(); }

void Main::setRunStatus(const QString& text) { runStatus_->setText(text); }

QString Main::runStatus() const { return runStatus_->text(); }

void Main::setWorkingDirectoryStatus(const QString& folder) {
    if (directoryPanel_) directoryPanel_->setText("Working Directory: " + folder);
}

void Main::prepareForRun(bool hideResultsPane, bool keepExit) {
    // Records the buttons only on the first call before showAfterRun(); a second preparation for
    // the same run would otherwise record buttons that are already hidden.
    if (!beforeRun_) {
        const GraphButton graph = showGraph_->isHidden()    ? GraphButton::Hidden
                                  : showGraph_->isEnabled() ? GraphButton::ShownEnabled
                                                            : GraphButton::ShownDisabled;
        beforeRun_ = ButtonsBeforeRun{graph, openDiagnostics_};
    }
    // The pane's report is going away, so its Diagnostics button is hidden for the duration of the
    // run.
    offerDiagnostics({});
    if (!keepExit) exit_->hide();
    showGraph_->hide();
    if (hideResultsPane) results_->hide();
}

void Main::showAfterRun(bool showExit, GraphButton graph) {
    // A run that left the pane as it was (refused, stopped, failed) gives back the
    // buttons of the report still shown; a run with a report of its own offers its own.
    const std::optional<ButtonsBeforeRun> before = std::exchange(beforeRun_, std::nullopt);
    // Giving back needs both Unchanged and a preceding prepareForRun(). std::exchange has already
    // emptied beforeRun_, so the next run records afresh. In every other case Diagnostics is
    // hidden until the caller offers its own.
    const bool giveBack = graph == GraphButton::Unchanged && before;
    offerDiagnostics(giveBack ? before->diagnostics : DiagnosticsOpener());
    showMainWindow();
    results_->show();
    if (showExit) exit_->show();
    // Unchanged without a preceding prepareForRun() leaves "Show Graph" as it stands.
    if (giveBack) graph = before->graph;
    switch (graph) {
        case GraphButton::Unchanged:
            break;
        case GraphButton::Hidden:
            showGraph_->hide();
            break;
        case GraphButton::ShownEnabled:
            showGraph_->show();
            showGraph_->setEnabled(true);
            break;
        case GraphButton::ShownDisabled:
            showGraph_->show();
            showGraph_->setEnabled(false);
            break;
    }
}

void Main::offerDiagnostics(DiagnosticsOpener open) {
    openDiagnostics_ = std::move(open);
    // The button is visible exactly when an opener is set.
    diagnostics_->setVisible(bool(openDiagnostics_));
}

void Main::showDiagnostics() {
    if (!openDiagnostics_) return;
    // A window still open from an earlier call is closed first; the QPointer is null if that
    // window was deleted.
    if (diagnosticsWindow_) diagnosticsWindow_->close();
    // The opener's result is dereferenced at once, so the opener must return a window.
    diagnosticsWindow_ = openDiagnostics_(*this);
    diagnosticsWindow_->showNormal();
    diagnosticsWindow_->raise();
}

void Main::setBusyPointer(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Main::showMainWindow() {
    // The geometry is set only while the window is hidden, so a window that is already visible
    // keeps its state and is only raised.
    if (!isVisible()) {
        // Fill the screen also where no window manager maximizes windows.
        if (QScreen* here = screen()) setGeometry(here->availableGeometry());
        showMaximized();
    }
    raise();
}

void Main::registerDialog(const QString& formName, DialogFactory factory) {
    // A later registration under the same name replaces the earlier factory.
    dialogFactories_[formName] = std::move(factory);
}

void Main::registerPlot(PlotKind kind, PlotFactory factory) {
    plotFactories_[kind] = std::move(factory);
}

QWidget* Main::dialog(const QString& formName) const {
    auto found = dialogs_.find(formName);
    // The QPointer gives null once the dialog has been deleted, and openDialog() then makes a new
    // one.
    return found == dialogs_.end() ? nullptr : found->second.data();
}

void Main::runMenuEntry(const MenuEntry& entry) {
    // In editions with menuCommandsSetTitle, dialog and directory commands first put the entry's
    // title on the label and empty the pane; an entry with an empty title empties the label.
    const bool setsTitle = edition_.menuCommandsSetTitle;
    switch (entry.command) {
        case MenuCommand::OpenDialog:
            if (setsTitle) {
                setTitle(entry.title);
                clearResults();
            }
            openDialog(entry.target, entry.maximized);
            break;
        case MenuCommand::ChangeWorkingDirectory:
            if (setsTitle) {
                setTitle(entry.title);
                clearResults();
            }
            showWorkingDirectoryDialog(false);
            break;
        case MenuCommand::ViewAsciiFile:
            viewAsciiFile();
            break;
        case MenuCommand::Help:
        case MenuCommand::DirectoryListing:
            // The targets of Help and DirectoryListing entries are file names, which showHelp()
            // resolves with helpFile().
            showHelp(entry.target, entry.title);
            break;
        case MenuCommand::ClearMainForm:
            clearMainForm();
            break;
        case MenuCommand::RunAgain:
            runAgain(*this, this);
            break;
        case MenuCommand::Exit:
            exitProgram();
            break;
        case MenuCommand::Contact:
            makeContactWindow(*this)->show();
            break;
        case MenuCommand::Authors:
            makeAuthorsWindow(*this)->show();
            break;
        case MenuCommand::About:
            makeAboutBox(*this)->show();
            break;
        case MenuCommand::Submenu:
        case MenuCommand::Separator:
        case MenuCommand::Nothing:
            break;
    }
}

QWidget* Main::openDialog(const QString& formName, bool maximized) {
    // There is one instance per form name, so every menu entry that names "FormForNetExport" opens
    // the same window.
    QWidget* window = dialog(formName);
    if (!window) {
        auto factory = dialogFactories_.find(formName);
        if (factory == dialogFactories_.end()) {
            inform(this, "The dialog " + formName + " is not part of this build.");
            return nullptr;
        }
        window = factory->second(*this);
        dialogs_[formName] = window;
    } else if (auto* tool = qobject_cast<ToolDialog*>(window)) {
        tool->controls().reopen();
    }
    if (maximized)
        window->showMaximized();
    else
        window->showNormal();
    window->raise();
    window->activateWindow();
    return window;
}

void Main::showHelp(const QString& file, const QString& helpTitle) {
    // The title changes only when the file was read, the entry has a title and the edition lets
    // commands set titles; a help entry without a title leaves the previous label in place.
    if (showResultsFile(helpFile(file)) && !helpTitle.isEmpty() && edition_.menuCommandsSetTitle)
        setTitle(helpTitle);
}

void Main::viewAsciiFile() {
    const QString chosen = chooseFileToOpen(this, openFilter());
    // An empty choice means the user cancelled.
    if (chosen.isEmpty()) return;
    if (showResultsFile(toPath(chosen)) && edition_.menuCommandsSetTitle)
        setTitle(QString::fromStdString(fileNameOf(chosen.toStdString())));
}

void Main::clearMainForm() {
    clearResults();
    setTitle(QString());
}

void Main::showGraph() {
    // SizingGraphFlag::due() decides which plot, if any, belongs to the run being shown.
    const PlotKind kind = SizingGraphFlag::due();
    if (kind == PlotKind::None) {
        // The shown run has nothing to plot; an older run's plot would mislead.
        showGraph_->hide();
        return;
    }
    const bool hiddenUnits = kind == PlotKind::MseAgainstHiddenUnits;
    // Only one plot is shown at a time: the earlier one is closed before the next is made.
    if (plot_) plot_->close();
    auto factory = plotFactories_.find(kind);
    // A registered plot takes precedence. Otherwise a placeholder dialog names the plot; the
    // iteration placeholder quotes the current captions' title.
    if (factory != plotFactories_.end()) {
        plot_ = factory->second(*this);
    } else if (hiddenUnits) {
        plot_ = plotPlaceholder(*this, "mlpSizegraphFrm", "MLP Sizing Graph",
                                "MSE against the number of hidden units");
    } else {
        plot_ = plotPlaceholder(*this, "graph", "Graph",
                                "MSE against iteration (\"" + plotCaptions_.title + "\")");
    }
    plot_->showNormal();
}

QWidget* Main::showWorkingDirectoryDialog(bool modal) {
    // The dialog is made once and reused while it exists. Its modality is set anew on each call:
    // modal at start-up, modeless from the menu.
    if (!workingDirectoryDialog_) workingDirectoryDialog_ = new WorkingDirectoryDialog(*this);
    workingDirectoryDialog_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    workingDirectoryDialog_->show();
    workingDirectoryDialog_->raise();
    return workingDirectoryDialog_;
}

void Main::exitProgram() {
    // Closing the windows first lets each one handle its close event before the event loop ends.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

QAction* Main::menuAction(const QStringList& path) const {
    // Keys use the captions as written, marks included. Submenus are found as well as actions, and
    // an unknown path gives null.
    auto found = actions_.find(keyOf(path));
    return found == actions_.end() ? nullptr : found->second;
}

}  // namespace tarnova
