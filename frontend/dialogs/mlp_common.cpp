/*
 * Builds the widgets and layouts that the MLP dialogs share, and reads their number lists.
 * numberList makes an editable combo of consecutive numbers that starts with nothing chosen and no
 * text. listNumber parses whatever text the user left there, and wholeNumberProblem turns a failed
 * or too-small parse into the message a dialog's check returns. layOut and layOutInFrame both go
 * through the stack helper to put a grid, filled row by row with addRow, above a row of buttons
 * aligned to the right.
 */
#include "frontend/dialogs/mlp_common.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace tarnova::mlp {

QComboBox* numberList(int first, int last) {
    auto* list = new QComboBox;
    list->setEditable(true);
    // With NoInsert, a typed value stays only as edit text and is never added to the items, so the
    // items stay exactly first..last.
    list->setInsertPolicy(QComboBox::NoInsert);
    for (int n = first; n <= last; ++n) list->addItem(QString::number(n));
    // Clearing both the index and the edit text makes the list start blank, so listIsEmpty stays
    // true until the user picks or types something.
    list->setCurrentIndex(-1);
    list->setEditText(QString());
    list->setMinimumWidth(90);
    return list;
}

std::optional<int> listNumber(const QComboBox* list) {
    bool ok = false;
    // toInt fails on empty or fractional text: " 12 " gives 12, while "" or "12.5" gives nothing.
    // No range is applied here, so "-3" gives -3.
    const int value = list->currentText().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

bool listIsEmpty(const QComboBox* list) { return list->currentText().trimmed().isEmpty(); }

QString wholeNumberProblem(const QComboBox* list, const QString& caption, int least) {
    auto value = listNumber(list);
    // The bound is inclusive. With least 1 and text "0", the parse succeeds but 0 < 1, so the
    // message ends with: at least 1, not "0".
    if (value && *value >= least) return {};
    return caption + " must be a whole number of at least " + QString::number(least) + ", not \"" +
           list->currentText().trimmed() + "\".";
}

namespace {

// The grid comes first, then 12 pixels of space, then a row whose leading stretch pushes the
// buttons to the right in the order they were given.
void stack(QBoxLayout* layout, QGridLayout* grid, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(row);
}

}  // namespace

void layOut(QDialog* dialog, QGridLayout* grid, std::initializer_list<QPushButton*> buttons) {
    auto* layout = new QVBoxLayout(dialog);
    stack(layout, grid, buttons);
    // SetFixedSize holds the dialog at its contents' size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QFrame* layOutInFrame(QDialog* dialog, QGridLayout* grid,
                      std::initializer_list<QPushButton*> buttons) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    // The grid and buttons go into the frame's own layout, and the dialog's layout holds only the
    // frame, so every field and button sits inside the returned frame.
    stack(new QVBoxLayout(frame), grid, buttons);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(frame);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return frame;
}

QLineEdit* fileBox() {
    auto* box = new QLineEdit;
    box->setMinimumWidth(320);
    return box;
}

void addRow(QGridLayout* grid, int row, QWidget* label, QWidget* field, QPushButton* browse) {
    grid->addWidget(label, row, 0);
    // Combo boxes are aligned left so they keep their own width; other fields, such as file boxes,
    // stretch across column 1.
    if (qobject_cast<QComboBox*>(field))
        grid->addWidget(field, row, 1, Qt::AlignLeft);
    else
        grid->addWidget(field, row, 1);
    if (browse) grid->addWidget(browse, row, 2);
}

}  // namespace tarnova::mlp
