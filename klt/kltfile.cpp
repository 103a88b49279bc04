/*
 * Writes and reads the text files of the KLT tools. writeHeader gives six lines (source, E, C1,
 * C2, K and a marker), and writeMatrixFile puts either that header or, in the short layout, only
 * its first four lines before the n x n matrix. readMatrixFile splits the header with
 * HeaderTokens, tells the short layout apart by a non-integer dimension or a numeric marker, and
 * scans n*n values with scanNumber. restorePatterns skips a transformed file's header and maps
 * each line of K coordinates back to n values.
 */
#include "klt/kltfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tarnova::klt {

namespace {

// Scan separates a clean end of text from a token that does not parse, so callers can report the
// two differently.
enum class Scan { Number, End, NotANumber };

// Takes the next number as "%lf" would: white space skipped, the longest number
// read. A negative value that fills its field therefore still parts from its
// left neighbour. Infinities, NaN and values out of range are not numbers here.
Scan scanNumber(const char*& cursor, double& value) {
    while (*cursor != '\0' && std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
    if (*cursor == '\0') return Scan::End;
    char* stop = nullptr;
    errno = 0;
    value = std::strtod(cursor, &stop);
    // On failure the cursor is left at the bad token, which tokenAt then quotes in the message.
    if (stop == cursor || errno == ERANGE || !std::isfinite(value)) return Scan::NotANumber;
    cursor = stop;
    return Scan::Number;
}

std::string tokenAt(const char* cursor) {
    const char* stop = cursor;
    while (*stop != '\0' && !std::isspace(static_cast<unsigned char>(*stop))) ++stop;
    return std::string(cursor, stop);
}

// White-space separated header tokens, taken one at a time from the text.
class HeaderTokens {
  public:
    // Holds a pointer into `text`, which must outlive the tokens and stay unchanged.
    explicit HeaderTokens(const std::string& text) : cursor_(text.c_str()) {}
    bool next(std::string& token) {
        while (*cursor_ != '\0' && std::isspace(static_cast<unsigned char>(*cursor_))) ++cursor_;
        if (*cursor_ == '\0') return false;
        token = tokenAt(cursor_);
        cursor_ += token.size();
        return true;
    }
    const char* cursor() const { return cursor_; }

  private:
    const char* cursor_;
};

bool parseInteger(const std::string& token, int& value) {
    char* stop = nullptr;
    errno = 0;
    long parsed = std::strtol(token.c_str(), &stop, 10);
    // strtol returns a long, which may be wider than int, so values outside the 32-bit range are
    // refused before the narrowing.
    if (stop == token.c_str() || *stop != '\0' || errno == ERANGE || parsed < INT32_MIN ||
        parsed > INT32_MAX)
        return false;
    value = int(parsed);
    return true;
}

// Unlike scanNumber, this accepts infinities and NaN; it is used only to tell a short-layout file
// from a malformed one.
bool isNumber(const std::string& token) {
    char* stop = nullptr;
    std::strtod(token.c_str(), &stop);
    return stop != token.c_str() && *stop == '\0';
}

Error shortLayout(const std::filesystem::path& file) {
    return Error{"The KLT matrix file " + file.string() +
                 " has no dimension K and no marker line (it is the short layout written by the "
                 "eigen value tool). The inverse transform needs the full-layout matrix file "
                 "written by the forward transform."};
}

Expected<std::string> readWhole(const std::filesystem::path& file, const char* what) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{"Cannot open the " + std::string(what) + " " + file.string() + ": " +
                     std::strerror(errno) + "."};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{"Cannot read the " + std::string(what) + " " + file.string() + "."};
    return text;
}

// Splits one data line into numbers.
Status numbersOfLine(const std::string& line, std::vector<double>& values,
                     const std::string& where) {
    // Cleared first so that a line with no numbers leaves values empty, which restorePatterns then
    // skips as blank.
    values.clear();
    const char* cursor = line.c_str();
    double value = 0.0;
    for (;;) {
        switch (scanNumber(cursor, value)) {
            case Scan::End:
                return success();
            case Scan::NotANumber:
                return Error{where + " holds \"" + tokenAt(cursor) +
                             "\", which is not a finite number."};
            case Scan::Number:
                values.push_back(value);
        }
    }
}

}  // namespace

void writeHeader(OutputFile& out, const KltHeader& header) {
    out.print("%s\n", header.source.c_str());
    out.print("%d\n", header.block.valuesPerPattern);
    out.print("%d\n", header.block.first);
    out.print("%d\n", header.block.last);
    out.print("%d\n", header.dimension);
    out.print("%s\n", header.marker.c_str());
}

Status writeMatrixFile(const std::filesystem::path& file, const KltHeader& header,
                       const EigenDecomposition& basis, MatrixLayout layout) {
    auto out = createEmptyForAppending(file);
    if (!out) return Error{out.error()};
    // The short layout leaves out K and the marker, and readMatrixFile recognises and refuses it
    // by that absence.
    if (layout == MatrixLayout::Full) {
        writeHeader(*out, header);
    } else {
        out->print("%s\n", header.source.c_str());
        out->print("%d\n%d\n%d\n", header.block.valuesPerPattern, header.block.first,
                   header.block.last);
    }
    for (size_t i = 0; i < basis.n; ++i) {
        // Row i holds component i of every eigenvector, so column k of the text is eigenvector k.
        for (size_t k = 0; k < basis.n; ++k) out->print("%10.4f\t", basis.vector(i, k));
        out->print("\n");
    }
    return out->close();
}

Status writeSingularValues(const std::filesystem::path& file, std::span<const double> roots) {
    auto out = createEmptyForAppending(file);
    if (!out) return Error{out.error()};
    // The field width is the only separator, so a value wider than ten characters touches its
    // neighbour; readSingularValues splits such runs by their four decimals.
    for (double root : roots) out->print("%10.4f", root);
    return out->close();
}

Expected<KltMatrix> readMatrixFile(const std::filesystem::path& file) {
    auto text = readWhole(file, "KLT matrix file");
    if (!text) return Error{text.error()};
    HeaderTokens tokens(*text);
    KltMatrix matrix;
    KltHeader& header = matrix.header;
    std::string token;
    const std::string name = "The KLT matrix file " + file.string();
    // The first token is the source; only the order of the header tokens is checked, not its line
    // breaks.
    if (!tokens.next(header.source)) return Error{name + " is empty."};

    int* fields[] = {&header.block.valuesPerPattern, &header.block.first, &header.block.last,
                     &header.dimension};
    const char* names[] = {"number of columns E", "starting column C1", "ending column C2",
                           "dimension K"};
    for (size_t f = 0; f < 4; ++f) {
        if (!tokens.next(token)) return Error{name + " ends before its " + names[f] + "."};
        if (!parseInteger(token, *fields[f])) {
            // In a short-layout file the fourth field is the first matrix value, such as 0.1234,
            // which parses as a number but not as an integer.
            if (f == 3 && isNumber(token)) return shortLayout(file);
            return Error{name + " gives \"" + token + "\" as its " + names[f] +
                         ", which is not a whole number."};
        }
    }
    if (!tokens.next(header.marker)) return Error{name + " ends before its marker line."};
    // A marker that parses as a number is also taken as the short layout.
    if (isNumber(header.marker)) return shortLayout(file);

    if (auto checked = checkColumnBlock(header.block, "the KLT matrix file " + file.string());
        !checked)
        return Error{checked.error()};
    const size_t n = header.block.size();
    // K must lie in 1 ... n, since restorePatterns expects exactly K coordinates on each line.
    if (header.dimension < 1 || size_t(header.dimension) > n) {
        return Error{name + " gives the dimension K = " + std::to_string(header.dimension) +
                     "; it must be between 1 and its " + std::to_string(n) + " columns."};
    }

    const char* cursor = tokens.cursor();
    // Each value takes at least a digit and a blank: room for more than the text can
    // hold is never taken, whatever the header announces.
    const size_t remaining = size_t(text->c_str() + text->size() - cursor);
    // Example: 100 characters after the header can hold at most 50 values, so at most 51 are
    // reserved even if the header announces n = 1000.
    matrix.rows.reserve(std::min(n * n, remaining / 2 + 1));
    for (size_t v = 0; v < n * n; ++v) {
        double value = 0;
        const Scan scanned = scanNumber(cursor, value);
        // Each value is appended before the switch decides; on End or NotANumber the partial
        // matrix is dropped along with the error.
        if (scanned == Scan::Number) matrix.rows.push_back(value);
        switch (scanned) {
            case Scan::End:
                return Error{name + " is shorter than its header announces: it holds " +
                             std::to_string(v) + " of the " + std::to_string(n * n) +
                             " matrix values."};
            case Scan::NotANumber:
                return Error{name + " holds \"" + tokenAt(cursor) + "\" as matrix value " +
                             std::to_string(v + 1) + ", which is not a finite number."};
            case Scan::Number:
                break;
        }
    }
    return matrix;
}

Status restorePatterns(const std::filesystem::path& transformed, const KltMatrix& matrix,
                       const std::filesystem::path& reconstruction) {
    std::ifstream in(transformed, std::ios::binary);
    if (!in) {
        return Error{"Cannot open the forward-transformed file " + transformed.string() + ": " +
                     std::strerror(errno) + "."};
    }
    const std::string name = "The forward-transformed file " + transformed.string();
    const size_t n = matrix.header.block.size();
    const size_t dimension = size_t(matrix.header.dimension);

    // Its own header (path, E, C1, C2, K, marker) gives way to the matrix file's.
    std::string line;
    size_t lineNumber = 0, headerTokens = 0;
    // Counts tokens over whole lines until six are seen, so the header may be spread over any
    // number of lines; tokens after the sixth on its line are discarded.
    while (headerTokens < 6 && std::getline(in, line)) {
        ++lineNumber;
        HeaderTokens tokens(line);
        std::string token;
        while (tokens.next(token)) ++headerTokens;
    }
    if (headerTokens < 6) return Error{name + " ends before the end of its six header lines."};

    auto out = createEmptyForAppending(reconstruction);
    if (!out) return Error{out.error()};
    // The reconstruction carries the matrix file's header, not the transformed file's.
    writeHeader(*out, matrix.header);

    std::vector<double> y, x(n);
    while (std::getline(in, line)) {
        ++lineNumber;
        // `where` names the physical line, header lines included, for the messages below.
        const std::string where = name + ", line " + std::to_string(lineNumber) + ",";
        if (auto parsed = numbersOfLine(line, y, where); !parsed) return Error{parsed.error()};
        if (y.empty()) continue;
        if (y.size() != dimension) {
            return Error{where + " holds " + std::to_string(y.size()) +
                         " values; the KLT matrix file gives K = " + std::to_string(dimension) +
                         " coordinates per line."};
        }
        // Each line of K coordinates becomes n values in x through matrix.rows, written as fixed
        // ten-character fields.
        inverseTransform(matrix.rows, n, y, x);
        for (double v : x) out->print("%10.4f", v);
        out->print("\n");
    }
    // bad() marks a read failure; reaching the end of the file only sets eof and fail, which ends
    // the loop normally.
    if (in.bad()) return Error{"Cannot read " + transformed.string() + "."};
    return out->close();
}

}  // namespace tarnova::klt
