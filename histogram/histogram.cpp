/*
 * Reads and checks a histogram job, copies a range of rows from a pattern file into a column file,
 * and bins one column of that copy. copyRows must run before binColumn, because binColumn reads
 * the file copyRows wrote, with the same row width. binColumn passes over the copy twice: once to
 * find the maximum and minimum, then again to write each value to the plot file and count it in
 * its bin. writeHistogram records the extremes and the counts.
 */
#include "histogram/histogram.h"

#include <charconv>

#include "common/patterns.h"

namespace tarnova::histogram {

namespace {

// The message names the field, the value found and the rule it breaks.
Error outOfRange(const std::string& what, int value, const std::string& rule, const JobFile& job) {
    return Error{"The " + what + " in the job file " + job.name() + " is " + std::to_string(value) +
                 "; " + rule + "."};
}

// Both the source file and the copied column file are read with job.valuesPerRow values per row.
Expected<PatternReader> openRows(const std::filesystem::path& file, const HistogramJob& job) {
    return PatternReader::open(file, size_t(job.valuesPerRow), Conversion::Single);
}

}  // namespace

Expected<HistogramJob> readHistogramJob(JobFile& job) {
    HistogramJob result;
    auto source = job.text("input file path");
    if (!source) return Error{source.error()};
    result.source = *source;
    // Each field name is bound to the member it fills, read in the order N, c, S, T, B; the first
    // entry that cannot be read ends the read.
    struct Field {
        int* value;
        const char* name;
    } fields[] = {{&result.valuesPerRow, "number of columns N"},
                  {&result.column, "column number c"},
                  {&result.firstRow, "starting row S"},
                  {&result.lastRow, "ending row T"},
                  {&result.bins, "number of bins B"}};
    for (const Field& field : fields) {
        auto value = job.integer(field.name);
        if (!value) return Error{value.error()};
        *field.value = *value;
    }
    // The checks run in order and the first failure is returned. c is 1-based, so N=4 allows c
    // from 1 to 4.
    if (result.valuesPerRow < 1)
        return outOfRange("number of columns N", result.valuesPerRow, "it must be at least 1", job);
    if (result.column < 1 || result.column > result.valuesPerRow)
        return outOfRange("column number c", result.column,
                          "it must be between 1 and the number of columns N", job);
    if (result.firstRow < 1)
        return outOfRange("starting row S", result.firstRow, "it must be at least 1", job);
    if (result.lastRow < result.firstRow)
        return outOfRange("ending row T", result.lastRow,
                          "it must not be before the starting row S", job);
    if (result.bins < 1)
        return outOfRange("number of bins B", result.bins, "it must be at least 1", job);
    // Every bin is a count in memory and a number in histogram.txt; far more bins
    // than any plot can show is a slip of the keyboard, not a histogram.
    if (result.bins > kMaxBins)
        return outOfRange("number of bins B", result.bins,
                          "it must be at most " + std::to_string(kMaxBins), job);
    return result;
}

// The to_chars bound stops one byte short of the buffer's end, leaving room for the separator
// written after the digits.
void printFixed(OutputFile& out, double value, char separator) {
    // The longest "%f" text of a double: 309 integer digits, sign, point, six decimals.
    char text[320];
    char* end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6).ptr;
    *end++ = separator;
    std::fwrite(text, 1, size_t(end - text), out.get());
}

Expected<RowCopy> copyRows(const HistogramJob& job, const std::filesystem::path& columnFile) {
    auto reader = openRows(job.source, job);
    if (!reader) return Error{reader.error()};
    auto out = OutputFile::create(columnFile);
    if (!out) return Error{out.error()};
    std::vector<float> row(size_t(job.valuesPerRow));
    RowCopy copy;
    // Rows are numbered from 1, and number <= lastRow is tested before next, so no row past T is
    // read. Rows before S are read and discarded: S=3, T=5 copies rows 3, 4 and 5.
    for (long number = 1; number <= job.lastRow && reader->next(std::span<float>(row)); ++number) {
        if (number < job.firstRow) continue;
        for (float v : row) printFixed(*out, double(v), '\t');
        std::fputc('\n', out->get());
        ++copy.rows;
    }
    if (reader->failed()) return Error{reader->error()};
    if (auto closed = out->close(); !closed) return Error{closed.error()};
    // No rows copied means the file ended before row S.
    if (copy.rows == 0) {
        return Error{"The pattern file " + job.source + " has only " +
                     std::to_string(reader->patternsRead()) + " rows of " +
                     std::to_string(job.valuesPerRow) + " values; the starting row S is " +
                     std::to_string(job.firstRow) + "."};
    }
    // Leftover numbers are reported only when the file ended before T; once T is reached, reading
    // stops before the rest of the file.
    if (reader->patternsRead() < size_t(job.lastRow))
        copy.numbersLeftOver = reader->numbersLeftOver();
    return copy;
}

Expected<Histogram> binColumn(const HistogramJob& job, const std::filesystem::path& columnFile,
                              OutputFile& columnPlot) {
    auto reader = openRows(columnFile, job);
    if (!reader) return Error{reader.error()};
    const size_t c = size_t(job.column - 1);
    std::vector<float> row(size_t(job.valuesPerRow));

    Histogram histogram;
    // The first value read sets both extremes.
    bool first = true;
    while (reader->next(std::span<float>(row))) {
        const float v = row[c];
        if (first || v > histogram.maximum) histogram.maximum = v;
        if (first || v < histogram.minimum) histogram.minimum = v;
        first = false;
    }
    if (reader->failed()) return Error{reader->error()};

    histogram.counts.assign(size_t(job.bins), 0);
    // When every value is equal, the width is zero and every value is counted in bin 0.
    histogram.constant = histogram.maximum == histogram.minimum;
    const long double low = histogram.minimum;
    const long double width = static_cast<long double>(histogram.maximum) - low;
    const size_t lastBin = size_t(job.bins - 1);
    if (auto rewound = reader->rewind(); !rewound) return Error{rewound.error()};
    while (reader->next(std::span<float>(row))) {
        const float v = row[c];
        printFixed(columnPlot, double(v), '\n');
        size_t bin = 0;
        if (!histogram.constant) {
            // The bin is the truncated (v-min)*B/(max-min), computed in long double. With min 0,
            // max 10 and B=4, v=2.5 gives 1.0, so bin 1; v=10 gives 4, which is clamped to bin 3.
            const long double position = (static_cast<long double>(v) - low) * job.bins / width;
            bin = std::min(lastBin, size_t(position));  // the maximum itself gives B
        }
        ++histogram.counts[bin];
    }
    if (reader->failed()) return Error{reader->error()};
    return histogram;
}

Status writeHistogram(const std::filesystem::path& file, const Histogram& histogram) {
    auto out = OutputFile::create(file);
    if (!out) return Error{out.error()};
    // The file holds the maximum, then the minimum, then one count per bin in bin order, each on
    // its own line.
    out->print("%f\n%f\n", double(histogram.maximum), double(histogram.minimum));
    for (int count : histogram.counts) out->print("%d\n", count);
    return out->close();
}

}  // namespace tarnova::histogram
