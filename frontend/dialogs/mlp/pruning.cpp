#include "frontend/dialogs/mlp/pruning.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/flagfile.h"
#include "frontend/dialogs/form.h"
#include "frontend/shell/prompts.h"

namespace tarnova {

namespace {

const QString kMismatch = "The Training data does not match the Weights file!";

// A run of netshrink, which orders the hidden units of a network and cuts it down:
// the hourglass over a responsive wait, the training data `statusData` in the status
// bar, the error against the number of hidden units for "Show Graph", and the report
// and network copied under names that end in `suffix`.
RunPlan netshrinkRun(const QString& statusData, const QString& suffix) {
    RunPlan plan;
    plan.program = "\\netshrink.exe";
    plan.hourglass = true;
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    // A weights file trained on another pattern file is refused with -10; -2 is taken
    // the same way.
    plan.refusals = {{-2, kMismatch}, {-10, kMismatch}};
    form::showDataFile(plan, form::kTrainingDataStatus, statusData, GraphButton::ShownEnabled);
    plan.atEnd.report = form::kResultFile;
    plan.atEnd.plotCaptions = MsePlotCaptions{"MLP Pruning MSE vs No of Basis Function", "MSE",
                                              "No of Basis Function", 0, "Hidden units"};
    plan.atEnd.copies = {{form::kResultFile, "\\resultprune" + suffix + ".txt"},
                         {"resultprune.wts", "\\resultprune" + suffix + ".wts"}};
    return plan;
}

}  // namespace

// --- the pruning dialog ---

MlpPruningDialog::MlpPruningDialog(Main& main)
    : ToolDialog(main, "FormMLPPruning", "MLP Pruning ") {
    const form::PathField dataField = form::dataField(*this, form::kPatternFilter);
    const form::PathField weights = form::pathField(*this, form::kWeightsFilter);
    data_ = dataField.box;
    data_->setObjectName("TrainingData");
    weights_ = weights.box;
    weights_->setObjectName("TrainedWeights");
    weights.browse->setObjectName("BrowseWeights");
    QPushButton* help = helpButton("\\MULTILAYER_PRUNING_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Training Data", dataField);
    form::addRow(grid, 1, "Trained Weights", weights);
    frame_ =
        form::stack(this, grid, form::buttonRow({}, {help, start, cancel}), form::Frame::Panel, 12);

    controls().addInputs({frame_});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpPruningDialog::startPruning);
    connect(&run(), &ToolRun::done, this, &MlpPruningDialog::pruningDone);
}

QString MlpPruningDialog::trainingData() const { return data_->text().trimmed(); }

QString MlpPruningDialog::check() const {
    if (form::path(data_).isEmpty()) return form::kNoTrainingData;
    if (form::path(weights_).isEmpty()) return "You must Select the Weights File to prune!";
    return {};
}

void MlpPruningDialog::startPruning() {
    const QString dataPath = trainingData();
    const QString weights = weights_->text().trimmed();
    RunPlan plan = netshrinkRun(dataPath, "");
    plan.deleteJobFile = true;
    plan.check = [this] { return check(); };
    // -1: keep every hidden unit; this run orders them and reports the errors.
    plan.job = JobText().path(dataPath).path(weights).text("-1");
    plan.confirmation = form::kAskTraining;
    prunedData_ = dataPath;
    prunedWeights_ = weights;
    startRun(plan, {}, [this, dataPath, weights] {
        return form::dataFitsNetwork(this, dataPath, weights, true);
    });
}

void MlpPruningDialog::pruningDone(RunOutcome outcome, int value) {
    if (outcome == RunOutcome::Refused && value == -2) show();
    if (outcome != RunOutcome::Ended) return;
    if (ask(this, "Do you like to creat a pruned network?", "MLP Pruning")) openSaveDialog();
}

void MlpPruningDialog::openSaveDialog() {
    if (!save_) save_ = new SaveWeightsDialog(mainWindow(), *this);
    save_->setPrunedNetwork(prunedData_, prunedWeights_);
    save_->showNormal();
    save_->raise();
}

// --- the save dialog ---

SaveWeightsDialog::SaveWeightsDialog(Main& main, MlpPruningDialog& pruning)
    : ToolDialog(main, "FormSaveWeights", "Save Weights"), pruning_(pruning) {
    units_ = form::numberList(1, 100);
    units_->setObjectName("HiddenUnits");
    QPushButton* saveButton = button("Save");
    saveButton->setObjectName("Save");
    QPushButton* cancel = button("Cancel");
    cancel->setObjectName("Cancel");

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "How many hidden units ?", units_, nullptr, form::Place::ListAtLeft);
    form::stack(this, grid, form::buttonRow({}, {saveButton, cancel}), form::Frame::None, 12);

    controls().addInputs({units_, saveButton, cancel});
    connect(saveButton, &QPushButton::clicked, this, &SaveWeightsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(&run(), &ToolRun::done, this, &SaveWeightsDialog::saveDone);
}

void SaveWeightsDialog::setPrunedNetwork(const QString& dataPath, const QString& weights) {
    data_ = dataPath;
    weights_ = weights;
}

void SaveWeightsDialog::showEvent(QShowEvent* event) {
    ToolDialog::showEvent(event);
    // The pruning run's end value must not end the wait of a save; a run of
    // another dialog going on meanwhile owns the flag file.
    if (!ToolRun::active()) writeFlagText("1");
}

void SaveWeightsDialog::save() {
    const QString units = units_->currentText().trimmed();
    RunPlan plan = netshrinkRun(pruning_.trainingData(), QString::number(form::number(units_)));
    plan.check = [this] { return form::atLeastProblem(units_, "The number of hidden units", 0); };
    plan.job = JobText().path(data_).path(weights_).text(units);
    plan.atEnd.copiesAreSaved = true;
    startRun(plan);
}

void SaveWeightsDialog::saveDone(RunOutcome outcome, int value) {
    if (outcome == RunOutcome::Refused && value == -2) pruning_.show();
    if (outcome != RunOutcome::Ended) return;
    close();
}

}  // namespace tarnova
