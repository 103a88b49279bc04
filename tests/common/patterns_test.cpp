/*
 * Tests PatternReader, which reads a number file as patterns of K values under one of three
 * conversions. The tests cover counting only complete patterns, matching the C library's number
 * parsing, error texts giving file, line, pattern and number, counting before reading, agreement
 * with fscanf across buffer refills, and refusals at open.
 */
#include "common/patterns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/random.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::ScratchTest;
using testing::writeText;

class PatternReaderTest : public ScratchTest {
  protected:
    // Writes the text, reads every pattern of width K, and either hands back the reader's error or
    // requires that none occurred.
    std::vector<std::vector<double>> readAll(const std::string& text, size_t K,
                                             Conversion conversion, std::string* error = nullptr) {
        writeText(scratch("data.tra"), text);
        auto reader = PatternReader::open(scratch("data.tra"), K, conversion);
        EXPECT_TRUE(reader.ok());
        std::vector<std::vector<double>> patterns;
        std::vector<double> pattern(K);
        while (reader->next(pattern)) patterns.push_back(pattern);
        if (error)
            *error = reader->error();
        else
            EXPECT_FALSE(reader->failed()) << reader->error();
        return patterns;
    }
};

TEST_F(PatternReaderTest, CountsOnlyCompletePatterns) {
    struct Case {
        const char* text;
        size_t K;
        size_t patterns;
    } cases[] = {
        {"1 2 3 4 5 6 7 8 9 10\n", 3, 3},  // the tenth number is ignored
        {"1 2 3\n4 5 6", 3, 2},            // last number right before the end of file
        {"1 2 3\n4 5 6\n", 3, 2},
        {"", 3, 0},
        {"  \n\n ", 2, 0},
        {"1 2", 3, 0},
        {"1 2 3 4 5 6", 3, 2},             // two patterns on one line
        {"1 2\n3\r\n4 5\r\n6\r\n", 3, 2},  // patterns spread over lines, CR LF ends
    };
    for (const auto& c : cases) {
        for (Conversion conversion :
             {Conversion::Double, Conversion::Single, Conversion::TokenThenConvert}) {
            EXPECT_EQ(readAll(c.text, c.K, conversion).size(), c.patterns) << c.text;
        }
    }
}

TEST_F(PatternReaderTest, ReadsNumbersAsTheCLibraryDoes) {
    // Hex 0x10 and the subnormal 1e-320 must come out as strtod reads them.
    const char* text = "1e2 +1.5 3e-2 -0.25 .5 0x10 1e-320 7.";
    std::vector<double> expected = {100, 1.5, 3e-2, -0.25, .5, 16, std::strtod("1e-320", nullptr),
                                    7};
    for (Conversion conversion : {Conversion::Double, Conversion::TokenThenConvert}) {
        auto patterns = readAll(text, expected.size(), conversion);
        ASSERT_EQ(patterns.size(), 1u);
        EXPECT_EQ(patterns[0], expected);
    }
    auto singles = readAll("1e2 +1.5 3e-2 0.1", 4, Conversion::Single);
    ASSERT_EQ(singles.size(), 1u);
    // Single reads through float, so 3e-2 and 0.1 come back as their float roundings.
    EXPECT_EQ(singles[0], (std::vector<double>{100, 1.5, double(3e-2f), double(0.1f)}));
}

TEST_F(PatternReaderTest, TokenThenConvertTakesTheNumericPrefixOrZero) {
    // Each token yields its numeric prefix or 0, with no error: "12abc" gives 12, "x" gives 0,
    // "-3.5e1q" gives -35.
    auto patterns = readAll("12abc x -3.5e1q 4", 4, Conversion::TokenThenConvert);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0], (std::vector<double>{12, 0, -35, 4}));
}

TEST_F(PatternReaderTest, NonNumbersStopTheCReadersWithFileLineAndPattern) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1 2\n3 4\n5 x\n", "line 3, pattern 3, number 2: \"x\" is not a number"},
        {"1 2\n3 4abc\n", "line 2, pattern 3, number 1: \"abc\" is not a number"},
        {"1 inf\n", "\"inf\" is not a finite number"},
        {"1 2\n1e999 0\n", "line 2, pattern 2, number 1: \"1e999\" is not a finite number"},
        {"nan 1\n", "is not a finite number"},
        {"x,y\n0.25,1\n",
         "\"x,y\" is not a number. It holds a comma: the file looks "
         "comma-separated; turn it into a pattern file with Utilities > "
         "Import Data (or the importdata tool)."},
        {"0.25,1\n", "\",1\" is not a number. It holds a comma"},
        {"0.5;1\n",
         "\";1\" is not a number. It holds a semicolon: the file looks "
         "semicolon-separated; turn it into a pattern file with Utilities > Import Data"},
    };
    for (const auto& c : cases) {
        for (Conversion conversion : {Conversion::Double, Conversion::Single}) {
            std::string error;
            readAll(c.text, 2, conversion, &error);
            EXPECT_NE(error.find(scratch("data.tra").string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
            // The import hint appears only when the text holds a comma or a semicolon.
            if (!std::strpbrk(c.text, ",;")) {
                EXPECT_EQ(error.find("Import Data"), std::string::npos);
            }
        }
    }
}

TEST_F(PatternReaderTest, CountFirstThenReadExactlyTheSamePatterns) {
    std::string text;
    for (int p = 0; p < 5; ++p) text += std::to_string(p) + " " + std::to_string(p * 10) + "\n";
    text += "99";
    writeText(scratch("data.tra"), text);
    auto reader = PatternReader::open(scratch("data.tra"), 2, Conversion::Double);
    ASSERT_TRUE(reader.ok());
    // Counting first must not use up the patterns; the trailing 99 is a leftover number, not a
    // failure.
    EXPECT_EQ(*reader->countPatterns(), 5u);
    std::vector<double> pattern(2);
    for (int p = 0; p < 5; ++p) {
        ASSERT_TRUE(reader->next(pattern));
        EXPECT_EQ(pattern, (std::vector<double>{double(p), double(p * 10)}));
    }
    EXPECT_FALSE(reader->next(pattern));
    EXPECT_FALSE(reader->failed());
    EXPECT_EQ(reader->numbersLeftOver(), 1u);
}

// Against the C library itself, on a file large enough to cross many buffer
// refills, with a token longer than the reader's buffer at the end.
TEST_F(PatternReaderTest, AgreesWithFscanfAcrossBufferBoundaries) {
    UniformGenerator uniform = trainingGenerator();
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        char number[64];
        // Numbers with 1 to 17 significant digits, six tabs then a newline in each run of seven.
        std::snprintf(number, sizeof number, "%.*g%s", 1 + i % 17, (uniform.next() - 0.5) * 1e3,
                      i % 7 == 6 ? "\n" : "\t");
        text += number;
    }
    // A single 3 MiB token ends the file.
    text += "0." + std::string(3 << 20, '1') + "\n";
    writeText(scratch("big.tra"), text);

    std::FILE* in = std::fopen(scratch("big.tra").c_str(), "r");
    std::vector<double> expected;
    double value;
    while (std::fscanf(in, "%lf", &value) == 1) expected.push_back(value);
    std::fclose(in);

    auto reader = PatternReader::open(scratch("big.tra"), 7, Conversion::Double);
    ASSERT_TRUE(reader.ok());
    std::vector<double> pattern(7), got;
    while (reader->next(pattern)) got.insert(got.end(), pattern.begin(), pattern.end());
    ASSERT_FALSE(reader->failed()) << reader->error();
    // fscanf's list is cut to whole patterns of 7, since the reader yields only complete patterns.
    expected.resize(expected.size() / 7 * 7);
    EXPECT_EQ(got, expected);
}

TEST_F(PatternReaderTest, RefusesMissingFilesAndEmptyPatterns) {
    auto missing = PatternReader::open(scratch("none.tra"), 3, Conversion::Double);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("none.tra"), std::string::npos);
    writeText(scratch("data.tra"), "1 2 3");
    // A pattern width of 0 is refused at open.
    EXPECT_FALSE(PatternReader::open(scratch("data.tra"), 0, Conversion::Double).ok());
    // Five bytes hold at most three numbers: a wider pattern is known absent
    // before anything is read or allocated.
    EXPECT_TRUE(PatternReader::open(scratch("data.tra"), 3, Conversion::Double)->canHoldAPattern());
    // The five bytes of "1 2 3" hold at most three numbers, so four cannot fit.
    EXPECT_FALSE(
        PatternReader::open(scratch("data.tra"), 4, Conversion::Double)->canHoldAPattern());
}

}  // namespace
}  // namespace tarnova
