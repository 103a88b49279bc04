// Delimited text as spreadsheets save it (comma, semicolon or tab separated,
// with or without a header row), looked at and turned into a pattern file.
//
// The delimiter is the first of tab, semicolon and comma that appears the same
// number of times (at least once) on every one of the first lines looked at,
// else the first that appears on each of them; when none does, cells are
// separated by blanks as in a pattern file. Semicolon
// comes before comma because files with a semicolon between cells are the ones
// that write a decimal comma ("0,5;1,25"); with a delimiter other than the comma
// a cell with one comma and no point reads the comma as the decimal point.
//
// The first row is a header when one of its cells is not a number. The column
// count is the number of cells in the first data row; every data row must hold
// that many, all of them numbers (a cell may be enclosed in double quotes).
// Blank lines are skipped; rows and columns are counted from 1 as the user sees
// them in the file (the header, when present, is row 1).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace tarnova::utilities {

// What a first look at the file finds: enough for a preview table.
struct DelimitedPreview {
    char delimiter = ' ';                        // ',', ';', '\t', or ' ' for blanks
    bool header = false;                         // the first row names the columns
    size_t columns = 0;                          // cells in the first data row
    std::vector<std::vector<std::string>> rows;  // the first rows split into cells
                                                 // (the header row included)
};

// The delimiter as a user reads it: "comma", "semicolon", "tab" or "blank".
std::string delimiterName(char delimiter);

// The first `maxRows` non-blank rows of `text`, split and looked at.
DelimitedPreview previewDelimitedText(std::string_view text, size_t maxRows = 10);

// The same for the start of `file`; fails when it cannot be read or holds no row.
Expected<DelimitedPreview> previewDelimitedFile(const std::filesystem::path& file,
                                                size_t maxRows = 10);

// `line` split at `delimiter` (runs of blanks and tabs when it is ' '), each cell
// trimmed of blanks and of enclosing double quotes.
std::vector<std::string> splitCells(std::string_view line, char delimiter);

// What an import wrote, for the report.
struct ImportSummary {
    DelimitedPreview layout;  // delimiter, header, column count
    std::vector<int> kept;    // the columns written, in their order
    size_t patterns = 0;      // data rows written
};

// Writes the `kept` columns (from 1, in the order given; empty = every column in
// file order) of each data row of `input` as one pattern of `output`. A cell
// that is not a number, a row of another width or a file with no data row stops
// the import with a message naming the row and the column; `output` is then not
// created (nor an earlier file of that name damaged).
Expected<ImportSummary> importDelimited(const std::filesystem::path& input,
                                        const std::vector<int>& kept,
                                        const std::filesystem::path& output);

}  // namespace tarnova::utilities
