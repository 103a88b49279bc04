// The front end's side of the platform layer: where tool programs and help texts
// are found, how the Windows-style names of the menus and dialogs ("\mlptrain.exe",
// "\UTILITY_HELP.TXT", "\resultmlptrain.wts") become paths here, and twips.
#pragma once

#include <QString>
#include <filesystem>

#include "common/expected.h"

class QWidget;

namespace tarnova {

namespace fs = std::filesystem;

// The folder of tool programs and help texts: the folder of the running program,
// unless a test has pointed it elsewhere.
fs::path frontendProgramFolder();
void setFrontendProgramFolder(const fs::path& folder);  // empty: back to the default

// "\mlptrain.exe" or "mlptrain" -> "mlptrain": no leading separator, no ".exe".
QString programName(const QString& written);
fs::path programFile(const QString& written);

// "\UTILITY_HELP.TXT" -> the file in the program folder, matched ignoring case.
fs::path helpFile(const QString& written);

// "\resultmlptrain.wts" -> "resultmlptrain.wts".
QString fixedName(const QString& written);

// Conversions between Qt text and file-system paths (UTF-8 on this platform).
fs::path toPath(const QString& text);
QString toText(const fs::path& path);

// The whole content of a text file with CR LF turned into LF, or a message that
// names the file and the reason.
Expected<QString> readTextFile(const fs::path& file);

// A report for the results pane: as readTextFile, but a file over `limit` bytes is
// cut at the last line end within the limit and ends with a note saying so, and
// NUL bytes of a binary file show as U+FFFD, so that no file can stall the pane.
inline constexpr qint64 kReportDisplayLimit = qint64(4) << 20;
Expected<QString> readReportForDisplay(const fs::path& file, qint64 limit = kReportDisplayLimit);

// 1440 twips per inch, converted with the widget's logical DPI (15 twips = 1 px at 96 DPI).
int twipsToPixels(double twips, const QWidget* widget = nullptr);

}  // namespace tarnova
