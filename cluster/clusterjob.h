// The job of the clustering tools: the pattern file, E values per pattern of
// which the first D are clustered, K clusters, T iterations.
#pragma once

#include <string>

#include "common/expected.h"
#include "common/jobfile.h"

namespace tarnova::cluster {

struct ClusterJob {
    std::string source;        // the pattern file, quotes removed
    int valuesPerPattern = 0;  // E
    int clustered = 0;         // D
    int clusters = 0;          // K
    int iterations = 0;        // T
};

// Reads the five fields in order and checks 1 <= D <= E, K >= 1 and T >= 1.
Expected<ClusterJob> readClusterJob(JobFile& job);

}  // namespace tarnova::cluster
