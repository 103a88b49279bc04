/*
 * Builds the two dialogs for using a trained PLN. Testing runs pwlscore on an input file and a
 * weights file; processing runs pwlapply on the same two files plus a Yes/No answer written as 1
 * or 0. Each constructor lays out the fields, hands its Save button to a
 * network::SaveResultButton, registers the inputs and the cancel button, and wires Start to
 * start(). start() trims both paths and builds a RunPlan whose check returns the first
 * missing-field message. It tells the save helper a run is starting and then passes the plan to
 * startRun.
 */
#include "frontend/dialogs/network_plnuse.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/network_fields.h"

namespace tarnova {

// --- PlnTest ---

PlnTestingDialog::PlnTestingDialog(Main& main)
    : ToolDialog(main, "PlnTest", "PLN Testing Program") {
    inputFile = new QLineEdit;
    weightsFile = new QLineEdit;
    QPushButton* browseInput = browseButton(inputFile, network::kPatternFilter);
    QPushButton* browseWeights = browseButton(weightsFile, network::kPatternFilter);
    // Both PLN dialogs open this same help file.
    QPushButton* help = helpButton("\\PLN_HELP.TXT");
    startButton = button("Start");
    saveButton = button("Save");
    closeButton = cancelButton();
    // save_ is built from this dialog and its Save button; start calls runStarting on it before
    // each run.
    save_ = new network::SaveResultButton(*this, saveButton);

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, fieldLabel("Input File"), inputFile, browseInput);
    network::addField(grid, fieldLabel("Weights File"), weightsFile, browseWeights);
    network::addButtonRow(grid, {help, startButton, saveButton, closeButton});

    // Save and Close are left out of addInputs; Close is registered as the cancel button instead.
    controls().addInputs({inputFile, browseInput, weightsFile, browseWeights, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &PlnTestingDialog::start);
}

void PlnTestingDialog::start() {
    // Trimmed before use, so blanks never reach the check, the job or the status line.
    const QString input = inputFile->text().trimmed();
    const QString weights = weightsFile->text().trimmed();
    RunPlan plan;
    plan.program = "\\pwlscore.exe";
    plan.deleteJobFile = true;
    plan.check = [input, weights] {
        if (input.isEmpty()) return QString("You must Select the Data File you want to test!");
        if (weights.isEmpty()) return QString("You must Select the Weights File you want to use!");
        return QString();
    };
    plan.job = JobText().path(input).path(weights);
    plan.confirmation = "Are you sure you want to start testing?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 500;
    plan.atEnd.statusPrefix = "Testing Data is:  ";
    plan.atEnd.dataPath = input;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    // Of the two PLN dialogs, only the testing run sets deleteFlag.
    plan.atEnd.deleteFlag = true;
    plan.atEnd.copies = {{"result.txt", "\\testresult.txt"}};
    // Called before startRun on every press of Start, including one whose check then fails.
    save_->runStarting();
    startRun(plan);
}

// --- FormForpwlapply ---

PlnProcessingDialog::PlnProcessingDialog(Main& main)
    : ToolDialog(main, "FormForpwlapply", "Processing the data by a trained PLN") {
    inputFile = new QLineEdit;
    weightsFile = new QLineEdit;
    desiredOutputs = network::yesNoList();
    QPushButton* browseInput = browseButton(inputFile, network::kPatternFilter);
    QPushButton* browseWeights = browseButton(weightsFile, network::kWeightsFilter);
    QPushButton* help = helpButton("\\PLN_HELP.TXT");
    startButton = button("Start");
    saveButton = button("Save");
    closeButton = cancelButton();
    save_ = new network::SaveResultButton(*this, saveButton);

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, fieldLabel("Input File"), inputFile, browseInput);
    network::addField(grid, fieldLabel("Weights File"), weightsFile, browseWeights);
    network::addField(grid, fieldLabel("Does this data have desired output(s)?"), desiredOutputs);
    network::addButtonRow(grid, {help, startButton, saveButton, closeButton});

    controls().addInputs(
        {inputFile, browseInput, weightsFile, browseWeights, desiredOutputs, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &PlnProcessingDialog::start);
}

void PlnProcessingDialog::start() {
    const QString input = inputFile->text().trimmed();
    const QString weights = weightsFile->text().trimmed();
    const QString desired = desiredOutputs->currentText();
    RunPlan plan;
    plan.program = "\\pwlapply.exe";
    plan.deleteJobFile = true;
    plan.check = [input, weights, desired] {
        if (input.isEmpty()) return QString("You must Select the Data File you want to test!");
        if (weights.isEmpty()) return QString("You must Select the Weights File you want to use!");
        if (desired.isEmpty()) return QString("You must input if the data has desired output!");
        return QString();
    };
    // Job lines: input path, weights path, then 1 for the exact text "Yes" and 0 for anything
    // else.
    plan.job = JobText().path(input).path(weights).integer(desired == "Yes" ? 1 : 0);
    plan.confirmation = "Are you sure you want to start processing?";
    plan.hourglass = true;
    // Only "Show Graph" goes away during processing; "Exit" stays.
    plan.hideMainButtons = false;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 500;
    plan.atEnd.statusPrefix = "The Data is:  ";
    plan.atEnd.dataPath = input;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.copies = {{"result.txt", "\\processresult.txt"}};
    save_->runStarting();
    // Show Graph is hidden only when startRun returns true; the ShownDisabled end setting governs
    // it after the run.
    if (startRun(plan)) mainWindow().showGraphButton()->hide();
}

}  // namespace tarnova
