/*
 * Runs the OWO-HWO schedule on an HWOMLP and reports each measured error to the observer. The
 * network object keeps the saved weights, gradient and direction between calls, so a step must
 * follow hiddenGradient and hiddenDirection, and restore returns only to the last save. A failing
 * observer callback ends training with its error.
 */
#include "mlp/training.h"

#include <cmath>

namespace tarnova::mlp {

namespace {

// Initialisation of the hidden layer: standard Gaussian weights, net functions
// scaled to standard deviation 1 with a random mean in [0, 0.5).
constexpr double kWeightMean = 0.0;
constexpr double kWeightVariance = 1.0;
constexpr double kNetMeanRange = 0.5;
constexpr double kNetVariance = 1.0;

constexpr double kFirstLearningFactor = 0.15;
constexpr double kFirstGrowth = 1.2;
constexpr double kRetryShrink = 0.3;
// Accepted iterations in a row with a growth factor below kStallGrowth after
// which the growth factor gets kStallBoost.
constexpr int kStallLimit = 12;
constexpr double kStallGrowth = 1.01;
constexpr double kStallBoost = 0.01;

// Evaluates the Status once and returns its error from the enclosing function; the do-while makes
// the macro a single statement.
#define RETURN_IF_FAILED(expression)                 \
    do {                                             \
        if (auto status_ = (expression); !status_) { \
            return Error{status_.error()};           \
        }                                            \
    } while (false)

}  // namespace

Status trainOwoHwo(HWOMLP& network, UniformGenerator& uniform, int iterations,
                   const TrainingObserver& observer) {
    RETURN_IF_FAILED(network.initialiseWeights(uniform, kWeightMean, kWeightVariance, kNetMeanRange,
                                               kNetVariance));
    auto measured = network.measureError();
    if (!measured) return Error{measured.error()};
    double E = *measured;
    RETURN_IF_FAILED(observer.afterInitialisation(E));

    // Eprev is the best error so far; g drives the growth of the first two accepted steps and a
    // drives later ones.
    double Eprev = E;
    double Z = kFirstLearningFactor;
    double g = kFirstGrowth;
    double Zlast = 0.0;
    double Dlast = 1.0;
    double a = 1.0;
    int accepted = 0;
    int i = 0;
    int stall = 0;

    // Step along the current direction with learning factor Z, refit the output
    // layer, measure.
    auto stepAndRefit = [&]() -> Status {
        network.setLearningFactor(Z);
        network.stepLengthAndStep();
        RETURN_IF_FAILED(network.solveOutputWeights());
        auto error = network.measureError();
        if (!error) return Error{error.error()};
        E = *error;
        return success();
    };

    network.setLearningFactor(Z);
    RETURN_IF_FAILED(network.solveOutputWeights());
    measured = network.measureError();
    if (!measured) return Error{measured.error()};
    E = *measured;
    RETURN_IF_FAILED(observer.afterFirstOwo(E));
    // The weights after the first OWO are the first restore point; if their error does not beat
    // the initial one, the loop starts with a retry.
    network.save();

    while (i < iterations) {
        if (E < Eprev) {
            ++accepted;
            double decrease = Eprev - E;
            ++i;
            network.save();
            Eprev = E;
            RETURN_IF_FAILED(network.hiddenGradient());
            network.hiddenDirection();
            if (accepted >= 2) {
                // Small progress per unit of the last step lets Z grow faster.
                double x = decrease / (Zlast * Dlast);
                // a lies between 1 and 1.245: x = 0 gives 1 + 0.49/2 = 1.245, while a large
                // decrease per unit of the last step makes exp(x) large and a close to 1.
                a = 1.0 + 0.49 / (1.0 + std::exp(x));
                if (a >= kStallGrowth) {
                    stall = 0;
                } else if (++stall >= kStallLimit) {
                    // After twelve accepted steps in a row that grew by less than 1.01, each
                    // further one adds 0.01; resetting stall to 11 keeps the boost going until a
                    // grows enough.
                    a = a + kStallBoost;
                    stall = kStallLimit - 1;
                }
            }
            // From 0.15, with g still 1.2, the first two accepted steps give 0.18 and 0.216.
            Z = accepted <= 2 ? Z * g : Z * a;
            Dlast = network.directionNorm();
            Zlast = Z;
            RETURN_IF_FAILED(stepAndRefit());
            RETURN_IF_FAILED(observer.afterIteration({i, E, true}));
        } else {
            network.restore();
            RETURN_IF_FAILED(network.hiddenGradient());
            network.hiddenDirection();
            while (!(E < Eprev) && i < iterations) {
                ++i;
                network.restore();
                // Each failed attempt halves g and multiplies Z by 0.3, so 0.18 becomes 0.054; the
                // outer loop accepts the first attempt that beats Eprev.
                g = g / 2.0;
                Z = Z * kRetryShrink;
                RETURN_IF_FAILED(stepAndRefit());
                RETURN_IF_FAILED(observer.afterIteration({i, E, false}));
            }
        }
    }
    return success();
}

}  // namespace tarnova::mlp
