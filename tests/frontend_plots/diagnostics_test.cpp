/*
 * Checks the diagnostics built from the rows that the processing tools print. readResultRows and
 * readProcessingReport turn report text into predicted and desired values per output. diagnose
 * then gives each output its MSE, R², residual histogram, (desired, predicted) pairs and, for 0/1
 * outputs, a confusion matrix. It also gives a total error. The geometry half maps these results
 * to pixels for the scatter and residual pictures. A fixture runs the real training and processing
 * programs so that the total error can be compared with each tool's own line.
 */
#include "frontend/plots/diagnostics.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "frontend/plots/diagnosticsgeometry.h"
#include "tests/support/scratch.h"

namespace tarnova::plots {
namespace {

using testing::readText;
using testing::writeText;

// Two outputs worked by hand: desired 1 2 3 4 against 1 2 3 5 (one miss of 1),
// and a class output 0 1 1 0 against .2 .7 .4 .1 (pattern 3 said 0, was 1).
TEST(Diagnostics, HandWorkedRowsGiveMseRSquaredAndConfusion) {
    // Each row holds the pattern number, one input, two predicted outputs and then two desired
    // outputs. The header and the error lines hold no such row and are passed over.
    const std::string text =
        "\n\n\t\tMLP  Process  Program\n\tNo of Inputs:\t1\n"
        "\t1\t0.5\t1.000000\t0.200000\t1.000000\t0.000000\n"
        "\t2\t0.5\t2.000000\t0.700000\t2.000000\t1.000000\n"
        "\t3\t0.5\t3.000000\t0.400000\t3.000000\t1.000000\n"
        "\t4\t0.5\t5.000000\t0.100000\t4.000000\t0.000000\n"
        "\n\tThe Error at Node[0] is: \t0.250000\n\n\tThe total Error is: \t0.3\n";
    auto rows = readResultRows(text, 1, 2, ResultLayout::Plain);
    ASSERT_TRUE(rows.ok()) << rows.error();
    // The 4 matches the four histogram bins checked below.
    Diagnostics d = diagnose(*rows, 4);
    ASSERT_EQ(d.rows, 4u);
    ASSERT_EQ(d.outputs.size(), 2u);
    // The residuals are 0, 0, 0 and 1, so the MSE is 1 / 4. The desired mean is 2.5, giving SStot
    // = 2.25 + 0.25 + 0.25 + 2.25 = 5.
    EXPECT_DOUBLE_EQ(d.outputs[0].mse, 0.25);
    EXPECT_DOUBLE_EQ(*d.outputs[0].rSquared, 1 - 1.0 / 5.0);  // SStot about 2.5 is 5
    EXPECT_FALSE(d.outputs[0].classes.has_value()) << "2, 3 and 4 are not classes";
    // Pairs are (desired, predicted): the fourth pattern wanted 4 and got 5.
    EXPECT_EQ(d.outputs[0].pairs[3], QPointF(4, 5));
    ASSERT_EQ(d.outputs[0].histogram.size(), 4u);
    // Four bins over residuals 0 to 1 put the three zeros in the first bin and the 1 in the last,
    // since the top edge is included.
    EXPECT_EQ(d.outputs[0].histogram[0].count, 3u) << "residuals 0 0 0 1";
    EXPECT_EQ(d.outputs[0].histogram[3].count, 1u);
    const auto& classes = d.outputs[1].classes;
    ASSERT_TRUE(classes.has_value());
    EXPECT_DOUBLE_EQ(classes->accuracy, 0.75);
    // The matrix is indexed [desired][predicted]. Patterns 1 and 4 are right zeros and pattern 2
    // is a right one. Pattern 3's 0.4 reads as 0 against a desired 1, which lands in [1][0].
    EXPECT_EQ(classes->confusion[0][0], 2u);
    EXPECT_EQ(classes->confusion[1][1], 1u);
    EXPECT_EQ(classes->confusion[1][0], 1u);
    EXPECT_EQ(classes->confusion[0][1], 0u);
    // The total error is the sum of the per-output MSEs worked out from the rows, 0.25 + 0.125.
    // The 0.3 printed in the text is not used.
    EXPECT_DOUBLE_EQ(d.totalError, 0.25 + (0.04 + 0.09 + 0.36 + 0.01) / 4);

    // The module column of the PLN rows sits between outputs and desired outputs.
    auto pln = readResultRows("\t1\t0.5\t0.25\t3\t0.75\n\t2\t1\t1\t0\t1\n", 1, 1,
                              ResultLayout::WithModule);
    // Row 1 has predicted 0.25 against desired 0.75, a squared error of 0.25, with the module
    // value 3 skipped. Row 2 is exact. The mean is 0.125.
    ASSERT_TRUE(pln.ok());
    EXPECT_DOUBLE_EQ(diagnose(*pln).totalError, 0.125);
    // The rows hold six numbers each, too few for two inputs and two outputs, so no row matches
    // and reading fails.
    EXPECT_FALSE(readResultRows(text, 2, 2, ResultLayout::Plain).ok()) << "no row of 8 numbers";
    // An error beyond the range of doubles is no network's result: that row is passed over.
    auto overflowing =
        readResultRows("\t1\t0\t1e308\t-1e308\n\t2\t0\t1\t0.5\n", 1, 1, ResultLayout::Plain);
    ASSERT_TRUE(overflowing.ok());
    // 1e308 minus -1e308 overflows to infinity, so row 1 is dropped. Only row 2's prediction of 1
    // remains, and predicted is indexed by output.
    EXPECT_EQ(overflowing->predicted[0], std::vector<double>{1});
}

TEST(Diagnostics, HistogramBinsCoverEveryValueOnce) {
    // Four bins of width 0.5 over [-1, 1] hold -1, then -0.5, then 0 and 0.25, and finally 1 in
    // the closed last bin.
    std::vector<HistogramBin> bins = histogramBins({-1, -0.5, 0, 0.25, 1}, 4);
    ASSERT_EQ(bins.size(), 4u);
    EXPECT_EQ(bins[0].low, -1);
    EXPECT_EQ(bins[3].high, 1);
    std::vector<size_t> counts;
    for (const auto& b : bins) counts.push_back(b.count);
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 2, 1}));
    // Equal values span no width and give a single bin.
    EXPECT_EQ(histogramBins({2, 2, 2}).size(), 1u);
    // Values at both ends of the range of doubles: finite edges, every value counted.
    const double big = std::numeric_limits<double>::max();
    // The span 2 × max overflows a double, yet the edges must stay finite. They fall at -max,
    // -max/2, 0, max/2 and max.
    std::vector<HistogramBin> wide = histogramBins({-big, 0, big}, 4);
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0].low, -big);
    EXPECT_EQ(wide[2].low, 0);
    EXPECT_EQ(wide[3].high, big);
    // -big, 0 and big land in bins 0, 2 and 3, leaving bin 1 empty.
    EXPECT_EQ(wide[0].count + wide[2].count + wide[3].count, 3u);
    // Values a subnormal apart: a bin width that rounds to 0, every value still counted.
    size_t counted = 0;
    // A quarter of 1e-323 is below the smallest subnormal, so the width may round to 0. No value
    // may then be lost.
    for (const auto& b : histogramBins({0, 5e-324, 1e-323}, 4)) counted += b.count;
    EXPECT_EQ(counted, 3u);
    // No values give no bins, rather than one empty bin.
    EXPECT_TRUE(histogramBins({}).empty());
}

TEST(Diagnostics, ProcessingReportsStateTheirSizesAndWhetherTheyHoldDesiredOutputs) {
    // Each case gives a report text, its row layout, whether it must be read at all, and how many
    // rows diagnose must then find.
    struct Case {
        const char* name;
        std::string text;
        ResultLayout layout;
        bool readable;
        size_t rows;
    } cases[] = {
        {"netapply",
         "\n\tNo of Inputs:\t1\n\n\tNo of Hidden Units: \t3\n\n\tNo of Outputs:\t1\n"
         "\n\tThis data has desired output.\n\t1\t0.5\t0.25\t0.5\n\t2\t1\t1\t1\n",
         ResultLayout::Plain, true, 2},
        {"pwlapply",
         "\tNo of Input:\t1\n\tNo of Output:\t1\n\tThis data has desired output.\n"
         "\t1\t0.5\t0.25\t3\t0.75\n",
         ResultLayout::WithModule, true, 1},
        {"no desired outputs",
         "\tNo of Inputs:\t1\n\tNo of Outputs:\t1\n\tThis data do not has desired output.\n"
         "\t1\t0.5\t0.25\n",
         ResultLayout::Plain, false, 0},
        {"sizes beyond any row",
         "\tNo of Inputs:\t1\n\tNo of Outputs:\t99999999999\n\tThis data has desired output.\n",
         ResultLayout::Plain, false, 0},
        {"sizes missing", "\tThis data has desired output.\n\t1\t0.5\t0.25\t0.5\n",
         ResultLayout::Plain, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sizes come from the header, under either the plural or the singular label. The
        // report is accepted only with sizes that fit and with the desired-output sentence. The
        // hidden-unit line must not be taken for a size.
        auto rows = readProcessingReport(c.text, c.layout);
        ASSERT_EQ(rows.ok(), c.readable);
        if (c.readable) {
            EXPECT_EQ(diagnose(*rows).rows, c.rows);
        }
    }
}

// Pixels of a 100 x 100 area at (0, 0): y grows downwards.
TEST(DiagnosticsGeometry, ScatterSharesOneSpanSoThatYEqualsXIsTheDiagonal) {
    // A 100 × 100 area at the origin, so the pixel y runs from 100 at the bottom to 0 at the top.
    const QRectF area(0, 0, 100, 100);
    struct Case {
        const char* name;
        std::vector<QPointF> pairs;  // (desired, predicted)
        Span span;
    } cases[] = {
        {"unit square", {{0, 0}, {1, 1}}, {0, 1}},
        {"predictions below the desired range", {{0, -1}, {2, 1}}, {-1, 2}},
        {"widened to ticks", {{0.13, 0.2}, {0.87, 0.9}}, {0, 1}},
        {"one value", {{3, 3}}, {2.6, 3.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both axes share one span covering the desired and the predicted values. That span is
        // widened to round ticks, and a lone value is padded by 0.4 on each side.
        ScatterPicture picture = scatterPicture(c.pairs, area);
        EXPECT_NEAR(picture.x.span.low, c.span.low, 1e-12);
        EXPECT_NEAR(picture.x.span.high, c.span.high, 1e-12);
        EXPECT_EQ(picture.y.span.low, picture.x.span.low);
        EXPECT_EQ(picture.y.span.high, picture.x.span.high);
        // The identity line runs from the bottom-left corner to the top-right corner, which is y =
        // x under the shared span.
        EXPECT_EQ(picture.identity, QLineF(0, 100, 100, 0));
        ASSERT_EQ(picture.points.size(), c.pairs.size());
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            // The scale is pixels per unit. The x pixel counts from span.low, and the y pixel
            // counts down from the bottom edge.
            const double scale = 100 / (c.span.high - c.span.low);
            EXPECT_NEAR(picture.points[i].x(), (c.pairs[i].x() - c.span.low) * scale, 1e-9);
            EXPECT_NEAR(picture.points[i].y(), 100 - (c.pairs[i].y() - c.span.low) * scale, 1e-9);
        }
    }
    const ScatterPicture perfect = scatterPicture({{0, 0}, {0.5, 0.5}, {1, 1}}, area);
    // With one span on a square area, a point on y = x has x pixel + y pixel = 100.
    for (const QPointF& point : perfect.points)
        EXPECT_NEAR(point.x() + point.y(), 100, 1e-9) << "a perfect fit lies on the line";
}

TEST(DiagnosticsGeometry, ResidualBarsStandOnZeroWithHeightsInProportion) {
    const QRectF area(10, 20, 100, 60);
    // The two bins are [-1, 0] holding 1 and [0, 1] holding 3. The area runs from x = 10 to 110
    // and from y = 20 to 80.
    ResidualPicture picture = residualPicture({{-1, 0, 1}, {0, 1, 3}}, area);
    EXPECT_EQ(picture.x.span.low, -1);
    EXPECT_EQ(picture.x.span.high, 1);
    EXPECT_EQ(picture.y.span.low, 0);
    EXPECT_NEAR(picture.y.span.high, 3, 1e-12);
    ASSERT_EQ(picture.bars.size(), 2u);
    // Each unit of residual is 50 pixels, so the bars span 10 to 60 and 60 to 110.
    EXPECT_NEAR(picture.bars[0].left(), 10, 1e-9);
    EXPECT_NEAR(picture.bars[0].right(), 60, 1e-9);
    EXPECT_NEAR(picture.bars[1].right(), 110, 1e-9);
    for (const QRectF& bar : picture.bars) EXPECT_NEAR(bar.bottom(), 80, 1e-9);
    // Heights follow count / 3 of the 60 pixels: 20 and 60.
    EXPECT_NEAR(picture.bars[0].height(), 20, 1e-9);
    EXPECT_NEAR(picture.bars[1].height(), 60, 1e-9);

    // All residuals equal: one bin of no width still shows as a bar around its value.
    ResidualPicture single = residualPicture({{0.5, 0.5, 4}}, area);
    // A bin with low equal to high still gets a visible width, centred on its value.
    ASSERT_EQ(single.bars.size(), 1u);
    EXPECT_GT(single.bars[0].width(), 1);
    EXPECT_NEAR(single.bars[0].center().x(), single.x.toPixel(0.5), 1e-9);
    EXPECT_NEAR(single.bars[0].top(), 20, 1e-9) << "the tallest bar reaches the top";

    // The plot area is inset inside the 400 × 300 picture, leaving room on the left and at the
    // bottom.
    const QRectF plot = diagnosticsPlotArea(QSizeF(400, 300));
    EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(plot));
    EXPECT_GT(plot.left(), 40) << "room for the tick captions";
    EXPECT_LT(plot.bottom(), 270) << "room for the axis title";
}

// The processing tools run for real: the diagnostics' total error equals the
// tool's own to the six decimals the rows are printed with.
class DiagnosticsOfRealRuns : public testing::ScratchTest {
  protected:
    // Writes the job text to temp.txt in the scratch directory, then runs the program there. A
    // nonzero status stops the test and shows the output.
    void run(const std::string& program, const std::string& job) {
        writeText(scratch("temp.txt"), job);
        auto result = runInScratch(program);
        ASSERT_EQ(result.status, 0) << program << ": " << result.output << result.errors;
    }
    // Searches result.txt for the pattern and returns its first group as a number. When nothing
    // matches, the failed expectation reports the text and -1 is returned.
    double reported(const std::string& pattern) {
        std::smatch match;
        std::string text = readText(scratch("result.txt"));
        EXPECT_TRUE(std::regex_search(text, match, std::regex(pattern))) << text.substr(0, 400);
        return match.empty() ? -1 : std::stod(match[1]);
    }
};

TEST_F(DiagnosticsOfRealRuns, TotalErrorAgreesWithEachProcessingTool) {
    // The example data directory comes from the build as TARNOVA_EXAMPLES_DIR.
    const std::string examples = TARNOVA_EXAMPLES_DIR;
    struct Case {
        const char* trainer;
        const char* trainJob;  // after the training file
        const char* weights;
        const char* processor;
        ResultLayout layout;
        const char* total;  // the tool's own line
        size_t N, M;
        const char* data;
    } cases[] = {
        {"mlptrain", " 4 3 3 5", "result.wts", "netapply", ResultLayout::Plain,
         R"(The total Error is: \t([0-9.eE+-]+))", 4, 3, "regression"},
        {"pwlfit", " 4 3 3 2", "2.wts", "pwlapply", ResultLayout::WithModule,
         R"(Total MS Error :  ([0-9.eE+-]+))", 4, 3, "regression"},
        {"polynet", " 4 3 2", "weights1.wts", "polyapply", ResultLayout::Plain,
         R"(The total Error is: \t([0-9.eE+-]+))", 4, 3, "regression"},
        {"mlptrain", " 4 2 3 10", "result.wts", "netapply", ResultLayout::Plain,
         R"(The total Error is: \t([0-9.eE+-]+))", 4, 2, "twoclass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.processor) + " on " + c.data);
        const std::string training = examples + "/" + c.data + ".tra";
        const std::string testing = examples + "/" + c.data + ".tes";
        // The trainer leaves its weights file in the scratch directory. The processor then reads
        // the test file with those weights and writes the result.txt parsed below.
        run(c.trainer, training + c.trainJob + "\n");
        run(c.processor, testing + " " + scratch(c.weights).string() + " 1\n");
        auto rows = readResultRows(readText(scratch("result.txt")), c.N, c.M, c.layout);
        ASSERT_TRUE(rows.ok()) << rows.error();
        Diagnostics d = diagnose(*rows);
        const double own = reported(c.total);
        // The rows carry six decimals, so the tolerance allows an absolute 1e-5 plus a relative
        // 1e-4 of the tool's figure.
        EXPECT_NEAR(d.totalError, own, 1e-5 + own * 1e-4);
        for (const auto& output : d.outputs) {
            ASSERT_TRUE(output.rSquared.has_value());
            EXPECT_LE(*output.rSquared, 1.0);
        }
        if (std::string(c.data) == "twoclass") {
            for (const auto& output : d.outputs) {
                ASSERT_TRUE(output.classes.has_value());
                const auto& m = output.classes->confusion;
                // Every row falls in exactly one cell, and accuracy is the diagonal over all rows.
                EXPECT_EQ(m[0][0] + m[0][1] + m[1][0] + m[1][1], d.rows);
                EXPECT_DOUBLE_EQ(output.classes->accuracy,
                                 double(m[0][0] + m[1][1]) / double(d.rows));
            }
        }
    }
}

}  // namespace
}  // namespace tarnova::plots
