/*
 * Builds the mean and standard deviation dialog, which runs colstats.exe on a file picked through
 * Browse, given its numbers of inputs and outputs. Cancel serves both as the Escape target through
 * setCancel and as the controls' cancel button. start builds a plan with a quoted job text, a
 * blocking wait with a 200 ms interval, and result.txt as the report, which is copied to
 * resultcolstats.txt.
 */
#include "frontend/dialogs/utility_colstats.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/dialogs/utility_common.h"

namespace tarnova {

ColumnStatisticsDialog::ColumnStatisticsDialog(Main& main)
    : UtilityDialog(main, "FormForcolstats", "Mean and Standard Deviation"),
      input_(new QLineEdit(" ")),
      inputs_(numberList(50, " ")),
      outputs_(numberList(50, " ")) {
    input_->setObjectName("inputFile");
    inputs_->setObjectName("inputs");
    outputs_->setObjectName("outputs");
    input_->setMinimumWidth(320);
    QPushButton* browse = browseButton(input_, kColstatsFilter);
    QPushButton* help = helpButton("\\UTILITIES_HELP.TXT");
    QPushButton* ok = button("OK");
    QPushButton* cancel = cancelButton();
    setCancel(cancel);

    auto* grid = new QGridLayout;
    addRow(grid, 0, fieldLabel("Input File"), input_, browse);
    addRow(grid, 1, fieldLabel("Number of Inputs"), inputs_);
    addRow(grid, 2, fieldLabel("Number of Ouputs"), outputs_);
    auto* buttons = buttonRow(help, {ok, cancel});
    auto* layout = new QVBoxLayout;
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedLayout(layout);

    controls().addInputs({input_, browse, inputs_, outputs_, help, ok});
    controls().setCancelButton(cancel);
    connect(ok, &QPushButton::clicked, this, &ColumnStatisticsDialog::start);
}

void ColumnStatisticsDialog::start() {
    // The tool gets the file chosen with "Browse", never a path typed into the box.
    const QString chosen = chosenWithBrowse(input_);
    RunPlan plan;
    plan.program = "\\colstats.exe";
    plan.deleteJobFile = true;
    plan.check = [this, chosen] {
        // Both conditions must hold: the box must show text and a file must have come from Browse.
        // The box starts as a single space, which trims to empty.
        if (input_->text().trimmed().isEmpty() || chosen.isEmpty())
            return QString("You must Select the Data File you want to Calculate!");
        // value_or(0) turns a missing number into 0, so a blank, text or any value below 1 is
        // refused. A typed 60 passes even though the list offers only 1 to 50.
        if (wholeNumber(inputs_).value_or(0) < 1 || wholeNumber(outputs_).value_or(0) < 1)
            return QString("Please input the No. of Input Or Output!");
        return QString();
    };
    // The Quoted form is used here, where the other utilities use JobText's default form.
    plan.job = JobText(JobForm::Quoted)
                   .path(chosen)
                   .integer(listNumber(inputs_))
                   .integer(listNumber(outputs_));
    plan.hideMainButtons = false;
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 200;
    plan.atEnd.report = "result.txt";
    plan.atEnd.deleteFlag = true;
    plan.atEnd.copies = {{"result.txt", "\\resultcolstats.txt"}};
    startRun(plan);
}

}  // namespace tarnova
