// Piecewise linear networks: training with pruning, size prediction for an MLP,
// input ranking, the network's outputs, the weights file.
#include <filesystem>

#include "pln/fitfile.h"
#include "pln/globalmap.h"
#include "pln/importance.h"
#include "pln/modules.h"
#include "pln/network.h"
#include "pln/pruning.h"
#include "pln/residualfile.h"
#include "pln/sizing.h"
#include "pln/som.h"
#include "pln/variant.h"
#include "pln/weightsfile.h"
#include "python/bindings/support.h"

namespace tarnova::python {

namespace {

using namespace tarnova::pln;

// Wraps a vector as a one-dimensional array of the same length.
template <class T>
py::array_t<T> vectorArray(const std::vector<T>& values) {
    return arrayOf(values, {py::ssize_t(values.size())});
}

// Accepts any array-like object and converts it to C-ordered values of type T. It is flattened
// regardless of shape. A null result from ensure means the object could not be converted, and this
// raises ValueError.
template <class T>
std::vector<T> vectorOf(const py::handle& values) {
    auto array = py::array_t<T, py::array::c_style | py::array::forcecast>::ensure(values);
    if (!array) throw py::value_error("A network field is not an array of numbers.");
    return std::vector<T>(array.data(), array.data() + array.size());
}

// Every matrix field is stored flat, in the order networkOf reads it back.
py::dict asDict(const PlnNetwork& network) {
    py::dict d;
    d["training_name"] = network.trainingName;
    d["N"] = network.N;
    d["M"] = network.M;
    d["K"] = network.K;
    d["G"] = vectorArray(network.G);
    d["w"] = vectorArray(network.w);
    d["mu"] = vectorArray(network.mu);
    d["sigma"] = vectorArray(network.sigma);
    d["W"] = vectorArray(network.W);
    d["centers"] = vectorArray(network.centers);
    d["radii"] = vectorArray(network.radii);
    return d;
}

PlnNetwork networkOf(const py::dict& d) {
    PlnNetwork network;
    network.trainingName = d["training_name"].cast<std::string>();
    network.N = d["N"].cast<int>();
    network.M = d["M"].cast<int>();
    network.K = d["K"].cast<int>();
    network.G = vectorOf<double>(d["G"]);
    network.w = vectorOf<double>(d["w"]);
    network.mu = vectorOf<double>(d["mu"]);
    network.sigma = vectorOf<double>(d["sigma"]);
    network.W = vectorOf<double>(d["W"]);
    network.centers = vectorOf<double>(d["centers"]);
    network.radii = vectorOf<double>(d["radii"]);
    // Each field's length must match the sizes. For example, N=3, M=2, K=4 needs G of 8, w, mu and
    // sigma of 3 each, W of 32, centers of 12 and radii of 4.
    const size_t N = size_t(network.N), M = size_t(network.M), K = size_t(network.K);
    if (network.G.size() != M * (N + 1) || network.w.size() != N || network.mu.size() != N ||
        network.sigma.size() != N || network.W.size() != K * M * (N + 1) ||
        network.centers.size() != K * N || network.radii.size() != K)
        throw py::value_error("The network's fields do not match its sizes.");
    return network;
}

// What every PLN training runs first: the global map (residuals in memory) and
// the clusters of the normalised inputs without the empty ones.
struct Start {
    // The residual file that the global stage writes and the module stages then read.
    ResidualFile residual;
    GlobalStage global;
    Clusters clusters;
};

// Runs the global mapping and then the clustering on the same residual file, returning the first
// error as it happens. The residual is moved into Start so later stages keep using that same file.
Expected<Start> start(PatternSource& patterns, int N, int M, int K, const ToolVariant& variant,
                      ResidualFile residual) {
    auto global = runGlobalMapping(patterns, N, M, residual, variant);
    if (!global) return Error{global.error()};
    auto clusters = clusterForModules(residual, global->Nv, N, K, global->w, variant, {});
    if (!clusters) return Error{clusters.error()};
    return Start{std::move(residual), std::move(*global), std::move(*clusters)};
}

// Returns a copy of the variant with SOM epoch printing switched off; the original is left
// untouched.
ToolVariant quiet(ToolVariant variant) {
    variant.printSomEpochs = false;
    return variant;
}

// pwlfit on the rows of `data`: the global error and, per module count from the
// first deletion down to Kmin, (count, MSE, network). `progress` receives
// (count, MSE) after every refit.
py::tuple fit(const Matrix& data, int N, int M, int K, int Kmin, const std::string& trainingName,
              py::object progress) {
    requireShape(data, "the training data", size_t(N) + size_t(M));
    PatternArray patterns = patternsOf(data, Conversion::TokenThenConvert, "X");
    const ToolVariant variant = quiet(kPwlfit);
    std::vector<std::pair<int, PlnNetwork>> networks;
    double globalError = 0.0;
    // E is always reassigned in the block below. This is only its starting value.
    Expected<std::vector<double>> E = std::vector<double>();
    // This is read before progress is moved into report, because afterwards the moved-from object
    // no longer holds None.
    const bool silent = progress.is_none();
    Progress report(std::move(progress));
    {
        py::gil_scoped_release released;
        // Standard output is muted only when no callback was given.
        QuietConsole console(silent);
        auto started = start(patterns, N, M, K, variant, ResidualFile::inMemory(N, M));
        if (!started) {
            E = Error{started.error()};
        } else {
            globalError = started->global.error;
            PlnModules modules(variant, M, started->global.Nv, started->global.w,
                               std::move(started->clusters));
            PruningSteps steps;
            // After each deletion, this stores the pruned network under its module count and then
            // reports (count, MSE). The report's status goes back to the pruning loop, which lets
            // a callback exception or Ctrl-C stop it.
            steps.afterDeletion = [&](const PlnModules& pruned) {
                networks.emplace_back(pruned.count(),
                                      pruned.network(started->global, trainingName));
                return report.report(pruned.count(), pruned.mse());
            };
            E = pruneRefittingEach(modules, started->residual, Kmin, nullptr, steps);
        }
    }
    // A pending Python exception is raised before the pruning error, so the caller sees its own
    // exception rather than "stopped".
    report.rethrow();
    check(E.ok() ? success() : Status(Error{E.error()}));
    py::list sizes;
    for (const auto& [count, network] : networks)
        sizes.append(py::make_tuple(count, (*E)[size_t(count)], asDict(network)));
    return py::make_tuple(globalError, sizes);
}

py::array_t<double> predict(const py::dict& networkFields, const Matrix& x) {
    const PlnNetwork network = networkOf(networkFields);
    const size_t N = size_t(network.N);
    // The last of the N + 1 augmented values stays 1.0, because each row overwrites only the first
    // N. z is scratch space of the same length, reused for every row.
    std::vector<double> augmented(N + 1, 1.0), z(N + 1);
    return mapRows(x, N, size_t(network.M), [&](const double* in, double* out) {
        std::copy_n(in, N, augmented.begin());
        applyNetwork(network, augmented.data(), z.data(), out);
    });
}

// netwidth: the predicted MSE of an MLP per number of hidden units, as the
// result file lists them.
std::vector<std::pair<int, double>> predictHiddenUnits(const Matrix& data, int N, int M, int K,
                                                       int Kmin) {
    requireShape(data, "the training data", size_t(N) + size_t(M));
    PatternArray patterns = patternsOf(data, Conversion::TokenThenConvert, "X");
    const ToolVariant variant = quiet(kNetwidth);
    Expected<HiddenUnitList> list = HiddenUnitList();
    {
        py::gil_scoped_release released;
        QuietConsole console(true);
        auto started = start(patterns, N, M, K, variant, ResidualFile::inMemory(N, M));
        if (!started) {
            list = Error{started.error()};
        } else {
            PlnModules modules(variant, M, started->global.Nv, started->global.w,
                               std::move(started->clusters));
            // This is the module count before pruning, which hiddenUnitList needs together with
            // Kmin.
            const int count = modules.count();
            auto E = pruneRefittingEveryOther(modules, started->residual, Kmin);
            if (!E) {
                list = Error{E.error()};
            } else {
                (*E)[0] = started->global.error;
                list = hiddenUnitList(std::move(*E), N, M, count, Kmin);
            }
        }
    }
    const HiddenUnitList entries = valueOf(std::move(list));
    // The result file holds every entry but the last one of a list that has more
    // than the global map.
    const size_t written =
        entries.hasFirstCount ? entries.entries.size() - 1 : entries.entries.size();
    std::vector<std::pair<int, double>> result;
    for (size_t i = 0; i < written; ++i)
        result.emplace_back(entries.entries[i].hidden, entries.entries[i].mse);
    return result;
}

// inputrank: every input's importance, in input order. Its residual and fit
// files are text files by design (their six decimals are part of the result),
// kept in `folder`.
std::vector<double> rankInputs(const Matrix& data, int N, int M, int K, const std::string& folder) {
    requireShape(data, "the training data", size_t(N) + size_t(M));
    PatternArray patterns = patternsOf(data, Conversion::TokenThenConvert, "X");
    const ToolVariant variant = quiet(kInputrank);
    const std::filesystem::path dir(folder);
    Expected<InputImportance> ranking = InputImportance();
    {
        py::gil_scoped_release released;
        QuietConsole console(true);
        auto residual =
            ResidualFile::create(dir / "PlnRemovedGlobal.tmp", N, M, variant.residualFormat);
        auto fitFile = FitFile::create(dir / "fitdata.tra", N, M);
        // The global stage starts only if the residual file could be created. Otherwise that
        // creation error is carried forward.
        auto started = residual ? start(patterns, N, M, K, variant, std::move(*residual))
                                : Expected<Start>(Error{residual.error()});
        // A fit file error is reported in preference to any error from the start.
        if (!fitFile) {
            ranking = Error{fitFile.error()};
        } else if (!started) {
            ranking = Error{started.error()};
        } else {
            PlnModules modules(variant, M, started->global.Nv, started->global.w,
                               std::move(started->clusters));
            // The modules write the fit file as they fit, and only after that are they recounted
            // from it. A failure at either step skips the ranking.
            Status done = modules.fit(started->residual, &*fitFile);
            if (done) done = modules.recountFromFitFile(*fitFile);
            if (!done) {
                ranking = Error{done.error()};
            } else {
                std::vector<size_t> members;
                // This gathers the number of members per module, in module order, for the
                // importance computation.
                for (int k = 0; k < modules.count(); ++k) members.push_back(modules.members(k));
                ranking = inputImportance(modules.network(started->global, "X"), members);
            }
            // The residual file is removed whether or not the fit succeeded. When start failed,
            // started holds no residual to remove.
            started->residual.remove();
        }
        // The fit file is closed whenever it was created, and its close status is ignored. It
        // stays in the folder.
        if (fitFile) (void)fitFile->close();
    }
    return valueOf(std::move(ranking)).importance;
}

}  // namespace

void bindPln(py::module_& module) {
    module.def("pln_fit", &fit, py::arg("data"), py::arg("N"), py::arg("M"), py::arg("K"),
               py::arg("Kmin"), py::arg("training_name"), py::arg("progress") = py::none());
    module.def("pln_predict", &predict, py::arg("network"), py::arg("X"));
    module.def("pln_predict_hidden_units", &predictHiddenUnits, py::arg("data"), py::arg("N"),
               py::arg("M"), py::arg("K"), py::arg("Kmin"));
    module.def("pln_rank_inputs", &rankInputs, py::arg("data"), py::arg("N"), py::arg("M"),
               py::arg("K"), py::arg("folder"));
    module.def(
        "pln_save",
        [](const std::string& path, const py::dict& network) {
            check(writeWeightsFile(path, networkOf(network)));
        },
        py::arg("path"), py::arg("network"));
    module.def(
        "pln_load", [](const std::string& path) { return asDict(valueOf(readWeightsFile(path))); },
        py::arg("path"));
}

}  // namespace tarnova::python
