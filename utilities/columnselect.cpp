/*
 * Implements the column work of dropfields and combine: columnsToDelete checks a typed list,
 * keptColumns turns it into the columns to write, and dropColumns and combineFiles stream patterns
 * from PatternReader into a PatternOutput. Both streaming functions check roomForPattern before
 * opening anything. They then return on a read error, or on an input with no complete pattern,
 * before commit is reached. The output file is only committed after every input has been read,
 * which is how a failed run leaves an earlier output file as it was.
 */
#include "utilities/columnselect.h"

#include <algorithm>
#include <string>

#include "common/patterns.h"
#include "utilities/columnlist.h"
#include "utilities/counting.h"
#include "utilities/dataoutput.h"

namespace tarnova::utilities {

// The checks run in order: range (inside parseColumnList), then count, then duplicates, then
// whether any column is left. For 3 columns, "2 2" with a count of 2 fails as listed twice, and "1
// 2 3" with a count of 3 fails as leaving no column.
Expected<std::vector<int>> columnsToDelete(std::string_view typed, int columns, int count) {
    auto deleted = parseColumnList(typed, columns, "the columns to delete");
    if (!deleted) return deleted;
    if (int(deleted->size()) != count) {
        return Error{"The job asks to delete " + std::to_string(count) + " column(s) but lists " +
                     std::to_string(deleted->size()) + ": \"" + std::string(typed) + "\"."};
    }
    // The duplicate check sorts a copy, so the list returned keeps the order the user typed.
    std::vector<int> sorted = *deleted;
    std::sort(sorted.begin(), sorted.end());
    auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end()) {
        return Error{"Column " + std::to_string(*twice) +
                     " is listed twice among the columns to delete."};
    }
    // Once the numbers are distinct and within 1 to `columns`, a count equal to `columns` can only
    // mean that every column is listed.
    if (count >= columns) {
        return Error{"Deleting " + std::to_string(count) + " of " + std::to_string(columns) +
                     " columns would leave no column to write."};
    }
    return deleted;
}

// Each column is looked up in `deleted`, so the cost is columns times deletions. The result is
// always in ascending order, whatever order the deletions were typed in.
std::vector<int> keptColumns(int columns, const std::vector<int>& deleted) {
    std::vector<int> kept;
    for (int column = 1; column <= columns; ++column) {
        if (std::find(deleted.begin(), deleted.end(), column) == deleted.end()) {
            kept.push_back(column);
        }
    }
    return kept;
}

Expected<DropSummary> dropColumns(const std::filesystem::path& input, int columns,
                                  const std::vector<int>& deleted,
                                  const std::filesystem::path& output) {
    // The size check comes before the reader allocates a pattern, so a mistyped count such as
    // 2000000000 columns fails with a message instead of an allocation.
    if (auto room = roomForPattern(input, size_t(columns)); !room) return Error{room.error()};
    auto reader = PatternReader::open(input, size_t(columns), Conversion::Double);
    if (!reader) return Error{reader.error()};
    auto out = PatternOutput::create(output);
    if (!out) return Error{out.error()};
    DropSummary summary;
    summary.kept = keptColumns(columns, deleted);
    std::vector<double> pattern(static_cast<size_t>(columns));
    while (reader->next(pattern)) {
        // Column numbers run from 1, so column 4 of "1 2 3 4" is pattern[3]. Kept columns are
        // written in ascending order.
        for (int column : summary.kept) out->add(pattern[size_t(column - 1)]);
        out->endPattern();
    }
    // A bad token is checked before the zero-pattern case, so "1 2 x" is reported as a bad number
    // rather than as a file with no complete pattern.
    if (reader->failed()) return Error{reader->error()};
    if (reader->patternsRead() == 0) return noCompletePattern(*reader);
    // Reached only when the whole input has been read without error; any earlier return leaves the
    // output uncommitted.
    if (auto done = out->commit(); !done) return Error{done.error()};
    summary.patterns = reader->patternsRead();
    summary.leftOver = reader->numbersLeftOver();
    return summary;
}

namespace {

// Reads the rest of a file whose patterns are no longer needed, so that its
// total can be reported. False with the reader's error when a token is bad.
bool readToEnd(PatternReader& reader, std::vector<double>& pattern) {
    while (reader.next(pattern)) {
    }
    return !reader.failed();
}

}  // namespace

// Both sizes are checked before either file is opened. The first file is always asked first, so
// when both end together the first is marked ended and the second is then read to its end.
Expected<CombineSummary> combineFiles(const CombineSource& first, const CombineSource& second,
                                      const std::filesystem::path& output) {
    for (const CombineSource* source : {&first, &second}) {
        auto room = roomForPattern(source->file, size_t(source->columns));
        if (!room) return Error{room.error()};
    }
    auto one = PatternReader::open(first.file, size_t(first.columns), Conversion::Double);
    if (!one) return Error{one.error()};
    auto two = PatternReader::open(second.file, size_t(second.columns), Conversion::Double);
    if (!two) return Error{two.error()};
    auto out = PatternOutput::create(output);
    if (!out) return Error{out.error()};

    std::vector<double> a(static_cast<size_t>(first.columns));
    std::vector<double> b(static_cast<size_t>(second.columns));
    bool oneEnded = false;
    bool twoEnded = false;
    for (;;) {
        // With 3 patterns in the first file and 2 in the second, the loop writes 2 patterns. It
        // reads the first file's third pattern, then finds the second file ended, so only the
        // first file still needs readToEnd.
        if (!one->next(a)) {
            oneEnded = true;
            break;
        }
        if (!two->next(b)) {
            twoEnded = true;
            break;
        }
        for (int column : first.taken) out->add(a[size_t(column - 1)]);
        for (int column : second.taken) out->add(b[size_t(column - 1)]);
        out->endPattern();
    }
    // A reader that has reported its end is not asked again: that would forget
    // the numbers it found after its last pattern.
    if (one->failed()) return Error{one->error()};
    if (two->failed()) return Error{two->error()};
    // Reading the unfinished file to its end makes patternsRead and numbersLeftOver cover the
    // whole file, which the report needs for its count of patterns left out.
    if (!oneEnded && !readToEnd(*one, a)) return Error{one->error()};
    if (!twoEnded && !readToEnd(*two, b)) return Error{two->error()};
    // A file with no complete pattern fails the run even when the other file has patterns, and no
    // output is committed.
    if (one->patternsRead() == 0) return noCompletePattern(*one);
    if (two->patternsRead() == 0) return noCompletePattern(*two);
    if (auto done = out->commit(); !done) return Error{done.error()};

    CombineSummary summary;
    // The written count equals the smaller of the two available counts.
    summary.patterns = out->patternsWritten();
    summary.available[0] = one->patternsRead();
    summary.available[1] = two->patternsRead();
    summary.leftOver[0] = one->numbersLeftOver();
    summary.leftOver[1] = two->numbersLeftOver();
    return summary;
}

}  // namespace tarnova::utilities
