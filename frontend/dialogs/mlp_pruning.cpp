/*
 * Runs netshrink from two dialogs. The pruning dialog starts a run over a training file and a
 * weights file, and when that run ends it offers the save dialog, which runs netshrink again with
 * a chosen number of hidden units. The pruning dialog records the paths of its last started run
 * and passes them to the save dialog, which it creates once and then reuses. Both dialogs map the
 * same refusal codes to the mismatch message, and a -2 refusal brings the pruning dialog back into
 * view.
 */
#include "frontend/dialogs/mlp_pruning.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/flagfile.h"
#include "frontend/dialogs/mlp_common.h"
#include "frontend/shell/prompts.h"

namespace tarnova {

namespace {

const QString kMismatch = "The Training data does not match the Weights file!";

// netshrink refuses a weights file trained on another pattern file with -10; -2
// is taken the same way.
std::vector<Refusal> pruningRefusals() { return {{-2, kMismatch}, {-10, kMismatch}}; }

MsePlotCaptions pruningCaptions() {
    return {"MLP Pruning MSE vs No of Basis Function", "MSE", "No of Basis Function"};
}

}  // namespace

// --- the pruning dialog ---

MlpPruningDialog::MlpPruningDialog(Main& main)
    : ToolDialog(main, "FormMLPPruning", "MLP Pruning ") {
    data_ = mlp::fileBox();
    data_->setObjectName("TrainingData");
    weights_ = mlp::fileBox();
    weights_->setObjectName("TrainedWeights");
    QPushButton* browseData = browseButton(data_, mlp::kPatternFilter);
    QPushButton* browseWeights = browseButton(weights_, mlp::kPruningWeightsFilter);
    browseWeights->setObjectName("BrowseWeights");
    QPushButton* help = helpButton("\\MULTILAYER_PRUNING_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    mlp::addRow(grid, 0, fieldLabel("Training Data"), data_, browseData);
    mlp::addRow(grid, 1, fieldLabel("Trained Weights"), weights_, browseWeights);
    // The frame holds both rows and all three buttons, and it is the only widget registered as an
    // input below.
    frame_ = mlp::layOutInFrame(this, grid, {help, start, cancel});

    controls().addInputs({frame_});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpPruningDialog::startPruning);
    // pruningDone is called for every end of this dialog's run, whatever the outcome, and it sorts
    // the outcomes itself.
    connect(&run(), &ToolRun::done, this, &MlpPruningDialog::pruningDone);
}

QString MlpPruningDialog::trainingData() const { return data_->text().trimmed(); }

QString MlpPruningDialog::check() const {
    if (data_->text().isEmpty()) return "You must Select the Data File you want to train!";
    if (weights_->text().isEmpty()) return "You must Select the Weights File to prune!";
    return {};
}

void MlpPruningDialog::startPruning() {
    const QString dataPath = trainingData();
    const QString weights = weights_->text().trimmed();
    RunPlan plan;
    plan.program = "\\netshrink.exe";
    plan.deleteJobFile = true;
    plan.check = [this] { return check(); };
    // -1: keep every hidden unit; this run orders them and reports the errors.
    plan.job = JobText().path(dataPath).path(weights).text("-1");
    plan.confirmation = "Are you sure you want to start training?";
    plan.hourglass = true;
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    plan.refusals = pruningRefusals();
    plan.atEnd.statusPrefix = "Training Data is:  ";
    plan.atEnd.dataPath = dataPath;
    plan.atEnd.graph = GraphButton::ShownEnabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.plotCaptions = pruningCaptions();
    // Each run copies to the same fixed names, so a later run replaces the files of the one
    // before.
    plan.atEnd.copies = {{"result.txt", "\\resultprune.txt"},
                         {"resultprune.wts", "\\resultprune.wts"}};
    // The paths are recorded when the run starts, so the save dialog later gets the pair this run
    // used even if the fields are edited meanwhile.
    prunedData_ = dataPath;
    prunedWeights_ = weights;
    startRun(plan);
}

void MlpPruningDialog::pruningDone(RunOutcome outcome, int value) {
    // A -2 refusal shows this dialog again and then returns at the next test, because only an
    // Ended run offers the save.
    if (outcome == RunOutcome::Refused && value == -2) show();
    if (outcome != RunOutcome::Ended) return;
    if (ask(this, "Do you like to creat a pruned network?", "MLP Pruning")) openSaveDialog();
}

void MlpPruningDialog::openSaveDialog() {
    // The save dialog is created on the first request and reused after that; setPrunedNetwork
    // refreshes its paths each time.
    if (!save_) save_ = new SaveWeightsDialog(mainWindow(), *this);
    save_->setPrunedNetwork(prunedData_, prunedWeights_);
    save_->showNormal();
    save_->raise();
}

// --- the save dialog ---

SaveWeightsDialog::SaveWeightsDialog(Main& main, MlpPruningDialog& pruning)
    : ToolDialog(main, "FormSaveWeights", "Save Weights"), pruning_(pruning) {
    units_ = mlp::numberList(1, 100);
    units_->setObjectName("HiddenUnits");
    QPushButton* saveButton = button("Save");
    saveButton->setObjectName("Save");
    QPushButton* cancel = button("Cancel");
    cancel->setObjectName("Cancel");

    auto* grid = new QGridLayout;
    mlp::addRow(grid, 0, fieldLabel("How many hidden units ?"), units_);
    mlp::layOut(this, grid, {saveButton, cancel});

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
    // n only names the copies: "7" gives \resultprune7.txt and \resultprune7.wts. Text that is not
    // a number gives 0 here, and the plan's check, which accepts 0 and up, reports that text.
    const QString n = QString::number(mlp::listNumber(units_).value_or(0));
    RunPlan plan;
    plan.program = "\\netshrink.exe";
    plan.check = [this] {
        return mlp::wholeNumberProblem(units_, "The number of hidden units", 0);
    };
    // The job carries the units exactly as typed (trimmed), while the copy names use the parsed
    // number.
    plan.job = JobText().path(data_).path(weights_).text(units);
    plan.hourglass = true;
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    plan.refusals = pruningRefusals();
    plan.atEnd.statusPrefix = "Training Data is:  ";
    // The status shows the pruning dialog's current training field, not the data_ path this dialog
    // received.
    plan.atEnd.dataPath = pruning_.trainingData();
    plan.atEnd.graph = GraphButton::ShownEnabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.plotCaptions = pruningCaptions();
    plan.atEnd.copies = {{"result.txt", "\\resultprune" + n + ".txt"},
                         {"resultprune.wts", "\\resultprune" + n + ".wts"}};
    startRun(plan);
}

void SaveWeightsDialog::saveDone(RunOutcome outcome, int value) {
    // A -2 refusal brings the pruning dialog forward, not this one.
    if (outcome == RunOutcome::Refused && value == -2) pruning_.show();
    if (outcome != RunOutcome::Ended) return;
    // Only an Ended run closes the dialog; refusals and stops leave it open so the user can try
    // another count.
    close();
}

}  // namespace tarnova
