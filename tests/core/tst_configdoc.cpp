// The configuration document: what a document read carries, the exact text
// the writer prints, and refusal of texts that are no configuration.
#include <QtTest>

#include <cjson/cJSON.h>
#include <cstdlib>
#include <cstring>

#include "configdoc.h"

using krv::ConfigDoc;
using krv::ConfigSnapshot;
using krv::ConfigStatus;

// Registering ConfigStatus lets it serve as a QTest column type and be held in a QVariant.
Q_DECLARE_METATYPE(ConfigStatus)

class TestConfigDoc : public QObject
{
    Q_OBJECT

private slots:
    void writerPrintsFixture();
    void roundTripIsByteExact();
    void writerFormsOfSelectorStates();
    void readingCases_data();
    void readingCases();
    void templateWalk();
    void refusesHugeAndDeepDocuments();
    void allocationFailureGivesNullOrWholeText();
    void cutUtf8_data();
    void cutUtf8();
    void backupPath_data();
    void backupPath();
};

namespace {

// An unreadable fixture gives an empty array, which writerPrintsFixture rejects with its isEmpty
// check.
QByteArray readFixture(const char *name)
{
    QFile f(QStringLiteral(KRV_TESTDATA "/config/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// printConfig returns text allocated through cJSON that must be released with cJSON_free, so it is
// copied first. A null result becomes "<null>", so a comparison reports the failed print instead
// of dereferencing null.
QByteArray printed(const ConfigSnapshot &s)
{
    char *text = krv::printConfig(s);
    if (!text)
        return QByteArray("<null>");
    QByteArray out(text);
    cJSON_free(text);
    return out;
}

// Texts are cut to each field's size by storeText. Numbers are narrowed by plain casts to the
// field widths.
void setTemplate(sTemplate &t, const char *name, const char *sorte, const char *wc1, const char *wc2,
                 int m4s, int pressT, int pressP, int user, int glue, int mb, int md)
{
    krv::storeText(t.name, sizeof t.name, name);
    krv::storeText(t.sorte, sizeof t.sorte, sorte);
    krv::storeText(t.wcT1, sizeof t.wcT1, wc1);
    krv::storeText(t.wcT2, sizeof t.wcT2, wc2);
    t.nbMeasure4Serie = uint16_t(m4s);
    t.pressTime = uint16_t(pressT);
    t.pressure = uint16_t(pressP);
    t.userId = uint8_t(user);
    t.glueId = uint8_t(glue);
    t.MB = uint8_t(mb);
    t.MD = uint8_t(md);
}

// The configuration that tests/data/config/full.jsn holds.
ConfigSnapshot fixtureSnapshot()
{
    // Each value here must match full.jsn byte for byte once printed. Changing one without the
    // other makes writerPrintsFixture fail.
    ConfigSnapshot s;
    s.language = 1;
    s.kbdType = 0;
    s.msRes = 80;
    s.timeAuto = true;
    s.timeOffsetIndex = 15;   // +1 h
    s.timeFmt = 0;
    s.dateFmt = 1;
    s.bright = 70;
    s.netType = 1;
    s.ipAddr = "192.168.1.50";
    s.ipGw = "192.168.1.1";
    s.ipMask = "255.255.255.0";
    s.wc1 = true;
    s.wc2 = false;
    s.wcN1 = "Charge";
    s.wcN2 = "Rolle";
    s.unitE = 0;
    s.unitT = 0;
    s.unitP = 0;
    s.printOut = 2;
    s.measPerSerieIndex = 1;
    s.pressTimeS = 5;
    s.pressure = 4000;
    s.actMB = 2;
    s.actU = 1;
    s.actT = 3;
    // Empty strings fill the unused user and glue slots, so all eight users and four glue entries
    // are still printed.
    const char *users[8] = {"Anna Schmidt", "Jörg Müller", "Bediener Nummer", "Lukas", "", "", "", ""};
    for (int i = 0; i < 8; ++i)
        krv::storeText(s.users[i], krv::kUserWidth, users[i]);
    const char *glue[4] = {"tesa 4104", "Scotch 600", "Klebeband grün", ""};
    for (int i = 0; i < 4; ++i)
        krv::storeText(s.glue[i], krv::kGlueWidth, glue[i]);
    setTemplate(s.templ[0], "Folie PE 40 µm", "PE-LD", "Charge", "Rolle", 10, 5, 4000, 1, 0, 2, 0);
    setTemplate(s.templ[1], "Papier 80 g", "Offset", "Los", "Bahn", 5, 3, 3500, 0, 1, 0, 1);
    setTemplate(s.templ[2], "Karton", "GC1", "Charge", "Lage", 10, 10, 6000, 2, 2, 4, 2);
    // Slots 3 to 5 hold the default template. templateWalk checks its values.
    for (int i = 3; i < 6; ++i)
        s.templ[i] = krv::defaultTemplate();
    return s;
}

// What the tab would hold after reading doc over a fresh start.
ConfigSnapshot snapshotFrom(const ConfigDoc &d)
{
    // The fallbacks -2, "?" and false differ from what the fixture holds. A member the reader lost
    // therefore prints differently and breaks the byte-exact round trip instead of matching by
    // chance.
    ConfigSnapshot s;
    s.language = d.language.value_or(-2);
    s.kbdType = d.kbdType.value_or(-2);
    s.msRes = d.msRes.value_or(-2);
    s.timeAuto = d.timeAuto.value_or(false);
    s.timeOffsetIndex = d.timeOffsetIndex.value_or(-2);
    s.timeFmt = d.timeFmt.value_or(-2);
    s.dateFmt = d.dateFmt.value_or(-2);
    s.bright = d.bright.value_or(-2);
    s.netType = d.netType.value_or(-2);
    s.ipAddr = d.ipAddr.value_or("?");
    s.ipGw = d.ipGw.value_or("?");
    s.ipMask = d.ipMask.value_or("?");
    // wcSelect is a bit mask: bit 0 sets wc1 and bit 1 sets wc2, so a read value of 3 sets both.
    s.wc1 = d.wcSelect.value_or(0) & 1;
    s.wc2 = d.wcSelect.value_or(0) & 2;
    s.wcN1 = d.wcN1.value_or("?");
    s.wcN2 = d.wcN2.value_or("?");
    s.unitE = d.unitE.value_or(-2);
    s.unitT = d.unitT.value_or(-2);
    s.unitP = d.unitP.value_or(-2);
    s.printOut = d.printOut.value_or(-2);
    // The document stores the count, and the snapshot stores a selector index: a count of 5 gives
    // index 0, and any other count or an absent member gives index 1.
    s.measPerSerieIndex = d.measPerSerie.value_or(0) == 5 ? 0 : 1;
    s.pressTimeS = d.pressTimeS.value_or(-2);
    s.pressure = d.pressure.value_or(-2);
    s.actMB = d.actMB.value_or(-2);
    s.actU = d.actU.value_or(-2);
    s.actT = d.actT.value_or(-2);
    for (int i = 0; i < krv::kUserCount; ++i)
        krv::storeText(s.users[i], krv::kUserWidth, d.users[i].value_or("?"));
    for (int i = 0; i < krv::kGlueCount; ++i)
        krv::storeText(s.glue[i], krv::kGlueWidth, d.glue[i].value_or("?"));
    for (int p = 0; p < krv::kTemplateCount; ++p) {
        sTemplate &t = s.templ[p];
        const krv::TemplateDoc &e = d.templ[p];
        // Each slot starts from the default. Slots at or past templateCount keep it unchanged, and
        // members missing from a listed slot fall back to "?" or 0.
        t = krv::defaultTemplate();
        if (p >= d.templateCount)
            continue;
        krv::storeText(t.name, sizeof t.name, e.name.value_or("?"));
        krv::storeText(t.sorte, sizeof t.sorte, e.sorte.value_or("?"));
        krv::storeText(t.wcT1, sizeof t.wcT1, e.wcT1.value_or("?"));
        krv::storeText(t.wcT2, sizeof t.wcT2, e.wcT2.value_or("?"));
        t.nbMeasure4Serie = e.nbMeasure4Serie.value_or(0);
        t.pressTime = e.pressTime.value_or(0);
        t.pressure = e.pressure.value_or(0);
        t.userId = e.userId.value_or(0);
        t.glueId = e.glueId.value_or(0);
        t.MB = e.MB.value_or(0);
        t.MD = e.MD.value_or(0);
    }
    return s;
}

// Names a value of a read document for the reading table; an invalid
// QVariant stands for "absent".
QVariant fieldOf(const ConfigDoc &d, const QString &field)
{
    // Turns an optional into a table value. An empty optional gives an invalid QVariant, a byte
    // array gives a QString decoded from UTF-8, and any other type is converted to int, so numeric
    // expectations compare as int.
    auto opt = [](const auto &o) -> QVariant {
        if (!o)
            return QVariant();
        using T = std::decay_t<decltype(*o)>;
        if constexpr (std::is_same_v<T, QByteArray>)
            return QVariant(QString::fromUtf8(*o));
        else
            return QVariant(int(*o));
    };
    // Matches names such as "templ[0].pressP", with a one-digit slot index. A member not listed
    // below falls through to the later checks and ends in qFatal.
    static const QRegularExpression templRe(QStringLiteral("^templ\\[(\\d)\\]\\.(\\w+)$"));
    const auto m = templRe.match(field);
    if (m.hasMatch()) {
        const krv::TemplateDoc &t = d.templ[m.captured(1).toInt()];
        const QString f = m.captured(2);
        // The keys are the document's member names ("m4serie", "label", "mb"), mapped onto the
        // TemplateDoc fields they fill.
        if (f == "name") return opt(t.name);
        if (f == "sorte") return opt(t.sorte);
        if (f == "m4serie") return opt(t.nbMeasure4Serie);
        if (f == "pressT") return opt(t.pressTime);
        if (f == "pressP") return opt(t.pressure);
        if (f == "user") return opt(t.userId);
        if (f == "label") return opt(t.glueId);
        if (f == "mb") return opt(t.MB);
        if (f == "md") return opt(t.MD);
    }
    // "u3name" gives users[3] and "l2glue" gives glue[2]. The index is the single character after
    // the first letter.
    if (field.startsWith("u") && field.endsWith("name"))
        return opt(d.users[field.mid(1, 1).toInt()]);
    if (field.startsWith("l") && field.endsWith("glue"))
        return opt(d.glue[field.mid(1, 1).toInt()]);
    // version and templateCount are not optional. The rows expect version to be empty whenever no
    // string tag was read.
    if (field == "version") return QString::fromUtf8(d.version);
    if (field == "templateCount") return d.templateCount;
    if (field == "language") return opt(d.language);
    if (field == "kbdType") return opt(d.kbdType);
    // A bool becomes 0 or 1, so it compares with the int columns.
    if (field == "timeA") return d.timeAuto ? QVariant(int(*d.timeAuto)) : QVariant();
    if (field == "timeO") return opt(d.timeOffsetIndex);
    if (field == "unitE") return opt(d.unitE);
    if (field == "unitT") return opt(d.unitT);
    if (field == "unitP") return opt(d.unitP);
    if (field == "m4serie") return opt(d.measPerSerie);
    if (field == "pressT") return opt(d.pressTimeS);
    if (field == "pressP") return opt(d.pressure);
    if (field == "ipAddr") return opt(d.ipAddr);
    if (field == "wcS") return opt(d.wcSelect);
    // An unknown name aborts the run, so a misspelt field in a row cannot pass as "absent".
    qFatal("unknown field %s", qPrintable(field));
    return QVariant();
}

} // namespace

// On a mismatch the actual text is saved to the temp folder so it can be compared with the fixture
// by hand. The QCOMPARE below still fails.
void TestConfigDoc::writerPrintsFixture()
{
    const QByteArray fixture = readFixture("full.jsn");
    const QByteArray text = printed(fixtureSnapshot());
    if (text != fixture) {
        // left for a look when the writer changed
        QFile out(QDir::temp().filePath("krv-configdoc-actual.jsn"));
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
    }
    // An empty fixture means the file could not be read. This check reports that before the text
    // comparison does.
    QVERIFY(!fixture.isEmpty());
    QCOMPARE(text, fixture);
    // The text starts with tab indentation and the version tag as the first member, and it ends at
    // "}" with no trailing newline.
    QVERIFY(text.startsWith("{\n\t\"settings\":\t\"KRV2023\",\n"));
    QVERIFY(text.endsWith("}"));
}

// The fixture is read, rebuilt into a snapshot and printed again, and the result must be
// identical. Reader and writer must therefore agree on every member, and UTF-8 names must pass
// through unchanged.
void TestConfigDoc::roundTripIsByteExact()
{
    const QByteArray fixture = readFixture("full.jsn");
    ConfigDoc doc;
    QCOMPARE(krv::readConfigText(fixture, doc), ConfigStatus::Ok);
    QCOMPARE(doc.users[1].value(), QByteArray("Jörg Müller"));
    QCOMPARE(doc.glue[2].value(), QByteArray("Klebeband grün"));
    // All six slots are listed in full.jsn, so each is taken from the document rather than from
    // the default.
    QCOMPARE(doc.templateCount, 6);
    QCOMPARE(printed(snapshotFrom(doc)), fixture);
}

// Selectors without a selection and offsets that "%.1f" cannot hold exactly.
void TestConfigDoc::writerFormsOfSelectorStates()
{
    // A selector index of -1 means no selection. kbdType prints it as -1, while the measurement
    // selector prints the count 10.
    ConfigSnapshot s = fixtureSnapshot();
    s.kbdType = -1;
    s.measPerSerieIndex = -1;
    s.timeOffsetIndex = 23;   // 5.75 h
    const QByteArray text = printed(s);
    QVERIFY(text.contains("\n\t\"kbdType\":\t-1,\n"));
    QVERIFY(text.contains("\n\t\"m4serie\":\t10,\n"));
    // "%.1f" leaves one decimal, so 5.75 h appears as "5.8". The reader must map that text back to
    // index 23.
    QVERIFY(text.contains("\n\t\"timeO\":\t\"5.8\",\n"));
    ConfigDoc doc;
    QCOMPARE(krv::readConfigText(text, doc), ConfigStatus::Ok);
    QCOMPARE(doc.timeOffsetIndex.value(), 23);   // read back as 5.75, not as UTC
    s.timeOffsetIndex = 34;   // 12.75 h
    QVERIFY(printed(s).contains("\n\t\"timeO\":\t\"12.8\",\n"));
    QCOMPARE(krv::readConfigText(printed(s), doc), ConfigStatus::Ok);
    QCOMPARE(doc.timeOffsetIndex.value(), 34);

    // A negative offset keeps its sign, and index 37 prints as "0.0".
    s.timeOffsetIndex = 3;
    QVERIFY(printed(s).contains("\"timeO\":\t\"-9.5\""));
    s.timeOffsetIndex = 37;
    QVERIFY(printed(s).contains("\"timeO\":\t\"0.0\""));
}

void TestConfigDoc::readingCases_data()
{
    // The columns are the input text, the expected status, a field name understood by fieldOf, and
    // its expected value. An invalid QVariant means the member is absent.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ConfigStatus>("status");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    const QVariant absent;
    // doc("") gives {"settings":"KRV2023"}, and doc("\"a\":1") gives {"settings":"KRV2023","a":1}.
    // The comma appears only when members are given.
    auto doc = [](const char *members) {
        return QByteArray("{\"settings\":\"KRV2023\"") + (*members ? "," : "") + members + "}";
    };
    // the version tag decides whether anything is read
    QTest::newRow("tag only") << doc("") << ConfigStatus::Ok << "templateCount" << QVariant(0);
    // An unknown tag is still stored in version, but no member is read. The tag comparison is
    // case-sensitive and allows no trailing blank.
    QTest::newRow("tag KRV2024") << QByteArray(R"({"settings":"KRV2024","language":3})")
                                 << ConfigStatus::OtherVersion << "version" << QVariant("KRV2024");
    QTest::newRow("tag krv2023") << QByteArray(R"({"settings":"krv2023","language":3})")
                                 << ConfigStatus::OtherVersion << "language" << absent;
    QTest::newRow("tag with blank") << QByteArray(R"({"settings":"KRV2023 "})")
                                    << ConfigStatus::OtherVersion << "version" << QVariant("KRV2023 ");
    // A tag that is not a string, including null, stops reading with SettingsNotString and leaves
    // version empty.
    QTest::newRow("settings a number") << QByteArray(R"({"settings":2023,"language":3})")
                                       << ConfigStatus::SettingsNotString << "language" << absent;
    QTest::newRow("settings null") << QByteArray(R"({"settings":null})")
                                   << ConfigStatus::SettingsNotString << "version" << QVariant("");
    QTest::newRow("no settings") << QByteArray(R"({"language":3})")
                                 << ConfigStatus::NoSettings << "language" << absent;
    // An array root has no "settings" member and is reported as NoSettings, not as NotJson.
    QTest::newRow("root is an array") << QByteArray(R"([{"settings":"KRV2023"}])")
                                      << ConfigStatus::NoSettings << "version" << QVariant("");
    QTest::newRow("not JSON") << QByteArray("settings=KRV2023") << ConfigStatus::NotJson << "version" << QVariant("");
    QTest::newRow("empty text") << QByteArray() << ConfigStatus::NotJson << "version" << QVariant("");
    // Text cut off mid-string does not parse, so nothing at all is read from it.
    QTest::newRow("cut off") << QByteArray(R"({"settings":"KRV2023","u0name":"An)") << ConfigStatus::NotJson
                             << "u0name" << absent;
    // Top-level keys are found regardless of case, the "settings" tag included.
    QTest::newRow("capitalised settings key") << QByteArray(R"({"SETTINGS":"KRV2023","language":3})")
                                              << ConfigStatus::Ok << "language" << QVariant(3);
    // top level: letter case does not matter, types do
    QTest::newRow("LANGUAGE found") << doc(R"("LANGUAGE":4)") << ConfigStatus::Ok << "language" << QVariant(4);
    // A number held as text is skipped, not converted.
    QTest::newRow("language as text skipped") << doc(R"("language":"4")") << ConfigStatus::Ok << "language" << absent;
    // Out-of-range values become 0 and in-range ones are kept: language accepts 7, unitE accepts
    // 2. A fraction is dropped, so 2.9 reads as 2.
    QTest::newRow("language 9 -> 0") << doc(R"("language":9)") << ConfigStatus::Ok << "language" << QVariant(0);
    QTest::newRow("language 7 stays") << doc(R"("language":7)") << ConfigStatus::Ok << "language" << QVariant(7);
    QTest::newRow("language fraction dropped") << doc(R"("language":2.9)") << ConfigStatus::Ok << "language" << QVariant(2);
    QTest::newRow("unitE 3 -> 0") << doc(R"("unitE":3)") << ConfigStatus::Ok << "unitE" << QVariant(0);
    QTest::newRow("unitE 2 stays") << doc(R"("unitE":2)") << ConfigStatus::Ok << "unitE" << QVariant(2);
    QTest::newRow("unitT 2 -> 0") << doc(R"("unitT":2)") << ConfigStatus::Ok << "unitT" << QVariant(0);
    QTest::newRow("unitP 3 -> 0") << doc(R"("unitP":3)") << ConfigStatus::Ok << "unitP" << QVariant(0);
    // kbdType is kept unchecked, even at 5.
    QTest::newRow("kbdType 5 kept for the selector") << doc(R"("kbdType":5)") << ConfigStatus::Ok << "kbdType" << QVariant(5);
    // Any non-zero timeA reads as true.
    QTest::newRow("timeA 7 checks") << doc(R"("timeA":7)") << ConfigStatus::Ok << "timeA" << QVariant(1);
    QTest::newRow("timeA 0") << doc(R"("timeA":0)") << ConfigStatus::Ok << "timeA" << QVariant(0);
    QTest::newRow("wcS") << doc(R"("wcS":3)") << ConfigStatus::Ok << "wcS" << QVariant(3);
    // timeO is text, and both '.' and ',' act as the decimal separator. 5.5 gives index 22, 12.75
    // gives 34, and -3.5 gives 10.
    QTest::newRow("timeO 5.5") << doc(R"("timeO":"5.5")") << ConfigStatus::Ok << "timeO" << QVariant(22);
    QTest::newRow("timeO 5,5") << doc(R"("timeO":"5,5")") << ConfigStatus::Ok << "timeO" << QVariant(22);
    QTest::newRow("timeO 12.75") << doc(R"("timeO":"12.75")") << ConfigStatus::Ok << "timeO" << QVariant(34);
    // what the writer's "%.1f" makes of 5.75 and 12.75 finds them again
    QTest::newRow("timeO 5.8") << doc(R"("timeO":"5.8")") << ConfigStatus::Ok << "timeO" << QVariant(23);
    QTest::newRow("timeO 12.8") << doc(R"("timeO":"12.8")") << ConfigStatus::Ok << "timeO" << QVariant(34);
    QTest::newRow("timeO 5,8") << doc(R"("timeO":"5,8")") << ConfigStatus::Ok << "timeO" << QVariant(23);
    // An offset that matches no zone, and text that is no number, both fall back to index 14. A
    // JSON number is not text and is skipped.
    QTest::newRow("timeO 5.6 in no zone") << doc(R"("timeO":"5.6")") << ConfigStatus::Ok << "timeO" << QVariant(14);
    QTest::newRow("timeO 12.9 in no zone") << doc(R"("timeO":"12.9")") << ConfigStatus::Ok << "timeO" << QVariant(14);
    QTest::newRow("timeO -3.5") << doc(R"("timeO":"-3.5")") << ConfigStatus::Ok << "timeO" << QVariant(10);
    QTest::newRow("timeO junk") << doc(R"("timeO":"abc")") << ConfigStatus::Ok << "timeO" << QVariant(14);
    QTest::newRow("timeO number skipped") << doc(R"("timeO":5.5)") << ConfigStatus::Ok << "timeO" << absent;
    QTest::newRow("m4serie 7") << doc(R"("m4serie":7)") << ConfigStatus::Ok << "m4serie" << QVariant(7);
    // Unlike language, m4serie given as text is read as 0, not skipped.
    QTest::newRow("m4serie text counts as 0") << doc(R"("m4serie":"5")") << ConfigStatus::Ok << "m4serie" << QVariant(0);
    // pressT is divided by 1000 and rounded down: 4500 gives 4, 999 gives 0, and 61000 gives 61.
    QTest::newRow("pressT 4500") << doc(R"("pressT":4500)") << ConfigStatus::Ok << "pressT" << QVariant(4);
    QTest::newRow("pressT 999") << doc(R"("pressT":999)") << ConfigStatus::Ok << "pressT" << QVariant(0);
    QTest::newRow("pressT 61000") << doc(R"("pressT":61000)") << ConfigStatus::Ok << "pressT" << QVariant(61);
    // A value beyond int range is capped at INT_MAX rather than wrapped.
    QTest::newRow("pressP huge saturates") << doc(R"("pressP":1e12)") << ConfigStatus::Ok << "pressP" << QVariant(INT_MAX);
    QTest::newRow("ipAddr") << doc(R"("ipAddr":"10.0.0.9")") << ConfigStatus::Ok << "ipAddr" << QVariant("10.0.0.9");
    // names: present strings only, cut to the field at a character boundary
    QTest::newRow("user") << doc(R"("u3name":"Jörg")") << ConfigStatus::Ok << "u3name" << QVariant("Jörg");
    QTest::newRow("user not a string") << doc(R"("u3name":3)") << ConfigStatus::Ok << "u3name" << absent;
    // A user field holds 15 bytes. Eight "Ä" take 16 bytes, and cutting at 15 would split the
    // eighth, so seven remain.
    QTest::newRow("user 20 chars -> 15") << doc(R"("u0name":"ABCDEFGHIJKLMNOPQRST")") << ConfigStatus::Ok
                                          << "u0name" << QVariant("ABCDEFGHIJKLMNO");
    QTest::newRow("user umlauts cut whole") << doc(R"("u0name":"ÄÄÄÄÄÄÄÄ")") << ConfigStatus::Ok
                                            << "u0name" << QVariant("ÄÄÄÄÄÄÄ");
    // texts older tools wrote as Latin-1 bytes; valid UTF-8 is taken as it is
    QTest::newRow("user Latin-1") << doc("\"u1name\":\"J\xF6rg M\xFCller\"") << ConfigStatus::Ok
                                  << "u1name" << QVariant("Jörg Müller");
    // Each Latin-1 byte becomes a two-byte character before the cut, so nine letters become 18
    // bytes, trimmed to seven whole characters.
    QTest::newRow("user Latin-1 cut whole") << doc("\"u0name\":\"\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\"")
                                            << ConfigStatus::Ok << "u0name" << QVariant("ÄÄÄÄÄÄÄ");
    QTest::newRow("tape Latin-1") << doc("\"l2glue\":\"gr\xFCn\"") << ConfigStatus::Ok << "l2glue" << QVariant("grün");
    QTest::newRow("address text Latin-1")  << doc("\"ipAddr\":\"Stra\xDF" "e\"") << ConfigStatus::Ok
                                            << "ipAddr" << QVariant("Straße");
    QTest::newRow("templ name Latin-1") << doc("\"templ\":[{\"name\":\"K\xE4se\"}]") << ConfigStatus::Ok
                                        << "templ[0].name" << QVariant("Käse");
    QTest::newRow("user escaped umlaut") << doc(R"("u7name":"J\u00f6rg")") << ConfigStatus::Ok
                                         << "u7name" << QVariant("Jörg");
    // Glue entries hold 21 bytes.
    QTest::newRow("tape 30 chars -> 21") << doc(R"("l3glue":"123456789012345678901234567890")") << ConfigStatus::Ok
                                         << "l3glue" << QVariant("123456789012345678901");
    // template members: exact names, narrowing and clamps
    auto templ = [&](const char *members) {
        return doc((QByteArray("\"templ\":[{") + members + "}]").constData());
    };
    // A template pressP below 200 becomes 4000, and 200 is kept. 70000 is stored in 16 bits: 70000
    // - 65536 = 4464.
    QTest::newRow("templ pressP 150 -> 4000") << templ(R"("pressP":150)") << ConfigStatus::Ok << "templ[0].pressP" << QVariant(4000);
    QTest::newRow("templ pressP 199 -> 4000") << templ(R"("pressP":199)") << ConfigStatus::Ok << "templ[0].pressP" << QVariant(4000);
    QTest::newRow("templ pressP 200 stays") << templ(R"("pressP":200)") << ConfigStatus::Ok << "templ[0].pressP" << QVariant(200);
    QTest::newRow("templ pressP 70000 in 16 bits") << templ(R"("pressP":70000)") << ConfigStatus::Ok << "templ[0].pressP" << QVariant(4464);
    // m4serie from 5 to 10 is kept, and anything outside that range becomes 5.
    QTest::newRow("templ m4serie 7 stays") << templ(R"("m4serie":7)") << ConfigStatus::Ok << "templ[0].m4serie" << QVariant(7);
    QTest::newRow("templ m4serie 11 -> 5") << templ(R"("m4serie":11)") << ConfigStatus::Ok << "templ[0].m4serie" << QVariant(5);
    QTest::newRow("templ m4serie 4 -> 5") << templ(R"("m4serie":4)") << ConfigStatus::Ok << "templ[0].m4serie" << QVariant(5);
    QTest::newRow("templ m4serie 10 stays") << templ(R"("m4serie":10)") << ConfigStatus::Ok << "templ[0].m4serie" << QVariant(10);
    QTest::newRow("templ pressT 4500") << templ(R"("pressT":4500)") << ConfigStatus::Ok << "templ[0].pressT" << QVariant(4);
    QTest::newRow("templ mb 7") << templ(R"("mb":7)") << ConfigStatus::Ok << "templ[0].mb" << QVariant(7);
    // 8-bit members wrap: -1 becomes 255, and 300 - 256 = 44.
    QTest::newRow("templ md -1 -> 255") << templ(R"("md":-1)") << ConfigStatus::Ok << "templ[0].md" << QVariant(255);
    QTest::newRow("templ label 300 in 8 bits") << templ(R"("label":300)") << ConfigStatus::Ok << "templ[0].label" << QVariant(44);
    QTest::newRow("templ user kept") << templ(R"("user":3)") << ConfigStatus::Ok << "templ[0].user" << QVariant(3);
    QTest::newRow("templ name") << templ(R"("name":"Vorlage")") << ConfigStatus::Ok << "templ[0].name" << QVariant("Vorlage");
    // Template member names are matched exactly, unlike the top level, so "Name" is not found.
    QTest::newRow("templ Name not found") << templ(R"("Name":"Vorlage")") << ConfigStatus::Ok << "templ[0].name" << absent;
    QTest::newRow("templ name 25 -> 21") << templ(R"("name":"ABCDEFGHIJKLMNOPQRSTUVWXY")") << ConfigStatus::Ok
                                         << "templ[0].name" << QVariant("ABCDEFGHIJKLMNOPQRSTU");
    // A member of the wrong type is skipped and stays absent.
    QTest::newRow("templ sorte as number skipped") << templ(R"("sorte":5)") << ConfigStatus::Ok << "templ[0].sorte" << absent;
    QTest::newRow("templ pressP as text skipped") << templ(R"("pressP":"4000")") << ConfigStatus::Ok << "templ[0].pressP" << absent;
}

void TestConfigDoc::readingCases()
{
    QFETCH(QByteArray, json);
    QFETCH(ConfigStatus, status);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    // A fresh ConfigDoc for each row means no value can carry over from an earlier row.
    ConfigDoc doc;
    QCOMPARE(krv::readConfigText(json, doc), status);
    QCOMPARE(fieldOf(doc, field), expected);
}

void TestConfigDoc::templateWalk()
{
    // Builds a "templ" array of n objects named T1 to Tn.
    auto elements = [](int n) {
        QByteArray j = R"({"settings":"KRV2023","templ":[)";
        for (int i = 0; i < n; ++i)
            j += (i ? "," : "") + QByteArray(R"({"name":"T)") + QByteArray::number(i + 1) + "\"}";
        return j + "]}";
    };
    ConfigDoc doc;
    // Only the first six of eight elements are read, and templateCount stops at 6.
    QCOMPARE(krv::readConfigText(elements(8), doc), ConfigStatus::Ok);
    QCOMPARE(doc.templateCount, 6);
    QCOMPARE(doc.templ[5].name.value(), QByteArray("T6"));

    // The same doc is reused. templ[2] is absent after reading two elements, so reading clears
    // what an earlier read left.
    QCOMPARE(krv::readConfigText(elements(2), doc), ConfigStatus::Ok);
    QCOMPARE(doc.templateCount, 2);
    QCOMPARE(doc.templ[1].name.value(), QByteArray("T2"));
    QVERIFY(!doc.templ[2].name);

    // an element that is no object still takes its slot
    QCOMPARE(krv::readConfigText(R"({"settings":"KRV2023","templ":[1,{"name":"B"}]})", doc), ConfigStatus::Ok);
    QCOMPARE(doc.templateCount, 2);
    QVERIFY(!doc.templ[0].name);
    QCOMPARE(doc.templ[1].name.value(), QByteArray("B"));

    // "templ" that is no array or object has no elements
    QCOMPARE(krv::readConfigText(R"({"settings":"KRV2023","templ":"x"})", doc), ConfigStatus::Ok);
    QCOMPARE(doc.templateCount, 0);

    // snapshotFrom and the fixture depend on these default values for unlisted slots.
    const sTemplate d = krv::defaultTemplate();
    QCOMPARE(QByteArray(d.name), QByteArray("empty"));
    QCOMPARE(QByteArray(d.wcT2), QByteArray("empty"));
    QCOMPARE(int(d.nbMeasure4Serie), 5);
    QCOMPARE(int(d.pressTime), 3);
    QCOMPARE(int(d.pressure), 4000);
    // The four members are unsigned, so a sum of 0 means each of them is 0.
    QCOMPARE(int(d.MB) + d.MD + d.glueId + d.userId, 0);
}

void TestConfigDoc::refusesHugeAndDeepDocuments()
{
    ConfigDoc doc;
    // Blanks pad the text to exactly kMaxConfigBytes. That size passes, and one byte more gives
    // TooLarge. users[0] then being absent shows that nothing of the refused text was kept, even
    // though the doc was reused.
    QByteArray padded = R"({"settings":"KRV2023","u0name":"A"})";
    padded += QByteArray(krv::kMaxConfigBytes - padded.size(), ' ');
    QCOMPARE(krv::readConfigText(padded, doc), ConfigStatus::Ok);
    QCOMPARE(krv::readConfigText(padded + ' ', doc), ConfigStatus::TooLarge);
    QVERIFY(!doc.users[0]);

    // 500000 nested arrays must be refused with TooDeep.
    const QByteArray deep = QByteArray(500000, '[') + QByteArray(500000, ']');
    QCOMPARE(krv::readConfigText(deep, doc), ConfigStatus::TooDeep);
    // The text is not even closed, yet the status is TooDeep rather than NotJson. Depth is
    // therefore judged before the text is refused as malformed.
    const QByteArray deepMember = R"({"settings":"KRV2023","mb":)" + QByteArray(100, '{') + "}";
    QCOMPARE(krv::readConfigText(deepMember, doc), ConfigStatus::TooDeep);

    // brackets inside texts are no nesting; a realistic depth passes
    QByteArray ok = R"({"settings":"KRV2023","u0name":")" + QByteArray(200, '[') + R"(\"[[","mb":)";
    ok += QByteArray(60, '[') + QByteArray(60, ']') + "}";
    QCOMPARE(krv::readConfigText(ok, doc), ConfigStatus::Ok);
    QCOMPARE(doc.users[0].value(), QByteArray(15, '['));
}

namespace {
// g_allocations counts the calls to failingMalloc, and g_failAt is the zero-based number of the
// call that fails. -1 means no call fails.
int g_allocations = 0;
int g_failAt = -1;
void *failingMalloc(size_t n)
{
    // The post-increment compares the call's number before counting it, so exactly call number
    // g_failAt returns null.
    if (g_allocations++ == g_failAt)
        return nullptr;
    return std::malloc(n);
}
} // namespace

// Whatever allocation fails, the writer gives null or the whole document,
// never a part of it.
void TestConfigDoc::allocationFailureGivesNullOrWholeText()
{
    // The reference text is printed before the hooks are installed, so every allocation for it
    // succeeds.
    const QByteArray whole = printed(fixtureSnapshot());
    // Every cJSON allocation now goes through failingMalloc. cJSON_InitHooks(nullptr) at the end
    // restores the standard malloc and free.
    cJSON_Hooks hooks{failingMalloc, std::free};
    cJSON_InitHooks(&hooks);
    int nulls = 0;
    // Each allocation position is failed in turn. The loop stops once g_failAt is not below the
    // number of calls made, meaning the run finished without reaching its failure point.
    for (g_failAt = 0;; ++g_failAt) {
        g_allocations = 0;
        char *text = krv::printConfig(fixtureSnapshot());
        const int used = g_allocations;
        if (text) {
            QCOMPARE(QByteArray(text), whole);
            cJSON_free(text);
        } else {
            ++nulls;
        }
        if (g_failAt >= used)
            break;
    }
    cJSON_InitHooks(nullptr);
    // At least 101 of the tried positions must give null, not merely a handful.
    QVERIFY(nulls > 100);
}

void TestConfigDoc::cutUtf8_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QByteArray>("cut");
    // cutUtf8 keeps at most max bytes, backing off to a character boundary. An "Ö" in bytes 13 to
    // 14 ends within 15 bytes and stays, while one in bytes 14 to 15 would be split and is
    // dropped.
    QTest::newRow("fits") << QByteArray("Jörg") << 15 << QByteArray("Jörg");
    QTest::newRow("ascii") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY") << 21 << QByteArray("ABCDEFGHIJKLMNOPQRSTU");
    QTest::newRow("two-byte char ends on the limit") << QByteArray("ABCDEFGHIJKLMÖP") << 15 << QByteArray("ABCDEFGHIJKLMÖ");
    QTest::newRow("two-byte char across the limit") << QByteArray("ABCDEFGHIJKLMNÖ") << 15 << QByteArray("ABCDEFGHIJKLMN");
    QTest::newRow("three-byte char split") << QByteArray("ABCDEFGHIJKLM€") << 15 << QByteArray("ABCDEFGHIJKLM");
    QTest::newRow("four-byte char split") << QByteArray("ABCDEFGHIJKL\xF0\x9F\x98\x80") << 15 << QByteArray("ABCDEFGHIJKL");
    QTest::newRow("zero") << QByteArray("A") << 0 << QByteArray();
}

void TestConfigDoc::cutUtf8()
{
    QFETCH(QByteArray, text);
    QFETCH(int, max);
    QFETCH(QByteArray, cut);
    QCOMPARE(krv::cutUtf8(text, max), cut);
    // The field is filled with 'x' first so that a missing terminator would show. The check on
    // field[15] holds even for a one-byte text, so storeText always sets the last byte to zero.
    char field[16];
    std::memset(field, 'x', sizeof field);
    krv::storeText(field, sizeof field, text);
    QCOMPARE(krv::fieldText(field, sizeof field), krv::cutUtf8(text, 15));
    QCOMPARE(field[15], '\0');
}

void TestConfigDoc::backupPath_data()
{
    // Only the suffix after the last dot of the file name is replaced, and dots in folder names
    // are ignored. A name with no suffix or one starting with a dot gets ".bak" appended. A ".bak"
    // in any case gets another ".bak", so the backup never has the opened file's name.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("backup");
    QTest::newRow("saved name") << "/cfg/config_20240105_101500.jsn" << "/cfg/config_20240105_101500.bak";
    QTest::newRow("dot in folder") << "/home/a.b/config.jsn" << "/home/a.b/config.bak";
    QTest::newRow("dot in folder, none in name") << "/home/a.b/config" << "/home/a.b/config.bak";
    QTest::newRow("two dots in name") << "/cfg/config.v2.jsn" << "/cfg/config.v2.bak";
    QTest::newRow("upper case suffix") << "/cfg/CONFIG.JSN" << "/cfg/CONFIG.bak";
    QTest::newRow("relative") << "config.jsn" << "config.bak";
    QTest::newRow("windows separators") << "C:\\a.b\\config.jsn" << "C:\\a.b\\config.bak";
    QTest::newRow("hidden file") << "/cfg/.jsn" << "/cfg/.jsn.bak";
    QTest::newRow("opened file is a .bak") << "/cfg/config.bak" << "/cfg/config.bak.bak";
    QTest::newRow("opened file is a .BAK") << "/cfg/config.BAK" << "/cfg/config.BAK.bak";
}

void TestConfigDoc::backupPath()
{
    QFETCH(QString, path);
    QFETCH(QString, backup);
    QCOMPARE(krv::backupPathFor(path), backup);
}

QTEST_APPLESS_MAIN(TestConfigDoc)
#include "tst_configdoc.moc"
