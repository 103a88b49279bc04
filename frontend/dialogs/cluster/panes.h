// The read-only text panes of the KLT windows.
#pragma once

#include <filesystem>

class QPlainTextEdit;

namespace tarnova {

// A read-only pane for a file's text.
QPlainTextEdit* textPane();

// Loads a text file into a pane; a file that cannot be read leaves the reason there.
void loadIntoPane(QPlainTextEdit* pane, const std::filesystem::path& file);

}  // namespace tarnova
