// The MLP: OWO-HWO training, the forward pass, pruning, the weights file.
#include <memory>

#include "common/random.h"
#include "mlp/network.h"
#include "mlp/pruning.h"
#include "mlp/training.h"
#include "mlp/weights_file.h"
#include "python/bindings/support.h"

namespace tarnova::python {

namespace {

using namespace tarnova::mlp;

// The training of mlptrain on the rows of `data` (N inputs, then M outputs):
// the weights file's text and the error after every iteration. `progress`
// receives (iteration, error) after each one.
py::tuple trainOwoHwo(const Matrix& data, int N, int M, int Nh, int iterations,
                      const std::string& trainingName, py::object progress) {
    requireShape(data, "the training data", size_t(N) + size_t(M));
    auto patterns = std::make_unique<PatternArray>(patternsOf(data, Conversion::Double, "X"));
    Progress report(std::move(progress));
    std::vector<double> errors;
    std::string text;
    Status trained = success();
    {
        py::gil_scoped_release released;
        HWOMLP network(N, Nh, M, std::move(patterns), StagingFile::inMemory(size_t(N) + M));
        trained = network.countPatterns();
        if (trained) {
            UniformGenerator uniform = trainingGenerator();
            TrainingObserver observer;
            observer.afterInitialisation = [](double) { return success(); };
            observer.afterFirstOwo = [](double) { return success(); };
            observer.afterIteration = [&](const IterationResult& result) {
                errors.push_back(result.error);
                return report.report(result.iteration, result.error);
            };
            trained = trainOwoHwo(network, uniform, iterations, observer);
        }
        if (trained) text = formatMlpWeights(network.network(trainingName));
    }
    report.rethrow();
    check(trained);
    return py::make_tuple(text, errors);
}

MlpWeights parse(const std::string& text, bool single) {
    return valueOf(
        parseMlpWeights(text, "the weights",
                        single ? WeightConversion::Single : WeightConversion::TokenThenConvert));
}

// The outputs of the network of a weights file's text for every row of `x`.
py::array_t<double> predict(const std::string& text, const Matrix& x) {
    const MlpWeights weights = parse(text, false);
    const size_t N = size_t(weights.header.N), M = size_t(weights.header.M);
    MlpEvaluator evaluator(weights);
    return mapRows(x, N, M, [&](const double* in, double* out) {
        evaluator.evaluate(std::span<const double>(in, N), std::span<double>(out, M));
    });
}

// netshrink on the network of a weights file's text (read as netshrink reads
// it): the predicted error for 0 ... Nh hidden units and the weights file's
// text of the network pruned to `keep` hidden units.
py::tuple prune(const std::string& text, const Matrix& data, int keep) {
    MlpWeights weights = parse(text, true);
    const MlpHeader header = weights.header;
    requireShape(data, "the training data", size_t(header.N) + size_t(header.M));
    PatternArray patterns = patternsOf(data, Conversion::Single, "X");
    std::vector<double> predicted;
    std::string pruned;
    Status done = success();
    {
        py::gil_scoped_release released;
        SingleNetwork network = SingleNetwork::from(weights);
        auto correlations = correlate(patterns, network);
        auto ordering = correlations
                            ? orderBasisFunctions(*correlations, header.N, header.Nh, header.M)
                            : Expected<BasisOrdering>(Error{correlations.error()});
        if (!ordering) {
            done = Error{ordering.error()};
        } else {
            predicted = predictedErrors(*ordering, *correlations);
            if (keep >= 0) {
                pruned = formatMlpWeights(
                    asWeightsFile(prunedNetwork(*ordering, network, keep), header.trainingName));
            }
        }
    }
    check(done);
    return py::make_tuple(predicted, pruned);
}

py::dict describe(const std::string& text) {
    MlpWeights weights = parse(text, false);
    py::dict result;
    result["training_name"] = weights.header.trainingName;
    result["N"] = weights.header.N;
    result["M"] = weights.header.M;
    result["Nh"] = weights.header.Nh;
    return result;
}

}  // namespace

void bindMlp(py::module_& module) {
    module.def("mlp_train", &trainOwoHwo, py::arg("data"), py::arg("N"), py::arg("M"),
               py::arg("Nh"), py::arg("iterations"), py::arg("training_name"),
               py::arg("progress") = py::none());
    module.def("mlp_predict", &predict, py::arg("weights"), py::arg("X"));
    module.def("mlp_prune", &prune, py::arg("weights"), py::arg("data"), py::arg("keep"));
    module.def("mlp_describe", &describe, py::arg("weights"));
    module.attr("mlp_algorithm_line") = kAlgorithmLine;
}

}  // namespace tarnova::python
