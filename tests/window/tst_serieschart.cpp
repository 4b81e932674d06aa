// The series charts as an operator uses them: opened from the series tab,
// following the selector, the energy unit and pushed series, saved as PNG
// and SVG, and odd series that must not break them.

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QXmlStreamReader>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QValueAxis>

#include <cmath>
#include <memory>

#include "krvpushclient.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "serieschartwindow.h"
#include "seriesexport.h"

// Drives MainWindow and its SeriesChartWindow through Qt Test the way an operator would, and
// checks that the charts follow the series tab, the energy unit and each series that is added.
// Helpers in the anonymous namespace build series documents as JSON text, write them to a
// temporary folder and load them with openFile. KrvTestProbe calls MainWindow::parseOneSerie
// directly, which the tests use to add one series without a network. Each test first creates
// krvtest::IsolatedSettings and then a fresh window, so settings and the export folder do not
// carry over between tests. Charts are found by the objectName of their series, and the numbers
// are compared with the text of the series tab's labels.
class KrvTestProbe
{
public:
    static bool push(MainWindow &w, const QByteArray &doc) { return w.parseOneSerie(doc.constData()); }
};

namespace {

template <typename T>
T *widget(QWidget &w, const char *name)
{
    // findChild searches recursively by object name, so any widget under the window can be
    // reached.
    T *found = w.findChild<T *>(QLatin1String(name));
    // qFatal aborts the whole test run instead of failing one case, since a missing widget means
    // the UI no longer matches these tests.
    if (!found)
        qFatal("widget %s missing", name);
    return found;
}

QString labelText(QWidget &w, const QString &name) { return widget<QLabel>(w, qPrintable(name))->text(); }

std::unique_ptr<MainWindow> makeWindow()
{
    // The device endpoint points at a closed loopback port, so local tests run without any
    // instrument answering.
    auto w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    // Switch to the series tab first, as the operator would, before the chart button on it is
    // used.
    widget<QTabWidget>(*w, "tabWidget")->setCurrentWidget(widget<QWidget>(*w, "tab_serie"));
    return w;
}

// Probes are (epota, ekina) texts.
QByteArray seriesObject(const QByteArray &name, int nbprobes, const QList<QPair<QByteArray, QByteArray>> &probes,
                        const QByteArray &averages = "\"epotav\":\"215.5\",\"ekinav\":\"101.25\",\"epotdev\":\"6.5\","
                                                     "\"ekindev\":\"3.25\"")
{
    // Probes are joined with a comma before every entry except the first, giving a valid JSON
    // array; an empty list gives "[]".
    QByteArray probex;
    for (const auto &p : probes)
        probex += QByteArray(probex.isEmpty() ? "" : ",") + "{\"epota\":\"" + p.first + "\",\"ekina\":\"" + p.second + "\"}";
    // nbprobes is written separately from the probe array, so a test can declare more or fewer
    // measurements than it lists.
    return "{\"name\":\"" + name + "\",\"date\":\"14.03.2024\",\"time\":\"09:12\",\"mb\":1,\"pressP\":4000,"
           + averages + ",\"nbprobes\":" + QByteArray::number(nbprobes) + ",\"probex\":[" + probex + "]}";
}

QList<QPair<QByteArray, QByteArray>> probes(int count, int epot, int ekin)
{
    // Values are texts with fixed decimals, e.g. probes(10, 205, 96) gives ("205.4","96.6"),
    // ("207.4","97.6") and so on: epot rises by 2 and ekin by 1 per measurement.
    QList<QPair<QByteArray, QByteArray>> out;
    for (int j = 0; j < count; ++j)
        out.append({QByteArray::number(epot + 2 * j) + ".4", QByteArray::number(ekin + j) + ".6"});
    return out;
}

QByteArray document(const QList<QByteArray> &series, int unitE = 0)
{
    QByteArray list;
    for (const QByteArray &s : series)
        list += QByteArray(list.isEmpty() ? "" : ",") + s;
    // unitE chooses the document's energy unit; the other unit indices stay at 0.
    return "{\"series\":\"KRV2023\",\"unitE\":" + QByteArray::number(unitE) + ",\"unitT\":0,\"unitP\":0,\"seriex\":["
           + list + "]}";
}

// Ten, ten and five measurements.
QByteArray threeSeries()
{
    // For Zwei and Drei the given averages and deviations match their probes: 300.4 + 2j over ten
    // values has mean 309.4 and sample deviation about 6.1, and 140.6 + j has mean 145.1 and
    // deviation 3.03. Eins uses the default averages.
    return document({seriesObject("Eins", 10, probes(10, 205, 96)),
                     seriesObject("Zwei", 10, probes(10, 300, 140),
                                  "\"epotav\":\"309.4\",\"ekinav\":\"145.1\",\"epotdev\":\"6.1\",\"ekindev\":\"3.03\""),
                     seriesObject("Drei", 5, probes(5, 500, 40),
                                  "\"epotav\":\"504.4\",\"ekinav\":\"42.6\",\"epotdev\":\"3.16\",\"ekindev\":\"1.58\"")});
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write also counts as failure, so a test never loads a truncated document.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

SeriesChartWindow *openCharts(MainWindow &w)
{
    // The chart window is looked up only after the click and must be visible, so this also checks
    // that the button shows it.
    widget<QPushButton>(w, "pushButtonSeriesChart")->click();
    auto *charts = w.findChild<SeriesChartWindow *>();
    if (!charts || !charts->isVisible())
        qFatal("chart window not shown");
    return charts;
}

template <typename T>
T *seriesNamed(QChart *chart, const QString &name)
{
    // Returns the first series with that name; qobject_cast gives nullptr when that series has
    // another type.
    const auto all = chart->series();
    for (QAbstractSeries *s : all) {
        if (s->objectName() == name)
            return qobject_cast<T *>(s);
    }
    return nullptr;
}

template <typename T>
int countNamed(QChart *chart, const QString &name)
{
    int n = 0;
    const auto all = chart->series();
    for (QAbstractSeries *s : all)
        n += s->objectName() == name && qobject_cast<T *>(s) ? 1 : 0;
    return n;
}

// Compares at zero decimals, the precision the series tab's labels show, so 309.4 and "309" agree.
QString text0(double v) { return QString::fromLatin1(krv::fixedText(v, 0)); }

QString chartTitle(SeriesChartWindow *c, SeriesChartWindow::Chart which) { return c->chart(which)->title(); }

QString valueAxisTitle(QChart *chart)
{
    const auto axes = chart->axes(Qt::Vertical);
    // Only the first vertical axis is read; a chart without one yields an empty title.
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

} // namespace

class TstSeriesChart : public QObject
{
    Q_OBJECT

private slots:
    void measurementsMatchSeriesTab_data();
    void measurementsMatchSeriesTab();
    void unitChangeRedrawsShownSeries_data();
    void unitChangeRedrawsShownSeries();
    void trendGrowsWithPushedSeries();
    void trendGrowsInRemoteMode();
    void exportPicture_data();
    void exportPicture();
    void exportThroughDialog();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void oddSeries_data();
    void oddSeries();
    void nothingLoaded();
    void trendNamesTwelveSeries();
};

// The chart of the shown series carries the numbers of the series tab's
// labels: one point per filled row, mean and band from the average and
// deviation labels, the unit of the unit caption.
void TstSeriesChart::measurementsMatchSeriesTab_data()
{
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    // The rows cover each of the three energy unit indices and a series with five measurements.
    QTest::newRow("first, J/m²") << 1 << 0 << "Eins" << 10;
    QTest::newRow("second, mft-lb/in²") << 2 << 1 << "Zwei" << 10;
    QTest::newRow("five measurements, mJ/in²") << 3 << 2 << "Drei" << 5;
}

void TstSeriesChart::measurementsMatchSeriesTab()
{
    QFETCH(int, series);
    QFETCH(int, unitIndex);
    QFETCH(QString, name);
    QFETCH(int, points);

    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    SeriesChartWindow *charts = openCharts(*w);
    // QTRY_ waits until the chart window has taken in the loaded file; the first series is shown
    // before the selector is moved.
    QTRY_COMPARE(charts->measurementData().name, QByteArray("Eins"));

    // The operator picks a unit on the configuration tab, then a series.
    widget<QComboBox>(*w, "comboBox_unitEnergy")->setCurrentIndex(unitIndex);
    // The unit must have reached the chart before the series changes, so the later checks use the
    // chosen unit.
    QTRY_COMPARE(charts->measurementData().unitE, unitIndex);
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(series);
    // The title names the series, the count of loaded series and the series' date and time from
    // the document.
    QTRY_COMPARE(chartTitle(charts, SeriesChartWindow::Measurements), QStringLiteral("Serie %1 von 3: %2 (14.03.2024 09:12)").arg(series).arg(name));

    QChart *chart = charts->chart(SeriesChartWindow::Measurements);
    QVERIFY2(valueAxisTitle(chart).contains(krv::energyUnitCaption(unitIndex)), qPrintable(valueAxisTitle(chart)));
    for (const char *energy : {"Epot", "Ekin"}) {
        const QString prefix = QString::fromLatin1(energy).toLower();
        auto *scatter = seriesNamed<QScatterSeries>(chart, prefix + QStringLiteral("Points"));
        QVERIFY(scatter);
        QCOMPARE(scatter->count(), points);
        // The tab has ten rows per energy, label_Epot_2 to label_Epot_11; rows past the point
        // count must be empty, which checks that no stale values remain.
        for (int j = 0; j < 10; ++j) {
            const QString label = labelText(*w, QStringLiteral("label_%1_%2").arg(QLatin1String(energy)).arg(j + 2));
            if (j < points) {
                // Measurement j is drawn at x = j + 1, so the first point sits at 1.
                QCOMPARE(scatter->at(j).x(), double(j + 1));
                QCOMPARE(text0(scatter->at(j).y()), label);
            } else {
                QCOMPARE(label, QString());
            }
        }
        auto *mean = seriesNamed<QLineSeries>(chart, prefix + QStringLiteral("Mean"));
        QVERIFY(mean);
        QCOMPARE(text0(mean->at(0).y()), labelText(*w, QStringLiteral("label_%1Av_2").arg(QLatin1String(energy))));
        auto *band = seriesNamed<QAreaSeries>(chart, prefix + QStringLiteral("Band"));
        QVERIFY(band);
        const double up = band->upperSeries()->at(0).y(), low = band->lowerSeries()->at(0).y();
        // The band's half width above the mean must show the deviation label's text.
        QCOMPARE(text0(up - mean->at(0).y()), labelText(*w, QStringLiteral("label_%1Dev_2").arg(QLatin1String(energy))));
        // The band must be symmetric around the mean, as a mean ± deviation band.
        QCOMPARE(up - mean->at(0).y(), mean->at(0).y() - low);
    }
}

// A unit chosen on the configuration tab shows on the series tab at once:
// the captions over the columns, the numbers under them and the chart of the
// shown series agree without the operator browsing to another series.
void TstSeriesChart::unitChangeRedrawsShownSeries_data()
{
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("ekinAverage");
    QTest::addColumn<QString>("epotAverage");
    QTest::addColumn<QString>("ekinFirst");
    // The expected numbers are series Zwei in each unit. For mJ/in², ekin 145.1 J/m² × 0.64516 ≈
    // 93.6 gives "94", and the first ekin value 140.6 gives about 90.7, so "91".
    QTest::newRow("J/m²") << 0 << "[J/m²]" << "145" << "309" << "141";
    QTest::newRow("mft-lb/in²") << 1 << "[mft-lb/in²]" << "69" << "147" << "67";
    QTest::newRow("mJ/in²") << 2 << "[mJ/in²]" << "94" << "200" << "91";
}

void TstSeriesChart::unitChangeRedrawsShownSeries()
{
    QFETCH(int, unitIndex);
    QFETCH(QString, caption);
    QFETCH(QString, ekinAverage);
    QFETCH(QString, epotAverage);
    QFETCH(QString, ekinFirst);

    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(2);
    SeriesChartWindow *charts = openCharts(*w);
    QTRY_COMPARE(charts->measurementData().name, QByteArray("Zwei"));

    // From another unit first, so that every row is a change.
    auto *unit = widget<QComboBox>(*w, "comboBox_unitEnergy");
    // QComboBox only signals when its index changes, so stepping to the next index first, e.g. 0
    // before 2, makes every row a real change, including index 0.
    unit->setCurrentIndex((unitIndex + 1) % 3);
    unit->setCurrentIndex(unitIndex);
    // The unit change must leave the shown series alone, with no browsing to another series.
    QCOMPARE(widget<QSpinBox>(*w, "spinBoxSerie")->value(), 2);
    QCOMPARE(labelText(*w, "label_ekin"), caption);
    QCOMPARE(labelText(*w, "label_epot"), caption);
    QCOMPARE(labelText(*w, "label_EkinAv_2"), ekinAverage);
    QCOMPARE(labelText(*w, "label_EpotAv_2"), epotAverage);
    QCOMPARE(labelText(*w, "label_Ekin_2"), ekinFirst);

    QTRY_COMPARE(charts->measurementData().unitE, unitIndex);
    QChart *chart = charts->chart(SeriesChartWindow::Measurements);
    // QTRY_ here because the chart may redraw after the labels have changed.
    QTRY_VERIFY2(valueAxisTitle(chart).contains(caption), qPrintable(valueAxisTitle(chart)));
    auto *mean = seriesNamed<QLineSeries>(chart, QStringLiteral("ekinMean"));
    QVERIFY(mean);
    QCOMPARE(text0(mean->at(0).y()), ekinAverage);
    auto *points = seriesNamed<QScatterSeries>(chart, QStringLiteral("ekinPoints"));
    QVERIFY(points);
    QCOMPARE(text0(points->at(0).y()), ekinFirst);
}

// One trend point per loaded series, and one more for every pushed series;
// the name of a series comes up when the pointer rests on its point.
void TstSeriesChart::trendGrowsWithPushedSeries()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    SeriesChartWindow *charts = openCharts(*w);
    QChart *trend = charts->chart(SeriesChartWindow::Trend);
    // The trend counts every loaded series, one point per series on each energy.
    QTRY_COMPARE(charts->trendData().seriesCount, 3);
    auto *points = seriesNamed<QScatterSeries>(trend, QStringLiteral("epotTrendPoints"));
    QVERIFY(points);
    QCOMPARE(points->count(), 3);
    // Series 2 sits at x = 2 with its epot mean, 309.4, from the document.
    QCOMPARE(points->at(1), QPointF(2, 309.4f));
    QCOMPARE(countNamed<QLineSeries>(trend, QStringLiteral("ekinErrorBar")), 3);
    // The series shown on the series tab is ringed: both of its means.
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(2);
    // The ring holds the epot and the ekin mean of the shown series, both at that series' x.
    QTRY_COMPARE(seriesNamed<QScatterSeries>(trend, QStringLiteral("currentSeries"))->points(),
                 (QList<QPointF>{QPointF(2, 309.4f), QPointF(2, 145.1f)}));

    for (int i = 4; i <= 5; ++i) {
        const QByteArray name = "Push" + QByteArray::number(i);
        // Each added series has five measurements; its epot values start at 250 + i.
        QVERIFY(KrvTestProbe::push(*w, document({seriesObject(name, 5, probes(5, 250 + i, 99))})));
        QTRY_COMPARE(charts->trendData().seriesCount, i);
        points = seriesNamed<QScatterSeries>(trend, QStringLiteral("epotTrendPoints"));
        QCOMPARE(points->count(), i);
        QCOMPARE(points->at(i - 1).x(), double(i));
        // The added series becomes the shown one, so the title reads "Serie i von i".
        QCOMPARE(chartTitle(charts, SeriesChartWindow::Measurements), QStringLiteral("Serie %1 von %1: %2 (14.03.2024 09:12)").arg(i).arg(QString::fromLatin1(name)));
        // The ring moves with the shown series to the newest point.
        QCOMPARE(seriesNamed<QScatterSeries>(trend, QStringLiteral("currentSeries"))->at(0).x(), double(i));
    }
    auto *axis = qobject_cast<QCategoryAxis *>(trend->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    // Each category label is the series number followed by its name.
    QCOMPARE(axis->categoriesLabels(), (QStringList{"1 Eins", "2 Zwei", "3 Drei", "4 Push4", "5 Push5"}));

    auto *kin = seriesNamed<QScatterSeries>(trend, QStringLiteral("ekinTrendPoints"));
    // Emitting hovered stands in for the pointer resting on point 4; Push4 carries the default
    // averages, so ekinav 101.25 and ekindev 3.25 give "101 ± 3" in J/m².
    emit kin->hovered(kin->at(3), true);
    const QString hover = labelText(*charts, QStringLiteral("labelTrendHover"));
    QVERIFY2(hover.contains(QStringLiteral("Serie 4: Push4")) && hover.contains(QStringLiteral("101 ± 3 J/m²")), qPrintable(hover));
}

// Remote mode against the simulator: every series the instrument pushes
// adds its point to the open trend.
void TstSeriesChart::trendGrowsInRemoteMode()
{
    // Each wait on the simulator is bounded to ten seconds.
    constexpr int kBoundMs = 10000;
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    QVERIFY(sim.start());
    KrvPushClient push;
    quint16 pushPort = 0;
    {
        // Binding port 0 on all addresses gets a port that is free right now; the probe server
        // closes at the end of the block so the window can listen there.
        QTcpServer probe;  // a port free on every address, where the window listens
        QVERIFY(probe.listen(QHostAddress::Any, 0));
        pushPort = probe.serverPort();
    }
    push.setPushPort(pushPort);
    push.attach(&sim);
    KrvEndpoints e = krvtest::loopbackEndpoints(sim.devicePort());
    e.pushPort = pushPort;
    MainWindow w(nullptr, e);
    QVERIFY(krvtest::waitForStartup(w));
    SeriesChartWindow *charts = openCharts(w);
    // In remote mode nothing is loaded yet, so the trend starts empty.
    QCOMPARE(charts->trendData().seriesCount, 0);

    QSignalSpy ready(&push, &KrvPushClient::ready);
    widget<QPushButton>(w, "pushButtonSetRemote")->click();
    // The client may already be ready before the spy exists, so isReady is checked before waiting
    // for the signal.
    QVERIFY(push.isReady() || ready.wait(kBoundMs));
    for (int i = 1; i <= 3; ++i) {
        // The spy is made before each push, so a fast seriesPushed is not missed.
        QSignalSpy done(&push, &KrvPushClient::seriesPushed);
        push.pushSeries(KrvPushClient::sampleOneSerie(i, "Lauf " + QByteArray::number(i)));
        QVERIFY(done.wait(kBoundMs));
        QTRY_COMPARE(charts->trendData().seriesCount, i);
        QCOMPARE(seriesNamed<QScatterSeries>(charts->chart(SeriesChartWindow::Trend), QStringLiteral("epotTrendPoints"))->count(), i);
        QCOMPARE(charts->trendData().epot.last().name, "Lauf " + QByteArray::number(i));
        // Each pushed series also becomes the shown one on the measurements chart.
        QCOMPARE(charts->measurementData().series, i);
    }
}

void TstSeriesChart::exportPicture_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // "expected" is text that the picture must hold: the title of the measurements chart, or for
    // the trend the title or an axis label.
    QTest::newRow("measurements png") << int(SeriesChartWindow::Measurements) << "m.png" << "Serie 2 von 3: Zwei";
    QTest::newRow("measurements svg") << int(SeriesChartWindow::Measurements) << "m.svg" << "Serie 2 von 3: Zwei";
    // The upper-case suffix reaches the PNG branch below, since only ".svg" selects SVG there.
    QTest::newRow("trend png") << int(SeriesChartWindow::Trend) << "t.PNG" << "Trend der Mittelwerte über 3 Serien";
    QTest::newRow("trend svg") << int(SeriesChartWindow::Trend) << "t.svg" << "2 Zwei";
}

// Pictures load back, have the export size, and carry the series name and
// the unit: the PNG in its text chunks and its pixels, the SVG as text.
void TstSeriesChart::exportPicture()
{
    QFETCH(int, which);
    QFETCH(QString, file);
    QFETCH(QString, expected);

    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    // The document is switched to unit index 2, so each picture must name mJ/in².
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries().replace("\"unitE\":0", "\"unitE\":2"))));
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(2);
    SeriesChartWindow *charts = openCharts(*w);
    QTRY_COMPARE(charts->measurementData().series, 2);

    const QString path = data.filePath(file);
    QString why;
    // why receives the reason on failure and is printed with the failed check.
    QVERIFY2(charts->exportChart(SeriesChartWindow::Chart(which), path, &why), qPrintable(why));
    if (file.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // The SVG view box has the same 1200 × 800 export size as the PNG.
        QCOMPARE(svg.viewBoxF(), QRectF(0, 0, 1200, 800));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(text.contains(QStringLiteral("mJ/in²")));
        // Rendered back, the picture is not blank.
        QImage back(600, 400, QImage::Format_ARGB32);
        back.fill(Qt::white);
        QPainter p(&back);
        svg.render(&p);
        p.end();
        int drawn = 0;
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                drawn += back.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY2(drawn > back.width() * back.height() / 50, qPrintable(QString::number(drawn)));
    } else {
        QImage image(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(1200, 800));
        // The title and unit are read back from the PNG's text entries, not only from its pixels.
        QVERIFY2(image.text(QStringLiteral("Title")).contains(expected), qPrintable(image.text(QStringLiteral("Title"))));
        QVERIFY(image.text(QStringLiteral("Description")).contains(QStringLiteral("mJ/in²")));
        // The potential energies' blue is in the picture.
        bool blue = false;
        for (int y = 0; y < image.height() && !blue; ++y)
            for (int x = 0; x < image.width() && !blue; ++x)
                blue = image.pixelColor(x, y) == QColor(31, 90, 153);
        QVERIFY(blue);
    }
}

// The buttons export the chart of the current page through a save dialog
// that starts in the export folder; a cancelled dialog writes nothing.
void TstSeriesChart::exportThroughDialog()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    SeriesChartWindow *charts = openCharts(*w);
    // The tab index is set from the Chart enum, so the trend page is current and its chart is the
    // one exported.
    widget<QTabWidget>(*charts, "tabWidgetSeriesCharts")->setCurrentIndex(SeriesChartWindow::Trend);

    // A cancelled dialog must leave the export folder empty.
    krvtest::cancelNextDialog();
    widget<QPushButton>(*charts, "pushButtonChartSvg")->click();
    QVERIFY(QDir(settings.exportDir()).entryList(QDir::Files).isEmpty());

    // The name is typed without a suffix; the SVG button must add ".svg".
    const QString path = QDir(settings.exportDir()).filePath(QStringLiteral("trend"));  // no suffix typed
    krvtest::acceptNextFileDialog(path);
    widget<QPushButton>(*charts, "pushButtonChartSvg")->click();
    QVERIFY(QSvgRenderer(path + QStringLiteral(".svg")).isValid());
    // The export label reports the written file by its name.
    QVERIFY2(labelText(*charts, QStringLiteral("labelChartExport")).contains(QStringLiteral("trend.svg")),
             qPrintable(labelText(*charts, QStringLiteral("labelChartExport"))));

    // A folder that does not exist makes exportChart fail, fill in a reason and create no file.
    const QString blocked = data.filePath(QStringLiteral("no/such/folder/m.png"));
    QString why;
    QVERIFY(!charts->exportChart(SeriesChartWindow::Measurements, blocked, &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(!QFile::exists(blocked));
}

// The save dialog knows the picture's suffix: a name typed without it that
// meets an existing picture gets the dialog's question before anything is
// replaced, and answering no leaves the picture as it was.
void TstSeriesChart::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("svg");
    QTest::newRow("png") << false;
    QTest::newRow("svg") << true;
}

void TstSeriesChart::exportAsksBeforeReplacing()
{
    QFETCH(bool, svg);
    const QString suffix = svg ? QStringLiteral("svg") : QStringLiteral("png");
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    SeriesChartWindow *charts = openCharts(*w);
    // A file with the name the dialog will produce is placed in the export folder beforehand, so
    // the dialog has something to replace.
    const QString existing = QDir(settings.exportDir()).filePath(QStringLiteral("report.") + suffix);
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }

    // The placeholder stays if no dialog ever opens, and the comparison then shows that.
    QString defaultSuffix = QStringLiteral("<no dialog>");
    QString question;
    krvtest::onNextModal([&](QWidget *modal) {
        auto *fd = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(fd, "expected a file dialog");
        defaultSuffix = fd->defaultSuffix();
        // The dialog must keep its overwrite question switched on.
        QVERIFY(!fd->testOption(QFileDialog::DontConfirmOverwrite));
        // The question comes from inside the dialog's accept: answer it no,
        // then leave the dialog.
        auto *timer = new QTimer(fd);
        // The question opens inside accept() in a nested event loop, so a timer polls every 10 ms
        // for the message box instead of waiting for accept to return.
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, fd, [&question, fd, timer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer->stop();
            question = box->text();
            box->button(QMessageBox::No)->click();
            // Rejecting is queued, so it runs after the message box has closed and the dialog is
            // back in control.
            QTimer::singleShot(0, fd, &QDialog::reject);
        });
        timer->start();
        // A fallback reject after twenty seconds keeps the test from hanging if no question
        // appears.
        QTimer::singleShot(20000, fd, &QDialog::reject);   // no question: do not hang
        // Typing "report" without a suffix makes the dialog add its default suffix and meet the
        // existing file.
        fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("report"));
        // accept() is protected in QFileDialog; the cast calls the public QDialog::accept, which
        // still dispatches to the file dialog's override.
        static_cast<QDialog *>(fd)->accept();
    });
    widget<QPushButton>(*charts, svg ? "pushButtonChartSvg" : "pushButtonChartPng")->click();

    QCOMPARE(defaultSuffix, suffix);
    QVERIFY2(question.contains(QStringLiteral("report.") + suffix), qPrintable(question));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Answering no must leave the old bytes untouched.
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

// Odd series show their valid values only and name what was left out.
void TstSeriesChart::oddSeries_data()
{
    QTest::addColumn<QByteArray>("serie");
    QTest::addColumn<int>("epotPoints");
    QTest::addColumn<int>("ekinPoints");
    QTest::addColumn<QStringList>("note");

    // Beyond the float range a value is not set: no number to draw.
    QTest::newRow("values beyond the float range")
        << seriesObject("Inf", 3, {{"210", "100"}, {"1e999", "101"}, {"212", "-1e400"}}) << 2 << 2
        << QStringList{"Messung 2, Energie pot.: keine Zahl", "Messung 3, Energie kin.: keine Zahl"};
    QTest::newRow("mean and deviation beyond the float range")
        << seriesObject("InfAv", 2, probes(2, 200, 100), "\"epotav\":\"1e999\",\"ekinav\":\"101\",\"epotdev\":\"1\","
                                                         "\"ekindev\":\"1e999\"")
        << 2 << 2 << QStringList{"Mittelwert, Energie pot.: keine Zahl", "Standardabweichung, Energie kin.: keine Zahl"};
    // With zero measurements there is nothing to average, and the note says so.
    QTest::newRow("no measurements") << seriesObject("Leer", 0, {}) << 0 << 0
                                     << QStringList{"Mittelwert, Energie pot.: keine Messungen"};
    // Five measurements are counted but none are listed; the note names measurement 5 and sums up
    // others as "2 weitere".
    QTest::newRow("counted, not in document") << seriesObject("Ohne", 5, {}) << 0 << 0
                                              << QStringList{"Messung 5, Energie pot.: nicht gesetzt", "2 weitere"};
    // Twelve are counted but only ten are drawn, as many as the series tab has rows, and the note
    // says all measurements were drawn.
    QTest::newRow("twelve counted") << seriesObject("Zwölf", 12, probes(12, 200, 100)) << 10 << 10
                                    << QStringList{"Alle Messungen der Serie dargestellt: 10"};
}

void TstSeriesChart::oddSeries()
{
    QFETCH(QByteArray, serie);
    QFETCH(int, epotPoints);
    QFETCH(int, ekinPoints);
    QFETCH(QStringList, note);

    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    // A well-formed series comes first, so the odd one is series 2 and the trend has a normal
    // point to compare with.
    QVERIFY(w->openFile(writeFile(data, "series.jsn", document({seriesObject("Gut", 5, probes(5, 200, 100)), serie}))));
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(2);
    SeriesChartWindow *charts = openCharts(*w);
    QTRY_COMPARE(charts->measurementData().series, 2);

    QChart *chart = charts->chart(SeriesChartWindow::Measurements);
    const auto *pot = seriesNamed<QScatterSeries>(chart, QStringLiteral("epotPoints"));
    const auto *kin = seriesNamed<QScatterSeries>(chart, QStringLiteral("ekinPoints"));
    QCOMPARE(pot->count(), epotPoints);
    QCOMPARE(kin->count(), ekinPoints);
    // Every drawn value is one the series tab shows for that row.
    for (const auto *s : {pot, kin}) {
        const char *energy = s == pot ? "Epot" : "Ekin";
        for (const QPointF &p : s->points()) {
            QVERIFY(std::isfinite(p.y()));
            // A point at x uses row x + 1 of the tab, so the first point (x = 1) matches
            // label_Epot_2.
            QCOMPARE(text0(p.y()), labelText(*w, QStringLiteral("label_%1_%2").arg(QLatin1String(energy)).arg(int(p.x()) + 1)));
        }
    }
    const QString shown = labelText(*charts, QStringLiteral("labelChartLeftOut"));
    for (const QString &part : note)
        QVERIFY2(shown.contains(part), qPrintable(shown));
    for (QAbstractAxis *axis : chart->axes()) {
        auto *value = qobject_cast<QValueAxis *>(axis);
        // Value axes must keep finite bounds even when values overflow.
        QVERIFY(!value || (std::isfinite(value->min()) && std::isfinite(value->max())));
    }

    // The series is left out of the trend where its mean cannot be drawn.
    QTRY_COMPARE(charts->trendData().seriesCount, 2);
    const QString trendNote = labelText(*charts, QStringLiteral("labelTrendLeftOut"));
    // Rows whose first note starts with "Mittelwert" are the ones whose epot mean cannot be drawn;
    // those give one trend point instead of two.
    const bool meanDrawn = !note.first().startsWith(QLatin1String("Mittelwert"));
    QCOMPARE(seriesNamed<QScatterSeries>(charts->chart(SeriesChartWindow::Trend), QStringLiteral("epotTrendPoints"))->count(),
             meanDrawn ? 2 : 1);
    // The trend's note names series 2 when its mean is left out, or when the first note is about
    // the deviation.
    QCOMPARE(trendNote.contains(QStringLiteral("Serie 2 (")), !meanDrawn || note.first().startsWith(QLatin1String("Standard")));

    QString why;
    // An odd series must still export as a picture that loads back.
    QVERIFY2(charts->exportChart(SeriesChartWindow::Measurements, data.filePath(QStringLiteral("odd.png")), &why), qPrintable(why));
    QVERIFY(!QImage(data.filePath(QStringLiteral("odd.png"))).isNull());
}

// Before anything is loaded the charts say so, and still export.
void TstSeriesChart::nothingLoaded()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    SeriesChartWindow *charts = openCharts(*w);
    // With nothing loaded, both charts show the empty-state title and keep their empty point
    // series, but no mean line.
    QCOMPARE(chartTitle(charts, SeriesChartWindow::Measurements), QStringLiteral("Keine Serien geladen"));
    QCOMPARE(chartTitle(charts, SeriesChartWindow::Trend), QStringLiteral("Keine Serien geladen"));
    QVERIFY(labelText(*charts, QStringLiteral("labelChartLeftOut")).startsWith(QStringLiteral("Keine Serien geladen.")));
    QCOMPARE(seriesNamed<QScatterSeries>(charts->chart(SeriesChartWindow::Measurements), QStringLiteral("epotPoints"))->count(), 0);
    QVERIFY(!seriesNamed<QLineSeries>(charts->chart(SeriesChartWindow::Measurements), QStringLiteral("epotMean")));
    QCOMPARE(seriesNamed<QScatterSeries>(charts->chart(SeriesChartWindow::Trend), QStringLiteral("ekinTrendPoints"))->count(), 0);
    for (const QString &name : {QStringLiteral("none.png"), QStringLiteral("none.svg")}) {
        // Both PNG and SVG exports of the empty trend must still write a non-empty file.
        QVERIFY(charts->exportChart(SeriesChartWindow::Trend, data.filePath(name)));
        QVERIFY(QFileInfo(data.filePath(name)).size() > 0);
    }

    // A document without series keeps it so; the first pushed series fills both charts.
    QVERIFY(w->openFile(writeFile(data, "empty.jsn", document({}))));
    QTRY_COMPARE(chartTitle(charts, SeriesChartWindow::Trend), QStringLiteral("Keine Serien geladen"));
    QVERIFY(KrvTestProbe::push(*w, document({seriesObject("Erste", 5, probes(5, 220, 90))})));
    QTRY_COMPARE(chartTitle(charts, SeriesChartWindow::Measurements), QStringLiteral("Serie 1 von 1: Erste (14.03.2024 09:12)"));
    QCOMPARE(charts->trendData().epot.size(), 1);
}

// Twelve series with names of some length: the saved trend names each of
// them whole on its axis.
void TstSeriesChart::trendNamesTwelveSeries()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    QList<QByteArray> series;
    QStringList labels;
    for (int i = 1; i <= 12; ++i) {
        // The names are long, e.g. "12 Serie Klebeband", and the axis shows them as "12 12 Serie
        // Klebeband".
        const QByteArray name = QByteArray::number(i) + " Serie Klebeband";
        series << seriesObject(name, 5, probes(5, 200 + i, 90));
        labels << QStringLiteral("%1 %2").arg(i).arg(QString::fromLatin1(name));
    }
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "twelve.jsn", document(series))));
    SeriesChartWindow *charts = openCharts(*w);
    QTRY_COMPARE(charts->trendData().seriesCount, 12);
    const QString path = data.filePath(QStringLiteral("trend.svg"));
    QVERIFY(charts->exportChart(SeriesChartWindow::Trend, path));
    QFile svg(path);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // The texts drawn, as the picture holds them.
    QStringList drawn;
    QXmlStreamReader xml(&svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            drawn << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    QVERIFY(!xml.hasError());
    for (const QString &label : labels)
        QVERIFY2(drawn.contains(label), qPrintable(label + QStringLiteral(" not in: ") + drawn.join(QStringLiteral(" | "))));
    for (const QString &text : drawn)
        QVERIFY2(!text.contains(QChar(0x2026)) && !text.contains(QStringLiteral("...")), qPrintable(text));
}

QTEST_MAIN(TstSeriesChart)
#include "tst_serieschart.moc"
