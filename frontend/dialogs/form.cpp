/*
 * Implements the form kit: path boxes, number and Yes/No lists, parsers and checks of typed
 * values, grid rows and button rows, and RunPlan builders. Its data check reads at most 1000
 * non-blank lines and 2 MB of a pattern file, counting numbers per line and keeping the first
 * token that is not a number. dataCountText turns that count into the label under a data box, and
 * dataFits asks the user before a run whose lines disagree with the expected count.
 * offerDiagnosticsAfterRuns hooks a dialog's run so a finished processing run can offer a
 * diagnostics window.
 */
#include "frontend/dialogs/form.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform.h"
#include "frontend/plots/diagnosticswindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"
#include "frontend/shell/tooldialog.h"

namespace tarnova::form {

namespace {

constexpr int kListAtLeftWidth = 90;
// Enough lines to see the shape of a file, and a cap on the bytes so that a file with
// very long lines (or no line ends at all) is not read whole.
constexpr qint64 kMostBytesCounted = 2 << 20;

// A fresh job file and the hourglass over a blocking wait read every `intervalMs`.
RunPlan blockingRun(const QString& program, int intervalMs) {
    RunPlan plan;
    plan.program = program;
    plan.deleteJobFile = true;
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = intervalMs;
    return plan;
}

}  // namespace

PathField pathField(ToolDialog& dialog, const QString& filter, int minimumWidth,
                    const QString& text, FileRole role) {
    auto* box = new QLineEdit(text);
    box->setMinimumWidth(minimumWidth);
    // The dialog builds "Browse" bound to this box, so a chosen file lands in the same box that
    // path() reads.
    return {box, dialog.browseButton(box, filter, role)};
}

PathField dataField(ToolDialog& dialog, const QString& filter, int minimumWidth,
                    const QString& text) {
    PathField field = pathField(dialog, filter, minimumWidth, text);
    // Only a data field gets the count label; pathField leaves count null, and addRow uses that to
    // choose the plain row.
    field.count = countLabel(field.box);
    return field;
}

QLabel* countLabel(QLineEdit* box) {
    auto* label = new QLabel;
    label->setObjectName("dataCount");
    // The label is the connection's context, so the update stops once the label is destroyed.
    auto update = [label, box] { label->setText(dataCountText(path(box))); };
    // Typed or filled by "Browse": the label follows the box.
    QObject::connect(box, &QLineEdit::textChanged, label, update);
    // Called once now, so a box created with text shows its count before any edit.
    update();
    return label;
}

QString path(const QLineEdit* box) { return box->text().trimmed(); }

QComboBox* numberList(int first, int last, const QString& shown) {
    auto* list = new QComboBox;
    list->setEditable(true);
    // NoInsert keeps typed numbers out of the item list; they live only as the edit text.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumContentsLength(6);
    fillNumbers(list, first, last);
    list->setEditText(shown);
    return list;
}

void fillNumbers(QComboBox* list, int first, int last) {
    // The blocker silences the list's signals during the refill, so handlers of index or text
    // changes never see the cleared and refilled list.
    const QSignalBlocker quiet(list);
    list->clear();
    QStringList numbers;
    // When first > last nothing is added and the list is left empty.
    for (int n = first; n <= last; ++n) numbers << QString::number(n);
    list->addItems(numbers);
    list->setCurrentIndex(-1);
    list->clearEditText();
}

QComboBox* yesNoList(Typing typing) {
    auto* list = new QComboBox;
    list->setEditable(typing == Typing::AlsoTyped);
    list->addItems({"Yes", "No"});
    list->setCurrentIndex(-1);
    // A choice-only list has no edit text to clear.
    if (list->isEditable()) list->setEditText(QString());
    return list;
}

// The match is exact and case-sensitive: "yes" or "YES" give 0.
int yesAsOne(const QString& answer) { return answer == "Yes" ? 1 : 0; }

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

bool isBlank(const QComboBox* list) { return isBlank(list->currentText()); }

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    // Example: " 42 " gives 42 and "-3" gives -3; "4.2", "4x" and "" give nothing.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(const QComboBox* list) { return wholeNumber(list->currentText()); }

std::optional<int> positiveNumber(const QString& text) {
    auto value = wholeNumber(text);
    // Zero and negatives are refused: "0" gives nothing, "5" gives 5.
    if (!value || *value < 1) return std::nullopt;
    return value;
}

std::optional<int> positiveNumber(const QComboBox* list) {
    return positiveNumber(list->currentText());
}

bool inRange(const QComboBox* list, int least, int most) {
    auto value = wholeNumber(list);
    // Example with least 2 and most left at INT_MAX: "1" fails, "2" passes, "abc" fails.
    return value && *value >= least && *value <= most;
}

int number(const QComboBox* list) { return wholeNumber(list).value_or(0); }

QString atLeastProblem(const QComboBox* list, const QString& caption, int least) {
    // Empty when the value fits. Example: caption "Hidden Nodes", least 1, text "0" gives: Hidden
    // Nodes must be a whole number of at least 1, not "0".
    if (inRange(list, least)) return {};
    return caption + " must be a whole number of at least " + QString::number(least) + ", not \"" +
           list->currentText().trimmed() + "\".";
}

QString notANumberMessage(const QString& field, const QString& text) {
    return QString("\"%1\" must be a whole number from 1 up; it reads \"%2\".").arg(field, text);
}

QString testingProblem(const QString& data, const QString& weights,
                       const std::optional<QString>& desired) {
    // The first failing check wins; desired is checked only when the dialog passes one, and then
    // only for emptiness.
    if (data.isEmpty()) return kNoTestingData;
    if (weights.isEmpty()) return kNoWeights;
    if (desired && desired->isEmpty()) return kNoDesiredAnswer;
    return {};
}

std::optional<NumberCounts> countNumbers(const QString& path, int maxLines) {
    // Only a plain file: a device such as /dev/zero would never end a line.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    NumberCounts counts;
    // bytesLeft is one budget shared by all lines; lineNumber counts every line read, blank ones
    // too, while counts.lines counts only lines holding numbers, and that is what maxLines limits.
    qint64 bytesLeft = kMostBytesCounted;
    int lineNumber = 0;
    while (counts.lines < maxLines) {
        if (file.atEnd()) return counts;
        const QByteArray raw = file.readLine(bytesLeft + 1);
        bytesLeft -= raw.size();
        // A line that overran the budget, or stopped without a line end before the file's end, was
        // cut short; counting stops, and whole then tells only whether the file happened to end
        // there. Example: a 3 MB file with no line end leaves lines at 0 and whole false.
        if (bytesLeft < 0 || (!raw.endsWith('\n') && !file.atEnd())) break;  // cut short
        ++lineNumber;
        const QList<QByteArray> tokens = raw.simplified().split(' ');
        // simplified() trims and turns runs of whitespace into single spaces, so "1  2\t3" splits
        // into three tokens; a blank line gives 0 and is skipped.
        const int numbers = raw.simplified().isEmpty() ? 0 : int(tokens.size());
        if (numbers == 0) continue;
        // Text shows at a line's ends (a header, a class name after the numbers);
        // reading every token would cost more than it finds.
        for (const QByteArray& token : {tokens.first(), tokens.last()}) {
            bool ok = false;
            token.toDouble(&ok);
            if (ok || counts.textLine > 0) continue;
            counts.text = QString::fromLocal8Bit(token);
            counts.textLine = lineNumber;
        }
        // The first counted line sets fewest; later lines can only lower it.
        counts.fewest = counts.lines == 0 ? numbers : std::min(counts.fewest, numbers);
        counts.most = std::max(counts.most, numbers);
        ++counts.lines;
    }
    // Reached after maxLines counted lines or a cut-short line; whole is true only when nothing is
    // left to read.
    counts.whole = file.atEnd();
    return counts;
}

QString describeCounts(const NumberCounts& c) {
    // Example: fewest 4 and most 7 give "4 to 7 numbers"; both 1 give "1 number"; both 7 give "7
    // numbers".
    const QString numbers = c.fewest != c.most
                                ? QString("%1 to %2 numbers").arg(c.fewest).arg(c.most)
                            : c.most == 1 ? QString("1 number")
                                          : QString("%1 numbers").arg(c.most);
    // Example: 7 numbers on 3 lines of a whole file give "7 numbers on each of 3 lines"; 1000
    // lines of a longer file give "7 numbers on each of the first 1000 lines".
    if (c.lines == 1 && c.whole) return numbers + " on 1 line";
    return QString("%1 on each of %2%3 lines")
        .arg(numbers, c.whole ? "" : "the first ", QString::number(c.lines));
}

QString dataCountText(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    // The checks go from the file's existence to its kind, then to the read, and the first that
    // applies is the text.
    if (!info.exists()) return "File not found";
    if (info.isDir()) return "A folder, not a file";
    if (!info.isFile()) return "Not a plain file";
    const auto counts = countNumbers(path);
    if (!counts) return "The file cannot be read";
    // Zero lines with whole true means only blank lines; with whole false, the first line was cut
    // short before any line end.
    if (counts->lines == 0)
        return counts->whole
                   ? "No numbers in this file"
                   : QString("No line ends within its first %1 MB").arg(kMostBytesCounted >> 20);
    QString text = describeCounts(*counts);
    if (counts->textLine > 0)
        text +=
            QString("; line %1 holds \"%2\", not a number").arg(counts->textLine).arg(counts->text);
    return text;
}

bool dataFits(QWidget* parent, const QString& path, int expected, const QString& reason) {
    const auto counts = countNumbers(path);
    // No question when nothing could be counted, so the run goes ahead on a file that cannot be
    // read or holds no numbers. Example: expected 7 and data.txt with 5 numbers on each of 10
    // lines ask: "data.txt has 5 numbers on each of 10 lines, but 4 inputs and 3 outputs make 7 a
    // line. Start anyway?"
    if (!counts || counts->lines == 0 || (counts->fewest == expected && counts->most == expected))
        return true;
    return ask(parent, QString("%1 has %2, but %3 make %4 a line. Start anyway?")
                           .arg(QFileInfo(path).fileName(), describeCounts(*counts), reason)
                           .arg(expected));
}

bool inputsAndOutputsFit(QWidget* parent, const QString& path, const QComboBox* inputs,
                         const QComboBox* outputs) {
    // number() gives 0 for a list without a whole number, so the sum is only meaningful once the
    // dialog's checks have passed.
    const int n = number(inputs);
    const int m = number(outputs);
    return dataFits(parent, path, n + m, QString("%1 inputs and %2 outputs").arg(n).arg(m));
}

bool dataFitsNetwork(QWidget* parent, const QString& path, const QString& weightsPath,
                     bool desiredOutputs) {
    const auto sizes = networkSizes(weightsPath);
    // A header that cannot be read skips the question and lets the run start.
    if (!sizes) return true;
    const QString weights = QFileInfo(weightsPath).fileName();
    // Without desired outputs a line holds only the N inputs; with them it holds N + M numbers.
    if (!desiredOutputs)
        return dataFits(
            parent, path, sizes->inputs,
            QString("the %1 inputs of %2 (no desired outputs)").arg(sizes->inputs).arg(weights));
    return dataFits(parent, path, sizes->inputs + sizes->outputs,
                    QString("the %1 inputs and %2 outputs of %3")
                        .arg(sizes->inputs)
                        .arg(sizes->outputs)
                        .arg(weights));
}

std::optional<NetworkSizes> networkSizes(const QString& weightsPath) {
    QFile file(weightsPath);
    if (!QFileInfo(weightsPath).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The header: a name on the first line, then N and M on lines of their own.
    const QByteArray name = file.readLine(kMostBytesCounted);
    bool nOk = false;
    bool mOk = false;
    const int n = file.readLine(256).trimmed().toInt(&nOk);
    const int m = file.readLine(256).trimmed().toInt(&mOk);
    // Example: header lines "net", "4", "3" give 4 inputs and 3 outputs; a blank name, text, or a
    // value below 1 for N or M gives nothing.
    if (name.trimmed().isEmpty() || !nOk || !mOk || n < 1 || m < 1) return std::nullopt;
    return NetworkSizes{n, m};
}

void addRow(QGridLayout* grid, int row, const QString& caption, QWidget* field, QWidget* browse,
            Place place) {
    grid->addWidget(ToolDialog::fieldLabel(caption), row, 0);
    // Left and ListAtLeft pin the field to the column's left edge, ListAtLeft also making it at
    // least 90 px wide; Fill lets it stretch over column 1.
    if (place != Place::Fill) {
        if (place == Place::ListAtLeft) field->setMinimumWidth(kListAtLeftWidth);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
    } else {
        grid->addWidget(field, row, 1);
    }
    if (browse) grid->addWidget(browse, row, 2);
}

void addRow(QGridLayout* grid, int row, const QString& caption, const PathField& path) {
    // Without a count label the path row is an ordinary Fill row.
    if (!path.count) return addRow(grid, row, caption, path.box, path.browse);
    // The count sits under the box, in the same row: the caption and "Browse" line up
    // with the box, at the top.
    auto* label = ToolDialog::fieldLabel(caption);
    // The caption gets the box's height, so aligned to the top it lines up with the box rather
    // than with the box and count together.
    label->setMinimumHeight(path.box->sizeHint().height());
    grid->addWidget(label, row, 0, Qt::AlignTop);
    auto* cell = new QVBoxLayout;
    cell->setSpacing(2);
    cell->addWidget(path.box);
    cell->addWidget(path.count);
    grid->addLayout(cell, row, 1);
    if (path.browse) grid->addWidget(path.browse, row, 2, Qt::AlignTop);
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left,
                       std::initializer_list<QWidget*> right) {
    auto* row = new QHBoxLayout;
    for (QWidget* b : left) row->addWidget(b);
    // The stretch pushes the two groups to opposite edges of the row.
    row->addStretch();
    for (QWidget* b : right) row->addWidget(b);
    return row;
}

QHBoxLayout* spreadRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    // No stretch, so the buttons share the row's width between them.
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

QWidget* stack(QDialog* dialog, QLayout* rows, QLayout* buttons, Frame frame, int gap, bool fixed) {
    // Panel gives a styled QFrame, Box a QGroupBox, and None no holder, the rows then going
    // straight on the dialog.
    QWidget* holder = nullptr;
    if (frame == Frame::Panel) {
        auto* panel = new QFrame;
        panel->setFrameShape(QFrame::StyledPanel);
        holder = panel;
    } else if (frame == Frame::Box) {
        holder = new QGroupBox;
    }
    auto* inner = new QVBoxLayout;
    inner->addLayout(rows);
    if (gap > 0) inner->addSpacing(gap);
    inner->addLayout(buttons);
    auto* outer = inner;
    if (holder) {
        // The holder takes the inner layout and a new outer layout holds the holder, so the
        // returned frame covers every row and button and can be disabled as one.
        holder->setLayout(inner);
        outer = new QVBoxLayout;
        outer->addWidget(holder);
    }
    // The constraint goes on the outermost layout, the one set on the dialog, so the dialog takes
    // the size of its contents.
    if (fixed) outer->setSizeConstraint(QLayout::SetFixedSize);
    dialog->setLayout(outer);
    return holder;
}

void showDataFile(RunPlan& plan, const QString& prefix, const QString& dataPath,
                  GraphButton graph) {
    plan.atEnd.statusPrefix = prefix;
    plan.atEnd.dataPath = dataPath;
    plan.atEnd.graph = graph;
}

RunPlan utilityRun(const QString& program, int intervalMs, const QString& report) {
    // A blocking run with its report, and the flag file deleted at the end.
    RunPlan plan = blockingRun(program, intervalMs);
    plan.atEnd.report = report;
    plan.atEnd.deleteFlag = true;
    return plan;
}

RunPlan trainingRun(const QString& program, ProgressKind progress, int progressMaximum,
                    const QString& dataPath) {
    RunPlan plan;
    plan.program = program;
    plan.confirmation = kAskTraining;
    plan.wait = WaitKind::ProgressWindow;
    plan.progress = progress;
    plan.progressMaximum = progressMaximum;
    showDataFile(plan, kTrainingDataStatus, dataPath, GraphButton::ShownEnabled);
    plan.atEnd.report = kResultFile;
    plan.atEnd.deleteFlag = true;
    return plan;
}

RunPlan testingRun(const QString& program, int intervalMs, const QString& prefix,
                   const QString& dataPath, const QString& copyName) {
    RunPlan plan = blockingRun(program, intervalMs);
    showDataFile(plan, prefix, dataPath, GraphButton::ShownDisabled);
    plan.atEnd.report = kResultFile;
    // The same report is both shown and copied under copyName.
    plan.atEnd.copies = {{kResultFile, copyName}};
    return plan;
}

void offerDiagnosticsAfterRuns(ToolDialog& dialog, plots::ResultLayout layout,
                               std::function<QString()> dataFile) {
    // The dialog is the connection's context, so the connection goes away with the dialog and the
    // captured reference is never used after it.
    QObject::connect(
        &dialog.run(), &ToolRun::done, &dialog,
        [&dialog, layout, dataFile](RunOutcome outcome, int) {
            // Stopped or failed runs offer nothing; each failure below (no report, a read error,
            // rows that do not parse) also ends quietly.
            if (outcome != RunOutcome::Ended) return;
            // The report's name is matched in the scratch directory without regard to case.
            auto report = findIgnoringCase(scratchDirectory(), kResultFile.toStdString());
            auto text = report ? readTextFile(*report) : Expected<QString>(Error{"no report"});
            if (!text) return;
            auto rows = plots::readProcessingReport(text->toStdString(), layout);
            if (!rows) return;
            // dataFile is called now, when the run has ended, so the caption names this run's data
            // file.
            const QString source = QFileInfo(dataFile()).fileName();
            dialog.mainWindow().offerDiagnostics(
                [diagnostics = plots::diagnose(*rows), source](Main& main) {
                    return new DiagnosticsWindow(&main, diagnostics, source);
                });
        });
}

}  // namespace tarnova::form
