// Helpers shared by the PLN tests: an independent linear solve and counting of
// console lines.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tarnova::pln::testing {

// Solves A x = b (n x n, row-major) by Gaussian elimination with partial pivoting
// in long double: a solve done another way than the conjugate gradients.
inline std::vector<double> eliminate(std::vector<double> A, std::vector<double> b) {
    const size_t n = b.size();
    std::vector<long double> a(A.begin(), A.end()), y(b.begin(), b.end());
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col])) pivot = r;
        for (size_t c = 0; c < n; ++c) std::swap(a[col * n + c], a[pivot * n + c]);
        std::swap(y[col], y[pivot]);
        for (size_t r = col + 1; r < n; ++r) {
            long double factor = a[r * n + col] / a[col * n + col];
            for (size_t c = col; c < n; ++c) a[r * n + c] -= factor * a[col * n + c];
            y[r] -= factor * y[col];
        }
    }
    std::vector<double> x(n);
    for (size_t r = n; r-- > 0;) {
        long double sum = y[r];
        for (size_t c = r + 1; c < n; ++c) sum -= a[r * n + c] * (long double)x[c];
        x[r] = double(sum / a[r * n + r]);
    }
    return x;
}

inline size_t occurrences(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

}  // namespace tarnova::pln::testing
