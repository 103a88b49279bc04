/*
 * Turns the file names written in menus and dialogs into paths in the tool folder, and reads text
 * files for display. Every lookup goes through one function-local override of the program folder,
 * so setFrontendProgramFolder redirects programFile and helpFile alike. readTextFile and
 * readReportForDisplay both turn CR LF into LF; the second also caps the size and marks NUL bytes.
 */
#include "frontend/shell/shellpaths.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "common/platform.h"

namespace tarnova {

namespace {
// Created empty on first use; empty means no override.
fs::path& programFolderOverride() {
    static fs::path folder;
    return folder;
}

QString withoutLeadingSeparator(const QString& written) {
    QString name = written.trimmed();
    while (name.startsWith('\\') || name.startsWith('/')) name.remove(0, 1);
    return name;
}
}  // namespace

fs::path frontendProgramFolder() {
    const fs::path& chosen = programFolderOverride();
    return chosen.empty() ? programFolder() : chosen;
}

void setFrontendProgramFolder(const fs::path& folder) { programFolderOverride() = folder; }

QString programName(const QString& written) {
    QString name = withoutLeadingSeparator(written);
    // Drops ".exe" in any case: "\MLPTRAIN.EXE" gives "MLPTRAIN".
    if (name.endsWith(".exe", Qt::CaseInsensitive)) name.chop(4);
    return name;
}

fs::path programFile(const QString& written) {
    return frontendProgramFolder() / toPath(programName(written));
}

fs::path helpFile(const QString& written) {
    QString name = withoutLeadingSeparator(written);
    fs::path folder = frontendProgramFolder();
    // A case-ignoring match in the folder wins. Without one, the name as written is still joined
    // on, so the caller has a path to report.
    if (auto found = findIgnoringCase(folder, name.toStdString())) return *found;
    return folder / toPath(name);
}

QString fixedName(const QString& written) { return withoutLeadingSeparator(written); }

fs::path toPath(const QString& text) { return fs::path(text.toStdString()); }

QString toText(const fs::path& path) { return QString::fromStdString(path.string()); }

Expected<QString> readTextFile(const fs::path& file) {
    QFile in(toText(file));
    if (!in.open(QIODevice::ReadOnly))
        return Error{"Cannot open " + file.string() + ": " + in.errorString().toStdString() + "."};
    QString text = QString::fromLocal8Bit(in.readAll());
    text.replace("\r\n", "\n");
    return text;
}

Expected<QString> readReportForDisplay(const fs::path& file, qint64 limit) {
    QFile in(toText(file));
    if (!in.open(QIODevice::ReadOnly))
        return Error{"Cannot open " + file.string() + ": " + in.errorString().toStdString() + "."};
    const qint64 size = in.size();
    QByteArray bytes = in.read(std::min(size, limit));
    // True when the file holds more than was read.
    const bool cut = size > bytes.size();
    if (cut) {
        // With limit 10, "ab\ncdef\ngh..." keeps "ab\ncdef\n". A slice with no line end at all is
        // kept whole.
        if (qsizetype lineEnd = bytes.lastIndexOf('\n'); lineEnd >= 0) bytes.truncate(lineEnd + 1);
    }
    QString text = QString::fromLocal8Bit(bytes);
    text.replace("\r\n", "\n");
    text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    // The note gives the byte count actually kept after the cut, not the limit.
    if (cut)
        text += QString("\n[Only the first %1 of the %2 bytes of %3 are shown here.]\n")
                    .arg(bytes.size())
                    .arg(size)
                    .arg(toText(file));
    return text;
}

int twipsToPixels(double twips, const QWidget* widget) {
    // 96 is used only when there is neither a widget nor a primary screen.
    double dpi = 96.0;
    if (widget) {
        dpi = widget->logicalDpiY();
    } else if (auto* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchY();
    }
    // For example, 15 twips at 96 DPI gives 15*96/1440 = 1 px, and 1440 twips at 120 DPI give 120
    // px.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

}  // namespace tarnova
