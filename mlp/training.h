// The OWO-HWO training schedule.
//
// After initialisation and a first OWO, every iteration either accepts the last
// step (its error beat the best so far: save, new gradient and direction, grow
// the learning factor) or retries from the saved weights with the same
// direction and a learning factor shrunk by 0.3, until an attempt beats the best
// error or the iterations run out. Every step counts as an iteration; the
// network left in the object is the one after the last step, judged or not.
#pragma once

#include <functional>

#include "common/expected.h"
#include "common/random.h"
#include "mlp/hwomlp.h"

namespace tarnova::mlp {

struct IterationResult {
    int iteration = 0;      // 1 ... Nit
    double error = 0.0;     // MSE/#patterns after the step and its OWO
    bool accepted = false;  // false for an attempt of a retry sequence
};

struct TrainingObserver {
    std::function<Status(double error)> afterInitialisation;
    std::function<Status(double error)> afterFirstOwo;
    std::function<Status(const IterationResult&)> afterIteration;
};

// Initialises the network and runs `iterations` iterations (at least 0).
Status trainOwoHwo(HWOMLP& network, UniformGenerator& uniform, int iterations,
                   const TrainingObserver& observer);

}  // namespace tarnova::mlp
