// polynet, polyscore and polyapply run as the front end runs them: a job file in
// the scratch directory, no arguments, results read back from their files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/random.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::readText;
using testing::ScratchTest;
using testing::writeText;

using Inputs = std::vector<double>;
using Polynomial = std::function<std::vector<double>(const Inputs&)>;

// Appends `value` with every digit it needs and a blank after it.
void appendNumber(std::string& text, double value) {
    // %.17g gives enough significant digits for a double to read back as the same value.
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.17g ", value);
    text += digits;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    // getline drops the empty piece after a final separator but keeps empty pieces between two
    // separators, so "a\n\nb\n" splits into "a", "" and "b".
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// The numbers of every line after the four header lines of a weights file.
std::vector<std::vector<double>> weightRows(const std::string& text) {
    std::vector<std::vector<double>> rows;
    auto lines = split(text, '\n');
    for (size_t line = 4; line < lines.size(); ++line) {
        std::vector<double> row;
        std::istringstream in(lines[line]);
        for (double value; in >> value;) row.push_back(value);
        rows.push_back(row);
    }
    return rows;
}

// The value after "Total MSE : " in a report.
double totalMse(const std::string& report) {
    // rfind takes the last occurrence, and 12 is the length of "Total MSE : ". A missing marker
    // fails the test and returns NaN, so later comparisons fail as well.
    size_t at = report.rfind("Total MSE : ");
    EXPECT_NE(at, std::string::npos) << report;
    return at == std::string::npos ? NAN : std::stod(report.substr(at + 12));
}

// Each tool reads its job from temp.txt in the scratch directory and writes flag.txt and
// result.txt there; polynet also writes weights1.wts.
class FunclinkTools : public ScratchTest {
  protected:
    // Patterns of two inputs on a 9 x 9 grid over [-1, 1] (values exact in single
    // precision), followed by the outputs of `f`.
    std::string gridFile(const std::string& name, const Polynomial& f, bool withOutputs = true) {
        std::string text;
        // Quarters from −1 to 1 are exact in float; the loops give 81 patterns, with a as the
        // outer index.
        for (int a = -4; a <= 4; ++a) {
            for (int b = -4; b <= 4; ++b) {
                Inputs x = {a / 4.0, b / 4.0};
                appendNumber(text, x[0]);
                appendNumber(text, x[1]);
                // Without outputs the file holds inputs only, the form processed with no desired
                // outputs.
                if (withOutputs)
                    for (double t : f(x)) appendNumber(text, t);
                text += "\n";
            }
        }
        writeText(scratch(name), text);
        return scratch(name).string();
    }

    // Noisy data that no polynomial fits exactly: N inputs, M outputs.
    std::string noisyFile(const std::string& name, int N, int M, int patterns) {
        // Fixed seeds make the file the same on every run, and the added 0.1 · uniform.next() term
        // keeps any polynomial from fitting exactly.
        UniformGenerator uniform(11, 222, 3333);
        std::string text;
        for (int p = 0; p < patterns; ++p) {
            Inputs x(N);
            for (double& value : x) value = uniform.next() * 2.0 - 1.0;
            for (double value : x) appendNumber(text, value);
            for (int i = 0; i < M; ++i)
                appendNumber(text, std::sin(3.0 * x[0] + i) * x[N - 1] + 0.1 * uniform.next());
            text += "\n";
        }
        writeText(scratch(name), text);
        return scratch(name).string();
    }

    testing::ProgramRun run(const std::string& tool, const std::string& job) {
        // The job is the text of temp.txt; the tool itself runs with no arguments in the scratch
        // directory.
        writeText(scratch("temp.txt"), job);
        return runInScratch(tool);
    }

    void expectSuccess(const testing::ProgramRun& result, const char* flag) {
        EXPECT_EQ(result.status, 0) << result.errors;
        // Success means exit status 0, exactly this console text and the given value in flag.txt:
        // "-3" after training and "-1" after scoring or processing.
        EXPECT_EQ(result.output, "\n\nTraining complete !\n");
        EXPECT_EQ(readText(scratch("flag.txt")), flag);
    }

    void train(const std::string& data, int N, int M, int degree) {
        // A training job is four lines: data path, inputs, outputs and degree.
        expectSuccess(run("polynet", data + "\n" + std::to_string(N) + "\n" + std::to_string(M) +
                                         "\n" + std::to_string(degree) + "\n"),
                      "-3");
    }
};

TEST_F(FunclinkTools, ExactPolynomialsAreReproducedInTermOrder) {
    struct Case {
        int degree;
        std::vector<double> weights;  // x0, x1, [x0x0, x1x0, x1x1, [x0^3, x1x0^2, x1^2x0, x1^3,]] 1
    } cases[] = {
        {1, {2, -3, 0.5}},
        {2, {2, -3, 0.5, 0.25, -1, 1}},
        {3, {1, 0.5, -1, 2, 0.25, 0.5, -0.75, 1, -0.25, -1}},
    };
    for (const auto& c : cases) {
        const auto& w = c.weights;
        // f is the exact polynomial with weights w in term order, constant last, so the fitted
        // weights must come back as w.
        auto f = [&](const Inputs& x) {
            std::vector<double> terms = {x[0], x[1]};
            if (c.degree >= 2) terms.insert(terms.end(), {x[0] * x[0], x[1] * x[0], x[1] * x[1]});
            if (c.degree >= 3) {
                terms.insert(terms.end(), {x[0] * x[0] * x[0], x[1] * x[0] * x[0],
                                           x[1] * x[1] * x[0], x[1] * x[1] * x[1]});
            }
            terms.push_back(1.0);
            double t = 0.0;
            for (size_t j = 0; j < terms.size(); ++j) t += w[j] * terms[j];
            return std::vector<double>{t};
        };
        std::string data = gridFile("poly.tra", f);
        // On the 9 × 9 grid a polynomial of degree up to 3 in two variables is fixed by its
        // values, so least squares recovers it and the error prints as 0.000000.
        train(data, 2, 1, c.degree);

        std::string weights = readText(scratch("weights1.wts"));
        const std::string header = data + "\n2\n1\n" + std::to_string(c.degree) + "\n";
        EXPECT_EQ(weights.substr(0, header.size()), header);
        auto rows = weightRows(weights);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].size(), w.size());
        for (size_t j = 0; j < w.size(); ++j)
            EXPECT_NEAR(rows[0][j], w[j], 1e-9) << "degree " << c.degree << ", term " << j;
        // Every weight line, the last included, ends with a tab before its newline.
        EXPECT_EQ(weights.substr(weights.size() - 2), "\t\n");
        // The report ends at the error value, with no newline after it.
        EXPECT_EQ(readText(scratch("result.txt")),
                  data + "\nThe degree of the Network is: " + std::to_string(c.degree) +
                      "\nTotal MSE : 0.000000");
    }
}

TEST_F(FunclinkTools, TotalErrorIsTheSumOfTheOutputsMeanSquaredErrors) {
    // A straight line fits x^2 on {-1, 0, 1} at best as 2/3, leaving a mean squared
    // error of 2/9; the second output, 2x^2, leaves four times that.
    writeText(scratch("square.tra"), "-1 1 2\n0 0 0\n1 1 2\n");
    train(scratch("square.tra").string(), 1, 2, 1);
    // 2/9 + 8/9 = 10/9.
    EXPECT_NEAR(totalMse(readText(scratch("result.txt"))), 10.0 / 9.0, 1e-6);
    auto rows = weightRows(readText(scratch("weights1.wts")));
    ASSERT_EQ(rows.size(), 2u);
    // For one input at degree 1 the term order is x0 and then the constant, so index 1 holds the
    // intercepts 2/3 and 4/3; the slopes are zero by symmetry.
    EXPECT_NEAR(rows[0][1], 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(rows[1][1], 4.0 / 3.0, 1e-12);
}

TEST_F(FunclinkTools, QuotedAndBarePathsGiveTheSameFiles) {
    std::string data = noisyFile("noisy.tra", 3, 2, 50);
    train(data, 3, 2, 2);
    const std::string weights = readText(scratch("weights1.wts"));
    const std::string report = readText(scratch("result.txt"));
    EXPECT_EQ(weights.substr(0, data.size() + 1), data + "\n");
    EXPECT_EQ(report.substr(0, data.size() + 1), data + "\n");

    // Quotes around the path and one inside it.
    std::string quoted = scratch_.string() + "/\"noisy.tra\"";
    // The leading quote makes the job read "<scratch>/"noisy.tra". Output files identical to the
    // bare run, whose first line is the data path, show that every quote was dropped.
    quoted.insert(quoted.begin(), '"');
    train(quoted, 3, 2, 2);
    EXPECT_EQ(readText(scratch("weights1.wts")), weights);
    EXPECT_EQ(readText(scratch("result.txt")), report);
    // Four header lines and two lines of (3+2)!/(3!2!) = 10 weights.
    auto rows = weightRows(weights);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 10u);
    EXPECT_EQ(rows[1].size(), 10u);
}

TEST_F(FunclinkTools, TestingAndProcessingTheTrainingFileGiveTheTrainingError) {
    // Two inputs, two outputs, 200 patterns and degree 3 give 10 weights per output.
    std::string data = noisyFile("noisy.tra", 2, 2, 200);
    train(data, 2, 2, 3);
    const double trained = totalMse(readText(scratch("result.txt")));
    // The noise keeps the training error above zero, so the comparisons below check real numbers
    // and not zeros.
    EXPECT_GT(trained, 0.001);

    std::string weights = scratch("weights1.wts").string();
    // polyscore takes the data and weights paths, here in quotes, and reproduces the training
    // error; the 1.5e-6 margin allows for the six printed decimals.
    expectSuccess(run("polyscore", "\"" + data + "\" \"" + weights + "\""), "-1");
    const std::string report = readText(scratch("result.txt"));
    EXPECT_EQ(report.substr(0, report.find("Total")), data + "\nThe degree of the Network is: 3\n");
    EXPECT_NEAR(totalMse(report), trained, 1.5e-6);

    // With indicator 1, polyapply treats the data as having desired outputs and ends its table
    // with the total error.
    expectSuccess(run("polyapply", data + " " + weights + " 1"), "-1");
    const std::string table = readText(scratch("result.txt"));
    const std::string marker = "\n\n\tThe total Error is: \t";
    ASSERT_NE(table.rfind(marker), std::string::npos);
    EXPECT_NEAR(std::stod(table.substr(table.rfind(marker) + marker.size())), trained, 1.5e-6);
}

TEST_F(FunclinkTools, ProcessingWritesOneNumberedLinePerPattern) {
    // Both outputs are exact degree-2 polynomials, so the predictions match them to within print
    // precision.
    auto f = [](const Inputs& x) {
        return std::vector<double>{1 + x[0] - x[1] * x[0], -2 * x[1] * x[1]};
    };
    std::string data = gridFile("poly.tra", f);
    train(data, 2, 2, 2);
    std::string weights = scratch("weights1.wts").string();
    std::string inputsOnly = gridFile("poly.tes", f, false);

    // The header is a printf format: the first %s takes the processed file's path and the second
    // the text saying whether the data has desired outputs.
    const std::string header =
        "\n\n\n\t\tpolynet  Process  Program\n\n\tTo be processed File Name:%s\t\t\t"
        "\n\n\tWeights File Name:\t" +
        weights +
        "\n\n\tNo of Inputs:\t2\n\n\tNo of Outputs:\t2"
        "\n\n\tThis data %s.\n\n\n\tThe following is the format of the result:\n\tPatterns, "
        "Input(s), Predict Output(s), Actual Output(s) if it has. \n\n";
    struct Case {
        std::string data;
        int indicator;
        const char* kind;
        size_t fields;
    } cases[] = {
        {data, 1, "has desired output", 1 + 2 + 2 * 2},
        {inputsOnly, 0, "do not has desired output", 1 + 2 + 2},
        {inputsOnly, 2, "do not has desired output", 1 + 2 + 2},
    };
    for (const auto& c : cases) {
        // Indicator 2 gives the same report as 0: no desired outputs are read or printed.
        expectSuccess(run("polyapply", c.data + " " + weights + " " + std::to_string(c.indicator)),
                      "-1");
        std::string report = readText(scratch("result.txt"));
        char expectedHeader[1024];
        std::snprintf(expectedHeader, sizeof expectedHeader, header.c_str(), c.data.c_str(),
                      c.kind);
        ASSERT_EQ(report.substr(0, std::strlen(expectedHeader)), expectedHeader);

        auto lines = split(report.substr(std::strlen(expectedHeader)), '\n');
        size_t patterns = 0;
        for (const auto& line : lines) {
            // The first empty line after the pattern lines ends them.
            if (line.empty()) break;
            auto fields = split(line, '\t');
            // The fields are the pattern number, two inputs, two predictions and, with indicator
            // 1, two actual outputs; the leading tab leaves fields[0] empty.
            ASSERT_EQ(fields.size(), 1 + c.fields) << line;  // a tab before every field
            EXPECT_EQ(fields[1], std::to_string(++patterns));
            Inputs x = {std::stod(fields[2]), std::stod(fields[3])};
            auto t = f(x);
            EXPECT_NEAR(std::stod(fields[4]), t[0], 2e-6) << line;
            EXPECT_NEAR(std::stod(fields[5]), t[1], 2e-6) << line;
            if (c.indicator == 1) {
                // Actual outputs are compared through std::to_string's six decimals, the precision
                // they are printed with.
                EXPECT_EQ(std::stod(fields[6]), std::stod(std::to_string(t[0])));
                EXPECT_EQ(std::stod(fields[7]), std::stod(std::to_string(t[1])));
            }
        }
        EXPECT_EQ(patterns, 81u);
        // Only a report on data with desired outputs carries a total error, and for an exact fit
        // that error is 0.000000.
        const bool hasTotal = report.find("The total Error is:") != std::string::npos;
        EXPECT_EQ(hasTotal, c.indicator == 1);
        if (hasTotal) {
            EXPECT_EQ(report.substr(report.size() - 9), "\t0.000000");
        }
    }
}

TEST_F(FunclinkTools, ConstantAndDuplicatedInputsTrainToFiniteWeights) {
    // x1 repeats x0 and x2 is constant: several terms coincide and R is singular.
    std::string text;
    for (int a = -4; a <= 4; ++a) {
        double x = a / 4.0;
        // Each line holds x, x, 1 and the target 1 + x − 0.5x².
        for (double value : {x, x, 1.0, 1 + x - 0.5 * x * x}) appendNumber(text, value);
        text += "\n";
    }
    writeText(scratch("flat.tra"), text);
    for (int degree : {1, 2, 3}) {
        train(scratch("flat.tra").string(), 3, 1, degree);
        for (const char* file : {"weights1.wts", "result.txt"}) {
            std::string content = readText(scratch(file));
            EXPECT_EQ(content.find("nan"), std::string::npos) << content;
            EXPECT_EQ(content.find("inf"), std::string::npos) << content;
        }
        double error = totalMse(readText(scratch("result.txt")));
        // Degree 1 cannot follow the x² part, so only a bound of 0.1 is asked; degrees 2 and 3
        // reach a near-zero error.
        EXPECT_LT(error, degree == 1 ? 0.1 : 1e-5) << "degree " << degree;
    }
}

// One tool run whose job text and expected message use "@" for the scratch path.
struct Refusal {
    const char* tool;
    std::string job;  // "@" stands for the scratch directory
    const char* message;
};

class FunclinkRefusals : public FunclinkTools {};

TEST_F(FunclinkRefusals, BadJobsAndDataStopWithAMessageAndNoEndValue) {
    // good.tra holds three patterns of two inputs and one output. empty.tra has too few numbers
    // for one pattern, word.tra has a word where a number belongs, and huge.tra has a 1e15 input
    // whose cube is 1e45.
    writeText(scratch("good.tra"), "1 2 3\n4 5 6\n7 8 10\n");
    writeText(scratch("empty.tra"), "1 2\n");
    writeText(scratch("word.tra"), "1 2 3\n4 x 6\n");
    writeText(scratch("huge.tra"), "1e15 2 3\n");
    // short.wts declares degree 2, which needs C(4, 2) = 6 weights, but holds only 2; good.wts
    // declares degree 1 and holds the 3 weights it needs.
    writeText(scratch("short.wts"), "@/good.tra\n2\n1\n2\n0.5\t0.25\t\n");
    writeText(scratch("good.wts"), "@/good.tra\n2\n1\n1\n0.5\t0.25\t1\t\n");
    const Refusal cases[] = {
        {"polynet", "", "Cannot open the job file"},
        {"polynet", "@/good.tra 2 1", "ends before the degree of the network"},
        {"polynet", "@/good.tra 2 1 4", "4 as the degree of the network"},
        {"polynet", "@/good.tra 2 1 0", "0 as the degree"},
        {"polynet", "@/good.tra 0 1 2", "0 as the number of inputs"},
        {"polynet", "@/good.tra 2 0 2", "0 as the number of outputs"},
        {"polynet", "@/good.tra 50 1 3", "23426 terms; its autocorrelation matrix needs 4187 MB"},
        {"polynet", "@/none.tra 2 1 2", "@/none.tra: No such file or directory"},
        {"polynet", "@/empty.tra 2 1 2", "holds no complete pattern"},
        {"polynet", "@/word.tra 2 1 2", "\"x\" is not a number"},
        {"polynet", "@/huge.tra 2 1 3", "too large for a degree-3 expansion"},
        {"polyscore", "@/good.tra @/short.wts", "holds 2 weights, but its header"},
        {"polyscore", "@/good.tra @/none.wts", "@/none.wts: No such file or directory"},
        {"polyscore", "@/none.tra @/good.wts", "@/none.tra: No such file or directory"},
        {"polyscore", "@/empty.tra @/good.wts", "holds no complete pattern"},
        {"polyscore", "@/good.tra", "ends before the path of the weights file"},
        {"polyapply", "@/good.tra @/short.wts 1", "holds 2 weights, but its header"},
        {"polyapply", "@/good.tra @/none.wts 0", "@/none.wts: No such file or directory"},
        {"polyapply", "@/empty.tra @/good.wts 1", "holds no complete pattern"},
        {"polyapply", "@/good.tra @/good.wts", "ends before the desired-output indicator"},
    };
    for (const auto& c : cases) {
        auto expand = [&](const std::string& text) {
            std::string out;
            // Replaces each "@" with the scratch directory path.
            for (char ch : text) out += ch == '@' ? scratch_.string() : std::string(1, ch);
            return out;
        };
        // Files left by an earlier case are removed so the checks below see only this run; the
        // first case needs temp.txt to be absent.
        std::filesystem::remove(scratch("flag.txt"));
        std::filesystem::remove(scratch("temp.txt"));
        // The weights files are rewritten with the scratch path in place of "@" before each run.
        for (const char* name : {"short.wts", "good.wts"}) {
            writeText(scratch(name), expand(readText(scratch(name))));
        }
        // An empty job runs the tool with no temp.txt at all.
        testing::ProgramRun result =
            c.job.empty() ? runInScratch(c.tool) : run(c.tool, expand(c.job));
        // Every refusal exits with status 1, prints the message on the error stream and leaves
        // none of flag.txt, weights1.wts or result.txt.
        EXPECT_EQ(result.status, 1) << c.tool << " " << c.job;
        EXPECT_NE(result.errors.find(expand(c.message)), std::string::npos)
            << c.tool << " " << c.job << ": " << result.errors;
        EXPECT_FALSE(std::filesystem::exists(scratch("flag.txt"))) << c.tool << " " << c.job;
        EXPECT_FALSE(std::filesystem::exists(scratch("weights1.wts"))) << c.job;
        EXPECT_FALSE(std::filesystem::exists(scratch("result.txt"))) << c.tool << " " << c.job;
    }
}

TEST_F(FunclinkRefusals, ProcessingStopsWhenItsReportCannotBeWritten) {
    writeText(scratch("good.tra"), "1 2\n");
    writeText(scratch("good.wts"), "/t.tra\n2\n1\n1\n0.5\t0.25\t1\t\n");
    // A directory named result.txt makes opening the report for writing fail.
    std::filesystem::create_directory(scratch("result.txt"));
    auto result =
        run("polyapply", scratch("good.tra").string() + " " + scratch("good.wts").string() + " 0");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("Can't open result.txt to write!"), std::string::npos)
        << result.errors;
    // No flag is written when the report cannot be.
    EXPECT_FALSE(std::filesystem::exists(scratch("flag.txt")));
}

}  // namespace
}  // namespace tarnova
