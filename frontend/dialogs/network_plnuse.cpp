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
    QPushButton* help = helpButton("\\PLN_HELP.TXT");
    startButton = button("Start");
    saveButton = button("Save");
    closeButton = cancelButton();
    save_ = new network::SaveResultButton(*this, saveButton);

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, fieldLabel("Input File"), inputFile, browseInput);
    network::addField(grid, fieldLabel("Weights File"), weightsFile, browseWeights);
    network::addButtonRow(grid, {help, startButton, saveButton, closeButton});

    controls().addInputs({inputFile, browseInput, weightsFile, browseWeights, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &PlnTestingDialog::start);
}

void PlnTestingDialog::start() {
    const QString input = inputFile->text().trimmed();
    const QString weights = weightsFile->text().trimmed();
    ToolRunSpec spec;
    spec.program = "\\pwlscore.exe";
    spec.deleteJobFile = true;
    spec.check = [input, weights] {
        if (input.isEmpty()) return QString("You must Select the Data File you want to test!");
        if (weights.isEmpty()) return QString("You must Select the Weights File you want to use!");
        return QString();
    };
    spec.job = JobText().path(input).path(weights);
    spec.confirmation = "Are you sure you want to start testing?";
    spec.hourglass = true;
    spec.wait = WaitKind::Blocking;
    spec.intervalMs = 500;
    spec.atEnd.statusPrefix = "Testing Data is:  ";
    spec.atEnd.dataPath = input;
    spec.atEnd.graph = GraphButton::ShownDisabled;
    spec.atEnd.report = "result.txt";
    spec.atEnd.deleteFlag = true;
    spec.atEnd.copies = {{"result.txt", "\\testresult.txt"}};
    save_->runStarting();
    startRun(spec);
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
    ToolRunSpec spec;
    spec.program = "\\pwlapply.exe";
    spec.deleteJobFile = true;
    spec.check = [input, weights, desired] {
        if (input.isEmpty()) return QString("You must Select the Data File you want to test!");
        if (weights.isEmpty()) return QString("You must Select the Weights File you want to use!");
        if (desired.isEmpty()) return QString("You must input if the data has desired output!");
        return QString();
    };
    spec.job = JobText().path(input).path(weights).integer(desired == "Yes" ? 1 : 0);
    spec.confirmation = "Are you sure you want to start processing?";
    spec.hourglass = true;
    // Only "Show Graph" goes away during processing; "Exit" stays.
    spec.hideMainButtons = false;
    spec.wait = WaitKind::Blocking;
    spec.intervalMs = 500;
    spec.atEnd.statusPrefix = "The Data is:  ";
    spec.atEnd.dataPath = input;
    spec.atEnd.graph = GraphButton::ShownDisabled;
    spec.atEnd.report = "result.txt";
    spec.atEnd.copies = {{"result.txt", "\\processresult.txt"}};
    save_->runStarting();
    if (startRun(spec)) mainWindow().showGraphButton()->hide();
}

}  // namespace tarnova
