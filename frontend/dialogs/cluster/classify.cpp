/*
 * Builds the vector classification dialog: a cluster-center file field with Help, Start and
 * Cancel, whose Start runs nearcenter with that path as its only job line. The run blocks while it
 * polls every 100 ms, shows the path as the data file, and at its end reports resultclass.txt and
 * copies it under the named destination.
 */
#include "frontend/dialogs/cluster/classify.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/form.h"

namespace tarnova {

ClassifyDialog::ClassifyDialog(Main& main)
    : ToolDialog(main, "ClassifyVector", "Classification Testing Program") {
    const form::PathField centers = form::pathField(*this, form::kWeightsFilter);
    centers_ = centers.box;
    auto* help = helpButton("\\UNSUPERVISED_CLASSIFY_HELP.TXT");
    auto* start = button("Start");
    auto* cancel = cancelButton();
    connect(start, &QPushButton::clicked, this, &ClassifyDialog::start);

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Cluster Center File", centers);
    form::stack(this, grid, form::spreadRow({help, start, cancel}), form::Frame::None, 0, false);

    // Browse and the buttons join the box as inputs, while Cancel is registered on its own as the
    // dialog's cancel button.
    controls().addInputs({centers_, centers.browse, help, start});
    controls().setCancelButton(cancel);
}

void ClassifyDialog::start() {
    RunPlan plan;
    plan.program = "\\nearcenter.exe";
    plan.deleteJobFile = true;
    // An empty path refuses the run with the no-testing-data message; any other text passes,
    // whether or not the file exists.
    plan.check = [this] {
        return form::path(centers_).isEmpty() ? form::kNoTestingData : QString();
    };
    plan.job = JobText().path(form::path(centers_));
    plan.confirmation = form::kAskTesting;
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    form::showDataFile(plan, form::kDataStatus, form::path(centers_), GraphButton::Unchanged);
    plan.atEnd.report = "resultclass.txt";
    plan.atEnd.copies = {{"resultclass.txt", "\\resultclass.txt"}};
    startRun(plan);
}

}  // namespace tarnova
