/*
 * Parses singular values from text and derives the energy figures from them. readSingularValues
 * takes each whitespace token either whole as one number or as a run of four-decimal fields.
 * energyKept sums squares in file order, so the first d values are the ones counted as kept.
 */
#include "klt/energykept.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace tarnova::klt {

namespace {

bool wholeNumber(const std::string& token, double& value) {
    char* stop = nullptr;
    errno = 0;
    value = std::strtod(token.c_str(), &stop);
    // Rejects tokens with trailing text, out-of-range values, infinities and NaN; "12.3456-7.0000"
    // fails here because strtod stops at the minus sign.
    return stop != token.c_str() && *stop == '\0' && errno != ERANGE && std::isfinite(value);
}

// A token of several "%.4f" values run together: each is an optional sign,
// digits, a point and exactly four digits.
bool fixedFields(const std::string& token, std::vector<double>& values) {
    size_t pos = 0;
    while (pos < token.size()) {
        size_t start = pos;
        if (token[pos] == '-') ++pos;
        size_t digits = pos;
        while (pos < token.size() && std::isdigit(static_cast<unsigned char>(token[pos]))) ++pos;
        // At least one digit must come before the point and exactly four after it, so
        // "12.3456-7.0000" yields 12.3456 and then -7.0000.
        if (pos == digits || pos >= token.size() || token[pos] != '.') return false;
        ++pos;
        for (int d = 0; d < 4; ++d, ++pos)
            if (pos >= token.size() || !std::isdigit(static_cast<unsigned char>(token[pos])))
                return false;
        values.push_back(std::strtod(token.substr(start, pos - start).c_str(), nullptr));
    }
    return true;
}

}  // namespace

Expected<std::vector<double>> readSingularValues(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{"Cannot open the singular values file " + file.string() + ": " +
                     std::strerror(errno) + "."};
    }
    std::vector<double> values;
    std::string token;
    while (in >> token) {
        double value = 0.0;
        if (wholeNumber(token, value)) {
            values.push_back(value);
        } else if (!fixedFields(token, values)) {
            return Error{"The singular values file " + file.string() + " holds \"" + token +
                         "\", which is not a number."};
        }
    }
    if (in.bad()) return Error{"Cannot read the singular values file " + file.string() + "."};
    return values;
}

Expected<EnergyReport> energyKept(std::span<const double> singularValues, int chosenDimension) {
    if (singularValues.empty()) return Error{"The singular values file holds no values."};
    if (chosenDimension < 1) {
        return Error{"The chosen dimension is " + std::to_string(chosenDimension) +
                     "; it must be at least 1."};
    }
    EnergyReport report;
    for (double s : singularValues) report.total += s * s;
    if (report.total <= 0.0)
        return Error{"Every singular value is zero: the data has no energy to keep."};

    double cumulative = 0.0;
    // This stays at the full count should rounding keep the cumulative sum below 0.99 of the
    // total.
    report.dimensionFor99 = int(singularValues.size());
    for (size_t k = 0; k < singularValues.size(); ++k) {
        cumulative += singularValues[k] * singularValues[k];
        // Example: values 3 and 1 give a total of 10. The first square, 9, falls short of 9.9 and
        // the second brings the sum to 10, which reaches it, so dimensionFor99 is 2; a chosen
        // dimension of 1 keeps 90 %.
        if (cumulative >= 0.99 * report.total) {
            report.dimensionFor99 = int(k + 1);
            break;
        }
    }
    // A chosen dimension of 5 with three values keeps all three, which is 100 %.
    report.kept = std::min(chosenDimension, int(singularValues.size()));
    double kept = 0.0;
    for (int k = 0; k < report.kept; ++k) kept += singularValues[k] * singularValues[k];
    report.percentKept = 100.0 * kept / report.total;
    return report;
}

}  // namespace tarnova::klt
