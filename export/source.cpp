/*
 * Shared by the C and Python exporters: it parses the target language, builds the self-test rows
 * by running the loaded network over a data file's first patterns, and picks the generator for the
 * language. It also supplies the text both generators use: number literals that read back exactly,
 * strings made fit for a comment, and the description lines at the head of each exported file.
 * readSelfTest needs a LoadedNetwork already read, and description draws on that network and the
 * self-test.
 */
#include "export/source.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/patterns.h"
#include "common/platform.h"

namespace tarnova::netexport {

Expected<Language> parseLanguage(std::string_view token, const std::string& jobName) {
    std::string lower;
    // Case is folded first, so "C", "Python" and "PYTHON" are all accepted; any other token is an
    // error naming the job file.
    for (char c : token) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "c") return Language::C;
    if (lower == "python") return Language::Python;
    return Error{"The job file " + jobName + " gives \"" + std::string(token) +
                 "\" as the target language (field 2); expected c or python."};
}

Expected<SelfTest> readSelfTest(const LoadedNetwork& network, const std::string& dataPath,
                                bool withTargets) {
    const size_t N = size_t(network.N), M = size_t(network.M);
    auto reader =
        PatternReader::open(dataPath, withTargets ? N + M : N, Conversion::TokenThenConvert);
    if (!reader) return Error{reader.error()};
    SelfTest test;
    test.dataName = fileNameOf(dataPath);
    std::vector<double> pattern(reader->valuesPerPattern());
    // At most kSelfTestRows patterns are read; the loop stops early once the reader yields no
    // further complete pattern.
    while (test.inputs.size() < kSelfTestRows && reader->next(std::span<double>(pattern))) {
        std::vector<double> x(pattern.begin(), pattern.begin() + std::ptrdiff_t(N));
        std::vector<std::string> printed;
        for (double y : evaluate(network, x)) {
            // A non-finite output stops the export, the message counting patterns from 1.
            if (!std::isfinite(y)) {
                return Error{"Pattern " + std::to_string(test.inputs.size() + 1) + " of " +
                             dataPath + " gives an output too large to represent."};
            }
            // "%f" of the largest finite double is 309 integer digits, a point and six decimals,
            // so 400 bytes hold any finite output with its sign.
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%f", y);
            printed.emplace_back(buffer);
        }
        test.inputs.push_back(std::move(x));
        test.printed.push_back(std::move(printed));
    }
    // A read error is reported even when rows were read before it; a file with no complete pattern
    // is an error too.
    if (reader->failed()) return Error{reader->error()};
    if (test.inputs.empty()) {
        return Error{"The pattern file " + dataPath + " holds no complete pattern of " +
                     std::to_string(reader->valuesPerPattern()) + " numbers (the network has " +
                     std::to_string(N) + " inputs and " + std::to_string(M) + " outputs)."};
    }
    return test;
}

std::string exportSource(const LoadedNetwork& network, const SelfTest& selfTest,
                         const std::string& fileName, Language language) {
    return language == Language::C ? cSource(network, selfTest, fileName)
                                   : pythonSource(network, selfTest, fileName);
}

namespace text {

std::string literal(double value) {
    // The shortest text that reads back to the same double, as C and Python read.
    char buffer[64];
    // to_chars without a format gives the shortest round-trip form, which can lack a point: 3.0
    // comes out as "3" and gets ".0" so it reads as a floating literal; exponent forms and the
    // texts inf and nan, which contain n, are left as they are.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string result(buffer, written.ptr);
    if (result.find_first_of(".eEn") == std::string::npos) result += ".0";
    return result;
}

std::string literals(std::span<const double> values, const std::string& indent, size_t perLine) {
    std::string result;
    for (size_t i = 0; i < values.size(); ++i) {
        // A line break and the indent come before every perLine-th value, so with perLine = 4
        // values 0 to 3 share the first line and value 4 starts the second.
        if (i > 0) result += (i % perLine == 0) ? ",\n" + indent : ", ";
        result += literal(values[i]);
    }
    return result;
}

std::string commentSafe(std::string_view raw) {
    std::string safe;
    for (size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        // Control characters, line breaks among them, would end or break a comment line, so each
        // becomes '?'.
        if (c < 0x20 || c == 0x7f) {
            safe += '?';
        } else if (i + 1 < raw.size() &&
                   ((raw[i] == '*' && raw[i + 1] == '/') || (raw[i] == '/' && raw[i + 1] == '*'))) {
            // "*/" would end the comment; "/*" inside it draws a warning.
            safe += raw[i];
            safe += ' ';
        } else {
            safe += raw[i];
        }
    }
    return safe;
}

const char* processingTool(NetworkKind kind) {
    switch (kind) {
        case NetworkKind::Mlp:
            return "netapply";
        case NetworkKind::Pln:
            return "pwlapply";
        case NetworkKind::FunctionalLink:
            return "polyapply";
    }
    return "";
}

namespace {

const char* kindExplained(NetworkKind kind) {
    switch (kind) {
        case NetworkKind::Mlp:
            return "MLP: sigmoid hidden units, linear outputs that also see the inputs";
        case NetworkKind::Pln:
            return "PLN (piecewise linear network): a global linear map plus the map of the "
                   "module nearest to the normalised inputs";
        case NetworkKind::FunctionalLink:
            return "functional link network: a linear map of the products of the inputs up to "
                   "its degree";
    }
    return "";
}

}  // namespace

std::vector<std::string> description(const LoadedNetwork& network, const SelfTest& selfTest,
                                     const std::string& fileName, Language language) {
    char checksum[16];
    // Eight lowercase hex digits, zero-padded; 16 bytes leave room for the terminator.
    std::snprintf(checksum, sizeof checksum, "%08x", unsigned(network.checksum));
    const std::string tool = processingTool(network.kind());
    std::vector<std::string> lines = {
        std::string(kindName(network.kind())) + " network exported by netexport.",
        "",
        "Kind:         " + std::string(kindExplained(network.kind())),
        "Inputs:       N = " + std::to_string(network.N),
        "Outputs:      M = " + std::to_string(network.M),
        "Size:         " + network.sizeText(),
        "Weights file: " + commentSafe(network.fileName) + ", CRC-32 " + checksum +
            " (as zlib.crc32 computes it)",
        "Trained on:   " + commentSafe(network.trainingName),
        "",
    };
    if (language == Language::C) {
        lines.push_back(
            "predict(x, y) writes the M outputs for the N inputs x[0..N-1] to "
            "y[0..M-1]. It follows");
        lines.push_back(tool +
                        "'s arithmetic operation by operation in double precision, so "
                        "compiled without");
        lines.push_back(
            "contraction into fused multiply-adds (-ffp-contract=off) and without "
            "-ffast-math it gives");
        lines.push_back("the very outputs " + tool +
                        " gives. It allocates nothing; link with -lm.");
    } else {
        lines.push_back(
            "predict(X) gives the outputs for the rows of X (P x N, or one row of N "
            "values): P x M");
        lines.push_back("(or M values). Every sum runs term by term in " + tool +
                        "'s order in float64, so the outputs");
        lines.push_back("are the very outputs " + tool + " gives.");
    }
    lines.push_back("");
    // The output file name is made comment-safe because it appears in the self-test's build or run
    // command.
    const std::string name = commentSafe(fileName);
    if (selfTest.empty()) {
        lines.push_back("Self-test: none (exported without a data file).");
    } else {
        lines.push_back("Self-test: the first " + std::to_string(selfTest.inputs.size()) +
                        " rows of " + commentSafe(selfTest.dataName) + " with the outputs " + tool +
                        " prints for them;");
        lines.push_back(language == Language::C
                            ? "  cc -std=c99 -ffp-contract=off -DTARNOVA_SELFTEST " + name +
                                  " -lm && ./a.out"
                            : "  python3 " + name);
    }
    return lines;
}

}  // namespace text

}  // namespace tarnova::netexport
