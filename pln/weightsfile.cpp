/*
 * Writes a PLN network as whitespace-separated text and reads it back. The order is: training
 * name, N, M, K, the global rows, weights, means and deviations, the module rows for each module
 * and output, the centers, and the radii. The reader loads the whole file, splits it into tokens
 * with WeightsTokens and checks the header sizes. It then confirms enough tokens remain before
 * reading any number, reads the arrays in the writer's order, and refuses non-positive deviations.
 * Tokens beyond the needed count are ignored.
 */
#include "pln/weightsfile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <tuple>
#include <vector>

#include "common/tool.h"

namespace tarnova::pln {

namespace {

void writeLine(OutputFile& out, const double* values, size_t count) {
    for (size_t i = 0; i < count; ++i) out.print("  %lf", values[i]);
    out.print("\n");
}

// A count computed in floating point, written out whole however large it is.
std::string wholeNumber(double count) {
    std::ostringstream text;
    // Fixed notation with no decimals prints a large count such as 3e12 as every digit.
    text << std::fixed << std::setprecision(0) << count;
    return text.str();
}

// The tokens of a weights file, taken in order, with messages naming the file and
// the part of the network a bad or missing number belongs to.
class WeightsTokens {
  public:
    // Splits on whitespace only, so a training name reads back correctly only if it is a single
    // word.
    WeightsTokens(std::string name, std::string text) : name_(std::move(name)) {
        std::istringstream in(text);
        std::string token;
        while (in >> token) tokens_.push_back(std::move(token));
    }

    // The number of tokens not yet consumed.
    size_t left() const { return tokens_.size() - next_; }

    Expected<std::string> word(const char* what) {
        if (left() == 0)
            return Error{"The weights file " + name_ + " ends before the " + what + "."};
        return tokens_[next_++];
    }

    Expected<int> size(const char* what) {
        auto token = word(what);
        if (!token) return Error{token.error()};
        char* end = nullptr;
        errno = 0;
        // The whole token must parse in base 10 and lie in 1 .. 1e9. "12x", "0" and an overflowing
        // value are all refused.
        long value = std::strtol(token->c_str(), &end, 10);
        if (end == token->c_str() || *end != '\0' || errno == ERANGE || value < 1 ||
            value > 1000000000L) {
            return Error{"The weights file " + name_ + " gives \"" + *token + "\" as " + what +
                         "; expected a whole number of at least 1."};
        }
        return int(value);
    }

    Status numbers(std::vector<double>& out, size_t count, const std::string& what) {
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // No bounds check: the caller must first make sure left() >= count, which
            // readWeightsFile does with its needed total.
            const std::string& token = tokens_[next_++];
            char* end = nullptr;
            double value = std::strtod(token.c_str(), &end);
            // strtod accepts "inf" and "nan", so isfinite refuses them separately.
            if (end == token.c_str() || *end != '\0' || !std::isfinite(value)) {
                return Error{"The weights file " + name_ + " gives \"" + token + "\" in the " +
                             what + " (number " + std::to_string(i + 1) +
                             "); expected a finite number."};
            }
            out[i] = value;
        }
        return success();
    }

  private:
    std::string name_;
    std::vector<std::string> tokens_;
    size_t next_ = 0;
};

}  // namespace

Status writeWeightsFile(const std::filesystem::path& file, const PlnNetwork& network) {
    auto created = OutputFile::create(file, "w+");
    if (!created) return Error{created.error()};
    OutputFile& out = *created;
    // Each global and module row holds N+1 values, the bias included.
    const size_t row = network.row();
    out.print("%s\n", network.trainingName.c_str());
    out.print("%d\n%d\n%d\n", network.N, network.M, network.K);
    for (int m = 0; m < network.M; ++m) writeLine(out, network.globalRow(m), row);
    writeLine(out, network.w.data(), size_t(network.N));
    writeLine(out, network.mu.data(), size_t(network.N));
    writeLine(out, network.sigma.data(), size_t(network.N));
    for (int k = 0; k < network.K; ++k)
        for (int m = 0; m < network.M; ++m) writeLine(out, network.moduleRow(k, m), row);
    for (int k = 0; k < network.K; ++k)
        writeLine(out, network.centers.data() + size_t(k) * size_t(network.N), size_t(network.N));
    writeLine(out, network.radii.data(), size_t(network.K));
    // The close result is returned so a failed write reaches the caller.
    return out.close();
}

Expected<PlnNetwork> readWeightsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{file.string() + " file could not be opened: " + std::strerror(errno) + "."};
    std::ostringstream content;
    content << in.rdbuf();
    WeightsTokens tokens(file.string(), content.str());

    PlnNetwork network;
    auto name = tokens.word("name of the training file");
    if (!name) return Error{name.error()};
    network.trainingName = *name;
    auto N = tokens.size("the number of inputs");
    if (!N) return Error{N.error()};
    auto M = tokens.size("the number of outputs");
    if (!M) return Error{M.error()};
    auto K = tokens.size("the number of modules");
    if (!K) return Error{K.error()};
    network.N = *N;
    network.M = *M;
    network.K = *K;

    // Counted in floating point so that absurd headers cannot overflow the check.
    const double row = double(*N) + 1.0;
    // M(N+1) global values, 3N for w, mu and sigma, KM(N+1) module values, KN center values, and K
    // radii. Example: N = 2, M = 1, K = 3 needs 3 + 6 + 9 + 6 + 3 = 27.
    const double needed = double(*M) * row + 3.0 * double(*N) + double(*K) * double(*M) * row +
                          double(*K) * double(*N) + double(*K);
    if (needed > double(tokens.left())) {
        return Error{"The weights file " + file.string() + " holds " +
                     std::to_string(tokens.left()) +
                     " numbers after its header, but a network of " + std::to_string(*N) +
                     " inputs, " + std::to_string(*M) + " outputs and " + std::to_string(*K) +
                     " modules needs " + wholeNumber(needed) + "."};
    }
    const size_t n = size_t(*N), m = size_t(*M), k = size_t(*K);
    // The same order as writeWeightsFile. Each call resizes its target and consumes exactly count
    // tokens.
    for (auto [target, count, what] :
         {std::tuple{&network.G, m * (n + 1), "global map"},
          std::tuple{&network.w, n, "distance weights"}, std::tuple{&network.mu, n, "input means"},
          std::tuple{&network.sigma, n, "input deviations"},
          std::tuple{&network.W, k * m * (n + 1), "module maps"},
          std::tuple{&network.centers, k * n, "centers"},
          std::tuple{&network.radii, k, "module radii"}}) {
        if (auto read = tokens.numbers(*target, count, what); !read) return Error{read.error()};
    }
    for (size_t i = 0; i < n; ++i) {
        // The negated test also refuses a NaN, as well as zero and negative deviations.
        if (!(network.sigma[i] > 0.0)) {
            return Error{"The weights file " + file.string() + " gives input " + std::to_string(i) +
                         " a deviation of " + std::to_string(network.sigma[i]) +
                         "; inputs can only be normalised with a positive deviation."};
        }
    }
    return network;
}

}  // namespace tarnova::pln
