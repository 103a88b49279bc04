/*
 * Updates w in place by conjugate gradient on the quadratic described in the header. Within a
 * pass, the gradient g, the direction p and the previous squared gradient norm carry from one
 * iteration to the next.
 */
#include "mlp/conjugate_gradient.h"

#include <cmath>
#include <vector>

namespace tarnova::mlp {

void solveConjugateGradient(std::span<const double> A, std::span<const double> c,
                            std::span<double> w) {
    const size_t n = w.size();
    std::vector<double> g(n), p(n);
    for (int pass = 0; pass < 2; ++pass) {
        std::fill(p.begin(), p.end(), 0.0);
        double betaOld = 1.0;
        for (size_t iteration = 0; iteration < n; ++iteration) {
            for (size_t a = 0; a < n; ++a) {
                double ga = -2.0 * c[a];
                // A is read as A[b][a], by columns, so g = 2(A'w - c).
                for (size_t b = 0; b < n; ++b) ga += 2.0 * w[b] * A[b * n + a];
                g[a] = ga;
            }
            double beta = 0.0;
            for (size_t a = 0; a < n; ++a) beta += g[a] * g[a];
            bool zeroDirection = true;
            for (size_t a = 0; a < n; ++a) {
                // The direction is scaled by beta/betaOld, the ratio of successive squared
                // gradient norms. On a pass's first iteration p is zero, so the direction is
                // simply -g.
                p[a] = p[a] * (beta / betaOld) - g[a];
                if (p[a] != 0.0) zeroDirection = false;
            }
            if (zeroDirection) return;
            double slope = 0.0;
            for (size_t a = 0; a < n; ++a) slope += p[a] * g[a];
            double curvature = 0.0;
            for (size_t a = 0; a < n; ++a)
                for (size_t b = 0; b < n; ++b) curvature += p[a] * p[b] * A[a * n + b];
            // For symmetric A, f(w + Bp) - f(w) = B*slope + B*B*curvature. This is least at B =
            // -slope/(2*curvature).
            double B = -(0.5 * slope) / curvature;
            if (!(curvature > 0.0) || !std::isfinite(B)) return;
            for (size_t a = 0; a < n; ++a) w[a] = w[a] + B * p[a];
            betaOld = beta;
        }
    }
}

}  // namespace tarnova::mlp
