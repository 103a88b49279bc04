// The files of the KLT tools.
//
// KLT matrix file, full layout: the pattern file's path, E, C1, C2, K (one per
// line), the marker line, then the n rows of V, each value "%10.4f\t". The short
// layout (the eigen value tool's) has no K and no marker. Eigenvector k is column
// k, spread over the n rows.
//
// Forward-transformed and reconstruction files: the same six header lines, then
// one line per pattern with its values as "%10.4f" (no separator but the field's
// padding). Singular values: "%10.4f" each, no separator, no final newline.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/tool.h"
#include "klt/eigen.h"
#include "klt/transform.h"

namespace tarnova::klt {

// The fixed names of the KLT tools' result files in the scratch directory.
inline constexpr const char* kMatrixFileName = "kltmatrix.txt";
inline constexpr const char* kForwardFileName = "resultxklt.txt";
inline constexpr const char* kReconstructionFileName = "resultxback.txt";

inline constexpr const char* kKltMarker = "Compression_Algorithm_is_KLT";

struct KltHeader {
    std::string source;  // the pattern file's path (or name)
    ColumnBlock block;
    int dimension = 0;  // K
    std::string marker = kKltMarker;
};

// Lines 1-6 of the full layout.
void writeHeader(OutputFile& out, const KltHeader& header);

enum class MatrixLayout { Short, Full };
Status writeMatrixFile(const std::filesystem::path& file, const KltHeader& header,
                       const EigenDecomposition& basis, MatrixLayout layout);

Status writeSingularValues(const std::filesystem::path& file, std::span<const double> roots);

// A full-layout KLT matrix file as read back.
struct KltMatrix {
    KltHeader header;
    std::vector<double> rows;  // n x n, row by row
};

// Refuses a matrix in the short layout (it carries no K), inconsistent sizes and
// a file shorter than its header announces.
Expected<KltMatrix> readMatrixFile(const std::filesystem::path& file);

// Writes the reconstruction file: the matrix file's header, then the
// reconstruction of every data line of a forward-transformed file. Each line must
// hold exactly the matrix's K coordinates; the remaining n - K count as 0.
Status restorePatterns(const std::filesystem::path& transformed, const KltMatrix& matrix,
                       const std::filesystem::path& reconstruction);

}  // namespace tarnova::klt
