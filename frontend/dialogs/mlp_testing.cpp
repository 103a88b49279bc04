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
    ToolRunSpec spec;
    spec.program = "\\netscore.exe";
    spec.deleteJobFile = true;
    spec.check = [this] { return check(); };
    spec.job = JobText().path(dataPath).path(weights_->text().trimmed());
    spec.confirmation = "Are you sure you want to start ?";
    spec.hourglass = true;
    spec.wait = WaitKind::Blocking;
    spec.intervalMs = 500;
    spec.atEnd.statusPrefix = "Testing Data is:  ";
    spec.atEnd.dataPath = dataPath;
    spec.atEnd.graph = GraphButton::ShownDisabled;
    spec.atEnd.report = "result.txt";
    spec.atEnd.copies = {{"result.txt", "\\resultnetscore.txt"}};
    startRun(spec);
}

// --- processing ---

MlpProcessingDialog::MlpProcessingDialog(Main& main)
    : ToolDialog(main, "FormFornetapply", "Process data using trained MLP") {
    data_ = mlp::fileBox();
    data_->setObjectName("InputFile");
    weights_ = mlp::fileBox();
    weights_->setObjectName("WeightsFile");
    desired_ = new QComboBox;
    desired_->setObjectName("DesiredOutputs");
    desired_->setEditable(true);
    desired_->addItems({"Yes", "No"});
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
    if (desired_->currentText().isEmpty()) return "You must input if the data has desired output!";
    return {};
}

void MlpProcessingDialog::startProcessing() {
    const QString dataPath = data_->text().trimmed();
    ToolRunSpec spec;
    spec.program = "\\netapply.exe";
    spec.deleteJobFile = true;
    spec.check = [this] { return check(); };
    // Any answer but "Yes" means the patterns hold inputs only.
    spec.job = JobText()
                   .path(dataPath)
                   .path(weights_->text().trimmed())
                   .integer(desired_->currentText() == "Yes" ? 1 : 0);
    spec.initialFlag = "0";
    spec.confirmation = "Are you sure you want to start processing?";
    spec.hourglass = true;
    spec.wait = WaitKind::Blocking;
    spec.intervalMs = 100;
    spec.atEnd.statusPrefix = "The Data is:  ";
    spec.atEnd.dataPath = dataPath;
    spec.atEnd.graph = GraphButton::ShownDisabled;
    spec.atEnd.report = "result.txt";
    spec.atEnd.copies = {{"result.txt", "\\resultnetapply.txt"}};
    startRun(spec);
}

}  // namespace tarnova
