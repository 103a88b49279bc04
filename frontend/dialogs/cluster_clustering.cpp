/*
 * Dialogs for self-organizing map and K-means clustering that start an external tool and follow it
 * in a live cluster plot window. Both derive from ClusteringDialog, which owns the path box, four
 * number lists (elements per vector, elements to be clustered, clusters, iterations) and the plot
 * window. Each start() builds a RunPlan and passes it to startWithPlot(), which makes the wait
 * external, opens a fresh plot and begins its exchange with the run. When the run's done signal
 * reports Ended or Stopped, afterExchange() reads the flag file and marks the dialog finished.
 */
#include "frontend/dialogs/cluster_clustering.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform.h"
#include "frontend/dialogs/cluster_common.h"
#include "frontend/shell/flagwatch.h"

namespace tarnova {

ClusteringDialog::ClusteringDialog(Main& main, const QString& formName, const QString& caption,
                                   const plots::LivePlotLayout& plotLayout)
    : ToolDialog(main, formName, caption), plotLayout_(plotLayout) {
    file_ = new QLineEdit;
    // Each list offers 1 to 200 and starts empty; the subclasses caption and place them by index,
    // so index 2 is always the cluster count and index 3 the iterations.
    for (QComboBox*& list : lists_) list = numberList(200);
    // plotRunning_ limits this to runs started through startWithPlot; any other outcome leaves the
    // plot and the dialog state alone.
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome, int) {
        if (plotRunning_ && (outcome == RunOutcome::Ended || outcome == RunOutcome::Stopped))
            afterExchange();
    });
}

void ClusteringDialog::startWithPlot(RunPlan plan) {
    plan.wait = WaitKind::External;
    plan.atEnd.report = plotLayout_.report;
    plan.atEnd.reportFromWorkingDirectory = true;
    // When startRun refuses, the previous plot window stays open and no new exchange begins.
    if (!startRun(plan)) return;
    // One plot window at a time: the last run's window closes before the new one opens.
    if (plot_) plot_->close();
    // Text that is not a number leaves the axis at its least and reads no centers.
    const int iterations = lists_[3]->currentText().trimmed().toInt();
    // The texts are trimmed first, so a list reading " 3 " gives 3 clusters and "50" gives 50
    // iterations; "abc" gives 0.
    const int clusters = lists_[2]->currentText().trimmed().toInt();
    plot_ = new plots::ClusterPlotWindow(mainWindow(), run(), plotLayout_, iterations, clusters);
    // Set only after the window exists, so the done handler acts for this run.
    plotRunning_ = true;
    plot_->showMaximized();
    plot_->beginExchange();
}

void ClusteringDialog::afterExchange() {
    // Cleared first, so a later done signal from a run without a plot does not come back here.
    plotRunning_ = false;
    // Only a flag line whose value is -2 closes the plot; any other value, or a flag file that
    // cannot be read, leaves it open.
    if (auto flag = readFlagLine(flagFilePath()); flag && flag->value == -2 && plot_)
        plot_->close();
    controls().setState(DialogState::Finished);
}

// --- self-organizing map ---

SomDialog::SomDialog(Main& main)
    : ClusteringDialog(main, "Selforgfrm", "Self Organizing Map Clusturing",
                       plots::somPlotLayout()) {
    auto* browse = browseButton(file_, kPatternFileFilter);
    // The numbers come next.
    connect(browse, &QPushButton::clicked, this, [this] { lists_[0]->setFocus(); });
    auto* help = helpButton("\\UNSUPERVISED_SELF_HELP.TXT");
    auto* start = button("Start");
    auto* clearButton = button("Clear");
    auto* cancel = cancelButton();
    connect(start, &QPushButton::clicked, this, &SomDialog::start);
    connect(clearButton, &QPushButton::clicked, this, &SomDialog::clear);

    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel("Input File"), 0, 0);
    grid->addWidget(file_, 0, 1);
    grid->addWidget(browse, 0, 2);
    const char* captions[] = {"Number of Elements per Vector", "Number of Elements to be Clustered",
                              "Number of Clusters", "Number of Iterations"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(fieldLabel(captions[i]), i + 1, 0);
        grid->addWidget(lists_[i], i + 1, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({help, start, clearButton, cancel}));
    file_->setMinimumWidth(320);

    controls().addInputs(
        {file_, browse, lists_[0], lists_[1], lists_[2], lists_[3], help, start, clearButton});
    controls().setCancelButton(cancel);
}

void SomDialog::clear() {
    file_->clear();
    // Only the edit text is cleared; the items 1 to 200 stay in each list.
    for (QComboBox* list : lists_) list->setEditText(QString());
}

void SomDialog::start() {
    RunPlan plan;
    plan.program = "\\mapgroup.exe";
    plan.check = [this] {
        bool empty = file_->text().trimmed().isEmpty();
        // Only emptiness is checked here: any non-blank text, a number or not, passes and goes
        // into the job as text.
        for (QComboBox* list : lists_) empty = empty || list->currentText().trimmed().isEmpty();
        return empty ? QString("Please enter data in all the fields.") : QString();
    };
    // Every field as text, as the user left it but trimmed.
    JobText job;
    job.path(file_->text().trimmed());
    for (QComboBox* list : lists_) job.text(list->currentText().trimmed());
    plan.job = job;
    plan.initialFlag = "1";
    // This plan keeps the main window's buttons shown; the K-means plan leaves hideMainButtons at
    // its default.
    plan.hideMainButtons = false;
    startWithPlot(plan);
}

// --- K-means ---

KmeansDialog::KmeansDialog(Main& main)
    : ClusteringDialog(main, "Kmean", "Kmean", plots::kmeansPlotLayout()) {
    auto* browse = browseButton(file_, kPatternFileFilter);
    auto* help = helpButton("\\UNSUPERVISED_CONVENTIONAL_HELP.TXT");
    auto* start = button("Start");
    auto* cancel = cancelButton();
    connect(start, &QPushButton::clicked, this, &KmeansDialog::start);

    // The fields sit in a group box, and that box, not its fields one by one, is registered below
    // as an input together with Help and Start.
    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout(frame);
    grid->addWidget(fieldLabel("Training File"), 0, 0);
    grid->addWidget(file_, 0, 1);
    grid->addWidget(browse, 0, 2);
    const char* captions[] = {"No. of elements per vector", "No. of elements to be clustered",
                              "No. of clusters", "No. of Iterations"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(fieldLabel(captions[i]), i + 1, 0);
        grid->addWidget(lists_[i], i + 1, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({help, start, cancel}));
    file_->setMinimumWidth(320);

    controls().addInputs({frame, help, start});
    controls().setCancelButton(cancel);
}

void KmeansDialog::start() {
    RunPlan plan;
    plan.program = "\\centroids.exe";
    // Checks run in order: the training file first, then every list must hold a whole number of at
    // least 1, with one message for whichever list fails.
    plan.check = [this] {
        if (file_->text().trimmed().isEmpty())
            return QString("You must Select the Data File you want to train!");
        for (QComboBox* list : lists_)
            if (!positiveNumber(list->currentText()))
                return QString(
                    "Please input the No. of elements/elments per cluster/# of clusters/# of "
                    "iteration/dimension/flag");
        return QString();
    };
    JobText job(JobForm::Quoted);
    job.path(file_->text().trimmed(), JobForm::Display);
    // The job is built before startRun runs the check, so a list the check would refuse writes 0
    // here, while a passing list writes its number.
    for (QComboBox* list : lists_) job.integer(positiveNumber(list->currentText()).value_or(0));
    plan.job = job;
    plan.initialFlag = "1";
    plan.confirmation = "Are you sure you want to start training?";
    startWithPlot(plan);
}

}  // namespace tarnova
