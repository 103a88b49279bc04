/*
 * A dialog that takes a cluster center file and runs nearcenter.exe over it, with the hourglass
 * shown over a blocking wait until the tool is done. The constructor lays out one path row with
 * Help, Start and Cancel; start() only fills a RunPlan, and ToolDialog::startRun carries out its
 * check, job, question and end steps.
 */
#include "frontend/dialogs/cluster_classify.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/dialogs/cluster_common.h"

namespace tarnova {

ClassifyDialog::ClassifyDialog(Main& main)
    : ToolDialog(main, "ClassifyVector", "Classification Testing Program") {
    centers_ = new QLineEdit;
    centers_->setMinimumWidth(320);
    auto* browse = browseButton(centers_, "Weights Files (*.wts)|*.wts|All Files (*.*)|*.*");
    auto* help = helpButton("\\UNSUPERVISED_CLASSIFY_HELP.TXT");
    auto* start = button("Start");
    auto* cancel = cancelButton();
    connect(start, &QPushButton::clicked, this, &ClassifyDialog::start);

    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel("Cluster Center File"), 0, 0);
    grid->addWidget(centers_, 0, 1);
    grid->addWidget(browse, 0, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({help, start, cancel}));

    controls().addInputs({centers_, browse, help, start});
    controls().setCancelButton(cancel);
}

void ClassifyDialog::start() {
    RunPlan plan;
    plan.program = "\\nearcenter.exe";
    plan.deleteJobFile = true;
    // The check reads the box's text as it stands, untrimmed, so only a box holding no characters
    // at all is refused; the job below also takes that untrimmed text.
    plan.check = [this] {
        return centers_->text().isEmpty()
                   ? QString("You must Select the Data File you want to test!")
                   : QString();
    };
    plan.job = JobText().path(centers_->text());
    plan.confirmation = "Are you sure you want to start testing?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    // "Show Graph" comes back as it was: this run has no graph of its own.
    plan.atEnd.graph = mainWindow().showGraphButton()->isEnabled() ? GraphButton::ShownEnabled
                                                                   : GraphButton::ShownDisabled;
    // resultclass.txt is shown as the report and also copied as "\resultclass.txt", the way
    // testingRun copies result.txt under its copy name.
    plan.atEnd.report = "resultclass.txt";
    plan.atEnd.copies = {{"resultclass.txt", "\\resultclass.txt"}};
    startRun(plan);
}

}  // namespace tarnova
