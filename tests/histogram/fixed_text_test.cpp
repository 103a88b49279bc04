// colbins writes its values with std::to_chars instead of printf's "%f"; the text
// must be printf's, character for character, for every kind of value a float
// column can hold: exact ties at the sixth decimal (k / 2^7 ...), signed zeros,
// values far below 0.0000005 and up to the largest float.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "histogram/histogram.h"
#include "tests/support/scratch.h"

namespace tarnova::histogram {
namespace {

using testing::readText;
using testing::ScratchTest;

class FixedText : public ScratchTest {};

TEST_F(FixedText, IsPrintfsTextForEveryKindOfFloat) {
    std::vector<double> values = {0.0,       -0.0,       0.5,       -2.5e-7,     1e-7,
                                  0.0078125, -0.0078125, 0.1f,      123456.789f, 1.0e30f,
                                  FLT_MAX,   -FLT_MAX,   FLT_MIN,   1e-45f,      999999.9999995,
                                  0.0000005, 0.0000015,  2.0000005, 1.0 / 3.0};
    for (int e = 1; e <= 24; ++e)
        for (int k = -40; k <= 40; ++k) values.push_back(std::ldexp(double(k), -e));
    for (int i = 0; i < 2000; ++i)
        values.push_back(double(float(std::sin(double(i)) * std::pow(10.0, i % 13 - 6))));

    auto out = OutputFile::create(scratch("fixed.txt"));
    ASSERT_TRUE(out.ok()) << out.error();
    std::string expected;
    char text[400];
    for (double value : values) {
        printFixed(*out, value, '\t');
        std::snprintf(text, sizeof text, "%f\t", value);
        expected += text;
    }
    ASSERT_TRUE(out->close().ok());
    EXPECT_EQ(readText(scratch("fixed.txt")), expected);
}

}  // namespace
}  // namespace tarnova::histogram
