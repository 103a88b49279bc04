/*
 * Reads a job file whole, splits it into trimmed lines and hands single lines out as paths,
 * bounded integers or finite reals. open only reads the bytes; fromText does the splitting and the
 * line-count check, so text already in memory follows the same rules. Each accessor takes a line
 * number from 1, and each failure goes through wrong, which names the file, the line and the
 * field.
 */
#include "utilities/joblines.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/jobfile.h"

namespace tarnova::utilities {

namespace {

// CR is among the blanks, so a job with CRLF line ends gives the same lines as one with LF; an
// all-blank line gives an empty string, because find_first_not_of returns npos.
std::string trimmed(std::string_view text) {
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

Expected<JobLines> JobLines::open(const std::filesystem::path& file, size_t needed,
                                  std::string_view layout) {
    // Binary mode keeps any CR bytes; trimmed strips them line by line.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"Cannot open the job file " + file.string() + "."};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Error{"Cannot read the job file " + file.string() + "."};
    return fromText(content.str(), file.string(), needed, layout);
}

Expected<JobLines> JobLines::fromText(std::string_view text, std::string name, size_t needed,
                                      std::string_view layout) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final newline adds no empty line, because start then equals text.size(); empty lines in
    // the middle are kept so the later values keep their line numbers.
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        lines.push_back(trimmed(text.substr(start, stop - start)));
        start = stop + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() < needed) {
        return Error{"The job file " + name + " holds " + std::to_string(lines.size()) +
                     " line(s); it needs " + std::to_string(needed) +
                     ", one value a line: " + std::string(layout) + "."};
    }
    return JobLines(std::move(lines), std::move(name));
}

Error JobLines::wrong(size_t line, std::string_view field, const std::string& why) const {
    return Error{"The job file " + name_ + ", line " + std::to_string(line) + " (" +
                 std::string(field) + "): " + why};
}

const std::string& JobLines::text(size_t line) const { return lines_.at(line - 1); }

std::string JobLines::textFrom(size_t line) const {
    std::string joined;
    // A line past the end gives an empty string, since the loop does not run: for lines "a" and
    // "b", textFrom(2) is "b" and textFrom(3) is "".
    for (size_t i = line - 1; i < lines_.size(); ++i) {
        if (!joined.empty()) joined += ' ';
        joined += lines_[i];
    }
    return joined;
}

Expected<std::string> JobLines::path(size_t line, std::string_view field) const {
    // Trimmed again after the quotes go, so a name typed as " \" data.txt \" " becomes "data.txt",
    // and a line of only quotes counts as no name.
    std::string path = trimmed(withoutQuotes(text(line)));
    if (path.empty()) return wrong(line, field, "no file name is given.");
    return path;
}

Expected<int> JobLines::integer(size_t line, std::string_view field, int minimum) const {
    const std::string& token = text(line);
    char* end = nullptr;
    // errno is cleared first because strtol sets ERANGE only on overflow and otherwise leaves
    // errno as it was.
    errno = 0;
    long value = std::strtol(token.c_str(), &end, 10);
    // The empty check is needed because strtol on "" leaves `end` at the terminator; *end rejects
    // trailing text such as "12x" or "1.5".
    if (token.empty() || *end != '\0') {
        return wrong(line, field, "\"" + token + "\" is not a whole number.");
    }
    // Where long is 64 bits, "3000000000" parses without ERANGE but does not fit an int, so the
    // bounds are checked as well.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        return wrong(line, field, token + " is too large.");
    }
    if (value < minimum) {
        return wrong(line, field,
                     token + " is too small; it must be at least " + std::to_string(minimum) + ".");
    }
    return static_cast<int>(value);
}

Expected<double> JobLines::real(size_t line, std::string_view field) const {
    const std::string& token = text(line);
    char* end = nullptr;
    double value = std::strtod(token.c_str(), &end);
    if (token.empty() || *end != '\0') {
        return wrong(line, field, "\"" + token + "\" is not a number.");
    }
    // strtod accepts "inf" and "nan" as whole tokens; this check refuses them.
    if (!std::isfinite(value)) return wrong(line, field, token + " is not a finite number.");
    return value;
}

}  // namespace tarnova::utilities
