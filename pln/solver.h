// The least-squares solver of the piecewise linear networks: linear conjugate
// gradients in two passes of n+2 iterations from small random weights.
//
// solve(R, c, n) minimises E(v) = v'Rv - 2v'c for a symmetric (n+1)x(n+1) matrix R
// (rows of n+1 values, row-major) and a vector c of n+1 values, so the result
// approximates R^-1 c. R and c may be raw sums over patterns. There is no
// convergence test: both passes always run n+2 iterations, and the pass whose
// objective is smaller in magnitude (E2^2 <= E1^2 keeps the second) wins.
//
// The uniform generator is seeded afresh for every solve, so two solves of the
// same size start from the same weights and every run repeats bit for bit. A
// zero denominator is told to the observer and the solve goes on: the small
// constant added to both denominators keeps every division finite.
//
// Not shared with the MLP's or the functional link network's conjugate
// gradients: this one restarts from seeded Gaussian weights, runs two fixed
// passes of n+2 iterations with no convergence test, adds 1e-20 to both
// denominators, and keeps the pass with the smaller |E|. The MLP's stops at a
// zero direction and starts from the caller's weights; the functional link
// network's runs (M+1)L+1 iterations once and carries its energy between outputs.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace tarnova::pln {

// Told of every zero denominator as the solve meets it; the tools print a line
// for each ("b1denominator = 0.0 . ...", "b2denominator = 0.0 . ...").
struct SolverObserver {
    std::function<void()> zeroPreviousGradient;  // beta's denominator, |g|^2 of the last step
    std::function<void()> zeroCurvature;         // alpha's denominator, d'Rd
};

class LinearSolver {
  public:
    // Initial weights: Gaussian deviates of this mean and deviation.
    static constexpr double kInitialMean = 0.0;
    static constexpr double kInitialDeviation = 0.01;
    static constexpr double kEpsilon = 1e-20;

    // `n` is the number of inputs; vectors have n+1 values (the bias last).
    explicit LinearSolver(int n, SolverObserver observer = {});

    // Returns the n+1 weights; the span stays valid until the next solve.
    // R must be symmetric: the curvature along the search direction is
    // accumulated by rows of R, which equals the column form only then.
    std::span<const double> solve(std::span<const double> R, std::span<const double> c);

    int size() const { return n_; }

  private:
    void runPass(std::span<const double> R, std::span<const double> c);
    double objective(std::span<const double> R, std::span<const double> c) const;

    int n_;
    SolverObserver observer_;
    std::vector<double> weights_;
    std::vector<double> saved_;
    std::vector<double> gradient_;
    std::vector<double> direction_;
    std::vector<double> curvature_;  // R times the search direction
};

}  // namespace tarnova::pln
