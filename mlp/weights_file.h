// The MLP weights file: the trained network as plain text.
//
// Layout, one item per line:
//   training pattern file name (no white space), N, M, Nh, the algorithm line,
//   N + 1 + Nh lines of M output weights, one line per basis function in basis
//   order (inputs, constant, hidden units),
//   Nh lines of N + 1 hidden weights (input weights, then the threshold).
// Every weight is written "%f20\t": six decimals followed by the digits 2 and 0,
// so a weight reads back 2e-7 further from zero than its six-decimal value. The
// tools accept that difference.
//
// Readers take white-space tokens and ignore the line structure; anything after
// the hidden block is ignored.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"
#include "common/tool.h"

namespace tarnova::mlp {

// The marker line every MLP weights file carries, spelled as the files have it.
inline constexpr const char* kAlgorithmLine = "The_Trianing_Algorithm_is_OWO_HWO";

struct MlpHeader {
    std::string trainingName;  // line 1
    int N = 0;                 // inputs
    int M = 0;                 // outputs
    int Nh = 0;                // hidden units
    std::string algorithm;     // line 5, kept as text, never checked

    int basisSize() const { return N + 1 + Nh; }
};

struct MlpWeights {
    MlpHeader header;
    // Wout[j][c], M rows of N + 1 + Nh columns in basis order.
    std::vector<double> out;
    // Whid[k][c], Nh rows of N + 1 columns, the threshold in column N.
    std::vector<double> hidden;

    double outWeight(int j, int c) const { return out[size_t(j) * header.basisSize() + c]; }
    double hiddenWeight(int k, int c) const { return hidden[size_t(k) * (header.N + 1) + c]; }
};

// How readers convert the weights.
enum class WeightConversion {
    // The text-to-double conversion of a whole token: its numeric prefix, 0 if none.
    TokenThenConvert,
    // "%f": a single-precision number; a token that is no number is refused.
    Single,
};

// The whole file as text; fails with the system's reason when it cannot be read.
Expected<std::string> loadWeightsText(const std::filesystem::path& file);

// Lines 1 to 5. `fileName` names the file in messages. Sizes must be N >= 1,
// M >= 1, Nh >= 0.
Expected<MlpHeader> parseMlpHeader(std::string_view text, const std::string& fileName);

// The header and every weight it announces. A file that ends before the last
// weight is refused; infinities and NaN are refused.
Expected<MlpWeights> parseMlpWeights(std::string_view text, const std::string& fileName,
                                     WeightConversion conversion);

// The whole file as text.
std::string formatMlpWeights(const MlpWeights& weights);

// Prints the whole file into `out` (created beforehand; the caller closes it, and
// close() reports a failed write). `weights.out` and `weights.hidden` must have
// the sizes of the header.
void printMlpWeights(OutputFile& out, const MlpWeights& weights);

}  // namespace tarnova::mlp
