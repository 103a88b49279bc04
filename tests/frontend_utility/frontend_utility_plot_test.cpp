// The histogram window's arithmetic: bars, hatching, labels and the column plot,
// checked against values worked out by hand from the plot's fixed geometry.
#include <QTest>

#include "../frontend/fixture.h"
#include "frontend/plots/histogramgeometry.h"

using namespace tarnova;
using namespace tarnova::testing;
using namespace tarnova::histogramlayout;

// Each private slot runs as one test under QTEST_MAIN, and a slot ending in _data supplies the
// rows that QFETCH reads in the slot of the same name.
class HistogramPlotTest : public QObject {
    Q_OBJECT
  private slots:
    void barsSpanEqualWidthsAndRiseByCount();
    void hatchesRunFromTheLeftSideEvery40Twips();
    void columnIsScaledByTheLargerMagnitude_data();
    void columnIsScaledByTheLargerMagnitude();
    void labelsSitWhereTheWindowPutsThem();
    void nothingToDrawGivesAMessage_data();
    void nothingToDrawGivesAMessage();
    void filesAreReadAndBadNumbersNamed();
};

void HistogramPlotTest::barsSpanEqualWidthsAndRiseByCount() {
    // The tool's counts for the values 0, 1, 2, 3, 4 in four bins.
    auto bars = histogramBars({1, 1, 1, 2});
    QCOMPARE(bars.size(), size_t(4));
    // W = 10928 - 2798 - 1000 = 7130, H = 6840 - 3120 - 1000 = 2720.
    const double quarter = 7130.0 / 4;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(bars[size_t(i)].left, 2798 + quarter * i);
        QCOMPARE(bars[size_t(i)].right, 2798 + quarter * (i + 1));
    }
    QCOMPARE(bars[0].top, 6840.0 - 2720.0 / 2);  // half the largest count
    // Bar 2 has the same count as bar 0, so its top is 6840 − 2720 / 2 = 5480, written here as the
    // number.
    QCOMPARE(bars[2].top, 5480.0);
    QCOMPARE(bars[3].top, 6840.0 - 2720.0);  // the largest reaches the full height
}

void HistogramPlotTest::hatchesRunFromTheLeftSideEvery40Twips() {
    // With two counts each bar is 3565 twips wide; the zero count has no height, and the count 3,
    // being the largest, fills the full height.
    auto bars = histogramBars({0, 3});
    QVERIFY(bars[0].hatches.empty());  // an empty bar has no inside
    const HistogramBar& full = bars[1];
    QVERIFY(!full.hatches.empty());
    QCOMPARE(full.hatches.front(), full.left + 40);
    // In 3565 twips the lines fall at left + 40, 80, …, 3560, 89 of them, and the checks below
    // hold the last one inside the bar and within 40 of its right side, here 5 short.
    for (size_t k = 1; k < full.hatches.size(); ++k)
        QCOMPARE(full.hatches[k] - full.hatches[k - 1], 40.0);
    QVERIFY(full.hatches.back() < full.right);
    QVERIFY(full.hatches.back() + 40 >= full.right);
}

void HistogramPlotTest::columnIsScaledByTheLargerMagnitude_data() {
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("y");
    // 0.9 · 1800 = 1620 twips for the extreme of the larger magnitude.
    QTest::newRow("minimum -5 wins; 3 is drawn above the axis")
        << -5.0 << 3.0 << 3.0 << 9960 - 3 * 1620 / 5.0;
    // Twips grow downward from the axis at y = 9960, so in the first row the value 3 out of 5 sits
    // 972 above the axis at 8988, and here −5 sits the full 1620 below it.
    QTest::newRow("minimum -5 wins; -5 is drawn at the bottom")
        << -5.0 << 3.0 << -5.0 << 9960 + 1620.0;
    QTest::newRow("maximum 8 wins; 8 is drawn at the top") << -2.0 << 8.0 << 8.0 << 9960 - 1620.0;
    QTest::newRow("maximum 8 wins; -2 is drawn below")
        << -2.0 << 8.0 << -2.0 << 9960 + 2 * 1620 / 8.0;
    QTest::newRow("equal magnitudes use the minimum") << -4.0 << 4.0 << 4.0 << 9960 - 1620.0;
    // Both values are positive, so the maximum 2 reaches 1620 twips and the value 1 reaches 810.
    QTest::newRow("all positive, scaled by the maximum") << 1.0 << 2.0 << 1.0 << 9960 - 810.0;
}

void HistogramPlotTest::columnIsScaledByTheLargerMagnitude() {
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(double, y);
    // The polyline starts at the origin and adds one point per value, spread evenly over 0.9 ·
    // 9600 = 8640 twips, so three values sit at x = 2768, 7088 and 11408.
    auto line = columnPolyline({minimum, value, maximum}, minimum, maximum);
    QCOMPARE(line.size(), size_t(4));
    QCOMPARE(line[0], (TwipPoint{2768, 9960}));  // the line starts at the origin
    QCOMPARE(line[1].x, 2768.0);
    QCOMPARE(line[2].x, 2768 + 0.9 * 9600 / 2);
    QCOMPARE(line[3].x, 2768 + 0.9 * 9600);
    // Only the middle point carries the value under test; the first and last points are the
    // minimum and maximum that set the scale.
    QCOMPARE(line[2].y, y);
}

void HistogramPlotTest::labelsSitWhereTheWindowPutsThem() {
    // The counts argument gives maximum 4, minimum 0 and four bin counts; the second argument is
    // the column those counts came from.
    auto picture = histogramPicture({4, 0, {1, 1, 1, 2}}, {0, 1, 2, 3, 4});
    QVERIFY(picture);
    QCOMPARE(picture->labels.size(), size_t(4));
    QCOMPARE(picture->labels[0].text, QString("0"));  // the minimum
    // Value labels sit 10 twips below the axis at the plot's two ends, 2798 and 9928, while count
    // labels sit left of the plot: at the axis for zero and at the full height for the largest
    // count.
    QCOMPARE(picture->labels[0].at, (TwipPoint{2798, 6850}));
    QCOMPARE(picture->labels[1].text, QString("4"));  // the maximum
    QCOMPARE(picture->labels[1].at, (TwipPoint{2798 + 7130, 6850}));
    QCOMPARE(picture->labels[2].text, QString("0"));
    QCOMPARE(picture->labels[2].at, (TwipPoint{2298, 6840}));
    QCOMPARE(picture->labels[3].text, QString("2"));  // the largest count
    QCOMPARE(picture->labels[3].at, (TwipPoint{1998, 6840 - 2720}));
    QCOMPARE(picture->maximumText, QString("4"));
    QCOMPARE(picture->minimumText, QString("0"));
    // Labels carry no trailing zeros and keep the sign and decimal point only where the value has
    // them.
    QCOMPARE(labelNumber(-12.5), QString("-12.5"));
    QCOMPARE(labelNumber(0.1), QString("0.1"));
}

void HistogramPlotTest::nothingToDrawGivesAMessage_data() {
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<int>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("all values equal") << 2.5 << 2.5 << 3 << "Every value chosen equals 2.5";
    QTest::newRow("one row") << 1.0 << 1.0 << 1 << "Every value chosen equals 1";
    QTest::newRow("no values") << 0.0 << 0.0 << 0 << "found no values";
}

void HistogramPlotTest::nothingToDrawGivesAMessage() {
    QFETCH(double, maximum);
    QFETCH(double, minimum);
    QFETCH(int, values);
    QFETCH(QString, message);
    // The column holds `values` copies of one number, so the minimum equals the maximum in every
    // row and the range is zero.
    std::vector<double> column(size_t(values), maximum);
    // Two bins, with every value counted in the first.
    std::vector<long long> counts{values, 0};
    auto picture = histogramPicture({maximum, minimum, counts}, column);
    QVERIFY(!picture);
    // QVERIFY2 prints the error text whenever it lacks the expected message.
    QVERIFY2(QString::fromStdString(picture.error()).contains(message), picture.error().c_str());
}

void HistogramPlotTest::filesAreReadAndBadNumbersNamed() {
    Folders folders;
    // The tool writes the maximum first.
    writeFile(folders.inScratch("histogram.txt"), "4.000000\n-1.500000\n1\n0\n3\n");
    // The histogram file holds the maximum, then the minimum, then one count per line, which here
    // gives three bins.
    auto counts = readHistogramCounts(toPath(folders.inScratch("histogram.txt")));
    QVERIFY(counts);
    QCOMPARE(counts->maximum, 4.0);
    QCOMPARE(counts->minimum, -1.5);
    QCOMPARE(counts->counts, (std::vector<long long>{1, 0, 3}));

    // Windows line endings in the column file are read as ordinary line ends.
    writeFile(folders.inScratch("colplot.txt"), "1.000000\r\n-2.500000\r\n");
    auto column = readColumnValues(toPath(folders.inScratch("colplot.txt")));
    QVERIFY(column);
    QCOMPARE(*column, (std::vector<double>{1.0, -2.5}));

    // "nan" is refused, and the message names the line it was on.
    writeFile(folders.inScratch("colplot.txt"), "1.0\nnan\n");
    column = readColumnValues(toPath(folders.inScratch("colplot.txt")));
    QVERIFY(!column);
    QVERIFY(column.error().find("Line 2") != std::string::npos);
    // A histogram file holding only the maximum is refused, and so is a path that does not exist.
    writeFile(folders.inScratch("histogram.txt"), "4.0\n");
    QVERIFY(!readHistogramCounts(toPath(folders.inScratch("histogram.txt"))));
    QVERIFY(!readColumnValues(toPath(folders.inScratch("missing.txt"))));
}

// QTEST_MAIN supplies main for the test class, and the .moc include brings in the meta-object code
// that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(HistogramPlotTest)
#include "frontend_utility_plot_test.moc"
