/*
 * Builds the functional link dialogs for training, testing and processing, using the form helpers
 * for fields, messages and shared plan settings. Each start() reads the fields and sets a check
 * that returns the first problem message or an empty string. It writes the job lines and passes
 * the plan to startRun with a further check of the data against the chosen counts or the weights
 * file. Training writes the quoted path and three integers, and testing writes two paths.
 * Processing adds 1 or 0 for the desired-output answer and offers diagnostics after its runs.
 */
#include "frontend/dialogs/networks/funclink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/networks/shared.h"

namespace tarnova {

namespace {
// Help file opened by each of the three dialogs.
const char* kHelp = "\\FUNCTIONAL_HELP.TXT";
}

// --- training ---

FuncLinkTrainingDialog::FuncLinkTrainingDialog(Main& main)
    : ToolDialog(main, "FormForpolynet", "polynet Training") {
    // dataField bundles the line edit with its browse button; only the box is kept as a member.
    const form::PathField training =
        form::dataField(*this, form::kPatternFilter, network::kPathWidth);
    trainingFile = training.box;
    inputs = form::numberList(1, 50);
    outputs = form::numberList(1, 50);
    degree = form::numberList(1, 3);
    QPushButton* help = helpButton(kHelp);
    startButton = button("Start");
    closeButton = cancelButton();

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, "Training Data File", training);
    network::addField(grid, "Number of Inputs", inputs);
    network::addField(grid, "Number of outputs", outputs);
    network::addField(grid, "Degree of the Network", degree);
    network::addButtonRow(grid, {help, startButton, closeButton});

    controls().addInputs(
        {trainingFile, training.browse, inputs, outputs, degree, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FuncLinkTrainingDialog::start);
}

void FuncLinkTrainingDialog::start() {
    const QString path = form::path(trainingFile);
    // Each list is paired with the label its error message uses; the same order gives the job's
    // three integers.
    const std::pair<const QComboBox*, QString> lists[] = {{inputs, "Number of Inputs"},
                                                          {outputs, "Number of outputs"},
                                                          {degree, "Degree of the Network"}};
    RunPlan plan;
    plan.program = "\\polynet.exe";
    plan.deleteJobFile = true;
    plan.check = [path, lists] {
        if (path.isEmpty()) return form::kNoTrainingData;
        // All three lists are checked for blanks before any number test. So inputs "abc" with
        // outputs left empty gives the blank message, not the not-a-number one.
        for (const auto& [list, name] : lists)
            if (form::isBlank(list))
                return QString("Please input the No. of Input/Output/Start and Stop Modules!");
        for (const auto& [list, name] : lists)
            if (!form::positiveNumber(list))
                return form::notANumberMessage(name, list->currentText());
        return QString();
    };
    JobText job;
    job.path(path, JobForm::Quoted);
    // The numbers go in list order after the quoted path: inputs, outputs, degree.
    for (const auto& [list, name] : lists) job.integer(form::number(list));
    plan.job = job;
    plan.confirmation = form::kAskTraining;
    // "Exit" stays as it is; this run has no plot.
    plan.hideMainButtons = false;
    // The status line shows the training file, and Show Graph is left as it is.
    form::showDataFile(plan, form::kTrainingDataStatus, path, GraphButton::Unchanged);
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    plan.end = EndValue::equals(-3);
    plan.atEnd.showExit = false;
    plan.atEnd.report = form::kResultFile;
    plan.atEnd.copies = {{form::kResultFile, "\\resultpolynettrain.txt"},
                         {"weights1.wts", "\\polynettrainwts.wts"}};
    // The third argument is a further check that the file suits the chosen input and output
    // counts; it reads both lists at the time it runs.
    startRun(plan, {},
             [this, path] { return form::inputsAndOutputsFit(this, path, inputs, outputs); });
}

// --- testing ---

FuncLinkTestingDialog::FuncLinkTestingDialog(Main& main)
    : ToolDialog(main, "FormForpolyscore", "polynet Testing Program") {
    const form::PathField input = form::dataField(*this, form::kPatternFilter, network::kPathWidth);
    const form::PathField weights =
        form::pathField(*this, form::kPolyscoreWeightsFilter, network::kPathWidth);
    inputFile = input.box;
    weightsFile = weights.box;
    QPushButton* help = helpButton(kHelp);
    startButton = button("Start");
    closeButton = cancelButton();

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, "Input File", input);
    network::addField(grid, "Weights File", weights);
    network::addButtonRow(grid, {help, startButton, closeButton});

    controls().addInputs({inputFile, input.browse, weightsFile, weights.browse, help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FuncLinkTestingDialog::start);
}

void FuncLinkTestingDialog::start() {
    const QString input = form::path(inputFile);
    const QString weights = form::path(weightsFile);
    RunPlan plan;
    plan.program = "\\polyscore.exe";
    plan.deleteJobFile = true;
    // testingProblem returns the first missing-path message, or an empty string.
    plan.check = [input, weights] { return form::testingProblem(input, weights); };
    plan.job = JobText().path(input).path(weights);
    plan.confirmation = form::kAskTesting;
    plan.hideMainButtons = false;
    form::showDataFile(plan, form::kTestingDataStatus, input, GraphButton::Unchanged);
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    plan.atEnd.showExit = false;
    plan.atEnd.report = form::kResultFile;
    plan.atEnd.copies = {{form::kResultFile, "\\resultpolyscore.txt"}};
    // Testing always passes true here, where processing passes whether the answer was Yes.
    startRun(plan, {},
             [this, input, weights] { return form::dataFitsNetwork(this, input, weights, true); });
}

// --- processing ---

FuncLinkProcessingDialog::FuncLinkProcessingDialog(Main& main)
    : ToolDialog(main, "FormForpolyapply", "Processing the data by a trained polynet") {
    const form::PathField dataField =
        form::dataField(*this, form::kPatternFilter, network::kPathWidth);
    const form::PathField weights =
        form::pathField(*this, form::kWeightsFilter, network::kPathWidth);
    dataFile = dataField.box;
    weightsFile = weights.box;
    desiredOutputs = form::yesNoList(form::Typing::ChoiceOnly);
    QPushButton* help = helpButton(kHelp);
    startButton = button("Start");
    closeButton = cancelButton();

    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, "Data File", dataField);
    network::addField(grid, "Weights File", weights);
    network::addField(grid, "Does this data have desired output(s)?", desiredOutputs);
    network::addButtonRow(grid, {help, startButton, closeButton});

    controls().addInputs({dataFile, dataField.browse, weightsFile, weights.browse, desiredOutputs,
                          help, startButton});
    controls().setCancelButton(closeButton);
    connect(startButton, &QPushButton::clicked, this, &FuncLinkProcessingDialog::start);
    // The lambda reads the data field each time it is called, so diagnostics follow the path
    // currently typed.
    form::offerDiagnosticsAfterRuns(*this, plots::ResultLayout::Plain,
                                    [this] { return form::path(dataFile); });
}

void FuncLinkProcessingDialog::start() {
    const QString dataPath = dataFile->text().trimmed();
    const QString weights = weightsFile->text().trimmed();
    const QString desired = desiredOutputs->currentText();
    // testingRun sets the shared testing plan: program, 500 ms interval, data status with
    // dataPath, and the copy target for the report.
    RunPlan plan = form::testingRun("\\polyapply.exe", 500, form::kDataStatus, dataPath,
                                    "\\resultpolyapply.txt");
    plan.check = [dataPath, weights, desired] {
        return form::testingProblem(dataPath, weights, desired);
    };
    // yesAsOne turns the answer into the job's third line; the same value sets the flag passed to
    // the fit check below.
    plan.job = JobText().path(dataPath).path(weights).integer(form::yesAsOne(desired));
    plan.confirmation = form::kAskProcessing;
    startRun(plan, {}, [this, dataPath, weights, desired] {
        return form::dataFitsNetwork(this, dataPath, weights, form::yesAsOne(desired) == 1);
    });
}

}  // namespace tarnova
