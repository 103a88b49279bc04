/*
 * Writes and reads the run record's line-oriented text. formatRunRecord emits keyed lines in a
 * fixed order and stores the job text after its byte length. parseRunRecord walks the text line by
 * line, takes the job's bytes by length and collects result blocks in order. Only after the whole
 * text has been read does it check that the required parts are present and that each result name
 * is a plain file name. readRunRecord loads a file whole and hands it to the parser; the remaining
 * helpers give a record's file name, the build's version and the current UTC time.
 */
#include "cli/runrecord.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#ifndef TARNOVA_VERSION
// Used only when the build defines no version, so a record then says 0.0.0.
#define TARNOVA_VERSION "0.0.0"
#endif

namespace tarnova {

namespace {

constexpr std::string_view kMagic = "tarnova-run 1";

// Each value occupies one line, so a CR or LF inside one would be read back as a further key line.
bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Splits "key rest of the line" at the first blank.
std::pair<std::string_view, std::string_view> keyAndValue(std::string_view line) {
    size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

template <class Number>
bool parseNumber(std::string_view text, Number& value) {
    // from_chars takes no leading blank or plus sign, and the end check refuses trailing text:
    // "3.2x" fails.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool isDigest(std::string_view text) {
    // Lower-case only: a digest written in upper-case hexadecimal is refused.
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

Expected<std::string> formatRunRecord(const RunRecord& record) {
    // The job text is not checked here: it is stored by length and may hold any bytes.
    std::vector<std::string_view> oneLine = {record.tool, record.version, record.started,
                                             record.jobFileName};
    for (const RecordedResult& result : record.results) {
        oneLine.push_back(result.savedName);
        oneLine.push_back(result.scratchName);
    }
    for (std::string_view text : oneLine)
        if (holdsLineBreak(text))
            return Error{"A run record cannot hold the name \"" + std::string(text) +
                         "\": it has a line break."};
    char duration[32];
    // Three decimals: 3.2141 seconds is written as 3.214.
    std::snprintf(duration, sizeof duration, "%.3f", record.durationSeconds);
    std::ostringstream out;
    out << kMagic << '\n'
        << "tool " << record.tool << '\n'
        << "version " << record.version << '\n'
        << "started " << record.started << '\n'
        << "duration " << duration << '\n'
        << "end " << record.endValue << '\n'
        << "job-file " << record.jobFileName << '\n'
        << "job " << record.jobText.size() << '\n'
        << record.jobText << '\n';
    for (const RecordedResult& result : record.results) {
        out << "result " << result.savedName << '\n'
            << "from " << result.scratchName << '\n'
            << "size " << result.size << '\n'
            << "sha256 " << result.sha256 << '\n';
    }
    return out.str();
}

Expected<RunRecord> parseRunRecord(std::string_view text, const std::string& name) {
    size_t pos = 0;
    int lineNumber = 0;
    // A last line without a newline is still returned; pos then passes the end and the next call
    // stops.
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        return true;
    };
    auto wrong = [&](const std::string& what) {
        return Error{"The run record " + name + " " + what + " (line " +
                     std::to_string(lineNumber) + ")."};
    };

    std::string_view line;
    if (!nextLine(line) || line != kMagic)
        return Error{"The run record " + name + " does not begin with \"" + std::string(kMagic) +
                     "\"; it is not a run record of this toolkit."};
    RunRecord record;
    bool haveJob = false, haveEnd = false;
    while (nextLine(line)) {
        if (line.empty()) continue;
        auto [key, value] = keyAndValue(line);
        // A key seen twice keeps its last value; a key not listed below falls through every branch
        // and is skipped.
        if (key == "tool") {
            record.tool = value;
        } else if (key == "version") {
            record.version = value;
        } else if (key == "started") {
            record.started = value;
        } else if (key == "duration") {
            if (!parseNumber(value, record.durationSeconds)) return wrong("has a wrong duration");
        } else if (key == "end") {
            if (!parseNumber(value, record.endValue)) return wrong("has a wrong end value");
            haveEnd = true;
        } else if (key == "job-file") {
            record.jobFileName = value;
        } else if (key == "job") {
            // For "job 52" the next 52 bytes are the text, whatever they hold; a length running
            // past the end means the record was cut short. The newline written after the text is
            // consumed so that the next key starts a fresh line.
            size_t length = 0;
            if (!parseNumber(value, length)) return wrong("has a wrong job length");
            if (pos + length > text.size()) return wrong("ends inside the job's text");
            record.jobText = text.substr(pos, length);
            pos += length;
            if (pos < text.size() && text[pos] == '\n') ++pos;
            // Counting the job's newlines keeps the line numbers in later error messages in step
            // with the file.
            for (char c : record.jobText) lineNumber += c == '\n';
            haveJob = true;
        } else if (key == "result") {
            // Each result line opens a new entry; the from, size and sha256 lines that follow fill
            // the latest one.
            record.results.push_back({std::string(value), {}, 0, {}});
        } else if (key == "from" || key == "size" || key == "sha256") {
            if (record.results.empty())
                return wrong("gives \"" + std::string(key) + "\" before a result");
            RecordedResult& result = record.results.back();
            if (key == "from") result.scratchName = value;
            if (key == "size" && !parseNumber(value, result.size)) return wrong("has a wrong size");
            if (key == "sha256") {
                if (!isDigest(value)) return wrong("has a wrong checksum");
                result.sha256 = value;
            }
        }
    }
    // version and started are not required; tool, job and end are.
    if (record.tool.empty()) return Error{"The run record " + name + " names no tool."};
    if (!haveJob) return Error{"The run record " + name + " holds no job."};
    if (!haveEnd) return Error{"The run record " + name + " holds no end value."};
    for (const RecordedResult& result : record.results) {
        // A record read from anywhere must not lead a copy out of its folder.
        if (!isPlainName(result.savedName) || !isPlainName(result.scratchName))
            return Error{"The run record " + name + " lists the result \"" + result.savedName +
                         "\" from \"" + result.scratchName + "\"; a result is a plain file name."};
        if (result.scratchName.empty() || result.sha256.empty())
            return Error{"The run record " + name + " lists the result " + result.savedName +
                         " without its scratch name or checksum."};
    }
    return record;
}

Expected<RunRecord> readRunRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"Cannot open the run record " + file.string() + "."};
    std::ostringstream text;
    text << in.rdbuf();
    // bad() catches a read failure; an empty file still reaches the parser and fails its
    // first-line check.
    if (in.bad()) return Error{"Cannot read the run record " + file.string() + "."};
    return parseRunRecord(text.str(), file.string());
}

std::string runRecordName(std::string_view firstResult) {
    // Worked: "a.b.wts" gives "a.b.run"; an empty name gives "run.run".
    std::string stem = std::filesystem::path(firstResult).stem().string();
    return (stem.empty() ? std::string("run") : stem) + ".run";
}

std::string toolkitVersion() { return TARNOVA_VERSION; }

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace tarnova
