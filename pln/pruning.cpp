/*
 * Runs the pruning loop that both schedules share. It fits the modules to the residual once, then
 * deletes one module at a time and refits only when the schedule's predicate asks for it. After
 * each deletion it records the MSE under the count that is left. The optional hooks run around
 * each deletion, and a failing fit or hook ends the run with its error.
 */
#include "pln/pruning.h"

namespace tarnova::pln {

namespace {

template <class Refit>
Expected<std::vector<double>> prune(PlnModules& modules, ResidualFile& residual, int Kmin,
                                    std::FILE* log, const PruningSteps& steps, Refit refitAfter) {
    std::vector<double> E(size_t(modules.count()) + 1, 0.0);
    if (auto fitted = modules.fit(residual, nullptr, log); !fitted) return Error{fitted.error()};
    // h is the count before the deletion, so E[h-1] is filled for h-1 running from count-1 down to
    // Kmin. If Kmin is not below the starting count, nothing is deleted and E stays all zeros.
    for (int h = modules.count(); h > Kmin; --h) {
        if (steps.beforeDeletion) steps.beforeDeletion(h);
        modules.deleteOne();
        if (refitAfter(h)) {
            if (auto fitted = modules.fit(residual, nullptr, log); !fitted)
                return Error{fitted.error()};
        }
        E[size_t(modules.count())] = modules.mse();
        if (steps.afterDeletion) {
            if (auto done = steps.afterDeletion(modules); !done) return Error{done.error()};
        }
    }
    return E;
}

}  // namespace

Expected<std::vector<double>> pruneRefittingEach(PlnModules& modules, ResidualFile& residual,
                                                 int Kmin, std::FILE* log,
                                                 const PruningSteps& steps) {
    return prune(modules, residual, Kmin, log, steps, [](int) { return true; });
}

// The predicate sees the count before the deletion. An odd h refits, so only the even counts left
// behind are fitted: deleting from 7 refits at 6, and deleting from 6 leaves 5 unfitted.
Expected<std::vector<double>> pruneRefittingEveryOther(PlnModules& modules, ResidualFile& residual,
                                                       int Kmin, const PruningSteps& steps) {
    // Refitting after every other deletion halves the work; the counts in
    // between are interpolated when the size list is made.
    return prune(modules, residual, Kmin, nullptr, steps, [](int h) { return h % 2 == 1; });
}

}  // namespace tarnova::pln
