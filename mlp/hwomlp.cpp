/*
 * Trains a network with one sigmoid hidden layer and linear outputs that also see the inputs
 * directly. countPatterns copies the source into a staging file and sets P_, which every later
 * pass divides by, so it must run first. initialiseWeights draws weights and scales them to the
 * data. solveOutputWeights fits the output weights by conjugate gradient. hiddenGradient,
 * hiddenDirection and stepLengthAndStep move the hidden weights, each using the previous one's
 * results, and the step also needs total_ from measureError. Passes read the staging file by
 * blocks through forEachForward, and save and restore copy all weights to and from fallback_.
 */
#include "mlp/hwomlp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/threads.h"
#include "mlp/accumulate.h"
#include "mlp/conjugate_gradient.h"

namespace tarnova::mlp {

// N + M is formed in 64 bits so the count in the message cannot overflow int.
Error noCompletePattern(const std::string& patternFile, int N, int M) {
    return Error{"The pattern file " + patternFile + " holds no complete pattern of " +
                 std::to_string(int64_t(N) + M) + " numbers (N = " + std::to_string(N) +
                 " inputs and M = " + std::to_string(M) +
                 " outputs); there is nothing to train on."};
}

// Woi is M rows of N, Woh is M rows of Nh, and W is Nh rows of N, all row-major, as outputsOf
// indexes them.
WeightSet::WeightSet(int N, int Nh, int M)
    : thetaOut(M), thetaHidden(Nh), Woi(size_t(M) * N), Woh(size_t(M) * Nh), W(size_t(Nh) * N) {}

// patterns_ refers to *source_, so it relies on source_ being initialised before it. H_ holds one
// (N+1) x (N+1) matrix per hidden unit.
HWOMLP::HWOMLP(int N, int Nh, int M, std::unique_ptr<PatternSource> patterns, StagingFile staging,
               std::optional<OutputFile> weightsFile)
    : source_(std::move(patterns)),
      patterns_(*source_),
      staging_(std::move(staging)),
      weightsFile_(std::move(weightsFile)),
      N_(N),
      Nh_(Nh),
      M_(M),
      Nu_(N + Nh + 1),
      H_(size_t(Nh) * (N + 1) * (N + 1)),
      x_(size_t(N) + 1),
      y_(M),
      t_(M),
      E_(M),
      net_(Nh),
      O_(Nh),
      current_(N, Nh, M),
      gradient_(N, Nh, M),
      direction_(N, Nh, M),
      fallback_(N, Nh, M) {}

Status HWOMLP::countPatterns() {
    std::vector<double> pattern(size_t(N_) + M_);
    // Reading stops at the end or on a failure; failed() tells the two apart afterwards.
    while (patterns_.next(std::span<double>(pattern))) {
        if (auto stored = staging_.append(pattern); !stored) return stored;
    }
    if (patterns_.failed()) return Error{patterns_.error()};
    if (auto finished = staging_.finishWriting(); !finished) return finished;
    // P_ is the number of patterns actually stored, which every later pass reads instead of the
    // source.
    P_ = staging_.patterns();
    if (P_ == 0) return noCompletePattern(patterns_.fileName(), N_, M_);
    return success();
}

// Each hidden unit's output is the logistic sigmoid of its net. Outputs are linear: bias, then
// input terms, then hidden terms, added in the same order forwardEight uses.
void HWOMLP::outputsOf(const double* x, double* net, double* O, double* y) const {
    for (int k = 0; k < Nh_; ++k) {
        const double* w = &current_.W[size_t(k) * N_];
        double sum = current_.thetaHidden[k];
        for (int i = 0; i < N_; ++i) sum += w[i] * x[i];
        net[k] = sum;
        O[k] = 1.0 / (1.0 + std::exp(-sum));
    }
    for (int j = 0; j < M_; ++j) {
        const double* woi = &current_.Woi[size_t(j) * N_];
        const double* woh = current_.Woh.data() + size_t(j) * Nh_;
        double sum = current_.thetaOut[j];
        for (int i = 0; i < N_; ++i) sum += woi[i] * x[i];
        for (int k = 0; k < Nh_; ++k) sum += woh[k] * O[k];
        y[j] = sum;
    }
}

// Leaves the pattern's inputs, targets, nets, hidden outputs and outputs in the members, where
// initialiseWeights reads net_.
void HWOMLP::forward(const double* pattern) {
    std::copy(pattern, pattern + N_, x_.begin());
    std::copy(pattern + N_, pattern + N_ + M_, t_.begin());
    outputsOf(pattern, net_.data(), O_.data(), y_.data());
}

// Fewer patterns than this per thread cost more to hand over than to compute.
constexpr size_t kMinimumPatternsPerThread = 256;

namespace {

// Eight patterns side by side, one in each lane: every lane sums its own terms
// in the order of the one-pattern loops, so each pattern gets the same bits.
typedef double Lanes __attribute__((vector_size(64)));
// Eight doubles fill the 64-byte vector.
constexpr size_t kSideBySide = 8;

struct ForwardWeights {
    const double *W, *thetaHidden, *Woi, *Woh, *thetaOut;
    int N, Nh, M;
};

// By reference: a 64-byte vector passed by value would depend on the target.
[[gnu::always_inline]] inline void addTerms(Lanes& sum, double weight, const double* p) {
    Lanes lanes;
    std::memcpy(&lanes, p, sizeof lanes);
    sum = sum + weight * lanes;
}

// Every lane `value`, a -0.0 included (0.0 + value would turn it into +0.0).
[[gnu::always_inline]] inline void broadcast(Lanes& lanes, double value) {
    for (size_t lane = 0; lane < kSideBySide; ++lane) lanes[lane] = value;
}

// net, O (Nh x 8) and y (M x 8) of the eight patterns at `patterns` (K apart);
// xt holds N x 8 for the inputs turned side by side. Arrays need no alignment.
[[gnu::target_clones("avx512f", "avx2", "default")]] void forwardEight(
    const ForwardWeights& w, const double* __restrict patterns, size_t K, double* __restrict xt,
    double* __restrict net, double* __restrict O, double* __restrict y) {
    // Inputs are turned side by side: input i of lane 3 moves from patterns[3*K + i] to xt[i*8 +
    // 3]. Each addTerms then loads one input of all eight patterns as a single vector.
    for (int i = 0; i < w.N; ++i)
        for (size_t lane = 0; lane < kSideBySide; ++lane)
            xt[size_t(i) * kSideBySide + lane] = patterns[lane * K + i];
    for (int k = 0; k < w.Nh; ++k) {
        const double* row = w.W + size_t(k) * w.N;
        Lanes sum;
        broadcast(sum, w.thetaHidden[k]);
        for (int i = 0; i < w.N; ++i) addTerms(sum, row[i], xt + size_t(i) * kSideBySide);
        std::memcpy(net + size_t(k) * kSideBySide, &sum, sizeof sum);
        // The sigmoid uses the scalar exp lane by lane, as outputsOf does.
        for (size_t lane = 0; lane < kSideBySide; ++lane)
            O[size_t(k) * kSideBySide + lane] = 1.0 / (1.0 + std::exp(-sum[lane]));
    }
    for (int j = 0; j < w.M; ++j) {
        const double* woi = w.Woi + size_t(j) * w.N;
        const double* woh = w.Woh + size_t(j) * w.Nh;
        Lanes sum;
        broadcast(sum, w.thetaOut[j]);
        for (int i = 0; i < w.N; ++i) addTerms(sum, woi[i], xt + size_t(i) * kSideBySide);
        for (int k = 0; k < w.Nh; ++k) addTerms(sum, woh[k], O + size_t(k) * kSideBySide);
        std::memcpy(y + size_t(j) * kSideBySide, &sum, sizeof sum);
    }
}

}  // namespace

template <class PerPattern>
void HWOMLP::forEachForward(const double* patterns, size_t count, PerPattern&& perPattern) const {
    // Each staged pattern is K values: N inputs followed by M targets.
    const size_t K = size_t(N_) + M_;
    const ForwardWeights weights{current_.W.data(),
                                 current_.thetaHidden.data(),
                                 current_.Woi.data(),
                                 current_.Woh.data(),
                                 current_.thetaOut.data(),
                                 N_,
                                 Nh_,
                                 M_};
    // Each thread range gets its own scratch vectors. perPattern runs concurrently for different
    // p, so it must write only to slots belonging to its own p.
    forEachRange(count, kMinimumPatternsPerThread, [&](size_t begin, size_t end) {
        std::vector<double> net(Nh_), O(Nh_), y(M_);
        std::vector<double> xt(N_ * kSideBySide), nets(Nh_ * kSideBySide), Os(Nh_ * kSideBySide),
            ys(M_ * kSideBySide);
        size_t p = begin;
        // Groups of eight start at begin; the up to seven patterns left go one by one through
        // outputsOf. For example, a range of 20 patterns is run as two groups and four single
        // patterns.
        for (; p + kSideBySide <= end; p += kSideBySide) {
            forwardEight(weights, patterns + p * K, K, xt.data(), nets.data(), Os.data(),
                         ys.data());
            // The lanes are unpacked so perPattern sees the same per-pattern arrays on both paths.
            for (size_t lane = 0; lane < kSideBySide; ++lane) {
                for (int k = 0; k < Nh_; ++k)
                    net[k] = nets[k * kSideBySide + lane], O[k] = Os[k * kSideBySide + lane];
                for (int j = 0; j < M_; ++j) y[j] = ys[j * kSideBySide + lane];
                perPattern(p + lane, net.data(), O.data(), y.data());
            }
        }
        for (; p < end; ++p) {
            outputsOf(patterns + p * K, net.data(), O.data(), y.data());
            perPattern(p, net.data(), O.data(), y.data());
        }
    });
}

Status HWOMLP::initialiseWeights(UniformGenerator& uniform, double mean, double variance,
                                 double range, double targetVariance) {
    const double P = double(P_);

    // Input statistics. A column is constant when every value equals the first.
    std::vector<double> m(N_, 0.0), q(N_, 0.0), first(N_);
    std::vector<bool> varies(N_, false);
    bool firstPattern = true;
    auto stats = staging_.forEachPattern([&](const double* x) {
        for (int i = 0; i < N_; ++i) {
            // Means and mean squares are accumulated already divided by P, so sigma = sqrt(E[x^2]
            // - E[x]^2). For example, the values 1 and 3 give m = 2, q = 5 and sigma = 1.
            m[i] += x[i] / P;
            q[i] += x[i] * x[i] / P;
            if (firstPattern)
                first[i] = x[i];
            else if (x[i] != first[i])
                varies[i] = true;
        }
        firstPattern = false;
    });
    if (!stats) return stats;
    std::vector<double> sigma(N_);
    for (int i = 0; i < N_; ++i) {
        sigma[i] = std::sqrt(q[i] - m[i] * m[i]);
        // A varying column can still get sigma 0 or NaN when rounding makes q - m*m non-positive.
        // Because its weights are divided by sigma below, every such case is refused.
        if (!varies[i] || !(sigma[i] > 0.0) || !std::isfinite(sigma[i])) {
            return Error{
                "Input " + std::to_string(i + 1) + " (column " + std::to_string(i + 1) +
                " of each pattern) of " + patterns_.fileName() +
                (varies[i] ? " has no measurable spread" : " has the same value in every pattern") +
                "; its weights cannot be scaled to the data. Remove the column."};
        }
    }

    // Random weights, in the one order that makes runs repeatable.
    const double deviation = std::sqrt(variance);
    auto draw = [&] { return gaussian(uniform, mean, deviation, kFullTwoPi); };
    for (int j = 0; j < M_; ++j) {
        current_.thetaOut[j] = draw();
        // Dividing by sigma gives inputs with a wide spread proportionally smaller weights.
        for (int i = 0; i < N_; ++i) current_.Woi[size_t(j) * N_ + i] = draw() / sigma[i];
        for (int k = 0; k < Nh_; ++k) current_.Woh[size_t(j) * Nh_ + k] = draw();
    }
    for (int k = 0; k < Nh_; ++k) {
        current_.thetaHidden[k] = draw();
        for (int i = 0; i < N_; ++i) current_.W[size_t(k) * N_ + i] = draw() / sigma[i];
    }

    // Net statistics, then each hidden unit scaled to the target spread.
    std::vector<double> S(Nh_, 0.0), Q(Nh_, 0.0);
    // forward here uses the freshly drawn W and thetaHidden, giving each hidden unit's net on
    // every pattern.
    auto nets = staging_.forEachPattern([&](const double* pattern) {
        forward(pattern);
        for (int k = 0; k < Nh_; ++k) {
            S[k] += net_[k];
            Q[k] += net_[k] * net_[k];
        }
    });
    if (!nets) return nets;
    for (int k = 0; k < Nh_; ++k) {
        // This is the population variance of the net. For example, nets 1 and 3 over P = 2 give
        // (10 - 8/2)/2 = 3... with S = 4, Q = 10: (10 - 16/2)/2 = 1.
        double var = (Q[k] - S[k] * S[k] / P) / P;
        if (!(var > 0.0) || !std::isfinite(var)) {
            return Error{"The net function of hidden unit " + std::to_string(k + 1) +
                         " has no spread over the training data of " + patterns_.fileName() +
                         "; the hidden units cannot be scaled to the data."};
        }
        // Multiplying W and thetaHidden by c multiplies the net's deviation by c, so its variance
        // becomes targetVariance. For example, var 4 and target 1 give c = 0.5.
        double c = std::sqrt(targetVariance / var);
        current_.thetaHidden[k] = c * current_.thetaHidden[k];
        for (int i = 0; i < N_; ++i) current_.W[size_t(k) * N_ + i] *= c;
        double u = uniform.next();
        // After scaling, the mean net over the data is c*S/P. Subtracting it and adding u*range
        // sets that mean to u*range, using one uniform draw per unit in unit order.
        current_.thetaHidden[k] = current_.thetaHidden[k] + u * range - c * S[k] / P;
    }
    return success();
}

Expected<double> HWOMLP::measureError() {
    std::fill(E_.begin(), E_.end(), 0.0);
    const size_t K = size_t(N_) + M_;
    auto pass = staging_.forEachBlock([&](const double* patterns, size_t count) {
        // Squared differences per pattern in parallel, summed in pattern order.
        blockSquares_.resize(std::max(blockSquares_.size(), count * M_));
        forEachForward(patterns, count,
                       [&](size_t p, const double*, const double*, const double* y) {
                           const double* t = patterns + p * K + N_;
                           for (int j = 0; j < M_; ++j) {
                               double difference = y[j] - t[j];
                               blockSquares_[p * M_ + j] = difference * difference;
                           }
                       });
        for (size_t p = 0; p < count; ++p)
            for (int j = 0; j < M_; ++j) E_[j] += blockSquares_[p * M_ + j];
    });
    if (!pass) return Error{pass.error()};
    // total_ is the sum of squared errors over all patterns and outputs, not divided by P.
    // stepLengthAndStep reads it, so measureError must run before it.
    total_ = 0.0;
    for (int j = 0; j < M_; ++j) total_ += E_[j];
    double error = total_ / double(P_);
    if (!std::isfinite(error)) {
        return Error{"The training error on " + patterns_.fileName() +
                     " is no longer a finite number: the values of the data are too large "
                     "to be squared. Scale the data down."};
    }
    return error;
}

Status HWOMLP::solveOutputWeights() {
    const size_t Nu = size_t(Nu_);
    const size_t K = size_t(N_) + M_;
    const size_t M = size_t(M_);
    // R is the Nu x Nu sum of X X' with X = (x, O, 1) and Nu = N + Nh + 1. C holds one row of Nu
    // per output: the sum of t_j X.
    std::vector<double> R(Nu * Nu, 0.0), C(M * Nu, 0.0);
    auto pass = staging_.forEachBlock([&](const double* patterns, size_t count) {
        // X of pattern p = (x, O, 1), every pattern of the block in parallel.
        blockX_.resize(std::max(blockX_.size(), count * Nu));
        forEachForward(patterns, count,
                       [&](size_t p, const double*, const double* O, const double*) {
                           double* X = &blockX_[p * Nu];
                           std::copy(patterns + p * K, patterns + p * K + N_, X);
                           std::copy(O, O + Nh_, X + N_);
                           X[Nu - 1] = 1.0;
                       });
        // Then the sums, each element of R and C by one thread in pattern order:
        // the rows of R split by their lengths, the columns of C evenly.
        const size_t parts =
            std::min(threadCount(), std::max<size_t>(1, count / kMinimumPatternsPerThread));
        runParts(parts, [&](size_t part) {
            // The parts' row ranges and column ranges are disjoint, so no two threads add into the
            // same element of R or C.
            auto [rowBegin, rowEnd] = rangeOfPart(part, parts, Nu, RangeCost::LowerTriangle);
            auto [columnBegin, columnEnd] = rangeOfPart(part, parts, Nu, RangeCost::Even);
            size_t p = 0;
            // When grouped_ is set, kGroup patterns are added per call; the remaining patterns are
            // added one at a time.
            for (; grouped_ && p + kGroup <= count; p += kGroup)
                addOuterLowerGroupRows(R.data(), &blockX_[p * Nu], Nu, rowBegin, rowEnd);
            for (; p < count; ++p)
                addOuterLowerRows(R.data(), &blockX_[p * Nu], Nu, rowBegin, rowEnd);
            for (p = 0; p < count; ++p) {
                const double* X = &blockX_[p * Nu];
                const double* t = patterns + p * K + N_;
                for (size_t j = 0; j < M; ++j) {
                    double* Cj = &C[j * Nu];
                    for (size_t b = columnBegin; b < columnEnd; ++b) Cj[b] += t[j] * X[b];
                }
            }
        });
    });
    if (!pass) return pass;
    // Only the lower triangle was summed. Mirroring fills the upper triangle before R goes to the
    // solver, which reads it by columns.
    mirrorLowerTriangle(R, Nu);
    const double P = double(P_);
    for (double& r : R) r /= P;
    for (double& c : C) c /= P;

    // Each output's weights are packed in X's order (Woi, Woh, thetaOut) and used as the solver's
    // start. The result is unpacked back in that order, and all outputs share R.
    std::vector<double> w(Nu);
    for (int j = 0; j < M_; ++j) {
        double* woi = &current_.Woi[size_t(j) * N_];
        double* woh = current_.Woh.data() + size_t(j) * Nh_;
        std::copy(woi, woi + N_, w.begin());
        std::copy(woh, woh + Nh_, w.begin() + N_);
        w[Nu - 1] = current_.thetaOut[j];
        solveConjugateGradient(R, std::span<const double>(&C[size_t(j) * Nu], Nu), w);
        std::copy(w.begin(), w.begin() + N_, woi);
        std::copy(w.begin() + N_, w.begin() + N_ + Nh_, woh);
        current_.thetaOut[j] = w[Nu - 1];
    }
    return success();
}

// fallback_ holds a full copy of the weights; restore returns to the state at the last save.
void HWOMLP::save() { fallback_ = current_; }

void HWOMLP::restore() { current_ = fallback_; }

Status HWOMLP::hiddenGradient() {
    const size_t n = size_t(N_) + 1;
    const size_t K = size_t(N_) + M_;
    const size_t Nh = size_t(Nh_);
    // The kernel keeps each x and each row of H_k padded to whole vectors.
    const size_t stride = grouped_ ? paddedLength(n) : n;
    std::fill(gradient_.thetaHidden.begin(), gradient_.thetaHidden.end(), 0.0);
    std::fill(gradient_.W.begin(), gradient_.W.end(), 0.0);
    // H_ is rebuilt at the padded size for this pass and compacted at the end.
    H_.assign(Nh * n * stride, 0.0);
    const double P = double(P_);
    auto pass = staging_.forEachBlock([&](const double* patterns, size_t count) {
        // Per pattern, in parallel: the inputs with slot N = 1, f_k and delta_k.
        blockX_.resize(std::max(blockX_.size(), count * stride));
        blockF_.resize(std::max(blockF_.size(), count * Nh));
        blockDelta_.resize(std::max(blockDelta_.size(), count * Nh));
        forEachForward(
            patterns, count, [&](size_t p, const double*, const double* O, const double* y) {
                const double* pattern = patterns + p * K;
                double* x = &blockX_[p * stride];
                std::copy(pattern, pattern + N_, x);
                x[N_] = 1.0;
                // The padding slots are zeroed so that they add nothing to G or H_k.
                std::fill(x + n, x + stride, 0.0);
                for (int k = 0; k < Nh_; ++k) {
                    double delta = 0.0;
                    for (int j = 0; j < M_; ++j)
                        delta += (pattern[N_ + j] - y[j]) * current_.Woh[size_t(j) * Nh_ + k] / P;
                    const double f = O[k] * (1.0 - O[k]);
                    // f = O(1 - O) is the sigmoid's derivative. delta is stored multiplied by f*f,
                    // while H_k is weighted by f itself.
                    blockDelta_[p * Nh + k] = f * f * delta;
                    blockF_[p * Nh + k] = f;
                }
            });
        // Then each hidden unit's G, G-theta and H_k by one thread, in pattern order.
        forEachRange(Nh, 1, [&](size_t kBegin, size_t kEnd) {
            for (size_t k = kBegin; k < kEnd; ++k) {
                double* G = &gradient_.W[k * N_];
                for (size_t p = 0; p < count; ++p) {
                    const double delta = blockDelta_[p * Nh + k];
                    gradient_.thetaHidden[k] += delta;
                    addScaled(G, delta, &blockX_[p * stride], size_t(N_));
                }
                double* Hk = &H_[k * n * stride];
                if (grouped_) {
                    // Starting at &blockF_[k] with stride Nh picks out f_k of each pattern in
                    // turn.
                    addWeightedOuterPatterns(Hk, n, stride, blockX_.data(), &blockF_[k], Nh, count);
                } else {
                    for (size_t p = 0; p < count; ++p)
                        addWeightedOuter(Hk, blockF_[p * Nh + k], &blockX_[p * stride], n);
                }
            }
        });
    });
    if (!pass) return pass;
    // The solver takes each H_k as n x n.
    if (stride != n) {
        // Rows move down in order from r*stride to r*n, never above their source, so each row is
        // read before anything overwrites it. For example, with n = 3 and stride = 4, row 1 moves
        // from offset 4 to offset 3.
        for (size_t row = 0; row < Nh * n; ++row) std::copy_n(&H_[row * stride], n, &H_[row * n]);
        H_.resize(Nh * n * n);
    }
    return success();
}

void HWOMLP::hiddenDirection() {
    const size_t n = size_t(N_) + 1;
    // For each unit, the solver minimises e'H_k e - 2c'e starting from e = 0. c holds the W
    // gradient with the theta gradient in slot N, matching x's layout with the 1 in slot N.
    std::vector<double> c(n), e(n);
    for (int k = 0; k < Nh_; ++k) {
        const double* G = &gradient_.W[size_t(k) * N_];
        std::copy(G, G + N_, c.begin());
        c[N_] = gradient_.thetaHidden[k];
        std::fill(e.begin(), e.end(), 0.0);
        solveConjugateGradient(std::span<const double>(&H_[size_t(k) * n * n], n * n), c, e);
        std::copy(e.begin(), e.begin() + N_, &direction_.W[size_t(k) * N_]);
        direction_.thetaHidden[k] = e[N_];
    }
}

void HWOMLP::stepLengthAndStep() {
    double D = 0.0;
    for (int k = 0; k < Nh_; ++k) {
        double sum = 0.0;
        for (int i = 0; i < N_; ++i)
            sum += gradient_.W[size_t(k) * N_ + i] * direction_.W[size_t(k) * N_ + i];
        D += sum + gradient_.thetaHidden[k] * direction_.thetaHidden[k];
    }
    // When D is zero, the weights and z_ keep their previous values.
    if (D == 0.0) return;
    // For example, Z_ = 0.1, total_ = 20, P = 10 and D = 4 give z_ = 0.1*20/40 = 0.05.
    z_ = Z_ * total_ / (double(P_) * D);
    for (int k = 0; k < Nh_; ++k) {
        for (int i = 0; i < N_; ++i)
            current_.W[size_t(k) * N_ + i] += z_ * direction_.W[size_t(k) * N_ + i];
        current_.thetaHidden[k] += z_ * direction_.thetaHidden[k];
    }
}

// The Euclidean length of the whole hidden direction, thetas included.
double HWOMLP::directionNorm() const {
    double norm = 0.0;
    for (int k = 0; k < Nh_; ++k) {
        double sum = 0.0;
        for (int i = 0; i < N_; ++i) {
            double d = direction_.W[size_t(k) * N_ + i];
            sum += d * d;
        }
        double dTheta = direction_.thetaHidden[k];
        norm += dTheta * dTheta + sum;
    }
    return std::sqrt(norm);
}

MlpWeights HWOMLP::network(const std::string& trainingName) const {
    MlpWeights weights;
    weights.header = {trainingName, N_, M_, Nh_, kAlgorithmLine};
    // Each output row is stored as N input weights, then the bias, then Nh hidden weights. This
    // differs from the (Woi, Woh, theta) order used in solveOutputWeights.
    weights.out.resize(size_t(M_) * Nu_);
    for (int j = 0; j < M_; ++j) {
        double* row = &weights.out[size_t(j) * Nu_];
        for (int i = 0; i < N_; ++i) row[i] = current_.Woi[size_t(j) * N_ + i];
        row[N_] = current_.thetaOut[j];
        for (int k = 0; k < Nh_; ++k) row[N_ + 1 + k] = current_.Woh[size_t(j) * Nh_ + k];
    }
    // Each hidden row is stored as its N input weights followed by theta.
    weights.hidden.resize(size_t(Nh_) * (N_ + 1));
    for (int k = 0; k < Nh_; ++k) {
        double* row = &weights.hidden[size_t(k) * (N_ + 1)];
        for (int i = 0; i < N_; ++i) row[i] = current_.W[size_t(k) * N_ + i];
        row[N_] = current_.thetaHidden[k];
    }
    return weights;
}

// weightsFile_ is dereferenced without a check, so the constructor must have been given a weights
// file.
Status HWOMLP::writeWeights(const std::string& trainingName) {
    printMlpWeights(*weightsFile_, network(trainingName));
    return weightsFile_->close();
}

}  // namespace tarnova::mlp
