// The pruning schedules of the PLN training tools: from the modules the
// clustering left, one module is deleted at a time down to `Kmin`, and the MSE
// is recorded per module count.
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

#include "common/expected.h"
#include "pln/modules.h"
#include "pln/residualfile.h"

namespace tarnova::pln {

struct PruningSteps {
    // Before each deletion, with the number of modules in use.
    std::function<void(int modules)> beforeDeletion;
    // After each deletion (and its fit, where the schedule refits).
    std::function<Status(const PlnModules& modules)> afterDeletion;
};

// pwlfit's schedule: a fit, then a refit after every deletion. Returns E with
// K+1 entries (K the modules at the start): E[c] the MSE of the fit with c
// modules, 0 for the counts never fitted (0 and K among them).
Expected<std::vector<double>> pruneRefittingEach(PlnModules& modules, ResidualFile& residual,
                                                 int Kmin, std::FILE* log,
                                                 const PruningSteps& steps = {});

// netwidth's schedule: a fit, then a refit after every other deletion (the
// counts in between keep the MSE of the configuration before the deletion's
// refit would have run: 0, which the size list interpolates). E as above.
Expected<std::vector<double>> pruneRefittingEveryOther(PlnModules& modules, ResidualFile& residual,
                                                       int Kmin, const PruningSteps& steps = {});

}  // namespace tarnova::pln
