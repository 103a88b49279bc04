// Clustering: the SOM of mapgroup and the k-means of centroids, classification
// by the nearest center as nearcenter does it, the cluster-center file.
#include "cluster/centerfile.h"
#include "cluster/centers.h"
#include "cluster/clusterdata.h"
#include "cluster/kmeans.h"
#include "cluster/som.h"
#include "common/random.h"
#include "python/bindings/support.h"

namespace tarnova::python {

namespace {

using namespace tarnova::cluster;

// Builds Centers from a matrix with one center per row and one coordinate per column. A matrix
// with no rows or no columns raises ValueError. The values are copied straight from the matrix's
// buffer, which works because Matrix is always C-ordered, so row r starts at r·dimension.
Centers centersOf(const Matrix& values) {
    requireShape(values, "the centers");
    Centers centers(size_t(values.shape(0)), size_t(values.shape(1)));
    if (centers.count == 0 || centers.dimension == 0) throw py::value_error("No centers.");
    std::copy_n(values.data(), centers.values.size(), centers.values.begin());
    return centers;
}

// Turns the flat, row-by-row center values back into a count × dimension array.
py::array_t<double> arrayOfCenters(const Centers& centers) {
    return arrayOf(centers.values, {py::ssize_t(centers.count), py::ssize_t(centers.dimension)});
}

// The run of mapgroup ("som") or centroids ("kmeans") on every column of `x`:
// the centers, the error of every iteration and the centers on the data's first
// two principal axes (the live plot's coordinates). `progress` receives
// (iteration, error) after each one.
py::tuple fit(const Matrix& x, const std::string& algorithm, int clusters, int iterations,
              py::object progress) {
    requireShape(x, "X");
    // Only "som" and "kmeans" are accepted. Any other name raises ValueError before patterns are
    // built or the GIL is released.
    const bool som = algorithm == "som";
    if (!som && algorithm != "kmeans") throw py::value_error("Unknown clustering " + algorithm);
    const int E = int(x.shape(1));
    const ClusterJob job{"X", E, E, clusters, iterations};
    PatternArray patterns = patternsOf(x, Conversion::Double, "X");
    Progress report(std::move(progress));
    std::vector<double> errors;
    std::vector<double> projected;
    // This empty-message error is only a starting value. Every branch below assigns result, either
    // a load error or the run's outcome, before valueOf reads it.
    Expected<Centers> result = Error{""};
    {
        // The whole run happens without the GIL. Only Progress::report takes the GIL back, once
        // per iteration, to call Python.
        py::gil_scoped_release released;
        auto data = loadClusterData(job, patterns, ScratchCopy::inMemory(size_t(E)));
        if (!data) {
            result = Error{data.error()};
        } else if (som) {
            UniformGenerator uniform = trainingGenerator();
            // The SOM's starting centers come from the data's per-column mean and sd plus draws
            // from the training generator.
            Centers centers = initialSomCenters(data->mean, data->sd, size_t(clusters), uniform);
            const SomSchedule schedule = somSchedule(data->copy.patterns(), iterations);
            result = centers;
            // The loop ends after `iterations` steps, on an iteration error, or when report
            // returns an error (a callback exception or Ctrl-C). In that last case result holds
            // "stopped" and the `&& result` test fails.
            for (int s = 0; s < iterations && result; ++s) {
                auto error = somIteration(centers, data->copy, schedule, s);
                if (!error) {
                    result = Error{error.error()};
                    break;
                }
                errors.push_back(*error);
                if (auto go = report.report(s + 1, *error); !go) result = Error{go.error()};
            }
            // result held a copy of the starting centers only as a success flag. The trained
            // centers replace it only if no error occurred.
            if (result) result = centers;
        } else {
            auto centers = initialKMeansCenters(data->copy, size_t(E), size_t(clusters));
            // If initialKMeansCenters failed, result takes its error and the loop never runs, so
            // *centers below is read only when it holds centers.
            result = centers;
            for (int s = 0; s < iterations && result; ++s) {
                auto step = kmeansIteration(*centers, data->copy);
                if (!step) {
                    result = Error{step.error()};
                    break;
                }
                // For k-means, the error recorded per iteration is that iteration's MSE.
                errors.push_back(step->mse);
                if (auto go = report.report(s + 1, step->mse); !go) result = Error{go.error()};
            }
            if (result) result = *centers;
        }
        // Projection happens only after a successful run, so on failure projected stays empty.
        // Each center adds two values, giving count × 2 numbers for the array below.
        if (data && result) {
            for (const auto& [a, b] : projectCenters(*result, data->basis)) {
                projected.push_back(a);
                projected.push_back(b);
            }
        }
    }
    // A pending callback exception is raised before valueOf. This way Python sees its own
    // exception or KeyboardInterrupt rather than the generic "stopped" error.
    report.rethrow();
    const Centers centers = valueOf(std::move(result));
    return py::make_tuple(arrayOfCenters(centers), errors,
                          arrayOf(projected, {py::ssize_t(centers.count), 2}));
}

// nearcenter's rule: each vector read in single precision joins its nearest
// center (ties to the lower number). Returns the centers' numbers from 0 and
// the squared distances.
py::tuple nearest(const Matrix& centerValues, const Matrix& x) {
    // The centers are checked first, so X must have exactly as many columns as a center has
    // coordinates.
    const Centers centers = centersOf(centerValues);
    requireShape(x, "X", centers.dimension);
    const size_t P = size_t(x.shape(0)), D = centers.dimension;
    py::array_t<long> labels(py::ssize_t{py::ssize_t(P)});
    py::array_t<double> distances(py::ssize_t{py::ssize_t(P)});
    const double* in = x.data();
    long* label = labels.mutable_data();
    double* distance = distances.mutable_data();
    {
        py::gil_scoped_release released;
        std::vector<float> vector(D);
        for (size_t p = 0; p < P; ++p) {
            // Each value is narrowed to float before the search, the single-precision reading the
            // rule describes. The squared distance still comes back as a double.
            for (size_t a = 0; a < D; ++a) vector[a] = float(in[p * D + a]);
            const auto [k, d] = nearestCenter(centers, vector.data());
            label[p] = long(k);
            distance[p] = d;
        }
    }
    return py::make_tuple(labels, distances);
}

void save(const std::string& path, const std::string& source, const std::string& algorithm,
          const Matrix& centerValues) {
    const Centers centers = centersOf(centerValues);
    // Any algorithm other than "som", including an unknown name, is saved with the k-means marker.
    // There is no check here, unlike in fit.
    const char* marker = algorithm == "som" ? kSomMarker : kKMeansMarker;
    // The center dimension is written as the file's values-per-pattern count.
    check(writeCenterFile(path, CenterFile{source, int(centers.dimension), marker, centers}));
}

py::dict load(const std::string& path) {
    const CenterFile file = valueOf(readCenterFile(path));
    py::dict d;
    d["source"] = file.source;
    d["marker"] = file.marker;
    d["E"] = file.valuesPerPattern;
    d["centers"] = arrayOfCenters(file.centers);
    return d;
}

}  // namespace

void bindCluster(py::module_& module) {
    // progress defaults to None. Progress::report then only checks for signals, so Ctrl-C still
    // stops a long fit.
    module.def("cluster_fit", &fit, py::arg("X"), py::arg("algorithm"), py::arg("clusters"),
               py::arg("iterations"), py::arg("progress") = py::none());
    module.def("cluster_nearest", &nearest, py::arg("centers"), py::arg("X"));
    module.def("cluster_save", &save, py::arg("path"), py::arg("source"), py::arg("algorithm"),
               py::arg("centers"));
    module.def("cluster_load", &load, py::arg("path"));
    module.attr("som_marker") = kSomMarker;
    module.attr("kmeans_marker") = kKMeansMarker;
}

}  // namespace tarnova::python
