// A trained network of any of the three kinds, read by its own kind's reader,
// with what an exported file says about it and the outputs its processing tool
// gives (netapply, pwlapply, polyapply).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/expected.h"
#include "export/kind.h"
#include "funclink/network.h"
#include "mlp/weights_file.h"
#include "pln/network.h"

namespace tarnova::netexport {

struct LoadedNetwork {
    std::variant<mlp::MlpWeights, pln::PlnNetwork, funclink::Network> weights;
    int N = 0;                 // inputs
    int M = 0;                 // outputs
    std::string trainingName;  // the pattern file named on the weights file's first line
    std::string fileName;      // the weights file's name, without its folder
    uint32_t checksum = 0;     // CRC-32 of the file's bytes

    NetworkKind kind() const { return NetworkKind(weights.index()); }
    // The size beyond N and M: "3 hidden units", "4 modules", "degree 2, 15 terms".
    std::string sizeText() const;
};

// Reads `path` with the reader of the kind the file is. A file of no known kind,
// or one its reader refuses, is an error naming the file and, where the layout
// shows it, the line.
Expected<LoadedNetwork> loadNetwork(const std::string& path);

// The M outputs for the N inputs `x`, in the arithmetic of the kind's processing
// tool.
std::vector<double> evaluate(const LoadedNetwork& network, std::span<const double> x);

// CRC-32 as zlib computes it (reflected polynomial 0xEDB88320, initial and final
// inversion), so that Python's zlib.crc32 checks an exported file's claim.
uint32_t crc32(std::string_view bytes);

}  // namespace tarnova::netexport
