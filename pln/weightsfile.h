// The PLN weights file: everything the prediction rule needs, as plain text.
//
//   line 1        the training pattern file's name
//   lines 2-4     N, M, K (modules), one per line
//   M lines       global map rows G[m][0..N]
//   3 lines       distance weights w, input means mu, input deviations sigma (N each)
//   K*M lines     module maps W[k][m][0..N], module by module, output by output
//   K lines       centers c[k][0..N-1]
//   1 line        the K module radii
// Every number is written "  %lf" (six decimals); lines end with "\n". Readers
// take the file as white-space separated tokens, so line breaks carry no meaning.
#pragma once

#include <filesystem>

#include "common/expected.h"
#include "pln/network.h"

namespace tarnova::pln {

// Writes the first `network.K` modules of `network` to `file` (replacing it).
Status writeWeightsFile(const std::filesystem::path& file, const PlnNetwork& network);

// Reads a weights file. Refuses sizes below 1, a file with fewer numbers than its
// header announces, tokens that are not numbers, and deviations that are not
// positive (no input could be normalised with them).
Expected<PlnNetwork> readWeightsFile(const std::filesystem::path& file);

}  // namespace tarnova::pln
