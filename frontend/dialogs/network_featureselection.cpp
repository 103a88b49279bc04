/*
 * Runs inputrank to rank input features, using an input file and counts of inputs and outputs
 * taken from network number lists. The run leaves the main window's buttons in place, and the main
 * window is not shown at the end. Cancel goes through closeDialog, whose effect depends on the
 * edition and on the button's current text.
 */
#include "frontend/dialogs/network_featureselection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/network_fields.h"
#include "frontend/shell/edition.h"

namespace tarnova {

namespace {
// inputrank fits one network with this many clusters to start with.
const char* kClusters = "30";
}  // namespace

FeatureSelectionDialog::FeatureSelectionDialog(Main& main)
    : ToolDialog(main, "inputrankfrm", "Feature Selection") {
    inputFile = new QLineEdit;
    QPushButton* browse = browseButton(
        inputFile, "Training Files (*.tra)|*.tra|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    // The lists offer 1..200, but a typed number of at least 1 is also accepted.
    inputs = network::numberList(1, 200);
    outputs = network::numberList(1, 200);
    QPushButton* help = helpButton("\\DATA_FEATURE_HELP.TXT");
    startButton = button("Start");
    closeButton = button("Cancel");

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, fieldLabel("Input File"), inputFile, browse);
    network::addField(grid, fieldLabel("Number of Inputs"), inputs);
    network::addField(grid, fieldLabel("Number of Outputs"), outputs);
    network::addButtonRow(grid, {help, startButton, closeButton});

    controls().addInputs({inputFile, browse, inputs, outputs, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FeatureSelectionDialog::start);
    connect(closeButton, &QPushButton::clicked, this, &FeatureSelectionDialog::closeDialog);
}

void FeatureSelectionDialog::closeDialog() {
    // When cancelBecomesClose is set, the results and title are cleared only while the button
    // still reads "Cancel"; any other text just closes the dialog.
    if (!edition().cancelBecomesClose) {
        // The edition whose "Cancel" never changes only closes and shows the main window.
        mainWindow().showMainWindow();
    } else if (closeButton->text() == "Cancel") {
        mainWindow().clearResults();
        mainWindow().setTitle(QString());
    }
    close();
}

void FeatureSelectionDialog::start() {
    RunPlan plan;
    plan.program = "\\inputrank.exe";
    plan.check = [this] {
        // Empty fields are caught first, so notANumberMessage only reports text that is present.
        // Because network::listNumber requires at least 1, "0" also gets that message.
        if (inputFile->text().trimmed().isEmpty() || inputs->currentText().trimmed().isEmpty() ||
            outputs->currentText().trimmed().isEmpty())
            return QString("Please enter the data in all the fields");
        if (!network::listNumber(inputs))
            return network::notANumberMessage("Number of Inputs", inputs->currentText());
        if (!network::listNumber(outputs))
            return network::notANumberMessage("Number of Outputs", outputs->currentText());
        return QString();
    };
    // Every line as the user left it; the tool reads them as tokens.
    plan.job = JobText()
                   .path(inputFile->text())
                   .text(inputs->currentText())
                   .text(outputs->currentText())
                   .text(kClusters);
    // This dialog starts its run with the flag set to "1", where MLP processing uses "0".
    plan.initialFlag = "1";
    plan.hideMainButtons = false;
    plan.wait = WaitKind::PerTick;
    plan.intervalMs = 100;
    plan.atEnd.showMainWindow = false;
    plan.atEnd.copies = {{"resultinputrank.txt", "\\resultinputrank.txt"}};
    // The report is read under the same scratch name that is copied out.
    plan.atEnd.report = "resultinputrank.txt";
    startRun(plan);
}

}  // namespace tarnova
