// Shared helpers of the MLP tests: small deterministic data sets, an
// independent least-squares solver, and a reader for the files the tools write.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "mlp/weights_file.h"
#include "tests/support/scratch.h"

namespace tarnova::mlp::testing {

using Matrix = std::vector<std::vector<double>>;

// Patterns of N inputs in [-1, 1] and M smooth targets, each printed "%.6f".
inline std::string makePatterns(int N, int M, int P, uint32_t seed = 7) {
    uint32_t state = seed;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    std::string text;
    char number[64];
    for (int p = 0; p < P; ++p) {
        std::vector<double> x(N);
        for (double& v : x) v = 2.0 * uniform() - 1.0;
        for (double v : x) {
            std::snprintf(number, sizeof number, "%.6f ", v);
            text += number;
        }
        for (int j = 0; j < M; ++j) {
            double s = 0.3 * j;
            for (int i = 0; i < N; ++i) s += x[i] * (0.7 + 0.4 * i - 0.5 * j);
            std::snprintf(number, sizeof number, "%.6f ",
                          std::tanh(s) + 0.2 * x[0] * x[0] + 0.05 * uniform());
            text += number;
        }
        text += "\n";
    }
    return text;
}

// The numbers of a pattern file, K per row.
inline Matrix parsePatterns(const std::string& text, int K) {
    std::istringstream in(text);
    Matrix rows;
    std::vector<double> row;
    double v;
    while (in >> v) {
        row.push_back(v);
        if (int(row.size()) == K) {
            rows.push_back(row);
            row.clear();
        }
    }
    return rows;
}

// Least squares min |X w - t| by Householder QR (no normal equations).
inline std::vector<double> leastSquares(Matrix X, std::vector<double> t) {
    const size_t rows = X.size(), cols = X[0].size();
    for (size_t c = 0; c < cols; ++c) {
        double norm = 0;
        for (size_t r = c; r < rows; ++r) norm += X[r][c] * X[r][c];
        norm = std::sqrt(norm);
        double alpha = X[c][c] > 0 ? -norm : norm;
        std::vector<double> v(rows, 0.0);
        for (size_t r = c; r < rows; ++r) v[r] = X[r][c];
        v[c] -= alpha;
        double vv = 0;
        for (size_t r = c; r < rows; ++r) vv += v[r] * v[r];
        if (vv == 0) continue;
        for (size_t k = c; k < cols; ++k) {
            double d = 0;
            for (size_t r = c; r < rows; ++r) d += v[r] * X[r][k];
            for (size_t r = c; r < rows; ++r) X[r][k] -= 2 * d / vv * v[r];
        }
        double d = 0;
        for (size_t r = c; r < rows; ++r) d += v[r] * t[r];
        for (size_t r = c; r < rows; ++r) t[r] -= 2 * d / vv * v[r];
    }
    std::vector<double> w(cols);
    for (size_t c = cols; c-- > 0;) {
        double s = t[c];
        for (size_t k = c + 1; k < cols; ++k) s -= X[c][k] * w[k];
        w[c] = s / X[c][c];
    }
    return w;
}

inline double sigmoid(double net) { return 1.0 / (1.0 + std::exp(-net)); }

// Rows of the basis vector (x, 1, O_0 ... O_(h-1)) for the first `h` hidden units
// of `weights` (its hidden rows: N input weights, threshold).
inline Matrix basisRows(const Matrix& patterns, int N, const std::vector<double>& hidden, int h) {
    Matrix rows;
    for (const auto& p : patterns) {
        std::vector<double> b(p.begin(), p.begin() + N);
        b.push_back(1.0);
        for (int k = 0; k < h; ++k) {
            double net = hidden[size_t(k) * (N + 1) + N];
            for (int i = 0; i < N; ++i) net += hidden[size_t(k) * (N + 1) + i] * p[i];
            b.push_back(sigmoid(net));
        }
        rows.push_back(b);
    }
    return rows;
}

// Least-squares fit of every output on `basis`: returns the weights per output
// and the error summed over the outputs (mean over the patterns).
inline std::pair<Matrix, double> fitOutputs(const Matrix& basis, const Matrix& patterns, int N,
                                            int M) {
    Matrix weights;
    double error = 0;
    for (int j = 0; j < M; ++j) {
        std::vector<double> t;
        for (const auto& p : patterns) t.push_back(p[N + j]);
        auto w = leastSquares(basis, t);
        for (size_t r = 0; r < basis.size(); ++r) {
            double y = 0;
            for (size_t c = 0; c < w.size(); ++c) y += basis[r][c] * w[c];
            error += (y - t[r]) * (y - t[r]);
        }
        weights.push_back(w);
    }
    return {weights, error / double(patterns.size())};
}

// A network with deterministic weights in [-2, 2] (hidden units well inside and
// outside their linear range).
inline MlpWeights makeNetwork(int N, int M, int Nh, const std::string& trainingName,
                              uint32_t seed = 11) {
    uint32_t state = seed;
    auto weight = [&] {
        state = state * 1664525u + 1013904223u;
        return 4.0 * double(state >> 8) / double(1u << 24) - 2.0;
    };
    MlpWeights w;
    w.header = {trainingName, N, M, Nh, kAlgorithmLine};
    w.out.resize(size_t(M) * (N + 1 + Nh));
    for (double& v : w.out) v = weight();
    w.hidden.resize(size_t(Nh) * (N + 1));
    for (double& v : w.hidden) v = weight();
    return w;
}

inline void writeWeights(const std::filesystem::path& file, const MlpWeights& weights) {
    auto out = OutputFile::create(file);
    ASSERT_TRUE(out.ok());
    printMlpWeights(*out, weights);
    ASSERT_TRUE(out->close().ok());
}

// Mean squared error summed over the outputs of `weights` on the patterns.
inline double networkError(const MlpWeights& weights, const Matrix& patterns) {
    const int N = weights.header.N, M = weights.header.M, Nh = weights.header.Nh;
    Matrix basis = basisRows(patterns, N, weights.hidden, Nh);
    double error = 0;
    for (size_t p = 0; p < patterns.size(); ++p) {
        for (int j = 0; j < M; ++j) {
            double y = 0;
            for (int c = 0; c < N + 1 + Nh; ++c) y += weights.outWeight(j, c) * basis[p][c];
            error += (y - patterns[p][N + j]) * (y - patterns[p][N + j]);
        }
    }
    return error / double(patterns.size());
}

inline MlpWeights readWeights(const std::filesystem::path& file) {
    auto text = loadWeightsText(file);
    EXPECT_TRUE(text.ok()) << file;
    auto weights = parseMlpWeights(*text, file.string(), WeightConversion::TokenThenConvert);
    EXPECT_TRUE(weights.ok()) << weights.error();
    return *weights;
}

// The numbers of a text, one per line ("%f\n" series).
inline std::vector<double> readSeries(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> values;
    double v;
    while (in >> v) values.push_back(v);
    return values;
}

inline int countLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace tarnova::mlp::testing
