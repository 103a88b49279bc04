/*
 * Reads and writes the MLP weights text. Tokens splits the text at white space. The five header
 * tokens come first, then the remaining token count is checked against the header's sizes before
 * any weight vector is allocated. The output block is then transposed into output-major order, and
 * the hidden block is read as it stands. Errors name the file and, for a bad token, its position
 * among all tokens. Formatting writes the same layout back.
 */
#include "mlp/weights_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace tarnova::mlp {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Hands out the white-space separated tokens of a text one by one.
class Tokens {
  public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // Skips white space, then takes the longest run of non-space characters; returns false only
    // when nothing but white space remains.
    bool next(std::string& token) {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        if (pos_ == text_.size()) return false;
        size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
        token.assign(text_.substr(start, pos_ - start));
        ++count_;
        return true;
    }
    size_t count() const { return count_; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t count_ = 0;
};

Error endsEarly(const std::string& fileName, const std::string& what) {
    return Error{"The weights file " + fileName + " ends before " + what + "."};
}

// Only a whole base-10 token that fits an int and is at least minimum is accepted: "3" passes,
// while "12x", or "0" for N, is refused.
Expected<int> parseSize(Tokens& tokens, const std::string& fileName, const char* what,
                        int minimum) {
    std::string token;
    if (!tokens.next(token)) return endsEarly(fileName, std::string("its ") + what);
    char* end = nullptr;
    // errno is cleared so that ERANGE reflects this call alone.
    errno = 0;
    long value = std::strtol(token.c_str(), &end, 10);
    if (end == token.c_str() || *end != '\0' || errno == ERANGE ||
        value > std::numeric_limits<int>::max() || value < minimum) {
        return Error{"The weights file " + fileName + " gives \"" + token + "\" as its " + what +
                     " (token " + std::to_string(tokens.count()) +
                     "); expected a whole number of at least " + std::to_string(minimum) + "."};
    }
    return static_cast<int>(value);
}

Expected<double> parseWeight(const std::string& token, WeightConversion conversion,
                             const std::string& fileName, size_t tokenNumber) {
    char* end = nullptr;
    double value = 0.0;
    if (conversion == WeightConversion::Single) {
        // strtof rounds to single precision; an out-of-range value becomes infinite and is refused
        // by the finiteness check below.
        value = std::strtof(token.c_str(), &end);
        if (end == token.c_str() || *end != '\0') {
            return Error{"The weights file " + fileName + ", token " + std::to_string(tokenNumber) +
                         ": \"" + token + "\" is not a number."};
        }
    } else {
        value = std::strtod(token.c_str(), &end);
        // Only the numeric prefix counts: "1.5x" reads as 1.5 and "abc" as 0.
        if (end == token.c_str()) value = 0.0;
    }
    if (!std::isfinite(value)) {
        return Error{"The weights file " + fileName + ", token " + std::to_string(tokenNumber) +
                     ": \"" + token + "\" is not a finite number."};
    }
    return value;
}

Expected<MlpHeader> readHeader(Tokens& tokens, const std::string& fileName) {
    MlpHeader header;
    if (!tokens.next(header.trainingName)) {
        return endsEarly(fileName, "the name of its training file");
    }
    auto N = parseSize(tokens, fileName, "number of inputs", 1);
    if (!N) return Error{N.error()};
    auto M = parseSize(tokens, fileName, "number of outputs", 1);
    if (!M) return Error{M.error()};
    auto Nh = parseSize(tokens, fileName, "number of hidden units", 0);
    if (!Nh) return Error{Nh.error()};
    header.N = *N;
    header.M = *M;
    header.Nh = *Nh;
    // The algorithm line is read as a single token, so it must hold no white space.
    if (!tokens.next(header.algorithm)) return endsEarly(fileName, "its algorithm line");
    return header;
}

// Fills `values` from the tokens.
Status readBlock(Tokens& tokens, std::vector<double>& values, WeightConversion conversion,
                 const std::string& fileName) {
    std::string token;
    for (double& value : values) {
        if (!tokens.next(token)) return endsEarly(fileName, "all its weights");
        auto parsed = parseWeight(token, conversion, fileName, tokens.count());
        if (!parsed) return Error{parsed.error()};
        value = *parsed;
    }
    return success();
}

// Counts every token in the text so the remainder after the header is known without parsing it.
size_t countTokens(std::string_view text) {
    Tokens tokens(text);
    std::string token;
    while (tokens.next(token)) {
    }
    return tokens.count();
}

}  // namespace

Expected<std::string> loadWeightsText(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as stored; a failure reports the system's reason from errno.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{std::strerror(errno)};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Error{std::strerror(errno)};
    return content.str();
}

Expected<MlpHeader> parseMlpHeader(std::string_view text, const std::string& fileName) {
    Tokens tokens(text);
    return readHeader(tokens, fileName);
}

Expected<MlpWeights> parseMlpWeights(std::string_view text, const std::string& fileName,
                                     WeightConversion conversion) {
    Tokens tokens(text);
    auto header = readHeader(tokens, fileName);
    if (!header) return Error{header.error()};

    // Sizes in 64 bits: a header announcing more weights than the file has tokens is
    // refused before anything is allocated.
    uint64_t outCount = uint64_t(header->M) * (uint64_t(header->N) + 1 + uint64_t(header->Nh));
    uint64_t hiddenCount = uint64_t(header->Nh) * (uint64_t(header->N) + 1);
    // The header's tokens are subtracted, so available counts only the tokens after the algorithm
    // line.
    uint64_t available = countTokens(text) - tokens.count();
    if (outCount + hiddenCount > available) {
        return Error{"The weights file " + fileName +
                     " ends before all its weights: N = " + std::to_string(header->N) +
                     ", M = " + std::to_string(header->M) + ", Nh = " + std::to_string(header->Nh) +
                     " announce " + std::to_string(outCount + hiddenCount) +
                     " weights, the file holds " + std::to_string(available) + "."};
    }

    MlpWeights weights;
    weights.header = std::move(*header);
    const int Nu = weights.header.basisSize();
    const int M = weights.header.M;
    // The file lists the weights basis function by basis function; Wout is kept
    // output by output.
    std::vector<double> byBasis(outCount);
    if (auto read = readBlock(tokens, byBasis, conversion, fileName); !read) {
        return Error{read.error()};
    }
    weights.out.resize(outCount);
    for (int c = 0; c < Nu; ++c)
        for (int j = 0; j < M; ++j) weights.out[size_t(j) * Nu + c] = byBasis[size_t(c) * M + j];
    weights.hidden.resize(hiddenCount);
    if (auto read = readBlock(tokens, weights.hidden, conversion, fileName); !read) {
        return Error{read.error()};
    }
    return weights;
}

std::string formatMlpWeights(const MlpWeights& weights) {
    std::string text;
    // Formats into a 512-byte buffer; if snprintf reports a longer result, it formats again into a
    // string of exactly that size, and a negative length appends nothing.
    auto print = [&text](const char* format, auto... values) {
        char item[512];
        int length = std::snprintf(item, sizeof item, format, values...);
        if (length >= int(sizeof item)) {
            std::string wide(size_t(length) + 1, '\0');
            std::snprintf(wide.data(), wide.size(), format, values...);
            text.append(wide.data(), size_t(length));
        } else if (length > 0) {
            text.append(item, size_t(length));
        }
    };
    const MlpHeader& h = weights.header;
    text += h.trainingName + "\n";
    print("%d\n", h.N);
    print("%d\n", h.M);
    print("%d\n", h.Nh);
    text += h.algorithm + "\n";
    // Output weights are written one basis function per line, M per line, the transpose of how
    // parseMlpWeights stores them.
    for (int c = 0; c < h.basisSize(); ++c) {
        for (int j = 0; j < h.M; ++j) print("%f20\t", weights.outWeight(j, c));
        text += "\n";
    }
    // Hidden rows are written in storage order, N + 1 per line with the threshold last.
    for (int k = 0; k < h.Nh; ++k) {
        for (int c = 0; c <= h.N; ++c) print("%f20\t", weights.hiddenWeight(k, c));
        text += "\n";
    }
    return text;
}

void printMlpWeights(OutputFile& out, const MlpWeights& weights) {
    // The whole text is built first and then written with a single fwrite.
    const std::string text = formatMlpWeights(weights);
    std::fwrite(text.data(), 1, text.size(), out.get());
}

}  // namespace tarnova::mlp
