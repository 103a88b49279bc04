// The two products that take polynet's time: the autocorrelation sum over the
// patterns and the product of R with a vector in every conjugate-gradient step.
// Both keep the order of every sum of the plain loops, so their results are
// those of the plain loops bit for bit.
#pragma once

#include <cstddef>

namespace tarnova::funclink {

// Patterns whose outer products are added to R together: each row of R is then
// loaded once per block instead of once per pattern, and every element still
// receives its terms in pattern order.
inline constexpr size_t kPatternBlock = 16;

// Patterns handed to the threads at once: each adds them to its rows of R in
// blocks of kPatternBlock.
inline constexpr size_t kThreadedPatterns = 4 * kPatternBlock;

// Adds the outer products of `count` term vectors (consecutive runs of L doubles
// in `terms`, in pattern order) to the lower triangle of R (L x L, row-major):
// R[a][b] += x_a x_b for b <= a, pattern after pattern. The rows of R are shared
// among the threads.
void addOuterProducts(double* R, size_t L, const double* terms, size_t count);

// out[k] = sum over j of v[j] * R[j][k], each sum taken in order of j; the
// outputs k are shared among the threads.
void multiplyByRows(const double* R, size_t L, const double* v, double* out);

}  // namespace tarnova::funclink
