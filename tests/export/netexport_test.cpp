// netexport run for real: the exported C (compiled warning-free) and the exported
// NumPy module must print, row for row, the very outputs of the processing tool
// run on the same file; bad weights files and outputs that would overwrite an
// input are refused.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "common/flagfile.h"
#include "common/patterns.h"
#include "export/kind.h"
#include "export/network.h"
#include "funclink/network.h"
#include "funclink/terms.h"
#include "mlp/weights_file.h"
#include "pln/weightsfile.h"
#include "tests/support/scratch.h"

namespace tarnova::testing {
namespace {

// With targets, a data row holds kInputs + kOutputs = 7 numbers; this is the count the
// DataFileWithoutACompletePattern refusal reports.
constexpr int kInputs = 4, kOutputs = 3;  // the shape of examples/regression.*

// One kind of network under test: write makes a weights file of that kind, and tool is the program
// whose printed outputs the export must match.
struct NetworkCase {
    const char* name;
    const char* tool;  // its processing tool
    void (*write)(const fs::path& file);
};

// Uniform doubles in [low, high) from a 64-bit Mersenne Twister with a fixed seed, so every run
// writes the same numbers. Each caller passes its own seed, so different arrays do not repeat each
// other.
std::vector<double> draws(size_t count, double low, double high, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(low, high);
    std::vector<double> values(count);
    for (double& value : values) value = uniform(generator);
    return values;
}

// The output weights fill kOutputs rows of the header's basis size, and each hidden unit takes
// kInputs + 1 weights. With hidden = 0 the hidden array is empty.
void writeMlp(const fs::path& file, int hidden) {
    mlp::MlpWeights w;
    w.header = {"regression.tra", kInputs, kOutputs, hidden, mlp::kAlgorithmLine};
    w.out = draws(size_t(kOutputs) * size_t(w.header.basisSize()), -2, 2, 11);
    w.hidden = draws(size_t(hidden) * (kInputs + 1), -3, 3, 12);
    auto out = OutputFile::create(file);
    ASSERT_TRUE(out.ok());
    mlp::printMlpWeights(*out, w);
    // Checking close reports a failed write in this helper. Because ASSERT in a void helper only
    // returns from the helper, the test itself goes on.
    ASSERT_TRUE(out->close().ok());
}

void writePln(const fs::path& file) {
    pln::PlnNetwork n;
    n.trainingName = "regression.tra";
    // A PLN of K = 4 over the regression shape. Every array is sized from N, M, K and the row
    // width row().
    n.N = kInputs, n.M = kOutputs, n.K = 4;
    n.G = draws(size_t(n.M) * n.row(), -1, 1, 21);
    n.w = draws(size_t(n.N), 0.2, 1.8, 22);
    n.mu = draws(size_t(n.N), -0.1, 0.1, 23);
    // sigma is drawn from [0.4, 0.7), so no deviation is zero; the reader refuses a zero
    // deviation, as the PlnWithZeroDeviation case shows.
    n.sigma = draws(size_t(n.N), 0.4, 0.7, 24);
    n.W = draws(size_t(n.K) * size_t(n.M) * n.row(), -1, 1, 25);
    n.centers = draws(size_t(n.K) * size_t(n.N), -1.5, 1.5, 26);
    n.radii = draws(size_t(n.K), 0, 4, 27);
    ASSERT_TRUE(pln::writeWeightsFile(file, n).ok());
}

void writeFunctionalLink(const fs::path& file, int degree,
                         const std::string& trainingFile = "regression.tra") {
    // termCount gives the number of terms for kInputs inputs at this degree. The network is sized
    // from it, and only its weights are then randomized. trainingFile goes into the file, and one
    // test fills it with text that closes a C comment.
    auto terms = funclink::termCount(kInputs, degree);
    ASSERT_TRUE(terms.ok());
    auto n = funclink::Network::ofSizes(trainingFile, kInputs, kOutputs, degree, *terms);
    n.weights = draws(n.weights.size(), -1, 1, 31);
    ASSERT_TRUE(funclink::writeWeightsFile(file, n).ok());
}

// Each entry becomes one instantiation of ExportedOutputs, named after its name. The second MLP
// and functional-link entries cover the edge shapes with no hidden units and with degree 1.
const NetworkCase kNetworks[] = {
    {"mlp", "netapply", [](const fs::path& f) { writeMlp(f, 5); }},
    {"mlp_without_hidden_units", "netapply", [](const fs::path& f) { writeMlp(f, 0); }},
    {"pln", "pwlapply", writePln},
    {"functional_link_degree_3", "polyapply", [](const fs::path& f) { writeFunctionalLink(f, 3); }},
    {"functional_link_degree_1", "polyapply", [](const fs::path& f) { writeFunctionalLink(f, 1); }},
};

// A pattern file of inputs only: 10,000 rows, some far outside the training range.
void writeLargeInputFile(const fs::path& file) {
    std::vector<double> values = draws(10000 * kInputs, -2.5, 2.5, 41);
    // Every 997th value is multiplied by 40, which can take it up to about ±100, far beyond the
    // [-2.5, 2.5) of the others.
    for (size_t i = 0; i < values.size(); i += 997) values[i] *= 40.0;
    std::string text;
    char number[64];
    for (size_t i = 0; i < values.size(); ++i) {
        // Six decimals, with a newline after every kInputs values, so the file holds 10,000 rows
        // of inputs only and no targets.
        std::snprintf(number, sizeof number, "%.6f%c", values[i],
                      (i + 1) % kInputs == 0 ? '\n' : ' ');
        text += number;
    }
    writeText(file, text);
}

// Runs `command` (through the shell) and returns its exit status.
int shell(const std::string& command) {
    // std::system returns a wait status. Only a normal exit yields its exit code; death by a
    // signal comes back as -1.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The Python comparisons run only where this interpreter can import numpy.
bool haveNumpy() { return shell("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0; }

// Any warning fails the compile. -ffp-contract=off stops fused multiply-adds, which could change
// the last bits compared at %.17g.
const char* kCFlags = "cc -std=c99 -Wall -Wextra -pedantic -Werror -ffp-contract=off -O2";

// Reads patterns of `perPattern` numbers from standard input and prints the
// outputs of the exported predict with the given format: "%f" as the tools print
// them, "%.17g" to tell every double apart.
const char* kCDriver = R"(#include <stdio.h>
#include <stdlib.h>
void predict(const double* x, double* y);
int main(int argc, char** argv)
{
    int perPattern = atoi(argv[1]), outputs = atoi(argv[2]), i;
    const char* format = argv[3];
    double pattern[64], y[64];
    (void)argc;
    for (;;) {
        for (i = 0; i < perPattern; ++i)
            if (scanf("%lf", &pattern[i]) != 1) return 0;
        predict(pattern, y);
        for (i = 0; i < outputs; ++i) {
            putchar('\t');
            printf(format, y[i]);
        }
        printf("\n");
    }
}
)";

// Loads the exported module from the path in argv[1] and reads every whitespace-separated number
// of the data file. It drops an incomplete last row and keeps the first `inputs` columns. It then
// prints each output row from predict in the given format, with a tab before each value as in the
// tool's columns.
const char* kPythonDriver = R"(import importlib.util, sys
import numpy as np
module_source = importlib.util.spec_from_file_location("exported", sys.argv[1])
exported = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(exported)
per_pattern, inputs = int(sys.argv[3]), int(sys.argv[4])
values = [float(token) for token in open(sys.argv[2]).read().split()]
rows = len(values) // per_pattern
X = np.array(values[:rows * per_pattern]).reshape(rows, per_pattern)[:, :inputs]
for row in exported.predict(X):
    print("".join("\t" + sys.argv[5] % value for value in row))
)";

class NetExportTest : public ScratchTest {
  protected:
    ProgramRun exportNetwork(const std::string& job) {
        // netexport reads its job from temp.txt in the scratch directory, and the recorded flag
        // values let the tests check which values it wrote.
        writeText(scratch("temp.txt"), job);
        return runRecordingFlags("netexport");
    }

    // The output columns of the processing tool's rows, each row as "\t%f..." text.
    std::vector<std::string> toolRows(const std::string& tool, const fs::path& weights,
                                      const fs::path& data, bool withTargets) {
        // The tool's job line: the data file, the weights file, and 1 when each row carries
        // targets after its inputs.
        writeText(scratch("temp.txt"),
                  data.string() + " " + weights.string() + (withTargets ? " 1\n" : " 0\n"));
        ProgramRun run = runInScratch(tool);
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<std::string> rows;
        // A line counts only when it splits on tabs into exactly the expected number of fields,
        // its first field is empty (the line starts with a tab) and its second is a row number.
        // Headers and summaries are skipped this way.
        for (const std::string& line : linesOf(readText(scratch("result.txt")))) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
            // Two leading fields, the inputs, the outputs, the targets when present, and one extra
            // column for pwlapply. With targets that gives 2 + 4 + 3 + 3 = 12 fields for netapply
            // and polyapply, and 13 for pwlapply.
            const size_t expected = 2 + kInputs + kOutputs + (withTargets ? kOutputs : 0) +
                                    (tool == "pwlapply" ? 1 : 0);
            if (fields.size() != expected || !fields[0].empty() ||
                fields[1].find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string outputs;
            // The outputs follow the two leading fields and the inputs, so with 4 inputs they sit
            // at fields 6 to 8.
            for (int j = 0; j < kOutputs; ++j) outputs += "\t" + fields[size_t(2 + kInputs + j)];
            rows.push_back(outputs);
        }
        return rows;
    }

    // The outputs of the network as the processing tools compute them, "\t%.17g" each.
    static std::vector<std::string> libraryRows(const fs::path& weights, const fs::path& data,
                                                int perPattern) {
        auto network = netexport::loadNetwork(weights.string());
        EXPECT_TRUE(network.ok());
        // Each pattern is read whole, but only its first kInputs numbers reach evaluate, so any
        // targets in the file are ignored.
        auto reader = PatternReader::open(data, size_t(perPattern), Conversion::TokenThenConvert);
        EXPECT_TRUE(reader.ok());
        std::vector<std::string> rows;
        std::vector<double> pattern(static_cast<size_t>(perPattern));
        char text[64];
        while (reader->next(std::span<double>(pattern))) {
            std::string row;
            for (double y :
                 netexport::evaluate(*network, std::span<const double>(pattern).first(kInputs))) {
                std::snprintf(text, sizeof text, "\t%.17g", y);
                row += text;
            }
            rows.push_back(row);
        }
        return rows;
    }

    static void expectSameRows(const std::vector<std::string>& tool,
                               const std::vector<std::string>& exported, const std::string& what) {
        ASSERT_EQ(exported.size(), tool.size()) << what;
        size_t differing = 0, first = 0;
        for (size_t r = 0; r < tool.size(); ++r) {
            // Every difference is counted, and only the first differing row is kept for the
            // message.
            if (tool[r] != exported[r] && differing++ == 0) first = r;
        }
        EXPECT_EQ(differing, 0u) << what << ": first at row " << first + 1 << ": tool \""
                                 << tool[first] << "\", exported \"" << exported[first] << "\"";
    }
};

// Lets gtest show each case by its name in test output.
void PrintTo(const NetworkCase& tested, std::ostream* out) { *out << tested.name; }

class ExportedOutputs : public NetExportTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(ExportedOutputs, EqualTheProcessingToolOnEveryRowInCAndPython) {
    const NetworkCase& network = GetParam();
    const fs::path weights = scratch("network.wts");
    network.write(weights);
    const fs::path examples = fs::path(TARNOVA_EXAMPLES_DIR) / "regression.tes";
    const fs::path large = scratch("large.txt");
    writeLargeInputFile(large);

    for (const char* language : {"c", "python"}) {
        // Each language writes its own file, exported.c or exported.py, and both are used below.
        const fs::path out = scratch(std::string("exported.") + (language[0] == 'c' ? "c" : "py"));
        ProgramRun run = exportNetwork(weights.string() + " " + language + " " + out.string() +
                                       " " + examples.string() + "\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        // A successful export writes 0 and then -1 to the flag file.
        EXPECT_EQ(recordedFlags(), (std::vector<std::string>{"0", "-1"}));
        // No file whose name starts with a dot may be left in the scratch directory after an
        // export.
        for (const auto& entry : fs::directory_iterator(scratch_))
            EXPECT_NE(entry.path().filename().string().front(), '.')
                << "left behind: " << entry.path();
    }

    const fs::path driver = scratch("driver.c"), program = scratch("exported_program");
    writeText(driver, kCDriver);
    // The exported C and the driver are compiled together with the strict flags, so any warning in
    // the export fails here.
    ASSERT_EQ(shell(std::string(kCFlags) + " " + scratch("exported.c").string() + " " +
                    driver.string() + " -o " + program.string() + " -lm"),
              0);
    const bool python = haveNumpy();
    if (python) writeText(scratch("driver.py"), kPythonDriver);

    // Two data files: the kept examples with targets, 7 numbers per row, and the large inputs-only
    // file with 4.
    for (auto [data, withTargets] : {std::pair{examples, true}, std::pair{large, false}}) {
        const int perPattern = kInputs + (withTargets ? kOutputs : 0);
        // The compiled driver reads the data on standard input, perPattern numbers at a time, and
        // writes one tab-prefixed line of outputs per pattern.
        auto cRows = [&](const std::string& format) {
            const fs::path rows = scratch("c_rows.txt");
            EXPECT_EQ(shell(program.string() + " " + std::to_string(perPattern) + " " +
                            std::to_string(kOutputs) + " '" + format + "' < " + data.string() +
                            " > " + rows.string()),
                      0);
            return linesOf(readText(rows));
        };
        auto pythonRows = [&](const std::string& format) {
            const fs::path rows = scratch("py_rows.txt");
            EXPECT_EQ(shell("/usr/bin/python3 " + scratch("driver.py").string() + " " +
                            scratch("exported.py").string() + " " + data.string() + " " +
                            std::to_string(perPattern) + " " + std::to_string(kInputs) + " '" +
                            format + "' > " + rows.string()),
                      0);
            return linesOf(readText(rows));
        };
        const std::string on = " on " + data.filename().string();

        // The tool's printed rows, already reduced to their output columns, are the reference for
        // the %f comparisons.
        const std::vector<std::string> printed = toolRows(network.tool, weights, data, withTargets);
        ASSERT_FALSE(printed.empty());
        expectSameRows(printed, cRows("%f"), "C" + on);
        if (python) expectSameRows(printed, pythonRows("%f"), "Python" + on);

        // Beyond the printed digits: the very doubles of the library the tool runs.
        const std::vector<std::string> exact = libraryRows(weights, data, perPattern);
        // exact holds %.17g text of the library's doubles, so matching it means the export is
        // bit-identical, not just equal to six decimals.
        expectSameRows(exact, cRows("%.17g"), "C, every bit," + on);
        if (python) expectSameRows(exact, pythonRows("%.17g"), "Python, every bit," + on);
    }
    // The skip comes last, so the C comparisons still run and count when numpy is missing.
    if (!python) GTEST_SKIP() << "Debian's /usr/bin/python3 with numpy is not installed";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ExportedOutputs, ::testing::ValuesIn(kNetworks),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The self-test passes as exported and fails once an expected output is changed.
TEST_F(NetExportTest, SelfTestPassesAndCatchesAWrongOutput) {
    const fs::path weights = scratch("network.wts");
    writePln(weights);
    const std::string data = (fs::path(TARNOVA_EXAMPLES_DIR) / "regression.tes").string();
    ASSERT_EQ(exportNetwork("network.wts c net.c " + data + "\n").status, 0);
    ASSERT_EQ(exportNetwork("network.wts python net.py " + data + "\n").status, 0);
    const std::string c = readText(scratch("net.c")), py = readText(scratch("net.py"));
    // The C export must carry a CRC-32 line and the network's input count.
    EXPECT_NE(c.find("CRC-32 "), std::string::npos);
    EXPECT_NE(c.find("N = 4"), std::string::npos);

    auto selfTest = [&](const std::string& cText, const std::string& pyText) {
        writeText(scratch("t.c"), cText);
        writeText(scratch("t.py"), pyText);
        const std::string dir = scratch_.string();
        // Built with TARNOVA_SELFTEST, the C program's exit status is its self-test result. The
        // Python file runs as a script, or counts as passing when numpy is missing.
        const int cStatus = shell(std::string(kCFlags) + " -DTARNOVA_SELFTEST " + dir + "/t.c -o " +
                                  dir + "/t -lm && " + dir + "/t > /dev/null");
        const int pyStatus =
            haveNumpy() ? shell("/usr/bin/python3 " + dir + "/t.py > /dev/null") : 0;
        return std::pair{cStatus, pyStatus};
    };
    EXPECT_EQ(selfTest(c, py), (std::pair{0, 0}));

    // The first expected output text, in both files, gets a wrong last digit.
    auto spoil = [](std::string text, const std::string& table) {
        size_t at = text.find("\"", text.find(table));
        // Starting from the table's name, find its first opening quote, then the closing quote
        // after it, and step back one character to the last digit of the first expected output. A
        // 0 becomes 1 and any other digit becomes 0.
        at = text.find('"', at + 1) - 1;
        text[at] = text[at] == '0' ? '1' : '0';
        return text;
    };
    auto [cStatus, pyStatus] =
        selfTest(spoil(c, "selftest_outputs[SELFTEST_ROWS]"), spoil(py, "_SELFTEST_OUTPUTS = ["));
    // A failed self-test must exit with status 1.
    EXPECT_EQ(cStatus, 1);
    if (haveNumpy()) {
        EXPECT_EQ(pyStatus, 1);
    }
}

// A training file name that would end the opening comment stays inside it.
TEST_F(NetExportTest, AnExportWithoutDataFileStillCompilesAndRuns) {
    writeFunctionalLink(scratch("fl.wts"), 2, "x*/int_broken;/*");
    // The language is written as upper-case C, and no data file is named.
    ASSERT_EQ(exportNetwork("fl.wts C fl.c\n").status, 0);
    EXPECT_EQ(readText(scratch("fl.c")).find("*/int_broken"), std::string::npos);
    const std::string dir = scratch_.string();
    EXPECT_EQ(shell(std::string(kCFlags) + " -DTARNOVA_SELFTEST " + dir + "/fl.c -o " + dir +
                    "/fl -lm && " + dir + "/fl > /dev/null"),
              0);
    // result.txt must describe the exported network by its kind and sizes.
    EXPECT_NE(readText(scratch("result.txt")).find("functional link, N = 4, M = 3"),
              std::string::npos);
}

// One refused job: the weights text to write, the job line, and the pieces its error message must
// contain.
struct Refusal {
    const char* name;
    std::string weightsText;  // empty: the MLP fixture
    std::string job;          // the job file; `network.wts` is in the scratch directory
    std::vector<std::string> messageHolds;
};

void PrintTo(const Refusal& tested, std::ostream* out) { *out << tested.name; }

class RefusedJobs : public NetExportTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedJobs, StopWithAMessageAndWithoutEndValueOrOutput) {
    const Refusal& refusal = GetParam();
    // An empty weightsText means a valid MLP with 2 hidden units, so only the job line causes the
    // refusal.
    if (refusal.weightsText.empty()) {
        writeMlp(scratch("network.wts"), 2);
    } else {
        writeText(scratch("network.wts"), refusal.weightsText);
    }
    writeText(scratch("data.txt"), "1 2 3 4 5 6\n");
    fs::create_directories(scratch("sub"));
    fs::create_symlink(scratch("data.txt"), scratch("link.txt"));
    // Every case gets the same neighbours: a 6-number data file, a folder for the .. path, a
    // symbolic link to the data and a hard link to the weights. This lets jobs name an input under
    // another name as their output.
    ASSERT_EQ(::link(scratch("network.wts").c_str(), scratch("hard.wts").c_str()), 0);
    const std::string before = readText(scratch("network.wts"));

    ProgramRun run = exportNetwork(refusal.job);
    EXPECT_NE(run.status, 0);
    // Whatever the refusal, the flag file must not end at -1, no out.c may appear, and both inputs
    // must stay unchanged.
    EXPECT_NE(readFlagFrom(scratch("flag.txt")), std::optional<int>(-1));
    for (const std::string& part : refusal.messageHolds)
        EXPECT_NE(run.errors.find(part), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(scratch("out.c")));
    EXPECT_EQ(readText(scratch("network.wts")), before);
    EXPECT_EQ(readText(scratch("data.txt")), "1 2 3 4 5 6\n");
}

std::string mlpText(int dropLastLines) {
    std::string text =
        "train.tra\n2\n1\n1\nThe_Trianing_Algorithm_is_OWO_HWO\n0.1\t\n0.2\t\n0.3\t\n0.4\t\n"
        "0.5\t0.6\t0.7\t\n";
    while (dropLastLines-- > 0) text.erase(text.rfind('\n', text.size() - 2) + 1);
    return text;
}

std::string plnText(const std::string& badToken) {
    // N = 1, M = 1, K = 1: G row, w, mu, sigma, module map, center, radius.
    return "train.tra\n1\n1\n1\n  0.5  0.1\n  1.0\n  0.0\n  " + badToken +
           "\n  0.2  0.3\n  0.0\n  1.0\n";
}

// Cases cover files that are not weights, truncated or malformed weights, bad job fields, and
// outputs that are an input under another spelling, a link, or the job file itself.
const Refusal kRefusals[] = {
    {"PatternFileAsWeights",
     "0.5 0.25 0.125\n1 2 3\n",
     "network.wts c out.c\n",
     {"network.wts, line 1", "\"0.25\"", "none of the weights files"}},
    {"EmptyWeightsFile", "\n", "network.wts c out.c\n", {"network.wts", "is empty"}},
    {"TruncatedMlp",
     mlpText(1),
     "network.wts c out.c\n",
     {"network.wts", "ends after line 9", "1 line(s) of weights short"}},
    {"MlpLineWithAMissingWeight",
     "train.tra\n2\n1\n1\nalg\n0.1\t\n0.2\t\n0.3\t\n0.4\t\n0.5\t0.6\t\n",
     "network.wts python out.c\n",
     {"network.wts", "Line 10 holds 2 numbers where the layout of this MLP weights file has 3"}},
    {"PlnWithAWordForADeviation",
     plnText("abc"),
     "network.wts c out.c\n",
     {"network.wts", "\"abc\"", "Line 8"}},
    {"PlnWithZeroDeviation", plnText("0.0"), "network.wts c out.c\n", {"network.wts", "deviation"}},
    {"UnknownLanguage", "", "network.wts java out.c\n", {"\"java\"", "c or python"}},
    {"MissingOutputField", "", "network.wts c\n", {"output file path"}},
    {"OutputIsTheWeightsFileSpelledDifferently",
     "",
     "network.wts c sub/../network.wts\n",
     {"is the input file network.wts"}},
    {"OutputIsAHardLinkOfTheWeightsFile",
     "",
     "network.wts c hard.wts\n",
     {"is the input file network.wts"}},
    {"OutputIsALinkToTheDataFile",
     "",
     "network.wts c link.txt data.txt\n",
     {"is the input file data.txt"}},
    {"OutputIsTheJobFile", "", "network.wts c temp.txt\n", {"is the input file"}},
    {"DataFileWithoutACompletePattern",
     "",
     "network.wts c out.c data.txt 1\n",
     {"data.txt holds no complete pattern of 7 numbers"}},
};

INSTANTIATE_TEST_SUITE_P(BadInput, RefusedJobs, ::testing::ValuesIn(kRefusals),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The kind is read from the file, whatever its name says.
TEST(NetworkKind, IsToldFromTheLayout) {
    using netexport::NetworkKind;
    const std::pair<std::string, NetworkKind> cases[] = {
        {mlpText(0), NetworkKind::Mlp},
        {plnText("0.5"), NetworkKind::Pln},
        {"train.tra\n1\n1\n1\n  0.5  0.1\n", NetworkKind::FunctionalLink},
        // Degree 1 and K = 1 give rows of the same width: the line count decides.
        {"train.tra\n2\n2\n1\n1 2 3\t\n4 5 6\t\n", NetworkKind::FunctionalLink},
        {"train.tra\n2\n1\n1\n1 2 3\n1 1\n0 0\n1 1\n1 2 3\n0 0\n1\n", NetworkKind::Pln},
    };
    for (const auto& [text, kind] : cases) {
        // The file name w.wts is passed only for messages; the kind must come from the text.
        auto detected = netexport::detectKind(text, "w.wts");
        ASSERT_TRUE(detected.ok()) << detected.error();
        EXPECT_EQ(*detected, kind) << text;
    }
}

TEST(NetworkKind, ChecksumIsZlibCrc32) {
    // "123456789" is the customary check input of CRC-32, and the empty string must give 0.
    EXPECT_EQ(netexport::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(netexport::crc32(""), 0u);
}

}  // namespace
}  // namespace tarnova::testing
