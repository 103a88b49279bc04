// Functional link networks: training, outputs, the weights file.
#include "funclink/error.h"
#include "funclink/network.h"
#include "funclink/terms.h"
#include "funclink/training.h"
#include "python/bindings/support.h"

namespace tarnova::python {

namespace {

using namespace tarnova::funclink;

// The weights come out as an outputs × terms array, one row of term weights per output.
py::dict asDict(const Network& network) {
    py::dict d;
    d["training_file"] = network.trainingFile;
    d["N"] = network.inputs;
    d["M"] = network.outputs;
    d["degree"] = network.degree;
    d["weights"] =
        arrayOf(network.weights, {py::ssize_t(network.outputs), py::ssize_t(network.terms)});
    return d;
}

Network networkOf(const py::dict& d) {
    // N, M and degree are checked before termCount is called. A failing termCount raises
    // ValueError.
    const int N = d["N"].cast<int>(), M = d["M"].cast<int>(), degree = d["degree"].cast<int>();
    check(checkNetworkSizes(N, M, degree, "The network"));
    const size_t terms = valueOf(termCount(N, degree));
    Network network = Network::ofSizes(d["training_file"].cast<std::string>(), N, M, degree, terms);
    Matrix weights = d["weights"].cast<Matrix>();
    // Only the total count is compared, so a weights array of any shape holding outputs × terms
    // values is accepted. It is read in C order, row by output.
    if (size_t(weights.size()) != network.weights.size())
        throw py::value_error("The network's weights do not match its sizes.");
    std::copy_n(weights.data(), network.weights.size(), network.weights.begin());
    return network;
}

// polynet on the rows of `data`: the network and its training error.
py::tuple fit(const Matrix& data, int N, int M, int degree, const std::string& trainingFile) {
    // The checks run in order: sizes, term count, then the memory training needs. All of them run
    // before the data is looked at.
    check(checkNetworkSizes(N, M, degree, "The estimator's parameters"));
    const size_t terms = valueOf(termCount(N, degree));
    check(checkTrainingMemory(N, M, degree, terms));
    // Each row must hold N inputs followed by M targets, so the data needs N + M columns.
    requireShape(data, "the training data", size_t(N) + size_t(M));
    PatternArray patterns = patternsOf(data, Conversion::Single, "X");
    // This is only a starting value; it is always replaced inside the block before valueOf reads
    // it.
    Expected<TrainedNetwork> trained = Error{""};
    {
        py::gil_scoped_release released;
        trained = trainNetwork(patterns, trainingFile, N, M, degree, terms);
    }
    const TrainedNetwork result = valueOf(std::move(trained));
    return py::make_tuple(asDict(result.network), result.error);
}

// The outputs in double precision, as the processing tool forms them.
py::array_t<double> outputs(const py::dict& fields, const Matrix& x) {
    const Network network = networkOf(fields);
    const size_t N = size_t(network.inputs), M = size_t(network.outputs);
    // One term buffer of network.terms values is reused for every row. It is filled from the row's
    // N inputs before the M outputs are formed.
    std::vector<double> terms(network.terms);
    return mapRows(x, N, M, [&](const double* in, double* out) {
        expandTerms<double>(std::span<const double>(in, N), network.degree, terms);
        funclink::predict<double>(network, terms, std::span<double>(out, M));
    });
}

}  // namespace

void bindFunclink(py::module_& module) {
    module.def("funclink_fit", &fit, py::arg("data"), py::arg("N"), py::arg("M"), py::arg("degree"),
               py::arg("training_file"));
    module.def("funclink_predict", &outputs, py::arg("network"), py::arg("X"));
    // This exposes the term count for N inputs at the given degree. Invalid sizes raise
    // ValueError.
    module.def(
        "funclink_term_count", [](int N, int degree) { return valueOf(termCount(N, degree)); },
        py::arg("N"), py::arg("degree"));
    module.def(
        "funclink_save",
        [](const std::string& path, const py::dict& network) {
            check(writeWeightsFile(path, networkOf(network)));
        },
        py::arg("path"), py::arg("network"));
    module.def(
        "funclink_load",
        [](const std::string& path) { return asDict(valueOf(readWeightsFile(path))); },
        py::arg("path"));
}

}  // namespace tarnova::python
