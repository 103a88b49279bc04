// The live clustering plot's display files: the first number (the iteration's
// error) and the center coordinates. Any content gives finite numbers or a message.
#include <cmath>

#include "frontend/plots/clusterplot.h"
#include "frontend/plots/clustersample.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tarnova::fuzz::check;
    const auto& file = tarnova::fuzz::writeInput(data, size);
    auto first = tarnova::plots::readFirstNumber(file);
    if (first)
        check(std::isfinite(*first));
    else
        check(!first.error().empty());
    // The cluster count comes from the job; the first byte stands in for it.
    const int clusters = size > 0 ? 1 + data[0] % 16 : 1;
    auto centers = tarnova::plots::readCenterPairs(file, clusters);
    if (centers) {
        check(centers->size() == size_t(clusters));
        for (const auto& point : *centers)
            check(std::isfinite(point.x()) && std::isfinite(point.y()));
        // Placed on the picture's axes, every center lands on a finite pixel.
        const auto axes = tarnova::plots::clusterAxes({}, *centers);
        const tarnova::plots::AxisMap x{axes.range.x, 60, 1000}, y{axes.range.y, 300, 10};
        for (const auto& point : *centers)
            check(std::isfinite(x.toPixel(point.x())) && std::isfinite(y.toPixel(point.y())));
    } else {
        check(!centers.error().empty());
    }
    return 0;
}
