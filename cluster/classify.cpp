/*
 * Assigns each vector of a center file's pattern file to its nearest center and writes a text
 * report. The report opens with the file name, E, D and K, then gives each vector's first D values
 * and its center number counted from 1. It fails when the pattern file has no complete vector, but
 * an incomplete tail is only counted and returned.
 */
#include "cluster/classify.h"

#include <vector>

#include "common/patterns.h"
#include "common/platform.h"
#include "common/tool.h"

namespace tarnova::cluster {

Expected<Classification> classifyVectors(const CenterFile& content,
                                         const std::filesystem::path& report) {
    const Centers& centers = content.centers;
    const size_t E = size_t(content.valuesPerPattern), D = centers.dimension;
    auto reader = PatternReader::open(content.source, E, Conversion::Single);
    if (!reader) return Error{reader.error()};
    auto counted = reader->countPatterns();
    if (!counted) return Error{counted.error()};
    if (*counted == 0) {
        return Error{"The pattern file " + content.source + " holds no complete vector of " +
                     std::to_string(E) + " values."};
    }

    auto out = createEmptyForAppending(report);
    if (!out) return Error{out.error()};
    out->print("%s\n", fileNameOf(content.source).c_str());
    out->print("Total No of Columns is %d\n", content.valuesPerPattern);
    out->print("No of Columns to be Clustered is %d\n", int(D));
    out->print("No of Clusters is %d\n", int(centers.count));
    out->print("Clustering_Algorithm_is_Classifying_Vectors\n");
    out->print("Actual Input \t Members \n");

    std::vector<float> vector(E);
    while (reader->next(std::span<float>(vector))) {
        // nearestCenter numbers centers from 0 and the report numbers them from 1, so the third
        // center prints as 3.
        const size_t member = nearestCenter(centers, vector.data()).first + 1;
        // Only the D clustered values are printed, though all E are read.
        for (size_t a = 0; a < D; ++a) out->print("%10.4f\t", double(vector[a]));
        out->print("%d\n", int(member));
    }
    if (reader->failed()) return Error{reader->error()};
    if (auto closed = out->close(); !closed) return Error{closed.error()};
    return Classification{reader->patternsRead(), reader->numbersLeftOver()};
}

}  // namespace tarnova::cluster
