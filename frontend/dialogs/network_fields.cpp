/*
 * Builds the form pieces of the network and feature-selection dialogs and the buttons that act on
 * a run's results. Each addField and addButtonRow call appends at the grid's current row count, so
 * the order of the calls sets the order of the rows. RunResultButton follows the dialog's ToolRun:
 * runStarting must be called before each run to save and clear the enabled state, which the done
 * handler then sets or restores. SaveResultButton adds copying the scratch result.txt to a file
 * the user chooses.
 */
#include "frontend/dialogs/network_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <system_error>

#include "common/platform.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"
#include "frontend/shell/tooldialog.h"

namespace tarnova::network {

QComboBox* numberList(int first, int last) {
    auto* list = new QComboBox;
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumContentsLength(6);
    fillNumbers(list, first, last);
    return list;
}

void fillNumbers(QComboBox* list, int first, int last) {
    // The blocker keeps the list from sending change signals while it is cleared and refilled, so
    // connected slots do not react to the in-between states. It is released at the end of the
    // scope.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int n = first; n <= last; ++n) list->addItem(QString::number(n));
    list->setCurrentIndex(-1);
    list->clearEditText();
}

QComboBox* yesNoList() {
    auto* list = new QComboBox;
    list->addItems({"Yes", "No"});
    list->setCurrentIndex(-1);
    return list;
}

std::optional<int> listNumber(const QComboBox* list) {
    bool ok = false;
    const int value = list->currentText().trimmed().toInt(&ok);
    // Unlike mlp::listNumber, values below 1 are rejected here: "0" and "-3" both give nothing.
    if (!ok || value < 1) return std::nullopt;
    return value;
}

QString notANumberMessage(const QString& field, const QString& text) {
    return QString("\"%1\" must be a whole number from 1 up; it reads \"%2\".").arg(field, text);
}

QGridLayout* fieldGrid(ToolDialog* dialog) {
    auto* grid = new QGridLayout(dialog);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    return grid;
}

void addField(QGridLayout* grid, QLabel* label, QWidget* control, QWidget* browse) {
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    // Only line edits are widened; combo boxes keep their own size.
    if (auto* box = qobject_cast<QLineEdit*>(control)) box->setMinimumWidth(360);
    grid->addWidget(control, row, 1);
    if (browse) grid->addWidget(browse, row, 2);
}

void addButtonRow(QGridLayout* grid, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    // The button row spans all three columns, so the stretch pushes the buttons to the right edge
    // of the whole form.
    grid->addLayout(row, grid->rowCount(), 0, 1, 3);
}

std::optional<QString> copyScratchFile(const QString& scratchName, const QString& target) {
    // A name with a folder part would reach outside the scratch directory.
    const bool plainName = !scratchName.contains('/') && !scratchName.contains('\\') &&
                           scratchName != "." && scratchName != "..";
    // Only a plain name is looked up. Any other name leaves source empty and returns the not-found
    // message.
    auto source =
        plainName ? findIgnoringCase(scratchDirectory(), scratchName.toStdString()) : std::nullopt;
    if (!source)
        return QString("%1 was not found in the scratch directory %2.")
            .arg(scratchName, toText(scratchDirectory()));
    std::error_code ec;
    // Errors come back through ec rather than as an exception, and an existing target is replaced.
    fs::copy_file(*source, toPath(target), fs::copy_options::overwrite_existing, ec);
    if (ec)
        return QString("Cannot copy %1 to %2: %3.")
            .arg(toText(*source), target, QString::fromStdString(ec.message()));
    return std::nullopt;
}

RunResultButton::RunResultButton(ToolDialog& dialog, QPushButton* button)
    : QObject(button), dialog_(dialog), button_(button) {
    button_->setEnabled(false);
    // Ended enables the button and Stopped disables it. Any other outcome, such as Refused,
    // restores the state that runStarting saved.
    connect(&dialog_.run(), &ToolRun::done, this, [this](RunOutcome outcome, int) {
        switch (outcome) {
            case RunOutcome::Ended:
                button_->setEnabled(true);
                break;
            case RunOutcome::Stopped:
                button_->setEnabled(false);
                break;
            default:
                // enabledBeforeRun_ starts false, so the button stays disabled if runStarting was
                // never called.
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
    const QString target =
        prompts().saveFile(&dialog_, toText(frontendProgramFolder()), "All Files (*)");
    // An empty name returns here without copying and leaves the button as it was.
    if (target.isEmpty()) return;
    if (auto failure = copyScratchFile("result.txt", target)) {
        inform(&dialog_, *failure);
        return;
    }
    inform(&dialog_, "Result Saved");
    // Disabling after a successful copy allows one save per finished run. A failed copy returns
    // earlier and leaves the button enabled for another try.
    button_->setEnabled(false);
}

}  // namespace tarnova::network
