/*
 * Counts the patterns of a pattern file by running count, with the file name and the input and
 * output numbers as job lines. start checks the name first, then that both lists hold whole
 * numbers. It asks before starting and, at the end, copies the tool's result file to
 * resultcount.txt.
 */
#include "frontend/dialogs/utilities/count.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarnova {

CountDialog::CountDialog(Main& main)
    : PatternFileDialog(main, "FormForCount", "Count the Patterns of the File",
                        {form::kPatternFilter, "", "\\UTILITY_HELP.TXT", "Start", "Number of Outputs"}) {
    start_->setObjectName("start");
    start_->setDefault(true);
    connect(start_, &QPushButton::clicked, this, &CountDialog::start);
}

void CountDialog::start() {
    const QString dataFile = input_.box->text().trimmed();
    RunPlan plan = form::utilityRun("\\count.exe", 1000, form::kResultFile);
    plan.check = [this, dataFile] {
        if (dataFile.isEmpty()) return QString("You must input the Data File  !");
        if (!form::wholeNumber(inputs_) || !form::wholeNumber(outputs_))
            return QString("Please input the No. of Inputs/Outputs!");
        return QString();
    };
    plan.job = JobText().path(dataFile).integer(form::number(inputs_)).integer(form::number(outputs_));
    plan.confirmation = form::kAskStart;
    // The graph button is shown but disabled for this run.
    form::showDataFile(plan, kFlatDataStatus, dataFile, GraphButton::ShownDisabled);
    plan.atEnd.copies = {{form::kResultFile, "\\resultcount.txt"}};
    startRun(plan);
}

}  // namespace tarnova
