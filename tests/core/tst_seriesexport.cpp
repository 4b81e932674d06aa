// The rendered forms of the series block: the display texts, the CSV table
// and the TXT file with its name. Expected files under tests/data/series
// were written out by hand from the file format, not from this code.

#include <QtTest>

#include <cstring>
#include <memory>

#include "series_commalocale.h"
#include "seriesdoc.h"
#include "seriesexport.h"

namespace {

template <size_t N>
void setText(char (&field)[N], const char *text)
{
    std::strncpy(field, text, N);
}

std::unique_ptr<sSerieBlock> newBlock()
{
    auto b = std::make_unique<sSerieBlock>();
    std::memset(b.get(), 0, sizeof(sSerieBlock));
    return b;
}

// Two series: 5 measurements with a name carrying a '.', a note carrying
// ';' and empty designation values; then 10 measurements on range 4.
std::unique_ptr<sSerieBlock> fixtureBlock()
{
    auto b = newBlock();
    b->nbSeries = 2;
    sSerie &s1 = b->serie[0];
    setText(s1.serName, "Probe 1.2");
    setText(s1.date, "31.01.2024");
    setText(s1.time, "14:05:09");
    setText(s1.sorte, "Karton 80g");
    setText(s1.note, "dick; 2.5mm");
    setText(s1.wcName[0], "Farbe");
    setText(s1.wcName[1], "Lage");
    s1.wcSelect = 1;
    setText(s1.userName, "Meier");
    setText(s1.glueLabel, "Tesa 4104");
    s1.MB = 0;
    s1.md_dc = 1;
    s1.pressTime = 30;
    s1.pressDruck = 4000;
    s1.temperature = 23.5f;
    s1.humidity = 45.2f;
    s1.nbOfProbes = 5;
    s1.nbDelProbes = 1;
    const float p1[5][2] = {{100, 50}, {120.5f, 60.25f}, {90, 40}, {110, 55}, {105, 52}};
    for (int j = 0; j < 5; ++j) {
        s1.probe[j].epota = p1[j][0];
        s1.probe[j].ekina = p1[j][1];
    }
    s1.epotAverage = 105.1f;
    s1.ekinAverage = 51.45f;
    s1.epotDeviation = 11.3f;
    s1.ekinDeviation = 7.6f;

    sSerie &s2 = b->serie[1];
    setText(s2.serName, "Serie B");
    setText(s2.date, "01.02.2024");
    setText(s2.time, "08:00");
    setText(s2.sorte, "Papier");
    setText(s2.wcName[0], "Charge");
    setText(s2.wcName[1], "Rolle");
    setText(s2.wcText[0], "X1.5");
    setText(s2.wcText[1], "R 2");
    setText(s2.userName, "M\xc3\xbcller");
    setText(s2.glueLabel, "3M 600");
    s2.MB = 4;
    s2.md_dc = 2;
    s2.pressTime = 10;
    s2.pressDruck = 2500;
    s2.temperature = 20.0f;
    s2.humidity = 50.0f;
    s2.nbOfProbes = 10;
    for (int j = 0; j < 10; ++j) {
        s2.probe[j].epota = 200.0f + 10 * j;
        s2.probe[j].ekina = 80.0f + 1.5f * j;
    }
    s2.epotAverage = 245.0f;
    s2.ekinAverage = 86.75f;
    s2.epotDeviation = 30.2f;
    s2.ekinDeviation = 4.5f;
    // Whatever lies beyond the count must never be written.
    setText(b->serie[2].serName, "unused");
    b->serie[2].nbOfProbes = 3;
    return b;
}

krv::SeriesExportInfo fixtureInfo()
{
    krv::SeriesExportInfo info;
    info.unitE = 2;
    info.serialNumber = "KRV-0042";
    info.fwVersion = "1.2.3";
    return info;
}

QByteArray readData(const QString &name)
{
    QFile f(QStringLiteral(KRV_TESTDATA "/series/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return f.readAll();
}

const QDateTime kWhen(QDate(2024, 1, 31), QTime(14, 5, 9));

QList<QByteArray> csvLines(const QByteArray &csv)
{
    QList<QByteArray> lines = csv.split('\n');
    for (QByteArray &l : lines)
        l.chop(l.endsWith('\r') ? 1 : 0);
    return lines;
}

} // namespace

class TestSeriesExport : public QObject
{
    Q_OBJECT

private slots:
    void csvFixture();
    void csvFixtureUnderCommaLocale();
    void csvEmptyBlock();
    void csvUnits_data();
    void csvUnits();
    void csvCell_data();
    void csvCell();
    void csvFollowsInstalledCatalogue();

    void txtFixture();
    void txtValuesKeepToTheirLine();
    void measurementCountHeldByTheRecords();
    void txtUnits_data();
    void txtUnits();
    void txtFileName_data();
    void txtFileName();
    void csvFileName();

    void display_data();
    void display();
    void displayRowsAndExtremes();
};

void TestSeriesExport::csvFixture()
{
    auto block = fixtureBlock();
    const QByteArray csv = krv::seriesCsv(*block, fixtureInfo());
    QCOMPARE(csv, readData(QStringLiteral("two_series_mj.csv")));
    // 4 preamble lines, 2+5 and 2+10 series lines, each ending CR LF.
    QCOMPARE(csv.count("\r\n"), 4 + 7 + 12);
}

void TestSeriesExport::csvFixtureUnderCommaLocale()
{
    CommaLocale comma;
    auto block = fixtureBlock();
    QCOMPARE(krv::seriesCsv(*block, fixtureInfo()), readData(QStringLiteral("two_series_mj.csv")));
}

void TestSeriesExport::csvEmptyBlock()
{
    auto block = fixtureBlock();
    block->nbSeries = 0;
    krv::SeriesExportInfo info;
    info.serialNumber = "?";
    QCOMPARE(krv::seriesCsv(*block, info),
             QByteArray("Serien Nr KRV:; ; ;?;\r\n"
                        "\r\n"
                        "Serie;Epot;Ekin;Bezeichnung;Datum;Zeit;Klebeband;Bediener;Pressdruck;Presszeit;Temperatur;"
                        "Luftfeuchte;MB;Ausrichtung;Sorte;Zusatz 1;Zusatz 2;Bemerkung;\r\n"
                        " ;[J/m2];[J/m2]; ; ; ; ; ;[bar];[s];[C];[%]; ; ; ; ; ; ;\r\n"));
}

void TestSeriesExport::csvUnits_data()
{
    QTest::addColumn<int>("unitE");
    QTest::addColumn<int>("unitP");
    QTest::addColumn<int>("unitT");
    QTest::addColumn<int>("mb");
    QTest::addColumn<QByteArray>("unitRow");
    QTest::addColumn<QByteArray>("averageRow");
    QTest::addColumn<QByteArray>("probeRow");

    QTest::newRow("J bar C") << 0 << 0 << 0 << 0 << QByteArray(" ;[J/m2];[J/m2]; ; ; ; ; ;[bar];[s];[C];[%]; ; ; ; ; ; ;")
                             << QByteArray("1 MW;100;200;N;1.2.;3.4;G;U;4,0;30;20,0;50,5;0;MD;S;A;B;x") << QByteArray("1A;100;201;");
    QTest::newRow("ft psi range 0") << 1 << 1 << 0 << 0
                                    << QByteArray(" ;[mft-lb/in²];[mft-lb/in²]; ; ; ; ; ;[psi];[s];[C];[%]; ; ; ; ; ; ;")
                                    << QByteArray("1 MW;48;95;N;1.2.;3.4;G;U;129,0;30;20,0;50,5;0;MD;S;A;B;x") << QByteArray("1A;48;96;");
    QTest::newRow("mJ kPa range 0 F") << 2 << 2 << 1 << 0
                                      << QByteArray(" ;[mJ/in²];[mJ/in²]; ; ; ; ; ;[kPa];[s];[F];[%]; ; ; ; ; ; ;")
                                      << QByteArray("1 MW;65;129;N;1.2.;3.4;G;U;890,0;30;68,0;50,5;0;MD;S;A;B;x") << QByteArray("1A;65;130;");
    QTest::newRow("psi range 4") << 0 << 1 << 0 << 4 << QByteArray(" ;[J/m2];[J/m2]; ; ; ; ; ;[psi];[s];[C];[%]; ; ; ; ; ; ;")
                                 << QByteArray("1 MW;100;200;N;1.2.;3.4;G;U;219,0;30;20,0;50,5;4;MD;S;A;B;x") << QByteArray("1A;100;201;");
    QTest::newRow("kPa range 4") << 0 << 2 << 0 << 4 << QByteArray(" ;[J/m2];[J/m2]; ; ; ; ; ;[kPa];[s];[C];[%]; ; ; ; ; ; ;")
                                 << QByteArray("1 MW;100;200;N;1.2.;3.4;G;U;1507,0;30;20,0;50,5;4;MD;S;A;B;x") << QByteArray("1A;100;201;");
    // Unit numbers the instrument does not define: energies stay J/m² as
    // the unit row says, pressure falls to kPa, temperature to °F.
    QTest::newRow("unknown units") << 7 << 9 << 3 << 0 << QByteArray(" ;[J/m2];[J/m2]; ; ; ; ; ;[kPa];[s];[F];[%]; ; ; ; ; ; ;")
                                   << QByteArray("1 MW;100;200;N;1.2.;3.4;G;U;890,0;30;68,0;50,5;0;MD;S;A;B;x") << QByteArray("1A;100;201;");
}

void TestSeriesExport::csvUnits()
{
    QFETCH(int, unitE);
    QFETCH(int, unitP);
    QFETCH(int, unitT);
    QFETCH(int, mb);
    QFETCH(QByteArray, unitRow);
    QFETCH(QByteArray, averageRow);
    QFETCH(QByteArray, probeRow);

    auto block = newBlock();
    block->nbSeries = 1;
    sSerie &s = block->serie[0];
    setText(s.serName, "N");
    setText(s.date, "1.2.");
    setText(s.time, "3.4");
    setText(s.glueLabel, "G");
    setText(s.userName, "U");
    setText(s.sorte, "S");
    setText(s.wcName[0], "A");
    setText(s.wcName[1], "B");
    setText(s.note, "x");
    s.MB = static_cast<uint8_t>(mb);
    s.pressDruck = 4000;
    s.pressTime = 30;
    s.temperature = 20.0f;
    s.humidity = 50.5f;
    s.epotAverage = 100.0f;
    s.ekinAverage = 200.0f;
    s.nbOfProbes = 1;
    s.probe[0].epota = 100.0f;
    s.probe[0].ekina = 201.0f;
    krv::SeriesExportInfo info;
    info.unitE = unitE;
    info.unitP = unitP;
    info.unitT = unitT;
    const QList<QByteArray> lines = csvLines(krv::seriesCsv(*block, info));
    QCOMPARE(lines.value(3), unitRow);
    QCOMPARE(lines.value(4), averageRow);
    QCOMPARE(lines.value(5), QByteArray("1 St.Abw.;0;0;;;;;;;;;;;;;-;-"));
    QCOMPARE(lines.value(6), probeRow);
}

void TestSeriesExport::csvCell_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("cell");
    QTest::newRow("plain") << QByteArray("Probe 1,2") << QByteArray("Probe 1,2");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("semicolon") << QByteArray("a;b") << QByteArray("\"a;b\"");
    QTest::newRow("quote") << QByteArray("15\" Rolle") << QByteArray("\"15\"\" Rolle\"");
    QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
}

void TestSeriesExport::csvCell()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, cell);
    QCOMPARE(krv::csvCell(text), cell);
}

// A catalogue in memory with a few entries of the "MainWindow" context.
class SmallCatalogue : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "MainWindow") != 0)
            return {};
        static const QHash<QByteArray, QString> words = {
            {"Serien Nr KRV", QStringLiteral("Series no KRV")}, {"St.Abw.", QStringLiteral("Std.Abw.")},
            {"MW", QStringLiteral("AV")}, {"Bemerkung", QStringLiteral("Comments")},
            {"unbestimmt", QStringLiteral("undefined")}};
        return words.value(source);
    }
    bool isEmpty() const override { return false; }
};

void TestSeriesExport::csvFollowsInstalledCatalogue()
{
    SmallCatalogue catalogue;
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    auto block = fixtureBlock();
    const QList<QByteArray> lines = csvLines(krv::seriesCsv(*block, fixtureInfo()));
    QCoreApplication::removeTranslator(&catalogue);
    QCOMPARE(lines.value(0), QByteArray("Series no KRV:; ; ;KRV-0042;"));
    QVERIFY(lines.value(2).endsWith(";Zusatz 2;Comments;"));
    QVERIFY(lines.value(4).startsWith("1 AV;68;33;"));
    QCOMPARE(lines.value(5), QByteArray("1 Std.Abw.;7;5;;;;;;;;;;;;;-;-"));
    QVERIFY(lines.value(11).contains(";4;undefined;Papier;"));
}

void TestSeriesExport::txtFixture()
{
    auto block = fixtureBlock();
    QCOMPARE(krv::serieTxt(block->serie[1], fixtureInfo(), kWhen), readData(QStringLiteral("serie_b.txt")));
}

// A line break inside a text never starts a line of its own in the TXT file.
void TestSeriesExport::txtValuesKeepToTheirLine()
{
    auto block = fixtureBlock();
    sSerie &s = block->serie[1];
    setText(s.note, "x\r\nTemp=999");
    setText(s.serName, "Job\nRH=0\rRange=9");
    setText(s.userName, "\r\n");
    const QByteArray txt = krv::serieTxt(s, fixtureInfo(), kWhen);
    const QList<QByteArray> lines = csvLines(txt);
    QCOMPARE(lines.count("Comments=x  Temp=999"), 1);
    QCOMPARE(lines.count("Job name=Job RH=0 Range=9"), 1);
    QCOMPARE(lines.count("Operator=  "), 1);
    QCOMPARE(lines.size(), csvLines(readData(QStringLiteral("serie_b.txt"))).size());
    QCOMPARE(txt.count("\r\n"), txt.count('\n'));
    QCOMPARE(txt.count('\r'), txt.count('\n'));
}

// A document claiming 60000 measurements gives ten everywhere.
void TestSeriesExport::measurementCountHeldByTheRecords()
{
    QByteArray probex;
    for (int j = 0; j < 12; ++j)
        probex += (j ? "," : "") + QByteArray("{\"epota\":\"") + QByteArray::number(100 + j) + "\",\"ekina\":\"50\"}";
    const QByteArray doc = R"({"series":"KRV2023","seriex":[{"name":"N","nbprobes":60000,"probex":[)" + probex + "]}]}";
    auto block = newBlock();
    QCOMPARE(int(krv::readSeriesDocument(doc.constData(), *block).status), int(krv::SeriesDocStatus::Accepted));

    const QByteArray txt = krv::serieTxt(block->serie[0], fixtureInfo(), kWhen);
    QVERIFY(txt.contains("\r\nNrprobes=10\r\n"));
    QVERIFY(txt.endsWith("Epot\tEkin\r\n100\t50\r\n101\t50\r\n102\t50\r\n103\t50\r\n104\t50\r\n"
                         "105\t50\r\n106\t50\r\n107\t50\r\n108\t50\r\n109\t50\r\n"));
    const QByteArray csv = krv::seriesCsv(*block, krv::SeriesExportInfo());
    QVERIFY(csv.contains("\r\n1J;109;50;\r\n"));
    QVERIFY(!csv.contains("\r\n1K;"));
    const krv::SerieDisplay d = krv::serieDisplay(block->serie[0], 0, 0, 0);
    QCOMPARE(d.epot[9], QStringLiteral("109"));
}

void TestSeriesExport::txtUnits_data()
{
    QTest::addColumn<int>("unitE");
    QTest::addColumn<int>("unitP");
    QTest::addColumn<int>("unitT");
    QTest::addColumn<QByteArray>("lines");
    QTest::newRow("J bar C") << 0 << 0 << 0
                             << QByteArray("Temp=20.0|RH=50.5|Range=4|Unit energy=J/m²|Unit pressure=bar|Unit temp=C|Pressure=4.0");
    QTest::newRow("ft psi F") << 1 << 1 << 1
                              << QByteArray("Temp=68.0|RH=50.5|Range=4|Unit energy=mft-lb/in²|Unit pressure=psi|Unit temp=F|Pressure=219");
    QTest::newRow("mJ kPa") << 2 << 2 << 0
                            << QByteArray("Temp=20.0|RH=50.5|Range=4|Unit energy=mJ/in²|Unit pressure=kPa|Unit temp=C|Pressure=1507");
}

void TestSeriesExport::txtUnits()
{
    QFETCH(int, unitE);
    QFETCH(int, unitP);
    QFETCH(int, unitT);
    QFETCH(QByteArray, lines);
    sSerie s;
    std::memset(&s, 0, sizeof s);
    s.MB = 4;
    s.pressDruck = 4000;
    s.temperature = 20.0f;
    s.humidity = 50.5f;
    s.epotAverage = 100.4f;
    s.nbOfProbes = 1;
    s.probe[0].epota = 100.0f;
    s.probe[0].ekina = 64.5f;
    krv::SeriesExportInfo info;
    info.unitE = unitE;
    info.unitP = unitP;
    info.unitT = unitT;
    const QByteArray txt = krv::serieTxt(s, info, kWhen);
    QVERIFY2(txt.contains(lines.replace('|', "\r\n") + "\r\n"), txt.constData());
    // Energies stay in J/m² whatever the unit.
    QVERIFY(txt.contains("\r\nEpot_av\tEpot_dev\r\n100\t0\r\n"));
    QVERIFY(txt.endsWith("\r\nEpot\tEkin\r\n100\t64\r\n"));
}

void TestSeriesExport::txtFileName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("safe");
    QTest::newRow("time and dot") << QByteArray("12:30.A") << QByteArray("12_30_A");
    QTest::newRow("Job.7") << QByteArray("Job.7") << QByteArray("Job_7");
    QTest::newRow("parent dirs") << QByteArray("../../etc/passwd") << QByteArray("______etc_passwd");
    QTest::newRow("backslash") << QByteArray("..\\..\\win") << QByteArray("______win");
    QTest::newRow("windows forbidden") << QByteArray("a<b>c\"d|e?f*g") << QByteArray("a_b_c_d_e_f_g");
    QTest::newRow("control") << QByteArray("a\tb\x01" "c") << QByteArray("a_b_c");
    QTest::newRow("umlaut stays") << QByteArray("M\xc3\xbcller 1") << QByteArray("M\xc3\xbcller 1");
    QTest::newRow("full field") << QByteArray(31, 'x') + '.' << QByteArray(31, 'x') + '_';
}

void TestSeriesExport::txtFileName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, safe);
    sSerie s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.serName, name.constData(), std::min<size_t>(name.size(), sizeof s.serName));
    setText(s.date, "3.4.:");
    const QString dir = QStringLiteral("/tmp/out");
    const QString path = krv::serieTxtPath(dir, s, kWhen);
    QCOMPARE(path, dir + QStringLiteral("/vaskKRV_Series_2024_01_31-14_05_09-") + QString::fromUtf8(safe) + QStringLiteral(".txt"));
    QCOMPARE(QFileInfo(path).absolutePath(), dir);
    QCOMPARE(krv::fieldBytes(s.serName), safe);  // the block shows the changed name
    QCOMPARE(krv::fieldBytes(s.date), QByteArray("3.4.:"));  // the next field is untouched
}

void TestSeriesExport::csvFileName()
{
    QCOMPARE(krv::seriesCsvPath(QStringLiteral("/data"), kWhen), QStringLiteral("/data/series_20240131_140509.csv"));
    QCOMPARE(krv::seriesCsvPath(QString(), kWhen), QStringLiteral("/series_20240131_140509.csv"));
}

void TestSeriesExport::display_data()
{
    QTest::addColumn<int>("unitE");
    QTest::addColumn<int>("unitP");
    QTest::addColumn<int>("unitT");
    QTest::addColumn<int>("mb");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("pressure");
    QTest::addColumn<QString>("temperature");
    QTest::newRow("J bar C") << 0 << 0 << 0 << 0 << "100" << "4.0" << "20.0";
    QTest::newRow("ft psi 0") << 1 << 1 << 0 << 0 << "48" << "129" << "20.0";
    QTest::newRow("mJ kPa 0 F") << 2 << 2 << 1 << 0 << "65" << "890" << "68.0";
    QTest::newRow("psi range 4") << 0 << 1 << 0 << 4 << "100" << "219" << "20.0";
    QTest::newRow("kPa range 4") << 0 << 2 << 0 << 4 << "100" << "1507" << "20.0";
    // The captions call unknown units mJ/in² and °F; the values follow them.
    // An unknown pressure unit leaves the pressure label as it was.
    QTest::newRow("unknown") << 5 << 3 << 2 << 0 << "65" << "" << "68.0";
}

void TestSeriesExport::display()
{
    QFETCH(int, unitE);
    QFETCH(int, unitP);
    QFETCH(int, unitT);
    QFETCH(int, mb);
    QFETCH(QString, average);
    QFETCH(QString, pressure);
    QFETCH(QString, temperature);
    sSerie s;
    std::memset(&s, 0, sizeof s);
    s.MB = static_cast<uint8_t>(mb);
    s.pressDruck = 4000;
    s.temperature = 20.0f;
    s.ekinAverage = 100.0f;
    const krv::SerieDisplay d = krv::serieDisplay(s, unitE, unitT, unitP);
    QCOMPARE(d.ekinAv, average);
    QCOMPARE(d.pressure, pressure);
    QCOMPARE(d.temperature, temperature);
}

void TestSeriesExport::displayRowsAndExtremes()
{
    auto block = fixtureBlock();
    block->serie[0].md_dc = 7;
    block->serie[0].userName[0] = char(0xFF);
    block->serie[0].epotMin = 90.0f;
    block->serie[0].ekinMax = 60.25f;
    const krv::SerieDisplay d = krv::serieDisplay(block->serie[0], 0, 0, 0);
    QCOMPARE(d.name, QStringLiteral("Probe 1.2"));
    QCOMPARE(d.epot[4], QStringLiteral("105"));
    QCOMPARE(d.ekin[1], QStringLiteral("60"));  // 60.25
    for (int j = 5; j < 10; ++j)
        QVERIFY(d.epot[j].isEmpty() && d.ekin[j].isEmpty());
    QCOMPARE(d.epotMin, QStringLiteral("90"));
    QCOMPARE(d.ekinMax, QStringLiteral("60"));
    QCOMPARE(d.direction, QStringLiteral("7"));
    QVERIFY(d.userUnset);
    QVERIFY(!d.glueUnset);
    QVERIFY(d.wcSelected[0] && !d.wcSelected[1]);
    QCOMPARE(d.humidity, QStringLiteral("45.2"));

    // More measurements announced than the record holds: ten rows at most.
    block->serie[1].nbOfProbes = 60000;
    const krv::SerieDisplay d2 = krv::serieDisplay(block->serie[1], 0, 0, 0);
    QCOMPARE(d2.user, QStringLiteral("M\u00fcller"));
    QCOMPARE(d2.epot[9], QStringLiteral("290"));
    QCOMPARE(d2.direction, QStringLiteral("unbestimmt"));
}

QTEST_GUILESS_MAIN(TestSeriesExport)
#include "tst_seriesexport.moc"
