// The one-dimensional self-organizing map of mapgroup: K centers on a line
// compete for each vector; the winner and its index neighbours within the radius
// move toward it. Radius and learning rate decay exponentially with the step
// number t = s*P + k (iteration s, pattern k):
//   r(t) = 3.25 exp(-t / T_r),  eta(t) = 0.04 exp(-t / T_eta),
//   T_r = (P*T) div 10,  T_eta = (P*T) div 3.
#pragma once

#include <vector>

#include "cluster/centers.h"
#include "cluster/scratchcopy.h"
#include "common/expected.h"
#include "common/random.h"

namespace tarnova::cluster {

struct SomSchedule {
    double radiusSteps = 1.0;  // T_r
    double rateSteps = 1.0;    // T_eta
    double radius(double t) const;
    double rate(double t) const;
};

// The integer divisions of P*T; a run too short for them (P*T below 10 or 3)
// takes 1 instead of 0, so the decay stays defined.
SomSchedule somSchedule(size_t patterns, int iterations);

// Gaussian draws (standard deviation 1, mean 0) taken element by element (outer)
// and center by center (inner), then scaled by the element's standard deviation
// and shifted by its mean.
Centers initialSomCenters(const std::vector<double>& mean, const std::vector<double>& sd,
                          size_t clusters, UniformGenerator& uniform);

// One pass over the data in file order (iteration s, from 0). Returns the mean
// squared quantization error: the sum over patterns of the winner's squared
// distance / P, taken before the winner moves.
Expected<double> somIteration(Centers& centers, ScratchCopy& data, const SomSchedule& schedule,
                              int iteration);

}  // namespace tarnova::cluster
