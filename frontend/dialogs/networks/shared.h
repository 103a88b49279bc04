// What the piecewise linear network, functional link network and feature selection
// dialogs share beyond the form kit: their form (one row per field, the buttons in
// one row below), and the "Save" buttons of their last run's files.
#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>
#include <optional>

#include "frontend/dialogs/form.h"

class QGridLayout;
class QPushButton;
class QWidget;

namespace tarnova {

class ToolDialog;

namespace network {

// The dialog's form: a grid of one row per field, the window keeping the size of its
// contents. Path boxes in it are at least this wide.
constexpr int kPathWidth = 360;
QGridLayout* fieldGrid(ToolDialog* dialog);
// A label, its field and the field's "Browse" in the grid's next row.
void addField(QGridLayout* grid, const QString& caption, QWidget* field, QWidget* browse = nullptr);
void addField(QGridLayout* grid, const QString& caption, const form::PathField& path);
// The buttons at the right of one row below the fields.
void addButtonRow(QGridLayout* grid, std::initializer_list<QWidget*> buttons);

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
