/*
 * Builds the two dialogs that apply a trained piecewise linear network to a pattern file. The
 * testing dialog runs pwlscore; the processing dialog runs pwlapply and also asks whether the data
 * has desired outputs. The base constructor lays out the rows and buttons. Each subclass connects
 * Start to its own start(), which trims both paths, builds a RunPlan, and passes startRun a last
 * check that the data fits the network.
 */
#include "frontend/dialogs/networks/plnuse.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/networks/shared.h"

namespace tarnova {

PlnUseDialog::PlnUseDialog(Main& main, const QString& formName, const QString& caption,
                           const QString& weightsFilter, Desired desired)
    : ToolDialog(main, formName, caption) {
    // Only the processing dialog creates this list; for testing it stays nullptr, and both the
    // layout and the inputs list test for that.
    if (desired == Desired::Asked) desiredOutputs = form::yesNoList(form::Typing::ChoiceOnly);
    const form::PathField input = form::dataField(*this, form::kPatternFilter, network::kPathWidth);
    const form::PathField weights = form::pathField(*this, weightsFilter, network::kPathWidth);
    inputFile = input.box;
    weightsFile = weights.box;
    QPushButton* help = helpButton("\\PLN_HELP.TXT");
    startButton = button("Start");
    saveButton = button("Save");
    closeButton = cancelButton();
    // Besides setting when Save is enabled, this object copies the run's result file when Save is
    // clicked.
    save_ = new network::SaveResultButton(*this, saveButton);

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, "Input File", input);
    network::addField(grid, "Weights File", weights);
    if (desiredOutputs)
        network::addField(grid, "Does this data have desired output(s)?", desiredOutputs);
    network::addButtonRow(grid, {help, startButton, saveButton, closeButton});

    controls().addInputs({inputFile, input.browse, weightsFile, weights.browse});
    if (desiredOutputs) controls().addInputs({desiredOutputs});
    controls().addInputs({help, startButton});
    controls().setCancelButton(closeButton);
}

// --- PlnTest ---

PlnTestingDialog::PlnTestingDialog(Main& main)
    : PlnUseDialog(main, "PlnTest", "PLN Testing Program", form::kWeightsFilter,
                   Desired::NotAsked) {
    connect(startButton, &QPushButton::clicked, this, &PlnTestingDialog::start);
}

void PlnTestingDialog::start() {
    const QString input = inputFile->text().trimmed();
    const QString weights = weightsFile->text().trimmed();
    RunPlan plan = form::testingRun("\\pwlscore.exe", 500, form::kTestingDataStatus, input,
                                    "\\testresult.txt");
    // The check works on the trimmed text captured at this Start, not on the fields as they are
    // later.
    plan.check = [input, weights] { return form::testingProblem(input, weights); };
    plan.job = JobText().path(input).path(weights);
    plan.confirmation = form::kAskTesting;
    plan.atEnd.deleteFlag = true;
    save_->runStarting();
    // Passes true where processing passes whether the answer is yes, so testing data is always
    // taken to have desired outputs.
    startRun(plan, {},
             [this, input, weights] { return form::dataFitsNetwork(this, input, weights, true); });
}

// --- FormForpwlapply ---

PlnProcessingDialog::PlnProcessingDialog(Main& main)
    : PlnUseDialog(main, "FormForpwlapply", "Processing the data by a trained PLN",
                   form::kWeightsFilter, Desired::Asked) {
    connect(startButton, &QPushButton::clicked, this, &PlnProcessingDialog::start);
    form::offerDiagnosticsAfterRuns(*this, plots::ResultLayout::WithModule,
                                    [this] { return form::path(inputFile); });
}

void PlnProcessingDialog::start() {
    const QString input = inputFile->text().trimmed();
    const QString weights = weightsFile->text().trimmed();
    // Never null here, because this dialog is built with Desired::Asked.
    const QString desired = desiredOutputs->currentText();
    RunPlan plan =
        form::testingRun("\\pwlapply.exe", 500, form::kDataStatus, input, "\\processresult.txt");
    plan.check = [input, weights, desired] {
        return form::testingProblem(input, weights, desired);
    };
    // The answer goes into the job text as the integer from yesAsOne.
    plan.job = JobText().path(input).path(weights).integer(form::yesAsOne(desired));
    plan.confirmation = form::kAskProcessing;
    // Only "Show Graph" goes away during processing; "Exit" stays.
    plan.hideMainButtons = false;
    save_->runStarting();
    const bool started = startRun(plan, {}, [this, input, weights, desired] {
        return form::dataFitsNetwork(this, input, weights, form::yesAsOne(desired) == 1);
    });
    // Called only when startRun reports that the run started.
    if (started) mainWindow().prepareForRun(false, true);
}

}  // namespace tarnova
