// C99 export: the weights as static const arrays, predict() with the processing
// tool's loops written out in the same order, and a self-test main behind
// TARNOVA_SELFTEST.
#include <string>

#include "export/source.h"

namespace tarnova::netexport {

namespace {

using text::literals;

// Turns the shared description lines into a C block comment. An empty line becomes a bare " *" so
// that no blank trails the star.
std::string comment(const LoadedNetwork& network, const SelfTest& selfTest,
                    const std::string& fileName) {
    std::string out = "/*\n";
    for (const std::string& line : text::description(network, selfTest, fileName, Language::C))
        out += line.empty() ? " *\n" : " * " + line + "\n";
    return out + " */\n";
}

// The values of an array of the extents `shape`, fully braced (C warns about an
// initializer whose braces are elided).
std::string braced(std::span<const double> values, std::span<const size_t> shape,
                   const std::string& indent) {
    if (shape.size() == 1) return std::string("{") + literals(values, indent + " ") + "}";
    // Each top-level element takes an equal slice of the values. For shape {2, 3} and six values,
    // inner is 3, and the rows are values[0..2] and values[3..5]; the deeper levels are split the
    // same way by recursion.
    const size_t inner = values.size() / shape[0];
    std::string s = "{";
    for (size_t i = 0; i < shape[0]; ++i) {
        // Elements after the first start on a new line, indented one blank deeper than the brace
        // that opens them.
        if (i > 0) s += ",\n" + indent + " ";
        s += braced(values.subspan(i * inner, inner), shape.subspan(1), indent + " ");
    }
    return s + "}";
}

// A const double array: `dimensions` as C writes them ("[N_OUTPUTS][N_INPUTS + 1]"),
// `shape` their values.
std::string array(const std::string& name, const std::string& dimensions,
                  std::span<const double> values, std::vector<size_t> shape) {
    // The declared dimensions come from the C names and the initializer's nesting from the numeric
    // shape, so both must describe the same extents or the C compiler rejects the initializer.
    return "static const double " + name + dimensions + " =\n    " + braced(values, shape, "    ") +
           ";\n";
}

std::string networkCode(const mlp::MlpWeights& w) {
    const int Nh = w.header.Nh;
    // The enum lets the emitted loops and array dimensions use names. N_BASIS counts the inputs,
    // the constant 1 and the hidden outputs, so 4 inputs and 3 hidden units give 8.
    std::string s = "enum { N_INPUTS = " + std::to_string(w.header.N) +
                    ", N_OUTPUTS = " + std::to_string(w.header.M) +
                    ", N_HIDDEN = " + std::to_string(Nh) +
                    ", N_BASIS = N_INPUTS + 1 + N_HIDDEN };\n\n";
    s +=
        "/* Output weights over the basis (x[0..N-1], 1, hidden outputs), one row per output. */\n";
    s += array("output_weights", "[N_OUTPUTS][N_BASIS]", w.out,
               {size_t(w.header.M), size_t(w.header.basisSize())});
    // With no hidden units, neither hidden_weights nor the variable k is emitted, so the C never
    // holds a zero-length array or an unused variable.
    if (Nh > 0) {
        s += "\n/* Hidden weights: the N input weights of each hidden unit, then its threshold. "
             "*/\n";
        s += array("hidden_weights", "[N_HIDDEN][N_INPUTS + 1]", w.hidden,
                   {size_t(Nh), size_t(w.header.N) + 1});
    }
    s += R"(
void predict(const double* x, double* y);

void predict(const double* x, double* y)
{
    double b[N_BASIS];
    int c, j;
)";
    if (Nh > 0) s += "    int k;\n";
    s += R"(
    for (c = 0; c < N_INPUTS; ++c) b[c] = x[c];
    b[N_INPUTS] = 1.0;
)";
    // Each hidden net input runs over the N inputs and the constant b[N_INPUTS] = 1, so the last
    // weight of a row acts as the threshold. The logistic output is stored after the constant in
    // the basis.
    if (Nh > 0) {
        s += R"(    for (k = 0; k < N_HIDDEN; ++k) {
        double net = 0.0;
        for (c = 0; c <= N_INPUTS; ++c) net += hidden_weights[k][c] * b[c];
        b[N_INPUTS + 1 + k] = 1.0 / (1.0 + exp(-net));
    }
)";
    }
    // Each output is a plain linear combination of the whole basis, with no squashing.
    s += R"(    for (j = 0; j < N_OUTPUTS; ++j) {
        double sum = 0.0;
        for (c = 0; c < N_BASIS; ++c) sum += output_weights[j][c] * b[c];
        y[j] = sum;
    }
}
)";
    return s;
}

// The emitted predict adds two linear maps. One is a global map of the raw inputs. The other
// belongs to the module whose center is nearest to the normalised inputs under the weighted
// squared distance.
std::string networkCode(const pln::PlnNetwork& w) {
    std::string s = "enum { N_INPUTS = " + std::to_string(w.N) +
                    ", N_OUTPUTS = " + std::to_string(w.M) +
                    ", N_MODULES = " + std::to_string(w.K) + " };\n\n";
    s += "/* Global map: per output the N input weights, then the bias weight. */\n";
    // w.row() must equal N_INPUTS + 1, the extent named in the dimension string, for the
    // initializer to fit the declaration.
    s += array("global_map", "[N_OUTPUTS][N_INPUTS + 1]", w.G, {size_t(w.M), w.row()});
    s += "\n/* Weights of the squared distance to the module centers. */\n";
    s += array("distance_weights", "[N_INPUTS]", w.w, {size_t(w.N)});
    s += "\n/* Means and deviations that normalise the inputs. */\n";
    s += array("input_means", "[N_INPUTS]", w.mu, {size_t(w.N)});
    s += array("input_deviations", "[N_INPUTS]", w.sigma, {size_t(w.N)});
    s += "\n/* Module maps of the normalised inputs: module, output, N weights then the bias. */\n";
    // The module maps multiply z, whose last entry is 1, so each row's last weight acts as the
    // bias in normalised space.
    s += array("module_maps", "[N_MODULES][N_OUTPUTS][N_INPUTS + 1]", w.W,
               {size_t(w.K), size_t(w.M), w.row()});
    s += "\n/* Module centers in normalised-input space. */\n";
    s += array("centers", "[N_MODULES][N_INPUTS]", w.centers, {size_t(w.K), size_t(w.N)});
    s += R"(
void predict(const double* x, double* y);

void predict(const double* x, double* y)
{
    double augmented[N_INPUTS + 1], z[N_INPUTS + 1];
    double best = INFINITY;
    int i, m, k, nearest = 0;

    for (i = 0; i < N_INPUTS; ++i) augmented[i] = x[i];
    augmented[N_INPUTS] = 1.0;
    for (m = 0; m < N_OUTPUTS; ++m) {
        double sum = 0.0;
        for (i = 0; i <= N_INPUTS; ++i) sum += global_map[m][i] * augmented[i];
        y[m] = sum;
    }
    for (i = 0; i < N_INPUTS; ++i) z[i] = (x[i] - input_means[i]) / input_deviations[i];
    z[N_INPUTS] = 1.0;
    /* The later module wins a tie. */
    for (k = 0; k < N_MODULES; ++k) {
        double D = 0.0;
        for (i = 0; i < N_INPUTS; ++i) {
            const double difference = z[i] - centers[k][i];
            D += difference * difference * distance_weights[i];
        }
        if (D <= best) {
            best = D;
            nearest = k;
        }
    }
    for (m = 0; m < N_OUTPUTS; ++m) {
        double sum = 0.0;
        for (i = 0; i <= N_INPUTS; ++i) sum += module_maps[nearest][m][i] * z[i];
        y[m] = y[m] + sum;
    }
}
)";
    return s;
}

// The emitted predict builds the terms: first the inputs, then the products x[j]*x[k] with k <= j,
// then the products x[j]*x[k]*x[l] with l <= k <= j for degree 3, and last the constant 1. Each
// output is a weighted sum of these terms.
std::string networkCode(const funclink::Network& w) {
    std::string s = "enum { N_INPUTS = " + std::to_string(w.inputs) +
                    ", N_OUTPUTS = " + std::to_string(w.outputs) +
                    ", N_TERMS = " + std::to_string(w.terms) + " };\n\n";
    s += "/* Per output one weight per term: the inputs, their products up to degree " +
         std::to_string(w.degree) + ", then the constant. */\n";
    s += array("weights", "[N_OUTPUTS][N_TERMS]", w.weights, {size_t(w.outputs), w.terms});
    s += R"(
void predict(const double* x, double* y);

void predict(const double* x, double* y)
{
    double terms[N_TERMS];
    int t = 0, i, j)";
    // The loop variables k and l are declared only for the degrees whose loops use them, so the
    // emitted C has no unused variables.
    if (w.degree >= 2) s += ", k";
    if (w.degree >= 3) s += ", l";
    s += R"(;

    for (j = 0; j < N_INPUTS; ++j) terms[t++] = x[j];
)";
    if (w.degree >= 2) {
        s += R"(    for (j = 0; j < N_INPUTS; ++j)
        for (k = 0; k <= j; ++k) terms[t++] = x[j] * x[k];
)";
    }
    if (w.degree >= 3) {
        s += R"(    for (j = 0; j < N_INPUTS; ++j)
        for (k = 0; k <= j; ++k)
            for (l = 0; l <= k; ++l) terms[t++] = x[j] * x[k] * x[l];
)";
    }
    // The constant takes the last slot, so N_TERMS must equal the number of products the loops
    // fill plus one. For example, 2 inputs at degree 2 give 2 + 3 + 1 = 6.
    s += R"(    terms[t] = 1.0;
    for (i = 0; i < N_OUTPUTS; ++i) {
        double sum = 0.0;
        for (j = 0; j < N_TERMS; ++j) sum = sum + terms[j] * weights[i][j];
        y[i] = sum;
    }
}
)";
    return s;
}

// The self-test compares text, not values. The emitted main formats each computed output with "%f"
// and compares it with strcmp against the string the processing tool printed. It numbers rows from
// 1 and outputs from 0 in its report, and exits with 1 on any mismatch.
std::string selfTestMain(const SelfTest& test) {
    std::string s = R"(
#ifdef TARNOVA_SELFTEST
#include <stdio.h>
#include <string.h>

)";
    // Without rows, the self-test main only prints a notice and returns 0, so a build with
    // TARNOVA_SELFTEST still has a main.
    if (test.empty()) {
        return s + R"(int main(void)
{
    puts("This file carries no self-test rows: it was exported without a data file.");
    return 0;
}
#endif
)";
    }
    const size_t rows = test.inputs.size();
    s += "enum { SELFTEST_ROWS = " + std::to_string(rows) + " };\n\n";
    std::vector<double> inputs;
    // The rows are joined in order so that braced can split them back by the shape {rows, width of
    // the first row}. Every row is taken to have that width.
    for (const auto& row : test.inputs) inputs.insert(inputs.end(), row.begin(), row.end());
    s += array("selftest_inputs", "[SELFTEST_ROWS][N_INPUTS]", inputs,
               {rows, test.inputs[0].size()});
    s += "\n/* The outputs as the processing tool prints them (\"%f\"). */\n";
    s += "static const char* const selftest_outputs[SELFTEST_ROWS][N_OUTPUTS] = {\n";
    for (size_t r = 0; r < rows; ++r) {
        s += "    {";
        for (size_t j = 0; j < test.printed[r].size(); ++j)
            s += (j ? ", \"" : "\"") + test.printed[r][j] + "\"";
        // Every row but the last is followed by a comma.
        s += r + 1 < rows ? "},\n" : "}\n";
    }
    s += R"(};

int main(void)
{
    double y[N_OUTPUTS];
    char printed[400];
    int r, j, failures = 0;

    for (r = 0; r < SELFTEST_ROWS; ++r) {
        predict(selftest_inputs[r], y);
        for (j = 0; j < N_OUTPUTS; ++j) {
            snprintf(printed, sizeof printed, "%f", y[j]);
            if (strcmp(printed, selftest_outputs[r][j]) != 0) {
                printf("row %d, output %d: %s, expected %s\n", r + 1, j, printed,
                       selftest_outputs[r][j]);
                ++failures;
            }
        }
    }
    printf("self-test: %s (%d rows)\n", failures ? "FAILED" : "passed", SELFTEST_ROWS);
    return failures ? 1 : 0;
}
#endif
)";
    return s;
}

}  // namespace

// Assembles the file in a fixed order: the description comment, the math.h include (exp and
// INFINITY for predict), the arrays and predict() for the network the variant holds, and then the
// self-test main that calls predict().
std::string cSource(const LoadedNetwork& network, const SelfTest& selfTest,
                    const std::string& fileName) {
    std::string s = comment(network, selfTest, fileName) + "\n#include <math.h>\n\n";
    // std::visit picks the networkCode overload that matches the variant's alternative, so each
    // loadable kind needs an overload here.
    s += std::visit([](const auto& weights) { return networkCode(weights); }, network.weights);
    return s + selfTestMain(selfTest);
}

}  // namespace tarnova::netexport
