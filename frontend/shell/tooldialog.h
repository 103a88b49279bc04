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
#include <QMap>

#include "frontend/shell/launch.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnova {

class ToolDialog : public QDialog {
    Q_OBJECT
  public:
    ToolDialog(Main& main, const QString& formName, const QString& caption);

    Main& mainWindow() { return main_; }
    DialogControls& controls() { return controls_; }
    ToolRun& run() { return run_; }

    // Starts a run with this dialog's controls (see ToolRun::start).
    bool startRun(RunPlan plan);

    // The path last chosen with the "Browse" button of `box` (empty when none): some
    // dialogs accept only a file chosen this way.
    QString chosenWithBrowse(const QLineEdit* box) const { return chosen_.value(box); }

    // "Browse": an open-file dialog with `filter` ("Text File(*.txt)|*.txt|..."),
    // starting in the working directory; the chosen path, trimmed, goes into `box`;
    // a cancelled dialog leaves it alone.
    QPushButton* browseButton(QLineEdit* box, const QString& filter);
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
    QMap<const QLineEdit*, QString> chosen_;
};

}  // namespace tarnova
