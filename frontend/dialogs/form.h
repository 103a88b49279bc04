// The kit every tool dialog is built from: its fields (a path box with "Browse", a
// number list, a Yes/No list), the file filters of the "Browse" buttons, the checks
// of what the user typed, the rows and button rows of the forms, and the plans of the
// runs that recur. A dialog then holds its fields, its check() (its messages in the
// order they must come) and its plan:
//
//     RunPlan plan = form::utilityRun("\\count.exe", 1000, form::kResultFile);
//     plan.check = [this] { return check(); };
//     plan.job = JobText().path(dataFile).integer(form::number(inputs_));
//     plan.confirmation = form::kAskStart;
//     startRun(plan);
//
// Texts the user sees (filters, messages, questions) are the dialogs' own, spelling
// included; where two dialogs spell one differently, both spellings are kept here.
#pragma once

#include <QString>
#include <climits>
#include <initializer_list>
#include <optional>

#include "frontend/plots/diagnostics.h"
#include "frontend/shell/filechoice.h"
#include "frontend/shell/launch.h"
#include "frontend/shell/tooldialog.h"

class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarnova {

namespace form {

// --- file filters ("description|pattern|..."; the descriptions show in the chooser) ---

// Every box for a pattern file, read or written, lists the pattern files first.
inline const QString kAllFiles = kAllFilesFilter + "|*";
inline const QString kPatternFilter = kPatternFilesFilter + "|*.tra;*.tes;*.dat;*.txt|" + kAllFiles;
// Boxes for another kind of file keep the description their dialog has always shown.
inline const QString kWeightsFilter = "Weights Files (*.wts)|*.wts|" + kAllFiles;
inline const QString kProcessingWeightsFilter = "Weights File(*.wts)|*.wts|" + kAllFiles;
inline const QString kPolyscoreWeightsFilter = "Text File(*.wts)|*.wts|" + kAllFiles;
inline const QString kResultFilter = "Text Files (*.txt)|*.txt|" + kAllFiles;
inline const QString kPictureFilter = "PNG Picture (*.png)|*.png";

// --- names and texts several dialogs share ---

// The report most tools write into the scratch directory.
inline const QString kResultFile = "result.txt";
// The status bar's texts before the data file of a run that trains, tests, processes.
inline const QString kTrainingDataStatus = "Training Data is:  ";
inline const QString kTestingDataStatus = "Testing Data is:  ";
inline const QString kDataStatus = "The Data is:  ";
inline const QString kAskStart = "Are you sure you want to start?";
inline const QString kAskTraining = "Are you sure you want to start training?";
inline const QString kAskTesting = "Are you sure you want to start testing?";
inline const QString kAskProcessing = "Are you sure you want to start processing?";
inline const QString kNoTrainingData = "You must Select the Data File you want to train!";
inline const QString kNoTestingData = "You must Select the Data File you want to test!";
inline const QString kNoWeights = "You must Select the Weights File you want to use!";
inline const QString kNoDesiredAnswer = "You must input if the data has desired output!";

// --- fields ---

// A box for a file path and its "Browse" (ToolDialog::browseButton). The box is the
// truth: runs use its trimmed text (path()), however it got there.
struct PathField {
    QLineEdit* box = nullptr;
    QPushButton* browse = nullptr;
    QLabel* count = nullptr;  // dataField(): how many numbers the file's lines hold
};
PathField pathField(ToolDialog& dialog, const QString& filter, int minimumWidth = 320,
                    const QString& text = {}, FileRole role = FileRole::Read);
// A path field for the pattern file of a run that takes a number of values a line:
// below the box a label says how many numbers the file's first lines hold
// (dataCountText), kept up to date whenever the box's text changes.
PathField dataField(ToolDialog& dialog, const QString& filter, int minimumWidth = 320,
                    const QString& text = {});
// A label under `box` with dataCountText() of its path, kept up to date.
QLabel* countLabel(QLineEdit* box);
// The path a box names: its text, trimmed.
QString path(const QLineEdit* box);

// A drop-down list of first..last that also takes a typed number, showing `shown`
// (empty: nothing chosen, no text).
QComboBox* numberList(int first, int last, const QString& shown = {});
// Fills `list` afresh with first..last (none when last < first) and leaves it empty,
// without announcing the change.
void fillNumbers(QComboBox* list, int first, int last);

// "Yes" and "No", nothing chosen at first. Typed: the list also takes typed text.
enum class Typing { ChoiceOnly, AlsoTyped };
QComboBox* yesNoList(Typing typing);
// The job's answer: 1 for "Yes", 0 for anything else (the patterns hold inputs only).
int yesAsOne(const QString& answer);

// --- checks ---

bool isBlank(const QString& text);
bool isBlank(const QComboBox* list);
// The text, trimmed, as a whole number; nothing when it is not one.
std::optional<int> wholeNumber(const QString& text);
std::optional<int> wholeNumber(const QComboBox* list);
// The same, nothing also below 1.
std::optional<int> positiveNumber(const QString& text);
std::optional<int> positiveNumber(const QComboBox* list);
// Whether the list holds a whole number from least to most.
bool inRange(const QComboBox* list, int least, int most = INT_MAX);
// The list's whole number, or 0 when it holds none: lists feed a job file only after
// its checks have passed.
int number(const QComboBox* list);

// The two wordings of a number that is not what its field needs (MLP dialogs, and the
// piecewise linear and functional link network dialogs).
QString atLeastProblem(const QComboBox* list, const QString& caption, int least = 1);
QString notANumberMessage(const QString& field, const QString& text);
// The checks of a testing or processing dialog in their order: the data file, the
// weights file, the answer about desired outputs (when the dialog asks). The texts as
// the dialog reads them (some trim, some do not).
QString testingProblem(const QString& data, const QString& weights,
                       const std::optional<QString>& desired = std::nullopt);

// --- the data check ---

// How many numbers the first lines of a pattern file hold (blank lines skipped).
struct NumberCounts {
    int fewest = 0;
    int most = 0;
    int lines = 0;      // lines read
    bool whole = true;  // the file ended within the lines read
    // The first token that is not a number, and its line (1 up; 0: none).
    QString text;
    int textLine = 0;
};
// Nothing when the file cannot be read (or is not a plain file); reads at most
// `maxLines` lines and a few megabytes, so that a big file costs no time.
std::optional<NumberCounts> countNumbers(const QString& path, int maxLines = 1000);
// "7 numbers on each of 1000 lines", "4 to 7 numbers on each of the first 1000 lines".
QString describeCounts(const NumberCounts& counts);
// What the count label under a data box says of `path`: empty for an empty path,
// describeCounts() for a file of numbers (with the first text that is not a number,
// if any), else why there is nothing to count ("File not found", ...).
QString dataCountText(const QString& path);
// Whether a run that reads `expected` numbers a line (`reason`: "4 inputs and 3
// outputs") may start on `path`: true when every line read holds that many, or when
// the user answers the question naming both figures.
bool dataFits(QWidget* parent, const QString& path, int expected, const QString& reason);
// The same for N inputs and M outputs a pattern (N + M numbers).
bool inputsAndOutputsFit(QWidget* parent, const QString& path, const QComboBox* inputs,
                         const QComboBox* outputs);
// N and M from the header of a weights file of this toolkit (the MLP, piecewise
// linear and functional link files all begin: a name, N, M); nothing when unreadable.
struct NetworkSizes {
    int inputs = 0;
    int outputs = 0;
};
std::optional<NetworkSizes> networkSizes(const QString& weightsPath);
// The same question for a run of a trained network over `path`: N numbers a line, or
// N + M when the data has its desired outputs. No question when the weights file's
// header cannot be read (the tool then says what is wrong with it).
bool dataFitsNetwork(QWidget* parent, const QString& path, const QString& weightsPath,
                     bool desiredOutputs);

// --- layout ---

// How a field sits in its column: stretched to the column, at its left, or at its
// left at least 90 px wide (a number list: room for its numbers and its arrow).
enum class Place { Fill, Left, ListAtLeft };
// A label in the dialogs' style, its field and the field's "Browse" in row `row`.
void addRow(QGridLayout* grid, int row, const QString& caption, QWidget* field,
            QWidget* browse = nullptr, Place place = Place::Fill);
void addRow(QGridLayout* grid, int row, const QString& caption, const PathField& path);

// `left` at the left edge, `right` at the right edge of one row.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right);
// Buttons sharing the whole width of the row.
QHBoxLayout* spreadRow(std::initializer_list<QWidget*> buttons);

// The form on the dialog: `rows` above `buttons`, `gap` pixels apart, straight on the
// dialog or inside a frame (a run then disables the frame). Fixed: the dialog keeps
// the size of its contents. Returns the frame, or nullptr.
enum class Frame { None, Panel, Box };
QWidget* stack(QDialog* dialog, QLayout* rows, QLayout* buttons, Frame frame, int gap = 0,
               bool fixed = true);

// --- plans of the runs that recur ---

// The status bar shows `prefix` and the data file; "Show Graph" as given.
void showDataFile(RunPlan& plan, const QString& prefix, const QString& dataPath, GraphButton graph);

// A data utility that loads its report: a fresh job file, the hourglass over a
// blocking wait read every `intervalMs`, then `report` in the results pane and the
// flag file deleted.
RunPlan utilityRun(const QString& program, int intervalMs, const QString& report);

// A training run with a progress window: "Are you sure you want to start training?",
// then the training data in the status bar, "Show Graph" enabled, result.txt in the
// results pane and the flag file deleted.
RunPlan trainingRun(const QString& program, ProgressKind progress, int progressMaximum,
                    const QString& dataPath);

// Testing or processing with a trained network, with a blocking wait: a fresh job
// file, the hourglass, a wait read every `intervalMs`, then `prefix` and the data file
// in the status bar, "Show Graph" shown disabled, result.txt in the results pane and
// copied into the working directory as `copyName`.
RunPlan testingRun(const QString& program, int intervalMs, const QString& prefix,
                   const QString& dataPath, const QString& copyName);

// --- diagnostics of processing runs ---

// After each run of `dialog` that ends with its results, the main window offers
// "Diagnostics" when the tool's report (result.txt in the scratch directory) says
// the data had desired outputs. The rows are read at that moment, so the window
// shows that run whatever runs come later. `layout`: where the tool puts its
// outputs; `dataFile`: the run's data file, for the window's caption.
void offerDiagnosticsAfterRuns(ToolDialog& dialog, plots::ResultLayout layout,
                               std::function<QString()> dataFile);

}  // namespace form
}  // namespace tarnova
