// Training of a functional link network: a least-squares fit of a linear map from
// the term vector (funclink/terms.h) to the desired outputs.
//
// One pass over the pattern file forms the autocorrelation R of the term vectors
// and their cross-correlation C with the desired outputs; then the normal
// equations R w = c of each output are solved by linear conjugate gradient with
// exact line search, starting from Gaussian random weights.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "common/expected.h"
#include "common/patterns.h"
#include "common/random.h"
#include "funclink/network.h"

namespace tarnova::funclink {

// The largest autocorrelation matrix polynet builds: beyond it the solve would
// run for days even where memory allows it.
inline constexpr size_t kMaxCorrelationBytes = size_t(2) << 30;

// Refuses a network whose R (L*L doubles), C and W would not fit in memory; the
// message gives the size.
Status checkTrainingMemory(int inputs, int outputs, int degree, size_t terms);

struct Correlations {
    size_t terms = 0;       // L
    size_t patterns = 0;    // P
    std::vector<double> R;  // L x L, row-major, symmetric
    std::vector<double> C;  // M x L, row-major
};

// One pass over `reader` (patterns of N inputs and M desired outputs, read in
// single precision): R[a][b] = (1/P) sum X_a X_b, C[i][b] = (1/P) sum t_i X_b,
// each sum taken in pattern order, the products in double precision. Fails on
// unreadable data, on a file without patterns, and when a term overflows.
Expected<Correlations> accumulateCorrelations(PatternSource& reader, int inputs, int outputs,
                                              int degree, size_t terms);

// The solver's starting point: for each output in turn, first the constant-term
// weight, then the others in term order, each a Gaussian deviate (mean 0,
// deviation 0.5).
void drawInitialWeights(Network& network, UniformGenerator& uniform);

// Called before each output is solved, with the output's number (from 0).
using SolveProgress = std::function<void(int output)>;

// Solves R w = c for every output by conjugate gradient, (M+1)*L + 1 iterations
// each, starting from the weights in `network`. An output whose step has no
// positive curvature (a zero gradient, or a direction along which R vanishes)
// keeps the weights it has reached.
void solveNormalEquations(const Correlations& correlations, Network& network,
                          const SolveProgress& progress = {});

struct TrainedNetwork {
    Network network;
    double error = 0.0;  // total mean squared error on the training patterns (single precision)
};

// polynet's training on `patterns` (N inputs, then M desired outputs, delivered
// in single precision): random start, correlations, the solve, then the error
// over a second pass. `trainingFile` becomes the weights file's first line; the
// sizes must have passed checkNetworkSizes and `terms` be their termCount.
Expected<TrainedNetwork> trainNetwork(PatternSource& patterns, std::string trainingFile, int inputs,
                                      int outputs, int degree, size_t terms,
                                      const SolveProgress& progress = {});

}  // namespace tarnova::funclink
