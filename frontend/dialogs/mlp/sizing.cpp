/*
 * Builds the MLP sizing dialog: a training file plus input and output counts picked from lists of
 * 1 to 50, which check validates through the plan's check hook. startSizing writes a job of the
 * file, the two counts, the starting module count and a final 1, and hands it to netwidth through
 * a training run plan. At the end the plan marks the sizing graph and copies the result file to
 * netwidthresult.txt, and the run is started with a test of the file against the chosen counts.
 */
#include "frontend/dialogs/mlp/sizing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/form.h"
#include "frontend/dialogs/limits.h"

namespace tarnova {

MlpSizingDialog::MlpSizingDialog(Main& main) : ToolDialog(main, "FormSizingMlp", "Sizing MLP") {
    const form::PathField dataField = form::dataField(*this, form::kPatternFilter);
    data_ = dataField.box;
    data_->setObjectName("TrainingFile");
    inputs_ = form::numberList(1, 50);
    inputs_->setObjectName("Inputs");
    outputs_ = form::numberList(1, 50);
    outputs_->setObjectName("Outputs");

    QPushButton* help = helpButton("\\MULTILAYER_SIZING_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Training File", dataField);
    form::addRow(grid, 1, "Number of the Inputs", inputs_, nullptr, form::Place::ListAtLeft);
    form::addRow(grid, 2, "Number of the Outputs", outputs_, nullptr, form::Place::ListAtLeft);
    form::stack(this, grid, form::buttonRow({}, {help, start, cancel}), form::Frame::None, 12);

    // Every field and button except Cancel is listed as an input; Cancel is registered on its own
    // on the next line.
    controls().addInputs({data_, dataField.browse, inputs_, outputs_, help, start});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &MlpSizingDialog::startSizing);
}

// Returns the first problem as text, or an empty string when all pass: a missing file, then a
// blank list, then each count through atLeastProblem.
QString MlpSizingDialog::check() const {
    if (form::path(data_).isEmpty()) return form::kNoTrainingData;
    if (form::isBlank(inputs_) || form::isBlank(outputs_))
        return "Please input the No. of Input/Output!";
    if (QString problem = form::atLeastProblem(inputs_, "Number of the Inputs"); !problem.isEmpty())
        return problem;
    return form::atLeastProblem(outputs_, "Number of the Outputs");
}

void MlpSizingDialog::startSizing() {
    const QString dataPath = form::path(data_);
    // Where the training dialog passes its iteration count, netwidth gets 0.
    RunPlan plan = form::trainingRun("\\netwidth.exe", ProgressKind::NetWidth, 0, dataPath);
    plan.deleteJobFile = true;
    plan.check = [this] { return check(); };
    // The modules to start from, pruned down to one.
    plan.job = JobText()
                   .path(dataPath)
                   .integer(form::number(inputs_))
                   .integer(form::number(outputs_))
                   .text(QString::number(limits::kSizingModules))
                   .integer(1);
    plan.atEnd.markSizingGraph = true;
    plan.atEnd.copies = {{form::kResultFile, "\\netwidthresult.txt"}};
    // The lambda reads both lists when it is called, while dataPath stays as it was when Start was
    // pressed.
    startRun(plan, {}, [this, dataPath] {
        return form::inputsAndOutputsFit(this, dataPath, inputs_, outputs_);
    });
}

}  // namespace tarnova
