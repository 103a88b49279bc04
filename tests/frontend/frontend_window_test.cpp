// The main window: its menu tree, help commands, start-up wait, working-directory
// dialog, "Show Graph", and the differences between the two editions.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "fixture.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/infowindows.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/startup.h"
#include "frontend/shell/workingdirectory.h"

using namespace tarnova;
using namespace tarnova::testing;

// Lets QVariant carry Startup::Ending, so the waitEnded arguments caught by QSignalSpy can be read
// back with value<Startup::Ending>(); qRegisterMetaType in initTestCase completes the registration
// at run time.
Q_DECLARE_METATYPE(tarnova::Startup::Ending)

namespace {

// The menu tree as users know it: each entry's captions from the menu bar down;
// "-" a separator; "(disabled)" an entry or submenu that cannot be chosen. Where two
// captions of one menu would share an access key, the later one's mark has moved.
const char* const kMenuTree[] = {
    "&Utilities",
    "&Utilities/&Utilities and Tools",
    "&Utilities/&Utilities and Tools/&Change Working Directory",
    "&Utilities/&Utilities and Tools/-",
    "&Utilities/&Utilities and Tools/&View ASCII File",
    "&Utilities/&Utilities and Tools/Count &Number of Patterns",
    "&Utilities/&Utilities and Tools/&Delete Columns",
    "&Utilities/&Utilities and Tools/Combine &Files",
    "&Utilities/&Utilities and Tools/&Split File",
    "&Utilities/&Utilities and Tools/&Import Data...",
    "&Utilities/&Utilities and Tools/&Examine File",
    "&Utilities/&Utilities and Tools/&Examine File/&Mean and STD of Inputs",
    "&Utilities/&Utilities and Tools/&Examine File/&Plot Histogram",
    "&Utilities/&Utilities and Tools/-",
    "&Utilities/&Utilities and Tools/&Help",
    "&Utilities/-",
    "&Utilities/&Clear Main Form",
    "&Utilities/&Run Again...",
    "&Utilities/-",
    "&Utilities/&Exit",
    "&Data Pre-Processing",
    "&Data Pre-Processing/&Time & Series Training Data Format (disabled)",
    "&Data Pre-Processing/&Time & Series Training Data Format/&Run",
    "&Data Pre-Processing/&Time & Series Training Data Format/-",
    "&Data Pre-Processing/&Time & Series Training Data Format/&Help",
    "&Data Pre-Processing/&Data Compression",
    "&Data Pre-Processing/&Data Compression/&KLT",
    "&Data Pre-Processing/&Data Compression/&Invert KLT",
    "&Data Pre-Processing/&Data Compression/-",
    "&Data Pre-Processing/&Data Compression/&Help",
    "&Data Pre-Processing/&Feature Selection",
    "&Data Pre-Processing/&Feature Selection/&Run",
    "&Data Pre-Processing/&Feature Selection/-",
    "&Data Pre-Processing/&Feature Selection/&Help",
    "&Data Pre-Processing/-",
    "&Data Pre-Processing/&Help",
    "&MultiLayer Perceptron Nets",
    "&MultiLayer Perceptron Nets/&NetWork Size",
    "&MultiLayer Perceptron Nets/&NetWork Size/&Run",
    "&MultiLayer Perceptron Nets/&NetWork Size/-",
    "&MultiLayer Perceptron Nets/&NetWork Size/&Help",
    "&MultiLayer Perceptron Nets/&MLP Training",
    "&MultiLayer Perceptron Nets/&MLP Training/&Run",
    "&MultiLayer Perceptron Nets/&MLP Training/-",
    "&MultiLayer Perceptron Nets/&MLP Training/&Help",
    "&MultiLayer Perceptron Nets/&Pruning Trained MLP",
    "&MultiLayer Perceptron Nets/&Pruning Trained MLP/&Run",
    "&MultiLayer Perceptron Nets/&Pruning Trained MLP/-",
    "&MultiLayer Perceptron Nets/&Pruning Trained MLP/&Help",
    "&MultiLayer Perceptron Nets/&Automated MLP Design",
    "&MultiLayer Perceptron Nets/&Automated MLP Design/&Fully Automated MLP Design (disabled)",
    "&MultiLayer Perceptron Nets/&Automated MLP Design/-",
    "&MultiLayer Perceptron Nets/&Automated MLP Design/&Help",
    "&MultiLayer Perceptron Nets/&Fast testing algorithm",
    "&MultiLayer Perceptron Nets/&Fast testing algorithm/&Run",
    "&MultiLayer Perceptron Nets/&Fast testing algorithm/-",
    "&MultiLayer Perceptron Nets/&Fast testing algorithm/&Help",
    "&MultiLayer Perceptron Nets/Process &Data",
    "&MultiLayer Perceptron Nets/Process &Data/&Run",
    "&MultiLayer Perceptron Nets/Process &Data/-",
    "&MultiLayer Perceptron Nets/Process &Data/&Help",
    "&MultiLayer Perceptron Nets/&Export Network...",
    "&Other Neural Nets",
    "&Other Neural Nets/&Functional Link Nets",
    "&Other Neural Nets/&Functional Link Nets/&Training",
    "&Other Neural Nets/&Functional Link Nets/Te&sting",
    "&Other Neural Nets/&Functional Link Nets/&Process data",
    "&Other Neural Nets/&Functional Link Nets/&Export Network...",
    "&Other Neural Nets/&Functional Link Nets/-",
    "&Other Neural Nets/&Functional Link Nets/&Help",
    "&Other Neural Nets/&Piecewise Linear Network",
    "&Other Neural Nets/&Piecewise Linear Network/&Training",
    "&Other Neural Nets/&Piecewise Linear Network/Te&sting",
    "&Other Neural Nets/&Piecewise Linear Network/&Process data",
    "&Other Neural Nets/&Piecewise Linear Network/&Export Network...",
    "&Other Neural Nets/&Piecewise Linear Network/-",
    "&Other Neural Nets/&Piecewise Linear Network/&Help",
    "&Other Neural Nets/&Unsupervised Learning",
    "&Other Neural Nets/&Unsupervised Learning/&Conventional Clustering",
    "&Other Neural Nets/&Unsupervised Learning/&Conventional Clustering/&K-Mean",
    "&Other Neural Nets/&Unsupervised Learning/&Conventional Clustering/-",
    "&Other Neural Nets/&Unsupervised Learning/&Conventional Clustering/&Help",
    "&Other Neural Nets/&Unsupervised Learning/&Self-Organizing Map",
    "&Other Neural Nets/&Unsupervised Learning/&Self-Organizing Map/&SOM",
    "&Other Neural Nets/&Unsupervised Learning/&Self-Organizing Map/-",
    "&Other Neural Nets/&Unsupervised Learning/&Self-Organizing Map/&Help",
    "&Other Neural Nets/&Unsupervised Learning/Classify &Vectors",
    "&Other Neural Nets/&Unsupervised Learning/Classify &Vectors/&Run",
    "&Other Neural Nets/&Unsupervised Learning/Classify &Vectors/-",
    "&Other Neural Nets/&Unsupervised Learning/Classify &Vectors/&Help",
    "&Other Neural Nets/&Unsupervised Learning/-",
    "&Other Neural Nets/&Unsupervised Learning/&Help",
    "&Other Neural Nets/-",
    "&Other Neural Nets/&Help",
    "&Help",
    "&Help/&System Requirment",
    "&Help/&Terminology",
    "&Help/&File Formats",
    "&Help/&Main Menu Choices",
    "&Help/&Getting Started(Examples)",
    "&Help/FA&Q",
    "&Help/&View Manual",
    "&Help/-",
    "&Help/&Contact Us",
    "&Help/Software Authors",
    "&Help/-",
    "&Help/&About",
};

// Help commands: menu path, file, title ("" = title left alone).
struct HelpCommand {
    // Captions as written, joined by '/'; the test splits this on '/' before asking
    // Main::menuAction for the command, so no caption may itself hold a slash.
    const char* path;
    // A bare file name, looked up in TARNOVA_BIN_DIR both for the check that it exists and for the
    // expected pane text.
    const char* file;
    // An empty string means the command must leave the title as it was; the test puts "before"
    // there first so that this can be seen.
    const char* title;
};
// Paths here use the captions as written, e.g. "&Help/&FAQ", even where the menu shows the mark
// elsewhere ("FA&Q"); menuAction resolves the written form, as the last checks of
// accessKeysAreUniqueWithinEachMenu confirm.
const HelpCommand kHelpCommands[] = {
    {"&Utilities/&Utilities and Tools/&Help", "UTILITY_HELP.TXT", "Utilities Help"},
    {"&Data Pre-Processing/&Data Compression/&Help", "DATA_DATA_HELP.TXT", "KLT Help"},
    {"&Data Pre-Processing/&Feature Selection/&Help", "DATA_FEATURE_HELP.TXT",
     "Feature Selection Help"},
    {"&Data Pre-Processing/&Help", "DATA_HELP.TXT", "Data Pre-Processing Help"},
    {"&MultiLayer Perceptron Nets/&NetWork Size/&Help", "MULTILAYER_SIZING_HELP.TXT",
     "Determing Network Size Help"},
    {"&MultiLayer Perceptron Nets/&MLP Training/&Help", "MULTILAYER_FAST_HELP.TXT",
     "OWO-HWO Training Help"},
    {"&MultiLayer Perceptron Nets/&Pruning Trained MLP/&Help", "MULTILAYER_PRUNING_HELP.TXT",
     "MLP Pruning Help"},
    {"&MultiLayer Perceptron Nets/&Automated MLP Design/&Help", "MULTILAYER_AUTO_HELP.TXT", ""},
    {"&MultiLayer Perceptron Nets/&Fast testing algorithm/&Help", "MULTILAYER_TEST.TXT",
     "MLP Fast Testing Algorithm Help"},
    {"&MultiLayer Perceptron Nets/&Process Data/&Help", "MULTILAYER_PROCESS_HELP.TXT",
     "Data Processing using Trained MLP Help"},
    {"&Other Neural Nets/&Functional Link Nets/&Help", "FUNCTIONAL_HELP.TXT",
     "Functional Link Network Help"},
    {"&Other Neural Nets/&Piecewise Linear Network/&Help", "PLN_HELP.TXT",
     "Piecewise Linear Network Help"},
    {"&Other Neural Nets/&Unsupervised Learning/&Conventional Clustering/&Help",
     "UNSUPERVISED_CONVENTIONAL_HELP.TXT", "K - Mean Help"},
    {"&Other Neural Nets/&Unsupervised Learning/&Self-Organizing Map/&Help",
     "UNSUPERVISED_SELF_HELP.TXT", "Self Organizing Map Clustering Help"},
    {"&Other Neural Nets/&Unsupervised Learning/&Classify Vectors/&Help",
     "UNSUPERVISED_CLASSIFY_HELP.TXT", "Classify Vectors Help"},
    {"&Other Neural Nets/&Unsupervised Learning/&Help", "UNSUPERVISED_HELP.TXT",
     "Unsuperivsed Learning Help"},
    {"&Other Neural Nets/&Help", "OTHER_NET_HELP.TXT", "Other Neural Networks Help"},
    {"&Help/&System Requirment", "REQIRMENT_HELP.TXT", "System Requirements Help"},
    {"&Help/&Terminology", "HELP_TERMINOLOGY.TXT", "Terminology Help"},
    {"&Help/&File Formats", "HELP_FILE.TXT", "File Formats Help"},
    {"&Help/&Main Menu Choices", "HELP_MAIN.TXT", "Main Menu Choices Help"},
    {"&Help/&Getting Started(Examples)", "HELP_GETTING.TXT", "Getting Started Help"},
    {"&Help/&FAQ", "HELP_FREQUENTLY.TXT", "FAQ Help"},
    {"&Help/&View Manual", "HELP_VIEW.TXT", "View Manual"},
};

// The captions of the menu bar as Qt shows them, back in their written form.
void collectMenu(const QList<QAction*>& actions, const QString& prefix, QStringList& out) {
    // Depth first: each entry is recorded before its submenu's entries, which matches the order of
    // kMenuTree, where a submenu line is followed by its children.
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            out << prefix + "-";
            continue;
        }
        // Qt shows a literal ampersand as "&&"; folding it back gives the written caption, so
        // "&Time && Series ..." compares as "&Time & Series ...". A single '&' access mark is
        // kept.
        QString caption = action->text().replace("&&", "&");
        QString path = prefix + caption;
        // The " (disabled)" suffix goes only on the recorded line, not into the prefix, so the
        // children of a disabled submenu are listed under its plain path, as the Time Series
        // entries in kMenuTree show.
        out << path + (action->isEnabled() ? "" : " (disabled)");
        // Recurses with the path plus '/', so a grandchild reads "Menu/Sub/Entry"; actions without
        // a submenu end the descent.
        if (QMenu* sub = action->menu()) collectMenu(sub->actions(), path + "/", out);
    }
}

// Starts from the top-level actions of the menu bar with an empty prefix, so top-level captions
// appear without a leading slash.
QStringList menuTree(const Main& main) {
    QStringList tree;
    collectMenu(main.menus()->actions(), QString(), tree);
    return tree;
}

// Searches every descendant of main by object name; it returns null until the dialog has been
// created, so callers that dereference it rely on start-up having shown it.
WorkingDirectoryDialog* workingDirectoryDialog(Main& main) {
    return main.findChild<WorkingDirectoryDialog*>("DirctrlFrm");
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT
  private slots:
    // The program folder is where help texts and tools are looked up; it points at the build's bin
    // folder unless a test redirects it.
    void initTestCase() {
        qRegisterMetaType<tarnova::Startup::Ending>();
        setFrontendProgramFolder(toPath(TARNOVA_BIN_DIR));
    }
    // Restores the program folder after each test, because several tests point it at a temporary
    // work folder to make tools or help files go missing.
    void cleanup() { setFrontendProgramFolder(toPath(TARNOVA_BIN_DIR)); }

    void menuTreeIsTheKnownTree();
    void helpCommandsLoadTheirFiles();
    void helpTextsOfTheShellHaveContent();
    void missingHelpTextKeepsThePane();
    void clearAndViewAsciiFile();
    void controlsAndStatusBarAtStart();
    void resizingFollowsTheLayoutRules();
    void clickOnTheSplashShowsTheMainWindow();
    void startupRunsMkscratchAndAsksForTheWorkingDirectory();
    void staleReadyFlagEndsTheWaitAtOnce();
    void missingMkscratchEndsWithTimeOut();
    void errorFlagIsReportedAndStartupGoesOn();
    void newFolderRefusesATakenName();
    void showGraphChoosesThePlotBySizingFlag();
    void registeredDialogIsShownAgainNotCreatedAgain();
    void editionsDifferInExactlyTheListedPoints();
    void brellinWindowFollowsItsEdition();
    void accessKeysAreUniqueWithinEachMenu();
};

// Both lists are walked to the longer length; QStringList::value returns an empty string past the
// end, so a missing, extra or misplaced entry fails at its own index with its caption shown,
// rather than as a bare size mismatch.
void WindowTest::menuTreeIsTheKnownTree() {
    Main main(tarnovaEdition());
    QStringList expected;
    for (const char* entry : kMenuTree) expected << QString::fromUtf8(entry);
    const QStringList actual = menuTree(main);
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.value(i), expected.value(i));
}

// Every help command must fill the pane with its file and set its title, and none may raise a
// prompt; answers records the messages shown.
void WindowTest::helpCommandsLoadTheirFiles() {
    Folders folders;
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    for (const HelpCommand& command : kHelpCommands) {
        // Reset on every pass, so an entry whose title is empty proves that its command left the
        // title untouched rather than inheriting the previous command's title.
        main.setTitle("before");
        QAction* action = main.menuAction(QString(command.path).split('/'));
        QVERIFY2(action, command.path);
        action->trigger();
        QByteArray file = readFile(QString(TARNOVA_BIN_DIR) + "/" + command.file);
        // The existence check makes a failure name the missing file, instead of only showing a
        // pane/text mismatch.
        QVERIFY2(QFile::exists(QString(TARNOVA_BIN_DIR) + "/" + command.file), command.file);
        // The expected pane text is the file decoded with the local 8-bit codec, with CRLF folded
        // to LF; a file holding "a\r\nb" must show as "a\nb".
        QCOMPARE(main.resultsText(), QString::fromLocal8Bit(file).replace("\r\n", "\n"));
        // *command.title is false only for the empty string, so the MLP Automated Design help
        // expects "before" and the others their own title.
        QCOMPARE(main.title(), QString(*command.title ? command.title : "before"));
    }
    QVERIFY(answers.messages.isEmpty());
}

// Every .TXT in the help source folder must reach the bin folder byte for byte and hold more than
// 400 bytes; the lower bound of 20 files stops a wrong or empty source folder from passing with
// nothing checked.
void WindowTest::helpTextsOfTheShellHaveContent() {
    const QStringList files = QDir(HELP_SOURCE_DIR).entryList({"*.TXT"}, QDir::Files);
    QVERIFY(files.size() >= 20);
    for (const QString& name : files) {
        QByteArray text = readFile(QString(TARNOVA_BIN_DIR) + "/" + name);
        QVERIFY2(text.size() > 400, qPrintable(name));
        QCOMPARE(text, readFile(QString(HELP_SOURCE_DIR) + "/" + name));
    }
}

// With the program folder moved to the empty work folder, HELP_FREQUENTLY.TXT cannot be found:
// exactly one message naming it appears, and both pane and title keep their earlier contents.
void WindowTest::missingHelpTextKeepsThePane() {
    Folders folders;
    RecordedPrompts answers;
    setFrontendProgramFolder(toPath(folders.work));
    Main main(tarnovaEdition());
    main.resultsPane()->setPlainText("an earlier report");
    main.setTitle("Earlier");
    main.menuAction({"&Help", "&FAQ"})->trigger();
    QCOMPARE(main.resultsText(), QString("an earlier report"));
    QCOMPARE(main.title(), QString("Earlier"));
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages[0].contains("HELP_FREQUENTLY.TXT"));
}

// Viewing a file shows its text with CRLF folded to LF and makes its bare name the title; an empty
// answer from the open prompt stands for a cancel.
void WindowTest::clearAndViewAsciiFile() {
    Folders folders;
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    writeFile(folders.inWork("train.tra"), "1 2 3\r\n4 5 6\r\n");
    answers.fileToOpen = folders.inWork("train.tra");
    main.menuAction({"&Utilities", "&Utilities and Tools", "&View ASCII File"})->trigger();
    QCOMPARE(main.resultsText(), QString("1 2 3\n4 5 6\n"));
    QCOMPARE(main.title(), QString("train.tra"));

    answers.fileToOpen.clear();  // cancelled: nothing changes
    main.menuAction({"&Utilities", "&Utilities and Tools", "&View ASCII File"})->trigger();
    QCOMPARE(main.title(), QString("train.tra"));

    // Clear Main Form empties both the results pane and the title.
    main.menuAction({"&Utilities", "&Clear Main Form"})->trigger();
    QCOMPARE(main.resultsText(), QString());
    QCOMPARE(main.title(), QString());
}

// The object names checked here are the ones other code finds these widgets by; the buttons start
// hidden.
void WindowTest::controlsAndStatusBarAtStart() {
    Main main(tarnovaEdition());
    QCOMPARE(main.objectName(), QString("Main"));
    QVERIFY(main.findChild<QLabel*>("Title"));
    QVERIFY(main.findChild<QPlainTextEdit*>("RichTextBoxForResult"));
    QCOMPARE(main.showGraphButton()->objectName(), QString("ShowGraph"));
    QCOMPARE(main.showGraphButton()->toolTip(), QString("ShowGraph"));
    QCOMPARE(main.exitButton()->toolTip(), QString("Exit Program"));
    QVERIFY(main.showGraphButton()->isHidden() && main.exitButton()->isHidden());
    const QStringList panels = main.statusPanelTexts();
    // Four panels for this edition: the edition's three texts plus a clock, whose changing text is
    // why only the first three are compared.
    QCOMPARE(panels.size(), 4);
    QCOMPARE(panels.mid(0, 3), (QStringList{"Tarnova", "Training Data: ", "Working Directory: "}));
    QCOMPARE(main.findChild<QLabel*>("Panel3")->toolTip(),
             QString("Shows the current working directory"));
    QVERIFY(!main.menuAction({"&MultiLayer Perceptron Nets", "&Automated MLP Design",
                              "&Fully Automated MLP Design"})
                 ->isEnabled());
}

// Layout rules in twips converted by twipsToPixels: pane and title take 99% of the central
// widget's width (truncated to int), the pane's height is the frame height less 2650 twips, and
// both buttons sit 1650 twips above the frame bottom.
void WindowTest::resizingFollowsTheLayoutRules() {
    Main main(tarnovaEdition());
    main.resize(1000, 700);
    main.show();
    // Geometry is read only after the window is exposed, because the sizes are set when the shown
    // window is laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const int height = main.frameGeometry().height();
    const int width = main.centralWidget()->width();
    // 1440 twips make an inch at the window's logical vertical DPI; at 96 DPI, px(15) is 15 * 96 /
    // 1440 = 1 pixel, the case checked at the end.
    auto px = [&main](double twips) { return twipsToPixels(twips, &main); };
    QCOMPARE(main.resultsPane()->width(), int(0.99 * width));
    QCOMPARE(main.resultsPane()->height(), height - px(2650));
    QCOMPARE(main.findChild<QLabel*>("Title")->width(), int(0.99 * width));
    QCOMPARE(main.showGraphButton()->y(), height - px(1650));
    QCOMPARE(main.exitButton()->y(), height - px(1650));
    QCOMPARE(px(15), qRound(15 * main.logicalDpiY() / 1440.0));
}

// A splash time of a minute keeps the splash up, so only the click can dismiss it; the click must
// hide the splash and show the main window.
void WindowTest::clickOnTheSplashShowsTheMainWindow() {
    Folders folders;
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    Startup startup(main, {.splashMs = 60000, .timeoutMs = 1000});
    startup.begin();
    QVERIFY(!main.isVisible());
    QTest::mouseClick(startup.splash(), Qt::LeftButton);
    QVERIFY(!startup.splash()->isVisible());
    QVERIFY(main.isVisible());
}

// Full start-up with the real mkscratch: splash shown, waitEnded emitted once with Ready, no
// prompt, scratch folder created, main window visible and the modal working-directory dialog open.
void WindowTest::startupRunsMkscratchAndAsksForTheWorkingDirectory() {
    // Passing false leaves the scratch folder uncreated, so its existence afterwards shows that
    // mkscratch made it.
    Folders folders(false);  // mkscratch creates the scratch directory
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    Startup startup(main, {.splashMs = 50, .timeoutMs = 10000});
    QSignalSpy ended(&startup, &Startup::waitEnded);
    startup.begin();
    QVERIFY(startup.splash() && startup.splash()->isVisible());
    // The spy is polled for up to 15 s, longer than the 10 s start-up timeout, so a timed-out wait
    // still emits and is seen as a wrong ending, not as a missing signal.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 15000);
    QCOMPARE(ended.at(0).at(0).value<Startup::Ending>(), Startup::Ending::Ready);
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(QFileInfo(folders.scratch).isDir());
    QVERIFY(main.isVisible());

    WorkingDirectoryDialog* dialog = workingDirectoryDialog(main);
    QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QString("Choose the Working Directrory"));
    QDir().mkpath(folders.inWork("first"));
    dialog->setFolder(folders.inWork("first"));
    dialog->accept();
    QVERIFY(!dialog->isVisible());
    // Accepting the dialog puts the chosen folder into the third status panel after the "Working
    // Directory: " label.
    QCOMPARE(main.statusPanelTexts().value(2), "Working Directory: " + folders.inWork("first"));

    // Chosen twice: wkdir.txt holds only the last folder.
    main.menuAction({"&Utilities", "&Utilities and Tools", "&Change Working Directory"})->trigger();
    // In this edition the menu command sets the title while the dialog is open; accepting clears
    // it again.
    QCOMPARE(main.title(), QString("Changing Working Directory"));
    // The same dialog object found after start-up is shown again by the menu command, so it is
    // reused, not created anew.
    dialog->setFolder(folders.work);
    dialog->accept();
    // The second accept replaces wkdir.txt, which then holds just the last folder in local 8-bit
    // encoding and one newline.
    QCOMPARE(readFile(folders.inScratch("wkdir.txt")), folders.work.toLocal8Bit() + "\n");
    QCOMPARE(main.title(), QString());
}

// With no mkscratch in the program folder its launch fails with the edition's cannot-start
// message, but a flag.txt already holding "100" counts as ready, so the wait ends well inside the
// 10 s timeout.
void WindowTest::staleReadyFlagEndsTheWaitAtOnce() {
    Folders folders;
    RecordedPrompts answers;
    setFrontendProgramFolder(toPath(folders.work));  // no mkscratch here
    writeFile(folders.inScratch("flag.txt"), "100\n");
    Main main(tarnovaEdition());
    Startup startup(main, {.splashMs = 50, .timeoutMs = 10000});
    QSignalSpy ended(&startup, &Startup::waitEnded);
    QElapsedTimer clock;
    clock.start();
    startup.begin();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    // 3 s is far under the 10 s timeout, so the end came from the flag, not from the timer.
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(ended.at(0).at(0).value<Startup::Ending>(), Startup::Ending::Ready);
    QCOMPARE(answers.messages, QStringList{"Cannot Locate the EXE file!"});
}

// A flag value other than "100" never ends the wait, so with mkscratch missing the 400 ms timeout
// runs out and TimedOut is emitted.
void WindowTest::missingMkscratchEndsWithTimeOut() {
    Folders folders;
    RecordedPrompts answers;
    setFrontendProgramFolder(toPath(folders.work));
    writeFile(folders.inScratch("flag.txt"), "-1");  // an old tool's end value is no "100"
    Main main(tarnovaEdition());
    Startup startup(main, {.splashMs = 50, .timeoutMs = 400});
    QSignalSpy ended(&startup, &Startup::waitEnded);
    startup.begin();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    QCOMPARE(ended.at(0).at(0).value<Startup::Ending>(), Startup::Ending::TimedOut);
    // Two messages: the failed launch, then the note that the scratch folder could not be
    // prepared, naming its path.
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(answers.messages[0], QString("Cannot Locate the EXE file!"));
    QVERIFY(answers.messages[1].contains("The scratch directory " + folders.scratch +
                                         " could not be prepared"));
    // The program stays usable: the window is up and the working directory can be chosen.
    QVERIFY(main.isVisible());
    QVERIFY(workingDirectoryDialog(main)->isVisible());
}

// A "-1" in the start-up error flag file ends the wait with ErrorFlag; the second message reports
// it, and the working-directory dialog still opens.
void WindowTest::errorFlagIsReportedAndStartupGoesOn() {
    Folders folders;
    RecordedPrompts answers;
    setFrontendProgramFolder(toPath(folders.work));
    writeFile(toText(startupErrorFlagPath()), "-1\n");
    Main main(tarnovaEdition());
    Startup startup(main, {.splashMs = 50, .timeoutMs = 5000});
    QSignalSpy ended(&startup, &Startup::waitEnded);
    startup.begin();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    QCOMPARE(ended.at(0).at(0).value<Startup::Ending>(), Startup::Ending::ErrorFlag);
    QCOMPARE(answers.messages.value(1), QString("Error creating flag file"));
    QVERIFY(workingDirectoryDialog(main)->isVisible());
}

// The new-folder dialog refuses a name already present with one message and leaves the folder
// unchanged; a fresh name is created on disk and becomes the dialog's folder.
void WindowTest::newFolderRefusesATakenName() {
    Folders folders;
    RecordedPrompts answers;
    Main main(tarnovaEdition());
    WorkingDirectoryDialog dialog(main);
    dialog.setFolder(folders.work);
    QDir().mkpath(folders.inWork("taken"));

    NewFolderDialog taken(dialog, folders.work);
    taken.setName("taken");
    taken.accept();
    QCOMPARE(answers.messages, QStringList{"The folder already exits in the specified directory."});
    QCOMPARE(dialog.folder(), folders.work);

    // An unreadable drive sends the list back to the program's drive.
    answers.messages.clear();
    // An unreadable drive brings one message and resets the folder to the program folder, which
    // cleanup and initTestCase set to TARNOVA_BIN_DIR.
    dialog.chooseDrive(folders.inWork("no-such-drive"));
    QCOMPARE(answers.messages, QStringList{"The drive is empty."});
    QCOMPARE(dialog.folder(), QString(TARNOVA_BIN_DIR));
    // Moves back to the work folder so the next new folder is made there rather than in the bin
    // folder.
    dialog.setFolder(folders.work);

    NewFolderDialog fresh(dialog, folders.work);
    fresh.setName("runs");
    fresh.accept();
    QVERIFY(QFileInfo(folders.inWork("runs")).isDir());
    QCOMPARE(dialog.folder(), folders.inWork("runs"));
}

// Show Graph reads flagmlpsize.txt from the scratch folder: "1" (trailing CRLF allowed) opens the
// MSE-against-hidden-units plot, "0" the MSE-against-iteration plot; opened records which factory
// ran last.
void WindowTest::showGraphChoosesThePlotBySizingFlag() {
    Folders folders;
    Main main(tarnovaEdition());
    QString opened;
    // Factories return top-level windows parented to main, so they are deleted with it when the
    // test ends.
    main.registerPlot(PlotKind::MseAgainstIteration, [&opened](Main& m) {
        opened = "graph";
        return new QWidget(&m, Qt::Window);
    });
    main.registerPlot(PlotKind::MseAgainstHiddenUnits, [&opened](Main& m) {
        opened = "mlpSizegraphFrm";
        return new QWidget(&m, Qt::Window);
    });
    writeFile(folders.inScratch("flagmlpsize.txt"), "1\r\n");
    main.showGraph();
    QCOMPARE(opened, QString("mlpSizegraphFrm"));
    writeFile(folders.inScratch("flagmlpsize.txt"), "0");
    main.showGraph();
    QCOMPARE(opened, QString("graph"));
}

// A registered dialog is built by its factory on the first trigger and only shown again on later
// ones, even after being hidden; created counts the factory calls.
void WindowTest::registeredDialogIsShownAgainNotCreatedAgain() {
    Folders folders;
    Main main(tarnovaEdition());
    int created = 0;
    main.registerDialog("PlnTest", [&created](Main& m) {
        ++created;
        return new QDialog(&m);
    });
    main.resultsPane()->setPlainText("old");
    // Written caption "&Testing", though the menu shows "Te&sting"; the command also sets its
    // title and clears the pane.
    QAction* testing =
        main.menuAction({"&Other Neural Nets", "&Piecewise Linear Network", "&Testing"});
    testing->trigger();
    QCOMPARE(main.title(), QString("Piecewise Linear Network Testing"));
    QCOMPARE(main.resultsText(), QString());
    main.dialog("PlnTest")->hide();
    testing->trigger();
    QCOMPARE(created, 1);
    QVERIFY(main.dialog("PlnTest")->isVisible());
}

// The two editions compared field by field, then by their menu tables.
void WindowTest::editionsDifferInExactlyTheListedPoints() {
    const Edition& t = tarnovaEdition();
    const Edition& b = brellinEdition();
    QCOMPARE(b.windowCaption, QString("Neural NetWord Training Software"));
    QCOMPARE(b.fixedTitle, QString("Neural Network Training Program"));
    QVERIFY(t.fixedTitle.isEmpty());
    // Each edition's window adds a clock panel after these texts, so three here and four for the
    // other edition, matching controlsAndStatusBarAtStart.
    QCOMPARE(b.statusPanels.size(), 2);  // plus the clock: three panels
    QCOMPARE(b.statusPanels[0].text, QString("Neural NetWork Traning Software"));
    QCOMPARE(b.statusPanels[1].text, QString("Training Data :"));
    QCOMPARE(t.statusPanels.size(), 3);
    QVERIFY(!b.hasWorkingDirectoryPanel && t.hasWorkingDirectoryPanel);
    QVERIFY(!b.menuCommandsSetTitle && t.menuCommandsSetTitle);
    QVERIFY(b.hasDirectoryListing && !t.hasDirectoryListing);
    QVERIFY(!b.cancelBecomesClose && t.cancelBecomesClose);
    QCOMPARE(b.errorMarkRadiusTwips, 100);
    QCOMPARE(b.centerMarkRadiusTwips, 130);
    QCOMPARE(t.errorMarkRadiusTwips, 65);
    QCOMPARE(t.centerMarkRadiusTwips, 65);
    QVERIFY(!b.livePlotLetsEventsRun && t.livePlotLetsEventsRun);
    QVERIFY(!b.closeGraphStopsTool && t.closeGraphStopsTool);
    // This edition words the cannot-start message differently for mlptrain than for other
    // programs; the other edition uses one message for every program checked.
    QCOMPARE(b.cannotStart("mlptrain"),
             QString("Please make sure that the application program you are refering is true!"));
    for (const char* program : {"inputrank", "colbins", "mapgroup"})
        QCOMPARE(b.cannotStart(program),
                 QString("Please make sure that the application program you are refering exist!"));
    for (const char* program : {"mlptrain", "inputrank", "mkscratch"})
        QCOMPARE(t.cannotStart(program), QString("Cannot Locate the EXE file!"));

    // The menus differ by the one extra command; everything else is the same.
    auto captions = [](const Edition& e) {
        QStringList all;
        for (const MenuEntry& entry : menuTable(e)) all << entry.path.join('/');
        return all;
    };
    QStringList brellin = captions(b);
    // removeAll returns how many entries it dropped, so 1 means the extra command appears exactly
    // once; after that the two lists must match in content and order.
    QCOMPARE(brellin.removeAll("&Utilities/&Utilities and Tools/&Directory Listing"), 1);
    QCOMPARE(brellin, captions(t));
}

// With menuCommandsSetTitle off, the fixed title stays through menu commands, and Change Working
// Directory leaves the pane as it was.
void WindowTest::brellinWindowFollowsItsEdition() {
    Folders folders;
    RecordedPrompts answers;
    Main main(brellinEdition());
    QCOMPARE(main.windowTitle(), QString("Neural NetWord Training Software"));
    QCOMPARE(main.title(), QString("Neural Network Training Program"));
    QCOMPARE(main.statusPanelTexts().size(), 3);
    QCOMPARE(main.statusPanelTexts().mid(0, 2),
             (QStringList{"Neural NetWork Traning Software", "Training Data :"}));
    main.resultsPane()->setPlainText("kept");
    main.menuAction({"&Utilities", "&Utilities and Tools", "&Change Working Directory"})->trigger();
    QCOMPARE(main.title(), QString("Neural Network Training Program"));
    QCOMPARE(main.resultsText(), QString("kept"));
    // Directory Listing, present only in this edition, fills the pane from DIRECTORY.TXT in the
    // bin folder, CRLF folded to LF, without any prompt.
    main.menuAction({"&Utilities", "&Utilities and Tools", "&Directory Listing"})->trigger();
    QCOMPARE(main.resultsText(),
             QString::fromLocal8Bit(readFile(QString(TARNOVA_BIN_DIR) + "/DIRECTORY.TXT"))
                 .replace("\r\n", "\n"));
    QCOMPARE(main.title(), QString("Neural Network Training Program"));
    QVERIFY(answers.messages.isEmpty());
}

// Two captions of one menu never share an access key; where the captions as
// written collide, the later one's mark moves and its words stay.
void WindowTest::accessKeysAreUniqueWithinEachMenu() {
    Folders folders;
    RecordedPrompts answers;
    for (const Edition* edition : {&tarnovaEdition(), &brellinEdition()}) {
        // The table holds captions as written; shownMenuTexts maps each joined written path,
        // submenu prefixes included, to the text the menu shows.
        const std::vector<MenuEntry> table = menuTable(*edition);
        const std::map<QString, QString> shown = shownMenuTexts(table);
        for (const MenuEntry& entry : table) {
            for (qsizetype depth = 1; depth <= entry.path.size(); ++depth) {
                const QString caption = entry.path[depth - 1];
                if (caption == "-") continue;
                // std::map::at throws if a prefix has no entry, so every submenu level must have a
                // shown text.
                QString words = shown.at(entry.path.first(depth).join('/'));
                // "&&" is parked as \x01 while access marks are removed, then restored as "&";
                // shown "&Time && Series ..." becomes "Time & Series ...".
                words.replace("&&", "\x01").remove('&').replace("\x01", "&");
                const qsizetype mark = caption.indexOf('&');
                // Only the first '&' of the written caption is an access mark; for "&Time & Series
                // ..." index 0 goes, giving "Time & Series ...", and "Te&sting" strips to
                // "Testing", the same as the written "&Testing".
                QCOMPARE(words, mark < 0 ? caption : QString(caption).remove(mark, 1));
            }
        }
        // The menus as built, walked from the menu bar down.
        Main main(*edition);
        // Breadth first from the menu bar: each submenu is queued as its action is met, and each
        // menu gets its own key set, so keys may repeat across menus but not within one.
        QList<QWidget*> menus{main.menus()};
        while (!menus.isEmpty()) {
            QWidget* menu = menus.takeFirst();
            QSet<QChar> keys;
            for (QAction* action : menu->actions()) {
                if (action->menu()) menus << action->menu();
                const QChar key = accessKeyOf(action->text());
                // Actions whose text yields no access key are skipped.
                if (key.isNull()) continue;
                QVERIFY2(!keys.contains(key),
                         qPrintable(action->text() + " in " + menu->objectName() + " " +
                                    edition->windowCaption));
                keys.insert(key);
            }
        }
        // menuAction takes the caption as written; the action found shows the moved mark.
        QCOMPARE(
            main.menuAction({"&Utilities", "&Utilities and Tools", "&Count Number of Patterns"})
                ->text(),
            QString("Count &Number of Patterns"));
        QCOMPARE(
            main.menuAction({"&Other Neural Nets", "&Functional Link Nets", "&Testing"})->text(),
            QString("Te&sting"));
        QCOMPARE(main.menuAction({"&Help", "&FAQ"})->text(), QString("FA&Q"));
        // A literal ampersand in a caption is doubled in the action's text, so only the leading
        // '&' marks the key.
        QCOMPARE(main.menuAction({"&Data Pre-Processing", "&Time & Series Training Data Format"})
                     ->text(),
                 QString("&Time && Series Training Data Format"));
    }
}

QTEST_MAIN(WindowTest)
#include "frontend_window_test.moc"
