// Every tool the command runs, described once: its job file's fields in order,
// how its job is read, how it ends, how its progress shows, and which files are its
// results and under which names the window program keeps them. The option parser,
// the help texts and the job-file writer all read this one table.
//
// A tool that gains a job file gets one entry in toolTable() (tooltable.cpp).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova::cli {

enum class FieldKind {
    InputFile,    // a file the tool reads; made absolute, since the tool runs elsewhere
    OutputFile,   // a file the tool writes: a plain name, saved in the --out folder
    WholeNumber,  // as "%d" reads it
    Number,       // as "%lf" reads it
    Text,         // a line as typed (a list of column numbers)
};

struct FieldSpec {
    std::string option;  // "hidden-units" for --hidden-units
    FieldKind kind;
    std::string meaning;                     // for --help
    std::string example;                     // a value for the example in --help
    std::optional<std::string> preset = {};  // the value when the option is left out
};

// How the tool reads its job file: white-space separated words (a path must not
// hold a blank), or one value a line (a path may hold blanks, a list of columns is
// one line).
enum class JobLayout { Words, Lines };

enum class ProgressKind {
    Spinner,     // nothing to count
    Iterations,  // the flag holds the iteration just finished; the error series grows
    Countdown,   // stage markers -4, -3, -2, then a count going down
    Turns,       // takes turns with a partner; one error value per iteration
};

struct ResultName {
    std::string scratchName;  // as the tool writes it (found ignoring case)
    std::string savedName;    // as the window program keeps it
};

// A flag value with which a tool refuses its job, and what it means.
struct Refusal {
    int value;
    std::string message;
};

using FieldValues = std::map<std::string, std::string, std::less<>>;

struct ToolSpec {
    std::string name;     // the program
    std::string summary;  // one line for `tarnova --help`
    std::vector<FieldSpec> fields;
    JobLayout layout = JobLayout::Words;
    std::string jobFileName = "temp.txt";
    int endValue = -1;
    std::vector<Refusal> refusals = {};
    ProgressKind progress = ProgressKind::Spinner;
    // The field that bounds the count: the number of iterations, or the module
    // count at which pruning stops.
    std::string progressField = {};
    // Where the latest error value is: the last line of `errorFile`, or the line
    // after the last `errorLabel` in it.
    std::string errorFile = {};
    std::string errorLabel = {};
    // Results under fixed names; OutputFile fields add theirs under the given name.
    std::vector<ResultName> results = {};
    // A scratch file that lists more result files, one a line, kept under their names.
    std::string resultList = {};
    // Results whose names depend on the job (nullptr: none).
    std::vector<ResultName> (*resultsForJob)(const FieldValues&) = nullptr;
};

const std::vector<ToolSpec>& toolTable();
const ToolSpec* findTool(std::string_view name);

// The job file's text for complete, checked values: one value a line.
std::string jobText(const ToolSpec& tool, const FieldValues& values);

// The field values of a ready job file (--job, a run record), read the way the tool
// reads its job; `name` stands for the file in messages. Fails when a field is
// missing or not a number, naming it.
Expected<FieldValues> fieldsOfJob(const ToolSpec& tool, std::string_view text,
                                  const std::string& name);

// The value a field of this kind may take, or why not. `value` is the text as given;
// input files come back absolute.
Expected<std::string> checkedValue(const ToolSpec& tool, const FieldSpec& field,
                                   const std::string& value);

// The results a finished run has in its scratch folder, known before the run: the
// fixed ones, the job's own and those named by output fields (not yet the listed ones).
std::vector<ResultName> expectedResults(const ToolSpec& tool, const FieldValues& values);

}  // namespace tarnova::cli
