/*
 * Tells the three kinds of weights file apart from their leading tokens and, for a known kind,
 * finds the first line that breaks its layout. Both paths share readHeader, which reads a name
 * token and three non-negative whole sizes and keeps the line of each token. detectKind decides by
 * the fifth token and by how many filled lines follow the header. describeFirstFault walks those
 * lines against Layout, which gives the row count and the number of values each row must hold.
 */
#include "export/kind.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "funclink/terms.h"

namespace tarnova::netexport {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

struct Token {
    std::string text;
    size_t line = 0;  // from 1
};

// The first `limit` tokens of the text with the lines they stand on.
std::vector<Token> leadingTokens(std::string_view text, size_t limit) {
    // A token is a run of non-space characters. line counts the newlines skipped before it, so a
    // token records the line where it starts. With limit SIZE_MAX the whole text is split.
    std::vector<Token> tokens;
    size_t line = 1;
    size_t pos = 0;
    while (tokens.size() < limit) {
        while (pos < text.size() && isSpace(text[pos])) {
            if (text[pos] == '\n') ++line;
            ++pos;
        }
        if (pos == text.size()) break;
        size_t start = pos;
        while (pos < text.size() && !isSpace(text[pos])) ++pos;
        tokens.push_back({std::string(text.substr(start, pos - start)), line});
    }
    return tokens;
}

std::optional<long> wholeNumber(const std::string& token) {
    char* end = nullptr;
    // errno is cleared first because strtol sets it only on failure, so a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long value = std::strtol(token.c_str(), &end, 10);
    // Only a token that strtol consumes entirely in base 10 without overflow passes. "12x" and
    // "1e3" give nullopt, while "-3" passes here and is rejected later as a size.
    if (end == token.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
    return value;
}

bool isFiniteNumber(const std::string& token) {
    char* end = nullptr;
    double value = std::strtod(token.c_str(), &end);
    // Accepts tokens such as "1e-3" or "-0.5". Partial parses fail, and so do inf and nan: strtod
    // reads them, but isfinite refuses them.
    return end != token.c_str() && *end == '\0' && std::isfinite(value);
}

const char* const kSizeNames[] = {"number of inputs", "number of outputs",
                                  "number of hidden units, modules or the degree"};

struct Header {
    long N = 0, M = 0, third = 0;
    size_t lastLine = 0;  // the line of the last header token
};

// Name, N, M and the fourth size; an error naming the line otherwise.
Expected<Header> readHeader(const std::vector<Token>& tokens, const std::string& fileName) {
    const std::string known =
        "; it is none of the weights files netexport knows (MLP, PLN, "
        "functional link).";
    if (tokens.empty()) return Error{"The weights file " + fileName + " is empty" + known};
    long sizes[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        // The size at index i + 1 is missing, and the error names the line of the last token
        // present. A file holding only a name and one number ends at that number's line, before
        // its number of outputs.
        if (tokens.size() <= i + 1) {
            return Error{"The weights file " + fileName + " ends at line " +
                         std::to_string(tokens.back().line) + ", before its " + kSizeNames[i] +
                         known};
        }
        // tokens[0] is taken as the name and is not checked. The sizes are tokens[1] to tokens[3].
        const Token& token = tokens[i + 1];
        auto value = wholeNumber(token.text);
        if (!value || *value < 0) {
            return Error{"The weights file " + fileName + ", line " + std::to_string(token.line) +
                         ": \"" + token.text + "\" where a weights file gives its " +
                         kSizeNames[i] + known};
        }
        sizes[i] = *value;
    }
    // The loop has proved that tokens[3] exists. Its line ends a four-token header, and
    // describeFirstFault moves lastLine on for a five-token one.
    return Header{sizes[0], sizes[1], sizes[2], tokens[3].line};
}

// The lines after line `after` that hold at least one token, as their numbers.
template <class Visit>
void forEachFilledLine(std::string_view text, size_t after, Visit visit) {
    // Lines are split at '\n' and counted from 1. Blank lines are skipped but still counted, and a
    // visit that returns false stops the walk. A trailing newline ends the loop without producing
    // an extra empty line.
    size_t line = 1, pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(pos, end - pos);
        bool filled = false;
        for (char c : content) filled = filled || !isSpace(c);
        if (line > after && filled && !visit(line, content)) return;
        pos = end + 1;
        ++line;
    }
}

// How many numbers each line after the header holds in a file of this kind.
class Layout {
  public:
    Layout(NetworkKind kind, const Header& h) : kind_(kind), h_(h) {
        // The sizes are widened to uint64_t so the products cannot overflow for sizes up to the
        // int maximum. MLP: N + 1 + K rows of M values, then K rows of N + 1. PLN: M rows of N +
        // 1, 3 of N, K*M of N + 1, K of N, and 1 of K. For example, an MLP with N = 2, M = 1 and K
        // = 3 has 9 rows: 6 of 1 value, then 3 of 3.
        const uint64_t N = uint64_t(h.N), M = uint64_t(h.M), K = uint64_t(h.third);
        switch (kind) {
            case NetworkKind::Mlp:
                rows_ = N + 1 + 2 * K;
                break;
            case NetworkKind::Pln:
                rows_ = M + 3 + K * M + K + 1;
                break;
            case NetworkKind::FunctionalLink: {
                rows_ = M;
                auto L = funclink::termCount(int(h.N), int(h.third));
                // A degree that termCount rejects leaves terms_ at 0, so every row expects no
                // values and the first filled line is reported as a fault.
                terms_ = L ? uint64_t(*L) : 0;
                break;
            }
        }
    }
    uint64_t rows() const { return rows_; }
    uint64_t width(uint64_t row) const {
        const uint64_t N = uint64_t(h_.N), M = uint64_t(h_.M), K = uint64_t(h_.third);
        switch (kind_) {
            case NetworkKind::Mlp:
                return row < N + 1 + K ? M : N + 1;
            case NetworkKind::FunctionalLink:
                return terms_;
            case NetworkKind::Pln:
                if (row < M) return N + 1;
                if (row < M + 3) return N;
                if (row < M + 3 + K * M) return N + 1;
                if (row < M + 3 + K * M + K) return N;
                return K;
        }
        return 0;
    }

  private:
    NetworkKind kind_;
    Header h_;
    uint64_t rows_ = 0;
    uint64_t terms_ = 0;
};

}  // namespace

const char* kindName(NetworkKind kind) {
    switch (kind) {
        case NetworkKind::Mlp:
            return "MLP";
        case NetworkKind::Pln:
            return "PLN";
        case NetworkKind::FunctionalLink:
            return "functional link";
    }
    return "";
}

Expected<NetworkKind> detectKind(std::string_view text, const std::string& fileName) {
    const std::vector<Token> tokens = leadingTokens(text, 5);
    auto header = readHeader(tokens, fileName);
    if (!header) return Error{header.error()};
    if (tokens.size() < 5) {
        return Error{"The weights file " + fileName + " ends at line " +
                     std::to_string(header->lastLine) +
                     ", after its header and before any weight."};
    }
    // describeFirstFault reads five header tokens for MLP and four for the others. Any fifth token
    // that is not a finite number is therefore treated as the end of an MLP header.
    if (!isFiniteNumber(tokens[4].text)) return NetworkKind::Mlp;

    const bool degreeFits =
        header->third >= funclink::kMinDegree && header->third <= funclink::kMaxDegree;
    long linesAfterHeader = 0;
    // Counting stops as soon as it passes M, so a long PLN file is not walked to its end. With M =
    // 2, a third filled line already gives 3 > 2, and the result is PLN.
    forEachFilledLine(text, header->lastLine,
                      [&](size_t, std::string_view) { return ++linesAfterHeader <= header->M; });
    // A functional link file holds exactly M rows. A PLN file holds at least M + 4, so more filled
    // lines than M, or a degree outside the allowed range, means PLN.
    return degreeFits && linesAfterHeader <= header->M ? NetworkKind::FunctionalLink
                                                       : NetworkKind::Pln;
}

std::optional<std::string> describeFirstFault(std::string_view text, NetworkKind kind) {
    const size_t headerTokens = kind == NetworkKind::Mlp ? 5 : 4;
    const std::vector<Token> tokens = leadingTokens(text, headerTokens);
    auto header = readHeader(tokens, "");
    // No fault is described when the header cannot be read or is cut short.
    if (!header || tokens.size() < headerTokens) return std::nullopt;
    // Sizes no reader accepts leave nothing to compare the lines with.
    const long largest = std::numeric_limits<int>::max();
    // The sizes are capped at the int maximum because the functional link case converts them to
    // int, and sizes beyond it leave nothing meaningful to compare the lines with.
    if (header->N > largest || header->M > largest || header->third > largest) return std::nullopt;
    header->lastLine = tokens.back().line;
    const Layout layout(kind, *header);

    std::optional<std::string> fault;
    uint64_t row = 0;
    size_t lastLine = header->lastLine;
    forEachFilledLine(text, header->lastLine, [&](size_t line, std::string_view content) {
        lastLine = line;
        // Filled lines beyond the layout's rows end the walk without a fault.
        if (row == layout.rows()) return false;
        // Every token of the line is checked for being a finite number before the count is
        // compared, so a bad token is reported even on a line of the wrong length.
        std::vector<Token> numbers = leadingTokens(content, SIZE_MAX);
        for (const Token& number : numbers) {
            if (!isFiniteNumber(number.text)) {
                fault = "Line " + std::to_string(line) + " holds \"" + number.text +
                        "\", which is not a finite number.";
                return false;
            }
        }
        const uint64_t expected = layout.width(row);
        if (numbers.size() != expected) {
            fault = "Line " + std::to_string(line) + " holds " + std::to_string(numbers.size()) +
                    " numbers where the layout of this " + kindName(kind) + " weights file has " +
                    std::to_string(expected) + ".";
            return false;
        }
        ++row;
        return true;
    });
    // Lines are missing only when the walk ran out without a fault. A layout of 9 rows with 7 good
    // lines reports 2 lines short after the last filled line, or after the header when there are
    // no weights at all.
    if (!fault && row < layout.rows()) {
        fault = "The file ends after line " + std::to_string(lastLine) + ", " +
                std::to_string(layout.rows() - row) + " line(s) of weights short.";
    }
    return fault;
}

}  // namespace tarnova::netexport
