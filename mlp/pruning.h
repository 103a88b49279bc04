// Pruning of the hidden layer of an MLP by Schmidt orthonormalisation.
//
// The basis functions of the output layer, b = (x_0 ... x_(N-1), 1, O_0 ...
// O_(Nh-1)), are orthonormalised over the training data: first the inputs and the
// constant in their natural order, then the hidden units by forward selection,
// each time the candidate whose new orthonormal component carries the most
// energy (removes the most squared error). Because the components are
// orthonormal, the least-squares error with the first h selected hidden units is
// E_h = sum_j (T2[j] - sum over positions l <= N + h of Wo[j][l]^2), known
// without retraining, and the pruned network's output weights follow from A.
//
// The network and the data are in single precision; correlations and the
// Schmidt coefficients in double.
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/expected.h"
#include "common/patterns.h"
#include "mlp/weights_file.h"

namespace tarnova::mlp {

// An MLP in single precision: V is M x (N + 1 + Nh) in basis order, U is
// Nh x (N + 1) with the threshold last.
struct SingleNetwork {
    int N = 0, M = 0, Nh = 0;
    std::vector<float> V, U;

    static SingleNetwork from(const MlpWeights& weights);
    int basisSize() const { return N + 1 + Nh; }
};

struct Correlations {
    size_t P = 0;
    std::vector<double> R;       // Nu x Nu, mean of b_a b_c
    std::vector<double> C;       // M x Nu, mean of t_j b_a
    std::vector<double> T2;      // M, mean of t_j^2
    std::vector<double> errors;  // M, the network's mean squared error per output
};

// One pass over the pattern file (single precision, N + M numbers per pattern).
// Refuses a file without a complete pattern.
Expected<Correlations> correlate(const std::filesystem::path& patternFile,
                                 const SingleNetwork& network);
// The same pass over patterns from any source (read with the Single conversion).
Expected<Correlations> correlate(PatternSource& patterns, const SingleNetwork& network);

// The mean squared error per output of `network` on the pattern file
// (single-precision sums, as the correlation pass forms them).
Expected<std::vector<double>> measureErrors(const std::filesystem::path& patternFile,
                                            const SingleNetwork& network);
Expected<std::vector<double>> measureErrors(PatternSource& patterns, const SingleNetwork& network);

struct BasisOrdering {
    int N = 0, M = 0, Nh = 0;
    std::vector<int> order;       // order[i]: the basis function at position i
    std::vector<double> A;        // Nu x Nu, lower triangular Schmidt coefficients
    std::vector<double> Wo;       // M x Nu, output weights of the orthonormal functions
    std::vector<float> energies;  // energy of each placed hidden unit, in order

    // Hidden unit (counted from 0) placed at hidden position h.
    int hiddenUnitAt(int h) const { return order[N + 1 + h] - (N + 1); }
};

// Orders the basis functions. Linearly dependent basis functions (an input that
// is zero in every pattern or a combination of others, a hidden unit whose
// output is a combination of the functions before it) are refused with a
// message naming them: the table and the pruned network would no longer line
// up with the weights file's layout.
Expected<BasisOrdering> orderBasisFunctions(const Correlations& correlations, int N, int Nh, int M);

// E_0 ... E_Nh: the predicted error with the first h selected hidden units.
std::vector<double> predictedErrors(const BasisOrdering& ordering,
                                    const Correlations& correlations);

// The network reduced to the first `keep` selected hidden units: output weights
// by least squares on the first N + 1 + keep basis functions, hidden units in
// the selected order with their weights unchanged.
SingleNetwork prunedNetwork(const BasisOrdering& ordering, const SingleNetwork& network, int keep);

// The predicted-error table: a row per h with E_h and the selected hidden units
// (counted from 1), wrapping after `numbersPerRow` numbers.
void printPredictedErrorTable(std::FILE* out, const char* title, int numbersPerRow,
                              const std::vector<double>& errors, const BasisOrdering& ordering);

MlpWeights asWeightsFile(const SingleNetwork& network, const std::string& trainingName);

}  // namespace tarnova::mlp
