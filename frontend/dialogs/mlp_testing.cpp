/*
 * Two dialogs apply trained MLP weights to a pattern file. Testing runs netscore on a testing file
 * and a weights file; processing runs netapply with an extra answer about desired outputs. Each
 * builds its rows inside a frame registered as the dialog's only input and checks in check that
 * the fields are not empty. Each then hands startRun a blocking plan that copies result.txt to a
 * fixed name. Both leave the graph button shown but disabled at the end.
 */
#include "frontend/dialogs/mlp_testing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/mlp_common.h"

namespace tarnova {

// --- fast testing ---

MlpTestingDialog::MlpTestingDialog(Main& main)
    : ToolDialog(main, "FormFornetscore", "MLP Testing Program") {
    data_ = mlp::fileBox();
    data_->setObjectName("TestingFile");
    weights_ = mlp::fileBox();
    weights_->setObjectName("WeightsFile");
    QPushButton* browseData = browseButton(data_, mlp::kPatternFilter);
    QPushButton* browseWeights = browseButton(weights_, mlp::kTestingWeightsFilter);
    QPushButton* help = helpButton("\\MULTILAYER_TEST.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    mlp::addRow(grid, 0, fieldLabel("Testing File"), data_, browseData);
    mlp::addRow(grid, 1, fieldLabel("Weights File"), weights_, browseWeights);
    // The frame stays local; the dialog registers it with controls() and needs it nowhere else.
    QFrame* frame = mlp::layOutInFrame(this, grid, {help, start, cancel});

    controls().addInputs({frame});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpTestingDialog::startTesting);
}

QString MlpTestingDialog::check() const {
    if (data_->text().isEmpty()) return "You must Select the Data File you want to test!";
    if (weights_->text().isEmpty()) return "You must Select the Weights File you want to use!";
    return {};
}

void MlpTestingDialog::startTesting() {
    const QString dataPath = data_->text().trimmed();
    RunPlan plan;
    plan.program = "\\netscore.exe";
    plan.deleteJobFile = true;
    plan.check = [this] { return check(); };
    // The job holds two lines, the data path and then the weights path, both trimmed.
    plan.job = JobText().path(dataPath).path(weights_->text().trimmed());
    plan.confirmation = "Are you sure you want to start ?";
    plan.hourglass = true;
    // The testing run is watched every 500 ms; processing uses 100 ms.
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 500;
    plan.atEnd.statusPrefix = "Testing Data is:  ";
    plan.atEnd.dataPath = dataPath;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.copies = {{"result.txt", "\\resultnetscore.txt"}};
    startRun(plan);
}

// --- processing ---

MlpProcessingDialog::MlpProcessingDialog(Main& main)
    : ToolDialog(main, "FormFornetapply", "Process data using trained MLP") {
    data_ = mlp::fileBox();
    data_->setObjectName("InputFile");
    weights_ = mlp::fileBox();
    weights_->setObjectName("WeightsFile");
    // This list is editable, so an answer can also be typed, and check only rejects empty text.
    desired_ = new QComboBox;
    desired_->setObjectName("DesiredOutputs");
    desired_->setEditable(true);
    desired_->addItems({"Yes", "No"});
    // Starting with no index and no text leaves the answer blank, so check requires the user to
    // choose or type one.
    desired_->setCurrentIndex(-1);
    desired_->setEditText(QString());
    QPushButton* browseData = browseButton(data_, mlp::kPatternFilter);
    QPushButton* browseWeights = browseButton(weights_, mlp::kProcessingWeightsFilter);
    QPushButton* help = helpButton("\\MULTILAYER_PROCESS_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    mlp::addRow(grid, 0, fieldLabel("Input File"), data_, browseData);
    mlp::addRow(grid, 1, fieldLabel("Weights File"), weights_, browseWeights);
    mlp::addRow(grid, 2, fieldLabel("Does this data have desired outputs?"), desired_);
    QFrame* frame = mlp::layOutInFrame(this, grid, {help, start, cancel});

    controls().addInputs({frame});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpProcessingDialog::startProcessing);
}

QString MlpProcessingDialog::check() const {
    if (data_->text().isEmpty()) return "You must Select the Data File you want to test!";
    if (weights_->text().isEmpty()) return "You must Select the Weights File you want to use!";
    // Any text that is not empty passes, and only "Yes" becomes 1 in the job: "yes" or "maybe"
    // becomes 0.
    if (desired_->currentText().isEmpty()) return "You must input if the data has desired output!";
    return {};
}

void MlpProcessingDialog::startProcessing() {
    const QString dataPath = data_->text().trimmed();
    RunPlan plan;
    plan.program = "\\netapply.exe";
    plan.deleteJobFile = true;
    plan.check = [this] { return check(); };
    // Any answer but "Yes" means the patterns hold inputs only.
    plan.job = JobText()
                   .path(dataPath)
                   .path(weights_->text().trimmed())
                   .integer(desired_->currentText() == "Yes" ? 1 : 0);
    // Processing is the only MLP dialog here that sets an initial flag.
    plan.initialFlag = "0";
    plan.confirmation = "Are you sure you want to start processing?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    plan.atEnd.statusPrefix = "The Data is:  ";
    plan.atEnd.dataPath = dataPath;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    // Each run replaces \resultnetapply.txt.
    plan.atEnd.copies = {{"result.txt", "\\resultnetapply.txt"}};
    startRun(plan);
}

}  // namespace tarnova
