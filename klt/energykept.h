// The energy that a KLT of a chosen dimension keeps: the energy of the data is
// the sum of its squared singular values, and keeping the first d coordinates
// keeps the first d squares.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "common/expected.h"

namespace tarnova::klt {

struct EnergyReport {
    double total = 0.0;        // sum of the squared singular values
    int dimensionFor99 = 0;    // the smallest d that keeps at least 99 % of it
    int kept = 0;              // values kept: the chosen dimension, at most all of them
    double percentKept = 0.0;  // the share of the energy they keep, in per cent
};

// Reads a singular values file: "%10.4f" fields, possibly with no blank between
// two wide values (each has exactly four decimals, which tells them apart).
Expected<std::vector<double>> readSingularValues(const std::filesystem::path& file);

// Fails when there are no values, when they are all zero, or when the chosen
// dimension is below 1. A dimension beyond the number of values keeps them all.
Expected<EnergyReport> energyKept(std::span<const double> singularValues, int chosenDimension);

}  // namespace tarnova::klt
