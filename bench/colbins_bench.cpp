// colbins on one column of 10,000,000 values: the copy of the rows, the two
// reads of the copy (extremes, then bins and the plot file) as the tool does
// them, next to the same work done with plain fscanf and fprintf loops. Both
// must write the same files and count the same bins.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/support.h"
#include "histogram/histogram.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;
using namespace tarnova::histogram;

constexpr long kValues = 10000000;
constexpr int kBins = 50;

void writeColumn(const fs::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "w");
    UniformGenerator uniform(21, 22, 23);
    for (long i = 0; i < kValues; ++i) {
        // Two humps, so that the bins differ.
        const double u = uniform.next();
        std::fprintf(out, "%.6f\n", i % 3 ? u * 40.0 - 20.0 : u * u * 10.0);
    }
    std::fclose(out);
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same three passes with the C library's formatted input and output.
std::vector<int> plainColbins(const fs::path& source, const fs::path& copy, const fs::path& plot) {
    std::FILE* in = std::fopen(source.c_str(), "r");
    std::FILE* out = std::fopen(copy.c_str(), "w");
    float v;
    for (long row = 1; row <= kValues && std::fscanf(in, "%f", &v) == 1; ++row)
        std::fprintf(out, "%f\t\n", double(v));
    std::fclose(in);
    std::fclose(out);

    in = std::fopen(copy.c_str(), "r");
    float maximum = 0.0f, minimum = 0.0f;
    bool first = true;
    while (std::fscanf(in, "%f", &v) == 1) {
        if (first || v > maximum) maximum = v;
        if (first || v < minimum) minimum = v;
        first = false;
    }
    std::rewind(in);
    std::vector<int> counts(kBins, 0);
    const long double low = minimum, width = static_cast<long double>(maximum) - low;
    std::FILE* plotFile = std::fopen(plot.c_str(), "w");
    while (std::fscanf(in, "%f", &v) == 1) {
        std::fprintf(plotFile, "%f\n", double(v));
        const long double position = (static_cast<long double>(v) - low) * kBins / width;
        ++counts[std::min(size_t(kBins - 1), size_t(position))];
    }
    std::fclose(in);
    std::fclose(plotFile);
    return counts;
}

}  // namespace

int main() {
    WorkFolder folder("colbins");
    const fs::path source = folder.file("column.txt");
    writeColumn(source);

    std::vector<int> plainCounts;
    const double tPlain = cpuTimeOf([&] {
        plainCounts =
            plainColbins(source, folder.file("plain-copy.txt"), folder.file("plain-plot.txt"));
    });

    HistogramJob job;
    job.source = source.string();
    job.valuesPerRow = 1;
    job.column = 1;
    job.firstRow = 1;
    job.lastRow = int(kValues);
    job.bins = kBins;
    Histogram histogram;
    const double tTool = cpuTimeOf([&] {
        need(copyRows(job, folder.file("copy.txt")));
        auto plot = need(OutputFile::create(folder.file("plot.txt")));
        histogram = need(binColumn(job, folder.file("copy.txt"), plot));
        need(plot.close());
    });

    const bool same =
        histogram.counts == plainCounts &&
        contentsOf(folder.file("copy.txt")) == contentsOf(folder.file("plain-copy.txt")) &&
        contentsOf(folder.file("plot.txt")) == contentsOf(folder.file("plain-plot.txt"));
    printRow("colbins, 10,000,000 values", tPlain, tTool, "s", sameWhen(same));
    return same ? 0 : 1;
}
