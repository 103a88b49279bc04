/*
 * Builds the MLP training dialog: a pattern file and four lists for inputs, outputs, hidden units
 * and iterations, which check tests in turn. startTraining reads the iteration count once and uses
 * it both for the run's iteration progress and in the job. The job gives mlptrain the file and
 * then the four counts in that order. At the end the plan draws the MSE graph with default
 * captions and copies result.wts and the result file under resultmlptrain names. The run starts
 * with a test that the file fits the chosen inputs and outputs.
 */
#include "frontend/dialogs/mlp/training.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/form.h"
#include "frontend/dialogs/limits.h"

namespace tarnova {

MlpTrainingDialog::MlpTrainingDialog(Main& main) : ToolDialog(main, "MlpOWO_HWO", "OWO_HWO") {
    const form::PathField dataField = form::dataField(*this, form::kPatternFilter);
    data_ = dataField.box;
    data_->setObjectName("DataForOWO_HWO");
    inputs_ = form::numberList(1, 50);
    inputs_->setObjectName("ComboForInput");
    outputs_ = form::numberList(1, 50);
    outputs_->setObjectName("ComboForOutput");
    // The list stops at kMostHiddenUnits, which is 10, the same bound check enforces, so the
    // offered numbers and the message agree.
    hidden_ = form::numberList(1, limits::kMostHiddenUnits);
    hidden_->setObjectName("ComboForHidden");
    iterations_ = form::numberList(1, 50);
    iterations_->setObjectName("ComboForIteration");

    QPushButton* help = helpButton("\\MULTILAYER_FAST_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Input File", dataField);
    form::addRow(grid, 1, "Number of Inputs", inputs_, nullptr, form::Place::ListAtLeft);
    form::addRow(grid, 2, "Number of Outputs", outputs_, nullptr, form::Place::ListAtLeft);
    form::addRow(grid, 3, "Number of Hidden Units", hidden_, nullptr, form::Place::ListAtLeft);
    form::addRow(grid, 4, "Number of Iterations", iterations_, nullptr, form::Place::ListAtLeft);
    form::stack(this, grid, form::buttonRow({}, {help, start, cancel}), form::Frame::None, 12);

    controls().addInputs(
        {data_, dataField.browse, inputs_, outputs_, hidden_, iterations_, help, start});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpTrainingDialog::startTraining);
}

QString MlpTrainingDialog::check() const {
    if (form::path(data_).isEmpty()) return form::kNoTrainingData;
    // Blank lists are caught before any numeric check, with one message for all four.
    for (const QComboBox* list : {inputs_, outputs_, hidden_, iterations_})
        if (form::isBlank(list)) return "Please input the No. of Input/Output/Hidden unit";
    const std::pair<const QComboBox*, QString> numbers[] = {{inputs_, "Number of Inputs"},
                                                            {outputs_, "Number of Outputs"},
                                                            {hidden_, "Number of Hidden Units"},
                                                            {iterations_, "Number of Iterations"}};
    for (const auto& [list, caption] : numbers)
        if (QString problem = form::atLeastProblem(list, caption); !problem.isEmpty())
            return problem;
    // The bound is tested on the value itself as well: a hidden count of 12 fails here with a
    // message naming 10.
    if (!form::inRange(hidden_, 1, limits::kMostHiddenUnits))
        return "Number of Hidden units is Limited to " + QString::number(limits::kMostHiddenUnits);
    return {};
}

void MlpTrainingDialog::startTraining() {
    const QString dataPath = form::path(data_);
    // Read once so the progress total and the job's last number are the same value.
    const int iterations = form::number(iterations_);
    RunPlan plan =
        form::trainingRun("\\mlptrain.exe", ProgressKind::Iterations, iterations, dataPath);
    plan.check = [this] { return check(); };
    plan.job = JobText()
                   .path(dataPath)
                   .integer(form::number(inputs_))
                   .integer(form::number(outputs_))
                   .integer(form::number(hidden_))
                   .integer(iterations);
    // Default-constructed captions are used here, unlike the titled captions of the pruning run.
    plan.atEnd.plotCaptions = MsePlotCaptions{};
    // Copies both the trained weights and the report, where sizing copies only the report.
    plan.atEnd.copies = {{"result.wts", "\\resultmlptrain.wts"},
                         {form::kResultFile, "\\resultmlptrain.txt"}};
    startRun(plan, {}, [this, dataPath] {
        return form::inputsAndOutputsFit(this, dataPath, inputs_, outputs_);
    });
}

}  // namespace tarnova
