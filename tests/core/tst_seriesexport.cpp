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

// Copies `text` into a fixed char array with strncpy, bounded by the array's own size N. When the
// text is shorter, strncpy pads the rest of the array with zero bytes, so older contents never
// show behind the new text.
template <size_t N>
void setText(char (&field)[N], const char *text)
{
    std::strncpy(field, text, N);
}

std::unique_ptr<sSerieBlock> newBlock()
{
    auto b = std::make_unique<sSerieBlock>();
    // Zeroes the whole block. Every field a test leaves alone then reads as zero or empty text,
    // and nbSeries starts at 0.
    std::memset(b.get(), 0, sizeof(sSerieBlock));
    return b;
}

// Two series: 5 measurements with a name carrying a '.', a note carrying
// ';' and empty designation values; then 10 measurements on range 4.
std::unique_ptr<sSerieBlock> fixtureBlock()
{
    auto b = newBlock();
    // Only the first two records count. serie[2] is filled further down so that any output
    // reaching past nbSeries shows up in the expected file.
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
    // MB is the range written in the CSV's MB column. s1 uses range 0 and s2 range 4; the two
    // ranges turn the same stored pressure into different psi and kPa values.
    s1.MB = 0;
    s1.md_dc = 1;
    s1.pressTime = 30;
    s1.pressDruck = 4000;
    s1.temperature = 23.5f;
    s1.humidity = 45.2f;
    s1.nbOfProbes = 5;
    // One measurement is marked as deleted, yet all five slots hold values, and the CSV fixture
    // count expects five measurement rows for this series.
    s1.nbDelProbes = 1;
    const float p1[5][2] = {{100, 50}, {120.5f, 60.25f}, {90, 40}, {110, 55}, {105, 52}};
    for (int j = 0; j < 5; ++j) {
        s1.probe[j].epota = p1[j][0];
        s1.probe[j].ekina = p1[j][1];
    }
    // Averages and deviations are stored values and are not computed from the measurements. The
    // export writes them as stored, converted only for the unit.
    s1.epotAverage = 105.1f;
    s1.ekinAverage = 51.45f;
    s1.epotDeviation = 11.3f;
    s1.ekinDeviation = 7.6f;

    sSerie &s2 = b->serie[1];
    setText(s2.serName, "Serie B");
    setText(s2.date, "01.02.2024");
    // Unlike s1, this time has no seconds, so texts of different lengths reach the same columns.
    setText(s2.time, "08:00");
    setText(s2.sorte, "Papier");
    setText(s2.wcName[0], "Charge");
    setText(s2.wcName[1], "Rolle");
    // Designation values containing a '.' and a blank, next to s1's empty ones.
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
    // A measurement count on an unused record: neither its name nor its three measurements may
    // appear anywhere.
    b->serie[2].nbOfProbes = 3;
    return b;
}

krv::SeriesExportInfo fixtureInfo()
{
    krv::SeriesExportInfo info;
    // Energy unit 2 is mJ/in², as the unit row in csvUnits shows. Both fixture files are written
    // in that unit.
    info.unitE = 2;
    info.serialNumber = "KRV-0042";
    info.fwVersion = "1.2.3";
    return info;
}

QByteArray readData(const QString &name)
{
    // KRV_TESTDATA is a directory path given to the build. The name is appended below its series
    // subfolder.
    QFile f(QStringLiteral(KRV_TESTDATA "/series/") + name);
    // qFatal stops the whole run instead of failing one function, because no comparison is
    // possible without the expected file.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return f.readAll();
}

// A single fixed moment is used for every file name and TXT header, so the outputs can be compared
// byte for byte.
const QDateTime kWhen(QDate(2024, 1, 31), QTime(14, 5, 9));

// The rows of a CSV file as a spreadsheet reads them: strict UTF-8, ';'
// between cells, quoted cells with doubled quotes, CR LF between rows.
// Fails the test on text that is no UTF-8 or on a broken quote.
QList<QStringList> readCsv(const QByteArray &csv)
{
    // A stateless decoder handles the whole CSV in one call. hasError therefore covers every byte,
    // including a multi-byte sequence cut off at the very end.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(csv);
    if (utf8.hasError()) {
        QTest::qFail("CSV is not valid UTF-8", __FILE__, __LINE__);
        return {};
    }
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, two quotes in a row stand for one quote character and both are
            // consumed. `"15"" Rolle"` reads as 15" Rolle, as in csvCell's quote row.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"' && cell.isEmpty()) {
            // A quote opens a quoted cell only at the start of a cell. A quote later in an
            // unquoted cell is kept as plain text.
            quoted = true;
        } else if (c == u';') {
            row << cell;
            cell.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            row << cell;
            // A row is added only at its CR LF, so text after the last CR LF is not returned. The
            // trailing ';' of a line gives a final empty cell: `1A;-12;8;` reads as four cells.
            rows << row;
            row.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    // An open quote at the end fails the test but still returns the rows read so far.
    if (quoted)
        QTest::qFail("CSV ends inside a quoted cell", __FILE__, __LINE__);
    return rows;
}

bool isUtf8(const QByteArray &bytes)
{
    // The same strict decoding as readCsv, used to show that the TXT output is valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(bytes);
    return !utf8.hasError();
}

// A JSON string holding bytes as the instrument sends them: only the
// characters JSON demands are escaped, every other byte goes as it is.
QByteArray jsonString(const QByteArray &bytes)
{
    // Only the quote, the backslash, tab, CR and LF are escaped. Bytes 0x80 and above pass
    // unchanged, so readSeriesDocument receives Latin-1 or broken UTF-8 exactly as given.
    QByteArray out = "\"";
    for (const char c : bytes) {
        if (c == '"' || c == '\\')
            out += '\\' + QByteArray(1, c);
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + '"';
}

QList<QByteArray> csvLines(const QByteArray &csv)
{
    // Splits on LF and drops one trailing CR from each piece. Output ending in CR LF leaves a
    // final empty element, which is counted when line counts are compared.
    QList<QByteArray> lines = csv.split('\n');
    for (QByteArray &l : lines)
        l.chop(l.endsWith('\r') ? 1 : 0);
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data adds the rows for the
// slot of the same name, which reads each row's columns with QFETCH.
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

    // TXT tests: the content of one series, the handling of line breaks, the measurement bound,
    // units and the file name.
    void txtFixture();
    void txtValuesKeepToTheirLine();
    void measurementCountHeldByTheRecords();
    void txtUnits_data();
    void txtUnits();
    void txtFileName_data();
    void txtFileName();
    void csvFileName();

    // Display tests work on the texts that serieDisplay prepares, without writing any file.
    void display_data();
    void display();
    void displayRowsAndExtremes();

    // Tests that feed texts and numbers through readSeriesDocument and read the exports back
    // strictly.
    void hostileTextsReadBack_data();
    void hostileTextsReadBack();
    void outOfRangeNumbersAreNotSet();
};

void TestSeriesExport::csvFixture()
{
    auto block = fixtureBlock();
    // The two-series fixture with the info from fixtureInfo must match the hand-written file byte
    // for byte.
    const QByteArray csv = krv::seriesCsv(*block, fixtureInfo());
    QCOMPARE(csv, readData(QStringLiteral("two_series_mj.csv")));
    // 4 preamble lines, 2+5 and 2+10 series lines, each ending CR LF.
    QCOMPARE(csv.count("\r\n"), 4 + 7 + 12);
}

void TestSeriesExport::csvFixtureUnderCommaLocale()
{
    // While the CommaLocale object lives, the CSV must still equal the file from csvFixture. The
    // decimal commas and points in the output must not depend on the process locale.
    CommaLocale comma;
    auto block = fixtureBlock();
    QCOMPARE(krv::seriesCsv(*block, fixtureInfo()), readData(QStringLiteral("two_series_mj.csv")));
}

void TestSeriesExport::csvEmptyBlock()
{
    auto block = fixtureBlock();
    // The records still hold data, but with nbSeries 0 only the four preamble lines are written.
    // Default info gives J/m², bar and C in the unit row.
    block->nbSeries = 0;
    krv::SeriesExportInfo info;
    // The serial number cell is filled from info alone, here with a single '?'.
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

    // With unit 0 the energies stay whole J/m². Pressure 4000 is written 4,0 bar; pressure,
    // temperature and humidity use a decimal comma.
    QTest::newRow("J bar C") << 0 << 0 << 0 << 0 << QByteArray(" ;[J/m2];[J/m2]; ; ; ; ; ;[bar];[s];[C];[%]; ; ; ; ; ; ;")
                             << QByteArray("1 MW;100;200;N;1.2.;3.4;G;U;4,0;30;20,0;50,5;0;MD;S;A;B;x") << QByteArray("1A;100;201;");
    // Unit 1 turns 100, 200 and 201 J/m² into 48, 95 and 96. On range 0, psi gives 129,0 for the
    // same stored 4000.
    QTest::newRow("ft psi range 0") << 1 << 1 << 0 << 0
                                    << QByteArray(" ;[mft-lb/in²];[mft-lb/in²]; ; ; ; ; ;[psi];[s];[C];[%]; ; ; ; ; ; ;")
                                    << QByteArray("1 MW;48;95;N;1.2.;3.4;G;U;129,0;30;20,0;50,5;0;MD;S;A;B;x") << QByteArray("1A;48;96;");
    // Unit 2 gives 65, 129 and 130. kPa on range 0 gives 890,0, and temperature unit 1 turns 20,0
    // into 68,0.
    QTest::newRow("mJ kPa range 0 F") << 2 << 2 << 1 << 0
                                      << QByteArray(" ;[mJ/in²];[mJ/in²]; ; ; ; ; ;[kPa];[s];[F];[%]; ; ; ; ; ; ;")
                                      << QByteArray("1 MW;65;129;N;1.2.;3.4;G;U;890,0;30;68,0;50,5;0;MD;S;A;B;x") << QByteArray("1A;65;130;");
    // On range 4 the same stored 4000 becomes 219,0 psi here and 1507,0 kPa in the next row; the
    // energies stay in J/m².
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

    // A single series with one measurement and one-letter texts, so every cell of the four
    // compared lines is easy to read.
    auto block = newBlock();
    block->nbSeries = 1;
    sSerie &s = block->serie[0];
    setText(s.serName, "N");
    // Dotted texts such as 1.2. and 3.4 come out verbatim: text fields are not treated as numbers.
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
    // csvLines strips the CR LF. value() returns an empty array for a missing index, so output
    // that is too short fails the compare instead of crashing.
    const QList<QByteArray> lines = csvLines(krv::seriesCsv(*block, info));
    QCOMPARE(lines.value(3), unitRow);
    QCOMPARE(lines.value(4), averageRow);
    // The deviation row holds both deviations, zero here, then only separators. It ends with a
    // dash for each empty designation value, 17 cells in all.
    QCOMPARE(lines.value(5), QByteArray("1 St.Abw.;0;0;;;;;;;;;;;;;-;-"));
    QCOMPARE(lines.value(6), probeRow);
}

void TestSeriesExport::csvCell_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("cell");
    // A comma needs no quoting, because ';' is the separator.
    QTest::newRow("plain") << QByteArray("Probe 1,2") << QByteArray("Probe 1,2");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Semicolon, quote, CR and LF each force quotes around the cell, and an inner quote is
    // doubled.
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
    // Returns an empty string for other contexts and unknown sources. QCoreApplication then falls
    // back to other translators or to the source text, which keeps the untranslated captions in
    // German.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "MainWindow") != 0)
            return {};
        // Built once on the first call; only the captions checked below are given translations.
        static const QHash<QByteArray, QString> words = {
            {"Serien Nr KRV", QStringLiteral("Series no KRV")}, {"St.Abw.", QStringLiteral("Std.Abw.")},
            {"MW", QStringLiteral("AV")}, {"Bemerkung", QStringLiteral("Comments")},
            {"unbestimmt", QStringLiteral("undefined")}};
        return words.value(source);
    }
    // Reports false, since this catalogue holds its entries without any loaded file.
    bool isEmpty() const override { return false; }
};

void TestSeriesExport::csvFollowsInstalledCatalogue()
{
    SmallCatalogue catalogue;
    // installTranslator returns true once the catalogue is in the application's list.
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    auto block = fixtureBlock();
    const QList<QByteArray> lines = csvLines(krv::seriesCsv(*block, fixtureInfo()));
    // Removed before any compare: a failing QCOMPARE returns from the function and would otherwise
    // leave the catalogue installed for later tests.
    QCoreApplication::removeTranslator(&catalogue);
    QCOMPARE(lines.value(0), QByteArray("Series no KRV:; ; ;KRV-0042;"));
    QVERIFY(lines.value(2).endsWith(";Zusatz 2;Comments;"));
    // Under unitE 2, 105.1 and 51.45 J/m² give 68 and 33, and the translated average caption
    // follows the series number.
    QVERIFY(lines.value(4).startsWith("1 AV;68;33;"));
    // The deviations 11.3 and 7.6 give 7 and 5 in the same unit.
    QCOMPARE(lines.value(5), QByteArray("1 Std.Abw.;7;5;;;;;;;;;;;;;-;-"));
    QVERIFY(lines.value(11).contains(";4;undefined;Papier;"));
}

void TestSeriesExport::txtFixture()
{
    auto block = fixtureBlock();
    // Only the record is passed; units, serial and firmware come from fixtureInfo and the header
    // time from kWhen.
    QCOMPARE(krv::serieTxt(block->serie[1], fixtureInfo(), kWhen), readData(QStringLiteral("serie_b.txt")));
}

// A line break inside a text never starts a line of its own in the TXT file.
void TestSeriesExport::txtValuesKeepToTheirLine()
{
    auto block = fixtureBlock();
    sSerie &s = block->serie[1];
    // CR LF inside the note, and a lone LF and a lone CR inside the name.
    setText(s.note, "x\r\nTemp=999");
    setText(s.serName, "Job\nRH=0\rRange=9");
    setText(s.userName, "\r\n");
    const QByteArray txt = krv::serieTxt(s, fixtureInfo(), kWhen);
    const QList<QByteArray> lines = csvLines(txt);
    // CR and LF are replaced one by one, so CR LF leaves two blanks between x and Temp=999.
    QCOMPARE(lines.count("Comments=x  Temp=999"), 1);
    QCOMPARE(lines.count("Job name=Job RH=0 Range=9"), 1);
    // A name made only of CR LF leaves two blanks after the '='.
    QCOMPARE(lines.count("Operator=  "), 1);
    // Same line count as the reference file: no break inside a text added a line.
    QCOMPARE(lines.size(), csvLines(readData(QStringLiteral("serie_b.txt"))).size());
    // Together with the next check: every LF has a CR before it, and no CR stands alone.
    QCOMPARE(txt.count("\r\n"), txt.count('\n'));
    QCOMPARE(txt.count('\r'), txt.count('\n'));
}

// A document claiming 60000 measurements gives ten everywhere.
void TestSeriesExport::measurementCountHeldByTheRecords()
{
    QByteArray probex;
    // Twelve measurements with epota 100 to 111 and ekina 50, more than the record can hold.
    for (int j = 0; j < 12; ++j)
        probex += (j ? "," : "") + QByteArray("{\"epota\":\"") + QByteArray::number(100 + j) + "\",\"ekina\":\"50\"}";
    const QByteArray doc = R"({"series":"KRV2023","seriex":[{"name":"N","nbprobes":60000,"probex":[)" + probex + "]}]}";
    auto block = newBlock();
    // The document is accepted even though nbprobes claims 60000.
    QCOMPARE(int(krv::readSeriesDocument(doc.constData(), *block).status), int(krv::SeriesDocStatus::Accepted));

    const QByteArray txt = krv::serieTxt(block->serie[0], krv::SeriesExportInfo(), kWhen);
    // The written count is clamped to the ten slots the record holds.
    QVERIFY(txt.contains("\r\nNrprobes=10\r\n"));
    // The TXT ends with exactly ten measurement lines, 100 to 109; 110 and 111 are not kept.
    QVERIFY(txt.endsWith("Epot\tEkin\r\n100\t50\r\n101\t50\r\n102\t50\r\n103\t50\r\n104\t50\r\n"
                         "105\t50\r\n106\t50\r\n107\t50\r\n108\t50\r\n109\t50\r\n"));
    const QByteArray csv = krv::seriesCsv(*block, krv::SeriesExportInfo());
    // Measurement rows are labelled with the series number and a letter, A for the first and J for
    // the tenth. No eleventh row, K, exists.
    QVERIFY(csv.contains("\r\n1J;109;50;\r\n"));
    QVERIFY(!csv.contains("\r\n1K;"));
    const krv::SerieDisplay d = krv::serieDisplay(block->serie[0], 0, 0, 0);
    // The display's tenth row holds the last kept measurement.
    QCOMPARE(d.epot[9], QStringLiteral("109"));
}

void TestSeriesExport::txtUnits_data()
{
    QTest::addColumn<int>("unitE");
    QTest::addColumn<int>("unitP");
    QTest::addColumn<int>("unitT");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("average");
    QTest::addColumn<QByteArray>("measurement");
    // The TXT uses decimal points. Range 4 stores 4000, written 4.0 bar, 219 psi or 1507 kPa.
    // Average 100.4 gives 100, 48 or 65, and measurement ekina 64.5 gives 64, 31 or 42.
    QTest::newRow("J bar C") << 0 << 0 << 0
                             << QByteArray("Temp=20.0|RH=50.5|Range=4|Unit energy=J/m²|Unit pressure=bar|Unit temp=C|Pressure=4.0")
                             << QByteArray("100\t0") << QByteArray("100\t64");
    QTest::newRow("ft psi F") << 1 << 1 << 1
                              << QByteArray("Temp=68.0|RH=50.5|Range=4|Unit energy=mft-lb/in²|Unit pressure=psi|Unit temp=F|Pressure=219")
                              << QByteArray("48\t0") << QByteArray("48\t31");
    QTest::newRow("mJ kPa") << 2 << 2 << 0
                            << QByteArray("Temp=20.0|RH=50.5|Range=4|Unit energy=mJ/in²|Unit pressure=kPa|Unit temp=C|Pressure=1507")
                            << QByteArray("65\t0") << QByteArray("65\t42");
}

void TestSeriesExport::txtUnits()
{
    QFETCH(int, unitE);
    QFETCH(int, unitP);
    QFETCH(int, unitT);
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, average);
    QFETCH(QByteArray, measurement);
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
    // Each '|' becomes CR LF, so these header lines must appear adjacent and in this order. The
    // output is printed when the check fails.
    QVERIFY2(txt.contains(lines.replace('|', "\r\n") + "\r\n"), txt.constData());
    // Energies in the unit that the header names, as the CSV has them.
    QVERIFY2(txt.contains("\r\nEpot_av\tEpot_dev\r\n" + average + "\r\n"), txt.constData());
    QVERIFY(txt.endsWith("\r\nEpot\tEkin\r\n" + measurement + "\r\n"));
}

void TestSeriesExport::txtFileName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("safe");
    // Colons and dots become '_'. The name keeps its order and length, one character for each byte
    // replaced.
    QTest::newRow("time and dot") << QByteArray("12:30.A") << QByteArray("12_30_A");
    QTest::newRow("Job.7") << QByteArray("Job.7") << QByteArray("Job_7");
    // Each '.' and '/' becomes '_', so both ../ prefixes give six underscores and no path
    // separator is left.
    QTest::newRow("parent dirs") << QByteArray("../../etc/passwd") << QByteArray("______etc_passwd");
    QTest::newRow("backslash") << QByteArray("..\\..\\win") << QByteArray("______win");
    QTest::newRow("windows forbidden") << QByteArray("a<b>c\"d|e?f*g") << QByteArray("a_b_c_d_e_f_g");
    // Tab and the byte 0x01 are replaced like forbidden characters.
    QTest::newRow("control") << QByteArray("a\tb\x01" "c") << QByteArray("a_b_c");
    QTest::newRow("umlaut stays") << QByteArray("M\xc3\xbcller 1") << QByteArray("M\xc3\xbcller 1");
    // A 32-byte name with no terminator; the dot at the very end must still be replaced.
    QTest::newRow("full field") << QByteArray(31, 'x') + '.' << QByteArray(31, 'x') + '_';
}

void TestSeriesExport::txtFileName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, safe);
    sSerie s;
    std::memset(&s, 0, sizeof s);
    // Copies at most the field's size. For the full-field row no zero byte follows, so the name
    // must be read only up to the end of the field.
    std::memcpy(s.serName, name.constData(), std::min<size_t>(name.size(), sizeof s.serName));
    // The field after the name holds a colon; it would show up in the file name if the name were
    // read past its field.
    setText(s.date, "3.4.:");
    const QString dir = QStringLiteral("/tmp/out");
    const QString path = krv::serieTxtPath(dir, s, kWhen);
    // Directory, a fixed prefix, the kWhen stamp, the cleaned name and .txt.
    QCOMPARE(path, dir + QStringLiteral("/vaskKRV_Series_2024_01_31-14_05_09-") + QString::fromUtf8(safe) + QStringLiteral(".txt"));
    // The cleaned name cannot move the file out of the given directory.
    QCOMPARE(QFileInfo(path).absolutePath(), dir);
    // serieTxtPath cleans a copy: the record's name keeps its dots and slashes.
    QCOMPARE(krv::fieldBytes(s.serName), name.left(sizeof s.serName));  // the series keeps its name
    QCOMPARE(krv::fieldBytes(s.date), QByteArray("3.4.:"));  // the next field is untouched
}

void TestSeriesExport::csvFileName()
{
    QCOMPARE(krv::seriesCsvPath(QStringLiteral("/data"), kWhen), QStringLiteral("/data/series_20240131_140509.csv"));
    // An empty directory gives a path directly under the root.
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
    // The display uses decimal points, unlike the CSV. Pressure 4000 on range 0 gives 4.0 bar, 129
    // psi or 890 kPa.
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
    // The arguments are energy, temperature and pressure units, in that order, unlike the fields
    // of SeriesExportInfo.
    const krv::SerieDisplay d = krv::serieDisplay(s, unitE, unitT, unitP);
    QCOMPARE(d.ekinAv, average);
    QCOMPARE(d.pressure, pressure);
    QCOMPARE(d.temperature, temperature);
}

void TestSeriesExport::displayRowsAndExtremes()
{
    auto block = fixtureBlock();
    // A direction code the display does not name is shown as its number.
    block->serie[0].md_dc = 7;
    // A first byte of 0xFF marks a text as not set. The hostile rows expect such a field back as
    // an empty text.
    block->serie[0].userName[0] = char(0xFF);
    block->serie[0].epotMin = 90.0f;
    block->serie[0].ekinMax = 60.25f;
    const krv::SerieDisplay d = krv::serieDisplay(block->serie[0], 0, 0, 0);
    QCOMPARE(d.name, QStringLiteral("Probe 1.2"));
    QCOMPARE(d.epot[4], QStringLiteral("105"));
    QCOMPARE(d.ekin[1], QStringLiteral("60"));  // 60.25
    for (int j = 5; j < 10; ++j)
        QVERIFY(d.epot[j].isEmpty() && d.ekin[j].isEmpty());
    // Extremes come from the record's own min and max fields, rounded like the measurements.
    QCOMPARE(d.epotMin, QStringLiteral("90"));
    QCOMPARE(d.ekinMax, QStringLiteral("60"));
    QCOMPARE(d.direction, QStringLiteral("7"));
    QVERIFY(d.userUnset);
    QVERIFY(!d.glueUnset);
    // wcSelect 1 marks the first designation as selected and not the second.
    QVERIFY(d.wcSelected[0] && !d.wcSelected[1]);
    QCOMPARE(d.humidity, QStringLiteral("45.2"));

    // More measurements announced than the record holds: ten rows at most.
    block->serie[1].nbOfProbes = 60000;
    const krv::SerieDisplay d2 = krv::serieDisplay(block->serie[1], 0, 0, 0);
    QCOMPARE(d2.user, QStringLiteral("M\u00fcller"));
    // With 60000 announced, ten rows are filled; the tenth is 200 + 10·9 = 290.
    QCOMPARE(d2.epot[9], QStringLiteral("290"));
    // Direction code 2 is shown as the untranslated word.
    QCOMPARE(d2.direction, QStringLiteral("unbestimmt"));
}

// Texts from the instrument that a spreadsheet would run as a formula, or
// that are no UTF-8, in every text cell of a series. The CSV read back
// strictly gives each cell as meant, and the numbers as they were.
void TestSeriesExport::hostileTextsReadBack_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("text");     // as the series holds it
    QTest::addColumn<bool>("formula");     // the CSV shows it as text behind an apostrophe
    // Texts starting with =, +, -, @, tab or CR are expected behind an apostrophe.
    QTest::newRow("formula") << QByteArray("=HYPERLINK(\"http://x\")") << QStringLiteral("=HYPERLINK(\"http://x\")") << true;
    QTest::newRow("plus") << QByteArray("+41 79") << QStringLiteral("+41 79") << true;
    QTest::newRow("minus") << QByteArray("-2+3") << QStringLiteral("-2+3") << true;
    QTest::newRow("at") << QByteArray("@SUM(A1)") << QStringLiteral("@SUM(A1)") << true;
    QTest::newRow("tab") << QByteArray("\t=1") << QStringLiteral("\t=1") << true;
    QTest::newRow("carriage return") << QByteArray("\r=1") << QStringLiteral("\r=1") << true;
    QTest::newRow("formula with ;") << QByteArray("=1;2") << QStringLiteral("=1;2") << true;
    // An '=' after the first character leaves the cell as plain text.
    QTest::newRow("inner = stays") << QByteArray("a=b") << QStringLiteral("a=b") << false;
    // Bytes that are not valid UTF-8 are expected back one character per byte, as in Latin-1.
    QTest::newRow("latin-1") << QByteArray("M\xE4rz") << QStringLiteral("M\u00e4rz") << false;
    QTest::newRow("broken utf-8") << QByteArray("ab\xC3(") << QStringLiteral("ab\u00c3(") << false;
    // A first byte of 0xFF means not set, so the cell is empty with no apostrophe.
    QTest::newRow("not set") << QByteArray("\xFF") << QString() << false;
    QTest::newRow("not set, padded") << QByteArray("\xFF\xFF\xFF\xFF") << QString() << false;
    QTest::newRow("utf-8 stays") << QByteArray("J\xC3\xB6rg") << QStringLiteral("J\u00f6rg") << false;
    // 40 Latin-1 bytes are 80 UTF-8 bytes: each field keeps the whole characters it holds
    QTest::newRow("very long latin-1") << QByteArray(40, '\xE4') << QString(40, QChar(0xE4)) << false;
    QTest::newRow("very long formula") << "=" + QByteArray(40, 'x') << "=" + QString(40, u'x') << true;
}

void TestSeriesExport::hostileTextsReadBack()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, text);
    QFETCH(bool, formula);
    // The same JSON string goes into every text field of the one series.
    const QByteArray json = jsonString(raw);
    const QByteArray doc = "{\"series\":\"KRV2023\",\"seriex\":[{\"name\":" + json + ",\"uname\":" + json
        + ",\"glue\":" + json + ",\"note\":" + json + ",\"sorte\":" + json + ",\"wcN1\":" + json
        + ",\"wcT1\":" + json + ",\"date\":" + json
        + ",\"epotav\":\"-5\",\"ekinav\":\"7\",\"temp\":\"-3.5\",\"hum\":\"45\",\"pressP\":4000,"
          "\"nbprobes\":1,\"probex\":[{\"epota\":\"-12\",\"ekina\":\"+8\"}]}]}";
    auto block = newBlock();
    QCOMPARE(krv::readSeriesDocument(doc.constData(), *block).status, krv::SeriesDocStatus::Accepted);

    // The longest start of the text that its field of width bytes holds.
    auto held = [&text](int width) {
        QString t = text;
        while (t.toUtf8().size() > width)
            t.chop(1);
        return t;
    };
    // The apostrophe is added after trimming, so it takes no room in the field width.
    auto cell = [&](int width) { return (formula ? QStringLiteral("'") : QString()) + held(width); };

    const QList<QStringList> rows = readCsv(krv::seriesCsv(*block, krv::SeriesExportInfo()));
    // 4 preamble rows, then the average, the deviation and one measurement row.
    QCOMPARE(rows.size(), 4 + 3);
    const QStringList average = rows.at(4);
    QCOMPARE(average.size(), 18);
    QCOMPARE(average.at(0), QStringLiteral("1 MW"));
    QCOMPARE(average.at(1), QStringLiteral("-5"));   // numbers keep their sign
    QCOMPARE(average.at(2), QStringLiteral("7"));
    // Stored pressure 4000 on the default units gives 4,0 bar; the temperature -3.5 keeps its sign
    // with a decimal comma.
    QCOMPARE(average.at(8), QStringLiteral("4,0"));
    QCOMPARE(average.at(10), QStringLiteral("-3,5"));
    // name, date, tape, operator, sorte, designation, note with their field widths
    const QList<QPair<int, int>> columns = {{3, 32}, {4, 16}, {6, 22}, {7, 16}, {14, 16}, {15, 16}, {17, 16}};
    for (const auto &[column, width] : columns)
        QCOMPARE(average.at(column), cell(width));
    const QStringList deviation = rows.at(5);
    QCOMPARE(deviation.size(), 17);
    // The deviation row's column 15 shows the text set through wcT1, or a dash when the text is
    // not set.
    QCOMPARE(deviation.at(15), text.isEmpty() ? QStringLiteral("-") : cell(16));
    // The measurement row: the sign is kept on -12, the plus is dropped from +8, and a trailing
    // empty cell comes from the final ';'.
    QCOMPARE(rows.at(6), QStringList({QStringLiteral("1A"), QStringLiteral("-12"), QStringLiteral("8"), QString()}));

    // The TXT file is no spreadsheet: texts as held, a line break as a blank.
    const QByteArray file = krv::serieTxt(block->serie[0], krv::SeriesExportInfo(), kWhen);
    // Even Latin-1 or broken input comes out as valid UTF-8 in the TXT.
    QVERIFY(isUtf8(file));
    const QString lines = QString::fromUtf8(file);
    auto line = [&](const char *key, int width) {
        // TXT lines carry the held text with CR turned to a blank and no apostrophe; a tab stays.
        return QStringLiteral("\r\n") + QLatin1String(key) + QLatin1Char('=') + held(width).replace(u'\r', u' ')
             + QStringLiteral("\r\n");
    };
    QVERIFY2(lines.contains(line("Job name", 32)), qPrintable(lines));
    QVERIFY(lines.contains(line("Operator", 16)));
    QVERIFY(lines.contains(line("Tape", 22)));
    QVERIFY(lines.contains(QStringLiteral("\r\nEpot_av\tEpot_dev\r\n-5\t0\r\n")));
}

// Numbers beyond the float range are not set: no "inf" or "nan" in the
// display, the CSV or the TXT file; the extremes come from the rest.
void TestSeriesExport::outOfRangeNumbersAreNotSet()
{
    // 1e39 and -1e39 lie beyond the float range, and 1e400 beyond the double range as well.
    const QByteArray doc = "{\"series\":\"KRV2023\",\"seriex\":[{\"name\":\"Big\",\"epotav\":\"1e39\","
        "\"ekinav\":\"-1e39\",\"epotdev\":\"3\",\"ekindev\":\"1e400\",\"temp\":\"1e39\",\"hum\":\"45\","
        "\"nbprobes\":2,\"probex\":[{\"epota\":\"1e39\",\"ekina\":\"50\"},{\"epota\":\"90\",\"ekina\":\"-1e39\"}]}]}";
    auto block = newBlock();
    QCOMPARE(krv::readSeriesDocument(doc.constData(), *block).status, krv::SeriesDocStatus::Accepted);
    const sSerie &s = block->serie[0];

    // Checked in J/m² and in mJ/in², with temperature unit 1.
    for (int unitE : {0, 2}) {
        const krv::SerieDisplay d = krv::serieDisplay(s, unitE, 1, 0);
        // The display's mark for a value that is not set.
        const QString notSet = QStringLiteral("\u2013");
        QCOMPARE(d.epotAv, notSet);
        QCOMPARE(d.ekinAv, notSet);
        QCOMPARE(d.ekinDev, notSet);
        QCOMPARE(d.temperature, notSet);
        QCOMPARE(d.epot[0], notSet);
        QCOMPARE(d.ekin[1], notSet);
        // The deviation 3 J/m² is shown as 2 in mJ/in².
        QCOMPARE(d.epotDev, unitE == 0 ? QStringLiteral("3") : QStringLiteral("2"));
        // The maximum skips the unset first measurement: 90 J/m², or 58 in mJ/in².
        QCOMPARE(d.epotMax, unitE == 0 ? QStringLiteral("90") : QStringLiteral("58"));
        // The minimum skips the unset second ekina: 50 J/m², or 32 in mJ/in².
        QCOMPARE(d.ekinMin, unitE == 0 ? QStringLiteral("50") : QStringLiteral("32"));

        krv::SeriesExportInfo info;
        info.unitE = unitE;
        const QByteArray csv = krv::seriesCsv(*block, info);
        const QByteArray txt = krv::serieTxt(s, info, kWhen);
        for (const QByteArray &out : {csv, txt}) {
            // toLower also catches upper- and mixed-case spellings such as INF and NaN.
            QVERIFY2(!out.toLower().contains("inf") && !out.toLower().contains("nan"), out.constData());
        }
        const QList<QStringList> rows = readCsv(csv);
        // Unset values are written as empty cells in the average, temperature and deviation
        // columns.
        QCOMPARE(rows.at(4).at(1), QString());
        QCOMPARE(rows.at(4).at(2), QString());
        QCOMPARE(rows.at(4).at(10), QString());
        QCOMPARE(rows.at(5).at(2), QString());
        // The measurement row keeps its four cells; only the unset epota is empty.
        QCOMPARE(rows.at(6), QStringList({QStringLiteral("1A"), QString(), unitE == 0 ? QStringLiteral("50") : QStringLiteral("32"), QString()}));
        // An unset temperature leaves nothing after the '='.
        QVERIFY2(txt.contains("\r\nTemp=\r\n"), txt.constData());
        // The unset average leaves its cell empty before the tab, and the deviation follows in the
        // chosen unit.
        QVERIFY(txt.contains(unitE == 0 ? "\r\nEpot_av\tEpot_dev\r\n\t3\r\n" : "\r\nEpot_av\tEpot_dev\r\n\t2\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestSeriesExport)
#include "tst_seriesexport.moc"
