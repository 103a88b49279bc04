// The run record: a small text file left beside a run's results that says how they
// were made, so that the run can be repeated and its results checked byte for byte.
//
//     tarnova-run 1
//     tool mlptrain
//     version 1.0.0
//     started 2026-12-12T21:40:07Z
//     duration 3.214
//     end -1
//     job-file temp.txt
//     job 52
//     <exactly 52 bytes: the job file's text as the tool read it>
//     result resultmlptrain.wts
//     from result.wts
//     size 1432
//     sha256 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
//     result resultmlptrain.txt
//     ...
//
// One item a line, its key first. The job's text is kept byte for byte (CR LF line
// ends and all), so it is stored by length. A result names the file as saved beside
// the record, then the name the tool gave it in its scratch directory, both plain
// file names (a record never leads a copy out of its folder). Names and
// values never hold a line break. Readers take lines they do not know as written by
// a later version and skip them.
//
// No Qt and no process handling here: the command and the window program write and
// read the same records through these functions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova {

struct RecordedResult {
    std::string savedName;    // beside the record, e.g. "resultmlptrain.wts"
    std::string scratchName;  // as the tool wrote it, e.g. "result.wts"
    uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
};

struct RunRecord {
    std::string tool;     // program name, e.g. "mlptrain"
    std::string version;  // the toolkit's version
    std::string started;  // UTC, ISO 8601 to the second
    double durationSeconds = 0;
    int endValue = -1;  // the end value the tool wrote
    std::string jobFileName = "temp.txt";
    std::string jobText;
    std::vector<RecordedResult> results;
};

// The record's text. Fails when a name or value holds a line break.
Expected<std::string> formatRunRecord(const RunRecord& record);
// Reads a record's text; `name` stands for the file in messages.
Expected<RunRecord> parseRunRecord(std::string_view text, const std::string& name);
Expected<RunRecord> readRunRecord(const std::filesystem::path& file);

// The record's file name for a run whose first result is saved as `firstResult`:
// "resultmlptrain.wts" -> "resultmlptrain.run".
std::string runRecordName(std::string_view firstResult);

// The toolkit's version, as the build sets it.
std::string toolkitVersion();
// Now, in UTC, as "2026-12-12T21:40:07Z".
std::string utcTimestamp();

}  // namespace tarnova
