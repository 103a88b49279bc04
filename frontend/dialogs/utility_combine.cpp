/*
 * Builds the dialog that joins chosen columns of two files into one file through combine.exe. Each
 * file has a FileRow holding its name box, column count list, a box of the columns to combine and
 * a count list. One loop names both rows so that their object names match. Save As fills the
 * combined name from a save prompt. start checks the four counts before the three names, writes
 * both rows and the combined name with .tra appended into the job text, waits blocking and reports
 * temp.txt.
 */
#include "frontend/dialogs/utility_combine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/dialogs/utility_common.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

CombineDialog::CombineDialog(Main& main)
    : UtilityDialog(main, "FormCombine", "Combine two File"),
      file1_{new QLineEdit, numberList(50), new QLineEdit, numberList(50)},
      file2_{new QLineEdit, numberList(50), new QLineEdit, numberList(50)},
      combined_(new QLineEdit) {
    // Pairs each row with its suffix, so file1_ gets fileName1, columns1, combinedColumns1 and
    // combinedCount1.
    const std::pair<FileRow*, QString> rows[] = {{&file1_, "1"}, {&file2_, "2"}};
    for (const auto& [row, n] : rows) {
        row->name->setObjectName("fileName" + n);
        row->columns->setObjectName("columns" + n);
        row->chosen->setObjectName("combinedColumns" + n);
        row->count->setObjectName("combinedCount" + n);
        row->name->setMinimumWidth(260);
    }
    combined_->setObjectName("combinedFile");
    QPushButton* browse1 = browseButton(file1_.name, kCombineFilter);
    QPushButton* browse2 = browseButton(file2_.name, kCombineFilter);
    browse2->setObjectName("browse2");
    QPushButton* save = button("Save As...");
    QPushButton* help = helpButton("\\UTILITY_HELP.TXT");
    QPushButton* ok = button("OK");
    QPushButton* cancel = cancelButton();
    ok->setDefault(true);
    setCancel(cancel);

    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel("No. of Columns"), 0, 3);
    grid->addWidget(fieldLabel("Columns to be combined"), 0, 4);
    grid->addWidget(fieldLabel("File Name 1"), 1, 0);
    grid->addWidget(file1_.name, 1, 1);
    grid->addWidget(browse1, 1, 2);
    grid->addWidget(file1_.columns, 1, 3);
    grid->addWidget(file1_.chosen, 1, 4);
    grid->addWidget(fieldLabel("File Name 2"), 2, 0);
    grid->addWidget(file2_.name, 2, 1);
    grid->addWidget(browse2, 2, 2);
    grid->addWidget(file2_.columns, 2, 3);
    grid->addWidget(file2_.chosen, 2, 4);
    auto* counts = new QGridLayout;
    addRow(counts, 0, fieldLabel("No. of Columns of File 1"), file1_.count);
    addRow(counts, 1, fieldLabel("No. of Columns of File 2"), file2_.count);
    addRow(counts, 2, fieldLabel("Combined File Name"), combined_, save);
    auto* buttons = buttonRow(help, {ok, cancel});
    auto* layout = new QVBoxLayout;
    layout->addLayout(grid);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    setFixedLayout(layout);

    // The two count lists are registered after both file rows, matching their place below the
    // grid.
    controls().addInputs({file1_.name, browse1, file1_.columns, file1_.chosen, file2_.name, browse2,
                          file2_.columns, file2_.chosen, file1_.count, file2_.count, combined_,
                          save, help, ok});
    controls().setCancelButton(cancel);
    connect(save, &QPushButton::clicked, this, &CombineDialog::saveAs);
    connect(ok, &QPushButton::clicked, this, &CombineDialog::start);
}

void CombineDialog::saveAs() {
    // The prompt opens in the frontend program folder with the combine filter converted by
    // qtFileFilter.
    QString path =
        prompts().saveFile(this, toText(frontendProgramFolder()), qtFileFilter(kCombineFilter));
    // An empty path from the prompt leaves the box as it was.
    if (!path.isEmpty()) combined_->setText(path);
}

void CombineDialog::start() {
    const QString name1 = file1_.name->text().trimmed();
    const QString name2 = file2_.name->text().trimmed();
    const QString combined = combined_->text().trimmed();
    RunPlan plan;
    plan.program = "\\combine.exe";
    plan.deleteJobFile = true;
    plan.check = [this, name1, name2, combined] {
        // All four lists must hold a whole number of at least 1 before any name is checked, and
        // one message covers every such failure.
        for (const QComboBox* list : {file1_.columns, file2_.columns, file1_.count, file2_.count})
            if (wholeNumber(list).value_or(0) < 1)
                return QString("Please input the No. of Column!!!");
        if (name1.isEmpty()) return QString("You must input File Name 1!");
        if (name2.isEmpty()) return QString("You must input File Name 2!");
        if (combined.isEmpty()) return QString("You must input the Combined File Name!");
        return QString();
    };
    plan.job = JobText()
                   .path(name1)
                   .integer(listNumber(file1_.columns))
                   .integer(listNumber(file1_.count))
                   .text(file1_.chosen->text())
                   .path(name2)
                   .integer(listNumber(file2_.columns))
                   .integer(listNumber(file2_.count))
                   .text(file2_.chosen->text())
                   .path(combined + ".tra");
    plan.confirmation = "Are you sure you want to start training?";
    plan.hideResultsPane = true;
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    // The report read at the end is temp.txt, and no copy is kept, unlike count and colstats.
    plan.atEnd.report = "temp.txt";
    plan.atEnd.deleteFlag = true;
    startRun(plan);
}

}  // namespace tarnova
