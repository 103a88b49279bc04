#include "funclink/training.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "funclink/error.h"
#include "funclink/kernels.h"
#include "funclink/terms.h"

namespace tarnova::funclink {

namespace {

std::string megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", bytes / (1024.0 * 1024.0));
    return text;
}

double physicalMemoryBytes() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0.0;
    return static_cast<double>(pages) * static_cast<double>(pageSize);
}

double dot(std::span<const double> a, std::span<const double> b) {
    double sum = 0.0;
    for (size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
    return sum;
}

// Conjugate gradient on R w = c for one output. `previousEnergy` is the gradient
// energy G of the last iteration, carried over from the output before.
// Not the MLP's or the PLN's conjugate gradients: one run of (M+1)L+1 iterations
// per output with no restart, the energy carried over from one output to the
// next, products taken by rows, and an end at a zero gradient. The MLP's routine
// runs two passes of at most n from the caller's weights and reads A by columns;
// the PLN's runs two fixed passes from seeded weights with 1e-20 added to its
// denominators. Sharing one would change the bits of every network.
void solveOutput(const Correlations& correlations, std::span<const double> c, std::span<double> w,
                 long iterations, double& previousEnergy) {
    const size_t L = correlations.terms;
    const double* R = correlations.R.data();
    std::vector<double> g(L), p(L, 0.0), Rp(L);
    for (long iteration = 0; iteration < iterations; ++iteration) {
        multiplyByRows(R, L, w.data(), g.data());
        for (size_t k = 0; k < L; ++k) g[k] = 2.0 * g[k] - 2.0 * c[k];

        const double energy = dot(g, g);
        // A zero gradient: w already solves the equations, and another step
        // would divide zero by zero.
        if (energy == 0.0) return;
        // p is zero when an output starts, so its first direction is -g whatever
        // the energy carried over from the output before; taking beta = 0 there
        // keeps a tiny carried-over energy from turning 0 into NaN.
        const double beta = iteration == 0 ? 0.0 : energy / previousEnergy;
        previousEnergy = energy;
        for (size_t k = 0; k < L; ++k) p[k] = beta * p[k] - g[k];

        const double B1 = -0.5 * dot(p, g);
        multiplyByRows(R, L, p.data(), Rp.data());
        const double B2 = dot(p, Rp);
        const double step = B1 / B2;
        // R is positive semi-definite: B2 is zero (or below zero by rounding) only
        // along a direction in which R vanishes, as with constant or duplicated
        // inputs. No step along it makes sense; keep the weights reached.
        if (!(B2 > 0.0) || !std::isfinite(step)) return;
        for (size_t k = 0; k < L; ++k) w[k] = w[k] + step * p[k];
    }
}

}  // namespace

Status checkTrainingMemory(int inputs, int outputs, int degree, size_t terms) {
    const double L = static_cast<double>(terms);
    const double matrixBytes = L * L * sizeof(double);
    const double totalBytes = matrixBytes + 2.0 * outputs * L * sizeof(double);
    const double physical = physicalMemoryBytes();
    const double limit = physical > 0.0
                             ? std::min(physical, static_cast<double>(kMaxCorrelationBytes))
                             : static_cast<double>(kMaxCorrelationBytes);
    if (totalBytes > limit) {
        return Error{"A degree-" + std::to_string(degree) + " network on " +
                     std::to_string(inputs) + " inputs has " + std::to_string(terms) +
                     " terms; its autocorrelation matrix needs " + megabytes(matrixBytes) +
                     ", more than the " + megabytes(limit) +
                     " this tool allows. Choose fewer inputs or a lower degree."};
    }
    return success();
}

Expected<Correlations> accumulateCorrelations(PatternSource& reader, int inputs, int outputs,
                                              int degree, size_t terms) {
    const size_t N = static_cast<size_t>(inputs);
    const size_t M = static_cast<size_t>(outputs);
    const size_t L = terms;
    Correlations result;
    result.terms = L;
    result.R.assign(L * L, 0.0);
    result.C.assign(M * L, 0.0);

    std::vector<float> pattern(N + M);
    std::vector<float> termsOfPattern(L);
    std::vector<double> block(kThreadedPatterns * L);
    size_t inBlock = 0;
    while (reader.next(std::span<float>(pattern))) {
        expandTerms<float>(std::span<const float>(pattern).first(N), degree, termsOfPattern);
        double* X = block.data() + inBlock * L;
        for (size_t b = 0; b < L; ++b) {
            if (!std::isfinite(termsOfPattern[b])) {
                return Error{"Pattern " + std::to_string(reader.patternsRead()) + " of " +
                             reader.fileName() + " has inputs too large for a degree-" +
                             std::to_string(degree) + " expansion in single precision."};
            }
            X[b] = termsOfPattern[b];
        }
        for (size_t i = 0; i < M; ++i) {
            const double target = pattern[N + i];
            double* Ci = result.C.data() + i * L;
            for (size_t b = 0; b < L; ++b) Ci[b] += target * X[b];
        }
        if (++inBlock == kThreadedPatterns) {
            addOuterProducts(result.R.data(), L, block.data(), inBlock);
            inBlock = 0;
        }
    }
    if (reader.failed()) return Error{reader.error()};
    if (inBlock > 0) addOuterProducts(result.R.data(), L, block.data(), inBlock);

    result.patterns = reader.patternsRead();
    if (result.patterns == 0) return noCompletePattern(reader, N, M);
    const double P = static_cast<double>(result.patterns);
    for (size_t a = 0; a < L; ++a) {
        for (size_t b = 0; b <= a; ++b) {
            result.R[a * L + b] /= P;
            result.R[b * L + a] = result.R[a * L + b];
        }
    }
    for (double& value : result.C) value /= P;
    return result;
}

void drawInitialWeights(Network& network, UniformGenerator& uniform) {
    for (int i = 0; i < network.outputs; ++i) {
        std::span<double> row = network.row(i);
        row[network.terms - 1] = gaussian(uniform, 0.0, 0.5, kFullTwoPi);
        for (size_t j = 0; j + 1 < network.terms; ++j)
            row[j] = gaussian(uniform, 0.0, 0.5, kFullTwoPi);
    }
}

Expected<TrainedNetwork> trainNetwork(PatternSource& patterns, std::string trainingFile, int inputs,
                                      int outputs, int degree, size_t terms,
                                      const SolveProgress& progress) {
    TrainedNetwork trained{
        Network::ofSizes(std::move(trainingFile), inputs, outputs, degree, terms), 0.0};
    UniformGenerator uniform = trainingGenerator();
    drawInitialWeights(trained.network, uniform);
    {
        auto correlations = accumulateCorrelations(patterns, inputs, outputs, degree, terms);
        if (!correlations) return Error{correlations.error()};
        solveNormalEquations(*correlations, trained.network, progress);
    }
    if (auto rewound = patterns.rewind(); !rewound) return Error{rewound.error()};
    auto error = meanSquaredError<float>(patterns, trained.network);
    if (!error) return Error{error.error()};
    trained.error = *error;
    return trained;
}

void solveNormalEquations(const Correlations& correlations, Network& network,
                          const SolveProgress& progress) {
    const size_t L = correlations.terms;
    const long iterations = static_cast<long>((network.outputs + 1) * L + 1);
    double previousEnergy = 1.0;
    for (int i = 0; i < network.outputs; ++i) {
        if (progress) progress(i);
        std::span<const double> c(correlations.C.data() + static_cast<size_t>(i) * L, L);
        solveOutput(correlations, c, network.row(i), iterations, previousEnergy);
    }
}

}  // namespace tarnova::funclink
