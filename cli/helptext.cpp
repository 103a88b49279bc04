/*
 * Builds the help and usage texts from a ToolSpec, so they follow the tool table rather than being
 * written per tool. usageLine gives the field form, with optional (preset) fields in brackets, and
 * the --job form below it. toolHelp repeats that usage line, then adds a padded field table in
 * job-file order, the result names, the common options and an example call. generalHelp lists
 * every tool of toolTable() with its summary, plus the exit statuses. The helpers in the anonymous
 * namespace supply the placeholder words, the result list and the example call.
 */
#include "cli/helptext.h"

#include <cstdio>
#include <sstream>

namespace tarnova::cli {

namespace {

const char* kCommonOptions =
    "  --out DIR        folder for the results and the run record (default: the current\n"
    "                   folder; made when missing)\n"
    "  --overwrite      replace results that already exist (otherwise they are kept and\n"
    "                   the call fails before the tool starts)\n"
    "  --keep-scratch   keep the private scratch folder and say where it is\n"
    "  --quiet          no progress line\n"
    "  --help           this text\n";

// Maps a field kind to the placeholder printed after its option, e.g. WholeNumber gives
// "--iterations N"; the return after the switch covers a kind value outside the listed cases.
std::string metavariable(FieldKind kind) {
    switch (kind) {
        case FieldKind::InputFile:
            return "FILE";
        case FieldKind::OutputFile:
            return "NAME";
        case FieldKind::WholeNumber:
            return "N";
        case FieldKind::Number:
            return "X";
        case FieldKind::Text:
            return "LIST";
    }
    return "VALUE";
}

std::string quotedForShell(const std::string& value) {
    // A value with a space, tab or quote is wrapped in single quotes and any other is printed as
    // it stands, e.g. `a b` becomes `'a b'`.
    if (value.find_first_of(" \t'\"") == std::string::npos) return value;
    return "'" + value + "'";
}

std::string exampleCall(const ToolSpec& tool) {
    std::string call = "tarnova " + tool.name;
    for (const FieldSpec& field : tool.fields)
        if (!field.preset) call += " --" + field.option + " " + quotedForShell(field.example);
    return call + " --out results/";
}

std::string resultNames(const ToolSpec& tool) {
    std::string names;
    // The separator is added only once the list is non-empty, so "a" then "b" gives "a, b".
    auto add = [&](const std::string& name) { names += (names.empty() ? "" : ", ") + name; };
    for (const ResultName& result : tool.results)
        add(result.savedName == result.scratchName
                ? result.savedName
                : result.savedName + " (" + result.scratchName + ")");
    if (tool.resultsForJob) {
        // Empty values give the results of the defaults; each preset field is then tried alone
        // with its example value, to name the results that this field adds.
        for (const ResultName& result : tool.resultsForJob({})) add(result.savedName);
        for (const FieldSpec& field : tool.fields)
            if (field.preset) {
                FieldValues example{{field.option, field.example}};
                for (const ResultName& result : tool.resultsForJob(example))
                    add(result.savedName + " with --" + field.option + " " + field.example);
            }
    }
    for (const FieldSpec& field : tool.fields)
        if (field.kind == FieldKind::OutputFile) add("the --" + field.option + " file");
    if (!tool.resultList.empty()) add("the files listed in " + tool.resultList);
    return names;
}

}  // namespace

std::string usageLine(const ToolSpec& tool) {
    std::string line = "usage: tarnova " + tool.name;
    for (const FieldSpec& field : tool.fields) {
        std::string option = "--" + field.option + " " + metavariable(field.kind);
        // A field with a preset may be left out, hence the brackets.
        line += field.preset ? " [" + option + "]" : " " + option;
    }
    return line + " [--out DIR] [--overwrite] [--keep-scratch] [--quiet]\n       tarnova " +
           tool.name + " --job FILE [--out DIR] ...";
}

std::string toolHelp(const ToolSpec& tool) {
    std::ostringstream text;
    text << "tarnova " << tool.name << ": " << tool.summary << "\n\n" << usageLine(tool) << "\n\n";
    text << "Fields, in the order of the job file " << tool.jobFileName << " ("
         << (tool.layout == JobLayout::Words
                 ? "read as blank-separated words; a path with blanks is written quoted"
                 : "read one value a line")
         << "):\n";
    for (const FieldSpec& field : tool.fields) {
        std::string option = "--" + field.option + " " + metavariable(field.kind);
        char padded[64];
        // The option is left-aligned in 22 columns so that the meanings line up; snprintf cuts
        // anything past the 64-byte buffer.
        std::snprintf(padded, sizeof padded, "  %-22s ", option.c_str());
        text << padded << field.meaning;
        if (field.preset) text << " (default " << *field.preset << ")";
        text << "\n";
    }
    text << "\nResults in the --out folder: " << resultNames(tool) << ";\n"
         << "and a run record <first result>.run. The tool ends with " << tool.endValue
         << " in its flag file.\n\nOptions for every tool:\n"
         << "  --job FILE       run a ready job file instead of the fields above\n"
         << kCommonOptions << "\nExample:\n  " << exampleCall(tool) << "\n";
    return text.str();
}

std::string generalHelp() {
    std::ostringstream text;
    text << "usage: tarnova TOOL --FIELD VALUE ... [--out DIR] [--overwrite] [--keep-scratch] "
            "[--quiet]\n"
            "       tarnova TOOL --job FILE [...]\n"
            "       tarnova rerun FILE.run [--out DIR] [--overwrite] [--keep-scratch] [--quiet]\n"
            "       tarnova TOOL --help\n\n"
            "Runs one tool of the toolkit in a private scratch folder, copies its results to\n"
            "--out under the names the window program gives them, and leaves a run record\n"
            "beside them. Calls run side by side without touching each other.\n\nTools:\n";
    for (const ToolSpec& tool : toolTable()) {
        char line[128];
        // Tool names are padded to 12 columns; a line over 127 characters is cut by snprintf.
        std::snprintf(line, sizeof line, "  %-12s %s\n", tool.name.c_str(), tool.summary.c_str());
        text << line;
    }
    text << "  rerun        runs a run record's job again and says whether the results are\n"
            "               byte-identical to the recorded ones\n\n"
            "Exit status: 0 done; 1 the tool failed, refused its job or died; 2 a bad command\n"
            "line; 3 the results could not be kept (a file exists without --overwrite, a\n"
            "copy failed); 4 rerun: the results differ from the record.\n";
    return text.str();
}

}  // namespace tarnova::cli
