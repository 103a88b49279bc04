// Pieces shared by the MLP dialogs: their file filters, the editable number lists,
// and a field row (label, box, "Browse").
#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

class QComboBox;
class QDialog;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarnova::mlp {

inline const QString kPatternFilter =
    "Text File(*.txt)|*.txt|Training Files (*.tra)|*.tra|All Files(*.*)|*.*";
inline const QString kTestingWeightsFilter = "Weights Files (*.wts)|*.wts|All Files (*.*)|*.*";
inline const QString kPruningWeightsFilter = "Weights Files (*.wts)|*.wts|All Files(*.*)|*.*";
inline const QString kProcessingWeightsFilter = "Weights File(*.wts)|*.wts|All Files(*.*)|*.*";

// An editable list of the numbers first ... last, starting empty (the user picks or
// types a value).
QComboBox* numberList(int first, int last);

// The list's text, trimmed, as a whole number; nothing for text that is not one.
std::optional<int> listNumber(const QComboBox* list);
bool listIsEmpty(const QComboBox* list);

// The message for a list whose text is not a whole number of at least `least`;
// empty when it is one.
QString wholeNumberProblem(const QComboBox* list, const QString& caption, int least = 1);

// The dialog's fields (a grid of rows) above a row of buttons at the right,
// either straight on the dialog or inside one frame that a run disables.
void layOut(QDialog* dialog, QGridLayout* grid, std::initializer_list<QPushButton*> buttons);
QFrame* layOutInFrame(QDialog* dialog, QGridLayout* grid,
                      std::initializer_list<QPushButton*> buttons);

// A text box for a file path.
QLineEdit* fileBox();
// A label, its field and (if any) the field's "Browse" button in row `row` of `grid`.
void addRow(QGridLayout* grid, int row, QWidget* label, QWidget* field,
            QPushButton* browse = nullptr);

}  // namespace tarnova::mlp
