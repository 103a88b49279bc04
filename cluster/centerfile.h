// The cluster-center file: the clustered pattern file's path, E, D and K (one per
// line), a marker line naming the algorithm, then one line per center with its
// D coordinates, each "%f\t". Readers take the path and the marker as single
// tokens and do not check the marker, so every clustering tool's file reads the
// same.
#pragma once

#include <filesystem>
#include <string>

#include "cluster/centers.h"
#include "common/expected.h"

namespace tarnova::cluster {

inline constexpr const char* kSomMarker = "Clustering_Algorithm_is_mapgroupING";
inline constexpr const char* kKMeansMarker = "Clustering_Algorithm_is_KMEANS";

struct CenterFile {
    std::string source;        // the clustered pattern file
    int valuesPerPattern = 0;  // E
    std::string marker;
    Centers centers;  // K centers of D coordinates
};

// Created empty, then reopened for appending.
Status writeCenterFile(const std::filesystem::path& file, const CenterFile& content);

// Reads the header and the K x D coordinates (the path with its quotes removed).
// Fails on sizes out of range or a file shorter than its header announces.
Expected<CenterFile> readCenterFile(const std::filesystem::path& file);

}  // namespace tarnova::cluster
