// Small pieces shared by the clustering, classification and KLT dialogs.
#pragma once

#include <QString>
#include <filesystem>
#include <initializer_list>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;
class QWidget;

namespace tarnova {

// Pattern files and KLT files.
inline const QString kPatternFileFilter =
    "Text File(*.txt)|*.txt|Training Files (*.tra)|*.tra|All Files(*.*)|*.*";

// An editable list offering 1 to `maximum`, left empty.
QComboBox* numberList(int maximum);

// The number a list holds, or nothing when it is empty, not a number or below 1.
std::optional<int> positiveNumber(const QString& text);

// Buttons side by side, spread over the dialog's width.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

// A read-only pane for a file's text.
QPlainTextEdit* textPane();

// Loads a text file into a pane; a file that cannot be read leaves the reason there.
void loadIntoPane(QPlainTextEdit* pane, const std::filesystem::path& file);

}  // namespace tarnova
