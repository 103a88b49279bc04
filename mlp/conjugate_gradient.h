// The conjugate gradient routine that OWO and HWO share.
//
// Minimises f(w) = w'Aw - 2c'w for a symmetric n x n matrix A (row-major) from
// the given start w, in two passes of at most n iterations each, each pass
// starting from a zero direction. It ends early when the direction is exactly
// zero. A step along a direction on which A has no positive curvature would
// divide by zero or climb; the routine ends there instead, so that no NaN or
// infinity reaches the weights.
//
// Not shared with the PLN solver or the functional link solver: this one starts
// from the caller's weights, takes the gradient as 2(A'w - c) with A read by
// columns, stops at a zero direction or a non-positive curvature, and adds no
// constant to its denominators; the others differ in iteration counts, starts,
// safeguards and summation order, and each network's results depend on its own.
#pragma once

#include <span>

namespace tarnova::mlp {

void solveConjugateGradient(std::span<const double> A, std::span<const double> c,
                            std::span<double> w);

}  // namespace tarnova::mlp
