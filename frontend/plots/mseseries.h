// The plot series the training tools leave in the scratch directory
// (resultfordisplay.txt): one number per line, read as single-precision numbers.
// After a size prediction run the lines come in pairs: a number of hidden units,
// then its MSE.
//
// A series that cannot be plotted (missing, empty, a line that is not a number)
// comes back as a message naming the file and the line, which the plot window
// shows in place of the picture.
#pragma once

#include <filesystem>
#include <vector>

#include "common/expected.h"

namespace tarnova {

struct HiddenUnitsPoint {
    float hiddenUnits = 0;
    float mse = 0;
};

// Every non-blank line as a finite single-precision number.
Expected<std::vector<float>> readMseSeries(const std::filesystem::path& file);

// The lines taken two by two: (hidden units, MSE).
Expected<std::vector<HiddenUnitsPoint>> readHiddenUnitsSeries(const std::filesystem::path& file);

}  // namespace tarnova
