/*
 * Asks colstats for the mean and standard deviation of the columns of a pattern file chosen with
 * Browse. The constructor wires the inherited start button to start. That method builds a run
 * plan: a check of the file name and the input and output counts, the job lines, and a copy of the
 * result file to resultcolstats.txt when the run ends.
 */
#include "frontend/dialogs/utilities/colstats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarnova {

ColumnStatisticsDialog::ColumnStatisticsDialog(Main& main)
    : PatternFileDialog(
          main, "FormForcolstats", "Mean and Standard Deviation",
          {form::kPatternFilter, " ", "\\UTILITIES_HELP.TXT", "OK", "Number of Ouputs"}) {
    connect(start_, &QPushButton::clicked, this, &ColumnStatisticsDialog::start);
}

void ColumnStatisticsDialog::start() {
    const QString chosen = form::path(input_.box);
    RunPlan plan = form::utilityRun("\\colstats.exe", 200, form::kResultFile);
    // The checks run in order, so an empty file name is reported before a bad input or output
    // count.
    plan.check = [this, chosen] {
        if (chosen.isEmpty())
            return QString("You must Select the Data File you want to Calculate!");
        if (!form::inRange(inputs_, 1) || !form::inRange(outputs_, 1))
            return QString("Please input the No. of Input Or Output!");
        return QString();
    };
    plan.job = JobText(JobForm::Quoted)
                   .path(chosen)
                   .integer(form::number(inputs_))
                   .integer(form::number(outputs_));
    plan.hideMainButtons = false;
    form::showDataFile(plan, kFlatDataStatus, chosen, GraphButton::Unchanged);
    plan.atEnd.copies = {{form::kResultFile, "\\resultcolstats.txt"}};
    startRun(plan);
}

}  // namespace tarnova
