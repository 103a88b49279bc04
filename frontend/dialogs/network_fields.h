// Pieces shared by the piecewise linear network, functional link network and
// feature selection dialogs: their file filters, the number and Yes/No lists, the
// reading of a list's number, the dialog layout, and the "Save" button of the
// testing and processing dialogs.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tarnova {

class ToolDialog;

namespace network {

inline const QString kPatternFilter =
    "Text File(*.txt)|*.txt|Training Files (*.tra)|*.tra|All Files(*.*)|*.*";
inline const QString kWeightsFilter = "Weights Files (*.wts)|*.wts|All Files (*.*)|*.*";
inline const QString kResultFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

// A drop-down list of the numbers first..last that also takes a typed number; it
// starts empty (nothing chosen, no text).
QComboBox* numberList(int first, int last);
// Fills `list` with first..last and leaves it empty; last < first only empties it.
void fillNumbers(QComboBox* list, int first, int last);
// "Does this data have desired output(s)?": "Yes", "No", nothing chosen at first.
QComboBox* yesNoList();

// The list's text as a whole number of at least 1; nothing when the list is empty
// or holds anything else.
std::optional<int> listNumber(const QComboBox* list);
// The message for a list whose text is not such a number (an empty list has the
// dialog's own message).
QString notANumberMessage(const QString& field, const QString& text);

// The dialogs' form: one row per field (label, control, optional "Browse"), the
// buttons in one row below; the window keeps the size of its contents.
QGridLayout* fieldGrid(ToolDialog* dialog);
void addField(QGridLayout* grid, QLabel* label, QWidget* control, QWidget* browse = nullptr);
void addButtonRow(QGridLayout* grid, std::initializer_list<QPushButton*> buttons);

// A button that works on the files of the dialog's last run (the "Save" buttons):
// disabled until a run has ended with its results and while a run goes on. A run
// that does not get going leaves it as it was; one that stops without finishing
// disables it, since its files are then incomplete.
class RunResultButton : public QObject {
    Q_OBJECT
  public:
    RunResultButton(ToolDialog& dialog, QPushButton* button);
    // Call just before starting a run.
    void runStarting();

  protected:
    ToolDialog& dialog_;
    QPushButton* button_;

  private:
    bool enabledBeforeRun_ = false;
};

// The "Save" of the testing and processing dialogs, usable once per finished run:
// asks for a file name (the save dialog starts in the program folder) and copies
// the scratch result.txt there.
class SaveResultButton : public RunResultButton {
    Q_OBJECT
  public:
    SaveResultButton(ToolDialog& dialog, QPushButton* button);

  private:
    void save();
};

// Copies the scratch file `scratchName` to `target`, replacing it; a message naming
// both files when that fails.
std::optional<QString> copyScratchFile(const QString& scratchName, const QString& target);

}  // namespace network
}  // namespace tarnova
