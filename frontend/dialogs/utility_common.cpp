/*
 * Holds the helpers shared by the data utility dialogs: editable number lists, reading a whole
 * number from one, and placing a label row and the button row in their layouts.
 */
#include "frontend/dialogs/utility_common.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>

namespace tarnova {

QComboBox* numberList(int last, const QString& initial) {
    auto* list = new QComboBox;
    list->setEditable(true);
    // Typed text is never added to the list as a new item.
    list->setInsertPolicy(QComboBox::NoInsert);
    QStringList numbers;
    numbers.reserve(last);
    // For example, last = 50 yields the items "1" through "50".
    for (int n = 1; n <= last; ++n) numbers << QString::number(n);
    list->addItems(numbers);
    // With no item selected the edit text shows initial. With the default empty initial the list
    // starts blank, and wholeNumber gives nothing until a number is picked or typed.
    list->setCurrentIndex(-1);
    list->setEditText(initial);
    list->setMinimumContentsLength(6);
    return list;
}

std::optional<int> wholeNumber(const QComboBox* list) {
    bool ok = false;
    // toInt works on the trimmed text: " 12 " gives 12, while "" or "1.5" fail and give nothing.
    const int value = list->currentText().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

int listNumber(const QComboBox* list) { return wholeNumber(list).value_or(0); }

void addRow(QGridLayout* grid, int row, QWidget* label, QWidget* field, QWidget* button) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (button) grid->addWidget(button, row, 2);
}

QHBoxLayout* buttonRow(QPushButton* help, std::initializer_list<QPushButton*> others) {
    auto* row = new QHBoxLayout;
    row->addWidget(help);
    row->addStretch();
    for (QPushButton* b : others) row->addWidget(b);
    return row;
}

}  // namespace tarnova
