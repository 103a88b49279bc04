// The global mapping stage: input statistics, the global least-squares map of
// the raw inputs, the residual file, and the distance weights.
//
// Two passes over the pattern file. The first gathers the input means and
// population deviations and the normal equations of the global map; the second
// writes every pattern's normalised inputs and residual targets to the residual
// file and fits the residual targets on the squared normalised inputs. The
// distance weights are the summed magnitudes of those curvature coefficients,
// scaled to sum to N: inputs along which the residual bends weigh more.
#pragma once

#include <vector>

#include "common/expected.h"
#include "common/patterns.h"
#include "pln/residualfile.h"
#include "pln/solver.h"
#include "pln/variant.h"

namespace tarnova::pln {

struct GlobalStage {
    size_t Nv = 0;              // training patterns
    std::vector<double> G;      // M x (N+1), bias weight last
    std::vector<double> mu;     // N input means
    std::vector<double> sigma;  // N population deviations
    std::vector<double> w;      // N distance weights
    double error = 0.0;         // E_g: summed squared residual targets / Nv
};

// `patterns` reads N+M numbers per pattern with the text-to-number conversion.
// Refuses a file without a complete pattern and an input that does not vary
// (it could not be normalised). Prints the global error line on the console;
// the solver of both fits tells `solverObserver` of its zero denominators.
Expected<GlobalStage> runGlobalMapping(PatternSource& patterns, int N, int M,
                                       ResidualFile& residual, const ToolVariant& variant,
                                       const SolverObserver& solverObserver = {});

// w_i = sum over m of |Q[m][i]|, scaled to sum to N: the distance weights
// from the M x (N+1) curvature fit (bias coefficients not used). All 1.0 when
// every coefficient is zero.
std::vector<double> distanceWeights(const std::vector<double>& Q, int N, int M);

}  // namespace tarnova::pln
