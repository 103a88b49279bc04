/*
 * Minimises v'Rv - 2v'c by linear conjugate gradients. solve draws the starting weights, calls
 * runPass twice and compares the objective after each pass. The weights, gradient, direction and
 * curvature live in member buffers of n+1 values that runPass and objective share. The weights
 * carry over from the first pass into the second, while the direction restarts at zero in each
 * pass. rowCombination supplies both products with R.
 */
#include "pln/solver.h"

#include <algorithm>

#include "common/random.h"

namespace tarnova::pln {

namespace {

// out[j] = sum over k of x[k] * M[k][j], each sum taken in the order k = 0, 1, ...
// Done row by row (an axpy per row), which keeps that order and vectorises.
void rowCombination(std::span<const double> M, std::span<const double> x, std::span<double> out) {
    // The size comes from x, so M must hold size*size values laid out row-major; with the solver's
    // buffers that is (n+1)^2.
    const size_t size = x.size();
    std::fill(out.begin(), out.end(), 0.0);
    for (size_t k = 0; k < size; ++k) {
        const double scale = x[k];
        const double* row = M.data() + k * size;
        double* target = out.data();
        for (size_t j = 0; j < size; ++j) target[j] += scale * row[j];
    }
}

}  // namespace

LinearSolver::LinearSolver(int n, SolverObserver observer)
    : n_(n),
      observer_(std::move(observer)),
      weights_(size_t(n) + 1),
      saved_(size_t(n) + 1),
      gradient_(size_t(n) + 1),
      direction_(size_t(n) + 1),
      curvature_(size_t(n) + 1) {}

std::span<const double> LinearSolver::solve(std::span<const double> R, std::span<const double> c) {
    UniformGenerator uniform = plnGenerator();
    // Every solve starts again from fresh deviates, so no weights from an earlier solve leak into
    // this one.
    for (double& v : weights_) v = gaussian(uniform, kInitialMean, kInitialDeviation, kStoredTwoPi);

    runPass(R, c);
    const double first = objective(R, c);
    // The second pass starts from the first pass's end point rather than from new random weights,
    // so it refines that result.
    saved_ = weights_;
    runPass(R, c);
    const double second = objective(R, c);
    // Written as a negated test so that a NaN in the second objective restores the first pass.
    // Example: first = -3, second = -2 gives 4 <= 9, so the second pass is kept even though its
    // objective is higher.
    if (!(second * second <= first * first)) weights_ = saved_;
    return weights_;
}

void LinearSolver::runPass(std::span<const double> R, std::span<const double> c) {
    const size_t size = weights_.size();
    // With a zero direction, the first beta multiplies nothing, so the first step is plain
    // steepest descent along -g.
    double previous = 1.0;
    std::fill(direction_.begin(), direction_.end(), 0.0);
    for (int iteration = 0; iteration < n_ + 2; ++iteration) {
        // g = Rv - c, which is half the gradient of E.
        rowCombination(R, weights_, gradient_);
        double squared = 0.0;
        for (size_t j = 0; j < size; ++j) {
            gradient_[j] -= c[j];
            squared += gradient_[j] * gradient_[j];
        }

        if (previous == 0.0 && observer_.zeroPreviousGradient) observer_.zeroPreviousGradient();
        // Fletcher-Reeves ratio |g_new|^2 / |g_old|^2.
        const double beta = squared / (previous + kEpsilon);
        previous = squared;
        for (size_t j = 0; j < size; ++j) direction_[j] = beta * direction_[j] - gradient_[j];

        double numerator = 0.0;
        for (size_t j = 0; j < size; ++j) numerator += direction_[j] * gradient_[j];
        rowCombination(R, direction_, curvature_);
        double denominator = 0.0;
        for (size_t j = 0; j < size; ++j) denominator += direction_[j] * curvature_[j];

        if (denominator == 0.0 && observer_.zeroCurvature) observer_.zeroCurvature();
        // alpha = -d'g / d'Rd is the exact minimum of the quadratic along d.
        const double alpha = -numerator / (denominator + kEpsilon);
        for (size_t j = 0; j < size; ++j) weights_[j] += alpha * direction_[j];
    }
}

// Sums w_j(sum_k R_jk w_k - 2c_j), which is v'Rv - 2v'c read row by row.
double LinearSolver::objective(std::span<const double> R, std::span<const double> c) const {
    const size_t size = weights_.size();
    double E = 0.0;
    for (size_t j = 0; j < size; ++j) {
        E += -2.0 * weights_[j] * c[j];
        const double* row = R.data() + j * size;
        for (size_t k = 0; k < size; ++k) E += weights_[j] * weights_[k] * row[k];
    }
    return E;
}

}  // namespace tarnova::pln
