// The arithmetic of the live clustering plots: axis ranges, label and mark
// positions, the cluster picture, the series files and the meaning of each flag
// reading in the turn-taking with the tool.
#include <QTest>
#include <cmath>
#include <limits>

#include "fixture.h"
#include "frontend/plots/clusterplot.h"

using namespace tarnova;
using namespace tarnova::plots;
using namespace tarnova::testing;

// Table-driven checks of the functions behind the clustering plots: axis maxima for iterations and
// error, where labels and error marks go in a chart frame, reading series files into numbers or
// point pairs, and turning a flag-file reading plus the tool's state into a turn signal. Each
// _data slot fills rows that QTest feeds one at a time to the slot of the same name. The metatype
// declaration lets TurnSignal values sit in those rows. The series-file tests write into the
// scratch folder of a Folders object from the shared fixture.
Q_DECLARE_METATYPE(tarnova::plots::TurnSignal)

class ClusterPlotTest : public QObject {
    Q_OBJECT
  private slots:
    // The axis end is the count rounded up to the next multiple of ten, so 25 and 31 go to 30 and
    // 40 while 30 and 200 stay. A count of 0 still gets a ten-wide axis, and the largest int is
    // kept instead of running past it.
    void iterationAxisEndsAtAMultipleOfTen_data() {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("xMax");
        QTest::newRow("25") << 25 << 30;
        QTest::newRow("30") << 30 << 30;
        QTest::newRow("31") << 31 << 40;
        QTest::newRow("1") << 1 << 10;
        QTest::newRow("200") << 200 << 200;
        QTest::newRow("not a number (0)") << 0 << 10;
        QTest::newRow("largest int")
            << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
    }
    void iterationAxisEndsAtAMultipleOfTen() {
        QFETCH(int, iterations);
        QFETCH(int, xMax);
        QCOMPARE(iterationAxisMaximum(iterations), xMax);
    }

    // Each expected top is the next value above the first error with one significant digit. 0.037
    // has 3 in the hundredths place, so it becomes 4 hundredths. 40 is already round and must
    // still rise, to 50, and 100 goes to 200. At the extremes the top stops at the largest double,
    // and for a subnormal it becomes the smallest normal double.
    void mseAxisIsTheRoundedFirstError_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("yMax");
        QTest::newRow("0.037") << 0.037 << 0.04;
        QTest::newRow("3.7") << 3.7 << 4.0;
        QTest::newRow("37") << 37.0 << 40.0;
        QTest::newRow("40") << 40.0 << 50.0;
        QTest::newRow("100") << 100.0 << 200.0;
        QTest::newRow("1") << 1.0 << 2.0;
        QTest::newRow("0.0123") << 0.0123 << 0.02;
        QTest::newRow("0.5") << 0.5 << 0.6;
        QTest::newRow("0.000001") << 0.000001 << 0.000002;
        QTest::newRow("largest double") << 1e308 << std::numeric_limits<double>::max();
        QTest::newRow("subnormal") << 5e-324 << std::numeric_limits<double>::min();
    }
    void mseAxisIsTheRoundedFirstError() {
        QFETCH(double, first);
        QFETCH(double, yMax);
        const auto top = roundedMseMaximum(first);
        QVERIFY(top);
        // The comparison allows a relative 1e-12 because tops like 0.04 have no exact binary
        // value; on failure the value is printed to 17 digits.
        QVERIFY2(std::abs(*top - yMax) <= 1e-12 * yMax, qPrintable(QString::number(*top, 'g', 17)));
        // Whatever the rounding, the top must lie strictly above the first error.
        QVERIFY(*top > first);
    }

    void errorsThatGiveNoScale() {
        // Zero, negative and NaN errors give an empty optional, meaning no scale.
        QVERIFY(!roundedMseMaximum(0.0));
        QVERIFY(!roundedMseMaximum(-3.0));
        QVERIFY(!roundedMseMaximum(std::nan("")));
        // The series takes its scale from the first error that gives one, and
        // draws an all-zero series on the axis of a unit scale.
        QCOMPARE(mseAxisMaximum({0.0, 0.037}), 0.04);
        // A missing first reading is skipped like a zero one, so 3.7 sets the scale and the later
        // 40 is ignored.
        QCOMPARE(mseAxisMaximum({std::nullopt, 3.7, 40.0}), 4.0);
        QCOMPARE(mseAxisMaximum({0.0, 0.0}), 1.0);
        // An empty series also falls back to the unit axis.
        QCOMPARE(mseAxisMaximum({}), 1.0);
    }

    void chartLabelsAndMarksSitOnTheAxes() {
        // The K-means chart: axes of 9900 and 5160 twips crossing at 2340,11280.
        const ChartFrame frame =
            chartFrame(QLineF(2340, 6120, 2340, 11280), QLineF(2340, 11280, 12240, 11280));
        // The origin is where the two axis lines meet. Width and height are each axis length less
        // 1000 twips: 9900 becomes 8900 and 5160 becomes 4160.
        QCOMPARE(frame.origin, QPointF(2340, 11280));
        QCOMPARE(frame.width, 8900.0);
        QCOMPARE(frame.height, 4160.0);

        // There are eleven labels at tenths of the maximum, so 30 iterations give 0, 3, ... 30.
        // The last one sits at the frame's right end, 100 twips below the x axis.
        const auto xs = iterationLabels(frame, 30);
        QCOMPARE(int(xs.size()), 11);
        QCOMPARE(xs.front().text, QString("0"));
        QCOMPARE(xs[1].text, QString("3"));
        QCOMPARE(xs.back().text, QString("30"));
        QCOMPARE(xs.back().topLeft, QPointF(2340 + 8900, 11380));

        // Error labels step by a tenth of 0.04 and print without trailing zeros. They sit 400
        // twips left of the y axis, and the top one is level with the frame's top.
        const auto ys = mseLabels(frame, 0.04);
        QCOMPARE(int(ys.size()), 11);
        QCOMPARE(ys.front().text, QString("0"));
        QCOMPARE(ys[1].text, QString("0.004"));
        QCOMPARE(ys[3].text, QString("0.012"));
        QCOMPARE(ys.back().text, QString("0.04"));
        QCOMPARE(ys.back().topLeft, QPointF(1940, 11280 - 4160));

        // The last iteration at the top of the scale: the chart's top right corner,
        // 50 twips to the left.
        QCOMPARE(errorMark(frame, 30, 0.04, 30, 0.04), QPointF(2340 + 8900 - 50, 11280 - 4160));
        // Marks scale linearly. 15 of 30 iterations is half of 8900, which is 4450, and 0.02 of
        // 0.04 is half of 4160, which is 2080. The same 50-twip shift to the left applies.
        QCOMPARE(errorMark(frame, 15, 0.02, 30, 0.04), QPointF(2340 + 4450 - 50, 11280 - 2080));
    }

    // The missing row writes no file at all, and a lone CRLF counts as empty. Three values fall
    // short of the four that two pairs need, and "inf" is refused as a number.
    void seriesFilesThatCannotBeDrawnSayWhy_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << QByteArray() << "does not exist";
        QTest::newRow("empty") << QByteArray("\r\n") << "is empty";
        QTest::newRow("not a number") << QByteArray("abc\n1\n2\n3\n") << "\"abc\" where a number";
        QTest::newRow("too few coordinates") << QByteArray("1\n2\n3\n") << "holds 3 values";
        QTest::newRow("infinite") << QByteArray("1\ninf\n3\n4\n") << "\"inf\" where a number";
    }
    void seriesFilesThatCannotBeDrawnSayWhy() {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        Folders folders;
        const QString file = folders.inScratch("series.txt");
        if (QTest::currentDataTag() != QByteArray("missing")) writeFile(file, content);
        // Two pairs are asked for, so four numbers are needed. The error text must name both the
        // problem and the file's path.
        const auto pairs = readCenterPairs(toPath(file), 2);
        QVERIFY(!pairs);
        QVERIFY2(QString::fromStdString(pairs.error()).contains(problem), pairs.error().c_str());
        QVERIFY(QString::fromStdString(pairs.error()).contains(file));
    }

    void seriesFilesAreRead() {
        Folders folders;
        writeFile(folders.inScratch("mse.txt"), "0.000000\n");
        // CRLF endings and exponent notation are accepted. Values pair up in order as x then y, so
        // 3e-2 and 4 make the second point.
        writeFile(folders.inScratch("centers.txt"), "1.5\r\n-2\r\n3e-2\r\n4\r\n");
        const auto error = readFirstNumber(toPath(folders.inScratch("mse.txt")));
        QVERIFY(error);
        // A zero error reads back as a plain number; roundedMseMaximum is what gives it no scale.
        QCOMPARE(*error, 0.0);
        const auto pairs = readCenterPairs(toPath(folders.inScratch("centers.txt")), 2);
        QVERIFY(pairs);
        QCOMPARE(int(pairs->size()), 2);
        QCOMPARE((*pairs)[0], QPointF(1.5, -2));
        QCOMPARE((*pairs)[1], QPointF(0.03, 4));
    }

    // A readable 1 means the tool still has the turn. A 0 means a result was published, and it
    // stands even if the tool has just ended. -1 ends the run and -2 closes the graph. Once the
    // tool has ended, a 1 or no reading at all means it left without handing the turn back.
    void flagReadingsDecideTheTurn_data() {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("toolEnded");
        QTest::addColumn<TurnSignal>("signal");
        QTest::newRow("1, tool running: its turn") << true << 1 << false << TurnSignal::Waiting;
        QTest::newRow("nothing yet, tool running") << false << 0 << false << TurnSignal::Waiting;
        QTest::newRow("0: published") << true << 0 << false << TurnSignal::Published;
        QTest::newRow("0 published just before the tool died")
            << true << 0 << true << TurnSignal::Published;
        QTest::newRow("-1: run over") << true << -1 << true << TurnSignal::RunOver;
        QTest::newRow("-2: Close Graph") << true << -2 << false << TurnSignal::Closed;
        QTest::newRow("still 1 and the tool has gone") << true << 1 << true << TurnSignal::ToolGone;
        QTest::newRow("nothing and the tool has gone")
            << false << 0 << true << TurnSignal::ToolGone;
    }
    void flagReadingsDecideTheTurn() {
        QFETCH(bool, readable);
        QFETCH(int, value);
        QFETCH(bool, toolEnded);
        QFETCH(TurnSignal, signal);
        // An unreadable flag is an empty optional; a readable one carries the value and its text.
        const std::optional<FlagReading> reading =
            readable ? std::optional<FlagReading>(FlagReading{value, QString::number(value)})
                     : std::nullopt;
        QCOMPARE(readTurnSignal(reading, toolEnded), signal);
    }
};

QTEST_MAIN(ClusterPlotTest)
#include "frontend_cluster_plot_test.moc"
