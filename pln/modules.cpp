/*
 * Trains the modules of a piecewise linear network over the residual file. fit() zeroes the sums
 * of the modules in use, runs accumulate() for each pattern, solves every module's maps, then
 * measureErrors() rereads the file to tally errors and fill either P or the fit file. deleteOne()
 * picks a module by its row of P. Per-module arrays are sized for the capacity, and only the first
 * count() slots are meaningful.
 */
#include "pln/modules.h"

#include <algorithm>
#include <limits>

#include "pln/solver.h"

namespace tarnova::pln {

// capacity_ follows from the center storage, not from clusters.count: 36 center values with N=3
// give room for 12 modules. augmented_ starts at 1.0 so its last element is the bias.
PlnModules::PlnModules(const ToolVariant& variant, int M, size_t Nv, std::vector<double> w,
                       Clusters clusters, SolverObserver solverObserver)
    : variant_(variant),
      solverObserver_(std::move(solverObserver)),
      N_(clusters.N),
      M_(M),
      row_(size_t(clusters.N) + 1),
      capacity_(clusters.centers.size() / size_t(clusters.N)),
      Nv_(Nv),
      w_(std::move(w)),
      clusters_(std::move(clusters)),
      A_(capacity_ * row_ * row_, 0.0),
      B_(capacity_ * size_t(M) * row_, 0.0),
      W_(capacity_ * size_t(M) * row_, 0.0),
      members_(capacity_, 0),
      errors_(capacity_, 0.0),
      radii_(capacity_, 0.0),
      P_(capacity_ * capacity_, 0.0),
      augmented_(row_, 1.0) {}

// Pass A for one pattern: nearest module, its radius and its sums.
void PlnModules::accumulate(const double* pattern) {
    // Only N values are copied, leaving augmented_[N] at 1.0, so z is the augmented vector.
    std::copy_n(pattern, N_, augmented_.begin());
    const double* z = augmented_.data();
    const double* r = pattern + N_;
    double D = 0.0;
    const int a = nearestModule(z, clusters_.centers.data(), w_.data(), count(), N_, &D);
    ++members_[size_t(a)];
    radii_[size_t(a)] = std::max(radii_[size_t(a)], D);
    double* A = sums(a);
    for (size_t i = 0; i < row_; ++i) {
        const double zi = z[i];
        double* row = A + i * row_;
        // Both halves of the square block are summed, so no mirroring step is needed before
        // solving.
        for (size_t j = 0; j < row_; ++j) row[j] += zi * z[j];
    }
    double* B = targetSums(a);
    for (int m = 0; m < M_; ++m) {
        const double rm = r[m];
        double* row = B + size_t(m) * row_;
        for (size_t i = 0; i < row_; ++i) row[i] += rm * z[i];
    }
}

void PlnModules::solveMaps() {
    LinearSolver solver(N_, solverObserver_);
    for (int k = 0; k < count(); ++k) {
        const size_t n = members_[size_t(k)];
        double* W = W_.data() + mapOffset(k, 0);
        // A module without patterns gets a zero map and no solve, since its sums are all zero.
        if (n == 0) {
            std::fill_n(W, size_t(M_) * row_, 0.0);
            continue;
        }
        double* A = sums(k);
        double* B = targetSums(k);
        // Both sides of each system are divided by the same n, in place; fit() rebuilds the sums
        // before the next solve.
        if (variant_.divideModuleSums) {
            const double divisor = double(n);
            for (size_t e = 0; e < sumsSize(); ++e) A[e] /= divisor;
            for (size_t e = 0; e < size_t(M_) * row_; ++e) B[e] /= divisor;
        }
        for (int m = 0; m < M_; ++m) {
            auto weights = solver.solve(std::span<const double>(A, sumsSize()),
                                        std::span<const double>(B + size_t(m) * row_, row_));
            std::copy(weights.begin(), weights.end(), W + size_t(m) * row_);
        }
    }
}

double PlnModules::outputError(int k, const double* z, const double* r) const {
    double error = 0.0;
    for (int m = 0; m < M_; ++m) {
        const double difference = r[m] - dotAugmented(map(k, m), z, N_);
        error += difference * difference;
    }
    return error;
}

// Pass B: errors in the nearest and second-nearest modules, and the pair rule.
Status PlnModules::measureErrors(ResidualFile& residual, FitFile* fitFile) {
    std::fill(members_.begin(), members_.end(), 0);
    std::fill(errors_.begin(), errors_.end(), 0.0);
    std::fill(P_.begin(), P_.end(), 0.0);
    if (fitFile) {
        if (auto restarted = fitFile->restart(); !restarted) return restarted;
    }
    const int modules = count();
    auto read = residual.forEach(Nv_, [&](const double* pattern) {
        std::copy_n(pattern, N_, augmented_.begin());
        const double* z = augmented_.data();
        const double* r = pattern + N_;
        int a = 0, b = 0;
        double best = std::numeric_limits<double>::infinity(), second = best;
        for (int k = 0; k < modules; ++k) {
            const double D = weightedDistance(z, clusters_.center(k), w_.data(), N_);
            // An equal distance makes the later module nearest and demotes the old nearest to
            // second. For distances 2, 1, 3 this gives a=1 (best 1) and b=0 (second 2).
            if (D <= best) {
                second = best;
                b = a;
                best = D;
                a = k;
            }
            if (best < D && D <= second) {
                second = D;
                b = k;
            }
        }
        // a and b stay equal only when a single module is in use or no distance compares, so e2
        // then equals e1.
        if (b == a) std::printf("\n");
        ++members_[size_t(a)];
        const double e1 = outputError(a, z, r);
        const double e2 = outputError(b, z, r);
        errors_[size_t(a)] += e1;
        switch (variant_.pairRule) {
            case PairRule::OwnAndSecond:
                P_[size_t(a) * capacity_ + size_t(b)] += e1 + e2;
                break;
            case PairRule::MovedToSecond:
                P_[size_t(a) * capacity_ + size_t(b)] += e2;
                break;
            case PairRule::FitFile:
                fitFile->record(pattern, a, b, e1, e2);
                break;
        }
    });
    if (!read) return read;
    // Adding every other module's own error makes row i sum to the total error if module i's
    // patterns moved to their second-nearest modules and the rest stayed; the diagonal is cleared.
    if (variant_.pairRule == PairRule::MovedToSecond) {
        for (int i = 0; i < modules; ++i) {
            for (int j = 0; j < modules; ++j) {
                if (i != j) P_[size_t(i) * capacity_ + size_t(j)] += errors_[size_t(j)];
            }
            P_[size_t(i) * capacity_ + size_t(i)] = 0.0;
        }
    }
    return success();
}

Status PlnModules::fit(ResidualFile& residual, FitFile* fitFile, std::FILE* log) {
    std::fill_n(A_.begin(), size_t(count()) * sumsSize(), 0.0);
    std::fill_n(B_.begin(), size_t(count()) * size_t(M_) * row_, 0.0);
    std::fill_n(members_.begin(), count(), 0);
    std::fill_n(radii_.begin(), count(), 0.0);
    auto read = residual.forEach(Nv_, [&](const double* pattern) { accumulate(pattern); });
    if (!read) return read;
    solveMaps();
    if (auto measured = measureErrors(residual, fitFile); !measured) return measured;
    // Under the fit-file rule the errors are not totalled here; the caller reads the fit file back
    // instead.
    if (variant_.pairRule == PairRule::FitFile) return success();

    total_ = 0.0;
    for (int k = 0; k < count(); ++k) total_ += errors_[size_t(k)];
    // savedTotal_ outlives deleteOne(), which clears total_, and is the baseline that the deletion
    // costs are measured against.
    savedTotal_ = total_;
    std::printf("\nTotal MS Error :  %lf\n", mse());
    if (variant_.writeFitLine && log) std::fprintf(log, "%d %lf\n", count(), mse());
    return success();
}

void PlnModules::deleteOne() {
    const int modules = count();
    int doomed = 0;
    double best = 0.0;
    for (int i = 0; i < modules; ++i) {
        double cost = 0.0;
        for (int j = 0; j < modules; ++j) cost += pairError(i, j);
        // Costs of 5.2 and 4.9 against a total of 4.5 give excesses of 0.7 and 0.4, so module 1
        // goes. i == 0 seeds best, and the strict < keeps the first of equal excesses.
        const double excess = cost - savedTotal_;
        if (i == 0 || excess < best) {
            best = excess;
            doomed = i;
        }
    }
    total_ = 0.0;
    if (variant_.zeroSumsBeforeDeletion) {
        std::fill(A_.begin(), A_.end(), 0.0);
        std::fill(B_.begin(), B_.end(), 0.0);
    }
    const int last = modules - 1;
    // The last slot's center and sums fill the doomed slot; when the doomed module is the last
    // one, decrementing the count alone removes it.
    if (doomed != last) {
        std::copy_n(clusters_.center(last), N_, clusters_.center(doomed));
        std::copy_n(sums(last), sumsSize(), sums(doomed));
        std::copy_n(targetSums(last), size_t(M_) * row_, targetSums(doomed));
    }
    --clusters_.count;
}

Status PlnModules::recountFromFitFile(FitFile& fitFile) {
    std::fill(members_.begin(), members_.end(), 0);
    std::fill(errors_.begin(), errors_.end(), 0.0);
    bool inRange = true;
    auto read = fitFile.readBack(Nv_, [&](int nearest, double ownError) {
        // A line naming a missing module is skipped and flagged, and reading goes on so the line
        // count is still checked.
        if (nearest < 0 || nearest >= count()) {
            inRange = false;
            return;
        }
        ++members_[size_t(nearest)];
        errors_[size_t(nearest)] += ownError;
    });
    if (!read) return read;
    if (!inRange)
        return Error{"The fit file " + fitFile.name() + " names a module that does not exist."};
    return success();
}

double PlnModules::moduleErrorMse() const {
    double total = 0.0;
    for (int k = 0; k < count(); ++k) total += errors_[size_t(k)];
    return total / double(Nv_);
}

PlnNetwork PlnModules::network(const GlobalStage& global, const std::string& trainingName) const {
    PlnNetwork network;
    network.trainingName = trainingName;
    network.N = N_;
    network.M = M_;
    network.K = count();
    network.G = global.G;
    network.w = w_;
    network.mu = global.mu;
    network.sigma = global.sigma;
    // Only the first count() slots are copied: mapOffset(count(), 0) equals count x M x (N+1)
    // values.
    network.W.assign(W_.begin(), W_.begin() + std::ptrdiff_t(mapOffset(count(), 0)));
    network.centers.assign(
        clusters_.centers.begin(),
        clusters_.centers.begin() + std::ptrdiff_t(size_t(count()) * size_t(N_)));
    network.radii.assign(radii_.begin(), radii_.begin() + count());
    return network;
}

}  // namespace tarnova::pln
