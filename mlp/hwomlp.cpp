#include "mlp/hwomlp.h"

#include <algorithm>
#include <cmath>

#include "mlp/accumulate.h"
#include "mlp/conjugate_gradient.h"

namespace tarnova::mlp {

Error noCompletePattern(const std::string& patternFile, int N, int M) {
    return Error{"The pattern file " + patternFile + " holds no complete pattern of " +
                 std::to_string(int64_t(N) + M) + " numbers (N = " + std::to_string(N) +
                 " inputs and M = " + std::to_string(M) +
                 " outputs); there is nothing to train on."};
}

WeightSet::WeightSet(int N, int Nh, int M)
    : thetaOut(M), thetaHidden(Nh), Woi(size_t(M) * N), Woh(size_t(M) * Nh), W(size_t(Nh) * N) {}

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
    while (patterns_.next(std::span<double>(pattern))) {
        if (auto stored = staging_.append(pattern); !stored) return stored;
    }
    if (patterns_.failed()) return Error{patterns_.error()};
    if (auto finished = staging_.finishWriting(); !finished) return finished;
    P_ = staging_.patterns();
    if (P_ == 0) return noCompletePattern(patterns_.fileName(), N_, M_);
    return success();
}

void HWOMLP::forward(const double* pattern) {
    std::copy(pattern, pattern + N_, x_.begin());
    std::copy(pattern + N_, pattern + N_ + M_, t_.begin());
    for (int k = 0; k < Nh_; ++k) {
        const double* w = &current_.W[size_t(k) * N_];
        double net = current_.thetaHidden[k];
        for (int i = 0; i < N_; ++i) net += w[i] * x_[i];
        net_[k] = net;
        O_[k] = 1.0 / (1.0 + std::exp(-net));
    }
    for (int j = 0; j < M_; ++j) {
        const double* woi = &current_.Woi[size_t(j) * N_];
        const double* woh = current_.Woh.data() + size_t(j) * Nh_;
        double y = current_.thetaOut[j];
        for (int i = 0; i < N_; ++i) y += woi[i] * x_[i];
        for (int k = 0; k < Nh_; ++k) y += woh[k] * O_[k];
        y_[j] = y;
    }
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
        for (int i = 0; i < N_; ++i) current_.Woi[size_t(j) * N_ + i] = draw() / sigma[i];
        for (int k = 0; k < Nh_; ++k) current_.Woh[size_t(j) * Nh_ + k] = draw();
    }
    for (int k = 0; k < Nh_; ++k) {
        current_.thetaHidden[k] = draw();
        for (int i = 0; i < N_; ++i) current_.W[size_t(k) * N_ + i] = draw() / sigma[i];
    }

    // Net statistics, then each hidden unit scaled to the target spread.
    std::vector<double> S(Nh_, 0.0), Q(Nh_, 0.0);
    auto nets = staging_.forEachPattern([&](const double* pattern) {
        forward(pattern);
        for (int k = 0; k < Nh_; ++k) {
            S[k] += net_[k];
            Q[k] += net_[k] * net_[k];
        }
    });
    if (!nets) return nets;
    for (int k = 0; k < Nh_; ++k) {
        double var = (Q[k] - S[k] * S[k] / P) / P;
        if (!(var > 0.0) || !std::isfinite(var)) {
            return Error{"The net function of hidden unit " + std::to_string(k + 1) +
                         " has no spread over the training data of " + patterns_.fileName() +
                         "; the hidden units cannot be scaled to the data."};
        }
        double c = std::sqrt(targetVariance / var);
        current_.thetaHidden[k] = c * current_.thetaHidden[k];
        for (int i = 0; i < N_; ++i) current_.W[size_t(k) * N_ + i] *= c;
        double u = uniform.next();
        current_.thetaHidden[k] = current_.thetaHidden[k] + u * range - c * S[k] / P;
    }
    return success();
}

Expected<double> HWOMLP::measureError() {
    std::fill(E_.begin(), E_.end(), 0.0);
    auto pass = staging_.forEachPattern([&](const double* pattern) {
        forward(pattern);
        for (int j = 0; j < M_; ++j) {
            double difference = y_[j] - t_[j];
            E_[j] += difference * difference;
        }
    });
    if (!pass) return Error{pass.error()};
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
    std::vector<double> R(Nu * Nu, 0.0), C(size_t(M_) * Nu, 0.0), X(kGroup * Nu);
    // X[q] = (x, O, 1) of pattern q of the group.
    auto basisOf = [&](const double* pattern, double* Xq) {
        forward(pattern);
        std::copy(x_.begin(), x_.begin() + N_, Xq);
        std::copy(O_.begin(), O_.end(), Xq + N_);
        Xq[Nu - 1] = 1.0;
        for (int j = 0; j < M_; ++j) addScaled(&C[size_t(j) * Nu], t_[j], Xq, Nu);
    };
    auto pass = staging_.forEachBlock([&](const double* patterns, size_t count) {
        size_t p = 0;
        for (; grouped_ && p + kGroup <= count; p += kGroup) {
            for (size_t q = 0; q < kGroup; ++q) basisOf(patterns + (p + q) * K, &X[q * Nu]);
            addOuterLowerGroup(R.data(), X.data(), Nu);
        }
        for (; p < count; ++p) {
            basisOf(patterns + p * K, X.data());
            addOuterLower(R.data(), X.data(), Nu);
        }
    });
    if (!pass) return pass;
    mirrorLowerTriangle(R, Nu);
    const double P = double(P_);
    for (double& r : R) r /= P;
    for (double& c : C) c /= P;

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

void HWOMLP::save() { fallback_ = current_; }

void HWOMLP::restore() { current_ = fallback_; }

Status HWOMLP::hiddenGradient() {
    const size_t n = size_t(N_) + 1;
    const size_t K = size_t(N_) + M_;
    std::fill(gradient_.thetaHidden.begin(), gradient_.thetaHidden.end(), 0.0);
    std::fill(gradient_.W.begin(), gradient_.W.end(), 0.0);
    std::fill(H_.begin(), H_.end(), 0.0);
    const double P = double(P_);
    // Inputs (slot N = 1) and f_k of the patterns of a group; G and G-theta are
    // added pattern by pattern, H group by group.
    std::vector<double> xs(kGroup * n), fs(kGroup * size_t(Nh_));
    auto gradientOf = [&](const double* pattern, double* xq, double* fq) {
        forward(pattern);
        x_[N_] = 1.0;
        std::copy(x_.begin(), x_.end(), xq);
        for (int k = 0; k < Nh_; ++k) {
            double delta = 0.0;
            for (int j = 0; j < M_; ++j)
                delta += (t_[j] - y_[j]) * current_.Woh[size_t(j) * Nh_ + k] / P;
            const double f = O_[k] * (1.0 - O_[k]);
            delta = f * f * delta;
            gradient_.thetaHidden[k] += delta;
            addScaled(&gradient_.W[size_t(k) * N_], delta, x_.data(), size_t(N_));
            fq[k] = f;
        }
    };
    return staging_.forEachBlock([&](const double* patterns, size_t count) {
        size_t p = 0;
        for (; grouped_ && p + kGroup <= count; p += kGroup) {
            for (size_t q = 0; q < kGroup; ++q)
                gradientOf(patterns + (p + q) * K, &xs[q * n], fs.data() + q * Nh_);
            for (int k = 0; k < Nh_; ++k)
                addWeightedOuterGroup(&H_[size_t(k) * n * n], &fs[k], size_t(Nh_), xs.data(), n);
        }
        for (; p < count; ++p) {
            gradientOf(patterns + p * K, xs.data(), fs.data());
            for (int k = 0; k < Nh_; ++k)
                addWeightedOuter(&H_[size_t(k) * n * n], fs[k], xs.data(), n);
        }
    });
}

void HWOMLP::hiddenDirection() {
    const size_t n = size_t(N_) + 1;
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
    if (D == 0.0) return;
    z_ = Z_ * total_ / (double(P_) * D);
    for (int k = 0; k < Nh_; ++k) {
        for (int i = 0; i < N_; ++i)
            current_.W[size_t(k) * N_ + i] += z_ * direction_.W[size_t(k) * N_ + i];
        current_.thetaHidden[k] += z_ * direction_.thetaHidden[k];
    }
}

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
    weights.out.resize(size_t(M_) * Nu_);
    for (int j = 0; j < M_; ++j) {
        double* row = &weights.out[size_t(j) * Nu_];
        for (int i = 0; i < N_; ++i) row[i] = current_.Woi[size_t(j) * N_ + i];
        row[N_] = current_.thetaOut[j];
        for (int k = 0; k < Nh_; ++k) row[N_ + 1 + k] = current_.Woh[size_t(j) * Nh_ + k];
    }
    weights.hidden.resize(size_t(Nh_) * (N_ + 1));
    for (int k = 0; k < Nh_; ++k) {
        double* row = &weights.hidden[size_t(k) * (N_ + 1)];
        for (int i = 0; i < N_; ++i) row[i] = current_.W[size_t(k) * N_ + i];
        row[N_] = current_.thetaHidden[k];
    }
    return weights;
}

Status HWOMLP::writeWeights(const std::string& trainingName) {
    printMlpWeights(*weightsFile_, network(trainingName));
    return weightsFile_->close();
}

}  // namespace tarnova::mlp
