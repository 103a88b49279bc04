/*
 * Feature selection dialog. It takes a pattern file and the counts of inputs and outputs, writes
 * them with a fixed cluster count into a job for inputrank, and reports and copies
 * resultinputrank.txt when the run ends. Its close button is wired to closeDialog, which depends
 * on the edition and on the button's current text.
 */
#include "frontend/dialogs/networks/featureselection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/networks/shared.h"
#include "frontend/shell/edition.h"

namespace tarnova {

namespace {
// inputrank fits one network with this many clusters to start with.
const char* kClusters = "30";
}  // namespace

FeatureSelectionDialog::FeatureSelectionDialog(Main& main)
    : ToolDialog(main, "inputrankfrm", "Feature Selection") {
    // dataField returns the line edit together with its browse button; both go into addInputs.
    const form::PathField input = form::dataField(*this, form::kPatternFilter, network::kPathWidth);
    inputFile = input.box;
    inputs = form::numberList(1, 200);
    outputs = form::numberList(1, 200);
    QPushButton* help = helpButton("\\DATA_FEATURE_HELP.TXT");
    startButton = button("Start");
    // A plain button labelled Cancel rather than cancelButton(), so its click goes through
    // closeDialog below.
    closeButton = button("Cancel");

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, "Input File", input);
    network::addField(grid, "Number of Inputs", inputs);
    network::addField(grid, "Number of Outputs", outputs);
    network::addButtonRow(grid, {help, startButton, closeButton});

    controls().addInputs({inputFile, input.browse, inputs, outputs, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FeatureSelectionDialog::start);
    connect(closeButton, &QPushButton::clicked, this, &FeatureSelectionDialog::closeDialog);
}

void FeatureSelectionDialog::closeDialog() {
    // There are three outcomes. An edition without cancelBecomesClose shows the main window.
    // Otherwise, if the button still reads Cancel and no run report is showing, results and title
    // are cleared. In every case the dialog then closes.
    if (!edition().cancelBecomesClose) {
        // The edition whose "Cancel" never changes only closes and shows the main window.
        mainWindow().showMainWindow();
    } else if (closeButton->text() == "Cancel" && !mainWindow().showsRunReport()) {
        mainWindow().clearResults();
        mainWindow().setTitle(QString());
    }
    close();
}

void FeatureSelectionDialog::start() {
    RunPlan plan;
    plan.program = "\\inputrank.exe";
    // Captures this, so the fields are read when the check runs, not when Start was pressed.
    plan.check = [this] {
        // A blank in any of the three gives one shared message before any number is tested.
        if (form::isBlank(inputFile->text()) || form::isBlank(inputs) || form::isBlank(outputs))
            return QString("Please enter the data in all the fields");
        if (!form::positiveNumber(inputs))
            return form::notANumberMessage("Number of Inputs", inputs->currentText());
        if (!form::positiveNumber(outputs))
            return form::notANumberMessage("Number of Outputs", outputs->currentText());
        return QString();
    };
    // Every line as the user left it; the tool reads them as tokens.
    plan.job = JobText()
                   .path(form::path(inputFile))
                   .text(inputs->currentText())
                   .text(outputs->currentText())
                   .text(kClusters);
    plan.initialFlag = "1";
    plan.hideMainButtons = false;
    plan.wait = WaitKind::PerTick;
    plan.intervalMs = 100;
    plan.atEnd.showMainWindow = false;
    form::showDataFile(plan, form::kTrainingDataStatus, form::path(inputFile),
                       GraphButton::Unchanged);
    plan.atEnd.copies = {{"resultinputrank.txt", "\\resultinputrank.txt"}};
    // The report and the copied file are both resultinputrank.txt.
    plan.atEnd.report = "resultinputrank.txt";
    startRun(plan);
}

}  // namespace tarnova
