/*
 * Turns a delimited text table into a pattern file. previewDelimitedFile reads the first non-blank
 * lines (at least 20) through RowSource and passes them as one text to previewDelimitedText. That
 * function picks the delimiter, decides whether the first line is a header, and takes the column
 * count from the first data row. importDelimited uses this preview as the layout and checks the
 * kept column numbers. It then re-reads the whole file, requires each row to hold that many cells,
 * all finite numbers, and writes the kept columns in the order given through a PatternOutput. That
 * output is committed only when at least one row was written.
 */
#include "utilities/delimited.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "utilities/dataoutput.h"

namespace tarnova::utilities {

namespace {

// '\r' is included, so lines with CRLF ends trim the same as lines ending in a plain line feed.
constexpr std::string_view kBlanks = " \t\r\n\v\f";
// Removed from the start of the first line so that it does not become part of the first cell or
// the header test.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Lines looked at to find the delimiter and shown in a preview by default.
constexpr size_t kSampleLines = 20;

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string unquoted(std::string_view cell) {
    cell = trimmed(cell);
    // Only one outer pair of quotes is stripped, and the blanks inside it: ` "12" ` gives 12,
    // while `"a""b"` gives a""b.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        cell = trimmed(cell.substr(1, cell.size() - 2));
    return std::string(cell);
}

// Delimiters outside double quotes on one line.
size_t countOutsideQuotes(std::string_view line, char delimiter) {
    size_t count = 0;
    bool quoted = false;
    for (char c : line) {
        // Each quote toggles the state, so the comma in "1,5" is not counted.
        if (c == '"')
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            ++count;
    }
    return count;
}

char detectDelimiter(const std::vector<std::string>& lines) {
    if (lines.empty()) return ' ';
    // The candidate must occur on the first line. With sameCount, each line must match the first
    // line's count. Order matters: on lines like "1;2,5", semicolon and comma both hold steady,
    // and semicolon wins because it is tried first.
    auto onEveryLine = [&](char candidate, bool sameCount) {
        size_t first = countOutsideQuotes(lines.front(), candidate);
        return first > 0 && std::all_of(lines.begin(), lines.end(), [&](const auto& line) {
                   size_t count = countOutsideQuotes(line, candidate);
                   return sameCount ? count == first : count > 0;
               });
    };
    // A steady count first; then one on every line, so that a row of the wrong
    // width is refused by its number instead of turning the whole file to blanks.
    for (bool sameCount : {true, false})
        for (char candidate : {'\t', ';', ','})
            if (onEveryLine(candidate, sameCount)) return candidate;
    // No candidate appears on every line, so blanks separate the cells.
    return ' ';
}

// The value of a cell, or nothing when it is not a finite number.
std::optional<double> cellValue(const std::string& cell, char delimiter) {
    std::string text = cell;
    // With a delimiter other than comma, a single comma and no point is read as a decimal comma:
    // "3,5" becomes 3.5. "1,000.5" and "1,2,3" stay as typed and fail to parse.
    if (delimiter != ',' && std::count(text.begin(), text.end(), ',') == 1 &&
        text.find('.') == std::string::npos)
        text[text.find(',')] = '.';
    // An empty cell is not taken as zero.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, and isfinite rejects the inf and nan spellings that strtod
    // accepts.
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool allNumbers(const std::vector<std::string>& cells, char delimiter) {
    return std::all_of(cells.begin(), cells.end(), [&](const std::string& cell) {
        return cellValue(cell, delimiter).has_value();
    });
}

// Reads the non-blank lines of a file one at a time, counting every line.
class RowSource {
  public:
    explicit RowSource(std::istream& in) : in_(in) {}
    // The next non-blank line; false at the end.
    bool next(std::string& line) {
        while (std::getline(in_, line)) {
            ++lineNumber_;
            // lineNumber_ counts blank lines too, so row numbers in messages match the file's own
            // numbering.
            if (lineNumber_ == 1 && line.starts_with(kByteOrderMark))
                line.erase(0, kByteOrderMark.size());
            if (!trimmed(line).empty()) return true;
        }
        return false;
    }
    size_t lineNumber() const { return lineNumber_; }

  private:
    std::istream& in_;
    size_t lineNumber_ = 0;
};

std::string cellName(const std::string& cell) {
    return cell.empty() ? "an empty cell" : "\"" + cell + "\"";
}

}  // namespace

std::string delimiterName(char delimiter) {
    switch (delimiter) {
        case ',':
            return "comma";
        case ';':
            return "semicolon";
        case '\t':
            return "tab";
        default:
            return "blank";
    }
}

std::vector<std::string> splitCells(std::string_view line, char delimiter) {
    std::vector<std::string> cells;
    // With blanks, runs of blanks count as one separator, so no cell is empty, and quotes do not
    // protect blanks.
    if (delimiter == ' ') {
        size_t i = 0;
        while (true) {
            i = line.find_first_not_of(kBlanks, i);
            if (i == std::string_view::npos) break;
            size_t stop = std::min(line.find_first_of(kBlanks, i), line.size());
            cells.push_back(unquoted(line.substr(i, stop - i)));
            i = stop;
        }
        return cells;
    }
    bool quoted = false;
    size_t start = 0;
    // i runs up to line.size(), so the last cell is pushed at the end: "1,,2" gives "1", "" and
    // "2", and a trailing comma gives a final empty cell.
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') quoted = !quoted;
        if (i == line.size() || (line[i] == delimiter && !quoted)) {
            cells.push_back(unquoted(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    return cells;
}

DelimitedPreview previewDelimitedText(std::string_view text, size_t maxRows) {
    // Stripped here as well because this function can be given text that did not pass through
    // RowSource.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> lines;
    size_t start = 0;
    // At least 20 lines are sampled for detection, even when fewer rows are to be shown.
    while (start < text.size() && lines.size() < std::max(maxRows, kSampleLines)) {
        size_t stop = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, stop - start);
        if (!trimmed(line).empty()) lines.emplace_back(line);
        start = stop + 1;
    }
    DelimitedPreview preview;
    preview.delimiter = detectDelimiter(lines);
    for (const std::string& line : lines) {
        if (preview.rows.size() == maxRows) break;
        preview.rows.push_back(splitCells(line, preview.delimiter));
    }
    if (!lines.empty()) {
        // The first line is a header when any of its cells is not a number: "x,y" is a header, and
        // the columns then come from the second line.
        preview.header =
            !allNumbers(splitCells(lines.front(), preview.delimiter), preview.delimiter);
        size_t dataRow = preview.header ? 1 : 0;
        // A file whose only line is a header takes its column count from that header.
        if (dataRow < lines.size())
            preview.columns = splitCells(lines[dataRow], preview.delimiter).size();
        else if (!preview.rows.empty())
            preview.columns = preview.rows.front().size();
    }
    return preview;
}

Expected<DelimitedPreview> previewDelimitedFile(const std::filesystem::path& file, size_t maxRows) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"Cannot open the data file " + file.string() + "."};
    std::string text, line;
    RowSource rows(in);
    // RowSource has already dropped blank lines and the first line's marker; each kept line gets a
    // '\n' for the splitter.
    for (size_t taken = 0; taken < std::max(maxRows, kSampleLines) && rows.next(line); ++taken)
        text += line + "\n";
    if (in.bad()) return Error{"Cannot read the data file " + file.string() + "."};
    if (text.empty()) return Error{"The data file " + file.string() + " holds no rows."};
    return previewDelimitedText(text, maxRows);
}

Expected<ImportSummary> importDelimited(const std::filesystem::path& input,
                                        const std::vector<int>& kept,
                                        const std::filesystem::path& output) {
    // The layout comes from the first 20 non-blank lines only; later rows are checked against it
    // as they are read.
    auto layout = previewDelimitedFile(input, kSampleLines);
    if (!layout) return Error{layout.error()};
    ImportSummary summary;
    summary.layout = *layout;
    const char delimiter = layout->delimiter;
    const size_t columns = layout->columns;
    summary.kept = kept;
    // An empty list keeps every column in file order.
    if (summary.kept.empty())
        for (size_t c = 1; c <= columns; ++c) summary.kept.push_back(int(c));
    // Only the range is checked, so columns may be reordered or repeated.
    for (int column : summary.kept) {
        if (column < 1 || size_t(column) > columns) {
            return Error{"Column " + std::to_string(column) + " is outside 1 to " +
                         std::to_string(columns) + ": the data file " + input.string() + " holds " +
                         std::to_string(columns) + " column(s)."};
        }
    }

    // The file is opened again from its start, because the preview read it on its own stream.
    std::ifstream in(input, std::ios::binary);
    if (!in) return Error{"Cannot open the data file " + input.string() + "."};
    auto out = PatternOutput::create(output);
    if (!out) return Error{out.error()};
    RowSource rows(in);
    std::string line;
    // The header is skipped through the same RowSource so that it still counts toward line
    // numbers.
    if (layout->header) rows.next(line);
    std::vector<double> values(columns);
    while (rows.next(line)) {
        std::vector<std::string> cells = splitCells(line, delimiter);
        const std::string where =
            "The data file " + input.string() + ", row " + std::to_string(rows.lineNumber());
        // Every row must match the first data row's width, including columns that are not kept.
        if (cells.size() != columns) {
            return Error{where + ", holds " + std::to_string(cells.size()) + " cell(s); the " +
                         "first data row holds " + std::to_string(columns) + "."};
        }
        for (size_t c = 0; c < columns; ++c) {
            auto value = cellValue(cells[c], delimiter);
            if (!value) {
                return Error{where + ", column " + std::to_string(c + 1) + ": " +
                             cellName(cells[c]) + " is not a number."};
            }
            values[c] = *value;
        }
        // Kept numbers count from 1, so column 1 is values[0].
        for (int column : summary.kept) out->add(values[size_t(column - 1)]);
        out->endPattern();
    }
    // Only bad() is checked, because getline stopping at the end of the file sets fail and eof,
    // not bad.
    if (in.bad()) return Error{"Cannot read the data file " + input.string() + "."};
    // On this return, the PatternOutput's destructor discards the uncommitted file, so a
    // header-only file leaves no output.
    if (out->patternsWritten() == 0)
        return Error{"The data file " + input.string() + " holds no data row."};
    if (auto committed = out->commit(); !committed) return Error{committed.error()};
    summary.patterns = out->patternsWritten();
    return summary;
}

}  // namespace tarnova::utilities
