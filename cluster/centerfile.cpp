/*
 * Writes and reads the cluster-center file in one shared layout: writeCenterFile prints the five
 * header lines and then the coordinates, and readCenterFile reads them back into a CenterFile,
 * checking each size and each value as it goes. The two private parsers accept a token only when
 * all of it is consumed, so the reader turns any malformed word into an error that names the file
 * and the field.
 */
#include "cluster/centerfile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "common/jobfile.h"
#include "common/tool.h"

namespace tarnova::cluster {

namespace {

// Rejects an empty token, trailing characters as in "12abc", and values outside the int range,
// leaving value untouched whenever it returns false.
bool toInteger(const std::string& token, int& value) {
    char* stop = nullptr;
    errno = 0;
    const long parsed = std::strtol(token.c_str(), &stop, 10);
    if (stop == token.c_str() || *stop != '\0' || errno == ERANGE || parsed < INT32_MIN ||
        parsed > INT32_MAX)
        return false;
    value = int(parsed);
    return true;
}

// Also rejects "nan", "inf" and overflowing text such as "1e999", so every stored coordinate is
// finite; value may already be changed when false is returned.
bool toReal(const std::string& token, double& value) {
    char* stop = nullptr;
    errno = 0;
    value = std::strtod(token.c_str(), &stop);
    return stop != token.c_str() && *stop == '\0' && errno != ERANGE && std::isfinite(value);
}

}  // namespace

Status writeCenterFile(const std::filesystem::path& file, const CenterFile& content) {
    auto out = createEmptyForAppending(file);
    if (!out) return Error{out.error()};
    const Centers& centers = content.centers;
    out->print("%s\n%d\n%d\n%d\n%s\n", content.source.c_str(), content.valuesPerPattern,
               int(centers.dimension), int(centers.count), content.marker.c_str());
    for (size_t k = 0; k < centers.count; ++k) {
        // Six decimals per coordinate, so a value like 0.0000004 reads back as 0; the tab after
        // each value is whitespace the reader skips.
        for (size_t a = 0; a < centers.dimension; ++a) out->print("%f\t", centers.center(k)[a]);
        out->print("\n");
    }
    return out->close();
}

Expected<CenterFile> readCenterFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{"Cannot open the cluster-center file " + file.string() + ": " +
                     std::strerror(errno) + "."};
    }
    const std::string name = "The cluster-center file " + file.string();
    std::vector<std::string> header(5);
    const char* fields[] = {"pattern file path", "number of elements per vector E",
                            "number of elements clustered D", "number of clusters K",
                            "marker line"};
    // The pattern file's path fills the first line whole: a folder may hold blanks.
    while (header[0].empty() && std::getline(in, header[0])) {
        // Blank lines before the path are skipped, and leading and trailing blanks, including a
        // carriage return left by Windows line ends, are cut off.
        const char* blanks = " \t\r\v\f";
        size_t first = header[0].find_first_not_of(blanks);
        header[0] = first == std::string::npos
                        ? std::string()
                        : header[0].substr(first, header[0].find_last_not_of(blanks) - first + 1);
    }
    if (header[0].empty()) return Error{name + " ends before its " + fields[0] + "."};
    // The other four header entries are single words read across any whitespace, so a blank inside
    // the marker leaves its rest to be read as the first center value.
    for (size_t f = 1; f < header.size(); ++f)
        if (!(in >> header[f])) return Error{name + " ends before its " + fields[f] + "."};

    CenterFile content;
    content.source = withoutQuotes(header[0]);
    content.marker = header[4];
    int sizes[3] = {};
    // sizes holds E, D and K in header order, and fields[f + 1] names each one in the message.
    for (size_t f = 0; f < 3; ++f) {
        if (!toInteger(header[f + 1], sizes[f]) || sizes[f] < 1) {
            return Error{name + " gives \"" + header[f + 1] + "\" as its " + fields[f + 1] +
                         ", which is not a whole number of at least 1."};
        }
    }
    content.valuesPerPattern = sizes[0];
    // D counts elements taken from each vector of E, so for example E 4 with D 5 fails here.
    if (sizes[1] > sizes[0]) {
        return Error{name + " clusters " + std::to_string(sizes[1]) + " of only " +
                     std::to_string(sizes[0]) + " elements per vector."};
    }
    // Values are collected as they come, so a header that announces more than
    // the file holds costs no memory.
    Centers& centers = content.centers;
    centers.count = size_t(sizes[2]);
    centers.dimension = size_t(sizes[1]);
    // With D 2 and K 3, six values are read, row by row; any words after them are ignored.
    const size_t wanted = centers.count * centers.dimension;
    std::string token;
    while (centers.values.size() < wanted && in >> token) {
        double value = 0.0;
        if (!toReal(token, value)) {
            return Error{name + " holds \"" + token + "\" as center value " +
                         std::to_string(centers.values.size() + 1) +
                         ", which is not a finite number."};
        }
        centers.values.push_back(value);
    }
    if (centers.values.size() < wanted) {
        return Error{name + " is shorter than its header announces: it holds " +
                     std::to_string(centers.values.size()) + " of the " + std::to_string(wanted) +
                     " center values."};
    }
    return content;
}

}  // namespace tarnova::cluster
