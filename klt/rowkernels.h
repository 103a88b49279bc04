// The products the eigen solver repeats thousands of times per eigenvector,
// written as updates of whole rows: each output still sums its terms in the
// order of the plain loops, and the row updates vectorise.
#pragma once

#include <cstddef>

namespace tarnova::klt {

// w = A x for a symmetric n x n matrix A (row-major): w[i] sums A[i][j] * x[j]
// over j in ascending order, the terms taken from row j (equal to column j).
// Blocks of up to 128 outputs stay in registers while the rows stream past; a
// large matrix has its outputs shared among the threads.
void multiplySymmetric(const double* a, const double* x, double* w, size_t n);

// w -= s * v
void subtractMultiple(double* w, double s, const double* v, size_t n);

}  // namespace tarnova::klt
