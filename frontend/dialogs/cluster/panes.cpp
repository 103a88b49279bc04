/*
 * Builds the read-only, unwrapped, fixed-font panes and fills one from a file through
 * readTextFile.
 */
#include "frontend/dialogs/cluster/panes.h"

#include <QFont>
#include <QPlainTextEdit>

#include "frontend/shell/shellpaths.h"

namespace tarnova {

QPlainTextEdit* textPane() {
    auto* pane = new QPlainTextEdit;
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setFont(QFont("Courier New", 10));
    return pane;
}

void loadIntoPane(QPlainTextEdit* pane, const std::filesystem::path& file) {
    auto text = readTextFile(file);
    // A failed read puts its error text in the pane in place of the file's contents.
    pane->setPlainText(text ? *text : QString::fromStdString(text.error()));
}

}  // namespace tarnova
