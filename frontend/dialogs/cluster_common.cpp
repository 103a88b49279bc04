/*
 * Helpers shared by the clustering and classification dialogs: an empty editable list of numbers,
 * a positive-number parse, a button row and the read-only text pane.
 */
#include "frontend/dialogs/cluster_common.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include "frontend/shell/shellpaths.h"

namespace tarnova {

QComboBox* numberList(int maximum) {
    auto* list = new QComboBox;
    list->setEditable(true);
    for (int n = 1; n <= maximum; ++n) list->addItem(QString::number(n));
    // No item chosen and no edit text, so the list shows blank until the user picks or types a
    // number.
    list->setCurrentIndex(-1);
    list->setEditText(QString());
    return list;
}

std::optional<int> positiveNumber(const QString& text) {
    bool ok = false;
    // Example: " 12 " gives 12; "0", "-3", "1.5" and "" give nothing.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1) return std::nullopt;
    return value;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

QPlainTextEdit* textPane() {
    auto* pane = new QPlainTextEdit;
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setFont(QFont("Courier New", 10));
    return pane;
}

void loadIntoPane(QPlainTextEdit* pane, const std::filesystem::path& file) {
    auto text = readTextFile(file);
    pane->setPlainText(text ? *text : QString::fromStdString(text.error()));
}

}  // namespace tarnova
