/*
 * Turns a delimited text file into a pattern file by running importdata with the input path, the
 * output path and the kept column numbers. Each change to the input name triggers loadPreview.
 * loadPreview reads the first rows, describes the separator, header and column count, fills the
 * table and rebuilds the checkable column list. Up and Down reorder that list, keptColumns reads
 * its checked entries in order, and start sends them as one line. When a run is stopped,
 * showRefusal shows the tool's error text and, if the text names a row and column, marks that cell
 * in the preview.
 */
#include "frontend/dialogs/utilities/import.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frontend/shell/shellpaths.h"
#include "utilities/delimited.h"

namespace tarnova {

namespace {

// The data files importdata reads, then pattern files (blank-separated data imports
// as well), then every file.
const QString kDelimitedFilter =
    "Delimited text (*.csv *.tsv *.txt *.dat)|*.csv;*.tsv;*.txt;*.dat|"
    "Pattern files (*.tra *.tes)|*.tra;*.tes|All files (*)|*";
constexpr int kPreviewRows = 10;
// The item data role that holds a column's number from 1, so the number survives reordering of the
// list.
constexpr int kColumnRole = Qt::UserRole;
constexpr qsizetype kStretchedColumns = 8;

QString describeLayout(const utilities::DelimitedPreview& p) {
    return QString("Cells separated by: %1      Header row: %2      Columns: %3")
        .arg(QString::fromStdString(utilities::delimiterName(p.delimiter)),
             p.header ? "yes (skipped)" : "no")
        .arg(p.columns);
}

}  // namespace

std::optional<RefusedCell> refusedCellIn(const QString& toolMessage) {
    // Takes the first "row N, column M" in the message: "bad cell at row 3, column 2" gives row 3,
    // column 2. A number too large for int comes out as 0 from toInt.
    static const QRegularExpression where(R"(row (\d+), column (\d+))");
    const auto match = where.match(toolMessage);
    if (!match.hasMatch()) return std::nullopt;
    return RefusedCell{match.captured(1).toInt(), match.captured(2).toInt()};
}

ImportDataDialog::ImportDataDialog(Main& main)
    : UtilityDialog(main, "FormForImport", "Import Data"),
      input_(form::pathField(*this, kDelimitedFilter, 420)),
      output_(form::pathField(*this, form::kPatternFilter, 420, {}, FileRole::Write)),
      layout_(new QLabel),
      preview_(new QTableWidget),
      columns_(new QListWidget),
      refusal_(new QLabel) {
    input_.box->setObjectName("inputFile");
    output_.box->setObjectName("outputFile");
    output_.browse->setObjectName("browseOutput");
    layout_->setObjectName("layout");
    preview_->setObjectName("preview");
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setMinimumSize(560, 220);
    columns_->setObjectName("columns");
    columns_->setMinimumHeight(100);
    refusal_->setObjectName("refusal");
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet("color: #b00000;");
    refusal_->hide();

    QPushButton* up = button("Up");
    QPushButton* down = button("Down");
    up->setObjectName("up");
    down->setObjectName("down");
    auto* order = new QVBoxLayout;
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch();
    auto* kept = new QHBoxLayout;
    kept->addWidget(columns_, 1);
    kept->addLayout(order);

    QPushButton* help = helpButton("\\IMPORT_DATA_HELP.TXT");
    QPushButton* start = button("Start");
    QPushButton* cancel = cancelButton();
    start->setDefault(true);

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Input File", input_);
    grid->addWidget(layout_, 1, 1, 1, 2);
    grid->addWidget(preview_, 2, 0, 1, 3);
    grid->addWidget(ToolDialog::fieldLabel("Columns to keep, in order"), 3, 0, Qt::AlignTop);
    grid->addLayout(kept, 3, 1, 1, 2);
    form::addRow(grid, 4, "Output File", output_);
    grid->addWidget(refusal_, 5, 0, 1, 3);
    layOut(grid, help, start, cancel);

    controls().addInputs({input_.box, input_.browse, preview_, columns_, up, down, output_.box,
                          output_.browse, help, start});
    controls().setCancelButton(cancel);
    connect(input_.box, &QLineEdit::textChanged, this, &ImportDataDialog::loadPreview);
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });
    connect(start, &QPushButton::clicked, this, &ImportDataDialog::start);
    connect(&run(), &ToolRun::done, this, [this](RunOutcome outcome, int) {
        if (outcome == RunOutcome::Stopped) showRefusal(run().toolErrors());
    });
    loadPreview();
}

void ImportDataDialog::loadPreview() {
    const QString file = form::path(input_.box);
    // textChanged fires on each keystroke; the same path twice in a row neither rebuilds the
    // preview nor hides a shown refusal.
    if (file == previewedFile_) return;
    previewedFile_ = file;
    preview_->clear();
    preview_->setRowCount(0);
    preview_->setColumnCount(0);
    columns_->clear();
    refusal_->hide();
    // kPreviewRows + 1 rows are read so that ten data rows still remain when there is a header. A
    // path that names no file skips reading and takes the failure branch.
    auto preview = QFileInfo(file).isFile()
                       ? utilities::previewDelimitedFile(toPath(file), kPreviewRows + 1)
                       : Expected<utilities::DelimitedPreview>(Error{""});
    if (!preview) {
        // An error is shown only for a non-empty path, so an empty field leaves the layout line
        // blank.
        layout_->setText(file.isEmpty() ? QString() : QString::fromStdString(preview.error()));
        return;
    }
    layout_->setText(describeLayout(*preview));
    const auto& rows = preview->rows;
    // With a header, data starts at the second row read, and the first row supplies the column
    // names.
    const size_t first = preview->header ? 1 : 0;
    QStringList names;
    for (size_t c = 0; c < preview->columns; ++c) {
        QString name = QString("Column %1").arg(c + 1);
        // A header cell that is missing or empty falls back to Column N: the third column becomes
        // Column 3.
        if (preview->header && c < rows.front().size() && !rows.front()[c].empty())
            name = QString::fromStdString(rows.front()[c]);
        names << name;
    }
    // For example, 11 rows read with a header give 10 shown rows, and 4 rows read without one give
    // 4.
    const int shown = int(std::min(rows.size() - first, size_t(kPreviewRows)));
    preview_->setColumnCount(int(preview->columns));
    preview_->setRowCount(shown);
    preview_->setHorizontalHeaderLabels(names);
    QStringList lines;
    for (int r = 0; r < shown; ++r) {
        const auto& cells = rows[first + size_t(r)];
        for (size_t c = 0; c < cells.size() && c < preview->columns; ++c)
            preview_->setItem(r, int(c), new QTableWidgetItem(QString::fromStdString(cells[c])));
        // Rows are named as the tool names them: by their line in the file.
        lines << QString::number(int(first) + r + 1);
    }
    // showRefusal matches a refused row against these labels: with a header they run 2, 3, and so
    // on; without one, 1, 2, and so on.
    preview_->setVerticalHeaderLabels(lines);
    // A few columns share the width; many keep the width of their contents.
    preview_->horizontalHeader()->setSectionResizeMode(
        names.size() <= kStretchedColumns ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    for (int c = 0; c < names.size(); ++c) {
        auto* item = new QListWidgetItem(QString("%1   %2").arg(c + 1).arg(names[c]), columns_);
        // The stored number is the column's position in the file, from 1, and it does not change
        // when the item moves.
        item->setData(kColumnRole, c + 1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The usual wish: the pattern file beside the data, named after it.
    if (form::path(output_.box).isEmpty()) {
        const QFileInfo chosen(file);
        // For example, /data/x.part.csv gives /data/x.part.tra; a name already typed is never
        // replaced.
        output_.box->setText(chosen.absolutePath() + "/" + chosen.completeBaseName() + ".tra");
    }
}

QList<int> ImportDataDialog::keptColumns() const {
    QList<int> kept;
    for (int row = 0; row < columns_->count(); ++row) {
        const QListWidgetItem* item = columns_->item(row);
        // Checked items only, in list order: a list of 3, 1, 2 with 1 unchecked gives [3, 2].
        if (item->checkState() == Qt::Checked) kept << item->data(kColumnRole).toInt();
    }
    return kept;
}

void ImportDataDialog::moveColumn(int step) {
    const int row = columns_->currentRow();
    const int target = row + step;
    // With no current row, or a move past either end, nothing happens.
    if (row < 0 || target < 0 || target >= columns_->count()) return;
    // takeItem removes the item and insertItem puts the same item back at the target, keeping its
    // check state and stored number; the selection follows it.
    columns_->insertItem(target, columns_->takeItem(row));
    columns_->setCurrentRow(target);
}

void ImportDataDialog::start() {
    const QString input = form::path(input_.box);
    const QString output = form::path(output_.box);
    QStringList kept;
    for (int column : keptColumns()) kept << QString::number(column);
    // Any earlier refusal is hidden before a new run.
    refusal_->hide();
    RunPlan plan = form::utilityRun("importdata", 100, form::kResultFile);
    plan.check = [input, output, kept] {
        if (input.isEmpty()) return QString("You must input the Data File  !");
        if (output.isEmpty()) return QString("You must input the Out Data File  !");
        if (kept.isEmpty()) return QString("You must keep at least one column!");
        return QString();
    };
    // The kept columns go as one blank-separated line, for example 3 1 2.
    plan.job = JobText().path(input).path(output).text(kept.join(' '));
    plan.confirmation = form::kAskStart;
    form::showDataFile(plan, kFlatDataStatus, input, GraphButton::ShownDisabled);
    startRun(plan, {output});
}

void ImportDataDialog::showRefusal(const QString& toolMessage) {
    const QString message = toolMessage.trimmed();
    if (message.isEmpty()) return;
    refusal_->setText("Not imported: " + message);
    refusal_->show();
    const auto cell = refusedCellIn(message);
    if (!cell) return;
    // Preview rows are numbered by their line in the file (row 1 is the header).
    const int line = cell->row;
    for (int r = 0; r < preview_->rowCount(); ++r) {
        const auto* label = preview_->verticalHeaderItem(r);
        if (!label || label->text().toInt() != line) continue;
        // The tool counts columns from 1 and the table from 0, so tool column 2 is table column 1.
        // A refused row or column outside the preview finds no item, and nothing is marked.
        if (auto* item = preview_->item(r, cell->column - 1)) {
            item->setBackground(QColor(255, 200, 200));
            preview_->setCurrentItem(item);
            preview_->scrollToItem(item);
        }
    }
}

}  // namespace tarnova
