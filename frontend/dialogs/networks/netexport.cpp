/*
 * Exports a trained network's weights as C or Python source through netexport, optionally with a
 * self-test data file. The form sits in a grid inside a panel. problem() holds the field rules and
 * is used both before asking about an existing output file and as the run's check. start() asks
 * before overwriting, builds a job of three or five lines, and hands it to startRun.
 */
#include "frontend/dialogs/networks/netexport.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/shell/filechoice.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

// Pipe-separated filter pairs, turned into a Qt filter by qtFileFilter when the save dialog opens.
const QString kSourceFilter = "C Source (*.c)|*.c|Python Module (*.py)|*.py|All files (*)|*";

}  // namespace

NetExportDialog::NetExportDialog(Main& main)
    : ToolDialog(main, "FormForNetExport", "Export a Trained Network") {
    const form::PathField weights = form::pathField(*this, form::kWeightsFilter);
    weights_ = weights.box;
    weights_->setObjectName("WeightsFile");
    language_ = new QComboBox;
    language_->addItems({"C", "Python"});
    language_->setObjectName("Language");
    output_ = new QLineEdit;
    output_->setObjectName("OutputFile");
    output_->setMinimumWidth(320);
    QPushButton* saveAs = button("Browse");
    saveAs->setObjectName("BrowseOutput");
    // Output gets its own Browse button because it picks a name to save to rather than an existing
    // file.
    connect(saveAs, &QPushButton::clicked, this, &NetExportDialog::chooseOutput);
    const form::PathField selfTest = form::dataField(*this, form::kPatternFilter);
    data_ = selfTest.box;
    data_->setObjectName("SelfTestFile");
    desired_ = form::yesNoList(form::Typing::ChoiceOnly);
    desired_->setObjectName("DesiredOutputs");
    QPushButton* help = helpButton("\\NETEXPORT_HELP.TXT");
    QPushButton* start = button("Start");
    start->setObjectName("Start");
    start->setDefault(true);
    connect(start, &QPushButton::clicked, this, &NetExportDialog::start);
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Weights File", weights);
    form::addRow(grid, 1, "Language", language_, nullptr, form::Place::Left);
    form::addRow(grid, 2, "Output File", output_, saveAs);
    form::addRow(grid, 3, "Self-test Data File (optional)", selfTest);
    form::addRow(grid, 4, "Does this data have desired outputs?", desired_, nullptr,
                 form::Place::Left);
    QWidget* frame =
        form::stack(this, grid, form::buttonRow({}, {help, start, cancel}), form::Frame::Panel, 12);
    // The whole frame is registered as a single input.
    controls().addInputs({frame});
    controls().setCancelButton(cancel);
}

void NetExportDialog::chooseOutput() {
    const QString chosen = chooseSaveName(this, qtFileFilter(kSourceFilter));
    // A cancelled save dialog returns an empty string, which leaves the field as it was.
    if (!chosen.isEmpty()) output_->setText(chosen);
}

QString NetExportDialog::problem() const {
    if (weights_->text().trimmed().isEmpty()) return form::kNoWeights;
    if (output_->text().trimmed().isEmpty())
        return "You must choose the Output File the network is written to!";
    // The Yes/No answer is required only when a self-test file is given.
    if (!data_->text().trimmed().isEmpty() && form::isBlank(desired_))
        return form::kNoDesiredAnswer;
    return {};
}

void NetExportDialog::start() {
    const QString output = output_->text().trimmed();
    // The question comes only once the fields are complete, and replaces the usual
    // one: answering it is the decision to start.
    if (problem().isEmpty() && QFileInfo::exists(output) &&
        !ask(this, output + " exists. Replace it?"))
        return;
    RunPlan plan = form::utilityRun("\\netexport.exe", 100, form::kResultFile);
    plan.check = [this] { return problem(); };
    JobText job = JobText()
                      .path(weights_->text().trimmed())
                      .text(language_->currentIndex() == 1 ? "python" : "c")
                      .path(output);
    // Without a self-test file the job has three lines; with one it also gets the path and a 1 or
    // 0 for the answer.
    if (const QString selfTest = data_->text().trimmed(); !selfTest.isEmpty())
        job.path(selfTest).integer(form::yesAsOne(desired_->currentText()));
    plan.job = job;
    plan.initialFlag = "0";
    // Set only for a new output file, so an overwrite asks once, not twice.
    if (!QFileInfo::exists(output)) plan.confirmation = form::kAskStart;
    // The status line shows the weights file, and Show Graph ends up shown but disabled.
    form::showDataFile(plan, form::kDataStatus, weights_->text().trimmed(),
                       GraphButton::ShownDisabled);
    plan.atEnd.copies = {{form::kResultFile, "\\resultnetexport.txt"}};
    startRun(plan);
}

}  // namespace tarnova
