/*
 * Routes every modal question through one process-wide Prompts table of std::functions.
 * realPrompts() fills it with real message boxes and file dialogs, prompts() hands out the table
 * so tests can replace single members, and restoreDefaultPrompts() puts the real ones back. The
 * shortcuts fill in the program title and call whatever the table holds, so a replaced member also
 * answers them. chooseFileToSave() and qtFileFilter() prepare save paths and filter texts for
 * these dialogs.
 */
#include "frontend/shell/prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "frontend/shell/edition.h"
#include "frontend/shell/filechoice.h"
#include "frontend/shell/messagebox.h"

namespace tarnova {

namespace {

Prompts realPrompts() {
    Prompts p;
    p.inform = [](QWidget* parent, const QString& title, const QString& text) {
        execMessageBox(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
    };
    p.warn = [](QWidget* parent, const QString& title, const QString& text,
                const QString& details) {
        // Built directly rather than through makeMessageBox(), so this box is not widened to fit
        // its title.
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
        box.setDetailedText(details);
        box.exec();
    };
    p.ask = [](QWidget* parent, const QString& title, const QString& question) {
        // Yes is the default button, so Enter answers Yes.
        return execMessageBox(parent, QMessageBox::Question, title, question,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) == QMessageBox::Yes;
    };
    p.openFile = [](QWidget* parent, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, "Open", folder, filter);
    };
    p.saveFile = [](QWidget* parent, const QString& folder, const QString& filter) {
        // mayReplace() asks about an existing file, once, whoever chose it.
        return QFileDialog::getSaveFileName(parent, "Save As", folder, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    return p;
}

}  // namespace

Prompts& prompts() {
    // Built on the first call and shared by every caller, so replacing a member affects all later
    // prompts.
    static Prompts current = realPrompts();
    return current;
}

void restoreDefaultPrompts() { prompts() = realPrompts(); }

void inform(QWidget* parent, const QString& text, const QString& title) {
    prompts().inform(parent, title.isEmpty() ? edition().programTitle : title, text);
}

bool ask(QWidget* parent, const QString& question, const QString& title) {
    return prompts().ask(parent, title.isEmpty() ? edition().programTitle : title, question);
}

void warn(QWidget* parent, const QString& text, const QString& details) {
    prompts().warn(parent, edition().programTitle, text, details);
}

bool confirmStop(QWidget* parent) { return ask(parent, "Stop the running tool?"); }

bool confirmStart(QWidget* parent, const QString& question) {
    return prompts().ask(parent, "Conformation", question);
}

bool mayReplace(QWidget* parent, const QString& file) {
    // A file that does not exist is allowed without asking.
    if (!QFileInfo::exists(file)) return true;
    return ask(parent, file + " exists. Replace it?");
}

QString chooseFileToSave(QWidget* parent, const QString& folder, const QString& filter,
                         const QString& extension) {
    // The extension and the replace question are settled after the dialog, so the question names
    // the path that will actually be written.
    QString path = chooseSaveName(parent, filter, folder);
    if (path.isEmpty()) return {};
    // Matched without regard to case, so "out.TXT" stays as it is while "out" becomes "out.txt";
    // an empty extension adds nothing.
    if (!path.endsWith(extension, Qt::CaseInsensitive)) path += extension;
    if (!mayReplace(parent, path)) return {};
    return path;
}

QString qtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split('|');
    QStringList filters;
    // Only whole pairs are read: a trailing description without a pattern is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1].trimmed();
        pattern.replace("*.*", "*");
        // Qt separates patterns with spaces, so "*.bmp;*.png" becomes "*.bmp *.png".
        pattern.replace(';', ' ');
        QString description = parts[i].trimmed();
        // The description usually shows its pattern in parentheses; Qt reads the
        // pattern from there, so it must be the one that matches here.
        static const QRegularExpression shown(R"(\s*\([^()]*\)\s*$)");
        // For example, "Images (*.bmp)|*.bmp;*.png" gives "Images (*.bmp *.png)".
        description.remove(shown);
        filters << description + " (" + pattern + ")";
    }
    return filters.join(";;");
}

}  // namespace tarnova
