// A trained functional link network and its weights file.
//
// The network maps the term vector of an input pattern (funclink/terms.h) to M
// outputs: output i is the sum over the terms of term j times weight W[i][j].
//
// Weights file, plain text:
//   line 1        path of the training pattern file
//   lines 2-4     N, M, d, one per line
//   lines 5..4+M  row i of W: its L weights in term order, each "%10.14f\t"
//                 (so every line ends with a tab before the newline; the
//                 constant-term weight is the last value)
// Readers take line 1 as one token and the weights as white-space separated
// numbers.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/tool.h"

namespace tarnova::funclink {

struct Network {
    std::string trainingFile;
    int inputs = 0;               // N
    int outputs = 0;              // M
    int degree = 0;               // d
    size_t terms = 0;             // L
    std::vector<double> weights;  // M rows of L weights

    // A network of these sizes with every weight 0. The sizes must have passed
    // checkNetworkSizes and termCount.
    static Network ofSizes(std::string trainingFile, int inputs, int outputs, int degree,
                           size_t terms);

    std::span<double> row(int output) {
        return std::span<double>(weights).subspan(static_cast<size_t>(output) * terms, terms);
    }
    std::span<const double> row(int output) const {
        return std::span<const double>(weights).subspan(static_cast<size_t>(output) * terms, terms);
    }
};

// Writes the weights file: the file is created empty, then opened for appending
// and written. Refuses a network holding an infinite or NaN weight.
Status writeWeightsFile(const std::filesystem::path& file, const Network& network);

// Reads a weights file. The header must give N >= 1, M >= 1 and a degree from 1
// to 3, and the file must hold all M*L weights; each weight token reads as the
// value of its leading numeric part, as the C library's text-to-double does.
Expected<Network> readWeightsFile(const std::filesystem::path& file);

// Creates `file` empty and then opens it for appending, the way the functional
// link tools replace their result files.
Expected<OutputFile> replaceForAppending(const std::filesystem::path& file);

}  // namespace tarnova::funclink
