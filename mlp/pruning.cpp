/*
 * Orders a trained MLP's basis functions by Schmidt orthonormalisation, predicts the error for
 * each number of hidden units and builds the reduced network. correlate() makes one
 * single-precision forward pass over the patterns and collects the autocorrelation R of b = (x, 1,
 * O), the cross-correlation C of targets with b, the target mean squares T2 and the network's own
 * errors, all divided by P. orderBasisFunctions() fixes the inputs and the constant first, then
 * picks hidden units greedily by the energy they add, filling the order, the lower-triangular
 * transform A and the orthonormal output weights Wo. predictedErrors() and prunedNetwork() both
 * read that ordering.
 */
#include "mlp/pruning.h"

#include <cmath>
#include <string>

namespace tarnova::mlp {

namespace {

// Below this the Schmidt step takes a candidate as linearly dependent on the
// functions already placed.
constexpr double kDependence = 1e-27;
// Energies are sums of squares, so any finite energy lies above this starting value.
constexpr float kNoEnergyYet = -1e10f;

// b = (x, 1, O) of one pattern and the network's outputs y, in single precision.
void forwardSingle(const SingleNetwork& net, const float* x, float* b, float* y) {
    const int N = net.N;
    for (int c = 0; c < N; ++c) b[c] = x[c];
    b[N] = 1.0f;
    for (int k = 0; k < net.Nh; ++k) {
        const float* u = &net.U[size_t(k) * (N + 1)];
        float sum = 0.0f;
        for (int c = 0; c <= N; ++c) sum += u[c] * b[c];
        // The sigmoid is computed in double and rounded to float; the net sum itself stays in
        // float.
        b[N + 1 + k] = float(1.0 / (1.0 + std::exp(-double(sum))));
    }
    const int Nu = net.basisSize();
    for (int j = 0; j < net.M; ++j) {
        const float* v = &net.V[size_t(j) * Nu];
        float sum = 0.0f;
        for (int c = 0; c < Nu; ++c) sum += v[c] * b[c];
        y[j] = sum;
    }
}

// One pass: `visit(x, t, b)` per complete pattern after the forward pass has
// added its squared errors to `squares`. Returns the number of patterns.
template <class Visit>
Expected<size_t> forEachPattern(PatternSource& patterns, const SingleNetwork& net,
                                std::vector<float>& squares, Visit&& visit) {
    // Rewinds first, so each pass starts at the first pattern whatever the source has read before;
    // squares is reset to M zeros.
    PatternSource* reader = &patterns;
    if (auto rewound = reader->rewind(); !rewound) return Error{rewound.error()};
    std::vector<float> pattern(size_t(net.N) + net.M), b(net.basisSize()), y(net.M);
    squares.assign(net.M, 0.0f);
    while (reader->next(std::span<float>(pattern))) {
        const float* t = pattern.data() + net.N;
        forwardSingle(net, pattern.data(), b.data(), y.data());
        for (int j = 0; j < net.M; ++j) {
            float e = t[j] - y[j];
            squares[j] += e * e;
        }
        visit(t, b.data());
    }
    if (reader->failed()) return Error{reader->error()};
    // A source without one complete pattern is refused, which also keeps meanOf and correlate from
    // dividing by a zero P.
    if (reader->patternsRead() == 0) {
        return Error{"The pattern file " + reader->fileName() + " holds no complete pattern of " +
                     std::to_string(net.N + net.M) + " numbers (N = " + std::to_string(net.N) +
                     " inputs and M = " + std::to_string(net.M) + " outputs)."};
    }
    return reader->patternsRead();
}

std::vector<double> meanOf(const std::vector<float>& sums, size_t P) {
    std::vector<double> means;
    for (float s : sums) means.push_back(double(s) / double(P));
    return means;
}

// The Schmidt step for position i and candidate a (order[i] = a already): fills
// row i of A and column i of Wo, or returns false when a depends on the
// functions at positions 0 ... i-1.
bool schmidtStep(BasisOrdering& o, const Correlations& cor, int i, int a) {
    // R and A are row-major Nu x Nu; A row m holds the coefficients of orthonormal function m on
    // the basis functions order[0..m], so A(m, k) is used only for k <= m.
    const int Nu = o.N + 1 + o.Nh;
    auto R = [&](int r, int c) { return cor.R[size_t(r) * Nu + c]; };
    auto A = [&](int r, int c) -> double& { return o.A[size_t(r) * Nu + c]; };
    if (i == 0) {
        if (!(R(a, a) >= kDependence)) return false;
        // Example: R(a, a) = 4 gives A(0, 0) = 0.5, a unit-norm function.
        A(0, 0) = 1.0 / std::sqrt(R(a, a));
    } else {
        std::vector<double> q(i), s(size_t(i) + 1);
        double squares = 0.0;
        // q[m] is the correlation of candidate a with orthonormal function m.
        for (int m = 0; m < i; ++m) {
            double sum = 0.0;
            for (int k = 0; k <= m; ++k) sum += A(m, k) * R(o.order[k], a);
            q[m] = sum;
            squares += sum * sum;
        }
        // g is the energy b_a keeps after its projections on the i earlier functions are removed;
        // written as !(g >= ...), so a NaN g also counts as dependent.
        double g = R(a, a) - squares;
        if (!(g >= kDependence)) return false;
        // s holds the new function's coefficients on order[0..i]: minus the projections carried
        // through A, plus 1 for the candidate itself; dividing by sqrt(g) gives unit norm.
        for (int m = 0; m < i; ++m) {
            double sum = 0.0;
            for (int l = m; l < i; ++l) sum += q[l] * A(l, m);
            s[m] = -sum;
        }
        s[i] = 1.0;
        const double root = std::sqrt(g);
        for (int m = 0; m <= i; ++m) A(i, m) = s[m] / root;
    }
    for (int j = 0; j < o.M; ++j) {
        double sum = 0.0;
        // Wo(j, i) = correlation of target j with orthonormal function i; e.g. with A(0, 0) = 0.5
        // and C(j, a) = 2, Wo(j, 0) = 1.
        for (int k = 0; k <= i; ++k) sum += A(i, k) * cor.C[size_t(j) * Nu + o.order[k]];
        o.Wo[size_t(j) * Nu + i] = sum;
    }
    return true;
}

// The column is a + 1 because the message numbers columns from 1; position N is the constant.
std::string dependentInput(int a, int N) {
    if (a == N) {
        return "the constant 1 is a combination of the inputs (does an input hold the same "
               "value in every pattern?)";
    }
    return "input " + std::to_string(a + 1) + " (column " + std::to_string(a + 1) +
           ") is zero in every pattern or a linear combination of the inputs before it";
}

}  // namespace

// The double weights of the file are narrowed to float.
SingleNetwork SingleNetwork::from(const MlpWeights& weights) {
    SingleNetwork net;
    net.N = weights.header.N;
    net.M = weights.header.M;
    net.Nh = weights.header.Nh;
    net.V.assign(weights.out.begin(), weights.out.end());
    net.U.assign(weights.hidden.begin(), weights.hidden.end());
    return net;
}

namespace {

Expected<PatternReader> openSingle(const std::filesystem::path& patternFile,
                                   const SingleNetwork& net) {
    return PatternReader::open(patternFile, size_t(net.N) + net.M, Conversion::Single);
}

}  // namespace

Expected<Correlations> correlate(const std::filesystem::path& patternFile,
                                 const SingleNetwork& net) {
    auto reader = openSingle(patternFile, net);
    if (!reader) return Error{reader.error()};
    return correlate(*reader, net);
}

Expected<std::vector<double>> measureErrors(const std::filesystem::path& patternFile,
                                            const SingleNetwork& net) {
    auto reader = openSingle(patternFile, net);
    if (!reader) return Error{reader.error()};
    return measureErrors(*reader, net);
}

Expected<Correlations> correlate(PatternSource& patternFile, const SingleNetwork& net) {
    const size_t Nu = size_t(net.basisSize());
    Correlations cor;
    cor.R.assign(Nu * Nu, 0.0);
    cor.C.assign(size_t(net.M) * Nu, 0.0);
    cor.T2.assign(net.M, 0.0);
    std::vector<float> squares;
    // float * float is exact in double, so only the sums round.
    auto P = forEachPattern(patternFile, net, squares, [&](const float* t, const float* b) {
        for (size_t a = 0; a < Nu; ++a) {
            const double ba = b[a];
            double* row = &cor.R[a * Nu];
            // Only the lower triangle (c <= a) is summed per pattern; the upper half is mirrored
            // once after the pass.
            for (size_t c = 0; c <= a; ++c) row[c] += ba * double(b[c]);
        }
        for (int j = 0; j < net.M; ++j) {
            const double tj = t[j];
            double* row = &cor.C[size_t(j) * Nu];
            for (size_t a = 0; a < Nu; ++a) row[a] += tj * double(b[a]);
            cor.T2[j] += tj * tj;
        }
    });
    if (!P) return Error{P.error()};
    cor.P = *P;
    for (size_t a = 0; a < Nu; ++a)
        for (size_t c = 0; c < a; ++c) cor.R[c * Nu + a] = cor.R[a * Nu + c];
    const double count = double(cor.P);
    // R, C and T2 become means over the P patterns.
    for (double& v : cor.R) v /= count;
    for (double& v : cor.C) v /= count;
    for (double& v : cor.T2) v /= count;
    cor.errors = meanOf(squares, cor.P);
    return cor;
}

Expected<std::vector<double>> measureErrors(PatternSource& patternFile, const SingleNetwork& net) {
    std::vector<float> squares;
    auto P = forEachPattern(patternFile, net, squares, [](const float*, const float*) {});
    if (!P) return Error{P.error()};
    return meanOf(squares, *P);
}

Expected<BasisOrdering> orderBasisFunctions(const Correlations& cor, int N, int Nh, int M) {
    const int Nu = N + 1 + Nh;
    BasisOrdering o;
    o.N = N;
    o.M = M;
    o.Nh = Nh;
    o.order.assign(Nu, 0);
    o.A.assign(size_t(Nu) * Nu, 0.0);
    o.Wo.assign(size_t(M) * Nu, 0.0);

    // Inputs and the constant, in their natural order.
    for (int a = 0; a <= N; ++a) {
        o.order[a] = a;
        // An input or the constant that depends on earlier ones stops the ordering with a message
        // naming it.
        if (!schmidtStep(o, cor, a, a)) {
            return Error{
                "The basis functions of this network are linearly dependent over the "
                "training data: " +
                dependentInput(a, N) + "."};
        }
    }

    // Hidden units by forward selection.
    std::vector<bool> candidate(Nu, false);
    for (int a = N + 1; a < Nu; ++a) candidate[a] = true;
    std::vector<double> bestRow(Nu), bestColumn(M);
    // Each free hidden unit is tried at position i; each trial overwrites row i of A and column i
    // of Wo, so the best ones are saved and copied back after the loop.
    for (int i = N + 1; i < Nu; ++i) {
        float best = kNoEnergyYet;
        int chosen = -1;
        for (int a = N + 1; a < Nu; ++a) {
            if (!candidate[a]) continue;
            o.order[i] = a;
            // A dependent candidate stops the whole ordering; it is not skipped.
            if (!schmidtStep(o, cor, i, a)) {
                return Error{
                    "The basis functions of this network are linearly dependent over "
                    "the training data: the output of hidden unit " +
                    std::to_string(a - N) +
                    " is a combination of the inputs, the constant and the hidden "
                    "units selected before it (is the unit saturated?)."};
            }
            // The energy is the sum over outputs of Wo(j, i) squared, rounded to float after each
            // step.
            float energy = 0.0f;
            for (int j = 0; j < M; ++j) {
                double w = o.Wo[size_t(j) * Nu + i];
                energy = float(double(energy) + w * w);
            }
            // Strict >, so of equal energies the earlier unit is kept.
            if (energy > best) {
                best = energy;
                chosen = a;
                for (int m = 0; m < Nu; ++m) bestRow[m] = o.A[size_t(i) * Nu + m];
                for (int j = 0; j < M; ++j) bestColumn[j] = o.Wo[size_t(j) * Nu + i];
            }
        }
        for (int m = 0; m < Nu; ++m) o.A[size_t(i) * Nu + m] = bestRow[m];
        for (int j = 0; j < M; ++j) o.Wo[size_t(j) * Nu + i] = bestColumn[j];
        candidate[chosen] = false;
        o.order[i] = chosen;
        // energies[h] belongs to position N + 1 + h.
        o.energies.push_back(best);
    }
    return o;
}

// errors[h] = sum over j of T2[j] minus the energies of positions 0 ... N + h. Example, with M =
// 1: T2 = 1.0, positions 0..N carrying 0.6 and the first hidden unit 0.3 give errors[0] = 0.4 and
// errors[1] = 0.1.
std::vector<double> predictedErrors(const BasisOrdering& o, const Correlations& cor) {
    const int Nu = o.N + 1 + o.Nh;
    std::vector<double> errors;
    for (int h = 0; h <= o.Nh; ++h) {
        double error = 0.0;
        for (int j = 0; j < o.M; ++j) {
            double energy = 0.0;
            for (int l = 0; l <= o.N + h; ++l) {
                double w = o.Wo[size_t(j) * Nu + l];
                energy += w * w;
            }
            error += cor.T2[j] - energy;
        }
        errors.push_back(error);
    }
    return errors;
}

// Maps Wo back to weights on b: V(j, p) = sum over l of Wo(j, l) * A(l, p). Positions 0..N are the
// inputs and the constant in natural order, so V's columns line up with (x, 1, O) of the kept
// units.
SingleNetwork prunedNetwork(const BasisOrdering& o, const SingleNetwork& net, int keep) {
    const int Nu = o.N + 1 + o.Nh;
    SingleNetwork pruned;
    pruned.N = o.N;
    pruned.M = o.M;
    pruned.Nh = keep;
    const int kept = pruned.basisSize();
    pruned.V.assign(size_t(o.M) * kept, 0.0f);
    for (int j = 0; j < o.M; ++j) {
        for (int p = 0; p < kept; ++p) {
            double sum = 0.0;
            // l starts at p because A(l, p) is zero for p > l.
            for (int l = p; l < kept; ++l)
                sum += o.Wo[size_t(j) * Nu + l] * o.A[size_t(l) * Nu + p];
            pruned.V[size_t(j) * kept + p] = float(sum);
        }
    }
    for (int h = 0; h < keep; ++h) {
        // The hidden rows follow the selection order, in step with V's hidden columns.
        const float* unit = &net.U[size_t(o.hiddenUnitAt(h)) * (o.N + 1)];
        pruned.U.insert(pruned.U.end(), unit, unit + o.N + 1);
    }
    return pruned;
}

void printPredictedErrorTable(std::FILE* out, const char* title, int numbersPerRow,
                              const std::vector<double>& errors, const BasisOrdering& o) {
    const char* dashes =
        "--------------------------------------------------------------------------\n";
    std::fputs(title, out);
    std::fputs(dashes, out);
    std::fputs("\tNh   |     MSE     |                 Hidden Units Order.  \n", out);
    std::fputs(dashes, out);
    // One row per h = 0..Nh: errors[h], then the first h hidden units numbered from 1, with a line
    // break after every numbersPerRow numbers except after the last.
    for (int h = 0; h <= o.Nh; ++h) {
        std::fprintf(out, "\t%2d\t%lf\t", h, errors[h]);
        for (int m = 0; m < h; ++m) {
            std::fprintf(out, "%d   ", o.hiddenUnitAt(m) + 1);
            if ((m + 1) % numbersPerRow == 0 && m + 1 < h) std::fputs("\n\t\t\t\t", out);
        }
        std::fputs("\n", out);
    }
}

MlpWeights asWeightsFile(const SingleNetwork& net, const std::string& trainingName) {
    MlpWeights weights;
    // The float weights are widened back to double for the weights-file layout.
    weights.header = {trainingName, net.N, net.M, net.Nh, kAlgorithmLine};
    weights.out.assign(net.V.begin(), net.V.end());
    weights.hidden.assign(net.U.begin(), net.U.end());
    return weights;
}

}  // namespace tarnova::mlp
