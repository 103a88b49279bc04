// The base of every tool dialog: its run (launch.h), the controls a run disables,
// and the buttons every dialog has in common ("Help", "Browse", "Cancel"/"Close").
//
//     class NetscoreDialog : public ToolDialog {
//     public:
//         explicit NetscoreDialog(Main& main)
//             : ToolDialog(main, "FormFornetscore", "MLP Testing Program") {
//             auto* help = helpButton("\\MULTILAYER_TEST.TXT");
//             auto* browse = browseButton(testing_, patternFilter);
//             ...
//             controls().addInputs({testing_, browse, help, start});
//             controls().setCancelButton(cancelButton());
//         }
//     };
//
// The dialogs build their fields with the form kit (frontend/dialogs/form.h).
//
// The dialog is hidden, not destroyed, when it closes: a run started from it goes
// on to its end (report, copies) even when the user closes the window meanwhile.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "frontend/shell/launch.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnova {

// What a run does with the file named in a path box: reads it (an open-file dialog,
// and the file must exist), or writes it (a save-file dialog).
enum class FileRole { Read, Write };

class ToolDialog : public QDialog {
    Q_OBJECT
  public:
    ToolDialog(Main& main, const QString& formName, const QString& caption);

    Main& mainWindow() { return main_; }
    DialogControls& controls() { return controls_; }
    ToolRun& run() { return run_; }

    // Starts a run with this dialog's controls (see ToolRun::start). When the plan's
    // check fails, the first empty field gets the focus. After the plan's
    // own check, every file box read by the run (FileRole::Read) that is not blank
    // must name an existing file: "File not found: <path>", and the box gets the
    // focus, before anything is written. Then each of `outputs` (the files the user
    // named for the run to write) that exists is replaced only after mayReplace();
    // "No" starts nothing. `question` (the data check of form.h) comes last; false
    // starts nothing either. With outputs or a question the plan's check runs twice
    // (before the questions, then in the run), so it must change nothing.
    bool startRun(RunPlan plan, const QStringList& outputs = {},
                  const std::function<bool()>& question = {});

    // "Browse": a file dialog with `filter` ("Text File(*.txt)|*.txt|..."), starting
    // where filechoice.h says; the chosen path, trimmed, goes into `box`; a
    // cancelled dialog leaves it alone. The box is what every run uses: a typed path
    // counts as much as a browsed one. A box the run writes gets a save-file dialog;
    // whether an existing file may be replaced is asked at Start (startRun).
    QPushButton* browseButton(QLineEdit* box, const QString& filter,
                              FileRole role = FileRole::Read);
    // The message for a file the run reads that is not there.
    static QString fileNotFound(const QString& path) { return "File not found: " + path; }
    // A label in the dialogs' style (Times New Roman 12 bold, highlight colour).
    static QLabel* fieldLabel(const QString& text);
    // A button in the dialogs' style (Times New Roman 9.75 bold).
    static QPushButton* button(const QString& caption);

  protected:
    // "Help": the results pane is made visible and the file loaded; the title stays.
    QPushButton* helpButton(const QString& helpFile);
    // "Cancel" that becomes "Close" (DialogControls::cancel).
    QPushButton* cancelButton();

  private:
    Main& main_;
    DialogControls controls_;
    ToolRun run_;
    QList<QPointer<QLineEdit>> readBoxes_;

    QString missingFileProblem();
    // After a check's message the user goes on at the first field left empty.
    void focusFirstBlankField();
};

}  // namespace tarnova
