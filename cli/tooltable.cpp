/*
 * Holds the table of tools. Each entry gives the tool's job fields in order, their kinds and
 * presets, its job layout and the result files it leaves. buildTable builds the table once from
 * small field-making helpers, and toolTable and findTool give access to it. checkedValue vets one
 * option value, and jobText turns field values into a job file's text in field order. fieldsOfJob
 * reads such a text back with the tools' own readers, and expectedResults lists the files a run
 * should leave, each as a scratch name and a saved name.
 */
#include "cli/tooltable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "common/jobfile.h"
#include "utilities/joblines.h"

namespace tarnova::cli {

namespace {

namespace fs = std::filesystem;

// Field makers: each fixes the kind, and among them only whole() takes a preset, which jobText
// writes when the option is not given.
FieldSpec input(std::string option, std::string meaning, std::string example) {
    return {std::move(option), FieldKind::InputFile, std::move(meaning), std::move(example)};
}
FieldSpec output(std::string option, std::string meaning, std::string example) {
    return {std::move(option), FieldKind::OutputFile, std::move(meaning), std::move(example)};
}
FieldSpec whole(std::string option, std::string meaning, std::string example,
                std::optional<std::string> preset = {}) {
    return {std::move(option), FieldKind::WholeNumber, std::move(meaning), std::move(example),
            std::move(preset)};
}
FieldSpec text(std::string option, std::string meaning, std::string example) {
    return {std::move(option), FieldKind::Text, std::move(meaning), std::move(example)};
}

// Fields that many tools share.
FieldSpec data(std::string meaning, std::string example = "examples/regression.tra") {
    return input("data", std::move(meaning), std::move(example));
}
// Shared counts with no preset; leaving one out gives an empty line in jobText.
FieldSpec inputsN() { return whole("inputs", "number of inputs N per pattern", "4"); }
FieldSpec outputsM() { return whole("outputs", "number of desired outputs M per pattern", "3"); }
FieldSpec desired() {
    return whole("desired", "1 when the data holds desired outputs after the inputs, else 0", "1");
}
std::vector<FieldSpec> testing(std::string weightsMeaning, std::string weightsExample) {
    return {data("pattern file to test", "examples/regression.tes"),
            input("weights", std::move(weightsMeaning), std::move(weightsExample))};
}
// Same as testing, with the first field's meaning reworded and the desired-outputs flag added as a
// third field.
std::vector<FieldSpec> processing(std::string weightsMeaning, std::string weightsExample) {
    auto fields = testing(std::move(weightsMeaning), std::move(weightsExample));
    fields[0].meaning = "pattern file to process";
    fields.push_back(desired());
    return fields;
}
// The four counts follow the data file in this order for both clustering tools.
std::vector<FieldSpec> clustering() {
    return {data("pattern file of the vectors", "examples/clusters.tra"),
            whole("elements", "number of elements per vector E", "2"),
            whole("clustered", "number of elements to be clustered D (the first D)", "2"),
            whole("clusters", "number of clusters K", "5"),
            whole("iterations", "number of iterations T", "10")};
}
// Data file, column count, then the first and last column of a block, in that order; the KLT tools
// below build on it.
std::vector<FieldSpec> columnBlock() {
    return {data("pattern file", "examples/regression.tra"),
            whole("columns", "number of columns E (values per pattern)", "7"),
            whole("first", "first column of the block C1", "1"),
            whole("last", "last column of the block C2", "4")};
}

// Shared texts: the mismatch message serves two refusal numbers of netshrink.
const std::string kMlpWeights = "MLP weights file (from mlptrain)";
const std::string kMismatch = "The Training data does not match the Weights file!";

// The pruning tool's copies carry the number of hidden units kept, except for -1.
std::vector<ResultName> prunedResults(const FieldValues& values) {
    auto keep = values.find("keep");
    // The keep value is read with strtol and printed back, so "03" gives resultprune3.txt and
    // resultprune3.wts, while a missing keep or -1 gives resultprune.txt and resultprune.wts.
    std::string n = (keep == values.end() || keep->second == "-1")
                        ? std::string()
                        : std::to_string(std::strtol(keep->second.c_str(), nullptr, 10));
    // Each pair is the name the tool writes in its scratch folder, then the name the copy is saved
    // under.
    return {{"result.txt", "resultprune" + n + ".txt"},
            {"resultprune.wts", "resultprune" + n + ".wts"}};
}

// The order here is the order in which toolTable lists the tools; findTool returns the first entry
// with a matching name.
std::vector<ToolSpec> buildTable() {
    std::vector<ToolSpec> table;
    // Fields are written to the job in the listed order, so this order must match the order in
    // which the tool reads its job.
    table.push_back(
        {.name = "mlptrain",
         .summary = "trains a multilayer perceptron (OWO-HWO)",
         .fields = {data("training pattern file"), inputsN(), outputsM(),
                    whole("hidden-units", "number of hidden units (at most 10)", "6"),
                    whole("iterations", "number of training iterations", "20")},
         .refusals = {{-99, "Number of Hidden units is Limited to 10"}},
         .progress = ProgressKind::Iterations,
         .progressField = "iterations",
         // Its report is written at the end; its console line by line.
         .errorFile = "tool-output.log",
         .errorLabel = "MSE/#patterns after OWO:",
         .results = {{"result.wts", "resultmlptrain.wts"}, {"result.txt", "resultmlptrain.txt"}}});
    table.push_back({.name = "netscore",
                     .summary = "tests a trained MLP on a pattern file",
                     .fields = testing(kMlpWeights, "results/resultmlptrain.wts"),
                     .results = {{"result.txt", "resultnetscore.txt"}}});
    table.push_back({.name = "netapply",
                     .summary = "applies a trained MLP to data, pattern by pattern",
                     .fields = processing(kMlpWeights, "results/resultmlptrain.wts"),
                     .results = {{"result.txt", "resultnetapply.txt"}}});
    // keep has a preset of -1, so a job without --keep still writes -1, and prunedResults then
    // names the copies without a number.
    table.push_back(
        {.name = "netshrink",
         .summary = "prunes a trained MLP; predicts the error per number of hidden units",
         .fields = {data("the pattern file the network was trained on"),
                    input("weights", kMlpWeights, "results/resultmlptrain.wts"),
                    whole("keep",
                          "hidden units the pruned network keeps; -1 keeps all and reports "
                          "the error for every number",
                          "3", "-1")},
         .refusals = {{-2, kMismatch}, {-10, kMismatch}},
         .resultsForJob = prunedResults});
    table.push_back(
        {.name = "pwlfit",
         .summary = "trains a piecewise linear network, one weights file per module count",
         .fields = {data("training pattern file"), inputsN(), outputsM(),
                    whole("modules", "modules to start with (at most 10)", "4"),
                    whole("stop-at", "module count at which pruning stops", "1", "1")},
         .refusals = {{-99, "At most 10 clusters to start with."}},
         .progress = ProgressKind::Countdown,
         .progressField = "stop-at",
         .results = {{"result.txt", "resultpln.txt"}},
         .resultList = "wtfordisp.txt"});
    table.push_back(
        {.name = "netwidth",
         .summary = "predicts the MLP error as a function of the number of hidden units",
         .fields = {data("training pattern file"), inputsN(), outputsM(),
                    whole("modules", "modules to start with (at most 12)", "12", "12"),
                    whole("stop-at", "module count at which pruning stops", "1", "1")},
         .refusals = {{-99, "At most 12 modules to start with."}},
         .progress = ProgressKind::Countdown,
         .progressField = "stop-at",
         .results = {{"result.txt", "netwidthresult.txt"}}});
    table.push_back({.name = "inputrank",
                     .summary = "ranks the inputs by importance (feature selection)",
                     .fields = {data("training pattern file"), inputsN(), outputsM(),
                                whole("clusters", "clusters of the network fitted", "30", "30")},
                     .progress = ProgressKind::Countdown,
                     .results = {{"resultinputrank.txt", "resultinputrank.txt"}}});
    table.push_back({.name = "pwlscore",
                     .summary = "tests a piecewise linear network on a pattern file",
                     .fields = testing("PLN weights file (from pwlfit)", "results/3.wts"),
                     .results = {{"result.txt", "testresult.txt"}}});
    table.push_back({.name = "pwlapply",
                     .summary = "applies a piecewise linear network to data",
                     .fields = processing("PLN weights file (from pwlfit)", "results/3.wts"),
                     .results = {{"result.txt", "processresult.txt"}}});
    // polynet, eigvalues and colbins set endValue explicitly (-3, -2, 0); the other entries keep
    // the ToolSpec default.
    table.push_back({.name = "polynet",
                     .summary = "trains a functional link network",
                     .fields = {data("training pattern file"), inputsN(), outputsM(),
                                whole("degree", "degree of the polynomial expansion, 1 to 3", "2")},
                     .endValue = -3,
                     .results = {{"result.txt", "resultpolynettrain.txt"},
                                 {"weights1.wts", "polynettrainwts.wts"}}});
    table.push_back({.name = "polyscore",
                     .summary = "tests a functional link network on a pattern file",
                     .fields = testing("functional link weights file (from polynet)",
                                       "results/polynettrainwts.wts"),
                     .results = {{"result.txt", "resultpolyscore.txt"}}});
    table.push_back({.name = "polyapply",
                     .summary = "applies a functional link network to data",
                     .fields = processing("functional link weights file (from polynet)",
                                          "results/polynettrainwts.wts"),
                     .results = {{"result.txt", "resultpolyapply.txt"}}});
    // Its output field is also listed by expectedResults as a result under its own name.
    table.push_back({.name = "netexport",
                     .summary = "writes a trained network as a C or Python source file",
                     .fields = {input("weights", "MLP, PLN or functional link weights file",
                                      "results/resultmlptrain.wts"),
                                text("language", "c or python", "c"),
                                output("output", "the source file to write", "network.c")},
                     .results = {{"result.txt", "resultnetexport.txt"}}});
    // mapgroup and centroids share the clustering fields but name different error files and
    // results.
    table.push_back({.name = "mapgroup",
                     .summary = "self-organizing map clustering",
                     .fields = clustering(),
                     .progress = ProgressKind::Turns,
                     .progressField = "iterations",
                     .errorFile = "resultfordisplay1.txt",
                     .results = {{"resultfordisplay3.txt", "resultsom.txt"},
                                 {"somclust.wts", "somclust.wts"}}});
    table.push_back({.name = "centroids",
                     .summary = "k-means clustering",
                     .fields = clustering(),
                     .progress = ProgressKind::Turns,
                     .progressField = "iterations",
                     .errorFile = "resultkmse.txt",
                     .results = {{"resultclust.txt", "resultkmeanclust.txt"},
                                 {"centroidscenter.wts", "centroidscenter.wts"}}});
    table.push_back({.name = "nearcenter",
                     .summary = "classifies vectors by the nearest cluster center",
                     .fields = {input("centers",
                                      "cluster-center file (from mapgroup or centroids); it "
                                      "names the data",
                                      "results/somclust.wts")},
                     .results = {{"resultclass.txt", "resultclass.txt"}}});
    table.push_back(
        {.name = "eigvalues",
         .summary = "KLT matrix and singular values of a block of columns",
         .fields = columnBlock(),
         .endValue = -2,
         .results = {{"kltmatrix.txt", "kltmatrix.txt"}, {"singular.txt", "singular.txt"}}});
    // Shared by eigxform and eigproject: the column block plus the target dimension as a fifth
    // field.
    auto withDimension = [] {
        auto fields = columnBlock();
        fields.push_back(whole("dimension", "dimension K to compress to", "2"));
        return fields;
    };
    table.push_back(
        {.name = "eigxform",
         .summary = "compresses a block of columns by the KLT",
         .fields = withDimension(),
         .results = {{"kltmatrix.txt", "kltmatrix.txt"}, {"resultxklt.txt", "resultxklt.txt"}}});
    table.push_back({.name = "eigproject",
                     .summary = "compresses by the KLT computed from the data itself",
                     .fields = withDimension(),
                     .results = {{"resultxklt.txt", "resultxklt.txt"}}});
    table.push_back(
        {.name = "eigrestore",
         .summary = "rebuilds the columns from KLT-compressed data",
         .fields = {data("compressed data (from eigxform)", "results/resultxklt.txt"),
                    input("matrix", "KLT matrix file (from eigxform)", "results/kltmatrix.txt")},
         .results = {{"resultxback.txt", "resultxback.txt"}}});
    // The only entry with its own job file name, temp1.txt. The name keeps its capital letter, and
    // findTool compares names exactly.
    table.push_back(
        {.name = "Energy",
         .summary = "energy of the singular values kept by a KLT dimension",
         .fields = {input("singular", "singular values (from eigvalues)", "results/singular.txt"),
                    whole("dimension", "dimension K kept", "2")},
         .jobFileName = "temp1.txt",
         .results = {{"result.txt", "resultenergy.txt"}}});
    // The meaning limits column to 1 to N, but checkedValue only checks that it is a whole number.
    table.push_back(
        {.name = "colbins",
         .summary = "histogram of one column",
         .fields = {data("file of rows of numbers"), whole("columns", "number of columns N", "7"),
                    whole("column", "the column to count, 1 to N", "1"),
                    whole("first-row", "first row counted", "1"),
                    whole("last-row", "last row counted", "1000"),
                    whole("bins", "number of bins", "20")},
         .endValue = 0,
         .results = {{"histogram.txt", "histogram.txt"}, {"colplot.txt", "colplot.txt"}}});
    // Lines-layout tools read one value per line, so their Text fields may hold blanks;
    // Words-layout tools get blank-free text and quoted paths.
    table.push_back({.name = "count",
                     .summary = "counts the patterns of a file",
                     .fields = {data("pattern file"), inputsN(), outputsM()},
                     .layout = JobLayout::Lines,
                     .results = {{"result.txt", "resultcount.txt"}}});
    // delete is the last field and is Text, so fieldsOfJob reads it with textFrom and takes every
    // remaining line as its value.
    table.push_back(
        {.name = "dropfields",
         .summary = "writes a pattern file without the columns listed",
         .fields = {data("pattern file"), output("output", "file to write", "reduced.tra"),
                    whole("columns", "number of columns of the data", "7"),
                    whole("count", "how many columns to delete", "2"),
                    text("delete", "the columns to delete, e.g. \"2 5\"", "2 5")},
         .layout = JobLayout::Lines,
         .results = {{"result.txt", "resultdelete.txt"}}});
    // combine and split list no fixed results; expectedResults adds their output fields instead.
    table.push_back({.name = "combine",
                     .summary = "puts chosen columns of two files side by side",
                     .fields = {input("file1", "first file", "examples/regression.tra"),
                                whole("columns1", "numbers per pattern of the first file", "7"),
                                whole("count1", "how many columns to take from it", "4"),
                                text("take1", "which columns, e.g. \"1 2 3 4\"", "1 2 3 4"),
                                input("file2", "second file", "examples/regression.tra"),
                                whole("columns2", "numbers per pattern of the second file", "7"),
                                whole("count2", "how many columns to take from it", "1"),
                                text("take2", "which columns", "7"),
                                output("output", "combined file to write", "combined.tra")},
                     .layout = JobLayout::Lines});
    // ratio is the only Number field and is built directly, since no helper makes that kind;
    // checkedValue accepts any finite decimal for it.
    table.push_back(
        {.name = "split",
         .summary = "divides a pattern file into training and testing files",
         .fields = {data("pattern file"),
                    whole("columns", "numbers per pattern", "7"),
                    output("training", "training file to write", "part.tra"),
                    output("testing", "testing file to write", "part.tes"),
                    {"ratio", FieldKind::Number,
                     "share of the patterns for training, above 0 and at most 1", "0.7"}},
         .layout = JobLayout::Lines});
    table.push_back({.name = "colstats",
                     .summary = "mean, deviation, least and greatest value of every column",
                     .fields = {data("pattern file"), inputsN(), outputsM()},
                     .layout = JobLayout::Lines,
                     .results = {{"result.txt", "resultcolstats.txt"}}});
    table.push_back(
        {.name = "seriesfmt",
         .summary = "training data from a series: days used, then days forecast",
         .fields = {input("series", "file of the series, one value a line", "examples/series.txt"),
                    output("output", "training file to write", "series5.tra"),
                    whole("used", "days used for forecasting (the inputs)", "5"),
                    whole("forecast", "days forecast (the outputs)", "2")},
         .layout = JobLayout::Lines});
    return table;
}

// The six characters that isspace treats as blank in the C locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// True when any character is blank; used to refuse or quote values in Words-layout jobs.
bool holdsBlank(std::string_view text) {
    for (char c : text)
        if (isBlank(c)) return true;
    return false;
}

// Worked: " a.tra\t" becomes "a.tra"; an all-blank line becomes empty.
std::string trimmed(std::string_view line) {
    size_t first = 0, last = line.size();
    while (first < last && isBlank(line[first])) ++first;
    while (last > first && isBlank(line[last - 1])) --last;
    return std::string(line.substr(first, last - first));
}

// For example "mlptrain --iterations (number of training iterations)", the prefix of
// checkedValue's messages about a field.
std::string describe(const ToolSpec& tool, const FieldSpec& field) {
    return tool.name + " --" + field.option + " (" + field.meaning + ")";
}

}  // namespace

// A function-local static: built on the first call, only once even with concurrent callers, and
// alive until the program ends, so pointers into it stay valid.
const std::vector<ToolSpec>& toolTable() {
    static const std::vector<ToolSpec> table = buildTable();
    return table;
}

// A linear scan with exact, case-sensitive comparison; returns nullptr when no tool has the name.
const ToolSpec* findTool(std::string_view name) {
    for (const ToolSpec& tool : toolTable())
        if (tool.name == name) return &tool;
    return nullptr;
}

Expected<std::string> checkedValue(const ToolSpec& tool, const FieldSpec& field,
                                   const std::string& value) {
    const std::string where = describe(tool, field);
    // Empty values and line breaks are refused for every kind, since each value fills exactly one
    // line of the job.
    if (value.empty()) return Error{where + " is empty."};
    if (value.find_first_of("\r\n") != std::string::npos)
        return Error{where + " holds a line break."};
    switch (field.kind) {
        case FieldKind::WholeNumber: {
            // errno is cleared so that ERANGE from this call can be told apart from an earlier
            // call's leftover.
            errno = 0;
            char* end = nullptr;
            long number = std::strtol(value.c_str(), &end, 10);
            // Worked: "12abc" stops at 'a' and fails; "3000000000" fits a 64-bit long but exceeds
            // int and fails; "-1" passes and is returned as written.
            if (end == value.c_str() || *end != '\0' || errno == ERANGE ||
                number < std::numeric_limits<int>::min() ||
                number > std::numeric_limits<int>::max())
                return Error{where + " is \"" + value + "\"; expected a whole number."};
            return value;
        }
        case FieldKind::Number: {
            char* end = nullptr;
            double number = std::strtod(value.c_str(), &end);
            // "0.7" passes; "nan" and "inf" parse but are refused as not finite.
            if (end == value.c_str() || *end != '\0' || !std::isfinite(number))
                return Error{where + " is \"" + value + "\"; expected a number."};
            return value;
        }
        case FieldKind::Text:
            // Only Words-layout jobs split on blanks, so only they need one-word text.
            if (tool.layout == JobLayout::Words && holdsBlank(value))
                return Error{where + " must be one word."};
            return value;
        case FieldKind::OutputFile:
            // An output name must be plain, because the result is saved in the --out folder under
            // that name; it then goes through the quote and edge-blank checks below.
            if (value.find_first_of("/\\") != std::string::npos || value == "." || value == "..")
                return Error{where + " is \"" + value +
                             "\"; give a plain file name: the file is saved in the --out folder."};
            [[fallthrough]];
        case FieldKind::InputFile: {
            // Every job reader removes double quotes from a path, so a path holding one
            // would name another file.
            if (value.find('"') != std::string::npos)
                return Error{where + " holds a double quote, which the tool would drop."};
            // Worked: " x.tra" is refused rather than silently changed, since the tool would drop
            // the leading blank.
            if (trimmed(value) != value)
                return Error{where + " begins or ends with a blank, which the tool would drop."};
            // Output names are returned as given; only input paths are made absolute.
            if (field.kind == FieldKind::OutputFile) return value;
            std::error_code ec;
            // The path is made absolute against our own working directory, because the tool starts
            // in its scratch folder and would resolve a relative path from there. With cwd
            // /home/u, "data/../x.tra" becomes "/home/u/x.tra".
            fs::path absolute = fs::absolute(fs::path(value), ec);
            if (ec) return Error{where + ": cannot make " + value + " absolute."};
            return absolute.lexically_normal().string();
        }
    }
    // Reached only for a kind value outside the cases listed above.
    return value;
}

std::string jobText(const ToolSpec& tool, const FieldValues& values) {
    // One line per field in field order, each ending in a newline, the last one included.
    std::string text;
    for (const FieldSpec& field : tool.fields) {
        auto value = values.find(field.option);
        // A missing option writes the field's preset, or an empty line when the field has none.
        std::string item = value == values.end() ? field.preset.value_or("") : value->second;
        // Word-read jobs take a path with blanks as one double-quoted token.
        const bool isPath =
            field.kind == FieldKind::InputFile || field.kind == FieldKind::OutputFile;
        // Worked: in a Words job the path /a b/x.tra is written inside double quotes; a Lines job
        // writes it bare, since the whole line is the value.
        if (tool.layout == JobLayout::Words && isPath && holdsBlank(item)) item = '"' + item + '"';
        text += item + '\n';
    }
    return text;
}

Expected<FieldValues> fieldsOfJob(const ToolSpec& tool, std::string_view text,
                                  const std::string& name) {
    // Read with the readers the tools use, so a job means here what it means to them.
    std::vector<std::string> items;
    if (tool.layout == JobLayout::Words) {
        JobFile job = JobFile::fromText(text, name);
        for (const FieldSpec& field : tool.fields) {
            auto word = job.text("--" + field.option + " (" + field.meaning + ")");
            if (!word) return Error{word.error()};
            items.push_back(*word);
        }
    } else {
        std::string layout;
        // The fields' meanings joined with commas, passed to the reader together with the expected
        // line count.
        for (const FieldSpec& field : tool.fields)
            layout += (layout.empty() ? "" : ", ") + field.meaning;
        auto job = utilities::JobLines::fromText(text, name, tool.fields.size(), layout);
        if (!job) return Error{job.error()};
        for (size_t line = 1; line <= tool.fields.size(); ++line) {
            // A list of columns that runs on over the last lines is one value.
            const bool runsOn =
                line == tool.fields.size() && tool.fields.back().kind == FieldKind::Text;
            items.push_back(runsOn ? job->textFrom(line) : job->text(line));
        }
    }
    FieldValues values;
    for (size_t i = 0; i < tool.fields.size(); ++i) {
        const FieldSpec& field = tool.fields[i];
        std::string item = items[i];
        if (field.kind == FieldKind::InputFile || field.kind == FieldKind::OutputFile)
            item = withoutQuotes(item);
        // Input paths skip checkedValue, so they stay as the job wrote them and are not made
        // absolute; only an empty path is refused.
        if (field.kind == FieldKind::InputFile) {
            // The tool reads the path as written; only checked here.
            if (item.empty())
                return Error{"The job file " + name + " gives no path for " +
                             describe(tool, field) + "."};
            values[field.option] = item;
            continue;
        }
        // Every other kind goes through the same checks as a command-line value, so a bad job
        // fails the same way.
        auto checked = checkedValue(tool, field, item);
        if (!checked) return Error{"In the job file " + name + ": " + checked.error()};
        values[field.option] = *checked;
    }
    return values;
}

std::vector<ResultName> expectedResults(const ToolSpec& tool, const FieldValues& values) {
    // Order: the fixed results, then those derived from the job's values, then one entry for each
    // output field given, saved under its own name.
    std::vector<ResultName> results = tool.results;
    if (tool.resultsForJob) {
        // Job-dependent names, such as netshrink's numbered pruning copies.
        auto more = tool.resultsForJob(values);
        results.insert(results.end(), more.begin(), more.end());
    }
    for (const FieldSpec& field : tool.fields) {
        if (field.kind != FieldKind::OutputFile) continue;
        auto value = values.find(field.option);
        // Worked: dropfields with --output reduced.tra gives result.txt saved as resultdelete.txt,
        // then reduced.tra saved as reduced.tra.
        if (value != values.end()) results.push_back({value->second, value->second});
    }
    return results;
}

}  // namespace tarnova::cli
