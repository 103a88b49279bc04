/*
 * Runs mlptrain for the OWO_HWO dialog with a training file chosen with Browse and four numbers
 * taken from editable lists: inputs, outputs, hidden units and iterations. check runs three passes
 * in order: every list filled, each holding a whole number of at least 1, and hidden units no more
 * than kMostHiddenUnits. startTraining sends the parsed numbers and uses the iteration count as
 * the maximum of the progress window.
 */
#include "frontend/dialogs/mlp_training.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/mlp_common.h"

namespace tarnova {

namespace {
// Bounds both the hidden-unit list's items and typed values, through check. The message there
// spells out 10, so changing this also means changing that text.
constexpr int kMostHiddenUnits = 10;
}

MlpTrainingDialog::MlpTrainingDialog(Main& main) : ToolDialog(main, "MlpOWO_HWO", "OWO_HWO") {
    data_ = mlp::fileBox();
    data_->setObjectName("DataForOWO_HWO");
    inputs_ = mlp::numberList(1, 50);
    inputs_->setObjectName("ComboForInput");
    outputs_ = mlp::numberList(1, 50);
    outputs_->setObjectName("ComboForOutput");
    hidden_ = mlp::numberList(1, kMostHiddenUnits);
    hidden_->setObjectName("ComboForHidden");
    iterations_ = mlp::numberList(1, 50);
    iterations_->setObjectName("ComboForIteration");

    QPushButton* browse = browseButton(data_, mlp::kPatternFilter);
    QPushButton* help = helpButton("\\MULTILAYER_FAST_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    mlp::addRow(grid, 0, fieldLabel("Input File"), data_, browse);
    mlp::addRow(grid, 1, fieldLabel("Number of Inputs"), inputs_);
    mlp::addRow(grid, 2, fieldLabel("Number of Outputs"), outputs_);
    mlp::addRow(grid, 3, fieldLabel("Number of Hidden Units"), hidden_);
    mlp::addRow(grid, 4, fieldLabel("Number of Iterations"), iterations_);
    mlp::layOut(this, grid, {help, start, cancel});

    controls().addInputs({data_, browse, inputs_, outputs_, hidden_, iterations_, help, start});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpTrainingDialog::startTraining);
}

QString MlpTrainingDialog::check() const {
    // Only a file chosen with Browse is trained on: a typed name is not taken.
    if (chosenWithBrowse(data_).isEmpty())
        return "You must Select the Data File you want to train!";
    // The first empty list stops the check with one shared message, whichever list it is.
    for (const QComboBox* list : {inputs_, outputs_, hidden_, iterations_})
        if (mlp::listIsEmpty(list)) return "Please input the No. of Input/Output/Hidden unit";
    const std::pair<const QComboBox*, QString> numbers[] = {{inputs_, "Number of Inputs"},
                                                            {outputs_, "Number of Outputs"},
                                                            {hidden_, "Number of Hidden Units"},
                                                            {iterations_, "Number of Iterations"}};
    for (const auto& [list, caption] : numbers)
        if (QString problem = mlp::wholeNumberProblem(list, caption); !problem.isEmpty())
            return problem;
    // listNumber has a value here, because the loop above returned for any list without one. A
    // typed "25" parses and is at least 1, so it is caught only here.
    if (*mlp::listNumber(hidden_) > kMostHiddenUnits)
        return "Number of Hidden units is Limited to 10";
    return {};
}

void MlpTrainingDialog::startTraining() {
    const QString dataPath = chosenWithBrowse(data_).trimmed();
    // The count is used twice, in the job and as the progress maximum: 20 iterations give a
    // progress range that ends at 20.
    const int iterations = mlp::listNumber(iterations_).value_or(0);
    RunPlan plan;
    plan.program = "\\mlptrain.exe";
    plan.check = [this] { return check(); };
    plan.job = JobText()
                   .path(dataPath)
                   .integer(mlp::listNumber(inputs_).value_or(0))
                   .integer(mlp::listNumber(outputs_).value_or(0))
                   .integer(mlp::listNumber(hidden_).value_or(0))
                   .integer(iterations);
    plan.confirmation = "Are you sure you want to start training?";
    plan.wait = WaitKind::ProgressWindow;
    plan.progress = ProgressKind::Iterations;
    plan.progressMaximum = iterations;
    plan.atEnd.statusPrefix = "Training Data is:  ";
    plan.atEnd.dataPath = dataPath;
    plan.atEnd.graph = GraphButton::ShownEnabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.deleteFlag = true;
    // Default captions, unlike the explicit captions of the pruning runs.
    plan.atEnd.plotCaptions = MsePlotCaptions{};
    // Both the trained weights and the report are kept under fixed names, and each run replaces
    // them.
    plan.atEnd.copies = {{"result.wts", "\\resultmlptrain.wts"},
                         {"result.txt", "\\resultmlptrain.txt"}};
    startRun(plan);
}

}  // namespace tarnova
