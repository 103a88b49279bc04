// What the data utility dialogs share: their number lists (drop-down lists that
// also take typed text), reading a whole number from one, their file filters, and
// the laying out of a label, a box and its button on one row, and the button row.
#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tarnova {

inline const QString kUtilityFilter =
    "Text File(*.txt)|*.txt|Training Files (*.tra)|*.tra|All Files(*.*)|*.*";
inline const QString kCombineFilter =
    "Text Files(*.txt)|*.txt|Training Files (*.tra)|*.tra|All Files(*.*)|*.*";
inline const QString kColstatsFilter =
    "Text File(*.txt)|*.txt|Training Files(*.tra)|*.tra|All Files (*.*)|*.*";

// An editable list holding 1 to `last`, showing `initial` (empty by default).
QComboBox* numberList(int last, const QString& initial = {});

// The list's text, blanks removed, as a whole number; nothing when it is empty or
// not a whole number.
std::optional<int> wholeNumber(const QComboBox* list);

// The list's whole number, or 0 when it holds none: the lists feed the job file
// only after their checks have passed.
int listNumber(const QComboBox* list);

// A label in the first column of `row`, then the widgets after it.
void addRow(QGridLayout* grid, int row, QWidget* label, QWidget* field, QWidget* button = nullptr);

// "Help" on the left, the other buttons on the right.
QHBoxLayout* buttonRow(QPushButton* help, std::initializer_list<QPushButton*> others);

}  // namespace tarnova
