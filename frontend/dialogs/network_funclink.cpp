/*
 * Builds the three functional link dialogs: training (polynet), testing (polyscore) and processing
 * (polyapply). Each constructor creates its fields and lays them out in a network field grid, with
 * Help, Start and Close underneath. It then registers the inputs and the cancel button and
 * connects Start to start(). start() reads the fields and fills a RunPlan with the program, a
 * check that returns the first error message or an empty string, the job lines, a confirmation
 * question, the wait mode, and what to report and copy when the run ends. It then hands the plan
 * to startRun.
 */
#include "frontend/dialogs/network_funclink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/network_fields.h"

namespace tarnova {

namespace {
// Help file opened by all three dialogs, passed to helpButton with its leading backslash.
const char* kHelp = "\\FUNCTIONAL_HELP.TXT";
}

// --- training ---

FuncLinkTrainingDialog::FuncLinkTrainingDialog(Main& main)
    : ToolDialog(main, "FormForpolynet", "polynet Training") {
    trainingFile = new QLineEdit;
    QPushButton* browse = browseButton(trainingFile, network::kPatternFilter);
    // numberList gets the bounds 1 and 50 for both counts; the degree list gets 1 and 3.
    inputs = network::numberList(1, 50);
    outputs = network::numberList(1, 50);
    degree = network::numberList(1, 3);
    QPushButton* help = helpButton(kHelp);
    startButton = button("Start");
    closeButton = cancelButton();

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, fieldLabel("Training Data File"), trainingFile, browse);
    network::addField(grid, fieldLabel("Number of Inputs"), inputs);
    network::addField(grid, fieldLabel("Number of outputs"), outputs);
    network::addField(grid, fieldLabel("Degree of the Network"), degree);
    // Help, Start and Close share one row under the fields, in that order.
    network::addButtonRow(grid, {help, startButton, closeButton});

    // The close button is not in this list; it is registered on its own as the cancel button.
    controls().addInputs({trainingFile, browse, inputs, outputs, degree, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FuncLinkTrainingDialog::start);
}

void FuncLinkTrainingDialog::start() {
    const QString path = chosenWithBrowse(trainingFile);
    // This order matters: the names array in check and the three integers in the job follow it,
    // inputs first and degree last.
    const QComboBox* lists[] = {inputs, outputs, degree};
    RunPlan plan;
    plan.program = "\\polynet.exe";
    plan.deleteJobFile = true;
    // The lambda copies path and the three combo pointers, so it reads the lists' text when it
    // runs, not when start was called. The first message returned wins, and an empty string means
    // every field passed.
    plan.check = [path, lists] {
        if (path.isEmpty()) return QString("You must Select the Data File you want to train!");
        // A blank list, for example outputs left empty, gets the shared message before any number
        // is looked at.
        for (const QComboBox* list : lists)
            if (list->currentText().trimmed().isEmpty())
                return QString("Please input the No. of Input/Output/Start and Stop Modules!");
        const QString names[] = {"Number of Inputs", "Number of outputs", "Degree of the Network"};
        // Index i pairs lists[i] with names[i], so a non-number in the third list is reported as
        // "Degree of the Network".
        for (int i = 0; i < 3; ++i)
            if (!network::listNumber(lists[i]))
                return network::notANumberMessage(names[i], lists[i]->currentText());
        return QString();
    };
    JobText job;
    // Only the training path is written in quoted form; testing and processing use path's default.
    job.path(path, JobForm::Quoted);
    // The job is built before check has run, so value_or(0) supplies 0 for any list that check
    // would reject. Three integers follow the path: inputs, outputs, degree.
    for (const QComboBox* list : lists) job.integer(network::listNumber(list).value_or(0));
    plan.job = job;
    plan.confirmation = "Are you sure you want to start training?";
    // The status bar, "Exit" and "Show Graph" stay as they are.
    plan.hideMainButtons = false;
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    // The end of the run is matched against the value -3; testing and processing leave plan.end
    // unset.
    plan.end = EndValue::equals(-3);
    plan.atEnd.showExit = false;
    plan.atEnd.report = "result.txt";
    // Two files are copied: the report and weights1.wts, each under its own name.
    plan.atEnd.copies = {{"result.txt", "\\resultpolynettrain.txt"},
                         {"weights1.wts", "\\polynettrainwts.wts"}};
    startRun(plan);
}

// --- testing ---

FuncLinkTestingDialog::FuncLinkTestingDialog(Main& main)
    : ToolDialog(main, "FormForpolyscore", "polynet Testing Program") {
    inputFile = new QLineEdit;
    weightsFile = new QLineEdit;
    QPushButton* browseInput = browseButton(
        inputFile, "Text Files (*.txt)|*.txt|Training Files (*.tra)|*.tra|All Files(*.*)|*.*");
    QPushButton* browseWeights =
        browseButton(weightsFile, "Text File(*.wts)|*.wts|All Files (*.*)|*.*");
    QPushButton* help = helpButton(kHelp);
    startButton = button("Start");
    closeButton = cancelButton();

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, fieldLabel("Input File"), inputFile, browseInput);
    network::addField(grid, fieldLabel("Weights File"), weightsFile, browseWeights);
    network::addButtonRow(grid, {help, startButton, closeButton});

    controls().addInputs({inputFile, browseInput, weightsFile, browseWeights, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FuncLinkTestingDialog::start);
}

void FuncLinkTestingDialog::start() {
    // The paths go into the job as typed, blanks around them included.
    const QString input = inputFile->text();
    const QString weights = weightsFile->text();
    RunPlan plan;
    plan.program = "\\polyscore.exe";
    plan.deleteJobFile = true;
    plan.check = [input, weights] {
        // The check trims, so a field holding only blanks is refused even though the job would
        // carry the blanks.
        if (input.trimmed().isEmpty())
            return QString("You must Select the Data File you want to test!");
        if (weights.trimmed().isEmpty())
            return QString("You must Select the Weights File you want to use!");
        return QString();
    };
    // Two lines only, the data path and then the weights path, with no counts.
    plan.job = JobText().path(input).path(weights);
    plan.confirmation = "Are you sure you want to start testing?";
    plan.hideMainButtons = false;
    plan.hourglass = true;
    // A blocking wait, unlike training's Responsive one.
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    plan.atEnd.showExit = false;
    plan.atEnd.report = "result.txt";
    plan.atEnd.copies = {{"result.txt", "\\resultpolyscore.txt"}};
    startRun(plan);
}

// --- processing ---

FuncLinkProcessingDialog::FuncLinkProcessingDialog(Main& main)
    : ToolDialog(main, "FormForpolyapply", "Processing the data by a trained polynet") {
    dataFile = new QLineEdit;
    weightsFile = new QLineEdit;
    desiredOutputs = network::yesNoList();
    QPushButton* browseData = browseButton(
        dataFile, "Text Files (*.txt)|*.txt|Training Files (*.tra)|*.tra|All Files (*.*)|*.*");
    QPushButton* browseWeights = browseButton(weightsFile, network::kWeightsFilter);
    QPushButton* help = helpButton(kHelp);
    startButton = button("Start");
    closeButton = cancelButton();

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, fieldLabel("Data File"), dataFile, browseData);
    network::addField(grid, fieldLabel("Weights File"), weightsFile, browseWeights);
    network::addField(grid, fieldLabel("Does this data have desired output(s)?"), desiredOutputs);
    network::addButtonRow(grid, {help, startButton, closeButton});

    controls().addInputs(
        {dataFile, browseData, weightsFile, browseWeights, desiredOutputs, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FuncLinkProcessingDialog::start);
}

void FuncLinkProcessingDialog::start() {
    // Trimmed once here, so the check, the job and the status line all see the same path.
    const QString dataPath = dataFile->text().trimmed();
    const QString weights = weightsFile->text().trimmed();
    const QString desired = desiredOutputs->currentText();
    RunPlan plan;
    plan.program = "\\polyapply.exe";
    plan.deleteJobFile = true;
    plan.check = [dataPath, weights, desired] {
        if (dataPath.isEmpty()) return QString("You must Select the Data File you want to test!");
        if (weights.isEmpty()) return QString("You must Select the Weights File you want to use!");
        // The combo text is empty only when nothing is chosen; anything other than the exact text
        // "Yes" becomes 0 in the job.
        if (desired.isEmpty()) return QString("You must input if the data has desired output!");
        return QString();
    };
    plan.job = JobText().path(dataPath).path(weights).integer(desired == "Yes" ? 1 : 0);
    plan.confirmation = "Are you sure you want to start processing?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 500;
    // At the end the status line shows this prefix followed by dataPath, and Show Graph is left
    // shown but disabled.
    plan.atEnd.statusPrefix = "The Data is:  ";
    plan.atEnd.dataPath = dataPath;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.copies = {{"result.txt", "\\resultpolyapply.txt"}};
    startRun(plan);
}

}  // namespace tarnova
