// The Karhunen-Loeve transform: the basis, both transforms, the energy kept,
// the matrix file.
#include "klt/eigen.h"
#include "klt/energykept.h"
#include "klt/kltfile.h"
#include "klt/transform.h"
#include "python/bindings/support.h"

namespace tarnova::python {

namespace {

using namespace tarnova::klt;

// Accepts any square matrix. Only n and the vectors are filled, so the values, roots and rank of
// the decomposition stay at their defaults. The callers below use the vectors alone.
klt::EigenDecomposition basisOf(const Matrix& vectors) {
    requireShape(vectors, "the basis");
    klt::EigenDecomposition basis;
    basis.n = size_t(vectors.shape(0));
    if (size_t(vectors.shape(1)) != basis.n) throw py::value_error("The basis is not square.");
    basis.vectors.assign(vectors.data(), vectors.data() + vectors.size());
    return basis;
}

// eigxform's basis of all columns of `x`, in double precision.
py::dict fit(const Matrix& x) {
    requireShape(x, "X");
    const int n = int(x.shape(1));
    PatternArray patterns = patternsOf(x, Conversion::Double, "X");
    // The block spans all n columns, from 1 to n. This is the same block save writes and load
    // requires.
    const ColumnBlock block{n, 1, n};
    Expected<klt::EigenDecomposition> basis = Error{""};
    {
        py::gil_scoped_release released;
        auto statistics = blockStatistics(patterns, block, Precision::Double);
        // The covariance is decomposed only when the statistics succeeded. Otherwise their error
        // is passed on unchanged to valueOf.
        basis = statistics ? decomposeSymmetric(statistics->covariance, block.size())
                           : Expected<klt::EigenDecomposition>(Error{statistics.error()});
    }
    const klt::EigenDecomposition result = valueOf(std::move(basis));
    py::dict d;
    d["values"] = arrayOf(result.values, {py::ssize_t(result.n)});
    d["vectors"] = arrayOf(result.vectors, {py::ssize_t(result.n), py::ssize_t(result.n)});
    d["roots"] = arrayOf(result.roots, {py::ssize_t(result.n)});
    d["rank"] = result.rank;
    // The share of the energy the first d coordinates keep, d = 1 ... n (none
    // when the data has no energy at all).
    std::vector<double> kept;
    // The loop stops at the first count energyKept refuses. The list can therefore be shorter than
    // n, and it is empty for data without energy.
    for (size_t count = 1; count <= result.n; ++count) {
        auto energy = energyKept(result.roots, int(count));
        if (!energy) break;
        // Percentages become fractions, e.g. 97.5 becomes 0.975.
        kept.push_back(energy->percentKept / 100.0);
    }
    d["energy"] = arrayOf(kept, {py::ssize_t(kept.size())});
    return d;
}

py::array_t<double> transform(const Matrix& vectors, const Matrix& x, int k) {
    const klt::EigenDecomposition basis = basisOf(vectors);
    // The caller's K sets how many coordinates each row of the result holds. Each input row must
    // have n values.
    const size_t n = basis.n, K = size_t(k);
    return mapRows(x, n, K, [&](const double* in, double* out) {
        forwardTransform(basis, std::span<const double>(in, n), std::span<double>(out, K));
    });
}

py::array_t<double> inverse(const Matrix& vectors, const Matrix& y) {
    const klt::EigenDecomposition basis = basisOf(vectors);
    requireShape(y, "the coordinates");
    const size_t n = basis.n, k = size_t(y.shape(1));
    // Up to n coordinates are allowed. For a 5 × 5 basis, Y may have 1 to 5 columns, and each row
    // is mapped back to 5 values.
    if (k > n) throw py::value_error("More coordinates than the basis has vectors.");
    return mapRows(y, k, n, [&](const double* in, double* out) {
        inverseTransform(basis.vectors, n, std::span<const double>(in, k),
                         std::span<double>(out, n));
    });
}

void save(const std::string& path, const std::string& source, const Matrix& vectors, int k) {
    const klt::EigenDecomposition basis = basisOf(vectors);
    const int n = int(basis.n);
    // The whole basis is written in the full layout over all columns. The caller's k is stored as
    // the header's dimension, which load returns as "K".
    check(writeMatrixFile(path, KltHeader{source, ColumnBlock{n, 1, n}, k}, basis,
                          MatrixLayout::Full));
}

py::dict load(const std::string& path) {
    const KltMatrix matrix = valueOf(readMatrixFile(path));
    const ColumnBlock& block = matrix.header.block;
    // A file whose block covers only some columns (e.g. columns 2 to 5 of 8) is refused, because
    // the square vectors array below assumes every column.
    if (block.first != 1 || block.last != block.valuesPerPattern)
        throw py::value_error(path + " transforms columns " + std::to_string(block.first) + " to " +
                              std::to_string(block.last) + " of " +
                              std::to_string(block.valuesPerPattern) +
                              "; a KLTransform uses all columns.");
    py::dict d;
    d["source"] = matrix.header.source;
    d["K"] = matrix.header.dimension;
    // The rows are returned as a block.size() × block.size() array.
    d["vectors"] = arrayOf(matrix.rows, {py::ssize_t(block.size()), py::ssize_t(block.size())});
    return d;
}

}  // namespace

void bindKlt(py::module_& module) {
    module.def("klt_fit", &fit, py::arg("X"));
    module.def("klt_transform", &transform, py::arg("vectors"), py::arg("X"), py::arg("K"));
    module.def("klt_inverse", &inverse, py::arg("vectors"), py::arg("Y"));
    module.def("klt_save", &save, py::arg("path"), py::arg("source"), py::arg("vectors"),
               py::arg("K"));
    module.def("klt_load", &load, py::arg("path"));
    module.attr("klt_marker") = kKltMarker;
}

}  // namespace tarnova::python
