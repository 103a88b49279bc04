#include "frontend/shell/tooldialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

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

bool ToolDialog::startRun(RunPlan plan) {
    plan.controls = &controls_;
    return run_.start(plan);
}

QPushButton* ToolDialog::helpButton(const QString& file) {
    QPushButton* help = button("Help");
    connect(help, &QPushButton::clicked, this,
            [this, file] { main_.showResultsFile(helpFile(file)); });
    return help;
}

QPushButton* ToolDialog::browseButton(QLineEdit* box, const QString& filter) {
    QPushButton* browse = button("Browse");
    connect(browse, &QPushButton::clicked, this, [this, box, filter] {
        // Data usually sits beside the results: start in the working directory.
        auto folder = workingDirectory();
        QString start = toText(folder ? *folder : frontendProgramFolder());
        QString path = prompts().openFile(this, start, qtFileFilter(filter));
        if (path.trimmed().isEmpty()) return;
        chosen_[box] = path.trimmed();
        box->setText(path.trimmed());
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
