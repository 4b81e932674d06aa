// Reading series documents into the series block: the storing rules of one
// series, the whole-document and pushed-document readers, and the limits.

#include <QtTest>

#include <cjson/cJSON.h>
#include <cstring>
#include <memory>

#include "diagnosticlog.h"
#include "series_commalocale.h"
#include "seriesdoc.h"

using krv::SeriesDocStatus;

namespace {

// One stored field as text, so one table can name the field it checks.
// Text fields show all their bytes up to the first NUL or the field's end.
QByteArray fieldValue(const sSerie &s, const QByteArray &name)
{
    auto f = [](double v) { return QByteArray::number(v, 'g', 9); };
    if (name == "serName") return krv::fieldBytes(s.serName);
    if (name == "note") return krv::fieldBytes(s.note);
    if (name == "glueLabel") return krv::fieldBytes(s.glueLabel);
    if (name == "wcSelect") return QByteArray::number(s.wcSelect);
    if (name == "MB") return QByteArray::number(s.MB);
    if (name == "md_dc") return QByteArray::number(s.md_dc);
    if (name == "pressTime") return QByteArray::number(s.pressTime);
    if (name == "pressDruck") return QByteArray::number(s.pressDruck);
    if (name == "temperature") return f(s.temperature);
    if (name == "nbOfProbes") return QByteArray::number(s.nbOfProbes);
    if (name == "nbDelProbes") return QByteArray::number(s.nbDelProbes);
    if (name == "ekina0") return f(s.probe[0].ekina);
    if (name == "extremes")
        return f(s.epotMin) + ' ' + f(s.epotMax) + ' ' + f(s.ekinMin) + ' ' + f(s.ekinMax);
    qFatal("unknown field %s", name.constData());
    return {};
}

// The earlier series every storing case starts from, so that a field a
// document leaves out shows the value it keeps.
const char *const kEarlier = R"({"name":"Alt","note":"alte Notiz","glue":"Tesa","wcS":1,"mb":2,"md":1,
    "pressT":5000,"pressP":3000,"temp":"7.25","nbprobes":2,"delprobes":1,
    "probex":[{"ekina":"11","epota":"21"},{"ekina":"12","epota":"22"}]})";

void storeText(const char *json, sSerie &rec)
{
    cJSON *obj = cJSON_Parse(json);
    QVERIFY2(obj, json);
    krv::storeSerie(obj, rec);
    cJSON_Delete(obj);
}

QByteArray doc(const QByteArray &series, const QByteArray &kind = "KRV2023", const QByteArray &extra = {})
{
    return "{\"series\":\"" + kind + "\"," + extra + "\"seriex\":[" + series + "]}";
}

QByteArray namedSeries(int count, const QByteArray &more = {})
{
    QByteArray out;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            out += ',';
        out += "{\"name\":\"S" + QByteArray::number(i) + "\"" + more + "}";
    }
    return out;
}

std::unique_ptr<sSerieBlock> newBlock()
{
    auto b = std::make_unique<sSerieBlock>();
    std::memset(b.get(), 0, sizeof(sSerieBlock));
    return b;
}

QByteArray blockBytes(const sSerieBlock &b) { return QByteArray(reinterpret_cast<const char *>(&b), sizeof b); }

} // namespace

class TestSeriesDoc : public QObject
{
    Q_OBJECT

private slots:
    void replace2float_data();
    void replace2float();
    void replace2floatIgnoresCommaLocale();
    void replace2name();

    void storeSerie_data();
    void storeSerie();
    void longNameIsCut();

    void rejectedDocuments_data();
    void rejectedDocuments();
    void refusedTextLoggedAsShortHead();
    void capitalRootKeys();
    void units();
    void secondDocumentKeepsOldFields();
    void moreThanHundredSeries();
    void hugeDocument();
    void readWhileArriving_data();
    void readWhileArriving();

    void pushedSeriesAppend();
    void pushedDocumentWithTwoElements();
    void pushedIntoFullBlockDropsOldest();
    void pushedRejectedChangesNothing_data();
    void pushedRejectedChangesNothing();
    void pushedReadOnceStoresAsReadDirectly_data();
    void pushedReadOnceStoresAsReadDirectly();
    void pushedReadOnceIntoFullBlock();
};

void TestSeriesDoc::replace2float_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<float>("expected");
    QTest::newRow("point") << QByteArray("23.5") << 23.5f;
    QTest::newRow("comma stops") << QByteArray("23,5") << 23.0f;
    QTest::newRow("nan") << QByteArray("nan") << 0.0f;
    QTest::newRow("-nan") << QByteArray("-nan") << 0.0f;
    QTest::newRow("nan later") << QByteArray("12 nan") << 0.0f;
    QTest::newRow("NaN word") << QByteArray("NaN") << 0.0f;
    QTest::newRow("inf word") << QByteArray("inf") << 0.0f;
    QTest::newRow("blanks sign exp") << QByteArray("  -1.5e2x") << -150.0f;
    QTest::newRow("plus") << QByteArray("+7") << 7.0f;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5f;
    QTest::newRow("bare exponent") << QByteArray("1e") << 1.0f;
    QTest::newRow("hex is not decimal") << QByteArray("0x10") << 0.0f;
    QTest::newRow("empty") << QByteArray("") << 0.0f;
    QTest::newRow("word") << QByteArray("abc") << 0.0f;
    QTest::newRow("point only") << QByteArray(".") << 0.0f;
    QTest::newRow("underflow") << QByteArray("1e-999") << 0.0f;
    // Beyond the float range: not set, which the displays and files leave empty.
    QTest::newRow("overflow") << QByteArray("-1e999") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("just beyond float") << QByteArray("1e39") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("largest float") << QByteArray("3.4e38") << 3.4e38f;
}

void TestSeriesDoc::replace2float()
{
    QFETCH(QByteArray, text);
    QFETCH(float, expected);
    QCOMPARE(::replace2float(text.constData()), expected);
}

void TestSeriesDoc::replace2floatIgnoresCommaLocale()
{
    CommaLocale comma;
    if (!comma.cLibraryActive())
        QSKIP("no locale with a decimal comma can be set up here");
    QCOMPARE(std::strtod("23.5", nullptr), 23.0);  // the locale is really in force
    QCOMPARE(::replace2float("23.5"), 23.5f);
    QCOMPARE(::replace2float("23,5"), 23.0f);

    auto block = newBlock();
    krv::readSeriesDocument(doc("{\"temp\":\"23.5\",\"hum\":\"41.25\"}").constData(), *block);
    QCOMPARE(block->serie[0].temperature, 23.5f);
    QCOMPARE(block->serie[0].humidity, 41.25f);
}

void TestSeriesDoc::replace2name()
{
    char name[] = "12:30.A:b.";
    ::replace2name(name, ':', '_');
    QCOMPARE(QByteArray(name), QByteArray("12_30.A_b."));
    ::replace2name(name, '.', '_');
    QCOMPARE(QByteArray(name), QByteArray("12_30_A_b_"));
}

void TestSeriesDoc::storeSerie_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("pressT ms truncated") << QByteArray(R"({"pressT":30999})") << QByteArray("pressTime") << QByteArray("30");
    QTest::newRow("pressP 150 default") << QByteArray(R"({"pressP":150})") << QByteArray("pressDruck") << QByteArray("4000");
    QTest::newRow("pressP 199 default") << QByteArray(R"({"pressP":199})") << QByteArray("pressDruck") << QByteArray("4000");
    QTest::newRow("pressP negative default") << QByteArray(R"({"pressP":-3})") << QByteArray("pressDruck") << QByteArray("4000");
    QTest::newRow("pressP 200 kept") << QByteArray(R"({"pressP":200})") << QByteArray("pressDruck") << QByteArray("200");
    QTest::newRow("pressP low 16 bits") << QByteArray(R"({"pressP":70000})") << QByteArray("pressDruck") << QByteArray("4464");
    QTest::newRow("wcS low 8 bits") << QByteArray(R"({"wcS":259})") << QByteArray("wcSelect") << QByteArray("3");
    QTest::newRow("md negative low bits") << QByteArray(R"({"md":-1})") << QByteArray("md_dc") << QByteArray("255");
    QTest::newRow("delprobes low 16 bits") << QByteArray(R"({"delprobes":65537})") << QByteArray("nbDelProbes") << QByteArray("1");
    QTest::newRow("temp nan") << QByteArray(R"({"temp":"nan"})") << QByteArray("temperature") << QByteArray("0");
    QTest::newRow("temp -nan") << QByteArray(R"({"temp":"-nan"})") << QByteArray("temperature") << QByteArray("0");
    QTest::newRow("temp 23.5") << QByteArray(R"({"temp":"23.5"})") << QByteArray("temperature") << QByteArray("23.5");
    QTest::newRow("temp 23,5") << QByteArray(R"({"temp":"23,5"})") << QByteArray("temperature") << QByteArray("23");
    QTest::newRow("temp as number keeps") << QByteArray(R"({"temp":23.5})") << QByteArray("temperature") << QByteArray("7.25");
    QTest::newRow("name as number keeps") << QByteArray(R"({"name":5})") << QByteArray("serName") << QByteArray("Alt");
    QTest::newRow("absent note keeps") << QByteArray(R"({"name":"Neu"})") << QByteArray("note") << QByteArray("alte Notiz");
    QTest::newRow("capital key found") << QByteArray(R"({"NAME":"Gross","MB":4})") << QByteArray("serName") << QByteArray("Gross");
    QTest::newRow("capital mb found") << QByteArray(R"({"MB":4})") << QByteArray("MB") << QByteArray("4");
    QTest::newRow("glue 22 bytes")
        << QByteArray(R"({"glue":"ABCDEFGHIJKLMNOPQRSTUVWXYZ"})") << QByteArray("glueLabel") << QByteArray("ABCDEFGHIJKLMNOPQRSTUV");
    QTest::newRow("nbprobes absent") << QByteArray(R"({})") << QByteArray("nbOfProbes") << QByteArray("0");
    // the records hold ten measurements: displays and exports count no more
    QTest::newRow("nbprobes 60000 -> 10") << QByteArray(R"({"nbprobes":60000})") << QByteArray("nbOfProbes") << QByteArray("10");
    QTest::newRow("nbprobes 11 -> 10") << QByteArray(R"({"nbprobes":11})") << QByteArray("nbOfProbes") << QByteArray("10");
    QTest::newRow("nbprobes 10 stays") << QByteArray(R"({"nbprobes":10})") << QByteArray("nbOfProbes") << QByteArray("10");
    QTest::newRow("nbprobes -1 -> 0") << QByteArray(R"({"nbprobes":-1})") << QByteArray("nbOfProbes") << QByteArray("0");
    // texts are cut before a character that does not fit whole
    QTest::newRow("name cut before a two-byte character")
        << QByteArray("{\"name\":\"" + QByteArray(31, 'N') + "\xC3\xBC\"}") << QByteArray("serName") << QByteArray(31, 'N');
    QTest::newRow("name of 32 bytes ending in a two-byte character")
        << QByteArray("{\"name\":\"" + QByteArray(30, 'N') + "\xC3\xBC\"}") << QByteArray("serName")
        << QByteArray(30, 'N') + "\xC3\xBC";
    QTest::newRow("note cut before a three-byte character")
        << QByteArray("{\"note\":\"" + QByteArray(14, 'a') + "\xE2\x82\xAC\"}") << QByteArray("note") << QByteArray(14, 'a');
    QTest::newRow("glue cut before a four-byte character")
        << QByteArray("{\"glue\":\"" + QByteArray(20, 'g') + "\xF0\x9F\x98\x80\"}") << QByteArray("glueLabel")
        << QByteArray(20, 'g');
    QTest::newRow("nbprobes string") << QByteArray(R"({"nbprobes":"5"})") << QByteArray("nbOfProbes") << QByteArray("0");
    QTest::newRow("delprobes absent") << QByteArray(R"({})") << QByteArray("nbDelProbes") << QByteArray("0");

    // Probe keys are matched exactly; a missing value still counts with
    // what the record held before.
    QTest::newRow("EKINA not found")
        << QByteArray(R"({"probex":[{"EKINA":"99","epota":"30"}]})") << QByteArray("ekina0") << QByteArray("11");
    QTest::newRow("extremes keep old probe value")
        << QByteArray(R"({"probex":[{"EKINA":"99","epota":"30"}]})") << QByteArray("extremes") << QByteArray("30 30 11 11");
    QTest::newRow("empty probex extremes")
        << QByteArray(R"({"probex":[]})") << QByteArray("extremes") << QByteArray("2000 0 2000 0");
    QTest::newRow("no probex extremes") << QByteArray(R"({})") << QByteArray("extremes") << QByteArray("2000 0 2000 0");
    QTest::newRow("extremes beyond nbprobes")
        << QByteArray(R"({"nbprobes":2,"probex":[{"ekina":"5","epota":"50"},{"ekina":"6","epota":"60"},{"ekina":"1","epota":"90"}]})")
        << QByteArray("extremes") << QByteArray("50 90 1 6");
    QTest::newRow("probex of 50: extremes over all")
        << QByteArray(R"({"nbprobes":50,"probex":[)" + [] {
               QByteArray e;
               for (int j = 0; j < 50; ++j)
                   e += (j ? "," : "") + QByteArray("{\"ekina\":\"") + QByteArray::number(100 + (j == 40 ? 500 : j))
                        + "\",\"epota\":\"" + QByteArray::number(j == 45 ? -5 : 10 + j) + "\"}";
               return e;
           }() + "]}")
        << QByteArray("extremes") << QByteArray("-5 59 100 600");
}

void TestSeriesDoc::storeSerie()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, expected);
    sSerie rec;
    std::memset(&rec, 0, sizeof rec);
    storeText(kEarlier, rec);
    const sSerie before = rec;
    storeText(object.constData(), rec);
    QCOMPARE(fieldValue(rec, field), expected);
    // Nothing is written past the ten measurement records.
    QCOMPARE(std::memcmp(&rec.ekinAverage, &before.ekinAverage, sizeof(float) * 4), 0);
}

void TestSeriesDoc::longNameIsCut()
{
    sSerie rec;
    std::memset(&rec, 0x55, sizeof rec);
    const QByteArray exact(32, 'N');
    storeText(("{\"name\":\"" + exact + "\",\"date\":\"1.2.\"}").constData(), rec);
    QCOMPARE(QByteArray(rec.serName, 32), exact);          // no terminator when full
    QCOMPARE(QByteArray(rec.date, 5), QByteArray("1.2.\0", 5));  // the next field is intact and NUL padded
    QCOMPARE(krv::fieldBytes(rec.serName), exact);

    storeText(("{\"name\":\"" + QByteArray(40, 'L') + "short\"}").constData(), rec);
    QCOMPARE(krv::fieldBytes(rec.serName), QByteArray(32, 'L'));
    QCOMPARE(krv::fieldBytes(rec.date), QByteArray("1.2."));

    storeText(R"({"name":"kurz"})", rec);
    QCOMPARE(QByteArray(rec.serName, 32), QByteArray("kurz") + QByteArray(28, '\0'));
}

void TestSeriesDoc::rejectedDocuments_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("not json") << QByteArray("series KRV2023") << int(SeriesDocStatus::NotJson) << QByteArray();
    QTest::newRow("empty") << QByteArray("") << int(SeriesDocStatus::NotJson) << QByteArray();
    QTest::newRow("no series") << QByteArray(R"({"seriex":[{"name":"X"}]})") << int(SeriesDocStatus::NoKind) << QByteArray();
    QTest::newRow("series a number") << QByteArray(R"({"series":2023,"seriex":[{"name":"X"}]})")
                                     << int(SeriesDocStatus::NoKind) << QByteArray();
    QTest::newRow("small letters") << doc(R"({"name":"X"})", "krv2023", R"("unitE":2,)")
                                   << int(SeriesDocStatus::OtherKind) << QByteArray("krv2023");
    QTest::newRow("other version") << doc(R"({"name":"X"})", "KRV2024", R"("unitE":1,)")
                                   << int(SeriesDocStatus::OtherKind) << QByteArray("KRV2024");
    QTest::newRow("one byte above the size bound")
        << doc(R"({"name":"X"})", "KRV2023", R"("unitE":1,)") + QByteArray(krv::kMaxSeriesBytes, ' ')
        << int(SeriesDocStatus::TooLarge) << QByteArray();
}

void TestSeriesDoc::rejectedDocuments()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QByteArray, kind);
    auto block = newBlock();
    krv::readSeriesDocument(doc(namedSeries(3, R"(,"note":"bleibt")")).constData(), *block);
    const QByteArray before = blockBytes(*block);

    const krv::SeriesReadResult r = krv::readSeriesDocument(text.constData(), *block);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.kind, kind);
    QVERIFY(!r.units.hasE && !r.units.hasT && !r.units.hasP);
    QCOMPARE(r.stored, 0);
    QVERIFY(blockBytes(*block) == before);
}

// A refused text goes to the log as a short head, however long it is.
void TestSeriesDoc::refusedTextLoggedAsShortHead()
{
    auto block = newBlock();
    const QByteArray text = "{\"seriex\":[{\"name\":\"" + QByteArray(1 << 20, 'x') + "\"}]}";
    QByteArray logged;
    krv::SeriesReadResult r, pushed;
    {
        krvtest::DiagnosticLog log;
        r = krv::readSeriesDocument(text.constData(), *block);
        pushed = krv::readOneSerieDocument(text.constData(), *block);
        logged = log.lines.join(QLatin1Char('\n')).toUtf8();
    }
    QCOMPARE(int(r.status), int(SeriesDocStatus::NoKind));
    QCOMPARE(int(pushed.status), int(SeriesDocStatus::NoKind));
    QVERIFY2(logged.contains("{\"seriex\":[{\"name\":\"xxx"), logged.left(200).constData());
    QVERIFY2(logged.size() < 1024, QByteArray::number(logged.size()).constData());
}

void TestSeriesDoc::capitalRootKeys()
{
    auto block = newBlock();
    const auto r = krv::readSeriesDocument(
        R"({"SERIES":"KRV2023","UNITE":1,"SERIEX":[{"name":"A","nbprobes":1,"probex":[{"ekina":"3","EPOTA":"4"}]}]})", *block);
    QCOMPARE(int(r.status), int(SeriesDocStatus::Accepted));
    QCOMPARE(block->nbSeries, uint16_t(1));
    QCOMPARE(krv::fieldBytes(block->serie[0].serName), QByteArray("A"));
    QCOMPARE(block->serie[0].probe[0].ekina, 3.0f);
    QCOMPARE(block->serie[0].probe[0].epota, 0.0f);  // "EPOTA" is not "epota"
    QVERIFY(r.units.hasE);
    QCOMPARE(r.units.unitE, 1);
}

void TestSeriesDoc::units()
{
    auto block = newBlock();
    auto r = krv::readSeriesDocument(doc("", "KRV2023", R"("unitE":2,"unitP":1,)").constData(), *block);
    QCOMPARE(int(r.status), int(SeriesDocStatus::Accepted));
    QVERIFY(r.units.hasE && r.units.hasP && !r.units.hasT);
    QCOMPARE(r.units.unitE, 2);
    QCOMPARE(r.units.unitP, 1);
    QCOMPARE(block->nbSeries, uint16_t(0));

    r = krv::readSeriesDocument(R"({"series":"KRV2023","unitT":"1"})", *block);  // mistyped: not a unit
    QVERIFY(!r.units.hasT);
}

void TestSeriesDoc::secondDocumentKeepsOldFields()
{
    auto block = newBlock();
    krv::readSeriesDocument(doc(R"({"name":"A","note":"erste"},{"name":"B","note":"zweite"},{"name":"C"})").constData(), *block);
    QCOMPARE(block->nbSeries, uint16_t(3));
    const auto r = krv::readSeriesDocument(doc(R"({"name":"D","note":"neu"},{"name":"E"})").constData(), *block);
    QCOMPARE(r.stored, 2);
    QCOMPARE(block->nbSeries, uint16_t(2));
    QCOMPARE(krv::fieldBytes(block->serie[1].serName), QByteArray("E"));
    QCOMPARE(krv::fieldBytes(block->serie[1].note), QByteArray("zweite"));
    QCOMPARE(krv::fieldBytes(block->serie[0].note), QByteArray("neu"));

    // An empty or absent list empties the block.
    krv::readSeriesDocument(R"({"series":"KRV2023","seriex":[]})", *block);
    QCOMPARE(block->nbSeries, uint16_t(0));
    krv::readSeriesDocument(doc(namedSeries(2)).constData(), *block);
    krv::readSeriesDocument(R"({"series":"KRV2023","seriex":{"name":"no array"}})", *block);
    QCOMPARE(block->nbSeries, uint16_t(0));
}

void TestSeriesDoc::moreThanHundredSeries()
{
    auto block = newBlock();
    const auto r = krv::readSeriesDocument(doc(namedSeries(150)).constData(), *block);
    QCOMPARE(r.elements, 150);
    QCOMPARE(r.stored, 100);
    QCOMPARE(r.dropped, 50);
    QCOMPARE(block->nbSeries, uint16_t(100));
    QCOMPARE(krv::fieldBytes(block->serie[99].serName), QByteArray("S100"));
}

void TestSeriesDoc::hugeDocument()
{
    // 5,000 series, 1 MB texts and 50 measurements, just under the size
    // bound: bounded by the block.
    const QByteArray big(1 << 20, 'x');
    QByteArray series;
    for (int i = 0; i < 5000; ++i) {
        if (i)
            series += ',';
        series += i == 7 ? "{\"name\":\"" + big + "\",\"note\":\"" + big + "\",\"temp\":\"" + big + "\"}"
                         : QByteArray("{\"nbprobes\":60000,\"probex\":[") + QByteArray("{\"ekina\":\"1\"},").repeated(49)
                               + "{\"ekina\":\"2\"}]}";
    }
    auto block = newBlock();
    QVERIFY(doc(series).size() <= krv::kMaxSeriesBytes);
    const auto r = krv::readSeriesDocument(doc(series).constData(), *block);
    QCOMPARE(r.stored, 100);
    QCOMPARE(r.dropped, 4900);
    QCOMPARE(krv::fieldBytes(block->serie[7].serName), QByteArray(32, 'x'));
    QCOMPARE(krv::fieldBytes(block->serie[7].note), QByteArray(16, 'x'));
    QCOMPARE(block->serie[7].temperature, 0.0f);
    QCOMPARE(block->serie[8].nbOfProbes, uint16_t(10));
    QCOMPARE(block->serie[8].ekinMax, 2.0f);
}

void TestSeriesDoc::readWhileArriving_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("early");   // series read before the last part came

    QFile file(QStringLiteral(KRV_TESTDATA "/series/series_shift.jsn"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray nested = "{\"name\":\"N\",\"x\":" + QByteArray(70, '[') + QByteArray(70, ']') + "}";
    QByteArray withNul = doc(namedSeries(3));
    withNul[withNul.indexOf("},{") + 1] = '\0';

    QTest::newRow("file with layout") << file.readAll() << true;
    QTest::newRow("absent fields keep the earlier ones") << doc(R"({"name":"D"},{"note":"x","probex":[]})") << true;
    QTest::newRow("150 series") << doc(namedSeries(150)) << true;
    QTest::newRow("key in capitals") << QByteArray(R"({"series":"KRV2023","SERIEX":[{"name":"A"}]})") << true;
    QTest::newRow("units after the series")
        << QByteArray(R"({"series":"KRV2023","seriex":[{"name":"A"}],"unitE":2,"unitT":1})") << true;
    QTest::newRow("brackets inside texts") << doc(R"({"name":"a}]\"{[","note":"\\"},{"name":"b"})") << true;
    QTest::newRow("text after the document") << doc(namedSeries(2)) + "}]garbage" << true;
    QTest::newRow("escaped key comes first")
        << QByteArray(R"({"series":"KRV2023","seri\u0065x":[{"name":"X"}],"seriex":[{"name":"Y"}]})") << true;
    QTest::newRow("series are no array") << QByteArray(R"({"series":"KRV2023","seriex":{"name":"no"}})") << false;
    QTest::newRow("element that is no object") << doc(R"({"name":"A"},5,{"name":"B"})") << true;
    QTest::newRow("broken series") << doc(R"({"name":"A"},{"name":})") << true;
    QTest::newRow("broken after the series")
        << QByteArray(R"({"series":"KRV2023","seriex":[{"name":"A"}],"unitE":})") << true;
    QTest::newRow("NUL between series") << withNul << true;
    QTest::newRow("other version") << doc(namedSeries(2), "KRV2019") << true;
    QTest::newRow("no version") << QByteArray(R"({"seriex":[{"name":"A"}]})") << true;
    QTest::newRow("array at the root") << QByteArray(R"([{"series":"KRV2023","seriex":[{"name":"A"}]}])") << false;
    QTest::newRow("deeply nested series") << doc(nested + ",{\"name\":\"M\"}") << false;
    QTest::newRow("no JSON") << QByteArray("series seriex [") << false;
}

void TestSeriesDoc::readWhileArriving()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, early);
    // Read over a block that holds a series already, so that fields a
    // document leaves out show whether they kept their value.
    auto base = newBlock();
    storeText(kEarlier, base->serie[0]);
    storeText(kEarlier, base->serie[1]);
    base->nbSeries = 2;
    auto whole = std::make_unique<sSerieBlock>(*base);
    const krv::SeriesReadResult expected = krv::readSeriesDocument(text.constData(), *whole);

    for (const int part : {1, 7, 1024}) {
        krv::SeriesDocStream stream(*base);
        for (qsizetype at = 0; at < text.size(); at += part)
            stream.feed(text.mid(at, part));
        if (early)
            QVERIFY(stream.elementsRead() > 0);
        auto block = std::make_unique<sSerieBlock>(*base);
        const krv::SeriesReadResult r = stream.finish(text, *block);
        QCOMPARE(int(r.status), int(expected.status));
        QCOMPARE(r.kind, expected.kind);
        QCOMPARE(r.units.hasE, expected.units.hasE);
        QCOMPARE(r.units.unitE, expected.units.unitE);
        QCOMPARE(r.units.hasT, expected.units.hasT);
        QCOMPARE(r.units.unitT, expected.units.unitT);
        QCOMPARE(r.units.hasP, expected.units.hasP);
        QCOMPARE(r.elements, expected.elements);
        QCOMPARE(r.stored, expected.stored);
        QCOMPARE(r.dropped, expected.dropped);
        QCOMPARE(r.lastRecord, expected.lastRecord);
        QVERIFY2(blockBytes(*block) == blockBytes(*whole), qPrintable(QStringLiteral("in parts of %1").arg(part)));
    }
}

void TestSeriesDoc::pushedSeriesAppend()
{
    auto block = newBlock();
    krv::readSeriesDocument(doc(namedSeries(3)).constData(), *block);
    auto r = krv::readOneSerieDocument(doc(R"({"name":"P1","nbprobes":5})", "KRV2023", R"("unitE":2,)").constData(), *block);
    QCOMPARE(int(r.status), int(SeriesDocStatus::Accepted));
    QCOMPARE(r.lastRecord, 3);
    QCOMPARE(r.units.unitE, 2);
    r = krv::readOneSerieDocument(doc(R"({"name":"P2"})").constData(), *block);
    QCOMPARE(r.lastRecord, 4);
    QCOMPARE(block->nbSeries, uint16_t(5));
    QCOMPARE(krv::fieldBytes(block->serie[3].serName), QByteArray("P1"));
    QCOMPARE(krv::fieldBytes(block->serie[4].serName), QByteArray("P2"));
    QCOMPARE(krv::fieldBytes(block->serie[2].serName), QByteArray("S3"));
}

void TestSeriesDoc::pushedDocumentWithTwoElements()
{
    auto block = newBlock();
    krv::readSeriesDocument(doc(namedSeries(2)).constData(), *block);
    const auto r = krv::readOneSerieDocument(doc(R"({"name":"first","note":"n1"},{"name":"second"})").constData(), *block);
    QCOMPARE(r.stored, 2);
    QCOMPARE(r.lastRecord, 2);
    QCOMPARE(block->nbSeries, uint16_t(3));
    QCOMPARE(krv::fieldBytes(block->serie[2].serName), QByteArray("second"));
    QCOMPARE(krv::fieldBytes(block->serie[2].note), QByteArray("n1"));  // same record, not cleared
}

void TestSeriesDoc::pushedIntoFullBlockDropsOldest()
{
    auto block = newBlock();
    krv::readSeriesDocument(doc(namedSeries(100)).constData(), *block);
    const auto r = krv::readOneSerieDocument(doc(R"({"name":"new","nbprobes":1,"probex":[{"ekina":"9"}]})").constData(), *block);
    QVERIFY(r.droppedOldest);
    QCOMPARE(r.droppedName, QByteArray("S1"));
    QCOMPARE(r.lastRecord, 99);
    QCOMPARE(block->nbSeries, uint16_t(100));
    QCOMPARE(krv::fieldBytes(block->serie[0].serName), QByteArray("S2"));
    QCOMPARE(krv::fieldBytes(block->serie[98].serName), QByteArray("S100"));
    QCOMPARE(krv::fieldBytes(block->serie[99].serName), QByteArray("new"));
    QCOMPARE(block->serie[99].probe[0].ekina, 9.0f);
}

void TestSeriesDoc::pushedRejectedChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::newRow("other tag") << doc(R"({"name":"P"})", "KRV2022", R"("unitE":2,)") << int(SeriesDocStatus::OtherKind);
    QTest::newRow("not json") << QByteArray("{\"series\":") << int(SeriesDocStatus::NotJson);
    QTest::newRow("no series") << QByteArray(R"({"seriex":[{"name":"P"}]})") << int(SeriesDocStatus::NoKind);
    QTest::newRow("above the size bound")
        << doc(R"({"name":"P"})") + QByteArray(krv::kMaxSeriesBytes, ' ') << int(SeriesDocStatus::TooLarge);
}

void TestSeriesDoc::pushedRejectedChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    auto block = newBlock();
    krv::readSeriesDocument(doc(namedSeries(2)).constData(), *block);
    const QByteArray before = blockBytes(*block);
    const auto r = krv::readOneSerieDocument(text.constData(), *block);
    QCOMPARE(int(r.status), status);
    QVERIFY(!r.units.hasE);
    QCOMPARE(r.lastRecord, -1);
    QVERIFY(blockBytes(*block) == before);
}

void TestSeriesDoc::pushedReadOnceStoresAsReadDirectly_data()
{
    QTest::addColumn<int>("before");   // series in the block already
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("appended, units") << 3 << doc(R"({"name":"P1","nbprobes":5})", "KRV2023", R"("unitE":2,)");
    QTest::newRow("into an empty block") << 0 << doc(R"({"name":"P1","probex":[{"ekina":"9"}]})");
    QTest::newRow("two elements, one record") << 2 << doc(R"({"name":"first","note":"n1"},{"name":"second"})");
    QTest::newRow("no elements") << 2 << doc(QByteArray());
    QTest::newRow("other tag") << 2 << doc(R"({"name":"P"})", "KRV2022");
    QTest::newRow("not json") << 2 << QByteArray("{\"series\":");
}

void TestSeriesDoc::pushedReadOnceStoresAsReadDirectly()
{
    // The push server reads a pushed document once; what the window then
    // stores of it is what reading it into the window's block would store.
    QFETCH(int, before);
    QFETCH(QByteArray, text);
    auto direct = newBlock();
    auto viaDoc = newBlock();
    if (before > 0) {
        krv::readSeriesDocument(doc(namedSeries(before)).constData(), *direct);
        krv::readSeriesDocument(doc(namedSeries(before)).constData(), *viaDoc);
    }
    const auto expected = krv::readOneSerieDocument(text.constData(), *direct);
    const krv::OneSerieDocument parsed = krv::parseOneSerieDocument(text.constData());
    const auto r = krv::storeOneSerie(parsed, *viaDoc);
    QVERIFY(blockBytes(*viaDoc) == blockBytes(*direct));
    QCOMPARE(int(r.status), int(expected.status));
    QCOMPARE(r.stored, expected.stored);
    QCOMPARE(r.lastRecord, expected.lastRecord);
    QCOMPARE(r.droppedOldest, expected.droppedOldest);
    QCOMPARE(r.units.hasE, expected.units.hasE);
    QCOMPARE(r.units.unitE, expected.units.unitE);
    // The series a TXT file is written of: the document's own last record.
    QCOMPARE(parsed.lastSerie() != nullptr, expected.stored > 0);
    if (parsed.lastSerie())
        QCOMPARE(krv::fieldBytes(parsed.lastSerie()->serName), krv::fieldBytes(direct->serie[expected.lastRecord].serName));
}

void TestSeriesDoc::pushedReadOnceIntoFullBlock()
{
    auto block = newBlock();
    krv::readSeriesDocument(doc(namedSeries(100, R"(,"note":"alt")")).constData(), *block);
    const krv::OneSerieDocument parsed = krv::parseOneSerieDocument(doc(R"({"name":"new","probex":[{"ekina":"9"}]})").constData());
    const auto r = krv::storeOneSerie(parsed, *block);
    QVERIFY(r.droppedOldest);
    QCOMPARE(r.droppedName, QByteArray("S1"));
    QCOMPARE(r.lastRecord, 99);
    QCOMPARE(block->nbSeries, uint16_t(100));
    QCOMPARE(krv::fieldBytes(block->serie[0].serName), QByteArray("S2"));
    QCOMPARE(krv::fieldBytes(block->serie[98].serName), QByteArray("S100"));
    // The pushed series as it came, nothing of the record that moved down.
    QCOMPARE(krv::fieldBytes(block->serie[99].serName), QByteArray("new"));
    QCOMPARE(krv::fieldBytes(block->serie[99].note), QByteArray());
    QCOMPARE(block->serie[99].probe[0].ekina, 9.0f);
}

QTEST_GUILESS_MAIN(TestSeriesDoc)
#include "tst_seriesdoc.moc"
