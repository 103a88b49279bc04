/*
 * Shares the file row, the four number lists and the plotted run between the self-organizing map
 * and K-means dialogs. Each subclass's start fills a RunPlan with its tool, check and job and
 * hands it to startWithPlot, which adds an external wait and the plot's report, starts the run
 * and, only if it started, replaces any open plot with a new one that begins exchanging with the
 * tool. When the run's done signal brings Ended or Stopped while a plot is running, afterExchange
 * reads the flag file to learn whether the graph was closed and settles the dialog's state.
 */
#include "frontend/dialogs/cluster/clustering.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform.h"
#include "frontend/dialogs/form.h"
#include "frontend/shell/flagwatch.h"

namespace tarnova {

ClusteringDialog::ClusteringDialog(Main& main, const QString& formName, const QString& caption,
                                   const plots::LivePlotLayout& plotLayout)
    : ToolDialog(main, formName, caption), plotLayout_(plotLayout) {
    const form::PathField file = form::pathField(*this, form::kPatternFilter);
    file_ = file.box;
    browse_ = file.browse;
    // Every list offers 1 to 200; lists_ is ordered elements per vector, elements to be clustered,
    // clusters, iterations, and every index used later relies on that order.
    for (QComboBox*& list : lists_) list = form::numberList(1, 200);
    // Only an Ended or Stopped outcome that arrives while plotRunning_ is set reaches
    // afterExchange; any other outcome is not handled here.
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome, int) {
        if (plotRunning_ && (outcome == RunOutcome::Ended || outcome == RunOutcome::Stopped))
            afterExchange(outcome);
    });
}

QGridLayout* ClusteringDialog::fieldRows(const QString& fileCaption,
                                         const std::array<QString, 4>& listCaptions) const {
    auto* grid = new QGridLayout;
    // The row reuses the boxes the constructor made, so a subclass calls this only after the base
    // constructor, and the count label follows file_.
    form::addRow(grid, 0, fileCaption, form::PathField{file_, browse_, form::countLabel(file_)});
    for (int i = 0; i < 4; ++i) form::addRow(grid, i + 1, listCaptions[i], lists_[i]);
    return grid;
}

void ClusteringDialog::startWithPlot(RunPlan plan) {
    plan.wait = WaitKind::External;
    plan.atEnd.report = plotLayout_.report;
    plan.atEnd.reportFromWorkingDirectory = true;
    form::showDataFile(plan, form::kTrainingDataStatus, form::path(file_), GraphButton::Unchanged);
    // A run that fails to start leaves any old plot open and plotRunning_ as it was.
    if (!startRun(plan)) return;
    if (plot_) plot_->close();
    // Text that is not a number leaves the axis at its least and reads no centers.
    const int iterations = lists_[3]->currentText().trimmed().toInt();
    const int clusters = lists_[2]->currentText().trimmed().toInt();
    // The window is given the main window and this dialog's run; plot_ is a QPointer, so it
    // becomes null if that window is deleted.
    plot_ = new plots::ClusterPlotWindow(mainWindow(), run(), plotLayout_, iterations, clusters);
    // The lists go as numbers in lists_ order; for example " 12 " trims and reads as 12, while
    // "abc" reads as 0.
    plot_->showData({file_->text().trimmed().toStdString(),
                     lists_[0]->currentText().trimmed().toInt(),
                     lists_[1]->currentText().trimmed().toInt(), clusters, iterations});
    // Set before the exchange begins, so a done signal arriving during it is handled by
    // afterExchange.
    plotRunning_ = true;
    plot_->showFitted();
    plot_->beginExchange();
}

void ClusteringDialog::afterExchange(RunOutcome outcome) {
    plotRunning_ = false;
    // Only a flag line whose value is -2 counts as a closed graph; a flag file that cannot be read
    // counts as not closed.
    const auto flag = readFlagLine(flagFilePath());
    const bool closedGraph = flag && flag->value == -2;
    if (closedGraph && plot_) plot_->close();
    // "Close Graph" ends the run as the tool's end does; "Stop" and a tool that
    // failed leave the dialog as the run found it.
    if (outcome == RunOutcome::Ended || closedGraph) controls().setState(DialogState::Finished);
}

// --- self-organizing map ---

SomDialog::SomDialog(Main& main)
    : ClusteringDialog(main, "Selforgfrm", "Self Organizing Map Clusturing",
                       plots::somPlotLayout()) {
    // The numbers come next.
    connect(browse_, &QPushButton::clicked, this, [this] { lists_[0]->setFocus(); });
    auto* help = helpButton("\\UNSUPERVISED_SELF_HELP.TXT");
    auto* start = button("Start");
    auto* clearButton = button("Clear");
    auto* cancel = cancelButton();
    connect(start, &QPushButton::clicked, this, &SomDialog::start);
    connect(clearButton, &QPushButton::clicked, this, &SomDialog::clear);

    QGridLayout* grid = fieldRows(
        "Input File", {"Number of Elements per Vector", "Number of Elements to be Clustered",
                       "Number of Clusters", "Number of Iterations"});
    form::stack(this, grid, form::spreadRow({help, start, clearButton, cancel}), form::Frame::None,
                0, false);

    controls().addInputs(
        {file_, browse_, lists_[0], lists_[1], lists_[2], lists_[3], help, start, clearButton});
    controls().setCancelButton(cancel);
}

// Each list's edit text is emptied but its 1 to 200 items stay.
void SomDialog::clear() {
    file_->clear();
    for (QComboBox* list : lists_) list->setEditText(QString());
}

void SomDialog::start() {
    RunPlan plan;
    plan.program = "\\mapgroup.exe";
    // A blank file or any blank list refuses the run; unlike K-means, the lists are not checked
    // for holding numbers.
    plan.check = [this] {
        bool empty = form::isBlank(file_->text());
        for (QComboBox* list : lists_) empty = empty || form::isBlank(list);
        return empty ? QString("Please enter data in all the fields.") : QString();
    };
    // Every field as text, as the user left it but trimmed.
    JobText job;
    job.path(file_->text().trimmed());
    // The path comes first, then the four lists as their trimmed text in lists_ order.
    for (QComboBox* list : lists_) job.text(list->currentText().trimmed());
    plan.job = job;
    // The flag file starts at "1" before mapgroup runs, as it does for centroids.
    plan.initialFlag = "1";
    plan.hideMainButtons = false;
    startWithPlot(plan);
}

// --- K-means ---

KmeansDialog::KmeansDialog(Main& main)
    : ClusteringDialog(main, "Kmean", "Kmean", plots::kmeansPlotLayout()) {
    auto* help = helpButton("\\UNSUPERVISED_CONVENTIONAL_HELP.TXT");
    auto* start = button("Start");
    auto* cancel = cancelButton();
    connect(start, &QPushButton::clicked, this, &KmeansDialog::start);

    // The fields in a frame, the buttons below it.
    auto* frame = new QGroupBox;
    frame->setLayout(
        fieldRows("Training File", {"No. of elements per vector", "No. of elements to be clustered",
                                    "No. of clusters", "No. of Iterations"}));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(form::spreadRow({help, start, cancel}));

    // The frame stands in the inputs for all the fields inside it, so the box, Browse and the
    // lists are enabled and disabled with it.
    controls().addInputs({frame, help, start});
    controls().setCancelButton(cancel);
}

void KmeansDialog::start() {
    RunPlan plan;
    plan.program = "\\centroids.exe";
    // The first problem found is returned: a blank file, then the first list without a positive
    // number.
    plan.check = [this] {
        if (form::isBlank(file_->text())) return form::kNoTrainingData;
        for (QComboBox* list : lists_)
            if (!form::positiveNumber(list))
                return QString(
                    "Please input the No. of elements/elments per cluster/# of clusters/# of "
                    "iteration/dimension/flag");
        return QString();
    };
    // Unlike mapgroup's job of trimmed text, centroids gets the quoted form, the path in display
    // form and each list as a parsed integer.
    JobText job(JobForm::Quoted);
    job.path(file_->text().trimmed(), JobForm::Display);
    for (QComboBox* list : lists_) job.integer(form::positiveNumber(list).value_or(0));
    plan.job = job;
    plan.initialFlag = "1";
    plan.confirmation = form::kAskTraining;
    startWithPlot(plan);
}

}  // namespace tarnova
