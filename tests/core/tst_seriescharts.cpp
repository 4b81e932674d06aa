// Chart data of the series block: the measurements of one series with mean
// and band, the trend over all series, and what is left out of both. The
// block is filled by the document reader, as the window fills it.

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "seriescharts.h"
#include "seriesdoc.h"
#include "seriesexport.h"

namespace {

// Every byte of the block is set to zero, so the block holds no series and no values left over
// from another test.
std::unique_ptr<sSerieBlock> newBlock()
{
    auto b = std::make_unique<sSerieBlock>();
    std::memset(b.get(), 0, sizeof(sSerieBlock));
    return b;
}

// One series object; probes are "epota"/"ekina" texts.
QByteArray serie(const QByteArray &name, int nbprobes, const QList<QPair<QByteArray, QByteArray>> &probes,
                 const QByteArray &averages = "\"epotav\":\"205.5\",\"ekinav\":\"101.25\","
                                              "\"epotdev\":\"4.5\",\"ekindev\":\"3\"")
{
    // Turns each pair into {"epota":first,"ekina":second}, with a comma placed only between
    // objects.
    QByteArray probex;
    for (const auto &p : probes)
        probex += QByteArray(probex.isEmpty() ? "" : ",") + "{\"epota\":\"" + p.first + "\",\"ekina\":\"" + p.second + "\"}";
    // nbprobes is written independently of the probe list, so a row can claim more measurements
    // than the document carries.
    return "{\"name\":\"" + name + "\",\"nbprobes\":" + QByteArray::number(nbprobes) + "," + averages
           + ",\"probex\":[" + probex + "]}";
}

// Measurement j gets epot+3j with ".5" appended and ekin+j. For example, probes(2, 290, 140) gives
// "290.5"/"140" and "293.5"/"141", which is why series two's first point is 290.5.
QList<QPair<QByteArray, QByteArray>> probes(int count, int epot, int ekin)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (int j = 0; j < count; ++j)
        out.append({QByteArray::number(epot + 3 * j) + ".5", QByteArray::number(ekin + j)});
    return out;
}

// Wraps series objects in a document carrying the energy unit code, with commas only between
// objects.
QByteArray document(const QList<QByteArray> &series, int unitE = 0)
{
    QByteArray list;
    for (const QByteArray &s : series)
        list += QByteArray(list.isEmpty() ? "" : ",") + s;
    return "{\"series\":\"KRV2023\",\"unitE\":" + QByteArray::number(unitE) + ",\"seriex\":[" + list + "]}";
}

// Ten, ten and five measurements.
std::unique_ptr<sSerieBlock> threeSeries()
{
    auto b = newBlock();
    // "Eins" uses the default averages, while "Zwei" and "Drei" carry their own means and
    // deviations.
    const QByteArray doc = document({serie("Eins", 10, probes(10, 190, 95)),
                                     serie("Zwei", 10, probes(10, 290, 140),
                                           "\"epotav\":\"303.5\",\"ekinav\":\"144.5\",\"epotdev\":\"9.1\","
                                           "\"ekindev\":\"2.9\""),
                                     serie("Drei", 5, probes(5, 500, 40),
                                           "\"epotav\":\"506.5\",\"ekinav\":\"42\",\"epotdev\":\"4.7\","
                                           "\"ekindev\":\"1.6\"")});
    // Every test that uses this fixture depends on all three series being stored, so a refusal
    // aborts the run instead of failing later in confusing ways.
    if (krv::readSeriesDocument(doc.constData(), *b).status != krv::SeriesDocStatus::Accepted)
        qFatal("fixture document refused");
    return b;
}

// Formats a value through krv::fixedText with 0 as its second argument, so chart numbers can be
// compared with the texts serieDisplay produces.
QByteArray text(double v) { return krv::fixedText(v, 0); }

// Short form of a left-out value for the tables: "pot M3 nan", "kin mean inf".
QString describe(const krv::LeftOutValue &v)
{
    const char *energy = v.energy == krv::ChartEnergy::Potential ? "pot" : "kin";
    QString what;
    switch (v.kind) {
    case krv::ChartValueKind::Measurement: what = QStringLiteral("M%1").arg(v.measurement); break;
    case krv::ChartValueKind::Mean: what = QStringLiteral("mean"); break;
    case krv::ChartValueKind::Deviation: what = QStringLiteral("dev"); break;
    }
    // why starts empty, so a reason not handled by the switch shows as an empty word.
    const char *why = "";
    switch (v.reason) {
    case krv::LeftOutReason::Unset: why = "unset"; break;
    case krv::LeftOutReason::NotANumber: why = "nan"; break;
    case krv::LeftOutReason::Infinite: why = "inf"; break;
    case krv::LeftOutReason::NoMeasurements: why = "none"; break;
    }
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(energy), what, QLatin1String(why));
}

// Maps describe over a list, keeping its order, so a whole left-out list can be compared against a
// QStringList.
QStringList describeAll(const QList<krv::LeftOutValue> &list)
{
    QStringList out;
    for (const auto &v : list)
        out << describe(v);
    return out;
}

// Lists the 1-based measurement numbers that became points, which shows the ones left out as gaps.
QList<int> measurementsOf(const krv::EnergyMeasurements &e)
{
    QList<int> out;
    for (const auto &p : e.points)
        out << p.measurement;
    return out;
}

} // namespace

// Builds chart data from blocks filled through the document readers and checks it against the
// series display, against block order and capacity, and against values that cannot be drawn.
class TstSeriesCharts : public QObject
{
    Q_OBJECT

private slots:
    void measurementsAsDisplayed_data();
    void measurementsAsDisplayed();
    void seriesNumberPicksRecord();
    void trendFollowsBlock_data();
    void trendFollowsBlock();
    void leftOut_data();
    void leftOut();
    void staleMeasurementsOfEarlierDocument();
    void trendLeavesOutWhatCannotBeDrawn();
};

// Points, mean and band carry the numbers of the series display in every
// energy unit: the same value per measurement, 5 or 10 points.
void TstSeriesCharts::measurementsAsDisplayed_data()
{
    // Series numbers are 1-based, and factor is the conversion expected for the unit code. Unknown
    // code 7 is expected to convert like code 2 and to be reported as 2.
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("unitE");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("points");
    QTest::newRow("ten in J/m²") << 1 << 0 << 1.0 << 10;
    QTest::newRow("ten in mft-lb/in²") << 2 << 1 << 0.4758 << 10;
    QTest::newRow("five in mJ/in²") << 3 << 2 << 0.64516 << 5;
    QTest::newRow("unknown unit shows as mJ/in²") << 3 << 7 << 0.64516 << 5;
}

void TstSeriesCharts::measurementsAsDisplayed()
{
    QFETCH(int, series);
    QFETCH(int, unitE);
    QFETCH(double, factor);
    QFETCH(int, points);

    const auto block = threeSeries();
    // Series numbers start at 1 and the array at 0, hence series - 1.
    const sSerie &s = block->serie[series - 1];
    const krv::MeasurementChartData d = krv::measurementChartData(*block, series, unitE);
    const krv::SerieDisplay shown = krv::serieDisplay(s, unitE, 0, 0);

    QVERIFY(d.valid);
    QCOMPARE(d.name, krv::fieldBytes(s.serName));
    QCOMPARE(d.unitE, unitE == 7 ? 2 : unitE);
    QCOMPARE(d.measurements, points);
    QVERIFY(d.leftOut.isEmpty());
    QCOMPARE(d.epot.points.size(), points);
    QCOMPARE(d.ekin.points.size(), points);
    for (int j = 0; j < points; ++j) {
        QCOMPARE(d.epot.points.at(j).measurement, j + 1);
        // The expected value is the product narrowed to float and widened again. An exact
        // comparison therefore requires the chart data to round the same way the display does.
        QCOMPARE(d.epot.points.at(j).value, double(float(s.probe[j].epota * factor)));
        QCOMPARE(d.ekin.points.at(j).value, double(float(s.probe[j].ekina * factor)));
        QCOMPARE(QString::fromLatin1(text(d.epot.points.at(j).value)), shown.epot[j]);
        QCOMPARE(QString::fromLatin1(text(d.ekin.points.at(j).value)), shown.ekin[j]);
    }
    QVERIFY(d.epot.hasMean && d.epot.hasBand && d.ekin.hasMean && d.ekin.hasBand);
    QCOMPARE(d.epot.mean, double(float(s.epotAverage * factor)));
    QCOMPARE(QString::fromLatin1(text(d.epot.mean)), shown.epotAv);
    QCOMPARE(QString::fromLatin1(text(d.ekin.mean)), shown.ekinAv);
    const double epotDev = double(float(s.epotDeviation * factor));
    // The band runs one converted deviation either side of the mean.
    QCOMPARE(d.epot.bandLow, d.epot.mean - epotDev);
    QCOMPARE(d.epot.bandHigh, d.epot.mean + epotDev);
    // The ekin deviation is recovered as bandHigh - mean and compared as text with the displayed
    // deviation.
    QCOMPARE(QString::fromLatin1(text(d.ekin.bandHigh - d.ekin.mean)), shown.ekinDev);
}

// With three series loaded, the numbers 0, 4 and 101 are outside 1..3. They must give invalid data
// with no points, no mean and nothing reported as left out. An all-zero block has no series for
// either chart.
void TstSeriesCharts::seriesNumberPicksRecord()
{
    const auto block = threeSeries();
    const krv::MeasurementChartData two = krv::measurementChartData(*block, 2, 0);
    QCOMPARE(two.name, QByteArray("Zwei"));
    QCOMPARE(two.series, 2);
    QCOMPARE(two.seriesCount, 3);
    QCOMPARE(two.epot.points.first().value, 290.5);
    QCOMPARE(two.epot.mean, 303.5);

    for (int n : {0, 4, 101}) {
        const krv::MeasurementChartData none = krv::measurementChartData(*block, n, 0);
        QVERIFY(!none.valid);
        QVERIFY(none.epot.points.isEmpty() && !none.epot.hasMean);
        QVERIFY(none.leftOut.isEmpty());
    }
    const auto empty = newBlock();
    QVERIFY(!krv::measurementChartData(*empty, 1, 0).valid);
    const krv::TrendChartData trend = krv::trendChartData(*empty, 0);
    QCOMPARE(trend.seriesCount, 0);
    QVERIFY(trend.epot.isEmpty() && trend.ekin.isEmpty() && trend.leftOut.isEmpty());
}

// One trend point per series in block order; pushed series extend it,
// and a block that was full keeps its last hundred.
void TstSeriesCharts::trendFollowsBlock_data()
{
    // Three series are loaded and then some are pushed. Pushing 98 would make 101, so the block is
    // expected to keep 100 and drop "Eins", leaving "Zwei" first.
    QTest::addColumn<int>("pushed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("lastName");
    QTest::newRow("loaded") << 0 << 3 << QByteArray("Drei");
    QTest::newRow("one pushed") << 1 << 4 << QByteArray("Push1");
    QTest::newRow("block full") << 98 << 100 << QByteArray("Push98");
}

void TstSeriesCharts::trendFollowsBlock()
{
    QFETCH(int, pushed);
    QFETCH(int, count);
    QFETCH(QByteArray, lastName);

    const auto block = threeSeries();
    for (int i = 1; i <= pushed; ++i) {
        const QByteArray doc = document({serie("Push" + QByteArray::number(i), 5, probes(5, 400 + i, 80))}, 0);
        // Each pushed document must store exactly one series, appended after those already in the
        // block.
        QVERIFY(krv::readOneSerieDocument(doc.constData(), *block).stored == 1);
    }
    // Unit 1 is used, so means and deviations are expected to be scaled by 0.4758.
    const krv::TrendChartData t = krv::trendChartData(*block, 1);
    QCOMPARE(t.seriesCount, count);
    QCOMPARE(t.epot.size(), count);
    QCOMPARE(t.ekin.size(), count);
    QCOMPARE(t.unitE, 1);
    // Trend point i corresponds to block record i and carries series number i + 1.
    for (int i = 0; i < count; ++i) {
        const sSerie &s = block->serie[i];
        QCOMPARE(t.epot.at(i).series, i + 1);
        QCOMPARE(t.epot.at(i).name, krv::fieldBytes(s.serName));
        QCOMPARE(t.epot.at(i).mean, double(float(s.epotAverage * 0.4758)));
        QVERIFY(t.epot.at(i).hasDeviation);
        QCOMPARE(t.ekin.at(i).deviation, double(float(s.ekinDeviation * 0.4758)));
    }
    QCOMPARE(t.epot.last().name, lastName);
    QCOMPARE(t.epot.first().name, QByteArray(pushed == 98 ? "Zwei" : "Eins"));
    QVERIFY(t.leftOut.isEmpty());
}

// Odd series as a document brings them; nanAt puts a NaN into the record
// afterwards (documents turn "nan" into 0, other sources need not).
void TstSeriesCharts::leftOut_data()
{
    // nanAt names the one record field overwritten with NaN after reading; an empty value
    // overwrites nothing.
    QTest::addColumn<QByteArray>("serieObject");
    QTest::addColumn<QString>("nanAt");
    QTest::addColumn<QList<int>>("epotPoints");
    QTest::addColumn<QList<int>>("ekinPoints");
    QTest::addColumn<bool>("epotMean");
    QTest::addColumn<bool>("epotBand");
    QTest::addColumn<QStringList>("leftOut");

    QTest::newRow("five measurements")
        << serie("Fünf", 5, probes(5, 200, 100)) << QString() << QList<int>{1, 2, 3, 4, 5}
        << QList<int>{1, 2, 3, 4, 5} << true << true << QStringList{};
    // Beyond the float range the reader leaves a value not set (NaN).
    QTest::newRow("measurement beyond the float range")
        << serie("Inf", 3, {{"200", "100"}, {"1e999", "101"}, {"202", "-1e999"}}) << QString() << QList<int>{1, 3}
        << QList<int>{1, 2} << true << true << QStringList{"pot M2 nan", "kin M3 nan"};
    // Here the whole mean is lost, so neither a mean nor a band is drawn for epot, while the
    // measurements stay.
    QTest::newRow("mean and deviation beyond the float range")
        << serie("InfAv", 2, probes(2, 200, 100),
                 "\"epotav\":\"1e999\",\"ekinav\":\"101\",\"epotdev\":\"1\",\"ekindev\":\"-1e999\"")
        << QString() << QList<int>{1, 2} << QList<int>{1, 2} << false << false
        << QStringList{"pot mean nan", "kin dev nan"};
    QTest::newRow("nan measurement") << serie("NaN", 3, probes(3, 200, 100)) << QStringLiteral("ekina1")
                                     << QList<int>{1, 2, 3} << QList<int>{1, 3} << true << true
                                     << QStringList{"kin M2 nan"};
    QTest::newRow("nan mean") << serie("NaN", 3, probes(3, 200, 100)) << QStringLiteral("epotav")
                              << QList<int>{1, 2, 3} << QList<int>{1, 2, 3} << false << false
                              << QStringList{"pot mean nan"};
    QTest::newRow("nan deviation") << serie("NaN", 3, probes(3, 200, 100)) << QStringLiteral("epotdev")
                                   << QList<int>{1, 2, 3} << QList<int>{1, 2, 3} << true << false
                                   << QStringList{"pot dev nan"};
    // With zero measurements there are no points, and each energy reports its mean as left out for
    // lack of measurements.
    QTest::newRow("no measurements") << serie("Leer", 0, {}) << QString() << QList<int>{} << QList<int>{} << false
                                     << false << QStringList{"pot mean none", "kin mean none"};
    // nbprobes claims 5 but no probes arrive, so every slot is reported unset. The mean and band
    // still come from the averages.
    QTest::newRow("counted but none in document")
        << serie("Ohne", 5, {}) << QString() << QList<int>{} << QList<int>{} << true << true
        << QStringList{"pot M1 unset", "pot M2 unset", "pot M3 unset", "pot M4 unset", "pot M5 unset",
                       "kin M1 unset", "kin M2 unset", "kin M3 unset", "kin M4 unset", "kin M5 unset"};
    // The reader keeps ten measurements of a longer series.
    QTest::newRow("more than ten counted")
        << serie("Zwölf", 12, probes(12, 200, 100)) << QString() << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << true << true << QStringList{};
}

void TstSeriesCharts::leftOut()
{
    QFETCH(QByteArray, serieObject);
    QFETCH(QString, nanAt);
    QFETCH(QList<int>, epotPoints);
    QFETCH(QList<int>, ekinPoints);
    QFETCH(bool, epotMean);
    QFETCH(bool, epotBand);
    QFETCH(QStringList, leftOut);

    const auto block = newBlock();
    QCOMPARE(krv::readSeriesDocument(document({serieObject}).constData(), *block).stored, 1);
    sSerie &s = block->serie[0];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN is written after reading, because the reader turns "nan" text into 0.
    if (nanAt == QLatin1String("ekina1"))
        s.probe[1].ekina = nan;
    else if (nanAt == QLatin1String("epotav"))
        s.epotAverage = nan;
    else if (nanAt == QLatin1String("epotdev"))
        s.epotDeviation = nan;

    // Both unit 0 and unit 2 must give the same points and left-out list, so leaving values out
    // does not depend on the conversion.
    for (int unit : {0, 2}) {
        const krv::MeasurementChartData d = krv::measurementChartData(*block, 1, unit);
        QVERIFY(d.valid);
        QCOMPARE(measurementsOf(d.epot), epotPoints);
        QCOMPARE(measurementsOf(d.ekin), ekinPoints);
        QCOMPARE(d.epot.hasMean, epotMean);
        QCOMPARE(d.epot.hasBand, epotBand);
        QCOMPARE(describeAll(d.leftOut), leftOut);
        // Whatever is drawn must be finite, and a band must bracket its mean.
        for (const auto *e : {&d.epot, &d.ekin}) {
            for (const auto &p : e->points)
                QVERIFY(std::isfinite(p.value));
            QVERIFY(!e->hasMean || std::isfinite(e->mean));
            QVERIFY(!e->hasBand || (std::isfinite(e->bandLow) && std::isfinite(e->bandHigh)
                                    && e->bandLow <= e->mean && e->mean <= e->bandHigh));
        }
    }
}

// A record keeps what an earlier document put into measurement slots that
// the new document does not fill; those values are not this series' own.
void TstSeriesCharts::staleMeasurementsOfEarlierDocument()
{
    // The second document into the same record claims 10 measurements but brings 8. Slots 9 and 10
    // still hold values from the first document (epot from 900.5 upward), and the chart must
    // report them unset instead of drawing them.
    const auto block = newBlock();
    QVERIFY(krv::readSeriesDocument(document({serie("Alt", 10, probes(10, 900, 700))}).constData(), *block).stored == 1);
    QVERIFY(krv::readSeriesDocument(document({serie("Neu", 10, probes(8, 200, 100))}).constData(), *block).stored == 1);

    const krv::MeasurementChartData d = krv::measurementChartData(*block, 1, 0);
    QCOMPARE(measurementsOf(d.epot), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(describeAll(d.leftOut), (QStringList{"pot M9 unset", "pot M10 unset", "kin M9 unset", "kin M10 unset"}));
    // The new epot values stay below 222 and the old ones start at 900.5, so this bound catches
    // any old value that is drawn.
    for (const auto &p : d.epot.points)
        QVERIFY(p.value < 900);
}

// Series 2 has no measurements and series 3 has an epot mean beyond the float range. Series 3's
// ekin deviation and series 4's ekin mean are set by hand, afterwards. A series stays on the trend
// of an energy as long as its mean is usable, losing only a bad deviation. Left-out entries go by
// series, with pot before kin.
void TstSeriesCharts::trendLeavesOutWhatCannotBeDrawn()
{
    const auto block = newBlock();
    const QByteArray doc = document(
        {serie("A", 3, probes(3, 200, 100)), serie("Leer", 0, {}),
         serie("C", 3, probes(3, 200, 100), "\"epotav\":\"1e999\",\"ekinav\":\"90\",\"epotdev\":\"2\",\"ekindev\":\"1e999\""),
         serie("D", 3, probes(3, 200, 100))});
    QCOMPARE(krv::readSeriesDocument(doc.constData(), *block).stored, 4);
    // The reader leaves the 1e999 deviation unset, so it is overwritten with infinity to exercise
    // the Infinite reason.
    block->serie[2].ekinDeviation = std::numeric_limits<float>::infinity();
    block->serie[3].ekinAverage = std::numeric_limits<float>::quiet_NaN();

    const krv::TrendChartData t = krv::trendChartData(*block, 0);
    QCOMPARE(t.seriesCount, 4);
    QList<int> epotSeries, ekinSeries;
    for (const auto &p : t.epot)
        epotSeries << p.series;
    for (const auto &p : t.ekin)
        ekinSeries << p.series;
    QCOMPARE(epotSeries, (QList<int>{1, 4}));
    QCOMPARE(ekinSeries, (QList<int>{1, 3}));
    QCOMPARE(t.ekin.at(1).name, QByteArray("C"));
    // "C" keeps its ekin mean of 90 on the trend, but without a deviation.
    QCOMPARE(t.ekin.at(1).mean, 90.0);
    QVERIFY(!t.ekin.at(1).hasDeviation);
    QStringList series;
    for (const auto &v : t.leftOut)
        series << QString::number(v.series) + QLatin1Char(' ') + describe(v);
    QCOMPARE(series, (QStringList{"2 pot mean none", "2 kin mean none", "3 pot mean nan", "3 kin dev inf",
                                  "4 kin mean nan"}));
}

// The application object is created without a GUI.
QTEST_GUILESS_MAIN(TstSeriesCharts)
#include "tst_seriescharts.moc"
