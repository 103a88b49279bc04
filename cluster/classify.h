// Classification of vectors by the nearest cluster center: every vector of the
// pattern file named in a cluster-center file is assigned to its nearest center
// (squared Euclidean distance over the D clustered elements, ties to the lower
// number, centers numbered from 1).
#pragma once

#include <filesystem>
#include <string>

#include "cluster/centerfile.h"
#include "common/expected.h"

namespace tarnova::cluster {

struct Classification {
    size_t vectors = 0;
    size_t numbersLeftOver = 0;  // an incomplete last vector, not classified
};

// Writes the report: the pattern file's name, E, D, K, the marker
// "Clustering_Algorithm_is_Classifying_Vectors", a column heading, then per
// vector its D values ("%10.4f\t" each) and its center's number. The vectors are
// read in single precision. Fails when the pattern file cannot be read or holds
// no complete vector.
Expected<Classification> classifyVectors(const CenterFile& centers,
                                         const std::filesystem::path& report);

}  // namespace tarnova::cluster
