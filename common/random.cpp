#include "common/random.h"

#include <cmath>

namespace tarnova {

// Division truncates toward zero and % is its remainder, as the steps require.
double UniformGenerator::next() {
    x_ = 171 * (x_ % 177) - 2 * (x_ / 177);
    if (x_ < 0) x_ += 30269;
    y_ = 176 * (y_ % 176) - 2 * (y_ / 176);
    if (y_ < 0) y_ += 30307;
    z_ = 170 * (z_ % 178) - 2 * (z_ / 178);
    if (z_ < 0) z_ += 30323;
    double sum = double(x_) / 30269.0 + double(y_) / 30307.0 + double(z_) / 30323.0;
    return sum - std::floor(sum);
}

double gaussian(UniformGenerator& uniform, double mean, double sigma, double angleFactor) {
    double u1 = uniform.next();
    double u2 = uniform.next();
    return sigma * std::cos(angleFactor * u1) * std::sqrt(-2.0 * std::log(u2)) + mean;
}

}  // namespace tarnova
