// Shared pieces of the front-end tests: a private scratch directory and working
// directory per test, and recorded answers in place of modal dialogs.
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "common/platform.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova::testing {

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(content);
}

inline QByteArray readFile(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Whether a tool's process has ended: gone, or a zombie not yet reaped.
inline bool processIsGone(qint64 pid) {
    const QByteArray stat = readFile(QString("/proc/%1/stat").arg(pid));
    return stat.isEmpty() || QString::fromLatin1(stat).section(' ', 2, 2) == "Z";
}

// A fresh root holding the scratch directory ("temp") and a working directory
// ("work"), announced through TARNOVA_SCRATCH.
struct Folders {
    QTemporaryDir root;
    QString scratch = root.filePath("temp");
    QString work = root.filePath("work");

    explicit Folders(bool createScratch = true) {
        if (createScratch) QDir().mkpath(scratch);
        QDir().mkpath(work);
        ::setenv("TARNOVA_SCRATCH", scratch.toLocal8Bit().constData(), 1);
    }
    ~Folders() { ::unsetenv("TARNOVA_SCRATCH"); }
    QString inScratch(const QString& name) const { return scratch + "/" + name; }
    QString inWork(const QString& name) const { return work + "/" + name; }
    void chooseWorkingDirectory() const {
        writeFile(inScratch("wkdir.txt"), work.toLocal8Bit() + "\n");
    }
};

// Answers every modal question and remembers the messages shown. A warning (a tool
// that failed) counts among the messages and also keeps its details.
struct RecordedPrompts {
    QStringList messages;
    QStringList warnings;
    QStringList details;
    QStringList titles;
    QStringList questions;
    bool answer = true;
    QString fileToOpen;

    RecordedPrompts() {
        prompts().inform = [this](QWidget*, const QString& title, const QString& text) {
            titles << title;
            messages << text;
        };
        prompts().warn = [this](QWidget*, const QString& title, const QString& text,
                                const QString& more) {
            titles << title;
            messages << text;
            warnings << text;
            details << more;
        };
        prompts().ask = [this](QWidget*, const QString& title, const QString& question) {
            titles << title;
            questions << question;
            return answer;
        };
        prompts().openFile = [this](QWidget*, const QString&, const QString&) {
            return fileToOpen;
        };
        prompts().saveFile = prompts().openFile;
    }
    ~RecordedPrompts() { restoreDefaultPrompts(); }
};

}  // namespace tarnova::testing
