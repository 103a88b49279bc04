/*
 * Sets up piecewise linear network training: a dialog that runs pwlfit on a training file, and a
 * window that copies chosen weights files of the run from the scratch directory into a folder. The
 * weights list is emptied only when a run is sure to be asked for. start() reads the list into
 * previousWeightsList_ and deletes it. runDone() writes it back when the run did not get going,
 * and drops the stored copy in every case. The save window reads the list once, when it is built.
 * Its arrow buttons move names into "Files to be Saved", and Save copies each one into the folder
 * picked in the tree.
 */
#include "frontend/dialogs/networks/plntraining.h"

#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <system_error>

#include "common/platform.h"
#include "frontend/dialogs/limits.h"
#include "frontend/dialogs/networks/shared.h"
#include "frontend/shell/filechoice.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

// One name serves three uses: the scratch file deleted and restored here, the run's
// copiesListedIn, and the name the save window looks up without regard to case.
const char* kWeightsList = "wtfordisp.txt";

fs::path weightsListPath() { return scratchPath(kWeightsList); }

}  // namespace

// --- FormforPLN ---

PlnTrainingDialog::PlnTrainingDialog(Main& main) : ToolDialog(main, "FormforPLN", "PLN Training") {
    // The Browse button of this field goes into the inputs list below next to the box itself.
    const form::PathField training =
        form::dataField(*this, form::kPatternFilter, network::kPathWidth);
    trainingFile = training.box;
    inputs = form::numberList(1, 50);
    outputs = form::numberList(1, 50);
    // Starts with the same upper bound of 0 that refillStartingClusters uses while the file,
    // inputs or outputs are blank.
    startingClusters = form::numberList(1, 0);
    QPushButton* help = helpButton("\\PLN_HELP.TXT");
    startButton = button("Start");
    saveButton = button("Save");
    closeButton = cancelButton();
    // Here save_ only drives the enabled state of saveButton; the button's click opens the save
    // window (connected below), not a direct copy.
    save_ = new network::RunResultButton(*this, saveButton);

    // Each addField takes the grid's next row, so the rows appear in this order, with the buttons
    // under them.
    QGridLayout* grid = network::fieldGrid(this);
    network::addField(grid, "Training File", training);
    network::addField(grid, "No of Inputs", inputs);
    network::addField(grid, "No of ouputs", outputs);
    network::addField(grid, "Maxima Starting Clusters", startingClusters);
    network::addButtonRow(grid, {help, startButton, saveButton, closeButton});

    controls().addInputs(
        {trainingFile, training.browse, inputs, outputs, startingClusters, help, startButton});
    controls().setCancelButton(closeButton);

    // Any edit of the file, inputs or outputs refills the clusters list, so clearing one of them
    // takes the clusters back to the empty bound.
    connect(trainingFile, &QLineEdit::textChanged, this,
            &PlnTrainingDialog::refillStartingClusters);
    connect(inputs, &QComboBox::editTextChanged, this, &PlnTrainingDialog::refillStartingClusters);
    connect(outputs, &QComboBox::editTextChanged, this, &PlnTrainingDialog::refillStartingClusters);
    connect(startButton, &QPushButton::clicked, this, &PlnTrainingDialog::start);
    connect(saveButton, &QPushButton::clicked, this, &PlnTrainingDialog::openSaveWindow);
    // The exit code is ignored; only the outcome decides whether the old weights list is put back.
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome, int) { runDone(outcome); });
}

// For example, with a file given, inputs 4 and outputs 2, the list runs from 1 to
// limits::kMostStartingClusters; blanking outputs refills it with an upper bound of 0.
void PlnTrainingDialog::refillStartingClusters() {
    const bool allSet =
        !form::isBlank(trainingFile->text()) && !form::isBlank(inputs) && !form::isBlank(outputs);
    form::fillNumbers(startingClusters, 1, allSet ? limits::kMostStartingClusters : 0);
}

// Returns an empty string when every check passes. Otherwise it returns the first problem, in this
// order: no training path, any blank list, the first list that is not a positive number, and
// clusters out of range.
QString PlnTrainingDialog::check() const {
    if (form::path(trainingFile).isEmpty()) return form::kNoTrainingData;
    const std::pair<const QComboBox*, QString> lists[] = {
        {inputs, "No of Inputs"},
        {outputs, "No of ouputs"},
        {startingClusters, "Maxima Starting Clusters"}};
    // All three lists are checked for blanks before any number check, so a blank clusters list is
    // reported ahead of a bad value in inputs.
    for (const auto& [list, name] : lists)
        if (form::isBlank(list)) return "Please input the No. of Input/Output/Start Modules!";
    for (const auto& [list, name] : lists)
        if (!form::positiveNumber(list)) return form::notANumberMessage(name, list->currentText());
    // A positive value above limits::kMostStartingClusters gets through the number check and is
    // caught only here.
    if (!form::inRange(startingClusters, 1, limits::kMostStartingClusters))
        return "Maxima Starting Clusters are Limited to " +
               QString::number(limits::kMostStartingClusters) + " in this version.";
    return {};
}

// The old contents are kept only when the list opens. If it does not, previousWeightsList_ stays
// empty (start reset it) and runDone has nothing to restore. Passing an error_code to remove makes
// a missing list no error.
void PlnTrainingDialog::clearWeightsList() {
    QFile list(toText(weightsListPath()));
    if (list.open(QIODevice::ReadOnly)) previousWeightsList_ = list.readAll();
    list.close();
    std::error_code ec;
    fs::remove(weightsListPath(), ec);
}

// The job text holds, in order, the training path, inputs, outputs, clusters and a last size of 1.
// A list that is blank or not a number goes in as 0.
void PlnTrainingDialog::start() {
    const QString path = form::path(trainingFile);
    const int clusters = form::positiveNumber(startingClusters).value_or(0);
    JobText job;
    job.path(path)
        .integer(form::positiveNumber(inputs).value_or(0))
        .integer(form::positiveNumber(outputs).value_or(0))
        .integer(clusters)
        .integer(1);

    // The clusters count is also passed to the run together with the Clusters progress kind.
    RunPlan plan = form::trainingRun("\\pwlfit.exe", ProgressKind::Clusters, clusters, path);
    // Cleared before the attempt, so runDone can only restore a list that this attempt's
    // clearWeightsList read.
    previousWeightsList_.reset();
    plan.check = [this] { return check(); };
    plan.job = job;
    // With a last size of 1 written above, the report's rows, and so the series,
    // start at 0 modules (the global map alone).
    plan.atEnd.plotCaptions = MsePlotCaptions{"PLN Training MSE vs No of Clusters", "MSE",
                                              "No of Clusters", 0, "Clusters"};
    plan.atEnd.copiesListedIn = kWeightsList;
    plan.atEnd.copies = {{form::kResultFile, "\\resultpln.txt"}};

    // Must come before startRun, so that a run which does not get going can give the Save button
    // back its earlier state.
    save_->runStarting();
    startRun(plan, {}, [this, path] {
        // Returning false here stops the run before clearWeightsList, so the list stays as it was.
        if (!form::inputsAndOutputsFit(this, path, inputs, outputs)) return false;
        // Only once the run is sure to be asked for: pwlfit appends to the list. A run
        // that does not start after all puts the list back (runDone).
        clearWeightsList();
        return true;
    });
}

// Any outcome other than Ended or Stopped counts as a run that never started. A failed open or
// write during the restore goes unreported.
void PlnTrainingDialog::runDone(RunOutcome outcome) {
    const bool nothingStarted = outcome != RunOutcome::Ended && outcome != RunOutcome::Stopped;
    if (nothingStarted && previousWeightsList_) {
        QFile list(toText(weightsListPath()));
        if (list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            list.write(*previousWeightsList_);
    }
    previousWeightsList_.reset();
}

// Each click makes a new window, which reads the weights list again. WA_DeleteOnClose frees the
// window when it is closed. As a child of this dialog, it also goes away with the dialog.
QDialog* PlnTrainingDialog::openSaveWindow() {
    auto* window = new PlnWeightsSaveWindow(mainWindow(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

// --- FrmSavewts ---

PlnWeightsSaveWindow::PlnWeightsSaveWindow(Main& main, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      main_(main) {
    setObjectName("FrmSavewts");
    setWindowTitle("Save Weights");

    listOfFiles = new QListWidget;
    // The available names are shown sorted by name rather than in the order the list file gives.
    // ExtendedSelection lets several be moved at once.
    listOfFiles->setSortingEnabled(true);
    listOfFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    filesToBeSaved = new QListWidget;
    filesToBeSaved->setSelectionMode(QAbstractItemView::ExtendedSelection);
    addAllButton = new QPushButton("Add All");
    addButton = new QPushButton(">");
    removeButton = new QPushButton("<");
    removeAllButton = new QPushButton("Remove All");
    saveButton = new QPushButton("Save");
    saveResultButton = new QPushButton("Save Result");
    closeButton = new QPushButton("Close");
    // Only "Add All" and "Save Result" start enabled; the rest wait for a selection or for names
    // in the save list.
    for (QPushButton* b : {addButton, removeButton, removeAllButton, saveButton})
        b->setEnabled(false);

    auto* model = new QFileSystemModel(this);
    // Shows folders only. The tree is rooted at "/".
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath("/");
    folders = new QTreeView;
    folders->setModel(model);
    // Every column after the name column (0) is hidden, so the tree shows names alone.
    for (int column = 1; column < model->columnCount(); ++column) folders->hideColumn(column);
    folders->setHeaderHidden(true);
    folders->setMinimumSize(420, 200);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {addAllButton, addButton, removeButton, removeAllButton})
        middle->addWidget(b);
    middle->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("List of Files"), 0, 0);
    lists->addWidget(new QLabel("Files to be Saved"), 0, 2);
    lists->addWidget(listOfFiles, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(filesToBeSaved, 1, 2);
    lists->addWidget(new QLabel("Choose a folder"), 2, 0, 1, 3);
    lists->addWidget(folders, 3, 0, 1, 3);
    auto* frame = new QGroupBox("Saving the Weights");
    frame->setLayout(lists);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {saveButton, saveResultButton, closeButton}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(addAllButton, &QPushButton::clicked, this, &PlnWeightsSaveWindow::addAll);
    connect(addButton, &QPushButton::clicked, this, &PlnWeightsSaveWindow::addSelected);
    connect(removeButton, &QPushButton::clicked, this, &PlnWeightsSaveWindow::removeSelected);
    connect(removeAllButton, &QPushButton::clicked, this, &PlnWeightsSaveWindow::removeAll);
    connect(saveButton, &QPushButton::clicked, this, &PlnWeightsSaveWindow::saveWeights);
    connect(saveResultButton, &QPushButton::clicked, this, &PlnWeightsSaveWindow::saveResult);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(listOfFiles, &QListWidget::itemSelectionChanged, this,
            [this] { addButton->setEnabled(!listOfFiles->selectedItems().isEmpty()); });
    // Selecting in the save list enables "Remove All" as well, but clearing the selection leaves
    // it on; only removeAll turns it off.
    connect(filesToBeSaved, &QListWidget::itemSelectionChanged, this, [this] {
        const bool selected = !filesToBeSaved->selectedItems().isEmpty();
        removeButton->setEnabled(selected);
        if (selected) removeAllButton->setEnabled(true);
    });
    // folder_ follows the tree's current folder; an invalid index keeps the previous folder.
    connect(folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, model](const QModelIndex& index) {
                if (index.isValid()) folder_ = model->filePath(index);
            });

    setFolder(fileDialogFolder());
    loadWeightsList();
}

// setCurrentIndex may already set folder_ through the currentChanged handler. The assignment
// afterwards makes folder_ exactly the given string, even when the model has no index for it.
void PlnWeightsSaveWindow::setFolder(const QString& folder) {
    auto* model = static_cast<QFileSystemModel*>(folders->model());
    const QModelIndex index = model->index(folder);
    folders->setCurrentIndex(index);
    folders->scrollTo(index);
    folder_ = folder;
}

void PlnWeightsSaveWindow::loadWeightsList() {
    auto list = findIgnoringCase(scratchDirectory(), kWeightsList);
    // A list that is not found is reported the same way as one that cannot be read, using the text
    // "it does not exist".
    auto text = list ? readTextFile(*list) : Expected<QString>(Error{"it does not exist"});
    if (!text) {
        inform(this, QString("There are no weights files to save: the list %1 cannot be read "
                             "(%2). Train a piecewise linear network first.")
                         .arg(toText(weightsListPath()), QString::fromStdString(text.error())));
        // The window still opens, with an empty "List of Files".
        return;
    }
    // Lines are trimmed, which also removes a trailing '\r'. Blank lines are skipped.
    for (const QString& line : text->split('\n'))
        if (!line.trimmed().isEmpty()) listOfFiles->addItem(line.trimmed());
}

void PlnWeightsSaveWindow::enableSaveWhenListed() {
    saveButton->setEnabled(filesToBeSaved->count() > 0);
}

// Replaces the save list rather than appending to it, so pressing it twice never lists a name
// twice. "Remove All" comes on even when there is nothing to add.
void PlnWeightsSaveWindow::addAll() {
    filesToBeSaved->clear();
    for (int row = 0; row < listOfFiles->count(); ++row)
        filesToBeSaved->addItem(listOfFiles->item(row)->text());
    removeAllButton->setEnabled(true);
    if (filesToBeSaved->count() > 0) saveButton->setEnabled(true);
}

// Also replaces: the save list then holds only the current selection. For example, with a and b
// added earlier, selecting c and pressing ">" leaves c alone.
void PlnWeightsSaveWindow::addSelected() {
    filesToBeSaved->clear();
    for (int row = 0; row < listOfFiles->count(); ++row)
        if (listOfFiles->item(row)->isSelected())
            filesToBeSaved->addItem(listOfFiles->item(row)->text());
    removeAllButton->setEnabled(true);
    enableSaveWhenListed();
}

void PlnWeightsSaveWindow::removeSelected() {
    // Deleting a QListWidgetItem also takes it out of the list.
    for (QListWidgetItem* item : filesToBeSaved->selectedItems()) delete item;
    removeButton->setEnabled(false);
    enableSaveWhenListed();
}

void PlnWeightsSaveWindow::removeAll() {
    filesToBeSaved->clear();
    for (QPushButton* b : {removeAllButton, removeButton, saveButton}) b->setEnabled(false);
}

// Each name is copied to folder_ + "/" + name. A target that mayReplace turns down is left alone
// and noted under kept. Only the files that were actually copied are shown by main_.
void PlnWeightsSaveWindow::saveWeights() {
    QStringList failures;
    QStringList kept;
    QStringList saved;
    for (int row = 0; row < filesToBeSaved->count(); ++row) {
        const QString name = filesToBeSaved->item(row)->text();
        const QString target = folder_ + "/" + name;
        if (!mayReplace(this, target)) {
            kept << target;
            continue;
        }
        if (auto failure = network::copyScratchFile(name, target))
            failures << *failure;
        else
            saved << target;
    }
    if (!saved.isEmpty()) main_.showSavedFiles(saved);
    // When any copy failed, the message lists only the failures and not the kept files.
    if (failures.isEmpty() && !kept.isEmpty())
        inform(this,
               "The other selected weight files are saved; these were kept as they were:\n\n" +
                   kept.join('\n'));
    else if (failures.isEmpty())
        inform(this, "The selected weight files are saved.");
    else
        inform(this, "Some weight files could not be saved:\n\n" + failures.join('\n'));
}

// Copies the run's result file from the scratch directory; cancelling the file choice does
// nothing.
void PlnWeightsSaveWindow::saveResult() {
    const QString target = chooseFileToSave(this, {}, qtFileFilter(form::kResultFilter));
    if (target.isEmpty()) return;
    if (auto failure = network::copyScratchFile(form::kResultFile, target)) {
        inform(this, *failure);
        return;
    }
    main_.showSavedFiles({target});
    inform(this, "The Result is saved.");
}

}  // namespace tarnova
