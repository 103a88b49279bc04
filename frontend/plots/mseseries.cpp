/*
 * Reads a series file as text, one line at a time. Each line is trimmed and blank lines are
 * skipped; every other line must be one finite number. The first line that fails stops the read
 * with a message naming the file, the line number and its text. readHiddenUnitsSeries reuses
 * readMseSeries and pairs the values two by two.
 */
#include "frontend/plots/mseseries.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace tarnova {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The whole text as one finite number, converted as the C library's "%f" would
// (from_chars refuses the leading plus sign that "%f" accepts).
std::optional<float> singleNumber(std::string_view text) {
    // "+5" becomes "5". "+-5" and a lone "+" are left as they are, so from_chars rejects them.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    float value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used, so "1.5x" is refused. Infinities, NaN and out-of-range values
    // are refused too.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

Expected<std::vector<float>> readMseSeries(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return Error{"There is nothing to plot yet: the series file " + file.string() +
                     " cannot be read. Run a training first."};
    }
    std::vector<float> values;
    std::string line;
    // Blank lines are counted as well, so the number in the message matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = trimmed(line);
        if (text.empty()) continue;
        auto value = singleNumber(text);
        if (!value) {
            return Error{"Line " + std::to_string(number) + " of the series file " + file.string() +
                         " is not a number: \"" + std::string(text) + "\"."};
        }
        values.push_back(*value);
    }
    if (values.empty())
        return Error{"The series file " + file.string() + " holds no values to plot."};
    return values;
}

Expected<std::vector<HiddenUnitsPoint>> readHiddenUnitsSeries(const std::filesystem::path& file) {
    auto values = readMseSeries(file);
    if (!values) return Error{values.error()};
    // An odd count, e.g. 5 values, leaves the last number of hidden units with no MSE.
    if (values->size() % 2 != 0) {
        return Error{"The series file " + file.string() +
                     " ends with a number of hidden units without its MSE."};
    }
    std::vector<HiddenUnitsPoint> points;
    for (std::size_t i = 0; i < values->size(); i += 2)
        points.push_back({(*values)[i], (*values)[i + 1]});
    return points;
}

}  // namespace tarnova
