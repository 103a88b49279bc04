// Writes the example pattern files into a folder (default: the current one).
// Deterministic: the same files on every run, so they can be kept with the
// sources and regenerated to check.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/tool.h"

namespace {

using namespace tarnova;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

double between(UniformGenerator& uniform, double low, double high) {
    return low + (high - low) * uniform.next();
}

// One pattern per line, values in "%.6f" separated by blanks.
void writePatterns(const fs::path& file, int patterns,
                   const std::function<std::vector<double>()>& makePattern) {
    OutputFile out = require(OutputFile::create(file));
    for (int p = 0; p < patterns; ++p) {
        std::vector<double> values = makePattern();
        for (size_t i = 0; i < values.size(); ++i)
            out.print(i + 1 < values.size() ? "%.6f " : "%.6f\n", values[i]);
    }
    require(out.close());
}

// Four inputs in [-1, 1], three smooth outputs with a little noise.
std::vector<double> regressionPattern(UniformGenerator& uniform) {
    double x[4];
    for (double& v : x) v = between(uniform, -1.0, 1.0);
    double noise = 0.02 * gaussian(uniform, 0.0, 1.0, kFullTwoPi);
    return {x[0],
            x[1],
            x[2],
            x[3],
            std::sin(kPi * x[0]) * x[1] + 0.5 * x[2] * x[2] + noise,
            std::exp(-(x[0] * x[0] + x[3] * x[3])),
            x[0] * x[2] - x[1] * x[3] + 0.3 * x[3]};
}

// Two overlapping Gaussian classes in four inputs; the outputs code the class
// as (1, 0) or (0, 1).
std::vector<double> twoClassPattern(UniformGenerator& uniform) {
    bool second = uniform.next() < 0.5;
    double centre = second ? 1.0 : -1.0;
    std::vector<double> pattern;
    for (int i = 0; i < 4; ++i)
        pattern.push_back(gaussian(uniform, i % 2 ? -0.5 * centre : centre, 0.8, kFullTwoPi));
    pattern.push_back(second ? 0.0 : 1.0);
    pattern.push_back(second ? 1.0 : 0.0);
    return pattern;
}

// Five round clusters in the plane.
std::vector<double> clusterPattern(UniformGenerator& uniform) {
    static const double centres[5][2] = {{-4, -3}, {3, -4}, {0, 0}, {-3, 4}, {4, 3}};
    int which = int(uniform.next() * 5.0);
    return {gaussian(uniform, centres[which][0], 0.7, kFullTwoPi),
            gaussian(uniform, centres[which][1], 0.7, kFullTwoPi)};
}

// A flat time series, one value per line: two periods and noise.
std::vector<double> seriesValue(UniformGenerator& uniform, int& t) {
    double value = std::sin(2 * kPi * t / 50.0) + 0.5 * std::sin(2 * kPi * t / 13.0) +
                   0.05 * gaussian(uniform, 0.0, 1.0, kFullTwoPi);
    ++t;
    return {value};
}

}  // namespace

int main(int argc, char** argv) {
    return runTool(
        "makeexamples",
        [&] {
            fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::current_path();
            UniformGenerator uniform(11, 222, 3333);
            writePatterns(folder / "regression.tra", 1000,
                          [&] { return regressionPattern(uniform); });
            writePatterns(folder / "regression.tes", 500,
                          [&] { return regressionPattern(uniform); });
            writePatterns(folder / "twoclass.tra", 800, [&] { return twoClassPattern(uniform); });
            writePatterns(folder / "twoclass.tes", 400, [&] { return twoClassPattern(uniform); });
            writePatterns(folder / "clusters.tra", 600, [&] { return clusterPattern(uniform); });
            int t = 0;
            writePatterns(folder / "series.txt", 2000, [&] { return seriesValue(uniform, t); });
            return 0;
        },
        {.needsScratch = false});
}
