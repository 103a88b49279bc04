/*
 * Form helpers for the network dialogs, plus the Save buttons' shared logic. addField and
 * addButtonRow each add to the grid's next row. copyScratchFile copies a scratch file by its plain
 * name and returns a message on failure or nullopt on success. RunResultButton sets its button's
 * enabled state from each run outcome. SaveResultButton adds the copy of the result file on click.
 */
#include "frontend/dialogs/networks/shared.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <system_error>

#include "common/platform.h"
#include "frontend/shell/filechoice.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"
#include "frontend/shell/tooldialog.h"

namespace tarnova::network {

QGridLayout* fieldGrid(ToolDialog* dialog) {
    auto* grid = new QGridLayout(dialog);
    // SetFixedSize keeps the dialog at the size of its contents.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    return grid;
}

void addField(QGridLayout* grid, const QString& caption, QWidget* field, QWidget* browse) {
    // grid->rowCount() places the field after the rows already present.
    form::addRow(grid, grid->rowCount(), caption, field, browse);
}

void addField(QGridLayout* grid, const QString& caption, const form::PathField& path) {
    form::addRow(grid, grid->rowCount(), caption, path);
}

void addButtonRow(QGridLayout* grid, std::initializer_list<QWidget*> buttons) {
    // The button row spans all three columns: label, field and Browse.
    grid->addLayout(form::buttonRow({}, buttons), grid->rowCount(), 0, 1, 3);
}

std::optional<QString> copyScratchFile(const QString& scratchName, const QString& target) {
    // A name with a folder part would reach outside the scratch directory.
    const bool plainName = !scratchName.contains('/') && !scratchName.contains('\\') &&
                           scratchName != "." && scratchName != "..";
    // A name that is not plain is never looked up; it gets the same "not found" message. The
    // lookup ignores case, so a name that differs only in case still matches.
    auto source =
        plainName ? findIgnoringCase(scratchDirectory(), scratchName.toStdString()) : std::nullopt;
    if (!source)
        return QString("%1 was not found in the scratch directory %2.")
            .arg(scratchName, toText(scratchDirectory()));
    std::error_code ec;
    // An existing target is overwritten; any error comes back as a message naming both files.
    fs::copy_file(*source, toPath(target), fs::copy_options::overwrite_existing, ec);
    if (ec)
        return QString("Cannot copy %1 to %2: %3.")
            .arg(toText(*source), target, QString::fromStdString(ec.message()));
    return std::nullopt;
}

RunResultButton::RunResultButton(ToolDialog& dialog, QPushButton* button)
    : QObject(button), dialog_(dialog), button_(button) {
    button_->setEnabled(false);
    connect(&dialog_.run(), &ToolRun::done, this, [this](RunOutcome outcome, int) {
        // Ended enables the button and Stopped disables it. Every other outcome restores the state
        // saved by runStarting.
        switch (outcome) {
            case RunOutcome::Ended:
                button_->setEnabled(true);
                break;
            case RunOutcome::Stopped:
                button_->setEnabled(false);
                break;
            default:
                button_->setEnabled(enabledBeforeRun_);
                break;
        }
    });
}

void RunResultButton::runStarting() {
    enabledBeforeRun_ = button_->isEnabled();
    button_->setEnabled(false);
}

SaveResultButton::SaveResultButton(ToolDialog& dialog, QPushButton* button)
    : RunResultButton(dialog, button) {
    connect(button_, &QPushButton::clicked, this, &SaveResultButton::save);
}

void SaveResultButton::save() {
    const QString target = chooseFileToSave(&dialog_, {}, kAllFilesFilter);
    if (target.isEmpty()) return;
    if (auto failure = copyScratchFile(form::kResultFile, target)) {
        inform(&dialog_, *failure);
        return;
    }
    dialog_.mainWindow().showSavedFiles({target});
    inform(&dialog_, "Result Saved");
    // Disabled only after a successful copy, so a cancelled or failed save leaves the button
    // usable.
    button_->setEnabled(false);
}

}  // namespace tarnova::network
