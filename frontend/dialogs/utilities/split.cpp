/*
 * Builds the dialog that deals the patterns of a file into a training file and a testing file
 * through split.exe. The two destination boxes start with a placeholder, and the check treats a
 * box still holding it like an empty one. start builds the job text from the input path, the
 * column count, the two names with .tra and .tes appended, and the ratio as a fraction. The dialog
 * hides only when startRun accepts the plan; a run that ends Stopped shows it again.
 */
#include "frontend/dialogs/utilities/split.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarnova {

namespace {

// The destination boxes start with these texts; a box still holding one names no file.
const QString kTrainingPlaceholder = "[Training data]";
const QString kTestingPlaceholder = "[Testing data]";

// The caller trims first. A box starts as " [Training data]", which trims to exactly
// kTrainingPlaceholder and so names no file.
bool namesNoFile(const QString& trimmed, const QString& placeholder) {
    return trimmed.isEmpty() || trimmed == placeholder;
}

}  // namespace

SplitDialog::SplitDialog(Main& main)
    : UtilityDialog(main, "FormForSplit", "Split a File to Training and Testing Data"),
      input_(form::dataField(*this, form::kPatternFilter, 320, " ")),
      columns_(form::numberList(1, 100, "0")),
      training_(form::pathField(*this, form::kPatternFilter, 0, " " + kTrainingPlaceholder,
                                FileRole::Write)),
      testing_(form::pathField(*this, form::kPatternFilter, 0, " " + kTestingPlaceholder,
                               FileRole::Write)),
      ratio_(form::numberList(1, 100, "0")) {
    input_.box->setObjectName("inputFile");
    columns_->setObjectName("columns");
    training_.box->setObjectName("trainingFile");
    testing_.box->setObjectName("testingFile");
    training_.browse->setObjectName("browseTraining");
    testing_.browse->setObjectName("browseTesting");
    ratio_->setObjectName("ratio");
    QPushButton* help = helpButton("\\UTILITIES_HELP.TXT");
    QPushButton* ok = button("OK");
    QPushButton* cancel = cancelButton();

    auto* destinations = new QGroupBox("Two Destination File Names");
    auto* destinationGrid = new QGridLayout(destinations);
    destinationGrid->addWidget(training_.box, 0, 0);
    destinationGrid->addWidget(training_.browse, 0, 1);
    destinationGrid->addWidget(testing_.box, 1, 0);
    destinationGrid->addWidget(testing_.browse, 1, 1);

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Input File", input_);
    form::addRow(grid, 1, "Number of Columns", columns_);
    grid->addWidget(destinations, 2, 0, 1, 3);
    form::addRow(grid, 3, "Ratio of the Training data: %", ratio_);
    QWidget* frame = layOut(grid, help, ok, cancel, form::Frame::Box);

    controls().addInputs({frame});
    controls().setCancelButton(cancel);
    connect(ok, &QPushButton::clicked, this, &SplitDialog::start);
    // A tool that stops without finishing is reported; bring the hidden dialog back
    // so that the job can be mended.
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome) {
        // Only a Stopped outcome reshows the dialog; any other outcome leaves it as start left it.
        if (outcome == RunOutcome::Stopped) show();
    });
}

void SplitDialog::start() {
    const QString dataFile = input_.box->text().trimmed();
    const QString training = training_.box->text().trimmed();
    const QString testing = testing_.box->text().trimmed();
    RunPlan plan = form::utilityRun("\\split.exe", 100, "temp.txt");
    plan.check = [this, dataFile, training, testing] {
        // The counts are checked first, so a bad column count or a ratio outside 1 to 100 is
        // reported before any missing file name.
        if (!form::inRange(columns_, 1) || !form::inRange(ratio_, 1, 100))
            return QString("Please input the No. of Column/Ration!!!");
        if (dataFile.isEmpty()) return QString("You must input the Data File  !");
        if (namesNoFile(training, kTrainingPlaceholder))
            return QString("You must input the File Name of the Training data!");
        if (namesNoFile(testing, kTestingPlaceholder))
            return QString("You must input the File Name of the Testing data!");
        return QString();
    };
    // Each destination gets its suffix appended here: a name typed as "set" becomes set.tra and
    // set.tes.
    plan.job = JobText()
                   .path(dataFile)
                   .integer(form::number(columns_))
                   .path(training + ".tra")
                   .path(testing + ".tes")
                   .single(static_cast<float>(form::number(ratio_) / 100.0));
    plan.confirmation = "Are you sure you want to start spliting?";
    plan.hideResultsPane = true;
    form::showDataFile(plan, kFlatDataStatus, dataFile, GraphButton::Unchanged);
    // The same two suffixed names go to atEnd.savedFiles and to startRun.
    plan.atEnd.savedFiles = {training + ".tra", testing + ".tes"};
    // When startRun returns false the dialog stays up with the user's entries.
    if (startRun(plan, {training + ".tra", testing + ".tes"})) hide();
}

}  // namespace tarnova
