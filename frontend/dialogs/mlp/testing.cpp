/*
 * Builds two dialogs that use a trained MLP on a pattern file. MlpUseDialog lays out the data
 * field, the weights field and, for processing only, a yes/no list of desired outputs, all inside
 * a panel with Help, Start and Cancel. Each subclass connects the shared start_ button to its own
 * start method. That method fills a testing run plan for netscore or netapply, sets its check and
 * job text, and starts it with a test that the data fits the weights file. Processing also offers
 * diagnostics after its runs, using the current data path.
 */
#include "frontend/dialogs/mlp/testing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "frontend/dialogs/form.h"

namespace tarnova {

MlpUseDialog::MlpUseDialog(Main& main, const QString& formName, const QString& caption,
                           const Texts& texts)
    : ToolDialog(main, formName, caption) {
    const form::PathField dataField = form::dataField(*this, form::kPatternFilter);
    const form::PathField weights = form::pathField(*this, texts.weightsFilter);
    data_ = dataField.box;
    data_->setObjectName(texts.dataName);
    weights_ = weights.box;
    weights_->setObjectName("WeightsFile");
    QPushButton* help = helpButton(texts.help);
    start_ = button("Start");
    start_->setObjectName("Start");
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, texts.dataCaption, dataField);
    form::addRow(grid, 1, "Weights File", weights);
    // desired_ is created only when asksDesiredOutputs is set, so the testing dialog leaves it
    // null and only processing code may read it.
    if (texts.asksDesiredOutputs) {
        desired_ = form::yesNoList(form::Typing::AlsoTyped);
        desired_->setObjectName("DesiredOutputs");
        form::addRow(grid, 2, "Does this data have desired outputs?", desired_, nullptr,
                     form::Place::Left);
    }
    QWidget* frame = form::stack(this, grid, form::buttonRow({}, {help, start_, cancel}),
                                 form::Frame::Panel, 12);

    // The whole frame is passed as one input, where the sizing and training dialogs list each
    // field.
    controls().addInputs({frame});
    controls().setCancelButton(cancel);
}

// --- fast testing ---

MlpTestingDialog::MlpTestingDialog(Main& main)
    : MlpUseDialog(main, "FormFornetscore", "MLP Testing Program",
                   {"Testing File", "TestingFile", form::kWeightsFilter, "\\MULTILAYER_TEST.TXT"}) {
    connect(start_, &QPushButton::clicked, this, &MlpTestingDialog::startTesting);
}

void MlpTestingDialog::startTesting() {
    const QString dataPath = form::path(data_);
    RunPlan plan = form::testingRun("\\netscore.exe", 500, form::kTestingDataStatus, dataPath,
                                    "\\resultnetscore.txt");
    // The check reads both fields again when it is called, not the dataPath captured at Start.
    plan.check = [this] { return form::testingProblem(form::path(data_), form::path(weights_)); };
    plan.job = JobText().path(dataPath).path(form::path(weights_));
    plan.confirmation = "Are you sure you want to start ?";
    // Testing always passes true for desired outputs, while processing passes the user's yes/no
    // choice.
    startRun(plan, {}, [this, dataPath] {
        return form::dataFitsNetwork(this, dataPath, form::path(weights_), true);
    });
}

// --- processing ---

MlpProcessingDialog::MlpProcessingDialog(Main& main)
    : MlpUseDialog(main, "FormFornetapply", "Process data using trained MLP",
                   {"Input File", "InputFile", form::kProcessingWeightsFilter,
                    "\\MULTILAYER_PROCESS_HELP.TXT", true}) {
    connect(start_, &QPushButton::clicked, this, &MlpProcessingDialog::startProcessing);
    // The lambda returns the data field as it is when diagnostics are offered, so a later edit is
    // followed.
    form::offerDiagnosticsAfterRuns(*this, plots::ResultLayout::Plain,
                                    [this] { return form::path(data_); });
}

void MlpProcessingDialog::startProcessing() {
    const QString dataPath = form::path(data_);
    RunPlan plan = form::testingRun("\\netapply.exe", 100, form::kDataStatus, dataPath,
                                    "\\resultnetapply.txt");
    plan.check = [this] {
        return form::testingProblem(form::path(data_), form::path(weights_),
                                    desired_->currentText());
    };
    // The third job value is 1 when yesAsOne reads the desired_ choice as yes; the same reading
    // decides the fit test below.
    plan.job = JobText()
                   .path(dataPath)
                   .path(form::path(weights_))
                   .integer(form::yesAsOne(desired_->currentText()));
    // Only processing sets the initial flag; testing keeps the plan's default.
    plan.initialFlag = "0";
    plan.confirmation = form::kAskProcessing;
    startRun(plan, {}, [this, dataPath] {
        return form::dataFitsNetwork(this, dataPath, form::path(weights_),
                                     form::yesAsOne(desired_->currentText()) == 1);
    });
}

}  // namespace tarnova
