/*
 * Base of the tool dialogs. It makes their Help, Browse and Cancel buttons and labels in one font
 * style, and starts runs through run_. startRun wraps the plan's own check: a failed check puts
 * focus on the first blank field, and a passed one leads to a check that the files in the read
 * boxes exist. Before the run starts, the user may be asked whether to replace each output file
 * and an extra question. Read boxes are registered by browseButton.
 */
#include "frontend/shell/tooldialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "frontend/shell/filechoice.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

ToolDialog::ToolDialog(Main& main, const QString& formName, const QString& caption)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      main_(main),
      run_(main, this) {
    setObjectName(formName);
    setWindowTitle(caption);
}

bool ToolDialog::startRun(RunPlan plan, const QStringList& outputs,
                          const std::function<bool()>& question) {
    plan.controls = &controls_;
    // The plan's check moves into the lambda; an empty string means it passed. Without a check of
    // its own, only the file test runs.
    plan.check = [this, own = std::move(plan.check)] {
        if (own) {
            if (QString problem = own(); !problem.isEmpty()) {
                focusFirstBlankField();
                return problem;
            }
        }
        return missingFileProblem();
    };
    // The question about a user's file comes once the fields are right (the run
    // checks them again, harmlessly) and before the job file is written.
    if ((!outputs.isEmpty() || question) && !ToolRun::active() && plan.check().isEmpty()) {
        for (const QString& file : outputs)
            if (!mayReplace(this, file)) return false;
        if (question && !question()) return false;
    }
    return run_.start(plan);
}

void ToolDialog::focusFirstBlankField() {
    // In the order the Tab key goes, as the user fills the form.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Only enabled widgets inside this dialog, shown when the dialog is, are considered.
        if (!w->isEnabled() || !w->isVisibleTo(this) || !isAncestorOf(w)) continue;
        const auto* box = qobject_cast<QLineEdit*>(w);
        const auto* list = qobject_cast<QComboBox*>(w);
        // The line edit inside a combo box is skipped; the combo box is tested by its current
        // text.
        if (box && box->parentWidget() && qobject_cast<QComboBox*>(box->parentWidget())) continue;
        if ((box && !box->isReadOnly() && box->text().trimmed().isEmpty()) ||
            (list && list->currentText().trimmed().isEmpty())) {
            w->setFocus();
            return;
        }
    }
}

QString ToolDialog::missingFileProblem() {
    for (QLineEdit* box : readBoxes_) {
        if (!box || !box->isEnabledTo(this)) continue;
        const QString path = box->text().trimmed();
        // A blank path is passed over and an existing file passes. The first missing file gets
        // focus and the message.
        if (path.isEmpty() || QFileInfo(path).isFile()) continue;
        box->setFocus();
        return fileNotFound(path);
    }
    return {};
}

QPushButton* ToolDialog::helpButton(const QString& file) {
    QPushButton* help = button("Help");
    connect(help, &QPushButton::clicked, this,
            [this, file] { main_.showResultsFile(helpFile(file)); });
    return help;
}

QPushButton* ToolDialog::browseButton(QLineEdit* box, const QString& filter, FileRole role) {
    QPushButton* browse = button("Browse");
    // Only read boxes are registered, so a box naming a file to be saved is never checked for
    // existence.
    if (role == FileRole::Read) readBoxes_.append(box);
    connect(browse, &QPushButton::clicked, this, [this, box, filter, role] {
        const QString qtFilter = qtFileFilter(filter);
        const QString path = role == FileRole::Read ? chooseFileToOpen(this, qtFilter)
                                                    : chooseSaveName(this, qtFilter);
        // A cancelled file dialog gives an empty path, and the box keeps its text.
        if (!path.isEmpty()) box->setText(path);
    });
    return browse;
}

QPushButton* ToolDialog::cancelButton() {
    QPushButton* cancel = button("Cancel");
    connect(cancel, &QPushButton::clicked, this, [this] { controls_.cancel(main_, this); });
    return cancel;
}

QLabel* ToolDialog::fieldLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font("Times New Roman", 12, QFont::Bold);
    label->setFont(font);
    QPalette palette = label->palette();
    // The label's text takes the palette's highlight colour.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    label->setPalette(palette);
    return label;
}

QPushButton* ToolDialog::button(const QString& caption) {
    auto* b = new QPushButton(caption);
    QFont font("Times New Roman");
    font.setPointSizeF(9.75);
    font.setBold(true);
    b->setFont(font);
    return b;
}

}  // namespace tarnova
