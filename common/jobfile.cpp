/*
 * Splits a job file into white-space tokens once, then hands them out in order through a cursor.
 * take advances next_, and each typed reader calls it once, so the caller's sequence of calls
 * fixes which token fills which field. Each failure is an Error naming the file, the field and the
 * token's 1-based position.
 */
#include "common/jobfile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace tarnova {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A token that opens with a double quote runs to the matching quote, white space
// included, so a path with blanks travels whole. A quote that is never closed
// is an ordinary character, as it was before quoting was understood, so no old
// job file reads differently.
std::vector<std::string> splitTokens(std::string_view text) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        size_t start = i;
        // Example: a "my data/x.tra" b gives three tokens, the middle one with its quotes kept; an
        // unclosed quote finds no match, so "abc def splits at the blank as usual.
        if (i < text.size() && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close != std::string_view::npos) i = close + 1;
        }
        while (i < text.size() && !isSpace(text[i])) ++i;
        if (i > start) tokens.emplace_back(text.substr(start, i - start));
    }
    return tokens;
}

bool holdsSpace(std::string_view token) {
    for (char c : token)
        if (isSpace(c)) return true;
    return false;
}

}  // namespace

std::string withoutQuotes(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    for (char c : token)
        if (c != '"') out.push_back(c);
    return out;
}

bool pathNeedsRefusal(std::string_view path) { return path.empty() || holdsSpace(path); }

Expected<JobFile> JobFile::open(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"Cannot open the job file " + file.string() + "."};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Error{"Cannot read the job file " + file.string() + "."};
    return fromText(content.str(), file.string());
}

JobFile JobFile::fromText(std::string_view text, std::string name) {
    return JobFile(splitTokens(text), std::move(name));
}

Expected<std::string> JobFile::take(std::string_view field) {
    if (atEnd()) {
        // next_ + 1 is the 1-based position of the missing token.
        return Error{"The job file " + name_ + " ends before the " + std::string(field) +
                     " (token " + std::to_string(next_ + 1) + ")."};
    }
    return tokens_[next_++];
}

Error JobFile::notA(std::string_view what, std::string_view field, const std::string& token) const {
    // Called after take has advanced, so next_ here is the 1-based position of the bad token.
    return Error{"The job file " + name_ + " gives \"" + token + "\" as the " + std::string(field) +
                 " (token " + std::to_string(next_) + "); expected " + std::string(what) + "."};
}

Expected<std::string> JobFile::path(std::string_view field) {
    auto token = take(field);
    if (!token) return token;
    return withoutQuotes(*token);
}

Expected<std::string> JobFile::text(std::string_view field) {
    auto token = take(field);
    // A token without white space comes back with its quotes; one with white space has every quote
    // stripped, so "a b" becomes a b.
    if (!token || !holdsSpace(*token)) return token;
    return withoutQuotes(*token);
}

Expected<int> JobFile::integer(std::string_view field) {
    auto token = take(field);
    if (!token) return Error{token.error()};
    const char* begin = token->c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // The whole token must be consumed: 12x fails here, where strtol alone would stop at the x.
    if (end == begin || *end != '\0') return notA("a whole number", field, *token);
    // Out-of-range values fail through ERANGE or, where long is wider than int, through the
    // bounds; 3000000000 is refused either way.
    if (errno == ERANGE || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return notA("a whole number that fits in an int", field, *token);
    }
    return static_cast<int>(value);
}

Expected<double> JobFile::real(std::string_view field) {
    auto token = take(field);
    if (!token) return Error{token.error()};
    const char* begin = token->c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0') return notA("a number", field, *token);
    // strtod accepts inf and nan, so finiteness is checked separately.
    if (!std::isfinite(value)) return notA("a finite number", field, *token);
    return value;
}

Expected<float> JobFile::single(std::string_view field) {
    auto token = take(field);
    if (!token) return Error{token.error()};
    const char* begin = token->c_str();
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    if (end == begin || *end != '\0') return notA("a number", field, *token);
    if (!std::isfinite(value)) return notA("a finite number", field, *token);
    return value;
}

}  // namespace tarnova
