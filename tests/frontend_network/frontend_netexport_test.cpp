// The "Export Network" dialog run end to end with the real netexport: the job it
// writes, the question before an existing output file is replaced, its checks, and
// a damaged weights file reported with the tool's own message.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/tool.h"
#include "frontend/dialogs/form.h"
#include "mlp/weights_file.h"
#include "tests/frontend/desk.h"

using namespace tarnova;
using namespace tarnova::testing;

// Lets the QVariant arguments recorded by QSignalSpy be read back with value<RunOutcome>().
Q_DECLARE_METATYPE(tarnova::RunOutcome)

namespace {

// A limit for one run of the real netexport tool. When it is reached, run() reports Stopped.
constexpr int kRunTimeoutMs = 60000;
const QString kTraining = QString(EXAMPLES_DIR) + "/regression.tra";

// A small MLP for the 4 inputs and 3 outputs of the regression example.
void writeMlpWeights(const QString& file) {
    // The header gives 4 inputs and 3 outputs, the output block is sized from basisSize(), and
    // every weight is a constant, so the file content depends only on this code. A failing QVERIFY
    // here returns only from this helper, though the test is still marked as failed.
    mlp::MlpWeights w;
    w.header = {"regression.tra", 4, 3, 2, mlp::kAlgorithmLine};
    w.out.assign(size_t(3) * size_t(w.header.basisSize()), 0.25);
    w.hidden.assign(size_t(2) * 5, -0.5);
    auto out = OutputFile::create(toPath(file));
    QVERIFY(out.ok());
    mlp::printMlpWeights(*out, w);
    QVERIFY(out->close().ok());
}

// Widgets are looked up by object name once, in the constructor, so a renamed widget leaves its
// pointer null.
struct ExportForm {
    ToolDialog* dialog;
    QLineEdit* weights;
    QComboBox* language;
    QLineEdit* output;
    QLineEdit* data;
    QComboBox* desired;
    QPushButton* start;

    explicit ExportForm(Desk& desk)
        : dialog(desk.open("FormForNetExport")),
          weights(dialog->findChild<QLineEdit*>("WeightsFile")),
          language(dialog->findChild<QComboBox*>("Language")),
          output(dialog->findChild<QLineEdit*>("OutputFile")),
          data(dialog->findChild<QLineEdit*>("SelfTestFile")),
          desired(dialog->findChild<QComboBox*>("DesiredOutputs")),
          start(dialog->findChild<QPushButton*>("Start")) {}

    RunOutcome run() {
        // The spy is attached before the click because a run refused by its checks can emit done
        // during click() itself, and then no wait is needed. A run that does not finish within the
        // timeout is reported as Stopped.
        QSignalSpy done(&dialog->run(), &ToolRun::done);
        start->click();
        if (done.isEmpty() && !done.wait(kRunTimeoutMs)) return RunOutcome::Stopped;
        return done.at(0).at(0).value<RunOutcome>();
    }
};

}  // namespace

class NetExportDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void everyNetworkMenuOpensTheDialog();
    void exportsWithASelfTest_data();
    void exportsWithASelfTest();
    void anExistingOutputIsReplacedOnlyWhenTheUserSaysSo();
    void incompleteFieldsAndDamagedWeightsAreReported();
};

// One Desk serves all three menu paths, so each trigger must bring up the same form under the same
// title, whether the form is new or already open.
void NetExportDialogTest::everyNetworkMenuOpensTheDialog() {
    Desk desk;
    for (const QStringList& path :
         {QStringList{"&MultiLayer Perceptron Nets", "&Export Network..."},
          QStringList{"&Other Neural Nets", "&Functional Link Nets", "&Export Network..."},
          QStringList{"&Other Neural Nets", "&Piecewise Linear Network", "&Export Network..."}}) {
        QAction* action = desk.main.menuAction(path);
        QVERIFY2(action, qPrintable(path.join('/')));
        action->trigger();
        QVERIFY(desk.main.dialog("FormForNetExport"));
        QCOMPARE(desk.main.title(), QString("Export Network"));
    }
}

void NetExportDialogTest::exportsWithASelfTest_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("desired");
    QTest::addColumn<QByteArray>("languageLine");
    QTest::addColumn<QByteArray>("selfTestLines");  // the switch in the display form
    QTest::addColumn<QByteArray>("selfTestMarker");
    // The self-test switch follows the desired-outputs answer: Yes gives " 1 " and No gives " 0 ".
    // An empty expected line means no self-test data is set at all.
    QTest::newRow("C, training data")
        << 0 << "net.c"
        << "Yes" << QByteArray("c") << QByteArray(" 1 ") << QByteArray("int main");
    QTest::newRow("Python, inputs only")
        << 1 << "net.py"
        << "No" << QByteArray("python") << QByteArray(" 0 ") << QByteArray("__main__");
    // With no self-test, the data and desired fields are left untouched, and only the predict(
    // function is looked for in the source.
    QTest::newRow("C, no self-test")
        << 0 << "plain.c"
        << "" << QByteArray("c") << QByteArray() << QByteArray("predict(");
}

void NetExportDialogTest::exportsWithASelfTest() {
    QFETCH(int, language);
    QFETCH(QString, fileName);
    QFETCH(QString, desired);
    QFETCH(QByteArray, languageLine);
    QFETCH(QByteArray, selfTestLines);
    QFETCH(QByteArray, selfTestMarker);
    Desk desk;
    const QString weights = desk.folders.inWork("net.wts");
    writeMlpWeights(weights);
    const QString output = desk.folders.inWork(fileName);
    ExportForm exporter(desk);
    exporter.weights->setText(weights);
    exporter.language->setCurrentIndex(language);
    // The output file comes from a save dialog.
    desk.answers.fileToOpen = output;
    // Browse asks through the recorded answers, which return fileToOpen as the chosen save path.
    exporter.dialog->findChild<QPushButton*>("BrowseOutput")->click();
    QCOMPARE(exporter.output->text(), output);
    if (!selfTestLines.isEmpty()) {
        exporter.data->setText(kTraining);
        exporter.desired->setCurrentText(desired);
    }
    QCOMPARE(exporter.run(), RunOutcome::Ended);

    // For the C row with training data, the expected job is the weights path, c, the output path,
    // the training path and " 1 ", each line ended by CRLF.
    QByteArray job =
        weights.toLocal8Bit() + "\r\n" + languageLine + "\r\n" + output.toLocal8Bit() + "\r\n";
    if (!selfTestLines.isEmpty()) job += kTraining.toLocal8Bit() + "\r\n" + selfTestLines + "\r\n";
    QCOMPARE(desk.job(), job);
    const QByteArray source = readFile(output);
    QVERIFY(source.contains("net.wts"));
    QVERIFY(source.contains(selfTestMarker));
    QVERIFY(desk.main.resultsText().contains("Network Export"));
    QVERIFY(readFile(desk.folders.inWork("resultnetexport.txt")).contains(fileName.toLocal8Bit()));
    // Only the question before starting is asked, since the output file did not exist yet.
    QCOMPARE(desk.answers.questions, QStringList{form::kAskStart});
    QVERIFY(desk.answers.messages.isEmpty());
}

void NetExportDialogTest::anExistingOutputIsReplacedOnlyWhenTheUserSaysSo() {
    Desk desk;
    const QString weights = desk.folders.inWork("net.wts");
    writeMlpWeights(weights);
    const QString output = desk.folders.inWork("mine.c");
    writeFile(output, "/* my own controller */\n");
    ExportForm exporter(desk);
    exporter.weights->setText(weights);
    exporter.output->setText(output);

    // Declining the replacement ends the attempt without emitting done: the user's file stays as
    // it was and no job file is written.
    desk.answers.answer = false;
    QSignalSpy done(&exporter.dialog->run(), &ToolRun::done);
    exporter.start->click();
    QCOMPARE(desk.answers.questions, QStringList{output + " exists. Replace it?"});
    QVERIFY(done.isEmpty());
    QCOMPARE(readFile(output), QByteArray("/* my own controller */\n"));
    QVERIFY(!QFile::exists(desk.folders.inScratch("temp.txt")));

    desk.answers.answer = true;
    desk.answers.questions.clear();
    // Accepting the replacement needs no further start question, so the questions list holds only
    // the one about replacing.
    QCOMPARE(exporter.run(), RunOutcome::Ended);
    // One question only: the replacement is the decision to start.
    QCOMPARE(desk.answers.questions, QStringList{output + " exists. Replace it?"});
    QVERIFY(readFile(output).contains("predict("));
}

void NetExportDialogTest::incompleteFieldsAndDamagedWeightsAreReported() {
    Desk desk;
    const QString weights = desk.folders.inWork("net.wts");
    writeMlpWeights(weights);
    ExportForm exporter(desk);
    struct Case {
        QString weights, output, data, desired, message;
    };
    const QString out = desk.folders.inWork("out.c");
    // Each case has exactly one fault. The checks must report only that fault, leave the run
    // Invalid and never create the output file.
    for (const Case& c :
         {Case{"", out, "", "", form::kNoWeights},
          Case{weights, " ", "", "", "You must choose the Output File the network is written to!"},
          Case{weights, out, kTraining, "", form::kNoDesiredAnswer}}) {
        desk.answers.messages.clear();
        exporter.weights->setText(c.weights);
        exporter.output->setText(c.output);
        exporter.data->setText(c.data);
        // An empty desired answer sets index -1, which leaves the combo box with no choice.
        exporter.desired->setCurrentIndex(
            c.desired.isEmpty() ? -1 : exporter.desired->findText(c.desired));
        QCOMPARE(exporter.run(), RunOutcome::Invalid);
        QCOMPARE(desk.answers.messages, QStringList{c.message});
    }
    QVERIFY(!QFile::exists(out));

    // A weights file that passes the field checks but cannot be read lets the tool start. The run
    // then stops, one message names the file, and the output is still not written.
    const QString damaged = desk.folders.inWork("damaged.wts");
    writeFile(damaged, "this is not a weights file\n");
    exporter.weights->setText(damaged);
    exporter.output->setText(out);
    exporter.data->clear();
    desk.answers.messages.clear();
    QCOMPARE(exporter.run(), RunOutcome::Stopped);
    QCOMPARE(desk.answers.messages.size(), 1);
    QVERIFY2(desk.answers.messages[0].contains("damaged.wts"),
             qPrintable(desk.answers.messages[0]));
    QVERIFY(!QFile::exists(out));
}

QTEST_MAIN(NetExportDialogTest)
#include "frontend_netexport_test.moc"
