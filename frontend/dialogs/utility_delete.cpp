/*
 * Builds the dialog that removes chosen columns from a data file through dropfields.exe and writes
 * the remaining columns to an output file. The user gives the column count, how many columns to
 * delete and a free-text list of column numbers. start checks the two paths, then the two counts,
 * then the list, and writes all five into the job text in that order. At the end it shows the flat
 * data path, disables the graph button, and reports result.txt, copied to resultdelete.txt.
 */
#include "frontend/dialogs/utility_delete.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/dialogs/utility_common.h"

namespace tarnova {

DeleteColumnsDialog::DeleteColumnsDialog(Main& main)
    : UtilityDialog(main, "FormForDelete", "Delete The Specified Columns"),
      input_(new QLineEdit),
      output_(new QLineEdit),
      columns_(numberList(50)),
      deleted_(numberList(50)),
      list_(new QLineEdit) {
    input_->setObjectName("inputFile");
    output_->setObjectName("outputFile");
    columns_->setObjectName("columns");
    deleted_->setObjectName("deletedCount");
    list_->setObjectName("deletedColumns");
    QPushButton* browseInput = browseButton(input_, kUtilityFilter);
    QPushButton* browseOutput = browseButton(output_, kUtilityFilter);
    browseOutput->setObjectName("browseOutput");
    QPushButton* help = helpButton("\\UTILITY_HELP.TXT");
    QPushButton* start = button("Start");
    QPushButton* cancel = cancelButton();
    start->setDefault(true);
    setCancel(cancel);

    auto* grid = new QGridLayout;
    addRow(grid, 0, fieldLabel("Input File"), input_, browseInput);
    addRow(grid, 1, fieldLabel("Output File"), output_, browseOutput);
    addRow(grid, 2, fieldLabel("How many Columns in this Data?"), columns_);
    addRow(grid, 3, fieldLabel("How many Columns do you want to delete?"), deleted_);
    addRow(grid, 4, fieldLabel("Input the Columns you want to delete"), list_);
    auto* buttons = buttonRow(help, {start, cancel});
    auto* layout = new QVBoxLayout;
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedLayout(layout);
    // Only the input box gets the wide minimum; the output box keeps its default width.
    input_->setMinimumWidth(320);

    // Cancel is left out of the inputs and registered separately as the cancel button.
    controls().addInputs(
        {input_, browseInput, output_, browseOutput, columns_, deleted_, list_, help, start});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &DeleteColumnsDialog::start);
}

void DeleteColumnsDialog::start() {
    const QString dataFile = input_->text().trimmed();
    const QString output = output_->text().trimmed();
    const QString columnList = list_->text().trimmed();
    RunPlan plan;
    plan.program = "\\dropfields.exe";
    plan.deleteJobFile = true;
    plan.check = [this, dataFile, output, columnList] {
        if (dataFile.isEmpty()) return QString("You must input the Data File  !");
        if (output.isEmpty()) return QString("You must input the Out Data File  !");
        // Both counts need only be whole numbers. Neither is compared with the other or with the
        // list, so 2 to delete with a list of "3 5 7" still passes.
        if (!wholeNumber(columns_) || !wholeNumber(deleted_))
            return QString("Please input the No. of Inputs/Outputs!");
        // The check looks only at emptiness; the list's contents are never parsed.
        if (columnList.isEmpty()) return QString("You must input the column you want to delete!");
        return QString();
    };
    // The column list travels as typed (blanks between the numbers included).
    plan.job = JobText()
                   .path(dataFile)
                   .path(output)
                   .integer(listNumber(columns_))
                   .integer(listNumber(deleted_))
                   .text(columnList);
    plan.confirmation = "Are you sure you want to start?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 1000;
    plan.atEnd.statusPrefix = "Flat Data is:  ";
    plan.atEnd.dataPath = dataFile;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "result.txt";
    plan.atEnd.deleteFlag = true;
    plan.atEnd.copies = {{"result.txt", "\\resultdelete.txt"}};
    startRun(plan);
}

}  // namespace tarnova
