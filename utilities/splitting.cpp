/*
 * Counts the complete patterns in a first pass, then reads them again and sends each to the
 * training or the testing file by selection sampling, so exactly trainingCount(ratio, P) go to
 * training. An input with no complete pattern returns before either output is created. Both
 * outputs are committed only after every pattern is placed and the counts match the first pass.
 */
#include "utilities/splitting.h"

#include <cmath>
#include <vector>

#include "common/patterns.h"
#include "common/random.h"
#include "utilities/counting.h"
#include "utilities/dataoutput.h"

namespace tarnova::utilities {

size_t trainingCount(double ratio, size_t patterns) {
    constexpr uint64_t kScale = 1000000;
    // The ratio is taken to millionths: 0.7 becomes 700000.
    auto millionths = static_cast<uint64_t>(std::llround(ratio * double(kScale)));
    // patterns = whole·kScale + part, so that no product can overflow.
    uint64_t whole = patterns / kScale;
    uint64_t part = patterns % kScale;
    // For 5 patterns at 700000, whole is 0 and part is 5: (3500000 + 500000) / 1000000 = 4; part
    // stays below 1000000, so part·millionths stays below 10^12.
    return size_t(whole * millionths + (part * millionths + kScale / 2) / kScale);
}

Expected<SplitSummary> splitFile(const std::filesystem::path& input, int columns, double ratio,
                                 const std::filesystem::path& training,
                                 const std::filesystem::path& testing) {
    if (auto room = roomForPattern(input, size_t(columns)); !room) return Error{room.error()};
    auto reader = PatternReader::open(input, size_t(columns), Conversion::Double);
    if (!reader) return Error{reader.error()};
    auto patterns = reader->countPatterns();
    if (!patterns) return Error{patterns.error()};
    if (*patterns == 0) {
        // Read once more so the message can say how many numbers there were.
        std::vector<double> pattern(static_cast<size_t>(columns));
        reader->next(pattern);
        return noCompletePattern(*reader);
    }
    auto trainingOut = PatternOutput::create(training);
    if (!trainingOut) return Error{trainingOut.error()};
    auto testingOut = PatternOutput::create(testing);
    if (!testingOut) return Error{testingOut.error()};

    SplitSummary summary;
    summary.patterns = *patterns;
    size_t wanted = trainingCount(ratio, *patterns);
    UniformGenerator uniform = trainingGenerator();
    std::vector<double> pattern(static_cast<size_t>(columns));
    // The loop also ends if a read fails early; the count check below catches a file that shrank.
    for (size_t i = 0; i < *patterns && reader->next(pattern); ++i) {
        size_t left = *patterns - i;
        // needed never goes below zero: once it is 0, `needed > 0` sends the rest to testing. With
        // wanted 4 of 5 and the first sent to testing, needed 4 equals left 4 and forces the rest
        // to training.
        size_t needed = wanted - summary.training;
        // Integer comparison at the edges keeps the count exact whatever the draw.
        bool toTraining =
            needed == left || (needed > 0 && uniform.next() * double(left) < double(needed));
        PatternOutput& out = toTraining ? *trainingOut : *testingOut;
        for (double value : pattern) out.add(value);
        out.endPattern();
        ++(toTraining ? summary.training : summary.testing);
    }
    if (reader->failed()) return Error{reader->error()};
    // Past the last pattern: this read finds the numbers left over.
    reader->next(pattern);
    summary.leftOver = reader->numbersLeftOver();
    if (summary.training + summary.testing != *patterns) {
        return Error{"The pattern file " + input.string() + " changed while it was being split."};
    }
    if (auto done = trainingOut->commit(); !done) return Error{done.error()};
    if (auto done = testingOut->commit(); !done) return Error{done.error()};
    return summary;
}

}  // namespace tarnova::utilities
