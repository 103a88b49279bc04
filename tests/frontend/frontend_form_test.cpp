// The form kit's checks and lists: what a typed text counts as, and the lists every
// dialog offers.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "frontend/dialogs/form.h"
#include "tests/frontend/desk.h"

using namespace tarnova;
using namespace tarnova::testing;

namespace {

const QString kTraining = QString(EXAMPLES_DIR) + "/regression.tra";  // 7 numbers, 1000 lines

// The path boxes and the lists of a dialog, in the order they were made.
QList<QLineEdit*> pathBoxes(QWidget* dialog) {
    // Editable combo boxes own a QLineEdit of their own. Skipping those keeps only the path boxes.
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(box->parentWidget())) boxes << box;
    return boxes;
}

// A list counts as yes/no when it holds "Yes". With yesNo false, the result is the other lists,
// the number lists.
QList<QComboBox*> lists(QWidget* dialog, bool yesNo) {
    QList<QComboBox*> found;
    for (QComboBox* list : dialog->findChildren<QComboBox*>())
        if ((list->findText("Yes") >= 0) == yesNo) found << list;
    return found;
}

// Returns the first button whose text matches exactly. If there is none, qFatal ends the whole
// test run.
QPushButton* captioned(QWidget* dialog, const QString& caption) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    qFatal("no button %s", qPrintable(caption));
}

}  // namespace

class FormTest : public QObject {
    Q_OBJECT
  private slots:
    void typedTextIsReadAsANumber_data();
    void typedTextIsReadAsANumber();
    void numberListsOfferTheirRangeAndKeepTypedText();
    void yesNoListsTakeTypedTextOnlyWhenAsked();
    void testingChecksComeInTheirOrder();
    void countLabelDescribesTheFile_data();
    void countLabelDescribesTheFile();
    void countsThatDoNotFitAreAskedAboutBeforeAnyRun_data();
    void countsThatDoNotFitAreAskedAboutBeforeAnyRun();
};

void FormTest::typedTextIsReadAsANumber_data() {
    QTest::addColumn<QString>("text");
    // -999 marks a text that has no whole-number value.
    QTest::addColumn<int>("whole");  // -999: not a whole number
    QTest::addColumn<bool>("positive");
    QTest::addColumn<bool>("oneToTen");
    QTest::newRow("plain") << "7" << 7 << true << true;
    QTest::newRow("blanks around") << "  10 " << 10 << true << true;
    QTest::newRow("above the range") << "11" << 11 << true << false;
    QTest::newRow("zero") << "0" << 0 << false << false;
    QTest::newRow("negative") << "-3" << -3 << false << false;
    QTest::newRow("empty") << "" << -999 << false << false;
    QTest::newRow("blank") << "   " << -999 << false << false;
    QTest::newRow("a word") << "ten" << -999 << false << false;
    // The whole text must be an integer, so "2.5" and "5x" yield nothing, not 2 or 5.
    QTest::newRow("a fraction") << "2.5" << -999 << false << false;
    QTest::newRow("digits then letters") << "5x" << -999 << false << false;
}

// Each reader is checked on the same text, given both as a string and through an editable combo
// box.
void FormTest::typedTextIsReadAsANumber() {
    QFETCH(QString, text);
    QFETCH(int, whole);
    QFETCH(bool, positive);
    QFETCH(bool, oneToTen);
    QComboBox list;
    list.setEditable(true);
    list.setEditText(text);
    QCOMPARE(form::wholeNumber(text).value_or(-999), whole);
    QCOMPARE(form::wholeNumber(&list).value_or(-999), whole);
    QCOMPARE(form::positiveNumber(&list).has_value(), positive);
    QCOMPARE(form::inRange(&list, 1, 10), oneToTen);
    // number() falls back to 0 where wholeNumber has no value. For example, "ten" reads as 0.
    QCOMPARE(form::number(&list), whole == -999 ? 0 : whole);
    QCOMPARE(form::isBlank(&list), text.trimmed().isEmpty());
    // The problem text is empty exactly for positive numbers. "0", "-3" and "ten" each get one.
    QCOMPARE(form::atLeastProblem(&list, "Number of Inputs").isEmpty(), positive);
}

void FormTest::numberListsOfferTheirRangeAndKeepTypedText() {
    // Items run from "1" to "50" with no current index, and the edit text starts as the given " ".
    std::unique_ptr<QComboBox> list(form::numberList(1, 50, " "));
    QCOMPARE(list->count(), 50);
    QCOMPARE(list->itemText(0), QString("1"));
    QCOMPARE(list->itemText(49), QString("50"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->currentText(), QString(" "));
    // A typed number is read, never added to the choices.
    list->setEditText("77");
    // Return in the editable list must not add "77" to the items. The count stays 50, yet number()
    // still reads 77.
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(list->count(), 50);
    QCOMPARE(form::number(list.get()), 77);
    // A high bound below the low bound (1 to 0) gives no items and an empty edit text.
    form::fillNumbers(list.get(), 1, 0);
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentText(), QString());
}

void FormTest::yesNoListsTakeTypedTextOnlyWhenAsked() {
    std::unique_ptr<QComboBox> choice(form::yesNoList(form::Typing::ChoiceOnly));
    std::unique_ptr<QComboBox> typed(form::yesNoList(form::Typing::AlsoTyped));
    QVERIFY(!choice->isEditable());
    QVERIFY(typed->isEditable());
    for (QComboBox* list : {choice.get(), typed.get()}) {
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentText(), QString());
    }
    // The check is case-sensitive: only "Yes" gives 1, so "yes" and "No" both give 0.
    QCOMPARE(form::yesAsOne("Yes"), 1);
    QCOMPARE(form::yesAsOne("yes"), 0);
    QCOMPARE(form::yesAsOne("No"), 0);
}

void FormTest::testingChecksComeInTheirOrder() {
    // Problems are reported in order: data first, then weights, then the desired answer. A null
    // answer counts as missing, while "No" passes.
    QCOMPARE(form::testingProblem("", "", QString()), form::kNoTestingData);
    QCOMPARE(form::testingProblem("a.txt", "", QString()), form::kNoWeights);
    QCOMPARE(form::testingProblem("a.txt", "w.wts", QString()), form::kNoDesiredAnswer);
    QCOMPARE(form::testingProblem("a.txt", "w.wts", QString("No")), QString());
    // Leaving out the desired answer argument raises no problem.
    QCOMPARE(form::testingProblem("a.txt", "w.wts"), QString());
}

void FormTest::countLabelDescribesTheFile_data() {
    QTest::addColumn<QByteArray>("content");  // "<missing>", "<folder>", "<device>": no data
    QTest::addColumn<QString>("label");
    QByteArray longFile;
    // 1001 lines are written, one more than the label counts, so it says "the first 1000 lines".
    for (int line = 0; line < 1001; ++line) longFile += "0.5 -1e3\n";
    QTest::newRow("missing") << QByteArray("<missing>") << "File not found";
    QTest::newRow("folder") << QByteArray("<folder>") << "A folder, not a file";
    // /dev/zero never ends, so this label must be chosen without reading the file to its end.
    QTest::newRow("device") << QByteArray("<device>") << "Not a plain file";  // never ends
    QTest::newRow("empty") << QByteArray() << "No numbers in this file";
    QTest::newRow("blank lines") << QByteArray("\n \r\n\n") << "No numbers in this file";
    QTest::newRow("even") << QByteArray("1 2 3\r\n4 5 6\r\n") << "3 numbers on each of 2 lines";
    QTest::newRow("one line, no end") << QByteArray("1 2 3") << "3 numbers on 1 line";
    QTest::newRow("one column") << QByteArray("1\n2\n") << "1 number on each of 2 lines";
    // The blank line is not counted. Tabs separate numbers as spaces do, which gives 2 to 3
    // numbers on 2 lines.
    QTest::newRow("ragged") << QByteArray("1 2\n\n1\t2 3\n") << "2 to 3 numbers on each of 2 lines";
    QTest::newRow("long") << longFile << "2 numbers on each of the first 1000 lines";
    // The word still counts as a value on its line, making 3. The label also names the first value
    // that is not a number.
    QTest::newRow("class names") << QByteArray("1 2 setosa\n")
                                 << "3 numbers on 1 line; line 1 holds \"setosa\", not a number";
    QTest::newRow("no line end for megabytes")
        << QByteArray(3 << 20, '1') << "No line ends within its first 2 MB";
    QTest::newRow("header") << QByteArray("x1 x2 y\n1 2 3\n")
                            << "3 numbers on each of 2 lines; line 1 holds \"x1\", not a number";
}

// The label under a data box follows the box, typed or browsed.
void FormTest::countLabelDescribesTheFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, label);
    Folders folders;
    QString file = folders.inWork("data.txt");
    // The marker contents are swapped for a real path: the working folder, /dev/zero, or a file
    // left unwritten.
    if (content == "<folder>")
        file = folders.work;
    else if (content == "<device>")
        file = "/dev/zero";
    else if (content != "<missing>")
        writeFile(file, content);
    QLineEdit box;
    std::unique_ptr<QLabel> count(form::countLabel(&box));
    QCOMPARE(count->text(), QString());
    // The spaces around the path are ignored, and the label updates as soon as the text changes.
    box.setText("  " + file + " ");
    QCOMPARE(count->text(), label);
    box.clear();
    QCOMPARE(count->text(), QString());
}

// Every kind of dialog whose run takes a number of values a line asks before a run
// on a file whose lines hold another number; "No" starts nothing and writes nothing.
void FormTest::countsThatDoNotFitAreAskedAboutBeforeAnyRun_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("numbers");  // the lists, in their order
    QTest::addColumn<QString>("desired");      // the Yes/No answer, if the dialog asks
    QTest::addColumn<int>("networkOutputs");   // M of the weights file (N is 4)
    QTest::addColumn<QString>("question");
    const QString ask = "regression.tra has 7 numbers on each of 1000 lines, but %1. Start anyway?";
    const QString both = ask.arg("the 4 inputs and 2 outputs of net.wts make 6 a line");
    const QString inputsOnly =
        ask.arg("the 4 inputs of net.wts (no desired outputs) make 4 a line");
    // The PLN training lists set 3 inputs and 5 outputs, which makes 8 a line against the file's
    // 7.
    QTest::newRow("PLN training") << "FormforPLN" << QStringList{"3", "5", "3"} << "" << 0
                                  << ask.arg("3 inputs and 5 outputs make 8 a line");
    QTest::newRow("MLP testing") << "FormFornetscore" << QStringList{} << "" << 2 << both;
    QTest::newRow("MLP processing, Yes")
        << "FormFornetapply" << QStringList{} << "Yes" << 2 << both;
    // With desired answers set to "No", only the 4 inputs are counted.
    QTest::newRow("MLP processing, No")
        << "FormFornetapply" << QStringList{} << "No" << 2 << inputsOnly;
    QTest::newRow("MLP pruning") << "FormMLPPruning" << QStringList{} << "" << 2 << both;
    QTest::newRow("PLN testing") << "PlnTest" << QStringList{} << "" << 2 << both;
    QTest::newRow("PLN processing, No")
        << "FormForpwlapply" << QStringList{} << "No" << 2 << inputsOnly;
    QTest::newRow("functional link testing")
        << "FormForpolyscore" << QStringList{} << "" << 2 << both;
    QTest::newRow("functional link processing, Yes")
        << "FormForpolyapply" << QStringList{} << "Yes" << 2 << both;
    // 4 inputs and 3 outputs fit: only the confirmation is asked.
    QTest::newRow("fitting") << "FormForpolyapply" << QStringList{} << "Yes" << 3
                             << "Are you sure you want to start processing?";
}

void FormTest::countsThatDoNotFitAreAskedAboutBeforeAnyRun() {
    QFETCH(QString, form);
    QFETCH(QStringList, numbers);
    QFETCH(QString, desired);
    QFETCH(int, networkOutputs);
    QFETCH(QString, question);
    Desk desk;
    // Every question is answered No, so no run may start.
    desk.answers.answer = false;
    const QByteArray weightsList = "4.wts\r\n";
    // An earlier weights list placed in scratch, checked at the end to be unchanged.
    writeFile(desk.folders.inScratch("wtfordisp.txt"), weightsList);
    const QString weights = desk.folders.inWork("net.wts");
    // The weights file holds a data name, then N, then M, then 0. The dialogs read the 4 and the
    // output count from it.
    writeFile(weights, "regression.tra\n4\n" + QByteArray::number(networkOutputs) + "\n0\n");

    ToolDialog* dialog = desk.open(form);
    desk.answers.fileToOpen = kTraining;
    // Browse returns kTraining. The label check confirms the file was read as 7 numbers on 1000
    // lines.
    captioned(dialog, "Browse")->click();
    QCOMPARE(dialog->findChild<QLabel*>("dataCount")->text(),
             QString("7 numbers on each of 1000 lines"));
    const QList<QLineEdit*> boxes = pathBoxes(dialog);
    // When a dialog has a second path box, it is the weights box.
    if (boxes.size() > 1) boxes.at(1)->setText(weights);
    const QList<QComboBox*> numberLists = lists(dialog, false);
    for (int i = 0; i < numbers.size(); ++i) numberLists.at(i)->setEditText(numbers.at(i));
    if (!desired.isEmpty()) lists(dialog, true).first()->setCurrentText(desired);

    QSignalSpy done(&dialog->run(), &ToolRun::done);
    captioned(dialog, "Start")->click();
    QVERIFY2(desk.answers.messages.isEmpty(), qPrintable(desk.answers.messages.join('\n')));
    QCOMPARE(desk.answers.questions, QStringList{question});
    QVERIFY(!ToolRun::active());
    // Only the fitting row emits done once, after its confirmation is refused. In rows where the
    // counts do not fit, refusing the count question emits nothing.
    QCOMPARE(done.size(), form == "FormForpolyapply" && networkOutputs == 3 ? 1 : 0);
    // No job file was written in temp.txt, the file Desk::job reads.
    if (done.isEmpty()) QVERIFY(!QFile::exists(desk.folders.inScratch("temp.txt")));
    // The weights list of an earlier training run is left as it was.
    QCOMPARE(readFile(desk.folders.inScratch("wtfordisp.txt")), weightsList);
}

QTEST_MAIN(FormTest)
#include "frontend_form_test.moc"
