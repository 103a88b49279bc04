// The OWO-HWO training object.
//
// The network of the weights file with the trainer's own names: output
// thresholds thetaOut (M), hidden thresholds thetaHidden (Nh), bypass weights
// Woi (M x N), hidden-to-output weights Woh (M x Nh), hidden input weights
// W (Nh x N). Four sets of these arrays: the current network, the hidden
// gradient (G in W, G-theta in thetaHidden), the hidden direction (d, d-theta)
// and the fallback copy of the current network.
//
// Each pass reads the staging file; nothing is allocated per pattern.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/patterns.h"
#include "common/random.h"
#include "common/tool.h"
#include "mlp/staging_file.h"
#include "mlp/weights_file.h"

namespace tarnova::mlp {

// The refusal of a pattern file without a complete pattern of N + M numbers.
Error noCompletePattern(const std::string& patternFile, int N, int M);

struct WeightSet {
    WeightSet(int N, int Nh, int M);
    std::vector<double> thetaOut, thetaHidden, Woi, Woh, W;
};

class HWOMLP {
  public:
    // Takes the patterns (an opened pattern file or an array), the staging file
    // and the (empty) weights file; without a weights file, network() gives the
    // result and writeWeights() is not used.
    HWOMLP(int N, int Nh, int M, std::unique_ptr<PatternSource> patterns, StagingFile staging,
           std::optional<OutputFile> weightsFile = std::nullopt);
    HWOMLP(int N, int Nh, int M, PatternReader patterns, StagingFile staging,
           OutputFile weightsFile)
        : HWOMLP(N, Nh, M, std::make_unique<PatternReader>(std::move(patterns)), std::move(staging),
                 std::move(weightsFile)) {}

    // Counting pass: copies every complete pattern into the staging file.
    Status countPatterns();
    size_t patternCount() const { return P_; }

    // Random weights scaled to the data; every hidden net function gets standard
    // deviation sqrt(targetVariance) and a random mean in [0, range). Refuses an
    // input column or a hidden net function without spread, which would divide by
    // zero.
    Status initialiseWeights(UniformGenerator& uniform, double mean, double variance, double range,
                             double targetVariance);

    // One pass: E_j and total; returns total / P. Refuses a result that is not a
    // finite number (data too large to square).
    Expected<double> measureError();
    double total() const { return total_; }

    void setLearningFactor(double Z) { Z_ = Z; }

    // With grouping (the default) the accumulations add kGroup patterns to each
    // loaded row; without it every pattern is added on its own, by the plain
    // loops. The bits are the same: tests and measurements compare the two.
    void setPatternGrouping(bool grouped) { grouped_ = grouped; }

    // OWO: the output weights become the least-squares solution for the current
    // hidden layer (within the solver's iteration limit).
    Status solveOutputWeights();

    void save();
    void restore();

    // One pass: the hidden gradient G, G-theta and the matrices H_k.
    Status hiddenGradient();
    // HWO: one solve per hidden unit for its direction.
    void hiddenDirection();
    // Moves every hidden unit along its direction by z = Z*total/(P*D); no step
    // when D = 0.
    void stepLengthAndStep();
    double directionNorm() const;

    // The network as a weights file for the pattern file named `trainingName`;
    // closes the weights file.
    Status writeWeights(const std::string& trainingName);

    // The current network in the layout of the weights file.
    MlpWeights network(const std::string& trainingName) const;

    // Closes and deletes the staging file.
    Status removeStagingFile() { return staging_.remove(); }

  private:
    // Loads the inputs of `pattern` into x_ and computes net_, O_ and y_.
    void forward(const double* pattern);
    // The net functions, hidden outputs and outputs of `pattern` into the arrays
    // given (Nh, Nh and M long); any thread may call it.
    void outputsOf(const double* pattern, double* net, double* O, double* y) const;
    // Calls perPattern(p, net, O, y) for every pattern p of a block, the patterns
    // shared among the threads, each with arrays of its own.
    template <class PerPattern>
    void forEachForward(const double* patterns, size_t count, PerPattern&& perPattern) const;

    std::unique_ptr<PatternSource> source_;
    PatternSource& patterns_;  // *source_, which a move leaves in place
    StagingFile staging_;
    std::optional<OutputFile> weightsFile_;
    int N_, Nh_, M_;
    size_t P_ = 0;
    int Nu_;
    double z_ = 0.0;
    double Z_ = 0.0;
    bool grouped_ = true;
    std::vector<double> H_;  // Nh matrices of (N+1) x (N+1)
    std::vector<double> x_;  // N + 1
    std::vector<double> y_, t_, E_;
    std::vector<double> net_, O_;
    // Per-pattern results of one staging block, added in pattern order afterwards.
    std::vector<double> blockX_, blockF_, blockDelta_, blockSquares_;
    double total_ = 0.0;
    WeightSet current_, gradient_, direction_, fallback_;
};

}  // namespace tarnova::mlp
