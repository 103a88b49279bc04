// The data behind a cluster plot, apart from any widget: a fixed sample of at
// most a few thousand patterns placed in the plot's coordinates (the data's
// first two principal axes, as the clustering tools place the centers), the
// nearest center of each by the clustering tools' own rule, and the axes.
#pragma once

#include <QPointF>
#include <filesystem>
#include <utility>
#include <vector>

#include "cluster/centers.h"
#include "cluster/clusterjob.h"
#include "common/expected.h"
#include "frontend/plots/plotaxes.h"

namespace tarnova::plots {

inline constexpr size_t kMostClusterSamplePoints = 5000;

// Which of `patterns` patterns are drawn (from 0, ascending): all of them up to
// `most`, else `most` evenly spread ones, the first always among them. The same
// file always gives the same sample.
std::vector<size_t> samplePatternIndices(size_t patterns, size_t most = kMostClusterSamplePoints);

struct ClusterSample {
    size_t patterns = 0;          // complete patterns in the file
    size_t dimension = 0;         // D
    std::vector<double> vectors;  // each sampled pattern's D clustered values, in order
    std::vector<QPointF> points;  // each one's plot coordinates
};

// Reads the job's pattern file as the clustering tools do (`scratchFile` holds
// a working copy meanwhile, removed before this returns), finds the same
// principal axes, and keeps the sample. Fails as the clustering tools fail on
// the same file. Safe to run on any thread.
Expected<ClusterSample> sampleClusterData(const cluster::ClusterJob& job,
                                          const std::filesystem::path& scratchFile,
                                          size_t most = kMostClusterSamplePoints);

// The nearest of `centers` (from 0) for each sampled vector: squared distance
// over the D values, ties to the lower number.
std::vector<size_t> nearestCenters(const ClusterSample& sample, const cluster::Centers& centers);

// The same while only the centers' plot coordinates are known (a live run): the
// nearest center in the plane.
std::vector<size_t> nearestInPlane(const std::vector<QPointF>& points,
                                   const std::vector<QPointF>& centers);

// Ranges around every point and center with a twentieth of room on each side,
// and their ticks.
struct ClusterAxes {
    DataRect range;
    std::vector<double> xTicks, yTicks;
};
ClusterAxes clusterAxes(const std::vector<QPointF>& points, const std::vector<QPointF>& centers);

}  // namespace tarnova::plots
