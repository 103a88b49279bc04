// NumPy export: the weights as float64 arrays and predict(X) vectorised over the
// rows of X. Every sum is a loop over its terms in the processing tool's order,
// each step one rounded multiply and one rounded add over all rows, because
// np.sum and np.dot add in a different order and would change the last bits.
#include <string>

#include "export/source.h"

namespace tarnova::netexport {

namespace {

using text::literals;

// Turns the shared description lines into Python comments, an empty line becoming a bare "#".
std::string comment(const LoadedNetwork& network, const SelfTest& selfTest,
                    const std::string& fileName) {
    std::string out;
    for (const std::string& line : text::description(network, selfTest, fileName, Language::Python))
        out += line.empty() ? "#\n" : "# " + line + "\n";
    return out;
}

// The values are written flat in row-major order and reshaped at import, so the shape string, such
// as "N_OUTPUTS, N_BASIS", must multiply out to the value count or NumPy raises when the module
// loads.
std::string array(const std::string& name, std::span<const double> values,
                  const std::string& shape) {
    return name + " = np.array([\n    " + literals(values, "    ") +
           "], dtype=np.float64).reshape(" + shape + ")\n";
}

// Shared row check: a one-dimensional X of N_INPUTS values becomes a 1 by N_INPUTS matrix and
// predict then returns its single output row, so predict([0.1, 0.2]) with N_INPUTS = 2 gives M
// values, not a 1 by M matrix; any other shape raises ValueError.
const char* kRows = R"py(

def _rows(X):
    """X as a float64 matrix of N_INPUTS columns, and whether it was one row."""
    X = np.asarray(X, dtype=np.float64)
    single = X.ndim == 1
    if single:
        X = X.reshape(1, -1)
    if X.ndim != 2 or X.shape[1] != N_INPUTS:
        raise ValueError("expected rows of %d inputs, got an array of shape %s"
                         % (N_INPUTS, np.shape(X)))
    return X, single
)py";

// MLP export: the basis holds the inputs, a constant 1 and the hidden outputs; each hidden unit
// sums over the first N_INPUTS + 1 basis columns and each output over all N_BASIS columns, so with
// N = 2 and Nh = 3 an output row has 6 weights.
std::string networkCode(const mlp::MlpWeights& w) {
    std::string s =
        "N_INPUTS = " + std::to_string(w.header.N) + "\nN_OUTPUTS = " + std::to_string(w.header.M) +
        "\nN_HIDDEN = " + std::to_string(w.header.Nh) + "\nN_BASIS = N_INPUTS + 1 + N_HIDDEN\n\n";
    s += "# Output weights over the basis (inputs, 1, hidden outputs), one row per output.\n";
    s += array("OUTPUT_WEIGHTS", w.out, "N_OUTPUTS, N_BASIS");
    s += "# Hidden weights: the N input weights of each hidden unit, then its threshold.\n";
    s += array("HIDDEN_WEIGHTS", w.hidden, "N_HIDDEN, N_INPUTS + 1");
    s += kRows;
    s += R"py(

def _exp(values):
    # The C library's exp, which netapply uses: NumPy's own exp may differ from
    # it in the last bit.
    return np.fromiter(map(math.exp, values.tolist()), dtype=np.float64, count=values.size)


def predict(X):
    """The N_OUTPUTS outputs for each row of X, as netapply computes them."""
    X, single = _rows(X)
    rows = X.shape[0]
    b = np.empty((rows, N_BASIS))
    b[:, :N_INPUTS] = X
    b[:, N_INPUTS] = 1.0
    for k in range(N_HIDDEN):
        net = np.zeros(rows)
        for c in range(N_INPUTS + 1):
            net = net + HIDDEN_WEIGHTS[k, c] * b[:, c]
        b[:, N_INPUTS + 1 + k] = 1.0 / (1.0 + _exp(-net))
    Y = np.empty((rows, N_OUTPUTS))
    for j in range(N_OUTPUTS):
        total = np.zeros(rows)
        for c in range(N_BASIS):
            total = total + OUTPUT_WEIGHTS[j, c] * b[:, c]
        Y[:, j] = total
    return Y[0] if single else Y
)py";
    return s;
}

// PLN export: each output is the global map of the raw inputs plus the nearest module's map of the
// normalised inputs z, nearness being the DISTANCE_WEIGHTS-weighted squared distance to each
// center; with N = 2, M = 1 and K = 4, MODULE_MAPS holds 4 × 1 × 3 values.
std::string networkCode(const pln::PlnNetwork& w) {
    std::string s = "N_INPUTS = " + std::to_string(w.N) + "\nN_OUTPUTS = " + std::to_string(w.M) +
                    "\nN_MODULES = " + std::to_string(w.K) + "\n\n";
    s += "# Global map: per output the N input weights, then the bias weight.\n";
    s += array("GLOBAL_MAP", w.G, "N_OUTPUTS, N_INPUTS + 1");
    s += "# Weights of the squared distance to the module centers.\n";
    s += array("DISTANCE_WEIGHTS", w.w, "N_INPUTS");
    s += "# Means and deviations that normalise the inputs.\n";
    s += array("INPUT_MEANS", w.mu, "N_INPUTS");
    s += array("INPUT_DEVIATIONS", w.sigma, "N_INPUTS");
    s += "# Module maps of the normalised inputs: module, output, N weights then the bias.\n";
    s += array("MODULE_MAPS", w.W, "N_MODULES, N_OUTPUTS, N_INPUTS + 1");
    s += "# Module centers in normalised-input space.\n";
    s += array("CENTERS", w.centers, "N_MODULES, N_INPUTS");
    s += kRows;
    // In the generated predict, best starts at infinity and the test is <=, so of equally near
    // modules the later replaces the earlier, and MODULE_MAPS[nearest] gathers one M by N_INPUTS +
    // 1 map per row.
    s += R"py(

def predict(X):
    """The N_OUTPUTS outputs for each row of X, as pwlapply computes them."""
    X, single = _rows(X)
    rows = X.shape[0]
    augmented = np.empty((rows, N_INPUTS + 1))
    augmented[:, :N_INPUTS] = X
    augmented[:, N_INPUTS] = 1.0
    Y = np.empty((rows, N_OUTPUTS))
    for m in range(N_OUTPUTS):
        total = np.zeros(rows)
        for i in range(N_INPUTS + 1):
            total = total + GLOBAL_MAP[m, i] * augmented[:, i]
        Y[:, m] = total
    z = np.empty((rows, N_INPUTS + 1))
    for i in range(N_INPUTS):
        z[:, i] = (X[:, i] - INPUT_MEANS[i]) / INPUT_DEVIATIONS[i]
    z[:, N_INPUTS] = 1.0
    # The later module wins a tie.
    best = np.full(rows, np.inf)
    nearest = np.zeros(rows, dtype=np.intp)
    for k in range(N_MODULES):
        D = np.zeros(rows)
        for i in range(N_INPUTS):
            difference = z[:, i] - CENTERS[k, i]
            D = D + difference * difference * DISTANCE_WEIGHTS[i]
        closer = D <= best
        best = np.where(closer, D, best)
        nearest = np.where(closer, k, nearest)
    maps = MODULE_MAPS[nearest]
    for m in range(N_OUTPUTS):
        total = np.zeros(rows)
        for i in range(N_INPUTS + 1):
            total = total + maps[:, m, i] * z[:, i]
        Y[:, m] = Y[:, m] + total
    return Y[0] if single else Y
)py";
    return s;
}

// Functional link export: the terms are the inputs, then for degree 2 or more each x[j]·x[k] with
// k ≤ j, for degree 3 each x[j]·x[k]·x[l] with l ≤ k ≤ j, then the constant; N = 2 at degree 2
// gives 2 + 3 + 1 = 6 terms, N = 4 gives 15.
std::string networkCode(const funclink::Network& w) {
    std::string s = "N_INPUTS = " + std::to_string(w.inputs) +
                    "\nN_OUTPUTS = " + std::to_string(w.outputs) +
                    "\nDEGREE = " + std::to_string(w.degree) +
                    "\nN_TERMS = " + std::to_string(w.terms) + "\n\n";
    s += "# Per output one weight per term: the inputs, their products up to DEGREE, then the "
         "constant.\n";
    s += array("WEIGHTS", w.weights, "N_OUTPUTS, N_TERMS");
    s += kRows;
    // The triple product is written left to right so NumPy rounds after each multiply, as _terms
    // promises; regrouping it can change the last bit.
    s += R"py(

def _terms(X):
    """The term columns: each product rounded as it is formed, left to right."""
    terms = [X[:, j] for j in range(N_INPUTS)]
    if DEGREE >= 2:
        for j in range(N_INPUTS):
            for k in range(j + 1):
                terms.append(X[:, j] * X[:, k])
    if DEGREE >= 3:
        for j in range(N_INPUTS):
            for k in range(j + 1):
                for l in range(k + 1):
                    terms.append(X[:, j] * X[:, k] * X[:, l])
    terms.append(np.ones(X.shape[0]))
    return terms


def predict(X):
    """The N_OUTPUTS outputs for each row of X, as polyapply computes them."""
    X, single = _rows(X)
    terms = _terms(X)
    Y = np.empty((X.shape[0], N_OUTPUTS))
    for i in range(N_OUTPUTS):
        total = np.zeros(X.shape[0])
        for j in range(N_TERMS):
            total = total + terms[j] * WEIGHTS[i, j]
        Y[:, i] = total
    return Y[0] if single else Y
)py";
    return s;
}

// Expected outputs are kept as the "%f" strings of the processing tool and compared as text, so
// the self-test passes only when every printed digit agrees; the script exits with 1 on any
// mismatch and 0 otherwise.
std::string selfTest(const SelfTest& test) {
    std::string s;
    if (test.empty()) {
        s = R"py(

def _self_test():
    print("This file carries no self-test rows: it was exported without a data file.")
    return 0
)py";
    } else {
        std::vector<double> inputs;
        // Rows are appended one after another so the flat array reshapes to rows × N_INPUTS.
        for (const auto& row : test.inputs) inputs.insert(inputs.end(), row.begin(), row.end());
        s = "\n\n" +
            array("_SELFTEST_INPUTS", inputs, std::to_string(test.inputs.size()) + ", N_INPUTS");
        s += "# The outputs as the processing tool prints them (\"%f\").\n_SELFTEST_OUTPUTS = [\n";
        for (const auto& row : test.printed) {
            s += "    [";
            for (size_t j = 0; j < row.size(); ++j) s += (j ? ", \"" : "\"") + row[j] + "\"";
            s += "],\n";
        }
        s += R"py(]


def _self_test():
    failures = 0
    for r, (outputs, expected) in enumerate(zip(predict(_SELFTEST_INPUTS), _SELFTEST_OUTPUTS)):
        for j, (value, text) in enumerate(zip(outputs, expected)):
            if "%f" % value != text:
                print("row %d, output %d: %f, expected %s" % (r + 1, j, value, text))
                failures += 1
    print("self-test: %s (%d rows)" % ("FAILED" if failures else "passed", len(_SELFTEST_OUTPUTS)))
    return 1 if failures else 0
)py";
    }
    // Both branches end with the same entry point, so running the module as a script runs
    // _self_test and exits with its result.
    return s + R"py(

if __name__ == "__main__":
    import sys
    sys.exit(_self_test())
)py";
}

}  // namespace

std::string pythonSource(const LoadedNetwork& network, const SelfTest& test,
                         const std::string& fileName) {
    std::string s = comment(network, test, fileName) + "\n";
    // Only the MLP code calls math.exp, so only it imports math.
    s += network.kind() == NetworkKind::Mlp ? "import math\n\nimport numpy as np\n\n"
                                            : "import numpy as np\n\n";
    // std::visit picks the networkCode overload for the alternative the variant holds.
    s += std::visit([](const auto& weights) { return networkCode(weights); }, network.weights);
    return s + selfTest(test);
}

}  // namespace tarnova::netexport
