/*
 * Removes the listed columns from a pattern file by running dropfields, which writes the remaining
 * columns to a separate output file. The constructor builds a five-row form: input, output, column
 * count, count of columns to delete and the column list. start checks these in that order, asks
 * before starting, and passes them as job lines in the same order. After the run, the result file
 * is copied to resultdelete.txt and the output file is listed among the saved files.
 */
#include "frontend/dialogs/utilities/delete.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarnova {

DeleteColumnsDialog::DeleteColumnsDialog(Main& main)
    : UtilityDialog(main, "FormForDelete", "Delete The Specified Columns"),
      input_(form::dataField(*this, form::kPatternFilter)),
      output_(form::pathField(*this, form::kPatternFilter, 0, {}, FileRole::Write)),
      columns_(form::numberList(1, 50)),
      deleted_(form::numberList(1, 50)),
      list_(new QLineEdit) {
    input_.box->setObjectName("inputFile");
    output_.box->setObjectName("outputFile");
    output_.browse->setObjectName("browseOutput");
    columns_->setObjectName("columns");
    deleted_->setObjectName("deletedCount");
    list_->setObjectName("deletedColumns");
    QPushButton* help = helpButton("\\UTILITY_HELP.TXT");
    QPushButton* start = button("Start");
    QPushButton* cancel = cancelButton();
    start->setDefault(true);

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Input File", input_);
    form::addRow(grid, 1, "Output File", output_);
    form::addRow(grid, 2, "How many Columns in this Data?", columns_);
    form::addRow(grid, 3, "How many Columns do you want to delete?", deleted_);
    form::addRow(grid, 4, "Input the Columns you want to delete", list_);
    layOut(grid, help, start, cancel);

    controls().addInputs({input_.box, input_.browse, output_.box, output_.browse, columns_,
                          deleted_, list_, help, start});
    controls().setCancelButton(cancel);
    connect(start, &QPushButton::clicked, this, &DeleteColumnsDialog::start);
}

void DeleteColumnsDialog::start() {
    const QString dataFile = input_.box->text().trimmed();
    const QString output = output_.box->text().trimmed();
    // Blanks are trimmed from the ends of the list only; blanks between the numbers stay.
    const QString columnList = list_->text().trimmed();
    RunPlan plan = form::utilityRun("\\dropfields.exe", 1000, form::kResultFile);
    // The three texts are captured at click time. The two counts are read from the lists when the
    // check runs, and both must be whole numbers.
    plan.check = [this, dataFile, output, columnList] {
        if (dataFile.isEmpty()) return QString("You must input the Data File  !");
        if (output.isEmpty()) return QString("You must input the Out Data File  !");
        if (!form::wholeNumber(columns_) || !form::wholeNumber(deleted_))
            return QString("Please input the No. of Inputs/Outputs!");
        if (columnList.isEmpty()) return QString("You must input the column you want to delete!");
        return QString();
    };
    // The column list travels as typed (blanks between the numbers included).
    plan.job = JobText()
                   .path(dataFile)
                   .path(output)
                   .integer(form::number(columns_))
                   .integer(form::number(deleted_))
                   .text(columnList);
    plan.confirmation = form::kAskStart;
    form::showDataFile(plan, kFlatDataStatus, dataFile, GraphButton::ShownDisabled);
    plan.atEnd.copies = {{form::kResultFile, "\\resultdelete.txt"}};
    // The output path is both listed as a saved file and handed to startRun.
    plan.atEnd.savedFiles = {output};
    startRun(plan, {output});
}

}  // namespace tarnova
