/*
 * Reads a typed list of column numbers into a vector, keeping the typed order and checking each
 * against the column count, and writes such a list back out with single blanks. Duplicate numbers
 * pass here; callers that forbid them check for them themselves.
 */
#include "utilities/columnlist.h"

#include <charconv>
#include <string>

namespace tarnova::utilities {

Expected<std::vector<int>> parseColumnList(std::string_view text, int columns,
                                           std::string_view what) {
    // A carriage return counts as a separator, so a list read from a line that ends in CR-LF still
    // parses.
    auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
    std::vector<int> numbers;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isSeparator(text[i])) ++i;
        // After the skip above, this is only true at the end of the text, so trailing separators
        // end the loop and an empty or blank text gives an empty list.
        if (i == start) break;
        std::string_view token = text.substr(start, i - start);
        int column = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), column);
        // from_chars stops at the first character it cannot use, so the end check rejects "2x",
        // and a value too big for an int comes back as an error code; both give the same message.
        if (ec != std::errc() || end != token.data() + token.size()) {
            return Error{"In " + std::string(what) + ", \"" + std::string(token) +
                         "\" is not a column number."};
        }
        // The token is quoted as typed: in "1 to 3", a typed "04" would be reported as "04".
        if (column < 1 || column > columns) {
            return Error{"In " + std::string(what) + ", column " + std::string(token) +
                         " is outside 1 to " + std::to_string(columns) + "."};
        }
        numbers.push_back(column);
    }
    return numbers;
}

// The inverse of the parse for reports: {4, 2} gives "4 2", and an empty list gives an empty
// string.
std::string formatColumnList(const std::vector<int>& columns) {
    std::string text;
    for (int column : columns) {
        if (!text.empty()) text += ' ';
        text += std::to_string(column);
    }
    return text;
}

}  // namespace tarnova::utilities
