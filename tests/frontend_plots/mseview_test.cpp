/*
 * Checks the MSE curve view. A series of numbered error values is mapped into an axes rectangle as
 * a line, at most a hundred markers and tick captions, on a linear or logarithmic y axis.
 * fullMseRange gives the range of the whole series, and zoomedRange turns a dragged pixel
 * rectangle back into a data range for the next mseView. pointNear finds the point under the mouse
 * for a tooltip. niceTicks, decadeTicks and tickCaption choose and print the tick values.
 */
#include "frontend/plots/mseview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tarnova::plots {
namespace {

// A long training run: errors falling from 1 towards 0.001 over 3000 iterations.
MseSeries longRun(size_t n = 3000) {
    std::vector<float> values;
    // The values run from 1.001 at i = 0 down to about 0.001 + e^-10 ≈ 0.00105 at i = 2999.
    for (size_t i = 0; i < n; ++i) values.push_back(float(0.001 + std::exp(-double(i) / 300.0)));
    // Numbering from 1 puts value i at x = i + 1.
    return numberedSeries(values, 1, "Iteration");
}

// The axes rectangle runs from (60, 20) to (860, 420).
const QRectF kAxes(60, 20, 800, 400);

TEST(MseMarkers, AtMostAHundredEvenlySpreadWithFirstAndLast) {
    // The counts cover none, a few, exactly 100, just above 100 and far above.
    for (size_t n : {0u, 1u, 2u, 7u, 100u, 101u, 150u, 3000u, 100000u}) {
        SCOPED_TRACE(n);
        std::vector<size_t> marks = markerIndices(n);
        EXPECT_EQ(marks.size(), std::min<size_t>(n, 100));
        if (n == 0) continue;
        EXPECT_EQ(marks.front(), 0u);
        EXPECT_EQ(marks.back(), n - 1);
        std::set<size_t> gaps;
        for (size_t j = 1; j < marks.size(); ++j) {
            ASSERT_GT(marks[j], marks[j - 1]);
            gaps.insert(marks[j] - marks[j - 1]);
        }
        if (!gaps.empty()) {
            // Gaps differing by at most one means an even spread. For 150, the 99 gaps sum to 149,
            // so only gaps of 1 and 2 occur.
            EXPECT_LE(*gaps.rbegin() - *gaps.begin(), 1u);
        }
    }
}

TEST(MseView, ALongRunIsALineWithFewMarkersAndCaptionsClearOfThem) {
    const MseSeries values = longRun();
    for (bool logarithmic : {false, true}) {
        SCOPED_TRACE(logarithmic ? "log" : "linear");
        // Every value keeps a point on the line, while markers are thinned to at most a hundred.
        MseView view = mseView(values, kAxes, fullMseRange(values, logarithmic), logarithmic);
        EXPECT_EQ(view.line.size(), values.mse.size());
        EXPECT_LE(view.markers.size(), 100u);
        EXPECT_GE(view.markers.size(), 99u);
        // Grows the area by the marker radius, so that captions must clear even a marker drawn on
        // the edge.
        const QRectF clear = view.area.adjusted(-kMseMarkerRadius, -kMseMarkerRadius,
                                                kMseMarkerRadius, kMseMarkerRadius);
        for (const QPointF& m : view.markers) {
            // The 1e-9 margin allows for rounding on the edges.
            EXPECT_TRUE(view.area.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(m))
                << m.x() << " " << m.y();
        }
        // Captions start beyond every marker's edge: under the x axis, left of the y axis.
        for (const TickCaption& t : view.xTicks) EXPECT_GT(t.anchor.y(), clear.bottom());
        for (const TickCaption& t : view.yTicks) EXPECT_LT(t.anchor.x(), clear.left());
        EXPECT_GE(view.xTicks.size(), 4u);
    }
}

TEST(MseView, LinearAxisHasAZeroLabelAtTheBottomAndLogAxisDecades) {
    const MseSeries values = longRun();
    MseView linear = mseView(values, kAxes, fullMseRange(values, false), false);
    ASSERT_FALSE(linear.yTicks.empty());
    // The linear range starts at 0, so the lowest caption is "0" on the bottom edge, and the
    // largest value, the first, reaches the top.
    EXPECT_EQ(linear.yTicks.front().text, "0");
    EXPECT_DOUBLE_EQ(linear.yTicks.front().anchor.y(), linear.area.bottom());
    EXPECT_DOUBLE_EQ(linear.y.toPixel(values.mse.front()), linear.area.top());

    MseView log = mseView(values, kAxes, fullMseRange(values, true), true);
    std::vector<QString> captions;
    for (const TickCaption& t : log.yTicks) captions.push_back(t.text);
    // The span 0.00105 to 1.001 holds the decades 0.01, 0.1 and 1.
    EXPECT_EQ(captions, (std::vector<QString>{"0.01", "0.1", "1"}));
    // Decades are evenly spaced, and the mapping goes both ways.
    const double d1 = log.yTicks[0].anchor.y() - log.yTicks[1].anchor.y();
    const double d2 = log.yTicks[1].anchor.y() - log.yTicks[2].anchor.y();
    EXPECT_NEAR(d1, d2, 1e-9);
    for (double v : {0.0015, 0.03, 0.7}) EXPECT_NEAR(log.y.toValue(log.y.toPixel(v)), v, v * 1e-12);
    // A zero cannot be shown on a log scale, so it is placed on the bottom edge rather than at an
    // infinite pixel.
    EXPECT_DOUBLE_EQ(log.y.toPixel(0), log.area.bottom()) << "0 sits on the floor of a log axis";
}

TEST(MseView, DraggingARectangleZoomsAndResetShowsEverything) {
    const MseSeries values = longRun();
    const DataRect full = fullMseRange(values, false);
    MseView view = mseView(values, kAxes, full, false);
    // The tail: iterations 2000 to 3000, errors up to 0.01.
    const QRectF dragged(QPointF(view.x.toPixel(2000), view.y.toPixel(0.01)),
                         QPointF(view.x.toPixel(3000), view.y.toPixel(0)));
    DataRect tail = zoomedRange(view, dragged);
    EXPECT_NEAR(tail.x.low, 2000, 1e-6);
    EXPECT_NEAR(tail.x.high, 3000, 1e-6);
    EXPECT_NEAR(tail.y.low, 0, 1e-9);
    EXPECT_NEAR(tail.y.high, 0.01, 1e-9);
    MseView zoomed = mseView(values, kAxes, tail, false);
    // Iterations 2000 to 3000 are 1001 points. The point before them, iteration 1999 at index
    // 1998, lets the line enter from the left edge.
    EXPECT_EQ(zoomed.line.size(), 1001u + 1u) << "the visible points and the one before them";
    EXPECT_EQ(zoomed.lineIndices.front(), 1998u);
    // The markers are spread over the visible points only, so a hundred are shown again.
    EXPECT_EQ(zoomed.markers.size(), 100u);
    EXPECT_EQ(zoomed.xTicks.front().text, "2000");
    // A rectangle reaching outside the plot is clipped to it; a click gives no empty range.
    DataRect clipped = zoomedRange(view, QRectF(-100, -100, 5000, 5000));
    EXPECT_NEAR(clipped.x.low, full.x.low, 1e-9);
    EXPECT_NEAR(clipped.x.high, full.x.high, 1e-9);
    // A zero-size click must still give a range of positive width on both axes.
    DataRect click = zoomedRange(view, QRectF(300, 200, 0, 0));
    EXPECT_GT(click.x.high, click.x.low);
    EXPECT_GT(click.y.high, click.y.low);
    // Reset: the same range as the first picture.
    const DataRect again = fullMseRange(values, false);
    EXPECT_EQ(again.x.low, full.x.low);
    EXPECT_EQ(again.y.high, full.y.high);
}

TEST(MseView, TooltipNamesTheNearestPointWithinReach) {
    const MseSeries values = numberedSeries({0.5f, 0.25f, 0.125f, 0.0625f}, 1, "Iteration");
    MseView view = mseView(values, kAxes, fullMseRange(values, false), false);
    const QPointF third(view.x.toPixel(3), view.y.toPixel(0.125));
    // The cursor is about 3.6 pixels from the third point. At (40, 40) off, about 57 pixels, it is
    // out of reach.
    auto hit = pointNear(view, values, third + QPointF(3, -2));
    ASSERT_TRUE(hit.has_value());
    // The index is zero-based, while the tooltip shows the series number 3.
    EXPECT_EQ(hit->index, 2u);
    EXPECT_EQ(hit->tooltip, "Iteration 3: MSE 0.125");
    EXPECT_FALSE(pointNear(view, values, third + QPointF(40, 40)).has_value());
}

TEST(MseView, FullRangeCoversEverySeries) {
    struct Case {
        const char* name;
        std::vector<float> values;
        int first;
        bool logarithmic;
        DataRect range;
    } cases[] = {
        {"counted from 0", {0.9f, 0.5f, 0.25f}, 0, false, {{0, 2}, {0, 0.9f}}},
        {"one point", {0.3f}, 1, false, {{1, 2}, {0, 0.3f}}},
        {"all zeros", {0, 0, 0}, 1, false, {{1, 3}, {0, 1}}},
        {"a negative error", {-0.1f, 0.4f}, 1, false, {{1, 2}, {-0.1f, 0.4f}}},
        {"log, zeros left out", {0, 0.01f, 1}, 1, true, {{1, 3}, {0.01f, 1}}},
        {"log, one decade at least", {0.5f, 0.4f}, 1, true, {{1, 2}, {0.4f, 4.0f}}},
        {"log, all zeros", {0, 0}, 1, true, {{1, 2}, {0.1, 1}}},
    };
    // A single point widens x by one. All zeros give y 0 to 1, and a negative error lowers the
    // floor. On a log axis zeros are left out, the top is raised to at least ten times the bottom,
    // and all zeros give 0.1 to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataRect r = fullMseRange(numberedSeries(c.values, c.first, "x"), c.logarithmic);
        EXPECT_DOUBLE_EQ(r.x.low, c.range.x.low);
        EXPECT_DOUBLE_EQ(r.x.high, c.range.x.high);
        EXPECT_NEAR(r.y.low, c.range.y.low, 1e-7);
        EXPECT_NEAR(r.y.high, c.range.y.high, 1e-7);
    }
}

TEST(MseView, UnevenPointsSitAtTheirOwnNumbers) {
    // A size prediction skips numbers of hidden units: 0, 1, 3, 4, 6.
    MseSeries sizing{{0, 1, 3, 4, 6}, {0.8f, 0.5f, 0.3f, 0.25f, 0.2f}, "Hidden units"};
    MseView view = mseView(sizing, kAxes, fullMseRange(sizing, false), false);
    ASSERT_EQ(view.line.size(), 5u);
    // x follows the series numbers, not the index, so the gap from 1 to 3 is twice the unit.
    const double unit = view.line[1].x() - view.line[0].x();
    EXPECT_NEAR(view.line[2].x() - view.line[1].x(), 2 * unit, 1e-9);
    // The range ends at the largest number, 6, on the right edge.
    EXPECT_NEAR(view.line[4].x(), view.area.right(), 1e-9);
    auto hit = pointNear(view, sizing, view.line[3]);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->tooltip, "Hidden units 4: MSE 0.25");
    // Zoomed between two whole numbers the x axis has no tick rather than one outside.
    MseView between = mseView(sizing, kAxes, {{1.2, 1.8}, {0, 1}}, false);
    // Neither 1.2 nor 1.8 is whole and no whole number lies between them, so no x tick is shown.
    EXPECT_TRUE(between.xTicks.empty());
}

TEST(PlotAxes, NiceTicksAreRoundStepsInsideTheSpan) {
    struct Case {
        Span span;
        std::vector<double> ticks;
    } cases[] = {
        {{0, 1}, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {{1, 3000}, {1000, 2000, 3000}},
        {{-3.7, 4.2}, {-2, 0, 2, 4}},
        {{0.00312, 0.00318}, {0.00312, 0.00314, 0.00316, 0.00318}},
        {{5, 5}, {5}},
        // A span of one unit in the last place of 2^60: steps finer than the
        // numbers can count give no tick rather than a loop that never ends.
        {{0x1p60, 0x1p60 + 256}, {}},
    };
    for (const Case& c : cases) {
        // Ticks are the multiples of a 1, 2 or 5 step inside the span: 0.2 for 0 to 1, 1000 for 1
        // to 3000 starting at the first multiple, and 2 for -3.7 to 4.2.
        std::vector<double> ticks = niceTicks(c.span);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.span.low << " " << c.span.high;
        for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
    }
    struct LogCase {
        Span span;
        std::vector<double> ticks;
    } logCases[] = {
        {{0.00105, 1.001}, {0.01, 0.1, 1}},
        {{0.002, 0.8}, {0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5}},
        {{1, 10}, {1, 2, 5, 10}},
        {{0.31, 0.42}, {0.35, 0.4}},
    };
    for (const LogCase& c : logCases) {
        // Wide spans get powers of ten, spans of a few decades get 1, 2 and 5 times them, and
        // narrow spans get finer steps such as 0.05 between 0.31 and 0.42.
        std::vector<double> ticks = decadeTicks(c.span);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.span.low << " " << c.span.high;
        for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
    }
    // The rounding leftover of about 5.6e-17 prints as "0" when given 0.1, not in exponent form.
    EXPECT_EQ(tickCaption(0.1 + 0.2 - 0.3, 0.1), "0");
    EXPECT_EQ(tickCaption(0.00315), "0.00315");
}

}  // namespace
}  // namespace tarnova::plots
