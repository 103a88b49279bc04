// Column histograms: rows S ... T of a pattern file (N values per row, single
// precision), one column c of them counted into B equal-width bins between the
// column's minimum and maximum.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/jobfile.h"
#include "common/tool.h"

namespace tarnova::histogram {

struct HistogramJob {
    std::string source;    // the pattern file, used exactly as written
    int valuesPerRow = 0;  // N
    int column = 0;        // c, from 1
    int firstRow = 0;      // S, from 1
    int lastRow = 0;       // T, included
    int bins = 0;          // B
};

inline constexpr int kMaxBins = 10000000;

// Reads the six fields and checks 1 <= c <= N, 1 <= S <= T and B >= 1.
Expected<HistogramJob> readHistogramJob(JobFile& job);

struct RowCopy {
    size_t rows = 0;             // rows copied
    size_t numbersLeftOver = 0;  // an incomplete last row of the file, ignored
};

// Copies rows S ... T (or up to the end of the file) to `columnFile`, each value
// "%f\t", then "\n". Fails when the file has fewer than S rows.
Expected<RowCopy> copyRows(const HistogramJob& job, const std::filesystem::path& columnFile);

struct Histogram {
    float maximum = 0.0f, minimum = 0.0f;
    std::vector<int> counts;  // B counts, bin 0 first
    bool constant = false;    // every value equal: all of them are in bin 0
};

// Writes `value` as printf's "%f" would, then `separator`. std::to_chars with six
// fixed decimals gives the same text (both round the exact binary value
// correctly, ties to even) at a fraction of the cost; colbins formats every value
// of the selected rows twice.
void printFixed(OutputFile& out, double value, char separator);

// Reads the copied rows back twice: the column's extremes, then each value to
// `columnPlot` ("%f\n") and into bin trunc((v - min) B / (max - min)), computed
// in extended precision; the maximum joins the last bin.
Expected<Histogram> binColumn(const HistogramJob& job, const std::filesystem::path& columnFile,
                              OutputFile& columnPlot);

// The maximum and the minimum ("%f\n%f\n"), then one count per bin ("%d\n").
Status writeHistogram(const std::filesystem::path& file, const Histogram& histogram);

}  // namespace tarnova::histogram
