/*
 * Fits a global least-squares map from raw inputs to targets, then describes what it leaves over.
 * Pass 1 gathers per-input sums and the normal equations of that map, solved once the pass ends;
 * pass 2 rereads the patterns, subtracts the global map, normalises the inputs by the pass-1
 * statistics, writes both to the residual file and fits the residuals on squared normalised
 * inputs. NormalEquations gathers and solves each fit, and distanceWeights turns the curvature
 * coefficients into weights.
 */
#include "pln/globalmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "pln/network.h"
#include "pln/solver.h"

namespace tarnova::pln {

namespace {

// Normal equations: the lower triangle of R (full storage) and C, one row per
// output. Each element is a sum over patterns in file order; the row updates
// only vectorise across elements, never reorder a sum.
struct NormalEquations {
    NormalEquations(int N, int M)
        : size(size_t(N) + 1), R(size * size, 0.0), C(size_t(M) * size, 0.0) {}

    // q is the augmented vector with its bias 1.0 last; only j <= i of R is summed, so mirror()
    // must run before solving to fill the upper half.
    void add(const double* q, const double* targets, int M) {
        for (size_t i = 0; i < size; ++i) {
            const double qi = q[i];
            double* row = R.data() + i * size;
            for (size_t j = 0; j <= i; ++j) row[j] += qi * q[j];
        }
        for (int m = 0; m < M; ++m) {
            const double t = targets[m];
            double* row = C.data() + size_t(m) * size;
            for (size_t i = 0; i < size; ++i) row[i] += q[i] * t;
        }
    }

    void mirror() {
        for (size_t i = 0; i < size; ++i)
            for (size_t j = i + 1; j < size; ++j) R[i * size + j] = R[j * size + i];
    }

    // One solve per output; rows of the result follow the rows of C.
    std::vector<double> solveAll(int N, int M, const SolverObserver& observer) const {
        LinearSolver solver(N, observer);
        std::vector<double> result(size_t(M) * size);
        // Row m of C is the right-hand side for output m, and its weights land in row m of the M x
        // (N+1) result, bias last.
        for (int m = 0; m < M; ++m) {
            auto weights = solver.solve(R, std::span(C).subspan(size_t(m) * size, size));
            std::copy(weights.begin(), weights.end(),
                      result.begin() + std::ptrdiff_t(size_t(m) * size));
        }
        return result;
    }

    size_t size;
    std::vector<double> R;
    std::vector<double> C;
};

std::string secondReadingError(const PatternSource& patterns, size_t read, size_t expected) {
    if (patterns.failed()) return patterns.error();
    return "The pattern file " + patterns.fileName() + " gave " + std::to_string(read) +
           " patterns on its second reading instead of " + std::to_string(expected) + ".";
}

}  // namespace

std::vector<double> distanceWeights(const std::vector<double>& Q, int N, int M) {
    const size_t size = size_t(N) + 1;
    std::vector<double> w(size_t(N), 0.0);
    for (int i = 0; i < N; ++i)
        for (int m = 0; m < M; ++m) w[size_t(i)] += std::fabs(Q[size_t(m) * size + size_t(i)]);
    double total = 0.0;
    for (double value : w) total += value;
    if (total == 0.0) {
        // Nothing bends the residual: no reason to weigh one input more than another.
        std::fill(w.begin(), w.end(), 1.0);
        return w;
    }
    // Scaling makes the weights sum to N: with N=2 and sums 0.3 and 0.1, the total 0.4 gives 1.5
    // and 0.5.
    for (double& value : w) value = value * double(N) / total;
    return w;
}

Expected<GlobalStage> runGlobalMapping(PatternSource& patterns, int N, int M,
                                       ResidualFile& residual, const ToolVariant& variant,
                                       const SolverObserver& solverObserver) {
    const size_t size = size_t(N) + 1;
    std::vector<double> pattern(size_t(N + M));
    // The last element is never overwritten and serves as the bias input of the global map in both
    // passes.
    std::vector<double> augmented(size, 1.0);
    GlobalStage stage;

    // Pass 1: statistics and the normal equations of the global map.
    std::vector<double> sum(size_t(N), 0.0), sumOfSquares(size_t(N), 0.0);
    // Kept apart from the deviation, which rounding can leave slightly off zero
    // (or NaN) for an input that never changes.
    std::vector<bool> varies(size_t(N), false);
    NormalEquations global(N, M);
    while (patterns.next(pattern)) {
        const bool first = patterns.patternsRead() == 1;
        for (size_t i = 0; i < size_t(N); ++i) {
            const double x = pattern[i];
            sum[i] += x;
            sumOfSquares[i] += x * x;
            // augmented[i] still holds the previous pattern's value when x is compared, so any
            // change sets varies[i]; the first pattern is skipped because the slot holds the
            // initial 1.0.
            if (!first && x != augmented[i]) varies[i] = true;
            augmented[i] = x;
        }
        global.add(augmented.data(), pattern.data() + N, M);
    }
    if (patterns.failed()) return Error{patterns.error()};
    stage.Nv = patterns.patternsRead();
    if (stage.Nv == 0) {
        return Error{"The pattern file " + patterns.fileName() + " holds no complete pattern of " +
                     std::to_string(N + M) + " numbers (" + std::to_string(N) + " inputs and " +
                     std::to_string(M) + " outputs)."};
    }
    const double Nv = double(stage.Nv);
    stage.mu.resize(size_t(N));
    stage.sigma.resize(size_t(N));
    for (size_t i = 0; i < size_t(N); ++i) {
        stage.mu[i] = sum[i] / Nv;
        stage.sigma[i] = std::sqrt(sumOfSquares[i] / Nv - stage.mu[i] * stage.mu[i]);
        // The negated comparison also rejects a NaN deviation, since NaN > 0 is false.
        if (!varies[i] || !(stage.sigma[i] > 0.0)) {
            return Error{"Input " + std::to_string(i) + " of the pattern file " +
                         patterns.fileName() +
                         " has the same value in every pattern; a constant input cannot be "
                         "normalised. Remove that column and try again."};
        }
    }
    global.mirror();
    stage.G = global.solveAll(N, M, solverObserver);

    // Pass 2: residual targets, the residual file, and the curvature fit.
    if (auto rewound = patterns.rewind(); !rewound) return Error{rewound.error()};
    NormalEquations curvature(N, M);
    std::vector<double> z(static_cast<size_t>(N)), r(static_cast<size_t>(M)), q(size, 1.0);
    double E = 0.0;
    // Pass 2 is driven by the pass-1 count, so a file that now yields fewer patterns is an error.
    for (size_t p = 0; p < stage.Nv; ++p) {
        if (!patterns.next(pattern)) return Error{secondReadingError(patterns, p, stage.Nv)};
        for (size_t i = 0; i < size_t(N); ++i) augmented[i] = pattern[i];
        for (size_t m = 0; m < size_t(M); ++m) {
            const double* row = stage.G.data() + m * size;
            // r is the target minus the global map's prediction from the raw inputs, the part the
            // modules must still explain; E sums its square over outputs and patterns.
            r[m] = pattern[size_t(N) + m] - dotAugmented(row, augmented.data(), N);
            E += r[m] * r[m];
        }
        for (size_t i = 0; i < size_t(N); ++i) {
            z[i] = (pattern[i] - stage.mu[i]) / stage.sigma[i];
            // q holds each z_i squared with the bias 1.0 last, so the curvature fit regresses each
            // residual on squared normalised inputs.
            q[i] = z[i] * z[i];
        }
        residual.append(z.data(), r.data());
        curvature.add(q.data(), r.data(), M);
    }
    // The residual file is rewound so later passes read it from its first pattern; a failure there
    // becomes the stage's error.
    if (auto written = residual.rewind(); !written) return Error{written.error()};
    curvature.mirror();
    stage.w = distanceWeights(curvature.solveAll(N, M, solverObserver), N, M);
    if (variant.unitDistanceWeights) std::fill(stage.w.begin(), stage.w.end(), 1.0);

    // E.g. E = 5.0 over Nv = 100 patterns gives an error of 0.05.
    stage.error = E / Nv;
    std::printf("After Gloabal mapping the Total Error is: %f", stage.error);
    return stage;
}

}  // namespace tarnova::pln
