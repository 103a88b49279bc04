// The form kit's checks and lists: what a typed text counts as, and the lists every
// dialog offers.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "frontend/dialogs/form.h"

using namespace tarnova;

class FormTest : public QObject {
    Q_OBJECT
  private slots:
    void typedTextIsReadAsANumber_data();
    void typedTextIsReadAsANumber();
    void numberListsOfferTheirRangeAndKeepTypedText();
    void yesNoListsTakeTypedTextOnlyWhenAsked();
    void testingChecksComeInTheirOrder();
};

void FormTest::typedTextIsReadAsANumber_data() {
    QTest::addColumn<QString>("text");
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
    QTest::newRow("a fraction") << "2.5" << -999 << false << false;
    QTest::newRow("digits then letters") << "5x" << -999 << false << false;
}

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
    QCOMPARE(form::number(&list), whole == -999 ? 0 : whole);
    QCOMPARE(form::isBlank(&list), text.trimmed().isEmpty());
    QCOMPARE(form::atLeastProblem(&list, "Number of Inputs").isEmpty(), positive);
}

void FormTest::numberListsOfferTheirRangeAndKeepTypedText() {
    std::unique_ptr<QComboBox> list(form::numberList(1, 50, " "));
    QCOMPARE(list->count(), 50);
    QCOMPARE(list->itemText(0), QString("1"));
    QCOMPARE(list->itemText(49), QString("50"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->currentText(), QString(" "));
    // A typed number is read, never added to the choices.
    list->setEditText("77");
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(list->count(), 50);
    QCOMPARE(form::number(list.get()), 77);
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
    QCOMPARE(form::yesAsOne("Yes"), 1);
    QCOMPARE(form::yesAsOne("yes"), 0);
    QCOMPARE(form::yesAsOne("No"), 0);
}

void FormTest::testingChecksComeInTheirOrder() {
    QCOMPARE(form::testingProblem("", "", QString()), form::kNoTestingData);
    QCOMPARE(form::testingProblem("a.txt", "", QString()), form::kNoWeights);
    QCOMPARE(form::testingProblem("a.txt", "w.wts", QString()), form::kNoDesiredAnswer);
    QCOMPARE(form::testingProblem("a.txt", "w.wts", QString("No")), QString());
    QCOMPARE(form::testingProblem("a.txt", "w.wts"), QString());
}

QTEST_MAIN(FormTest)
#include "frontend_form_test.moc"
