/*
 * Builds the dialog that counts the patterns of a file through count.exe, given its numbers of
 * inputs and outputs. start reads the trimmed path, checks it before the two lists, and writes the
 * path, inputs and outputs into the job text. At the end the status bar shows the flat data path,
 * the graph button is shown disabled, and result.txt is reported and copied to resultcount.txt.
 */
#include "frontend/dialogs/utility_count.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/dialogs/utility_common.h"

namespace tarnova {

CountDialog::CountDialog(Main& main)
    : UtilityDialog(main, "FormForCount", "Count the Patterns of the File"),
      input_(new QLineEdit),
      inputs_(numberList(50)),
      outputs_(numberList(50)) {
    input_->setObjectName("inputFile");
    inputs_->setObjectName("inputs");
    outputs_->setObjectName("outputs");
    QPushButton* browse = browseButton(input_, kUtilityFilter);
    QPushButton* help = helpButton("\\UTILITY_HELP.TXT");
    QPushButton* start = button("Start");
    QPushButton* cancel = cancelButton();
    start->setObjectName("start");
    start->setDefault(true);
    setCancel(cancel);

    auto* grid = new QGridLayout;
    addRow(grid, 0, fieldLabel("Input File"), input_, browse);
    addRow(grid, 1, fieldLabel("Number of Inputs"), inputs_);
    addRow(grid, 2, fieldLabel("Number of Outputs"), outputs_);
    auto* buttons = buttonRow(help, {start, cancel});
    auto* layout = new QVBoxLayout;
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedLayout(layout);
    input_->setMinimumWidth(320);

    controls().addInputs({input_, browse, inputs_, outputs_, help, start});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &CountDialog::start);
}

void CountDialog::start() {
    const QString dataFile = input_->text().trimmed();
    RunPlan plan;
    plan.program = "\\count.exe";
    plan.deleteJobFile = true;
    plan.check = [this, dataFile] {
        if (dataFile.isEmpty()) return QString("You must input the Data File  !");
        // Any whole number passes here, 0 and negatives included, whereas colstats requires at
        // least 1.
        if (!wholeNumber(inputs_) || !wholeNumber(outputs_))
            return QString("Please input the No. of Inputs/Outputs!");
        return QString();
    };
    plan.job = JobText().path(dataFile).integer(listNumber(inputs_)).integer(listNumber(outputs_));
    plan.confirmation = "Are you sure you want to start?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 1000;
    // This is the same text as kFlatDataStatus, written out here.
    plan.atEnd.statusPrefix = "Flat Data is:  ";
    plan.atEnd.dataPath = dataFile;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.deleteFlag = true;
    plan.atEnd.copies = {{"result.txt", "\\resultcount.txt"}};
    startRun(plan);
}

}  // namespace tarnova
