/*
 * Collects an input file, a column count, two destination names and a training percentage, and
 * runs split.exe on them. start() checks the fields in the plan's check lambda and writes the job.
 * The job holds the data file, the column count, the training name plus ".tra", the testing name
 * plus ".tes" and the ratio as a fraction. The dialog hides when startRun accepts the plan. The
 * done connection made in the constructor shows it again only when the run ends Stopped.
 */
#include "frontend/dialogs/utility_split.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/dialogs/utility_common.h"

namespace tarnova {

namespace {

// The destination boxes start with these texts; a box still holding one names no file.
const QString kTrainingPlaceholder = "[Training data]";
const QString kTestingPlaceholder = "[Testing data]";

// A destination counts as unnamed when it is empty after trimming or still equals its placeholder.
// For example, the initial text " [Training data]" trims to "[Training data]" and so names no
// file.
bool namesNoFile(const QString& trimmed, const QString& placeholder) {
    return trimmed.isEmpty() || trimmed == placeholder;
}

}  // namespace

// The leading spaces in the initial texts are dropped by trimmed() in start(). An untouched input_
// (" ") therefore counts as empty and gives the data file message.
SplitDialog::SplitDialog(Main& main)
    : UtilityDialog(main, "FormForSplit", "Split a File to Training and Testing Data"),
      input_(new QLineEdit(" ")),
      columns_(numberList(100, "0")),
      training_(new QLineEdit(" " + kTrainingPlaceholder)),
      testing_(new QLineEdit(" " + kTestingPlaceholder)),
      ratio_(numberList(100, "0")) {
    input_->setObjectName("inputFile");
    columns_->setObjectName("columns");
    training_->setObjectName("trainingFile");
    testing_->setObjectName("testingFile");
    ratio_->setObjectName("ratio");
    input_->setMinimumWidth(320);
    QPushButton* browseInput = browseButton(input_, kUtilityFilter);
    QPushButton* browseTraining = browseButton(training_, kUtilityFilter);
    QPushButton* browseTesting = browseButton(testing_, kUtilityFilter);
    browseTraining->setObjectName("browseTraining");
    browseTesting->setObjectName("browseTesting");
    QPushButton* help = helpButton("\\UTILITIES_HELP.TXT");
    QPushButton* ok = button("OK");
    QPushButton* cancel = cancelButton();
    setCancel(cancel);

    auto* destinations = new QGroupBox("Two Destination File Names");
    auto* destinationGrid = new QGridLayout(destinations);
    destinationGrid->addWidget(training_, 0, 0);
    destinationGrid->addWidget(browseTraining, 0, 1);
    destinationGrid->addWidget(testing_, 1, 0);
    destinationGrid->addWidget(browseTesting, 1, 1);

    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout;
    addRow(grid, 0, fieldLabel("Input File"), input_, browseInput);
    addRow(grid, 1, fieldLabel("Number of Columns"), columns_);
    grid->addWidget(destinations, 2, 0, 1, 3);
    addRow(grid, 3, fieldLabel("Ratio of the Training data: %"), ratio_);
    auto* buttons = buttonRow(help, {ok, cancel});
    auto* inside = new QVBoxLayout(frame);
    inside->addLayout(grid);
    inside->addLayout(buttons);
    auto* layout = new QVBoxLayout;
    layout->addWidget(frame);
    setFixedLayout(layout);

    controls().addInputs({frame});
    controls().setCancelButton(cancel);
    connect(ok, &QPushButton::clicked, this, &SplitDialog::start);
    // A tool that stops without finishing is reported; bring the hidden dialog back
    // so that the job can be mended.
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome) {
        // Other outcomes leave the dialog hidden.
        if (outcome == RunOutcome::Stopped) show();
    });
}

void SplitDialog::start() {
    const QString dataFile = input_->text().trimmed();
    const QString training = training_->text().trimmed();
    const QString testing = testing_->text().trimmed();
    RunPlan plan;
    plan.program = "\\split.exe";
    plan.deleteJobFile = true;
    plan.check = [this, dataFile, training, testing] {
        // value_or(0) turns an entry that is not a whole number into 0, which then fails the range
        // test below. A ratio of 0 or 101 fails too; 1 to 100 passes.
        const int columns = wholeNumber(columns_).value_or(0);
        const int ratio = wholeNumber(ratio_).value_or(0);
        // The counts are tested before any file name. With everything left blank, the column/ratio
        // message is the one shown.
        if (columns < 1 || ratio < 1 || ratio > 100)
            return QString("Please input the No. of Column/Ration!!!");
        if (dataFile.isEmpty()) return QString("You must input the Data File  !");
        if (namesNoFile(training, kTrainingPlaceholder))
            return QString("You must input the File Name of the Training data!");
        if (namesNoFile(testing, kTestingPlaceholder))
            return QString("You must input the File Name of the Testing data!");
        return QString();
    };
    // The extensions are appended to the trimmed names, so "out" becomes "out.tra" and "out.tes".
    // The ratio is divided in double and then narrowed to float, so 70 becomes 0.7f.
    plan.job = JobText()
                   .path(dataFile)
                   .integer(listNumber(columns_))
                   .path(training + ".tra")
                   .path(testing + ".tes")
                   .single(static_cast<float>(listNumber(ratio_) / 100.0));
    plan.confirmation = "Are you sure you want to start spliting?";
    plan.hideResultsPane = true;
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    plan.atEnd.report = "temp.txt";
    plan.atEnd.deleteFlag = true;
    // When startRun returns false, the dialog stays visible with its entries so they can be
    // corrected.
    if (startRun(plan)) hide();
}

}  // namespace tarnova
