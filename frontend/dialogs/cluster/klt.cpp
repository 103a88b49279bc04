/*
 * Runs the KLT compression dialogs and their result windows. KltStartDialog either reveals a
 * matrix-file row, whose Browse opens a KltResultWindow on the chosen file, or opens KLT1 and
 * closes itself. ForwardTransformDialog runs eigvalues and, once that run starts, opens a result
 * window that waits for the same run's done signal before loading the matrix and singular values.
 * In a result window a dimension click runs Energy and Start runs eigxform or eigproject on the
 * window's own run, with pending_ recording which of the two is under way so runDone knows which
 * pane to fill. InverseTransformWindow loads two chosen files into panes and runs eigrestore on
 * them.
 */
#include "frontend/dialogs/cluster/klt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "common/platform.h"
#include "frontend/dialogs/cluster/panes.h"
#include "frontend/dialogs/form.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/filechoice.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

// One help file serves every dialog in this file.
const char* kHelp = "\\DATA_DATA_HELP.TXT";

// The pane is reparented into the returned widget, under its heading, in a column without margins.
QWidget* headedPane(const QString& heading, QPlainTextEdit* pane) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(heading));
    layout->addWidget(pane);
    return box;
}

// The header of a KLT matrix file in either layout: the data file, E, C1, C2.
struct MatrixHeader {
    QString source;
    int columns = 0, first = 0, last = 0;
};

// The whole file is split on runs of white space and only its first four words count: the source
// path, then three values each of which must be accepted by form::positiveNumber. For example, a
// file beginning "data.txt 8 2 5" gives source data.txt, columns 8, first 2 and last 5. Fewer than
// four words, or a value that is refused, gives an error naming the file and, in the second case,
// the word found and the field expected.
Expected<MatrixHeader> readMatrixHeader(const QString& file) {
    auto text = readTextFile(toPath(file));
    if (!text) return Error{text.error()};
    const QStringList words = text->split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    const char* fields[] = {"the number of columns E", "the starting column C1",
                            "the ending column C2"};
    if (words.size() < 4)
        return Error{"The KLT matrix file " + file.toStdString() +
                     " is too short: it must begin with the data file, E, C1 and C2."};
    // numbers[i] and fields[i] line up, so a refused word is reported against the field it was
    // meant to fill.
    MatrixHeader header{words[0], 0, 0, 0};
    int* numbers[] = {&header.columns, &header.first, &header.last};
    for (int i = 0; i < 3; ++i) {
        auto value = form::positiveNumber(words[i + 1]);
        if (!value)
            return Error{"The KLT matrix file " + file.toStdString() + " holds \"" +
                         words[i + 1].toStdString() + "\" where " + fields[i] + " was expected."};
        *numbers[i] = *value;
    }
    return header;
}

}  // namespace

// --- KLTmain ---

KltStartDialog::KltStartDialog(Main& main) : ToolDialog(main, "KLTmain", "Compression Using KLT") {
    fromMatrix_ = new QRadioButton("Choose the KLT Matrix File");
    fromData_ = new QRadioButton("Calculate KLT Matrix from a Data File");
    matrixLabel_ = fieldLabel("KLT Matrix File");
    matrixFile_ = new QLineEdit;
    matrixFile_->setMinimumWidth(320);
    matrixBrowse_ = button("Browse");
    auto* help = helpButton(kHelp);
    auto* cancel = cancelButton();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldLabel("Select one of the Option buttons for KLT Matrix:"));
    layout->addWidget(fromMatrix_);
    layout->addWidget(fromData_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(matrixLabel_);
    fileRow->addWidget(matrixFile_);
    fileRow->addWidget(matrixBrowse_);
    layout->addLayout(fileRow);
    layout->addLayout(form::spreadRow({help, cancel}));
    // The matrix-file row stays hidden until the matrix option is clicked.
    for (QWidget* w : {static_cast<QWidget*>(matrixLabel_), static_cast<QWidget*>(matrixFile_),
                       static_cast<QWidget*>(matrixBrowse_)})
        w->hide();

    // This only reveals the row; nothing hides it again.
    connect(fromMatrix_, &QRadioButton::clicked, this, [this] {
        matrixLabel_->show();
        matrixFile_->show();
        matrixBrowse_->show();
    });
    // Choosing the data road opens KLT1 at once and closes this dialog, without an OK step.
    connect(fromData_, &QRadioButton::clicked, this, [this] {
        mainWindow().openDialog("KLT1");
        close();
    });
    connect(matrixBrowse_, &QPushButton::clicked, this, &KltStartDialog::chooseMatrixFile);
    controls().setCancelButton(cancel);
}

void KltStartDialog::chooseMatrixFile() {
    // A cancelled choice comes back empty and leaves the field and any open result window
    // unchanged.
    const QString chosen = chooseFileToOpen(this, qtFileFilter(form::kPatternFilter));
    if (chosen.isEmpty()) return;
    matrixFile_->setText(chosen);
    // An earlier result window is closed before a new one replaces it; result_ is a QPointer and
    // becomes null once that window, deleted on close, is gone.
    if (result_) result_->close();
    result_ = new KltResultWindow(mainWindow(), chosen);
    result_->showMaximized();
}

// --- KLT1 ---

ForwardTransformDialog::ForwardTransformDialog(Main& main)
    : ToolDialog(main, "KLT1", "Forward Transform") {
    const form::PathField input = form::dataField(*this, form::kPatternFilter);
    input_ = input.box;
    // Each of the three lists offers 1 to 100, in the order columns, C1, C2.
    for (QComboBox*& list : lists_) list = form::numberList(1, 100);
    auto* help = helpButton(kHelp);
    auto* okButton = button("OK");
    auto* cancel = cancelButton();
    connect(okButton, &QPushButton::clicked, this, &ForwardTransformDialog::ok);

    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout(frame);
    form::addRow(grid, 0, "Input File", input);
    const char* captions[] = {"Number of Columns", "Starting column C1", "Ending column C2"};
    for (int i = 0; i < 3; ++i) form::addRow(grid, i + 1, captions[i], lists_[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(form::spreadRow({help, okButton, cancel}));

    controls().addInputs({frame, help, okButton});
    controls().setCancelButton(cancel);
}

QString ForwardTransformDialog::inputPath() const { return form::path(input_); }

// A list without a positive number gives 0; the result window's dimension count is computed from
// these values.
int ForwardTransformDialog::number(int index) const {
    return form::positiveNumber(lists_[index]).value_or(0);
}

void ForwardTransformDialog::ok() {
    RunPlan plan;
    plan.program = "\\eigvalues.exe";
    plan.deleteJobFile = true;
    plan.check = [this] {
        if (form::path(input_).isEmpty()) return form::kNoTrainingData;
        for (QComboBox* list : lists_)
            if (!form::positiveNumber(list)) return QString("Please input/ouput/dimension values");
        return QString();
    };
    JobText job;
    job.path(form::path(input_));
    // After the path come columns, C1 and C2 as integers, in list order.
    for (int i = 0; i < 3; ++i) job.integer(number(i));
    plan.job = job;
    plan.confirmation = form::kAskTraining;
    plan.hideResultsPane = true;
    // The wait stays responsive, polling every 100 ms, and the run counts as ended when the flag
    // value equals -2.
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    plan.end = EndValue::equals(-2);
    plan.atEnd.showMainWindow = false;
    // The result window is made only after the run has started, so it can connect to this run's
    // done signal; a failed start leaves any old window open.
    if (!startRun(plan)) return;
    if (result_) result_->close();
    result_ = new KltResultWindow(mainWindow(), *this);
    result_->showMaximized();
}

// --- ProgressformKLT and ProgressformKLT1 ---

KltResultWindow::KltResultWindow(Main& main, const QString& formName, int dimensionCount)
    : ToolDialog(main, formName, "KLT Result") {
    // The window is deleted when it closes, which nulls the QPointers the other dialogs hold to
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    matrixPane_ = textPane();
    singularPane_ = textPane();
    compressedPane_ = textPane();
    energy_ = textPane();
    energy_->setMaximumHeight(90);
    dimensions_ = new QListWidget;
    // Items are the numbers 1 to dimensionCount as text, and that text is read back as the chosen
    // dimension.
    for (int n = 1; n <= dimensionCount; ++n) dimensions_->addItem(QString::number(n));
    dimensions_->setMaximumWidth(120);
    start_ = button("Start");
    exit_ = button("Exit");
    help_ = helpButton(kHelp);
    // Start stays disabled until a dimension has been clicked.
    start_->setEnabled(false);

    auto* panes = new QHBoxLayout;
    panes->addWidget(headedPane("The KLT Matrix:", matrixPane_), 3);
    panes->addWidget(headedPane("The Singular values of the Training File are:", singularPane_), 2);
    panes->addWidget(headedPane("The Compressed Training Data:", compressedPane_), 3);
    auto* choice = new QGridLayout;
    choice->addWidget(
        new QLabel("Choose the Dimension to which the Training file should be Compressed"), 0, 0);
    choice->addWidget(dimensions_, 1, 0, 3, 1);
    choice->addWidget(energy_, 1, 1);
    choice->addWidget(new QLabel("Click Start for Forward Transform"), 2, 1);
    choice->addLayout(form::spreadRow({start_, exit_, help_}), 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(choice);

    connect(dimensions_, &QListWidget::itemClicked, this, &KltResultWindow::chooseDimension);
    connect(start_, &QPushButton::clicked, this, &KltResultWindow::startTransform);
    connect(exit_, &QPushButton::clicked, this, [this] {
        mainWindow().showMainWindow();
        close();
    });
    // Energy and the transform run on this window's own run; eigvalues ran on the KLT1 run, which
    // the computed-matrix constructor connects separately.
    connect(&run(), &ToolRun::done, this, &KltResultWindow::runDone);
}

// A block of columns C1..C2 keeps at most its own width of dimensions.
KltResultWindow::KltResultWindow(Main& main, ForwardTransformDialog& forward)
    : KltResultWindow(main, "ProgressformKLT",
                      std::max(1, forward.number(2) - forward.number(1) + 1)) {
    // For example, C1 = 2 and C2 = 5 give the items 1 to 4, and C2 below C1 still gives one item.
    forward_ = &forward;
    // KLTmain, if still open, is closed once the computed-matrix window exists.
    if (QWidget* start = main.dialog("KLTmain")) start->close();
    // Nothing to choose until eigvalues has answered.
    for (QWidget* w : {static_cast<QWidget*>(dimensions_), static_cast<QWidget*>(exit_),
                       static_cast<QWidget*>(help_)})
        w->setEnabled(false);
    connect(&forward.run(), &ToolRun::done, this,
            [this](RunOutcome outcome, int) { eigenValuesDone(outcome); });
}

// A chosen matrix file offers dimensions 1 to 100 and loads its panes at once, from the file
// itself and from singular.txt in the scratch folder.
KltResultWindow::KltResultWindow(Main& main, const QString& matrixFile)
    : KltResultWindow(main, "ProgressformKLT1", 100) {
    matrixFile_ = matrixFile;
    loadIntoPane(matrixPane_, toPath(matrixFile));
    loadIntoPane(singularPane_, scratchPath("singular.txt"));
}

void KltResultWindow::eigenValuesDone(RunOutcome outcome) {
    // A run that stopped without its answer has been reported by the run; the
    // window stays open with nothing to choose but "Exit".
    exit_->setEnabled(true);
    if (outcome != RunOutcome::Ended) return;
    // The matrix and singular values are read from the scratch files that eigvalues leaves.
    loadIntoPane(matrixPane_, scratchPath("kltmatrix.txt"));
    loadIntoPane(singularPane_, scratchPath("singular.txt"));
    dimensions_->setEnabled(true);
    help_->setEnabled(true);
}

// Start is enabled on every click, even when the selection check below then refuses.
void KltResultWindow::chooseDimension() {
    start_->setEnabled(true);
    QListWidgetItem* chosen = dimensions_->currentItem();
    // A current item without a selection is refused as well as no item at all.
    if (!chosen || !dimensions_->selectionModel()->hasSelection()) {
        inform(this, "Please select the Dimension.", "Alert!");
        return;
    }
    RunPlan plan;
    plan.program = "\\Energy.exe";
    // The flag starts at 1 and the run ends as soon as it holds any other value; the job is
    // written to temp1.txt.
    plan.jobFileName = "temp1.txt";
    plan.job = JobText().path(toText(scratchPath("singular.txt"))).integer(chosen->text().toInt());
    plan.initialFlag = "1";
    plan.hideMainButtons = false;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    plan.end = EndValue::anyBut(1);
    plan.atEnd.showMainWindow = false;
    // The list stays disabled until runDone, so a second Energy run cannot start meanwhile; a
    // failed start undoes both this and pending_.
    dimensions_->setEnabled(false);
    pending_ = Pending::Energy;
    if (!startRun(plan)) {
        pending_ = Pending::None;
        dimensions_->setEnabled(true);
    }
}

void KltResultWindow::showEnergy() {
    // result.txt is split into trimmed lines, read as total energy, the dimension keeping 99%, the
    // chosen count and the percentage kept. Fewer than four lines, an empty fourth line or an
    // unreadable file gives the same message, with the tool's errors appended when there are any.
    auto text = readTextFile(scratchPath("result.txt"));
    QStringList lines = text ? text->split('\n') : QStringList();
    for (QString& line : lines) line = line.trimmed();
    if (lines.size() < 4 || lines[3].isEmpty()) {
        QString errors = run().toolErrors();
        inform(this, "Energy gave no result for this dimension." +
                         (errors.isEmpty() ? QString() : "\n\n" + errors));
        return;
    }
    energy_->setPlainText("Total Energy : " + lines[0] +
                          "\nDimension to conserve atleast 99% of Energy : " + lines[1] +
                          "\nWith " + lines[2] + " values, " + lines[3] +
                          "% of the energy will be conserved.");
}

// A header problem is reported through `problem`, and the plan returned with it holds only the
// program and must not be started.
RunPlan KltResultWindow::projectionFromMatrixFile(int dimension, QString& problem) const {
    RunPlan plan;
    plan.program = "\\eigproject.exe";
    plan.deleteJobFile = true;
    // eigproject computes the transform from the data itself: the data file and its
    // columns are those the matrix was computed from, as its header names them.
    auto header = readMatrixHeader(matrixFile_);
    if (!header) {
        problem = QString::fromStdString(header.error());
        return plan;
    }
    // eigproject's job is quoted: the header's source path, E, C1, C2, then the chosen dimension.
    JobText job(JobForm::Quoted);
    job.path(header->source)
        .integer(header->columns)
        .integer(header->first)
        .integer(header->last)
        .integer(dimension);
    plan.job = job;
    plan.hideMainButtons = false;
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    plan.atEnd.showMainWindow = false;
    return plan;
}

void KltResultWindow::startTransform() {
    // Unlike chooseDimension, a current item is enough here, with or without a selection.
    QListWidgetItem* chosen = dimensions_->currentItem();
    if (!chosen) {
        inform(this, "Please select the Dimension.", "Alert!");
        return;
    }
    const int dimension = chosen->text().toInt();
    RunPlan plan;
    // forward_ is set only by the computed-matrix constructor; otherwise the matrix file's header
    // supplies the data.
    if (forward_) {
        plan.program = "\\eigxform.exe";
        plan.deleteJobFile = true;
        JobText job;
        job.path(forward_->inputPath());
        for (int i = 0; i < 3; ++i) job.integer(forward_->number(i));
        job.integer(dimension);
        plan.job = job;
        plan.hideMainButtons = false;
        plan.wait = WaitKind::Responsive;
        plan.intervalMs = 100;
        // Only this road shows the main window at the end, reports resultxklt.txt and copies the
        // matrix and the result.
        plan.atEnd.showMainWindow = true;
        plan.atEnd.report = "resultxklt.txt";
        form::showDataFile(plan, form::kTrainingDataStatus, forward_->inputPath(),
                           GraphButton::Unchanged);
        plan.atEnd.copies = {{"kltmatrix.txt", "\\kltmatrix.txt"},
                             {"resultxklt.txt", "\\resultxklt.txt"}};
    } else {
        QString problem;
        plan = projectionFromMatrixFile(dimension, problem);
        if (!problem.isEmpty()) {
            inform(this, problem);
            return;
        }
    }
    // Every control is disabled before the start, so a second transform cannot begin; a failed
    // start restores them.
    setWorking(true);
    pending_ = Pending::Transform;
    if (!startRun(plan)) {
        pending_ = Pending::None;
        setWorking(false);
    }
}

void KltResultWindow::setWorking(bool working) {
    for (QWidget* w : {static_cast<QWidget*>(start_), static_cast<QWidget*>(exit_),
                       static_cast<QWidget*>(help_), static_cast<QWidget*>(dimensions_)})
        w->setEnabled(!working);
}

// pending_ is cleared before dispatch, so a done signal with nothing pending does nothing. Both
// branches re-enable their controls on every outcome, but only Ended fills a pane.
void KltResultWindow::runDone(RunOutcome outcome, int) {
    const Pending finished = pending_;
    pending_ = Pending::None;
    if (finished == Pending::Energy) {
        if (outcome == RunOutcome::Ended) showEnergy();
        dimensions_->setEnabled(true);
    } else if (finished == Pending::Transform) {
        if (outcome == RunOutcome::Ended)
            loadIntoPane(compressedPane_, scratchPath("resultxklt.txt"));
        setWorking(false);
    }
}

void KltResultWindow::closeEvent(QCloseEvent* event) {
    // The results of a run still going would be lost with the window.
    if (run().isWaiting()) {
        event->ignore();
        return;
    }
    ToolDialog::closeEvent(event);
}

// --- KLTI ---

InverseTransformWindow::InverseTransformWindow(Main& main)
    : ToolDialog(main, "KLTI", "Inverse  Transform") {
    const form::PathField dataField = form::dataField(*this, form::kPatternFilter, 0);
    const form::PathField matrix = form::pathField(*this, form::kPatternFilter, 0);
    data_ = dataField.box;
    matrix_ = matrix.box;
    auto* help = helpButton(kHelp);
    auto* okButton = button("OK");
    inverse_ = button("Inverse");
    exit_ = button("Exit");
    dataPane_ = textPane();
    matrixPane_ = textPane();
    restored_ = textPane();

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Select the Forward Transformed Training Data:", dataField);
    form::addRow(grid, 1, "Select the KLT Matrix File:", matrix);

    loadedPanes_ = new QWidget;
    auto* panes = new QHBoxLayout(loadedPanes_);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->addWidget(headedPane("Forward Transformed Training Data", dataPane_));
    panes->addWidget(headedPane("KLTMatrix file", matrixPane_));
    inverseRow_ = new QWidget;
    auto* inverseLayout = new QHBoxLayout(inverseRow_);
    inverseLayout->addWidget(fieldLabel("Click the Button for Inverse Transform:"));
    inverseLayout->addWidget(inverse_);
    inverseLayout->addStretch();
    restoredArea_ = headedPane("The Inverse Transformed Training Data is:", restored_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(loadedPanes_, 1);
    layout->addWidget(inverseRow_);
    layout->addWidget(restoredArea_, 1);
    layout->addLayout(form::spreadRow({help, okButton, exit_}));
    // The panes, the Inverse row and the restored data stay hidden until OK and Inverse reveal
    // them.
    for (QWidget* w : {loadedPanes_, inverseRow_, restoredArea_}) w->hide();

    connect(okButton, &QPushButton::clicked, this, &InverseTransformWindow::ok);
    connect(inverse_, &QPushButton::clicked, this, &InverseTransformWindow::inverse);
    connect(exit_, &QPushButton::clicked, this, &InverseTransformWindow::exitWindow);
    // Every outcome re-enables the inputs; only Ended loads the restored data.
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome, int) {
        if (outcome == RunOutcome::Ended) loadIntoPane(restored_, scratchPath("resultxback.txt"));
        for (QWidget* w : inputs_) w->setEnabled(true);
    });
    inputs_ = {data_, matrix_, dataField.browse, matrix.browse, help, okButton, inverse_, exit_};
}

void InverseTransformWindow::ok() {
    // Only blank fields are refused; the files are loaded into the panes without any further
    // check.
    if (data_->text().trimmed().isEmpty() || matrix_->text().trimmed().isEmpty()) {
        inform(this, "please select the compressed data and the KLT matirx");
        return;
    }
    loadIntoPane(dataPane_, toPath(data_->text().trimmed()));
    loadIntoPane(matrixPane_, toPath(matrix_->text().trimmed()));
    loadedPanes_->show();
    inverseRow_->show();
}

void InverseTransformWindow::inverse() {
    RunPlan plan;
    plan.program = "\\eigrestore.exe";
    plan.deleteJobFile = true;
    // eigrestore gets the data path, then the matrix path.
    plan.job = JobText().path(form::path(data_)).path(form::path(matrix_));
    plan.hideMainButtons = false;
    plan.wait = WaitKind::Responsive;
    plan.intervalMs = 100;
    plan.atEnd.showMainWindow = false;
    plan.atEnd.copies = {{"resultxback.txt", "\\resultxback.txt"}};
    // The inputs are disabled before the start and enabled again by the done handler, or at once
    // if the start fails.
    for (QWidget* w : inputs_) w->setEnabled(false);
    if (!startRun(plan)) {
        for (QWidget* w : inputs_) w->setEnabled(true);
        return;
    }
    restoredArea_->show();
    // Once a run has started, editions where Cancel becomes Close rename Exit to Close, which
    // exitWindow checks.
    if (edition().cancelBecomesClose) exit_->setText("Close");
}

void InverseTransformWindow::exitWindow() {
    mainWindow().showMainWindow();
    // The main window's results and title are cleared only while the button still reads Exit, that
    // is before any inverse run has started in such an edition.
    if (exit_->text() == "Exit" && edition().cancelBecomesClose) {
        mainWindow().clearResults();
        mainWindow().setTitle(QString());
    }
    close();
}

}  // namespace tarnova
