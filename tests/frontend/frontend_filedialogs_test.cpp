// Where file dialogs start and what they list, and message boxes as wide as their
// titles.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "frontend/shell/filechoice.h"
#include "frontend/shell/menutable.h"
#include "frontend/shell/messagebox.h"
#include "tests/frontend/desk.h"

using namespace tarnova;
using namespace tarnova::testing;

namespace {

// Every file dialog asked for, with its folder and filter.
struct FileDialogs {
    // One call to the stubbed open or save prompt: the folder it would start in, and its filter
    // split on ";;", so the file kind comes first and the all-files entry last.
    struct Request {
        QString folder;
        QStringList filters;
    };
    // The requests in the order the prompts were called. Tests clear this list before an action,
    // so its size shows how many dialogs that action asked for.
    QList<Request> requests;
    // The path handed back to every open and save call. An empty value lets a test choose nothing.
    QString answer;

    // Both open and save go through the same recorder, so a test cannot tell which kind a button
    // asked for. It checks only the folder and the filters.
    FileDialogs() {
        auto record = [this](QWidget*, const QString& folder, const QString& filter) {
            requests.append({folder, filter.split(";;")});
            return answer;
        };
        prompts().openFile = record;
        prompts().saveFile = record;
    }
};

// The form names the menus open, and the one dialog another dialog opens.
QStringList everyDialog() {
    // "KLT1" is listed by hand because no menu entry opens it. The contains check keeps each menu
    // target once, even when several entries open the same form.
    QStringList forms{"KLT1"};
    for (const MenuEntry& entry : menuTable(tarnovaEdition()))
        if (entry.command == MenuCommand::OpenDialog && !forms.contains(entry.target))
            forms << entry.target;
    return forms;
}

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void startFolderRule_data();
    void startFolderRule();
    void everyBrowseListsItsKindThenAllFilesFromTheWorkingDirectory();
    void theLastFolderUsedIsWhereTheNextDialogStarts();
    void messageBoxesAreAsWideAsTheirTitles_data();
    void messageBoxesAreAsWideAsTheirTitles();
};

// Each name is resolved inside a fresh temporary root. An empty name stays empty and stands for no
// folder. "gone" is never created, so it names a missing directory.
void FileDialogsTest::startFolderRule_data() {
    QTest::addColumn<QString>("lastUsed");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("expected");  // "last", "working" or "home"
    QTest::newRow("the last folder first") << "last"
                                           << "working"
                                           << "last";
    QTest::newRow("nothing chosen yet") << ""
                                        << "working"
                                        << "working";
    QTest::newRow("last folder gone") << "gone"
                                      << "working"
                                      << "working";
    // The program folder is refused as a start even when it exists, with or without a trailing
    // slash.
    QTest::newRow("last folder is the program folder") << "program"
                                                       << "working"
                                                       << "working";
    QTest::newRow("the program folder spelt with a slash") << "program/"
                                                           << "working"
                                                           << "working";
    // With no usable working directory, the rule falls back to the home folder.
    QTest::newRow("no working directory") << ""
                                          << ""
                                          << "home";
    QTest::newRow("working directory is the program folder") << ""
                                                             << "program"
                                                             << "home";
}

void FileDialogsTest::startFolderRule() {
    QFETCH(QString, lastUsed);
    QFETCH(QString, working);
    QFETCH(QString, expected);
    QTemporaryDir root;
    // Only four folders are made, so the "gone" row points at a path that does not exist.
    for (const char* name : {"last", "working", "program", "home"}) QDir(root.path()).mkdir(name);
    // Empty stays empty instead of becoming the root path, so an unset folder reaches
    // startFolderFor as an empty string.
    auto at = [&](const QString& name) { return name.isEmpty() ? name : root.filePath(name); };
    QCOMPARE(startFolderFor(at(lastUsed), at(working), at("program"), at("home")), at(expected));
}

// Every Browse and Save As button of every dialog must ask exactly once. It must start in the
// working directory, end its filters with all files, and lead with the pattern kind or one of the
// listed other kinds.
void FileDialogsTest::everyBrowseListsItsKindThenAllFilesFromTheWorkingDirectory() {
    Desk desk;
    // Clears any remembered folder, so the working directory is the expected start for every
    // button.
    forgetChosenFolder();
    FileDialogs dialogs;
    int patternFirst = 0;
    const QStringList otherKinds = {"Weights Files (*.wts)", "Weights File (*.wts)",
                                    "Text File (*.wts)", "C Source (*.c)",
                                    "Delimited text (*.csv *.tsv *.txt *.dat)"};
    for (const QString& form : everyDialog()) {
        QWidget* dialog = desk.main.openDialog(form);
        QVERIFY2(dialog, qPrintable(form));
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() != "Browse" && button->text() != "Save As...") continue;
            // Cleared before each click, so a size of one means this button alone asked for a
            // dialog.
            dialogs.requests.clear();
            button->click();
            QVERIFY2(dialogs.requests.size() == 1, qPrintable(form));
            const auto& request = dialogs.requests.first();
            const QString where = form + ": " + request.filters.join(";;");
            QCOMPARE(request.folder, desk.folders.work);
            QVERIFY2(request.filters.last() == kAllFilesFilter, qPrintable(where));
            if (request.filters.first() == kPatternFilesFilter)
                ++patternFirst;
            else
                QVERIFY2(otherKinds.contains(request.filters.first()), qPrintable(where));
        }
        dialog->close();
    }
    // At least 20 buttons must lead with the pattern filter. The rest are covered by otherKinds.
    QVERIFY(patternFirst >= 20);

    dialogs.requests.clear();
    // The menu's file viewer follows the same rule: pattern files, then all files, starting in the
    // working directory.
    desk.main.viewAsciiFile();
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests.first().filters, QStringList({kPatternFilesFilter, kAllFilesFilter}));
    QCOMPARE(dialogs.requests.first().folder, desk.folders.work);
}

void FileDialogsTest::theLastFolderUsedIsWhereTheNextDialogStarts() {
    Desk desk;
    forgetChosenFolder();
    FileDialogs dialogs;
    const QString data = desk.folders.root.filePath("data");
    QDir().mkpath(data);
    // A Save Picture names the program folder as its fallback; it is never used.
    QCOMPARE(chooseFileToSave(nullptr, QString(TARNOVA_BIN_DIR), "PNG Picture (*.png)", ".png"),
             QString());
    // Nothing has been chosen yet, so the save starts in the working directory, not in the program
    // folder it was given.
    QCOMPARE(dialogs.requests.last().folder, desk.folders.work);

    // Choosing a file in data makes data the remembered folder for later dialogs.
    dialogs.answer = data + "/plants.tra";
    QPushButton* browse = nullptr;
    for (QPushButton* b : desk.open("FormForCount")->findChildren<QPushButton*>())
        if (b->text() == "Browse" && !browse) browse = b;
    browse->click();
    // Later dialogs choose nothing, so they cannot change the remembered folder.
    dialogs.answer.clear();
    desk.main.viewAsciiFile();
    // Both the viewer and the picture save now start in data.
    QCOMPARE(dialogs.requests.last().folder, data);
    QCOMPARE(chooseFileToSave(nullptr, QString(TARNOVA_BIN_DIR), "PNG Picture (*.png)", ".png"),
             QString());
    QCOMPARE(dialogs.requests.last().folder, data);

    // A choice inside the program folder is not remembered as a place to start.
    dialogs.answer = QString(TARNOVA_BIN_DIR) + "/UTILITY_HELP.TXT";
    // The file chosen here lies in the program folder. After it, the viewer starts in the working
    // directory again, not in data.
    browse->click();
    dialogs.answer.clear();
    desk.main.viewAsciiFile();
    QCOMPARE(dialogs.requests.last().folder, desk.folders.work);
    // The remembered folder outlives the Desk, so it is cleared to keep it out of other tests.
    forgetChosenFolder();
}

void FileDialogsTest::messageBoxesAreAsWideAsTheirTitles_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("Result Saved") << "Tarnova"
                                  << "Result Saved";
    QTest::newRow("long title, short text") << "Processing the data by a trained polynet - Tarnova"
                                            << "Result Saved";
    QTest::newRow("confirmation") << "Conformation"
                                  << "Are you sure you want to start?";
}

void FileDialogsTest::messageBoxesAreAsWideAsTheirTitles() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The box is owned by the unique_ptr and deleted when the test ends.
    std::unique_ptr<QMessageBox> box(
        makeMessageBox(nullptr, QMessageBox::Information, title, text, QMessageBox::Ok));
    box->show();
    // Waits until the box is shown, so its width is the width after layout.
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The title is measured in the box's font made bold.
    QFont bold = box->font();
    bold.setBold(true);
    QVERIFY2(box->width() >= QFontMetrics(bold).horizontalAdvance(title),
             qPrintable(QString("%1 px for a title of %2 px")
                            .arg(box->width())
                            .arg(QFontMetrics(bold).horizontalAdvance(title))));
    // The box must also be at least as wide as titleBarWidth gives for the same title.
    QVERIFY(box->width() >= titleBarWidth(box.get(), title));
}

QTEST_MAIN(FileDialogsTest)
#include "frontend_filedialogs_test.moc"
