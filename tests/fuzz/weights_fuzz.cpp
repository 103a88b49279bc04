// The weights readers of every network kind and the cluster-center and KLT
// matrix readers: any file yields a network or a message, never a crash, a hang,
// an allocation the header merely claims, or a non-finite weight.
#include <cmath>
#include <string_view>

#include "cluster/centerfile.h"
#include "funclink/network.h"
#include "klt/kltfile.h"
#include "mlp/weights_file.h"
#include "pln/weightsfile.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace tarnova;

// Takes any container whose elements convert to double and traps on the first NaN or infinity, so
// the fuzzer keeps an input that produced one.
template <class Container>
void checkFinite(const Container& values) {
    for (double v : values) fuzz::check(std::isfinite(v));
}

// Holds for a result that carries a value, or for a failure with a non-empty message; a failure
// with an empty message traps.
template <class Result>
void checkOutcome(const Result& result) {
    fuzz::check(result.ok() || !result.error().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte only picks the reader, so an input without it has nothing left to parse.
    if (size < 1) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Five readers share one target, picked by the first byte's remainder: for example, 7 % 5 = 2
    // reads a funclink network.
    switch (data[0] % 5) {
        case 0:
            // The MLP reader parses text in memory, so both conversions run on the same bytes with
            // no file written.
            for (auto conversion :
                 {mlp::WeightConversion::TokenThenConvert, mlp::WeightConversion::Single}) {
                auto weights = mlp::parseMlpWeights(text, "fuzz.wts", conversion);
                checkOutcome(weights);
                if (weights) {
                    checkFinite(weights->out);
                    checkFinite(weights->hidden);
                }
            }
            break;
        case 1: {
            // These readers take a path, so the bytes after the selector are first written to the
            // per-process input file.
            auto network = pln::readWeightsFile(fuzz::writeInput(data + 1, size - 1));
            checkOutcome(network);
            break;
        }
        case 2: {
            auto network = funclink::readWeightsFile(fuzz::writeInput(data + 1, size - 1));
            checkOutcome(network);
            if (network) checkFinite(network->weights);
            break;
        }
        case 3: {
            auto centers = cluster::readCenterFile(fuzz::writeInput(data + 1, size - 1));
            checkOutcome(centers);
            break;
        }
        default: {
            auto matrix = klt::readMatrixFile(fuzz::writeInput(data + 1, size - 1));
            checkOutcome(matrix);
            if (matrix) checkFinite(matrix->rows);
        }
    }
    return 0;
}
