/*
 * Turns a command line into one tool run. runCommand handles help and version, then dispatches to
 * runToolCommand, with fields from options or a --job file, or to rerunCommand, with fields from a
 * run record. Both hand the job to runAndKeep. It checks the --out targets first, runs the tool in
 * a private, locked scratch folder, and accepts the end only on exit status 0 with the tool's end
 * value in its flag. It then digests each result with SHA-256 and either compares it with the
 * record or copies the results and writes a new record. Every path returns an ExitStatus code, or
 * 128 plus a stopping signal.
 */
#include "cli/command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "cli/helptext.h"
#include "cli/privaterun.h"
#include "cli/runrecord.h"
#include "cli/safefile.h"
#include "cli/sha256.h"
#include "cli/tooltable.h"
#include "common/platform.h"
#include "common/scratchlock.h"

namespace tarnova::cli {

namespace {

// kNotKept: nothing was copied, or copying failed. kDiffers: a rerun whose result digests differ
// from the record. kUsage also covers an unreadable or unusable run record.
enum ExitStatus : int { kDone = 0, kToolFailed = 1, kUsage = 2, kNotKept = 3, kDiffers = 4 };

// What every call takes besides the tool's fields.
struct Settings {
    // A tool run sets this to "." before parsing. A rerun leaves it empty and uses it only when
    // --out was given.
    fs::path out;
    // For a rerun, this alone decides whether results are copied.
    bool outGiven = false;
    bool overwrite = false;
    bool keepScratch = false;
    bool quiet = false;
    bool help = false;
    // Set by --job, which parseOptions accepts only when a tool is given.
    std::optional<std::string> jobFile;
};

int usageError(const std::string& message, const std::string& usage) {
    std::fprintf(stderr, "tarnova: %s\n%s\n", message.c_str(), usage.c_str());
    return kUsage;
}

// Prints the message and passes the status through. The stop path passes 0 and returns its own
// code.
int failure(int status, const std::string& message) {
    std::fprintf(stderr, "tarnova: %s\n", message.c_str());
    return status;
}

// Reads "--name VALUE" and "--name=VALUE" pairs and the common switches. Field
// options are those of `tool` (none for rerun); the first plain argument, if
// allowed, goes to `positional`.
Expected<FieldValues> parseOptions(const std::vector<std::string>& arguments, size_t first,
                                   const ToolSpec* tool, Settings& settings,
                                   std::string* positional) {
    FieldValues given;
    for (size_t i = first; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An argument without "--" is taken as the positional only when the caller asked for one
        // and none was taken yet. For example, "rerun a.run b.run" fails on b.run, and "-h" after
        // a tool name is refused.
        if (argument.rfind("--", 0) != 0) {
            if (positional && positional->empty()) {
                *positional = argument;
                continue;
            }
            return Error{"unexpected argument \"" + argument + "\""};
        }
        std::string name = argument.substr(2);
        std::optional<std::string> value;
        // Splits at the first '=', so "--out=a=b" gives the name "out" and the value "a=b".
        if (size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // Switches take no value: "--quiet=yes" is refused.
        bool* flag = name == "overwrite"      ? &settings.overwrite
                     : name == "keep-scratch" ? &settings.keepScratch
                     : name == "quiet"        ? &settings.quiet
                     : name == "help"         ? &settings.help
                                              : nullptr;
        if (flag) {
            if (value) return Error{"--" + name + " takes no value"};
            *flag = true;
            continue;
        }
        const FieldSpec* field = nullptr;
        if (tool)
            for (const FieldSpec& candidate : tool->fields)
                if (candidate.option == name) field = &candidate;
        // --out is always known. --job is known only with a tool, so rerun rejects it as unknown.
        const bool known = field || name == "out" || (tool && name == "job");
        if (!known)
            return Error{"unknown option --" + name +
                         (tool ? " for " + tool->name + " (tarnova " + tool->name +
                                     " --help lists its fields)"
                               : std::string())};
        // An empty "--name=" value counts as given and is not taken from the next argument.
        if (!value) {
            // "--iterations --out x" lacks a value; a value never starts with "--".
            if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0)
                return Error{"--" + name + " needs a value"};
            // The pre-increment consumes the value, so the loop does not read it again as a
            // positional or an option.
            value = arguments[++i];
        }
        if (name == "out") {
            if (value->empty()) return Error{"--out needs a folder"};
            settings.out = *value;
            settings.outGiven = true;
        } else if (name == "job") {
            settings.jobFile = *value;
        } else {
            // A field given twice is refused. A repeated --out or --job keeps the last value, and
            // repeated switches are harmless.
            if (given.count(name)) return Error{"--" + name + " is given twice"};
            given[name] = *value;
        }
    }
    return given;
}

// The fields as the job file gets them: checked, presets filled in, every
// required one present.
Expected<FieldValues> completeFields(const ToolSpec& tool, const FieldValues& given) {
    FieldValues values;
    // Walks the tool's fields in order. Given options that are not fields never reach here,
    // because parseOptions refused them.
    for (const FieldSpec& field : tool.fields) {
        auto found = given.find(field.option);
        if (found == given.end()) {
            if (!field.preset)
                return Error{"missing --" + field.option + " (" + field.meaning + ")"};
            // A preset is stored as it is, without checkedValue.
            values[field.option] = *field.preset;
            continue;
        }
        auto checked = checkedValue(tool, field, found->second);
        if (!checked) return Error{checked.error()};
        std::error_code ec;
        // is_regular_file follows symbolic links, and with the error code an unreachable path
        // counts as "not a file" instead of throwing.
        if (field.kind == FieldKind::InputFile && !fs::is_regular_file(*checked, ec))
            return Error{tool.name + " --" + field.option + " (" + field.meaning +
                         "): " + *checked + " is not a file"};
        values[field.option] = *checked;
    }
    return values;
}

// An output name must not be one of the files the tool or this command keeps in the
// scratch folder for something else.
std::optional<std::string> outputClash(const ToolSpec& tool, const FieldValues& values) {
    // Names this command and the tool use in the scratch folder: the job file, the flag, both
    // logs, and the scratch name of every fixed result.
    std::vector<std::string> taken = {tool.jobFileName, "flag.txt", "tool-output.log",
                                      "tool-errors.log"};
    for (const ResultName& result : tool.results) taken.push_back(result.scratchName);
    // Case is ignored, matching the findIgnoringCase lookups in the scratch folder; "FLAG.TXT"
    // clashes with "flag.txt".
    auto lower = [](std::string text) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const FieldSpec& field : tool.fields) {
        if (field.kind != FieldKind::OutputFile) continue;
        const std::string& name = values.at(field.option);
        for (const std::string& other : taken)
            if (lower(name) == lower(other))
                return "--" + field.option + " " + name + " is a name " + tool.name +
                       " uses in its scratch folder; choose another";
    }
    return std::nullopt;
}

// Why a run did not end well, with what the tool said about it.
std::string describeEnd(const ToolSpec& tool, const ToolExit& exit) {
    // Appends the tool's error text. When that is empty and consoleToo is set, its console output
    // is used instead, and the plain message is returned when both are empty.
    auto withWords = [&](std::string message, bool consoleToo) {
        const std::string& words = exit.errors.empty() && consoleToo ? exit.output : exit.errors;
        return words.empty() ? message : message + ":\n" + words;
    };
    // Causes are tried in order: a signal, then a refusal value in the flag, then a nonzero exit
    // status, and last a clean exit whose flag is not the end value.
    if (!exit.exited)
        return withWords(tool.name + " was ended by signal " + std::to_string(exit.signal) + " (" +
                             ::strsignal(exit.signal) + ") before it finished",
                         false);
    // A refusal is recognised by its flag value whatever the exit status was.
    if (exit.flag)
        for (const Refusal& refusal : tool.refusals)
            if (*exit.flag == refusal.value)
                return withWords(tool.name + " refused the job (" + std::to_string(refusal.value) +
                                     "): " + refusal.message,
                                 false);
    if (exit.exitStatus != 0)
        return withWords(
            tool.name + " failed (exit status " + std::to_string(exit.exitStatus) + ")", true);
    return withWords(
        tool.name + " ended without writing its end value " + std::to_string(tool.endValue), true);
}

// The results of a finished run, found in its scratch folder.
Expected<std::vector<ResultName>> finishedResults(const ToolSpec& tool, const FieldValues& values,
                                                  const fs::path& scratch) {
    // Starts from the results the fields predict. When the tool names a result list, each usable
    // line adds a result saved under its own name.
    std::vector<ResultName> results = expectedResults(tool, values);
    if (!tool.resultList.empty()) {
        auto list = findIgnoringCase(scratch, tool.resultList);
        if (!list) return Error{tool.name + " left no " + tool.resultList + "."};
        std::ifstream in(*list);
        for (std::string line; std::getline(in, line);) {
            // Only a plain name: the list must not lead a copy out of either folder.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            std::string name = fileNameOf(line);
            // Empty names, "." and ".." are dropped.
            if (!name.empty() && name != "." && name != "..") results.push_back({name, name});
        }
    }
    return results;
}

struct Checked {
    ResultName name;
    fs::path file;
    FileDigest digest;
};

// Every planned result must be in the scratch folder, case ignored, or the error names the first
// one missing. The digests keep the planned order, which compareWithRecord relies on.
Expected<std::vector<Checked>> digestResults(const ToolSpec& tool,
                                             const std::vector<ResultName>& results,
                                             const fs::path& scratch) {
    std::vector<Checked> checked;
    for (const ResultName& result : results) {
        auto file = findIgnoringCase(scratch, result.scratchName);
        if (!file)
            return Error{tool.name + " reached its end value but left no " + result.scratchName +
                         "."};
        auto digest = digestOfFile(*file);
        if (!digest) return Error{digest.error()};
        checked.push_back({result, *file, *digest});
    }
    return checked;
}

std::vector<std::string> existingTargets(const fs::path& out,
                                         const std::vector<std::string>& names) {
    std::vector<std::string> existing;
    std::error_code ec;
    // symlink_status counts a link itself, even a dangling one, as existing. A status error counts
    // as absent.
    for (const std::string& name : names)
        if (fs::exists(fs::symlink_status(out / name, ec)))
            existing.push_back((out / name).string());
    return existing;
}

std::string joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    // An empty list gives an empty string; the separator goes only between items.
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

Status prepareOut(const Settings& settings) {
    std::error_code ec;
    // The error from create_directories is ignored. The is_directory test decides, so an existing
    // folder passes and a file at that path fails.
    fs::create_directories(settings.out, ec);
    if (!fs::is_directory(settings.out, ec))
        return Error{"cannot use " + settings.out.string() + " as the --out folder"};
    return success();
}

// Prints whether each result matches its record; kDiffers when one does not.
int compareWithRecord(const RunRecord& recorded, const std::vector<Checked>& results) {
    std::vector<std::string> differing;
    // Pairs by index: a rerun digests its results in the order of the record's results, so
    // results[i] belongs to recorded.results[i]. Only the digests are compared; sizes appear only
    // in the message.
    for (size_t i = 0; i < results.size(); ++i) {
        const RecordedResult& before = recorded.results[i];
        const FileDigest& now = results[i].digest;
        if (now.sha256 != before.sha256)
            differing.push_back(before.savedName + " (" + std::to_string(before.size) +
                                " bytes recorded, " + std::to_string(now.size) + " now)");
    }
    // A different version is reported but does not change the status.
    if (recorded.version != toolkitVersion())
        std::printf("recorded with version %s; this is version %s\n", recorded.version.c_str(),
                    toolkitVersion().c_str());
    if (!differing.empty()) {
        std::printf("different: %s\n", joined(differing, "; ").c_str());
        return kDiffers;
    }
    std::printf("identical: all %zu result files match the record\n", results.size());
    return kDone;
}

// Copies the results into the --out folder and writes the run record beside them.
Status keepResults(const std::vector<Checked>& results, RunRecord record, const Settings& settings,
                   const std::string& recordName) {
    // Without --overwrite, no existing file is replaced.
    const Replace replace = settings.overwrite ? Replace::Allowed : Replace::Never;
    // The results are copied first and the record is written last, so a record is written only
    // after every copy succeeded. The record is a by-value copy that gains one entry per result.
    for (const Checked& result : results) {
        if (auto copied =
                copyFileInPlace(result.file, settings.out / result.name.savedName, replace);
            !copied)
            return copied;
        record.results.push_back({result.name.savedName, result.name.scratchName,
                                  result.digest.size, result.digest.sha256});
    }
    auto text = formatRunRecord(record);
    if (!text) return Error{text.error()};
    return writeFileInPlace(settings.out / recordName, *text, replace);
}

// One run from job to kept results. `recorded`: a rerun, compared with its record.
int runAndKeep(const ToolSpec& tool, const FieldValues& values, const std::string& job,
               const std::string& jobFileName, const Settings& settings,
               const RunRecord* recorded) {
    // A new run always copies. A rerun copies only with --out.
    const bool copying = !recorded || settings.outGiven;
    std::vector<ResultName> planned;
    // A rerun plans the recorded names. A new run plans the predicted results, and after the run
    // the result list can add more.
    if (recorded) {
        for (const RecordedResult& result : recorded->results)
            planned.push_back({result.scratchName, result.savedName});
    } else {
        planned = expectedResults(tool, values);
    }
    // Named after the first planned saved name, or the tool's name when nothing is planned;
    // results found later do not change it.
    const std::string recordName =
        runRecordName(planned.empty() ? tool.name : planned.front().savedName);
    // Targets are checked before the tool runs, so a clash costs no run time. Listed results found
    // later meet only copyFileInPlace's replace rule.
    if (copying) {
        if (auto ready = prepareOut(settings); !ready) return failure(kNotKept, ready.error());
        std::vector<std::string> targets = {recordName};
        for (const ResultName& result : planned) targets.push_back(result.savedName);
        if (auto existing = existingTargets(settings.out, targets);
            !existing.empty() && !settings.overwrite)
            return failure(kNotKept,
                           "already there, kept (--overwrite replaces): " + joined(existing));
    }

    auto scratch = PrivateScratch::create(tool.name);
    if (!scratch) return failure(kNotKept, scratch.error());
    if (settings.keepScratch) scratch->keep();
    // The lock is held to the end of the function, while the tool runs and its results are read.
    auto lock = ScratchLock::tryLock(scratch->path());
    if (!lock) return failure(kNotKept, lock.error());
    ProgressLine progress(tool.name, !settings.quiet);
    RunRecord record;
    record.tool = tool.name;
    record.version = toolkitVersion();
    // The start time and the exact job text go into the record before the run.
    record.started = utcTimestamp();
    record.jobFileName = jobFileName;
    record.jobText = job;
    ToolExit exit = runTool(tool, values, job, jobFileName, scratch->path(), progress);
    // The progress line is cleared before any message is printed.
    progress.clear();
    if (settings.keepScratch)
        std::fprintf(stderr, "tarnova: scratch folder kept: %s\n", scratch->path().c_str());
    if (!exit.started) return failure(kNotKept, exit.startMessage);
    // A stopping signal gives 128 plus its number; SIGINT, 2, gives 130. failure(0, ...) only
    // prints the message here.
    if (exit.stoppedBy) {
        failure(0, tool.name + " stopped at " + ::strsignal(exit.stoppedBy) + "; no results kept.");
        return 128 + exit.stoppedBy;
    }
    // All three must hold. An empty flag never equals the end value.
    if (!(exit.exited && exit.exitStatus == 0 && exit.flag == tool.endValue))
        return failure(kToolFailed, describeEnd(tool, exit));
    record.durationSeconds = exit.seconds;
    record.endValue = *exit.flag;

    // The listed results of a new run are known only now.
    if (!recorded) {
        // Only a new run reads the result list; a rerun keeps the record's names.
        auto found = finishedResults(tool, values, scratch->path());
        if (!found) return failure(kToolFailed, found.error());
        planned = *found;
    }
    auto results = digestResults(tool, planned, scratch->path());
    if (!results) return failure(kToolFailed, results.error());
    // A rerun compares before copying, so with --out new results are still saved when they differ,
    // and kDiffers is returned after a successful copy.
    const int status = recorded ? compareWithRecord(*recorded, *results) : kDone;
    if (!copying) return status;
    // When keeping fails, the scratch folder is kept and named, so the results can still be found.
    if (auto kept = keepResults(*results, record, settings, recordName); !kept) {
        scratch->keep();
        return failure(kNotKept,
                       kept.error() + " The results stay in " + scratch->path().string() + ".");
    }
    // The summary appears only when the progress line is shown, so --quiet prints nothing on
    // success.
    if (progress.shown()) {
        std::vector<std::string> saved;
        for (const Checked& result : *results) saved.push_back(result.name.savedName);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", exit.seconds);
        progress.note("done in " + std::string(seconds) + " s: " + joined(saved, " ") + " in " +
                      settings.out.string());
    }
    return status;
}

// ok reports only whether the file opened. Binary mode keeps the job text's bytes as they are,
// carriage returns included.
std::string readWholeFile(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = bool(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int runToolCommand(const ToolSpec& tool, const std::vector<std::string>& arguments) {
    Settings settings;
    settings.out = ".";
    const std::string usage = usageLine(tool);
    // arguments[0] is the tool name, so parsing starts at 1 and no positional is allowed.
    auto given = parseOptions(arguments, 1, &tool, settings, nullptr);
    if (!given) return usageError(given.error(), usage);
    // Help is handled after parsing: an unknown option still fails, but missing fields do not.
    if (settings.help) {
        std::fputs(toolHelp(tool).c_str(), stdout);
        return kDone;
    }
    FieldValues values;
    std::string job;
    if (settings.jobFile) {
        // Field options are refused with --job, but --out and the switches still apply.
        if (!given->empty()) return usageError("--job and field options exclude each other", usage);
        bool ok = false;
        job = readWholeFile(*settings.jobFile, ok);
        if (!ok) return usageError("cannot read the job file " + *settings.jobFile, usage);
        auto read = fieldsOfJob(tool, job, *settings.jobFile);
        if (!read) return usageError(read.error(), usage);
        values = *read;
    } else {
        auto complete = completeFields(tool, *given);
        if (!complete) return usageError(complete.error(), usage);
        values = *complete;
        // The job text is built from the completed values, and this same text is recorded.
        job = jobText(tool, values);
    }
    // Checked for both sources of fields, so a job file cannot name a reserved output either.
    if (auto clash = outputClash(tool, values)) return usageError(*clash, usage);
    return runAndKeep(tool, values, job, tool.jobFileName, settings, nullptr);
}

int rerunCommand(const std::vector<std::string>& arguments) {
    const std::string usage =
        "usage: tarnova rerun FILE.run [--out DIR] [--overwrite] [--keep-scratch] [--quiet]";
    Settings settings;
    std::string recordFile;
    auto given = parseOptions(arguments, 1, nullptr, settings, &recordFile);
    if (!given) return usageError(given.error(), usage);
    if (settings.help) {
        std::printf(
            "%s\n\nRuns the job of a run record again in a private scratch folder and "
            "says whether\nevery recorded result is byte-identical. With --out the new "
            "results and a new\nrecord are saved there as well.\n",
            usage.c_str());
        return kDone;
    }
    // The record file is the one positional argument parseOptions allowed.
    if (recordFile.empty()) return usageError("rerun needs a run record", usage);
    auto record = readRunRecord(recordFile);
    if (!record) return failure(kUsage, record.error());
    const ToolSpec* tool = findTool(record->tool);
    if (!tool)
        return failure(kUsage, "the run record names an unknown tool \"" + record->tool + "\"");
    // Fields are read from the recorded job text with the current tool table, so the record must
    // still fit that tool's fields.
    auto values = fieldsOfJob(*tool, record->jobText, "recorded in " + recordFile);
    if (!values) return failure(kUsage, values.error());
    // The record pointer stays valid because record lives until this call returns.
    return runAndKeep(*tool, *values, record->jobText, record->jobFileName, settings, &*record);
}

}  // namespace

int runCommand(const std::vector<std::string>& arguments) {
    const std::string usage =
        "usage: tarnova TOOL --FIELD VALUE ... (tarnova --help lists the tools)";
    if (arguments.empty()) return usageError("which tool?", usage);
    const std::string& first = arguments.front();
    // Help and version are recognised only as the first argument and return before stop signals
    // are caught.
    if (first == "--help" || first == "-h" || first == "help") {
        std::fputs(generalHelp().c_str(), stdout);
        return kDone;
    }
    if (first == "--version") {
        std::printf("tarnova %s\n", toolkitVersion().c_str());
        return kDone;
    }
    catchStopSignals();
    // "rerun" is tested before the tool table is searched.
    if (first == "rerun") return rerunCommand(arguments);
    const ToolSpec* tool = findTool(first);
    if (!tool) return usageError("unknown tool \"" + first + "\"", usage);
    return runToolCommand(*tool, arguments);
}

}  // namespace tarnova::cli
