/*
 * Reads and writes the text weights file of a functional link network. Writing checks every weight
 * before touching the file, replaces the file through replaceForAppending, then prints the header
 * and one line per output row. Reading loads the whole file and splits it into white-space tokens
 * with Tokens. It then checks the header through checkNetworkSizes, termCount and an overflow test
 * on M*L, and takes exactly M*L weights in file order, ignoring any tokens after them. ofSizes
 * builds the same layout with every weight zero.
 */
#include "funclink/network.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "funclink/terms.h"

namespace tarnova::funclink {

namespace {

// The same set as isspace in the "C" locale, without depending on the current locale. Binary
// reading keeps '\r', which this treats as a separator.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The white-space separated tokens of a weights file, taken one after another.
class Tokens {
  public:
    Tokens(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}

    // The next token, empty at the end of the file.
    std::string next() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
        // At the end start equals pos_ equals the size, so the empty token marks the end of the
        // file.
        return text_.substr(start, pos_ - start);
    }

    // A whole number as "%d" reads it; the whole token must be the number.
    Expected<int> integer(const std::string& field) {
        std::string token = next();
        if (token.empty())
            return Error{"The weights file " + name_ + " ends before " + field + "."};
        char* end = nullptr;
        // errno is cleared first so that ERANGE can only come from this call.
        errno = 0;
        long value = std::strtol(token.c_str(), &end, 10);
        // The whole token must be used: "3" passes, "3.0" fails at '.', and "+4" passes because
        // strtol takes a sign. The int bounds matter where long is wider than int.
        if (end == token.c_str() || *end != '\0' || errno == ERANGE ||
            value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return Error{"The weights file " + name_ + " gives \"" + token + "\" as " + field +
                         "; expected a whole number."};
        }
        return static_cast<int>(value);
    }

  private:
    std::string text_;
    std::string name_;
    size_t pos_ = 0;
};

Expected<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The open's own errno reason is reported, for example a missing file.
    if (!in) return Error{file.string() + ": " + std::strerror(errno)};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Error{"Cannot read the weights file " + file.string() + "."};
    return content.str();
}

}  // namespace

Network Network::ofSizes(std::string trainingFile, int inputs, int outputs, int degree,
                         size_t terms) {
    Network network;
    network.trainingFile = std::move(trainingFile);
    network.inputs = inputs;
    network.outputs = outputs;
    network.degree = degree;
    network.terms = terms;
    // outputs*terms is not checked for overflow here, so the sizes must already have passed the
    // checks.
    network.weights.assign(static_cast<size_t>(outputs) * terms, 0.0);
    return network;
}

Expected<OutputFile> replaceForAppending(const std::filesystem::path& file) {
    // "w" creates or truncates the file. If closing it fails, that error is returned and nothing
    // is appended.
    auto created = OutputFile::create(file, "w");
    if (!created) return created;
    if (auto closed = created->close(); !closed) return Error{closed.error()};
    return OutputFile::create(file, "a");
}

Status writeWeightsFile(const std::filesystem::path& file, const Network& network) {
    // This runs before the file is opened, so a refused network leaves an existing file untouched.
    for (double weight : network.weights) {
        if (!std::isfinite(weight)) {
            return Error{"The training ended with a weight that is not a finite number; " +
                         file.string() + " was not written."};
        }
    }
    auto out = replaceForAppending(file);
    if (!out) return Error{out.error()};
    out->print("%s\n%d\n%d\n%d\n", network.trainingFile.c_str(), network.inputs, network.outputs,
               network.degree);
    for (int i = 0; i < network.outputs; ++i) {
        // Fixed notation with 14 decimals, and a tab after every value, including the last in the
        // row.
        for (double weight : network.row(i)) out->print("%10.14f\t", weight);
        out->print("\n");
    }
    // The result of close is returned, so a failure while writing out the data is reported.
    return out->close();
}

Expected<Network> readWeightsFile(const std::filesystem::path& file) {
    auto text = readWholeFile(file);
    if (!text) return Error{text.error()};
    const std::string name = file.string();
    Tokens tokens(std::move(*text), name);

    std::string trainingFile = tokens.next();
    // An empty first token means the file holds only white space.
    if (trainingFile.empty()) return Error{"The weights file " + name + " is empty."};
    auto inputs = tokens.integer("the number of inputs (line 2)");
    if (!inputs) return Error{inputs.error()};
    auto outputs = tokens.integer("the number of outputs (line 3)");
    if (!outputs) return Error{outputs.error()};
    auto degree = tokens.integer("the degree (line 4)");
    if (!degree) return Error{degree.error()};
    if (auto sizes = checkNetworkSizes(*inputs, *outputs, *degree, "The weights file " + name);
        !sizes) {
        return Error{sizes.error()};
    }
    auto terms = termCount(*inputs, *degree);
    if (!terms) return Error{terms.error()};
    size_t wanted = 0;
    // M*L is checked in size_t before it is used as the loop bound.
    if (__builtin_mul_overflow(static_cast<size_t>(*outputs), *terms, &wanted)) {
        return Error{"The weights file " + name + " describes a network too large to hold."};
    }

    // Weights are stored as they are read, so a header that promises more than the
    // file holds costs no memory.
    std::vector<double> weights;
    while (weights.size() < wanted) {
        std::string token = tokens.next();
        if (token.empty()) {
            return Error{"The weights file " + name + " holds " + std::to_string(weights.size()) +
                         " weights, but its header (N = " + std::to_string(*inputs) +
                         ", M = " + std::to_string(*outputs) + ", degree " +
                         std::to_string(*degree) + ") calls for " + std::to_string(wanted) + "."};
        }
        // There is no end check, so "1.5abc" reads as 1.5 and a token with no number, such as
        // "abc", reads as 0.
        double weight = std::strtod(token.c_str(), nullptr);
        // "inf", "nan" and out-of-range text such as "1e999", which strtod turns into infinity,
        // are refused.
        if (!std::isfinite(weight)) {
            return Error{"The weights file " + name + " holds \"" + token + "\" as weight " +
                         std::to_string(weights.size() + 1) + "; expected a finite number."};
        }
        // The first L weights form row 0, the next L row 1, matching Network::row.
        weights.push_back(weight);
    }

    Network network;
    network.trainingFile = std::move(trainingFile);
    network.inputs = *inputs;
    network.outputs = *outputs;
    network.degree = *degree;
    network.terms = *terms;
    network.weights = std::move(weights);
    return network;
}

}  // namespace tarnova::funclink
