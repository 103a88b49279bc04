/*
 * Shows a histogram of one column of a pattern file, over a range of rows, beside that column's
 * values. ok checks the fields, clears the old drawing and starts colbins with the fields as job
 * lines. When the run ends normally, the done handler calls draw. draw reads histogram.txt and
 * colplot.txt from the scratch folder and gives the built picture to the plot, along with its
 * maximum and minimum. Clear empties the fields and the drawing, Save Picture writes the plot as
 * PNG, and Cancel or Escape closes the window through closeWindow.
 */
#include "frontend/dialogs/utilities/histogram.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/platform.h"
#include "frontend/dialogs/form.h"
#include "frontend/plots/histogramplot.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

constexpr double kWidthTwips = 14190;
constexpr double kHeightTwips = 11115;

}  // namespace

HistogramWindow::HistogramWindow(Main& main)
    : ToolDialog(main, "Histfrm", "Histogram"),
      input_(new QLineEdit),
      columns_(form::numberList(1, 5000)),
      column_(form::numberList(1, 5000)),
      firstRow_(form::numberList(1, 5000)),
      lastRow_(form::numberList(1, 5000)),
      bins_(form::numberList(1, 5000, "32")),
      maximum_(new QLabel),
      minimum_(new QLabel),
      cancel_(button("Cancel")),
      plot_(new HistogramPlot) {
    // A large window that the user may resize, unlike the tool dialogs; still a
    // dialog of the main window's, so that it stays above it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    input_->setObjectName("inputFile");
    columns_->setObjectName("columns");
    column_->setObjectName("column");
    firstRow_->setObjectName("firstRow");
    lastRow_->setObjectName("lastRow");
    bins_->setObjectName("bins");
    maximum_->setObjectName("maximum");
    minimum_->setObjectName("minimum");
    input_->setMinimumWidth(320);

    QPushButton* browse = browseButton(input_, form::kPatternFilter);
    QPushButton* help = helpButton("\\UTILITIES_HELP.TXT");
    QPushButton* ok = button("OK");
    QPushButton* clear = button("Clear");
    QPushButton* save = button("Save Picture...");
    ok->setDefault(true);

    auto* fields = new QGroupBox;
    auto* grid = new QGridLayout(fields);
    form::addRow(grid, 0, "Input file", form::PathField{input_, browse, form::countLabel(input_)});
    auto* lists = new QGridLayout;
    const std::pair<const char*, QComboBox*> captions[] = {{"Number of Columns", columns_},
                                                           {"The Column Number", column_},
                                                           {"Starting Row", firstRow_},
                                                           {"Ending Row", lastRow_},
                                                           {"Number of Bins", bins_}};
    int place = 0;
    for (const auto& [caption, list] : captions) {
        lists->addWidget(fieldLabel(caption), 0, place);
        lists->addWidget(list, 1, place++);
    }
    grid->addLayout(lists, 1, 0, 1, 3);
    auto* buttons = form::buttonRow({help}, {ok, clear});
    grid->addLayout(buttons, 2, 0, 1, 3);

    auto* extremes = new QGroupBox;
    auto* extremesGrid = new QGridLayout(extremes);
    form::addRow(extremesGrid, 0, "Maximum", maximum_);
    form::addRow(extremesGrid, 1, "Minimum", minimum_);
    extremesGrid->setColumnMinimumWidth(1, 120);

    auto* side = new QVBoxLayout;
    side->addWidget(cancel_);
    side->addWidget(save);
    side->addWidget(extremes);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(fields);
    top->addLayout(side);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(plot_, 1);

    // The size is converted from twips for this window, then capped on each side at the free area
    // of the main window's screen; without a screen the full size stays.
    QSize size(twipsToPixels(kWidthTwips, this), twipsToPixels(kHeightTwips, this));
    if (QScreen* here = main.screen()) size = size.boundedTo(here->availableGeometry().size());
    resize(size);

    controls().addInputs(
        {input_, browse, columns_, column_, firstRow_, lastRow_, bins_, help, ok, clear, save});
    controls().setCancelButton(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &HistogramWindow::closeWindow);
    // After Browse, the focus moves to the column count, the next field to fill.
    connect(browse, &QPushButton::clicked, columns_, [this] { columns_->setFocus(); });
    connect(ok, &QPushButton::clicked, this, &HistogramWindow::ok);
    connect(clear, &QPushButton::clicked, this, &HistogramWindow::clearAll);
    connect(save, &QPushButton::clicked, this, &HistogramWindow::choosePictureFile);
    // Only a run that ended normally is drawn; any other outcome leaves the plot as ok cleared it.
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome) {
        if (outcome == RunOutcome::Ended) draw();
    });
}

void HistogramWindow::ok() {
    // Only the file and the four row and column fields must be filled, each tested after trimming.
    for (const QString& text : {input_->text(), columns_->currentText(), column_->currentText(),
                                firstRow_->currentText(), lastRow_->currentText()}) {
        if (text.trimmed().isEmpty()) {
            inform(this, "Please enter the data in all the fields.", "Error!");
            return;
        }
    }
    // The old drawing is removed before the run, so a failed run leaves no stale histogram on
    // screen.
    clearDrawing();
    RunPlan plan;
    plan.program = "\\colbins.exe";
    // Every line goes to the tool as the user left it; an empty bin count too.
    plan.job = JobText()
                   .path(form::path(input_))
                   .text(columns_->currentText())
                   .text(column_->currentText())
                   .text(firstRow_->currentText())
                   .text(lastRow_->currentText())
                   .text(bins_->currentText());
    // The run's flag starts at 1 and the run counts as ended once the flag holds any other value.
    // The wait is blocking, with an hourglass and an interval of 10 ms.
    plan.initialFlag = " 1 ";
    plan.end = EndValue::anyBut(1);
    plan.hideMainButtons = false;
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 10;
    // The main window is not brought back when the run ends, unlike in closeWindow, which shows
    // it.
    plan.atEnd.showMainWindow = false;
    startRun(plan);
}

void HistogramWindow::draw() {
    // The two files are read in turn; the first failure shows its message and stops, leaving the
    // plot empty.
    auto counts = readHistogramCounts(scratchPath("histogram.txt"));
    if (!counts) return inform(this, QString::fromStdString(counts.error()));
    auto column = readColumnValues(scratchPath("colplot.txt"));
    if (!column) return inform(this, QString::fromStdString(column.error()));
    auto picture = histogramPicture(*counts, *column);
    if (!picture) return inform(this, QString::fromStdString(picture.error()));
    plot_->setPicture(*picture);
    maximum_->setText(picture->maximumText);
    minimum_->setText(picture->minimumText);
}

void HistogramWindow::clearDrawing() {
    plot_->clear();
    maximum_->clear();
    minimum_->clear();
}

void HistogramWindow::clearAll() {
    input_->clear();
    for (QComboBox* list : {columns_, column_, firstRow_, lastRow_, bins_}) {
        // Index -1 drops the selection, and the edit text is emptied as well, since an editable
        // list keeps typed text apart from its selection.
        list->setCurrentIndex(-1);
        list->setEditText(QString());
    }
    clearDrawing();
}

// Unlike the tool dialogs' cancel button, this one empties the title and the
// results pane also after a run.
void HistogramWindow::closeWindow() {
    Main& main = mainWindow();
    main.showMainWindow();
    // A report of another dialog's run stays until the user moves on from it.
    if (edition().cancelBecomesClose && !main.showsRunReport()) {
        main.clearResults();
        main.setTitle(QString());
    }
    close();
}

void HistogramWindow::keyPressEvent(QKeyEvent* event) {
    // Escape acts as the Cancel button, but only while that button is enabled; every other key
    // goes to the base class.
    if (event->key() != Qt::Key_Escape) return ToolDialog::keyPressEvent(event);
    if (cancel_->isEnabled()) cancel_->click();
}

Status HistogramWindow::savePicture(const QString& file) const {
    // Only the plot widget is grabbed, not the whole window with its fields.
    if (!savePngWhole(plot_->grab().toImage(), file))
        return Error{"Cannot save the picture as " + file.toStdString() + "."};
    return success();
}

void HistogramWindow::choosePictureFile() {
    // The save dialog opens in the working directory, or in the program folder when there is none.
    auto folder = workingDirectory();
    const QString file = chooseFileToSave(this, toText(folder ? *folder : frontendProgramFolder()),
                                          qtFileFilter(form::kPictureFilter), ".png");
    if (file.isEmpty()) return;
    // A saved picture is listed among the main window's saved files; a failure shows the error
    // instead.
    if (auto saved = savePicture(file); !saved)
        inform(this, QString::fromStdString(saved.error()));
    else
        mainWindow().showSavedFiles({file});
}

}  // namespace tarnova
