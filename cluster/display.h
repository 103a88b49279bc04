// The small files a clustering tool rewrites for the front end's live plot after
// every iteration: the iteration's error, and two plotting coordinates per center.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "common/expected.h"

namespace tarnova::cluster {

// Replaces the file with one value written with `format` (for example "%f\n").
Status writeValueFile(const std::filesystem::path& file, const char* format, double value);

// Replaces the file with the centers' coordinates, "%lf\n%lf\n" per center.
Status writePlotPoints(const std::filesystem::path& file,
                       const std::vector<std::pair<double, double>>& points);

}  // namespace tarnova::cluster
