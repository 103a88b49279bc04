/*
 * Samples a pattern file for a cluster plot and works out where each sampled point lies and which
 * center it belongs to. sampleClusterData loads the data through the clustering code, picks evenly
 * spread patterns with samplePatternIndices, and projects each one with the same basis the centers
 * are projected with. nearestCenters colours the points over their full D values and
 * nearestInPlane over plot coordinates only. clusterAxes then frames points and centers together.
 */
#include "frontend/plots/clustersample.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cluster/clusterdata.h"

namespace tarnova::plots {

// For 10 patterns and at most 4, count is 4 and j·10/4 gives the indices 0, 2, 5 and 7.
std::vector<size_t> samplePatternIndices(size_t patterns, size_t most) {
    std::vector<size_t> indices;
    const size_t count = std::min(patterns, most);
    indices.reserve(count);
    // Pattern j·P/count: integer arithmetic, so every build picks the same ones.
    for (size_t j = 0; j < count; ++j) indices.push_back(j * patterns / count);
    return indices;
}

Expected<ClusterSample> sampleClusterData(const cluster::ClusterJob& job,
                                          const std::filesystem::path& scratchFile, size_t most) {
    auto data = cluster::loadClusterData(job, scratchFile);
    // The copy is this reading's own: its name goes at once, and the open copy
    // stays readable until it is closed.
    std::error_code ignored;
    std::filesystem::remove(scratchFile, ignored);
    if (!data) return Error{data.error()};
    ClusterSample sample;
    sample.patterns = data->copy.patterns();
    sample.dimension = size_t(job.clustered);
    const std::vector<size_t> wanted = samplePatternIndices(sample.patterns, most);
    // The sample is taken in a pass over the copy from its start, one pattern at a time.
    if (auto rewound = data->copy.rewind(); !rewound) return Error{rewound.error()};
    // p counts the patterns read and next the wanted ones taken; wanted is ascending, so one
    // forward pass meets each index once, and the loop ends when all are taken or the copy runs
    // out.
    size_t p = 0, next = 0;
    // One pattern is put in a one-center Centers, so the centers' own projection can place it.
    cluster::Centers one(1, sample.dimension);
    for (auto pattern = data->copy.next(); !pattern.empty() && next < wanted.size();
         pattern = data->copy.next(), ++p) {
        if (p != wanted[next]) continue;
        ++next;
        std::copy_n(pattern.begin(), sample.dimension, one.values.begin());
        sample.vectors.insert(sample.vectors.end(), one.values.begin(), one.values.end());
        // The centers' own projection, so points and centers share the plane.
        const auto [x, y] = cluster::projectCenters(one, data->basis).front();
        sample.points.emplace_back(x, y);
    }
    // A read failure during the pass returns the error, not a partial sample.
    if (data->copy.failed()) return data->copy.readError();
    return sample;
}

std::vector<size_t> nearestCenters(const ClusterSample& sample, const cluster::Centers& centers) {
    std::vector<size_t> nearest;
    // No centers, or centers of another dimension, give an empty list and so no colouring.
    if (centers.count == 0 || centers.dimension != sample.dimension) return nearest;
    // s counts sampled patterns; vectors holds D values for each.
    for (size_t s = 0; s * sample.dimension < sample.vectors.size(); ++s)
        nearest.push_back(
            cluster::nearestCenter(centers, sample.vectors.data() + s * sample.dimension).first);
    return nearest;
}

std::vector<size_t> nearestInPlane(const std::vector<QPointF>& points,
                                   const std::vector<QPointF>& centers) {
    std::vector<size_t> nearest;
    if (centers.empty()) return nearest;
    // The plane coordinates become two-value centers, so the same nearestCenter rule, ties
    // included, applies.
    cluster::Centers plane(centers.size(), 2);
    for (size_t k = 0; k < centers.size(); ++k) {
        plane.center(k)[0] = centers[k].x();
        plane.center(k)[1] = centers[k].y();
    }
    for (const QPointF& point : points) {
        const double xy[2] = {point.x(), point.y()};
        nearest.push_back(cluster::nearestCenter(plane, xy).first);
    }
    return nearest;
}

ClusterAxes clusterAxes(const std::vector<QPointF>& points, const std::vector<QPointF>& centers) {
    ClusterAxes axes;
    bool any = false;
    Span x{0, 0}, y{0, 0};
    // Points and centers are framed together; a point with an infinite or NaN coordinate is left
    // out.
    for (const auto* list : {&points, &centers}) {
        for (const QPointF& p : *list) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
            // The first finite point seeds both spans.
            if (!any) x = {p.x(), p.x()}, y = {p.y(), p.y()};
            x = {std::min(x.low, p.x()), std::max(x.high, p.x())};
            y = {std::min(y.low, p.y()), std::max(y.high, p.y())};
            any = true;
        }
    }
    auto padded = [](Span s) {
        // Halves first, so that centers at both ends of the double range still
        // give a finite room and span.
        double room =
            s.high > s.low ? (s.high / 2 - s.low / 2) / 10 : std::max(1.0, std::abs(s.low) / 20);
        if (!(room > 0)) room = s.high - s.low;  // a span of a few subnormals
        const double most = std::numeric_limits<double>::max();
        // Clamped to the largest double, so the range stays finite.
        return Span{std::max(-most, s.low - room), std::min(most, s.high + room)};
    };
    axes.range = {padded(x), padded(y)};
    axes.xTicks = niceTicks(axes.range.x);
    axes.yTicks = niceTicks(axes.range.y);
    return axes;
}

}  // namespace tarnova::plots
