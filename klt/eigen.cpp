#include "klt/eigen.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/random.h"
#include "klt/rowkernels.h"

namespace tarnova::klt {

namespace {

double dot(const double* u, const double* v, size_t n) {
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += u[i] * v[i];
    return sum;
}

double length(const std::vector<double>& v) { return std::sqrt(dot(v.data(), v.data(), v.size())); }

void divide(std::vector<double>& target, const std::vector<double>& source, double divisor) {
    for (size_t i = 0; i < source.size(); ++i) target[i] = source[i] / divisor;
}

struct PowerResult {
    std::vector<double> x;
    double lambda = 0.0;
};

// Eigenvector k by power iteration, with the eigenvectors found so far (stored
// one after another in `found`) removed from every iterate.
Expected<PowerResult> deflatedPowerIteration(std::span<const double> a, size_t n, size_t k,
                                             const std::vector<double>& found,
                                             StartVectorGenerator& draws, int cap) {
    std::vector<double> x(n), w(n);
    double startLength = 0.0;
    do {
        // Each attempt discards k*n draws and takes the next n; a start shorter than
        // kZeroEigenvalue is drawn again.
        for (size_t i = 0; i < k * n; ++i) draws.next();
        for (size_t i = 0; i < n; ++i) x[i] = double(draws.next());
        startLength = length(x);
    } while (startLength < kZeroEigenvalue);
    divide(w, x, startLength);
    x = w;  // should the first deflation leave nothing, x is still a unit vector

    double lambda = 0.0, previous = 0.5, change = 0.0, relative = 0.0;
    int products = 0;
    for (;;) {
        // Deflation is repeated on every iterate, not only on the start, since rounding in each
        // product brings back components along the found vectors.
        for (size_t q = 0; q < k; ++q) {
            const double* axis = found.data() + q * n;
            subtractMultiple(w.data(), dot(w.data(), axis, n), axis, n);
        }
        const double size = length(w);
        // If nothing is left after deflation, the search ends with the last unit x and the last
        // lambda, which is 0 if no product was formed.
        if (size < kZeroEigenvalue) break;
        divide(x, w, size);
        // Convergence needs more than nine products, and both the absolute and the relative change
        // of lambda at or below 1e-6.
        if (products > 9 && change <= 1e-6 && relative <= 1e-6) break;
        if (products == cap) {
            return Error{"The power iteration for eigenvector " + std::to_string(k + 1) +
                         " has not converged after " + std::to_string(cap) +
                         " steps (the matrix may have two dominant eigenvalues of equal size "
                         "and opposite sign, or values too large for the convergence test)."};
        }
        ++products;
        multiplySymmetric(a.data(), x.data(), w.data(), n);
        lambda = dot(x.data(), w.data(), n);
        if (std::fabs(lambda) >= kZeroEigenvalue) {
            change = std::fabs(lambda - previous);
            relative = change / std::fabs(lambda);
            previous = lambda;
        } else {
            // A near-zero Rayleigh value is recorded as exactly 0 and w is reset to x, so both
            // changes stay 0 and the loop ends after its tenth product with lambda 0.
            // decomposeSymmetric then skips refinement.
            lambda = change = relative = 0.0;
            w = x;
        }
    }
    return PowerResult{std::move(x), lambda};
}

// LU factors of A - lambda*I, computed in place with unit lower triangle and
// partial pivoting, and the refinement of an eigenvector by inverse iteration.
class ShiftedInverseIteration {
  public:
    ShiftedInverseIteration(std::span<const double> a, size_t n, double lambda)
        : n_(n), b_(a.begin(), a.end()), pivot_(n) {
        for (size_t i = 0; i < n; ++i) at(i, i) -= lambda;
    }

    // False when a pivot vanishes: lambda is then an eigenvalue to working
    // accuracy and the factors are unusable.
    bool factor() {
        for (size_t i = 0; i < n_; ++i) {
            size_t best = i;
            for (size_t j = i + 1; j < n_; ++j)
                if (std::fabs(at(j, i)) > std::fabs(at(best, i))) best = j;
            pivot_[i] = best;
            // Whole rows are exchanged, the stored multipliers included, so solve can apply the
            // exchanges to the right-hand side in step order.
            if (best != i)
                for (size_t m = 0; m < n_; ++m) std::swap(at(i, m), at(best, m));
            if (std::fabs(at(i, i)) < kZeroEigenvalue) return false;
            const double* pivotRow = &at(i, 0);
            for (size_t j = i + 1; j < n_; ++j) {
                double* row = &at(j, 0);
                // The multiplier replaces the eliminated entry, building the unit lower factor
                // below the diagonal and the upper factor on and above it.
                row[i] /= pivotRow[i];
                const double factor = row[i];
                for (size_t m = i + 1; m < n_; ++m) row[m] -= factor * pivotRow[m];
            }
        }
        return true;
    }

    // Refines x in place; `mu` enters as the previous refinement's value and
    // leaves as this one's (mu ~ 1/(e - lambda)).
    Status refine(std::vector<double>& x, double& mu) const {
        std::vector<double> old(n_);
        for (int step = 1;; ++step) {
            const double previous = mu;
            old = x;
            solve(x);
            // x now solves (A - lambda I) x = old with old of unit length. The first step of each
            // pair compares this product with the mu left by the previous pair.
            mu = dot(x.data(), old.data(), n_);
            const double relative = std::fabs(mu - previous) / std::fabs(mu);
            divide(x, x, length(x));
            if (step > kInverseIterationCap)
                return Error{"terative 2000 times? Stride any dey to exit."};
            // Written as !(relative > 1e-6) so that a NaN change, as when mu is 0, also stops the
            // loop.
            if (!(relative > 1e-6)) return success();
        }
    }

  private:
    double& at(size_t i, size_t j) { return b_[i * n_ + j]; }
    double at(size_t i, size_t j) const { return b_[i * n_ + j]; }

    // x = B^-1 x with the recorded row exchanges applied in order.
    void solve(std::vector<double>& x) const {
        for (size_t i = 0; i < n_; ++i) std::swap(x[i], x[pivot_[i]]);
        for (size_t i = 0; i < n_; ++i)
            for (size_t j = 0; j < i; ++j) x[i] -= at(i, j) * x[j];
        for (size_t i = n_; i-- > 0;) {
            for (size_t j = i + 1; j < n_; ++j) x[i] -= at(i, j) * x[j];
            x[i] /= at(i, i);
        }
    }

    size_t n_;
    std::vector<double> b_;
    std::vector<size_t> pivot_;
};

}  // namespace

Expected<EigenDecomposition> decomposeSymmetric(std::span<const double> a, size_t n,
                                                int powerIterationCap) {
    EigenDecomposition result;
    result.n = n;
    result.values.assign(n, 0.0);
    result.vectors.assign(n * n, 0.0);
    result.roots.assign(n, 0.0);

    StartVectorGenerator draws;
    std::vector<double> found;  // eigenvectors found so far, one after another
    found.reserve(n * n);
    double mu = 0.0;  // carried from one refinement to the next
    for (size_t k = 0; k < n; ++k) {
        auto power = deflatedPowerIteration(a, n, k, found, draws, powerIterationCap);
        if (!power) return Error{power.error()};
        std::vector<double>& x = power->x;
        const double lambda = power->lambda;

        double e = 0.0;
        // lambda == 0 means the power iteration found nothing left, so the pair keeps e = 0 and
        // its unrefined vector.
        if (lambda != 0.0) {
            ShiftedInverseIteration inverse(a, n, lambda);
            double refined = 0.0;
            if (inverse.factor()) {
                if (auto done = inverse.refine(x, mu); !done) return Error{done.error()};
                refined = mu;
            }
            // Example: lambda = 2 and refined = 1000 give e = 2.001. A factorization that failed
            // leaves refined at 0 and gives e = lambda. A nonzero refined no larger than
            // kZeroEigenvalue in size leaves e at 0.
            if (std::fabs(refined) > kZeroEigenvalue) {
                e = lambda + 1.0 / refined;
            } else if (refined == 0.0) {
                e = lambda;
            }
        }
        result.values[k] = e;
        if (std::fabs(e) > kZeroEigenvalue) ++result.rank;
        for (size_t i = 0; i < n; ++i) result.vectors[i * n + k] = x[i];
        found.insert(found.end(), x.begin(), x.end());
    }

    for (size_t k = 0; k < n; ++k) {
        const double e = result.values[k];
        if (e < -kZeroEigenvalue) ++result.negativeValues;
        // Roots are taken by position: only entries among the first rank that have a positive e
        // get one, and the rest stay 0 from the assign above.
        if (k < result.rank && e > 0.0) result.roots[k] = std::sqrt(e);
    }
    return result;
}

}  // namespace tarnova::klt
