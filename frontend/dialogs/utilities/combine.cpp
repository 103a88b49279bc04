/*
 * Joins the chosen columns of two pattern files into one training file by running combine. Each
 * file gets its own FileRow, and both rows are built the same way: the name, its column count, the
 * typed column list and how many columns that list holds. The constructor lays the rows out and
 * wires Save As and OK. start gathers the texts and checks them in a fixed order. It then writes
 * the job as the first file's four values, the second file's four values, and the output name with
 * .tra appended.
 */
#include "frontend/dialogs/utilities/combine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/shell/filechoice.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

CombineDialog::CombineDialog(Main& main)
    : UtilityDialog(main, "FormCombine", "Combine two File"),
      file1_{new QLineEdit, form::numberList(1, 50), new QLineEdit, form::numberList(1, 50)},
      file2_{new QLineEdit, form::numberList(1, 50), new QLineEdit, form::numberList(1, 50)},
      combined_(new QLineEdit) {
    // Object names end in 1 or 2, which keeps the widgets of the two identical rows distinct.
    const std::pair<FileRow*, QString> rows[] = {{&file1_, "1"}, {&file2_, "2"}};
    for (const auto& [row, n] : rows) {
        row->name->setObjectName("fileName" + n);
        row->columns->setObjectName("columns" + n);
        row->chosen->setObjectName("combinedColumns" + n);
        row->count->setObjectName("combinedCount" + n);
        row->name->setMinimumWidth(260);
    }
    combined_->setObjectName("combinedFile");
    QPushButton* browse1 = browseButton(file1_.name, form::kPatternFilter);
    QPushButton* browse2 = browseButton(file2_.name, form::kPatternFilter);
    browse2->setObjectName("browse2");
    QPushButton* save = button("Save As...");
    QPushButton* help = helpButton("\\UTILITY_HELP.TXT");
    QPushButton* ok = button("OK");
    QPushButton* cancel = cancelButton();
    ok->setDefault(true);

    // The two files side by side with their columns, then how many columns of each.
    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel("No. of Columns"), 0, 3);
    grid->addWidget(fieldLabel("Columns to be combined"), 0, 4);
    int line = 1;
    // line numbers the rows from 1, so it also numbers the captions: File Name 1, then File Name
    // 2.
    for (const auto& [row, browse] : {std::pair{&file1_, browse1}, std::pair{&file2_, browse2}}) {
        form::addRow(grid, line, "File Name " + QString::number(line),
                     form::PathField{row->name, browse, form::countLabel(row->name)});
        grid->addWidget(row->columns, line, 3, Qt::AlignTop);
        grid->addWidget(row->chosen, line++, 4, Qt::AlignTop);
    }
    auto* counts = new QGridLayout;
    form::addRow(counts, 0, "No. of Columns of File 1", file1_.count);
    form::addRow(counts, 1, "No. of Columns of File 2", file2_.count);
    form::addRow(counts, 2, "Combined File Name", combined_, save);
    auto* both = new QVBoxLayout;
    both->addLayout(grid);
    both->addLayout(counts);
    layOut(both, help, ok, cancel);

    controls().addInputs({file1_.name, browse1, file1_.columns, file1_.chosen, file2_.name, browse2,
                          file2_.columns, file2_.chosen, file1_.count, file2_.count, combined_,
                          save, help, ok});
    controls().setCancelButton(cancel);
    connect(save, &QPushButton::clicked, this, &CombineDialog::saveAs);
    connect(ok, &QPushButton::clicked, this, &CombineDialog::start);
}

void CombineDialog::saveAs() {
    // A cancelled choice gives an empty path and leaves the typed name alone.
    const QString path = chooseSaveName(this, qtFileFilter(form::kPatternFilter));
    if (!path.isEmpty()) combined_->setText(path);
}

void CombineDialog::start() {
    const QString name1 = file1_.name->text().trimmed();
    const QString name2 = file2_.name->text().trimmed();
    const QString combined = combined_->text().trimmed();
    RunPlan plan = form::utilityRun("\\combine.exe", 100, "temp.txt");
    // The three names are captured when OK is clicked, and the four lists are read from the
    // widgets when the check runs. All four lists are tested before any name, so a missing count
    // is reported before a missing file name.
    plan.check = [this, name1, name2, combined] {
        for (const QComboBox* list : {file1_.columns, file2_.columns, file1_.count, file2_.count})
            if (!form::inRange(list, 1)) return QString("Please input the No. of Column!!!");
        if (name1.isEmpty()) return QString("You must input File Name 1!");
        if (name2.isEmpty()) return QString("You must input File Name 2!");
        if (combined.isEmpty()) return QString("You must input the Combined File Name!");
        return QString();
    };
    // The output line gets .tra appended: a Combined File Name of out gives out.tra, the same name
    // later listed among the saved files.
    plan.job = JobText()
                   .path(name1)
                   .integer(form::number(file1_.columns))
                   .integer(form::number(file1_.count))
                   .text(file1_.chosen->text())
                   .path(name2)
                   .integer(form::number(file2_.columns))
                   .integer(form::number(file2_.count))
                   .text(file2_.chosen->text())
                   .path(combined + ".tra");
    plan.confirmation = form::kAskTraining;
    plan.hideResultsPane = true;
    // The data file status names both inputs, joined by a comma.
    form::showDataFile(plan, kFlatDataStatus, name1 + ", " + name2, GraphButton::Unchanged);
    plan.atEnd.savedFiles = {combined + ".tra"};
    startRun(plan, {combined});
}

}  // namespace tarnova
