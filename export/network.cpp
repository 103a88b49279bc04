/*
 * Loads a weights file of any of the three kinds and evaluates it. loadNetwork reads the text
 * once, lets detectKind choose the kind and hands the file to that kind's reader. It then wraps
 * the result with N, M, the training name, the file name and the CRC-32 of the text, and a refusal
 * gets the first layout fault appended. evaluate dispatches on the variant's alternative to that
 * kind's arithmetic.
 */
#include "export/network.h"

#include <array>

#include "common/platform.h"
#include "funclink/error.h"
#include "funclink/terms.h"
#include "mlp/network.h"
#include "pln/weightsfile.h"

namespace tarnova::netexport {

namespace {

// The reader's refusal, with the line where the file leaves its layout.
Error refused(const std::string& readerMessage, std::string_view text, NetworkKind kind) {
    // Trailing newlines and spaces are stripped so the fault sentence follows the reader's message
    // after exactly one space on the same line.
    std::string message = readerMessage;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (auto fault = describeFirstFault(text, kind)) message += " " + *fault;
    return Error{message};
}

// The three readers name N, M and the training file differently; Shape gathers them so one
// template can build every LoadedNetwork.
struct Shape {
    int N, M;
    std::string trainingName;
};
Shape shapeOf(const mlp::MlpWeights& w) { return {w.header.N, w.header.M, w.header.trainingName}; }
Shape shapeOf(const pln::PlnNetwork& n) { return {n.N, n.M, n.trainingName}; }
Shape shapeOf(const funclink::Network& n) { return {n.inputs, n.outputs, n.trainingFile}; }

template <class Network>
Expected<LoadedNetwork> loaded(Expected<Network> read, std::string_view text, NetworkKind kind,
                               const std::string& path) {
    // A refused read keeps the reader's own message, extended by the line where the text first
    // leaves its kind's layout, when there is one.
    if (!read) return refused(read.error(), text, kind);
    Shape shape = shapeOf(*read);
    LoadedNetwork network{std::move(*read),   shape.N,          shape.M,
                          shape.trainingName, fileNameOf(path), crc32(text)};
    return network;
}

}  // namespace

std::string LoadedNetwork::sizeText() const {
    switch (kind()) {
        case NetworkKind::Mlp: {
            // Singular only for exactly one: Nh = 1 gives "1 hidden unit", Nh = 3 gives "3 hidden
            // units".
            const int Nh = std::get<mlp::MlpWeights>(weights).header.Nh;
            return std::to_string(Nh) + (Nh == 1 ? " hidden unit" : " hidden units");
        }
        case NetworkKind::Pln: {
            const int K = std::get<pln::PlnNetwork>(weights).K;
            return std::to_string(K) + (K == 1 ? " module" : " modules");
        }
        case NetworkKind::FunctionalLink: {
            const auto& f = std::get<funclink::Network>(weights);
            return "degree " + std::to_string(f.degree) + ", " + std::to_string(f.terms) + " terms";
        }
    }
    return "";
}

Expected<LoadedNetwork> loadNetwork(const std::string& path) {
    // This text drives kind detection, the checksum and the fault message; the PLN and functional
    // link readers are given the path and read the file themselves.
    auto text = mlp::loadWeightsText(path);
    if (!text) return Error{"Cannot read the weights file " + path + ": " + text.error() + "."};
    auto kind = detectKind(*text, path);
    if (!kind) return Error{kind.error()};
    switch (*kind) {
        case NetworkKind::Mlp:
            // netapply's reading: each token's numeric prefix, in double precision.
            return loaded(
                mlp::parseMlpWeights(*text, path, mlp::WeightConversion::TokenThenConvert), *text,
                *kind, path);
        case NetworkKind::Pln:
            return loaded(pln::readWeightsFile(path), *text, *kind, path);
        case NetworkKind::FunctionalLink:
            return loaded(funclink::readWeightsFile(path), *text, *kind, path);
    }
    return Error{"unreachable"};
}

std::vector<double> evaluate(const LoadedNetwork& network, std::span<const double> x) {
    std::vector<double> y(size_t(network.M));
    // N is taken from the span's size, which sizes the PLN scratch buffer below.
    const size_t N = x.size();
    switch (network.kind()) {
        case NetworkKind::Mlp: {
            mlp::MlpEvaluator evaluator(std::get<mlp::MlpWeights>(network.weights));
            evaluator.evaluate(x, y);
            break;
        }
        case NetworkKind::Pln: {
            // The PLN call gets the inputs with a trailing 1.0 for the bias, and z gives it room
            // for N + 1 values.
            std::vector<double> augmented(x.begin(), x.end()), z(N + 1);
            augmented.push_back(1.0);
            pln::applyNetwork(std::get<pln::PlnNetwork>(network.weights), augmented.data(),
                              z.data(), y.data());
            break;
        }
        case NetworkKind::FunctionalLink: {
            const auto& f = std::get<funclink::Network>(network.weights);
            std::vector<double> terms(f.terms);
            funclink::expandTerms<double>(x, f.degree, terms);
            funclink::predict<double>(f, terms, y);
            break;
        }
    }
    return y;
}

uint32_t crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Each table entry is the byte run through eight shift-and-divide steps; the loop
            // below then folds one byte per step, and the text 123456789 gives cbf43926, as
            // zlib.crc32 does.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace tarnova::netexport
