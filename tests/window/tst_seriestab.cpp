// The series tab driven as an operator drives it: series files opened on the
// tab, the selector, the units, the save and its directory chooser, pushed
// series with their TXT files, and documents that must not be loaded.

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include <cstring>
#include <memory>

#include "krvsimulator.h"
#include "krvtestenv.h"
#include "recordinghost.h"
#include "remotepanel.h"
#include "seriespage.h"
#include "ui_mainwindow.h"

// Gives the tests the window state its widgets do not show: the energy unit, the export folder,
// the raw series block and the push and CSV entry points.
class KrvTestProbe
{
public:
    static int unitE(MainWindow &w) { return w.m_unite; }
    static QString exportDir(MainWindow &w) { return w.m_statusPage->remote()->put_filePath; }
    static void setExportDir(MainWindow &w, const QString &dir) { w.m_statusPage->remote()->put_filePath = dir; }
    static QByteArray block(MainWindow &w)
    {
        // Copies the raw bytes of the series block. Two copies compared byte for byte show that a
        // refused load or push left the block unchanged.
        return QByteArray(reinterpret_cast<const char *>(&w.m_seriesPage->m_series), sizeof w.m_seriesPage->m_series);
    }
    // Feeds a document into the window as a pushed series.
    static bool push(MainWindow &w, const QByteArray &doc) { return w.parseOneSerie(doc.constData()); }
    static bool csv(MainWindow &w, const QString &path) { return w.seriesCreateCsv(path); }
};

namespace {

// Stops the run with the widget's name when the widget is missing, instead of crashing later on a
// null pointer.
template <typename T>
T *widget(MainWindow &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("widget %s missing", name);
    return found;
}

QString labelText(MainWindow &w, const char *name) { return widget<QLabel>(w, name)->text(); }

// Each window is built against a closed loopback port, and the series tab is made current before
// it is returned.
std::unique_ptr<MainWindow> makeWindow()
{
    auto w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    // If the start-up queries do not end, the test only warns and goes on.
    if (!krvtest::waitForStartup(*w))
        qWarning("start-up queries did not end");
    widget<QTabWidget>(*w, "tabWidget")->setCurrentWidget(widget<QWidget>(*w, "tab_serie"));
    return w;
}

// One series object; probes are (epot, ekin) pairs.
QByteArray seriesObject(const QByteArray &name, int mb, const QList<QPair<int, int>> &probes, const QByteArray &more = {})
{
    // Probes are integers here, and the averages (ekin 100, epot 200), deviations, user "Meier",
    // glue "Tesa", wcS 2 and delprobes 1 are fixed for every series.
    QByteArray probex;
    for (const auto &p : probes)
        probex += (probex.isEmpty() ? "" : ",") + QByteArray("{\"epota\":\"") + QByteArray::number(p.first)
                  + "\",\"ekina\":\"" + QByteArray::number(p.second) + "\"}";
    return "{\"name\":\"" + name + "\",\"date\":\"31.01.2024\",\"time\":\"14:05\",\"mb\":" + QByteArray::number(mb)
           + ",\"md\":1,\"pressT\":30000,\"pressP\":4000,\"temp\":\"20\",\"hum\":\"45.5\",\"ekinav\":\"100\","
             "\"epotav\":\"200\",\"ekindev\":\"3\",\"epotdev\":\"4\",\"uname\":\"Meier\",\"glue\":\"Tesa\",\"wcS\":2,"
             "\"nbprobes\":" + QByteArray::number(probes.size()) + ",\"delprobes\":1,\"probex\":[" + probex + "]" + more + "}";
}

QByteArray document(const QList<QByteArray> &series, const QByteArray &units = "\"unitE\":0,\"unitT\":0,\"unitP\":0,")
{
    QByteArray list;
    for (const QByteArray &s : series)
        list += (list.isEmpty() ? "" : ",") + s;
    return "{\"series\":\"KRV2023\"," + units + "\"nbser\":" + QByteArray::number(series.size()) + ",\"seriex\":[" + list + "]}";
}

// Measurement j has epot base + 10·j and ekin base/2 + j. For example, probes(10, 100) gives epot
// 100 to 190 and ekin 50 to 59.
QList<QPair<int, int>> probes(int count, int base)
{
    QList<QPair<int, int>> out;
    for (int j = 0; j < count; ++j)
        out.append({base + 10 * j, base / 2 + j});
    return out;
}

// Three series: ten, ten and five measurements.
QByteArray threeSeries(const QByteArray &units = "\"unitE\":0,\"unitT\":0,\"unitP\":0,")
{
    // Zwei has mb 4 and Drei mb 2. The units test relies on Zwei to show the same pressP on range
    // 4.
    return document({seriesObject("Eins", 0, probes(10, 100)), seriesObject("Zwei", 4, probes(10, 300)),
                     seriesObject("Drei", 2, {{510, 40}, {530, 41}, {505, 47}, {520, 39}, {515, 44}})},
                    units);
}

// A failed open or a short write stops the run, so no test goes on with a partly written fixture.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Answers the next directory chooser with dir. Typing the folder's name
// into the chooser can land in its parent; opening it and accepting cannot.
void chooseDirectoryInNextDialog(const QString &dir)
{
    // The handler is registered before the click because the chooser is modal.
    krvtest::onNextModal([dir](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        // Anything other than a file dialog is closed first, so the test fails instead of waiting
        // on an unexpected modal.
        if (!fd) {
            w->close();
            QFAIL("expected a directory chooser");
        }
        // The folder is set on the dialog directly rather than typed in, because a typed folder
        // name can end up choosing its parent.
        fd->setDirectory(dir);
        static_cast<QDialog *>(fd)->accept();
    });
}

// A folder that exists but cannot take a file of any name: its path leaves
// no room below the system's path limit. Everything stays inside base.
QString folderWithoutRoom(const QString &base)
{
    // Nested folders of at most 200 'd' each are added until the path reaches 4072 characters. The
    // last folder is cut so that the path ends at exactly 4072 when base is shorter than that. A
    // further "/series_YYYYMMDD_HHMMSS.csv" of 27 characters would bring it to 4099, past 4096.
    QString path = base;
    while (path.size() < 4096 - 24)
        path += QLatin1Char('/') + QString(std::min<qsizetype>(200, 4096 - 25 - path.size()), QLatin1Char('d'));
    if (!QDir().mkpath(path))
        qFatal("cannot create %s", qPrintable(path));
    return path;
}

// Lists only the plain files in dir whose names match pattern.
QStringList filesIn(const QString &dir, const QString &pattern)
{
    return QDir(dir).entryList({pattern}, QDir::Files);
}

} // namespace

class TestSeriesTab : public QObject
{
    Q_OBJECT

private slots:
    void selectorShowsChosenRecord();
    void unitsOfTheDocument_data();
    void unitsOfTheDocument();
    void moreThanHundredSeries();
    void rejectedDocumentChangesNothing_data();
    void rejectedDocumentChangesNothing();
    void browsingToUnsetNamesShowsThemEmpty();

    void saveBeforeLoad();
    void saveWritesCsv();
    void saveIntoUnwritableDirectory();
    void cancelledDialogs();

    void pushedSeries();
    void pushedSeriesKeepsItsName_data();
    void pushedSeriesKeepsItsName();
    void pushIntoFullBlock();

    void deleteAsksFirst();
    void networkLoadOfSixtyBlocks();
    void networkLoadCountsBlocksAndSeries();
    void networkLoadOfAnotherVersion();

    void pageOnBareFormShowsDocument();
};

void TestSeriesTab::selectorShowsChosenRecord()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series_a.jsn", threeSeries())));
    auto *spin = widget<QSpinBox>(*w, "spinBoxSerie");
    // The selector's maximum follows the number of series loaded.
    QCOMPARE(spin->maximum(), 3);
    QCOMPARE(spin->value(), 1);
    QCOMPARE(labelText(*w, "label_NbSer"), QStringLiteral("3"));
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("Eins"));
    // Measurement k shows in label number k+1. label_Epot_11 therefore holds Eins's tenth epot,
    // 100 + 10·9 = 190.
    QCOMPARE(labelText(*w, "label_Epot_11"), QStringLiteral("190"));
    QVERIFY(widget<QCheckBox>(*w, "checkBoxSeriesLoaded_2")->isChecked());
    // A load arms the delete button, and the armed button is painted red.
    QCOMPARE(widget<QPushButton>(*w, "pushButtonClearSeries_2")->styleSheet(),
             QStringLiteral("background-color: rgb(237, 51, 59); color: rgb(255,255,255)"));
    QVERIFY(w->statusBar()->currentMessage().startsWith(QStringLiteral("Serien von")));
    QVERIFY(w->statusBar()->currentMessage().endsWith(QStringLiteral("series_a.jsn")));

    spin->setValue(3);
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("Drei"));
    // Drei's first epot, 510, in label 2, and its fifth ekin, 44, in label 6.
    QCOMPARE(labelText(*w, "label_Epot_2"), QStringLiteral("510"));
    QCOMPARE(labelText(*w, "label_Ekin_6"), QStringLiteral("44"));
    // Drei has five measurements, so labels 7 to 11, left over from Eins, must be cleared.
    for (int row = 6; row <= 10; ++row) {
        QCOMPARE(widget<QLabel>(*w, qPrintable(QStringLiteral("label_Epot_%1").arg(row + 1)))->text(), QString());
        QCOMPARE(widget<QLabel>(*w, qPrintable(QStringLiteral("label_Ekin_%1").arg(row + 1)))->text(), QString());
    }
    // The minimum and maximum cover only Drei's five values: epot 505 to 530 and ekin 39 to 47.
    QCOMPARE(labelText(*w, "label_Min_Epot"), QStringLiteral("505"));
    QCOMPARE(labelText(*w, "label_Max_Epot"), QStringLiteral("530"));
    QCOMPARE(labelText(*w, "label_Min_Ekin"), QStringLiteral("39"));
    QCOMPARE(labelText(*w, "label_Max_Ekin"), QStringLiteral("47"));
    QCOMPARE(labelText(*w, "label_SerSchnitt"), QStringLiteral("CD"));
    QCOMPARE(labelText(*w, "label_serie_mb"), QStringLiteral("2"));
    // pressT 30000 shows as 30.
    QCOMPARE(labelText(*w, "label_SerPTime"), QStringLiteral("30"));
    QCOMPARE(labelText(*w, "label_SerHum"), QStringLiteral("45.5"));
    QCOMPARE(labelText(*w, "label_delprb"), QStringLiteral("1"));
    QCOMPARE(labelText(*w, "label_serie_user_2"), QStringLiteral("Meier"));
    // wcS 2 checks only the second of the two boxes.
    QVERIFY(widget<QCheckBox>(*w, "checkBoxWsel2")->isChecked());
    QVERIFY(!widget<QCheckBox>(*w, "checkBoxWsel1")->isChecked());
}

void TestSeriesTab::unitsOfTheDocument_data()
{
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<QString>("energyCaption");
    QTest::addColumn<QString>("pressureCaption");
    QTest::addColumn<QString>("temperatureCaption");
    QTest::addColumn<QString>("ekinAverage");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("pressureRange0");
    QTest::addColumn<QString>("pressureRange4");
    // In J, bar and °C the values show as stored. The pressure is 4.0 on both ranges.
    QTest::newRow("J bar C") << QByteArray("\"unitE\":0,\"unitT\":0,\"unitP\":0,") << "[J/m²]" << "[bar]" << "[°C]"
                             << "100" << "20.0" << "4.0" << "4.0";
    // The ekin average of 100 shows as 48 and 20 °C as 68.0 °F. The same pressP shows as 129 on
    // range 0 and 219 on range 4.
    QTest::newRow("ft psi F") << QByteArray("\"unitE\":1,\"unitT\":1,\"unitP\":1,") << "[mft-lb/in²]" << "[psi]" << "[°F]"
                              << "48" << "68.0" << "129" << "219";
    // Only the energy and pressure units change here, so the temperature stays 20.0.
    QTest::newRow("mJ kPa") << QByteArray("\"unitE\":2,\"unitT\":0,\"unitP\":2,") << "[mJ/in²]" << "[kPa]" << "[°C]"
                            << "65" << "20.0" << "890" << "1507";
}

void TestSeriesTab::unitsOfTheDocument()
{
    QFETCH(QByteArray, units);
    QFETCH(QString, energyCaption);
    QFETCH(QString, pressureCaption);
    QFETCH(QString, temperatureCaption);
    QFETCH(QString, ekinAverage);
    QFETCH(QString, temperature);
    QFETCH(QString, pressureRange0);
    QFETCH(QString, pressureRange4);
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries(units))));
    QCOMPARE(labelText(*w, "label_ekin"), energyCaption);
    QCOMPARE(labelText(*w, "label_epot"), energyCaption);
    QCOMPARE(labelText(*w, "label_seriep"), pressureCaption);
    QCOMPARE(labelText(*w, "label_tmp_2"), temperatureCaption);
    QCOMPARE(labelText(*w, "label_EkinAv_2"), ekinAverage);
    QCOMPARE(labelText(*w, "label_SerTemp"), temperature);
    QCOMPARE(labelText(*w, "label_SerPDruck"), pressureRange0);
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(2);  // same 4000 mbar on range 4
    QCOMPARE(labelText(*w, "label_SerPDruck"), pressureRange4);
}

// 120 series are offered, but only the first 100 are kept, and the status tells how many were
// dropped.
void TestSeriesTab::moreThanHundredSeries()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QList<QByteArray> many;
    for (int i = 1; i <= 120; ++i)
        many.append(seriesObject("S" + QByteArray::number(i), 0, probes(5, i)));
    QVERIFY(w->openFile(writeFile(data, "series.jsn", document(many))));
    QCOMPARE(widget<QSpinBox>(*w, "spinBoxSerie")->maximum(), 100);
    QCOMPARE(labelText(*w, "label_NbSer"), QStringLiteral("100"));
    QVERIFY2(w->statusBar()->currentMessage().contains(QStringLiteral("20 weitere Serien nicht geladen")),
             qPrintable(w->statusBar()->currentMessage()));
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(100);
    // The hundredth series shown is S100, so the series kept are the first ones, not the last.
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("S100"));
}

void TestSeriesTab::rejectedDocumentChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("loadedBefore");
    QTest::addColumn<QString>("reason");
    const QByteArray good = seriesObject("Neu", 0, probes(5, 900));
    // The text is cut off mid-object, so it fails as JSON before any field is checked.
    QTest::newRow("not JSON") << QByteArray("{\"series\":\"KRV2023\",") << true << "Fehler beim Einlesen der Daten!";
    // A missing "series" key and a numeric one give the same message.
    QTest::newRow("no series") << "{\"unitE\":1,\"seriex\":[" + good + "]}" << true << "\"series\" fehlt";
    QTest::newRow("series a number") << "{\"series\":2023,\"unitE\":1,\"seriex\":[" + good + "]}" << true
                                     << "\"series\" fehlt";
    QTest::newRow("KRV2024") << document({good}, "\"unitE\":1,").replace("KRV2023", "KRV2024") << true
                             << "Serienversion \"KRV2024\" wird nicht unterstützt!";
    // The version compare is case-sensitive.
    QTest::newRow("krv2023") << document({good}, "\"unitE\":1,").replace("KRV2023", "krv2023") << true
                             << "Serienversion \"krv2023\" wird nicht unterstützt!";
    QTest::newRow("KRV2024 on a fresh tab") << document({good}, "\"unitE\":1,").replace("KRV2023", "KRV2024") << false
                                            << "nicht unterstützt";
    // A valid document padded past 8 MiB with spaces must be refused for its size alone.
    QTest::newRow("above 8 MiB") << document({good}, "\"unitE\":1,") + QByteArray(8 * 1024 * 1024, ' ') << true
                                 << "zu groß";
}

void TestSeriesTab::rejectedDocumentChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, loadedBefore);
    QFETCH(QString, reason);
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    // A prior load in unitE 2 makes the labels and the unit differ from a fresh window, so any
    // change by the refused load would show.
    if (loadedBefore)
        QVERIFY(w->openFile(writeFile(data, "good.jsn", threeSeries("\"unitE\":2,"))));
    // The selector is moved off series 1 on a loaded tab, so a refused load that reset the
    // selector would be caught.
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(loadedBefore ? 2 : 1);

    const char *labels[] = {"label_SerName", "label_NbSer", "label_ekin", "label_EkinAv_2", "label_Epot_5"};
    QStringList before;
    for (const char *l : labels)
        before << labelText(*w, l);
    // The raw block and the unit are captured, not only the labels, so hidden changes count as
    // well.
    const QByteArray blockBefore = KrvTestProbe::block(*w);
    const int unitBefore = KrvTestProbe::unitE(*w);
    auto *loaded = widget<QCheckBox>(*w, "checkBoxSeriesLoaded_2");
    auto *clear = widget<QPushButton>(*w, "pushButtonClearSeries_2");
    const QString styleBefore = clear->styleSheet();
    auto *spin = widget<QSpinBox>(*w, "spinBoxSerie");
    const int maxBefore = spin->maximum();

    const QString path = writeFile(data, "bad_series.jsn", text);
    // openFile must report failure for each refused document.
    QVERIFY(!w->openFile(path));

    QStringList after;
    for (const char *l : labels)
        after << labelText(*w, l);
    QCOMPARE(after, before);
    // The block must be byte-identical to the one captured before the refused load.
    QVERIFY(KrvTestProbe::block(*w) == blockBefore);
    QCOMPARE(KrvTestProbe::unitE(*w), unitBefore);
    QCOMPARE(loaded->isChecked(), loadedBefore);
    QCOMPARE(clear->styleSheet(), styleBefore);
    QCOMPARE(spin->maximum(), maxBefore);
    QCOMPARE(spin->value(), loadedBefore ? 2 : 1);
    // The reason must appear in the status bar and also in the file field, together with the path
    // of the refused file.
    QVERIFY2(w->statusBar()->currentMessage().contains(reason), qPrintable(w->statusBar()->currentMessage()));
    const QString field = widget<QPlainTextEdit>(*w, "plainTextSerieFile")->toPlainText();
    QVERIFY2(field.contains(reason) && field.contains(path), qPrintable(field));

    // A good document still loads afterwards.
    QVERIFY(w->openFile(writeFile(data, "again.jsn", threeSeries())));
    QCOMPARE(labelText(*w, "label_NbSer"), QStringLiteral("3"));
    QVERIFY(loaded->isChecked());
}

// A name the instrument never set (first byte 0xFF) shows empty.
void TestSeriesTab::browsingToUnsetNamesShowsThemEmpty()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    const QByteArray named = R"({"name":"Eins","uname":"Meier","glue":"Tesa","nbprobes":0})";
    // The \xFF bytes go into the JSON strings as they are.
    const QByteArray unset = "{\"name\":\"Zwei\",\"uname\":\"\xFF\",\"glue\":\"\xFF\",\"nbprobes\":0}";
    QVERIFY(w->openFile(writeFile(data, "a.jsn", document({named, unset}))));
    QCOMPARE(labelText(*w, "label_serie_user_2"), QStringLiteral("Meier"));
    auto *spin = widget<QSpinBox>(*w, "spinBoxSerie");
    spin->setValue(2);
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("Zwei"));
    // Both the user and the glue of the unset series show empty.
    QCOMPARE(labelText(*w, "label_serie_user_2"), QString());
    QCOMPARE(labelText(*w, "label_serie_kleber"), QString());
    spin->setValue(1);
    QCOMPARE(labelText(*w, "label_serie_user_2"), QStringLiteral("Meier"));
    QCOMPARE(labelText(*w, "label_serie_kleber"), QStringLiteral("Tesa"));

    // the marker reads as an empty name: right after a load and after a
    // pushed series as well
    QVERIFY(w->openFile(writeFile(data, "b.jsn", document({unset, named}))));
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("Zwei"));
    QCOMPARE(labelText(*w, "label_serie_user_2"), QString());
    spin->setValue(2);
    // The push appends a third series to the two loaded ones and selects it.
    QVERIFY(KrvTestProbe::push(*w, document({unset})));
    QCOMPARE(spin->value(), 3);
    QCOMPARE(labelText(*w, "label_serie_kleber"), QString());

    // a pushed text above the bound is refused with a word
    const QByteArray before = KrvTestProbe::block(*w);
    // The document here is valid, but the padding beyond 8 MiB gets the push refused before the
    // block changes.
    QVERIFY(!KrvTestProbe::push(*w, document({named}) + QByteArray(8 * 1024 * 1024, ' ')));
    QVERIFY(KrvTestProbe::block(*w) == before);
    QVERIFY2(w->statusBar()->currentMessage().contains(QStringLiteral("zu groß")),
             qPrintable(w->statusBar()->currentMessage()));
}

void TestSeriesTab::saveBeforeLoad()
{
    // With nothing to save or delete the two buttons cannot be pressed:
    // no directory chooser, no question. A load arms both, a pushed series
    // alone only the save, for the delete acts on what was loaded.
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    auto *save = widget<QPushButton>(*w, "pushButtonSaveSeries");
    auto *clear = widget<QPushButton>(*w, "pushButtonClearSeries_2");
    QVERIFY(!save->isEnabled());
    QVERIFY(!clear->isEnabled());
    // A known message is set first, so any message written by the click would replace it.
    w->statusBar()->showMessage(QStringLiteral("vorher"));
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("vorher"));
    // The export folder is still the one from the isolated settings.
    QCOMPARE(KrvTestProbe::exportDir(*w), settings.exportDir());
    QVERIFY(!widget<QCheckBox>(*w, "checkBoxSeriesSaved")->isChecked());

    // After a push, save is enabled but delete stays disabled.
    QVERIFY(KrvTestProbe::push(*w, document({seriesObject("P1", 0, probes(5, 10))})));
    QVERIFY(save->isEnabled());
    QVERIFY(!clear->isEnabled());

    // A second window shows that a file load arms both buttons.
    auto v = makeWindow();
    QVERIFY(v->openFile(writeFile(data, "series.jsn", threeSeries())));
    QVERIFY(widget<QPushButton>(*v, "pushButtonSaveSeries")->isEnabled());
    QVERIFY(widget<QPushButton>(*v, "pushButtonClearSeries_2")->isEnabled());
}

void TestSeriesTab::saveWritesCsv()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data, target;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries("\"unitE\":2,\"unitT\":0,\"unitP\":0,"))));
    // The chooser is answered before the click, since the click blocks until the modal dialog
    // closes.
    chooseDirectoryInNextDialog(target.path());
    QTest::mouseClick(widget<QPushButton>(*w, "pushButtonSaveSeries"), Qt::LeftButton);

    const QStringList written = filesIn(target.path(), "series_*.csv");
    QCOMPARE(written.size(), 1);
    // The file is named series_ with an eight-digit and a six-digit stamp joined by '_'.
    QVERIFY(QRegularExpression(QStringLiteral("^series_\\d{8}_\\d{6}\\.csv$")).match(written.first()).hasMatch());
    const QString path = target.filePath(written.first());
    // After the save, the file field and the path label show the written file and its folder.
    QCOMPARE(widget<QPlainTextEdit>(*w, "plainTextSerieFile")->toPlainText(), path);
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Save File %1 written").arg(QDir::toNativeSeparators(path)));
    QVERIFY(widget<QCheckBox>(*w, "checkBoxSeriesSaved")->isChecked());
    QCOMPARE(labelText(*w, "label_path"), target.path());

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Four header lines, then per series an MW row, a deviation row and one row per measurement,
    // plus the empty piece left after the final line break.
    QCOMPARE(lines.size(), 4 + (2 + 10) + (2 + 10) + (2 + 5) + 1);
    // The serial number prints as "?" because no instrument has reported one.
    QCOMPARE(lines.at(0), QByteArray("Serien Nr KRV:; ; ;?;\r"));
    QCOMPARE(lines.at(3), QByteArray(" ;[mJ/in²];[mJ/in²]; ; ; ; ; ;[bar];[s];[C];[%]; ; ; ; ; ; ;\r"));
    // In mJ/in² the epot average of 200 J/m² prints as 129 and the ekin average of 100 as 65.
    // Decimals use commas: 4,0, 20,0 and 45,5.
    QCOMPARE(lines.at(4), QByteArray("1 MW;129;65;Eins;31.01.2024;14:05;Tesa;Meier;4,0;30;20,0;45,5;0;CD;;;;\r"));
    QCOMPARE(lines.at(34), QByteArray("3E;332;28;\r"));

    // A cancelled open dialog does nothing, not even uncheck "gespeichert".
    krvtest::cancelNextDialog();
    // This button opens the file dialog, which the line above cancels.
    QTest::mouseClick(widget<QPushButton>(*w, "pushButtonGetSeries_3"), Qt::LeftButton);
    QVERIFY(widget<QCheckBox>(*w, "checkBoxSeriesSaved")->isChecked());
}

void TestSeriesTab::saveIntoUnwritableDirectory()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    // The chooser accepts this folder, but the CSV cannot be created in it.
    const QString full = folderWithoutRoom(data.path());
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    chooseDirectoryInNextDialog(full);
    QTest::mouseClick(widget<QPushButton>(*w, "pushButtonSaveSeries"), Qt::LeftButton);
    // The chosen folder is kept as the export folder even though the write failed.
    QCOMPARE(KrvTestProbe::exportDir(*w), full);
    QVERIFY2(w->statusBar()->currentMessage().contains(QStringLiteral("konnte nicht geschrieben werden")),
             qPrintable(w->statusBar()->currentMessage()));
    QVERIFY(!widget<QCheckBox>(*w, "checkBoxSeriesSaved")->isChecked());
    // The file field must not name a series_ file that was never written.
    QVERIFY(!widget<QPlainTextEdit>(*w, "plainTextSerieFile")->toPlainText().contains(QStringLiteral("series_")));
}

void TestSeriesTab::cancelledDialogs()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    // The export folder before the save is the one from the isolated settings.
    const QString exportBefore = KrvTestProbe::exportDir(*w);
    QCOMPARE(exportBefore, settings.exportDir());
    const QString labelBefore = labelText(*w, "label_path");
    w->statusBar()->showMessage(QStringLiteral("vorher"));

    // A cancelled chooser must not write anywhere: not in the export folder, not at the root and
    // not in the working folder.
    krvtest::cancelNextDialog();
    QTest::mouseClick(widget<QPushButton>(*w, "pushButtonSaveSeries"), Qt::LeftButton);
    QCOMPARE(KrvTestProbe::exportDir(*w), exportBefore);
    QCOMPARE(labelText(*w, "label_path"), labelBefore);
    QVERIFY(!widget<QCheckBox>(*w, "checkBoxSeriesSaved")->isChecked());
    // The export folder, the root and the working folder are each checked for a stray series_
    // file.
    QVERIFY(filesIn(settings.exportDir(), "series_*").isEmpty());
    QVERIFY(filesIn(QStringLiteral("/"), "series_*").isEmpty());
    QVERIFY(filesIn(QDir::currentPath(), "series_*").isEmpty());
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("vorher"));

    krvtest::cancelNextDialog();
    // A cancelled open dialog leaves the loaded series and the status message as they were.
    QTest::mouseClick(widget<QPushButton>(*w, "pushButtonGetSeries_3"), Qt::LeftButton);
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("vorher"));
    QCOMPARE(labelText(*w, "label_NbSer"), QStringLiteral("3"));
}

void TestSeriesTab::pushedSeries()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QVERIFY(w->openFile(writeFile(data, "series.jsn", threeSeries())));
    w->statusBar()->showMessage(QStringLiteral("vorher"));
    auto *spin = widget<QSpinBox>(*w, "spinBoxSerie");

    // The pushed document's unitE 2 switches the shown units, so the ekin average of 100 shows as
    // 65 mJ/in².
    QVERIFY(KrvTestProbe::push(*w, document({seriesObject("P1", 0, probes(5, 10))}, "\"unitE\":2,")));
    QCOMPARE(spin->value(), 4);
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("P1"));
    // The caption changes together with the value.
    QCOMPARE(labelText(*w, "label_ekin"), QStringLiteral("[mJ/in²]"));
    QCOMPARE(labelText(*w, "label_EkinAv_2"), QStringLiteral("65"));
    // A push without a units text is still appended as series 5.
    QVERIFY(KrvTestProbe::push(*w, document({seriesObject("P2", 0, probes(5, 10))}, "")));
    QCOMPARE(spin->value(), 5);
    // Pushes change neither the status message nor anything else besides the series and the
    // selector.
    QCOMPARE(spin->maximum(), 5);
    QCOMPARE(labelText(*w, "label_NbSer"), QStringLiteral("5"));
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("P2"));
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("vorher"));

    // A pushed document of another version changes nothing.
    const QByteArray before = KrvTestProbe::block(*w);
    // Another version in a pushed document is refused like a loaded one.
    QVERIFY(!KrvTestProbe::push(*w, document({seriesObject("P3", 0, probes(5, 10))}).replace("KRV2023", "KRV2030")));
    QVERIFY(KrvTestProbe::block(*w) == before);
    QCOMPARE(spin->value(), 5);
}

void TestSeriesTab::pushedSeriesKeepsItsName_data()
{
    // The escapes belong to the JSON text; original is the name after reading.
    QTest::addColumn<QByteArray>("name");       // as the document's JSON has it
    QTest::addColumn<QString>("original");
    QTest::addColumn<QByteArray>("csvCell");
    // In the CSV a '.' in the name prints as ','.
    QTest::newRow("time and dot") << QByteArray("12:30.A") << "12:30.A" << QByteArray(";12:30,A;");
    // Each '.' of the path prints as ',', while '/' stays.
    QTest::newRow("path") << QByteArray("../../x/y") << "../../x/y" << QByteArray(";,,/,,/x/y;");
    // A name with quotes is quoted in the CSV, and its inner quotes are doubled.
    QTest::newRow("quotes and slash") << QByteArray("Lot 12:30.A/7 \\\"B\\\"")
                                      << "Lot 12:30.A/7 \"B\"" << QByteArray(";\"Lot 12:30,A/7 \"\"B\"\"\";");
}

void TestSeriesTab::pushedSeriesKeepsItsName()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, original);
    QFETCH(QByteArray, csvCell);
    krvtest::IsolatedSettings settings;
    auto w = makeWindow();
    // The push goes into an empty window, so the series becomes number 1.
    QVERIFY(KrvTestProbe::push(*w, document({seriesObject(name, 0, probes(5, 10))})));
    // The series keeps its name on screen and in the files written later
    // (the TXT file's name is made safe: tst_remote).
    QCOMPARE(labelText(*w, "label_SerName"), original);
    // The selector is moved so the label is filled again from the stored block, not from the push.
    widget<QSpinBox>(*w, "spinBoxSerie")->setValue(1);
    QCOMPARE(labelText(*w, "label_SerName"), original);
    const QString csv = QDir(settings.path()).filePath(QStringLiteral("later.csv"));
    // The CSV is written straight through the window's writer, with no chooser.
    QVERIFY(KrvTestProbe::csv(*w, csv));
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csvBytes = csvFile.readAll();
    // The default J units print the averages 200 and 100 as stored, and the name cell follows
    // them.
    QVERIFY2(csvBytes.contains("1 MW;200;100" + csvCell), csvBytes.constData());
}

void TestSeriesTab::pushIntoFullBlock()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    auto w = makeWindow();
    QList<QByteArray> many;
    for (int i = 1; i <= 100; ++i)
        many.append(seriesObject("S" + QByteArray::number(i), 0, probes(5, i)));
    QVERIFY(w->openFile(writeFile(data, "series.jsn", document(many))));
    // Pushing into a full block of 100 drops the oldest series, and the status names it ("S1").
    QVERIFY(KrvTestProbe::push(*w, document({seriesObject("Neu", 0, probes(5, 10))})));
    auto *spin = widget<QSpinBox>(*w, "spinBoxSerie");
    QCOMPARE(spin->maximum(), 100);
    QCOMPARE(spin->value(), 100);
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("Neu"));
    // The selector stays at 100, now showing the new series.
    QVERIFY2(w->statusBar()->currentMessage().contains(QStringLiteral("\"S1\"")), qPrintable(w->statusBar()->currentMessage()));
    spin->setValue(1);
    // The first series is now S2, so the block moved up by one.
    QCOMPARE(labelText(*w, "label_SerName"), QStringLiteral("S2"));
}

// Answers the delete question with the button captioned answer, after
// checking what the box asks and which button it offers first.
static void answerDeleteQuestion(const QString &answer, QString *asked, QString *defaultButton)
{
    // The handler is registered before the click because the question box is modal.
    krvtest::onNextModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // Any other modal is closed so the click returns. asked then keeps its old value, and the
        // compare that follows fails.
        if (!box) {
            w->close();
            return;
        }
        *asked = box->informativeText();
        *defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The button is found by its caption. If none matches, the box is closed without an
        // answer.
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == answer) {
                b->click();
                return;
            }
        }
        box->close();
    });
}

void TestSeriesTab::deleteAsksFirst()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    KrvSimulator sim;
    QVERIFY(sim.start());
    // The window talks to the simulator, so any request the delete sends can be counted.
    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
    QVERIFY(krvtest::waitForStartup(w));
    widget<QTabWidget>(w, "tabWidget")->setCurrentWidget(widget<QWidget>(w, "tab_serie"));
    QVERIFY(krvtest::settle(w));
    auto *clear = widget<QPushButton>(w, "pushButtonClearSeries_2");

    // Nothing loaded: no question, nothing sent.
    sim.clearRequests();
    // With nothing loaded, the delete asks nothing and sends nothing.
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(sim.requests().isEmpty());

    QVERIFY(w.openFile(writeFile(data, "series.jsn", threeSeries())));
    QString asked, defaultButton;
    // The default button is "Nein", so a plain Enter keeps the series on the instrument.
    answerDeleteQuestion(QStringLiteral("Nein"), &asked, &defaultButton);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("Wollen Sie wirklich alle Serien löschen?\n"
                                   "Die Serien werden auf dem vask KRV gelöscht und können nicht wiederhergestellt "
                                   "werden.\nDie geladenen Serien sind noch nicht als .csv Datei gespeichert!"));
    // Answering "Nein" sends no request.
    QCOMPARE(defaultButton, QStringLiteral("Nein"));
    QVERIFY(sim.requests().isEmpty());
    QCOMPARE(sim.deleteCount(), 0);

    // Answering "Ja" sends the delete.
    answerDeleteQuestion(QStringLiteral("Ja"), &asked, &defaultButton);
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sim.deleteCount(), 1, 5000);
    // Exactly one request is sent, the single byte the test expects.
    QCOMPARE(sim.requests(), QList<QByteArray>{QByteArray(1, char(20))});
    // Said in words once the instrument has answered.
    QVERIFY(krvtest::settle(w));
    QCOMPARE(w.statusBar()->currentMessage(),
             QStringLiteral("Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie."));
    // The shown series stay until the next load.
    QCOMPARE(labelText(w, "label_NbSer"), QStringLiteral("3"));
    QCOMPARE(labelText(w, "label_SerName"), QStringLiteral("Eins"));

    // Saved as CSV, the question says so.
    QTemporaryDir target;
    chooseDirectoryInNextDialog(target.path());
    QTest::mouseClick(widget<QPushButton>(w, "pushButtonSaveSeries"), Qt::LeftButton);
    // One CSV is written into the chosen folder.
    QCOMPARE(filesIn(target.path(), "series_*.csv").size(), 1);
    answerDeleteQuestion(QStringLiteral("Nein"), &asked, &defaultButton);
    QTest::mouseClick(clear, Qt::LeftButton);
    // Once saved, the question's last sentence changes.
    QVERIFY2(asked.endsWith(QStringLiteral("\nDie geladenen Serien sind als .csv Datei gespeichert.")), qPrintable(asked));
    // The "Nein" after the save sends nothing, so the count stays at one.
    QCOMPARE(sim.deleteCount(), 1);
}

void TestSeriesTab::networkLoadOfSixtyBlocks()
{
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    sim.useSampleSeries(40, 10);
    const int size = int(sim.seriesDocument().size());
    // Rounding up makes 60 blocks enough, but it does not always give exactly 60. A size of 61
    // gives 2 bytes per block and 31 blocks, so the next check is needed.
    const int blockSize = (size + 59) / 60;
    QVERIFY((size + blockSize - 1) / blockSize == 60);
    sim.setBlockSize(blockSize);
    QVERIFY(sim.start());
    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
    QVERIFY(krvtest::waitForStartup(w));
    auto *tabs = widget<QTabWidget>(w, "tabWidget");
    // Starting on another tab shows that the finished load switches to the series tab.
    tabs->setCurrentIndex(0);
    // Checked beforehand so the load can be seen unchecking it.
    widget<QCheckBox>(w, "checkBoxSeriesSaved")->setChecked(true);
    auto *progress = widget<QProgressBar>(w, "progressBarNetLoad");
    // The bar starts at 37, so the reset to 0 at the start shows as a step.
    progress->setValue(37);
    QSignalSpy steps(progress, &QProgressBar::valueChanged);
    QSignalSpy messages(w.statusBar(), &QStatusBar::messageChanged);
    sim.clearRequests();

    QTest::mouseClick(widget<QPushButton>(w, "pushButtonGetSeries_2"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(w, "label_NbSer"), QStringLiteral("40"), 20000);
    QVERIFY(krvtest::settle(w));   // and the series tab's question that follows

    // Switching to the series tab at the end asks for the serial number.
    QList<QByteArray> requests = sim.requests();
    // The last request is the serial-number query that follows the tab switch. It is removed
    // before the block requests are counted.
    QCOMPARE(requests.last(), QByteArray("\x16\x01", 2));
    requests.removeLast();
    QCOMPARE(requests.size(), 60);
    // The first and the last block request differ in their third byte.
    QCOMPARE(requests.first().left(3), QByteArray("\x0e\x03\x01"));
    QCOMPARE(requests.last().left(3), QByteArray("\x0e\x03\x03"));
    // The bar is painted at most 20 times a second, so it may skip steps
    // of the 58 next blocks (2, 4, ... stopping at 100), never show others.
    QList<int> seen;
    for (const QList<QVariant> &args : std::as_const(steps))
        seen.append(args.at(0).toInt());
    // At least the start, the full bar and the reset must have been seen.
    QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
    QCOMPARE(seen.first(), 0);   // the start resets the bar
    // The switch to the series tab afterwards resets the bar, as entering
    // the tab always does; just before, the last block filled it.
    QCOMPARE(seen.last(), 0);
    QCOMPARE(seen.at(seen.size() - 2), 100);
    // Between the first and the last value, each step rises, is even and stays at or below 100.
    for (int i = 1; i < seen.size() - 1; ++i) {
        QVERIFY2(seen.at(i) > seen.at(i - 1) && seen.at(i) % 2 == 0 && seen.at(i) <= 100,
                 qPrintable(QString::number(seen.at(i))));
    }

    QCOMPARE(tabs->currentWidget(), widget<QWidget>(w, "tab_serie"));
    QCOMPARE(widget<QSpinBox>(w, "spinBoxSerie")->maximum(), 40);
    QVERIFY(!labelText(w, "label_SerName").isEmpty());
    QCOMPARE(labelText(w, "label_Ekin_11").isEmpty(), false);
    QVERIFY(widget<QCheckBox>(w, "checkBoxSeriesLoaded_2")->isChecked());
    // A new load clears "saved", which was checked beforehand.
    QVERIFY(!widget<QCheckBox>(w, "checkBoxSeriesSaved")->isChecked());
    // Then the serial number query reports the connection over it.
    QStringList shown;
    for (const QList<QVariant> &args : std::as_const(messages))
        shown.append(args.at(0).toString());
    QVERIFY2(shown.contains(QStringLiteral("Serien über Netzwerk geladen: 40")), qPrintable(shown.join(QLatin1Char('|'))));
    QCOMPARE(widget<QPlainTextEdit>(w, "plainTextSerieFile")->toPlainText(),
             QStringLiteral("Über Netzwerk empfangen, Datei speichern als .CSV"));
}

// The instrument never says how long a series download is: the bar runs
// busy instead of inventing a percentage, and the tab's message field counts
// the blocks and the series begun so far.
void TestSeriesTab::networkLoadCountsBlocksAndSeries()
{
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    sim.useSampleSeries(12, 10);
    const QByteArray doc = sim.seriesDocument();
    const int blockSize = 200;
    // The document is longer than eleven blocks, so the eleventh block exists and more follow it.
    QVERIFY(doc.size() > 11 * blockSize);
    sim.setBlockSize(blockSize);
    QVERIFY(sim.start());
    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort(), 4000));
    QVERIFY(krvtest::waitForStartup(w));
    widget<QTabWidget>(w, "tabWidget")->setCurrentWidget(widget<QWidget>(w, "tab_serie"));
    QVERIFY(krvtest::settle(w));
    auto *bar = widget<QProgressBar>(w, "progressBarNetLoad");
    auto *field = widget<QPlainTextEdit>(w, "plainTextSerieFile");

    // The eleventh block is late: meanwhile the first ten are told.
    sim.setFault(KrvSimulator::Fault::DelayedReply, 2000, 10, 1);
    QTest::mouseClick(widget<QPushButton>(w, "pushButtonGetSeries_2"), Qt::LeftButton);
    // A series counts as begun once its "name" key has arrived within the first ten blocks.
    const int begun = int(doc.left(10 * blockSize).count("\"name\""));
    QVERIFY(begun > 0 && begun < 12);
    // The 1800 ms wait is shorter than the 2000 ms delay, so the count must show while the
    // eleventh block is still held back.
    QTRY_COMPARE_WITH_TIMEOUT(field->toPlainText(),
                              QStringLiteral("Serien werden geladen: 10 Blöcke, %1 Serien empfangen").arg(begun), 1800);
    // A range of 0 to 0 runs the bar busy.
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 0);

    QVERIFY(krvtest::settle(w));
    QCOMPARE(labelText(w, "label_NbSer"), QStringLiteral("12"));
    // After the load the bar's range is back to 100.
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(field->toPlainText(), QStringLiteral("Über Netzwerk empfangen, Datei speichern als .CSV"));
}

void TestSeriesTab::networkLoadOfAnotherVersion()
{
    krvtest::IsolatedSettings settings;
    QTemporaryDir data;
    KrvSimulator sim;
    // The simulator serves the three series as KRV2024, which the window refuses.
    sim.setSeriesDocument(threeSeries("\"unitE\":1,").replace("KRV2023", "KRV2024"));
    QVERIFY(sim.start());
    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
    QVERIFY(krvtest::waitForStartup(w));
    widget<QTabWidget>(w, "tabWidget")->setCurrentWidget(widget<QWidget>(w, "tab_serie"));
    // The file loaded before gives the state that must survive the refused download.
    QVERIFY(w.openFile(writeFile(data, "series.jsn", document({seriesObject("Alt", 0, probes(5, 10))}))));
    const QByteArray before = KrvTestProbe::block(w);
    QSignalSpy messages(w.statusBar(), &QStatusBar::messageChanged);

    QTest::mouseClick(widget<QPushButton>(w, "pushButtonGetSeries_2"), Qt::LeftButton);
    auto *field = widget<QPlainTextEdit>(w, "plainTextSerieFile");
    QTRY_VERIFY_WITH_TIMEOUT(field->toPlainText().contains(QStringLiteral("nicht unterstützt")), 10000);
    QVERIFY(field->toPlainText().contains(QStringLiteral("KRV2024")));
    QVERIFY(KrvTestProbe::block(w) == before);
    // The document's unitE 1 must not be taken over.
    QCOMPARE(KrvTestProbe::unitE(w), 0);
    QCOMPARE(labelText(w, "label_SerName"), QStringLiteral("Alt"));
    QCOMPARE(labelText(w, "label_NbSer"), QStringLiteral("1"));
    // The message is looked for among all messages emitted, since a later one can replace it in
    // the status bar.
    bool reported = false;
    for (const QList<QVariant> &args : std::as_const(messages))
        reported |= args.at(0).toString() == QStringLiteral("Serienversion \"KRV2024\" wird nicht unterstützt!");
    QVERIFY(reported);
}

// The series page alone on the bare form, the frame a recording stand-in:
// the document read shows in the tab's widgets in its own units, which become
// the tool's shown units; a pushed series marks the tab's title until the tab
// is shown; the load button asks the frame and sends nothing itself.
void TestSeriesTab::pageOnBareFormShowsDocument()
{
    // The form is built on a plain QMainWindow, so only the page reacts to it.
    QMainWindow window;
    Ui::MainWindow form;
    form.setupUi(&window);
    RecordingHost host;
    SeriesPage page(&host);
    // The page works on the widgets of the attached tab.
    page.attach(form.tab_serie);
    // The spy shows that the load button only signals the page's host.
    QSignalSpy loadAsked(&page, &SeriesPage::loadAsked);

    QTemporaryDir data;
    const QString path = writeFile(data, "series_bare.jsn", threeSeries("\"unitE\":1,\"unitT\":1,\"unitP\":1,"));
    QFile file(path);
    // The file is read through the page itself, with the file given as the source.
    QVERIFY(page.parseSeries(SOURCE_FILE, &file, path));

    QCOMPARE(form.label_NbSer->text(), QStringLiteral("3"));
    QCOMPARE(form.spinBoxSerie->maximum(), 3);
    QCOMPARE(form.label_SerName->text(), QStringLiteral("Eins"));
    QCOMPARE(form.label_ekin->text(), QStringLiteral("[mft-lb/in²]"));
    QCOMPARE(form.label_tmp_2->text(), QStringLiteral("[°F]"));
    QCOMPARE(form.label_EkinAv_2->text(), QStringLiteral("48"));
    QCOMPARE(form.label_SerTemp->text(), QStringLiteral("68.0"));
    QCOMPARE(form.label_SerPDruck->text(), QStringLiteral("129"));
    QCOMPARE(form.plainTextSerieFile->toPlainText(), path);
    QVERIFY(form.checkBoxSeriesLoaded_2->isChecked());
    QVERIFY(form.pushButtonSerieReport->isEnabled());
    // The document's units are handed to the host.
    QCOMPARE(host.units.energy, 1);
    QCOMPARE(host.units.temperature, 1);
    QCOMPARE(host.units.pressure, 1);
    QVERIFY(host.status.startsWith(QStringLiteral("Serien von")));
    QVERIFY(host.status.endsWith(QStringLiteral("series_bare.jsn")));

    // The selector is the page's own: moving it shows the chosen series.
    form.spinBoxSerie->setValue(3);
    // Drei shows on the bare form as it does in the window.
    QCOMPARE(form.label_SerName->text(), QStringLiteral("Drei"));
    QCOMPARE(form.label_SerSchnitt->text(), QStringLiteral("CD"));

    const int tab = form.tabWidget->indexOf(form.tab_serie);
    const QString title = form.tabWidget->tabText(tab);
    // An empty units text keeps the units already in use.
    QVERIFY(page.parseOneSerie(document({seriesObject("P1", 0, probes(5, 10))}, "").constData()));
    // The title is marked with the count of pushed series not yet seen, " (1)", and tabShown
    // removes the mark.
    page.markUnseenPushed();
    QCOMPARE(form.label_NbSer->text(), QStringLiteral("4"));
    QCOMPARE(form.label_SerName->text(), QStringLiteral("P1"));
    QCOMPARE(form.tabWidget->tabText(tab), title + QStringLiteral(" (1)"));
    page.tabShown();
    QCOMPARE(form.tabWidget->tabText(tab), title);

    // The click only emits loadAsked: the host records no refusal and no download starts.
    form.pushButtonGetSeries_2->click();
    QCOMPARE(loadAsked.count(), 1);
    QVERIFY(host.refused.isEmpty());
    QVERIFY(!page.downloadRunning());
}

QTEST_MAIN(TestSeriesTab)
#include "tst_seriestab.moc"
