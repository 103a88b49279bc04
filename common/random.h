// The toolkit's random numbers. Every tool seeds its generator with fixed
// constants, so runs are repeatable bit for bit.
#pragma once

#include <cstdint>

namespace tarnova {

// Combined congruential generator with three integer states. The constants are
// the toolkit's own and deliberately not the textbook ones: the second step
// multiplies by 176 and the second and third steps subtract 2 times the
// quotient, so y may exceed its modulus and a term of the sum may exceed 1 before
// the fraction is taken.
class UniformGenerator {
  public:
    UniformGenerator(int x, int y, int z) : x_(x), y_(y), z_(z) {}

    // The next draw, in [0, 1).
    double next();

  private:
    int x_, y_, z_;
};

// Seeds of mlptrain, polynet and mapgroup.
inline UniformGenerator trainingGenerator() { return UniformGenerator(3, 4009, 234); }
// Seeds of the piecewise linear network tools.
inline UniformGenerator plnGenerator() { return UniformGenerator(29, 3191, 1987); }

// Angle factors of the Gaussian generator: 2*pi at full double precision, and the
// shorter constant the piecewise linear network tools store.
inline constexpr double kFullTwoPi = 6.283185307179586476925286766559;
inline constexpr double kStoredTwoPi = 6.283185308;

// A normal deviate sigma*cos(a*u1)*sqrt(-2 ln u2) + mean, u1 drawn before u2.
double gaussian(UniformGenerator& uniform, double mean, double sigma, double angleFactor);

// The start vectors of the eigen solver: a 32-bit linear congruential generator
// (s = s*214013 + 2531011 mod 2^32, draw = (s >> 16) & 32767), state 1 at start,
// never reseeded.
class StartVectorGenerator {
  public:
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 32767u);
    }

  private:
    uint32_t state_ = 1;
};

}  // namespace tarnova
