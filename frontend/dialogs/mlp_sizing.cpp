/*
 * Runs netwidth to size an MLP from a training file picked with Browse and the numbers of inputs
 * and outputs. check makes sure the file is set, that both lists are filled, and that each holds a
 * whole number of at least 1. startSizing then builds a job from the file, both counts, 12 and 1,
 * and waits in a progress window of the NetWidth kind. At the end, result.txt is copied to
 * netwidthresult.txt and the graph is marked as the sizing graph.
 */
#include "frontend/dialogs/mlp_sizing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/mlp_common.h"

namespace tarnova {

MlpSizingDialog::MlpSizingDialog(Main& main) : ToolDialog(main, "FormSizingMlp", "Sizing MLP") {
    data_ = mlp::fileBox();
    data_->setObjectName("TrainingFile");
    inputs_ = mlp::numberList(1, 50);
    inputs_->setObjectName("Inputs");
    outputs_ = mlp::numberList(1, 50);
    outputs_->setObjectName("Outputs");

    QPushButton* browse = browseButton(data_, mlp::kPatternFilter);
    QPushButton* help = helpButton("\\MULTILAYER_SIZING_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    mlp::addRow(grid, 0, fieldLabel("Training File"), data_, browse);
    mlp::addRow(grid, 1, fieldLabel("Number of the Inputs"), inputs_);
    mlp::addRow(grid, 2, fieldLabel("Number of the Outputs"), outputs_);
    mlp::layOut(this, grid, {help, start, cancel});

    controls().addInputs({data_, browse, inputs_, outputs_, help, start});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpSizingDialog::startSizing);
}

QString MlpSizingDialog::check() const {
    // The check and startSizing read the path in the same way, so the path that is checked is the
    // one the job sends.
    if (chosenWithBrowse(data_).isEmpty())
        return "You must Select the Data File you want to train!";
    // Empty lists get one shared message before any parsing, so wholeNumberProblem below only
    // reports text that is present but is not a number of at least 1, such as "abc" or "0".
    if (mlp::listIsEmpty(inputs_) || mlp::listIsEmpty(outputs_))
        return "Please input the No. of Input/Output!";
    if (QString problem = mlp::wholeNumberProblem(inputs_, "Number of the Inputs");
        !problem.isEmpty())
        return problem;
    return mlp::wholeNumberProblem(outputs_, "Number of the Outputs");
}

void MlpSizingDialog::startSizing() {
    const QString dataPath = chosenWithBrowse(data_).trimmed();
    RunPlan plan;
    plan.program = "\\netwidth.exe";
    plan.deleteJobFile = true;
    plan.check = [this] { return check(); };
    // Twelve modules to start from, pruned down to one.
    plan.job = JobText()
                   .path(dataPath)
                   .integer(mlp::listNumber(inputs_).value_or(0))
                   .integer(mlp::listNumber(outputs_).value_or(0))
                   .text("12")
                   .integer(1);
    plan.confirmation = "Are you sure you want to start training?";
    // A ProgressWindow wait sets no intervalMs here, unlike the Responsive and Blocking plans of
    // the other MLP dialogs.
    plan.wait = WaitKind::ProgressWindow;
    plan.progress = ProgressKind::NetWidth;
    plan.atEnd.statusPrefix = "Training Data is:  ";
    plan.atEnd.dataPath = dataPath;
    plan.atEnd.graph = GraphButton::ShownEnabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.deleteFlag = true;
    plan.atEnd.markSizingGraph = true;
    plan.atEnd.copies = {{"result.txt", "\\netwidthresult.txt"}};
    startRun(plan);
}

}  // namespace tarnova
