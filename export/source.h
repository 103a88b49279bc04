// The exported source files: the network's weights as literals and a prediction
// function in the arithmetic of the kind's processing tool, as C99 or as a NumPy
// module.
//
// Every weight is written as the shortest decimal that reads back to the same
// double in C and in Python, so the exported function sees the bits the
// processing tool saw.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"
#include "export/network.h"

namespace tarnova::netexport {

enum class Language { C, Python };

// "c" or "python", in any case; an error naming the field otherwise.
Expected<Language> parseLanguage(std::string_view token, const std::string& jobName);

// The first rows of a pattern file with the outputs the processing tool prints
// for them ("%f"), carried by an exported file to check itself.
struct SelfTest {
    std::string dataName;                           // the pattern file's name
    std::vector<std::vector<double>> inputs;        // N values per row
    std::vector<std::vector<std::string>> printed;  // M texts per row

    bool empty() const { return inputs.empty(); }
};

inline constexpr size_t kSelfTestRows = 5;

// Reads up to kSelfTestRows patterns of `dataPath` (N inputs, then M desired
// outputs when `withTargets`) and runs them through the network. Refuses a file
// without a complete pattern and outputs too large to print as numbers.
Expected<SelfTest> readSelfTest(const LoadedNetwork& network, const std::string& dataPath,
                                bool withTargets);

// `fileName` is the output file's name, for the instructions in the opening comment.
std::string exportSource(const LoadedNetwork& network, const SelfTest& selfTest,
                         const std::string& fileName, Language language);

// Pieces shared by both languages.
namespace text {
// A double literal that reads back to the same bits, with a decimal point or an
// exponent so that it is a floating literal in C.
std::string literal(double value);
// The values as literals separated by ", ", a line break after every `perLine`.
std::string literals(std::span<const double> values, const std::string& indent, size_t perLine = 4);
// Text from a file (names, the training file's path) made safe inside a comment:
// control characters become '?', and "*/" and "/*" are split by a blank.
std::string commentSafe(std::string_view raw);
// The name of the processing tool whose outputs an export reproduces.
const char* processingTool(NetworkKind kind);
// The opening description, one line per element, without comment markers.
std::vector<std::string> description(const LoadedNetwork& network, const SelfTest& selfTest,
                                     const std::string& fileName, Language language);
}  // namespace text

std::string cSource(const LoadedNetwork& network, const SelfTest& selfTest,
                    const std::string& fileName);
std::string pythonSource(const LoadedNetwork& network, const SelfTest& selfTest,
                         const std::string& fileName);

}  // namespace tarnova::netexport
