// The modules of a piecewise linear network during training: one linear map per
// cluster of normalised inputs, fitted to the residual targets of the patterns
// nearest to its center, and removed one at a time by a deletion cost.
//
// fit() reads the residual file twice. Pass A assigns each pattern to its nearest
// module and accumulates that module's sums z~z~' and r_m z~ (then solved per
// module and output). Pass B measures every pattern's error in its nearest and
// its second-nearest module and, by the tool's pair rule, fills the pair error
// matrix P whose row sums are the deletion costs. A module that receives no
// pattern keeps a zero map: there is nothing to fit and nothing to divide by.
//
// deleteOne() removes the module whose cost exceeds the last fit's total error
// the least (the first such module on a tie): the last module moves into its
// slot. Its sums move with it; maps, errors and P stay until the next fit, so a
// deletion without a refit still sees the old configuration.
#pragma once

#include <cstdio>
#include <vector>

#include "common/expected.h"
#include "pln/fitfile.h"
#include "pln/globalmap.h"
#include "pln/network.h"
#include "pln/residualfile.h"
#include "pln/solver.h"
#include "pln/som.h"
#include "pln/variant.h"

namespace tarnova::pln {

class PlnModules {
  public:
    // Room for `clusters.centers.size() / N` modules; `clusters.count` are in use.
    // `w` are the distance weights of the nearest-module rule; the solver of the
    // maps tells `solverObserver` of its zero denominators.
    PlnModules(const ToolVariant& variant, int M, size_t Nv, std::vector<double> w,
               Clusters clusters, SolverObserver solverObserver = {});

    // One fit of the modules in use. `fitFile` receives pass B's lines under the
    // fit-file pair rule; `log` (Plnsimple.txt) the "K' MSE" line where the tool
    // writes one.
    Status fit(ResidualFile& residual, FitFile* fitFile = nullptr, std::FILE* log = nullptr);

    // Removes one module (at least two must be in use).
    void deleteOne();

    // The last fit's summed module errors over Nv; 0 after a deletion.
    double mse() const { return total_ / double(Nv_); }
    int count() const { return clusters_.count; }

    size_t members(int k) const { return members_[size_t(k)]; }
    double moduleError(int k) const { return errors_[size_t(k)]; }
    double radius(int k) const { return radii_[size_t(k)]; }
    const double* map(int k, int m) const { return W_.data() + mapOffset(k, m); }
    const double* center(int k) const { return clusters_.center(k); }
    double pairError(int i, int j) const { return P_[size_t(i) * capacity_ + size_t(j)]; }
    // Recounts every module's members and error from the fit file's lines, the
    // figures a report states (errors as written, to six decimals).
    Status recountFromFitFile(FitFile& fitFile);
    // The summed module errors over Nv, whatever the pair rule.
    double moduleErrorMse() const;

    // The network of the modules in use, with the global stage's maps and statistics.
    PlnNetwork network(const GlobalStage& global, const std::string& trainingName) const;

  private:
    size_t sumsSize() const { return row_ * row_; }
    double* sums(int k) { return A_.data() + size_t(k) * sumsSize(); }
    double* targetSums(int k) { return B_.data() + size_t(k) * size_t(M_) * row_; }
    size_t mapOffset(int k, int m) const { return (size_t(k) * size_t(M_) + size_t(m)) * row_; }

    void accumulate(const double* pattern);
    void solveMaps();
    Status measureErrors(ResidualFile& residual, FitFile* fitFile);
    double outputError(int k, const double* z, const double* r) const;

    ToolVariant variant_;
    SolverObserver solverObserver_;
    int N_;
    int M_;
    size_t row_;       // N + 1
    size_t capacity_;  // modules the structures have room for
    size_t Nv_;
    std::vector<double> w_;
    Clusters clusters_;
    std::vector<double> A_;        // capacity x (N+1) x (N+1)
    std::vector<double> B_;        // capacity x M x (N+1)
    std::vector<double> W_;        // capacity x M x (N+1)
    std::vector<size_t> members_;  // capacity
    std::vector<double> errors_;   // capacity
    std::vector<double> radii_;    // capacity
    std::vector<double> P_;        // capacity x capacity
    std::vector<double> augmented_;
    double total_ = 0.0;
    double savedTotal_ = 0.0;
};

}  // namespace tarnova::pln
