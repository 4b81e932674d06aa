// Units and conversions: the calibration values the instrument's operators
// see, the time-zone table and the pressure text forms.
#include <QtTest>

#include <climits>
#include <cmath>

#include "units.h"

class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void pressureConversions_data();
    void pressureConversions();
    void zones_data();
    void zones();
    void zoneTextsMatchTable();
    void displayConversions();
    void pressureText_data();
    void pressureText();
    void pressureFromText_data();
    void pressureFromText();
    void pressureRoundTripDoesNotDrift_data();
    void pressureRoundTripDoesNotDrift();
};

namespace {
// Fn lets one data table cover all four conversions. Its int value is stored in the "fn" column
// and cast back in the test.
enum Fn { ToKPa, ToPsi, FromKPa, FromPsi };
int apply(Fn fn, int value, int mb)
{
    switch (fn) {
    case ToKPa: return convertBar2kPa(value, mb);
    case ToPsi: return convertBar2Psi(value, mb);
    case FromKPa: return controlkPa2Bar(value, mb);
    case FromPsi: return controlPsi2Bar(value, mb);
    }
    // Reached only for an Fn outside the four values.
    return 0;
}
} // namespace

void TestUnits::pressureConversions_data()
{
    QTest::addColumn<int>("fn");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mb");
    QTest::addColumn<int>("expected");

    // range 0: the conversion and its inverse are not an identity
    QTest::newRow("4000 mBar kPa r0") << int(ToKPa) << 4000 << 0 << 890;
    QTest::newRow("4000 mBar psi r0") << int(ToPsi) << 4000 << 0 << 129;
    QTest::newRow("890 kPa back r0") << int(FromKPa) << 890 << 0 << 4001;
    QTest::newRow("129 psi back r0") << int(FromPsi) << 129 << 0 << 3997;
    // range 4 uses the other calibration line
    QTest::newRow("4000 mBar kPa r4") << int(ToKPa) << 4000 << 4 << 1507;
    QTest::newRow("4000 mBar psi r4") << int(ToPsi) << 4000 << 4 << 219;
    QTest::newRow("1507 kPa back r4") << int(FromKPa) << 1507 << 4 << 4001;
    QTest::newRow("219 psi back r4") << int(FromPsi) << 219 << 4 << 4006;
    QTest::newRow("1000 mBar kPa r0") << int(ToKPa) << 1000 << 0 << 146;
    QTest::newRow("1000 mBar kPa r4") << int(ToKPa) << 1000 << 4 << 248;
    // Ranges up to 3 use the low line and ranges above 3 use the other, so r3 matches r0 and r5
    // matches r4.
    QTest::newRow("1000 mBar kPa r3") << int(ToKPa) << 1000 << 3 << 146;
    QTest::newRow("1000 mBar kPa r5") << int(ToKPa) << 1000 << 5 << 248;
    // negative results for small pressures, rounded away from zero
    QTest::newRow("0 mBar kPa") << int(ToKPa) << 0 << 0 << -101;
    QTest::newRow("0 mBar psi") << int(ToPsi) << 0 << 0 << -15;
    QTest::newRow("0 kPa back r0") << int(FromKPa) << 0 << 0 << 409;
    QTest::newRow("0 psi back r0") << int(FromPsi) << 0 << 0 << 409;
    // 408 and 410 mBar both give 0 kPa on either line.
    QTest::newRow("408 mBar r0") << int(ToKPa) << 408 << 0 << 0;
    QTest::newRow("410 mBar r0") << int(ToKPa) << 410 << 0 << 0;
    QTest::newRow("408 mBar r4") << int(ToKPa) << 408 << 4 << 0;
    QTest::newRow("410 mBar r4") << int(ToKPa) << 410 << 4 << 0;
    // no range selected counts as the low line
    QTest::newRow("4000 mBar kPa r-1") << int(ToKPa) << 4000 << -1 << 890;
    QTest::newRow("4000 mBar psi r-1") << int(ToPsi) << 4000 << -1 << 129;
    QTest::newRow("129 psi back r-1") << int(FromPsi) << 129 << -1 << 3997;
    // absurd inputs stay defined
    QTest::newRow("INT_MAX psi back") << int(FromPsi) << INT_MAX << 0 << INT_MAX;
    QTest::newRow("INT_MIN kPa back") << int(FromKPa) << INT_MIN << 4 << INT_MIN;
}

void TestUnits::pressureConversions()
{
    QFETCH(int, fn);
    QFETCH(int, value);
    QFETCH(int, mb);
    QFETCH(int, expected);
    QCOMPARE(apply(Fn(fn), value, mb), expected);
}

void TestUnits::zones_data()
{
    QTest::addColumn<float>("utc");
    QTest::addColumn<int>("index");
    // zoneIndex gives a zone's position in the table.
    QTest::newRow("5.5") << 5.5f << 22;
    QTest::newRow("-9.5") << -9.5f << 3;
    QTest::newRow("14") << 14.0f << 36;
    QTest::newRow("-12") << -12.0f << 0;
    QTest::newRow("12.75") << 12.75f << 34;
    // Offsets not in the table, 0, -0 and NaN all give 14, the position of "0".
    QTest::newRow("5.8 not in table") << 5.8f << 14;
    QTest::newRow("0") << 0.0f << 14;
    QTest::newRow("-0") << -0.0f << 14;
    QTest::newRow("nan") << std::nanf("") << 14;
}

void TestUnits::zones()
{
    QFETCH(float, utc);
    QFETCH(int, index);
    QCOMPARE(krv::zoneIndex(utc), index);
}

void TestUnits::zoneTextsMatchTable()
{
    const QStringList expected = {
        "-12", "-11", "-10", "-9.5", "-9", "-8", "-7", "-6", "-5", "-4", "-3.5", "-3", "-2",
        "-1", "0", "1", "2", "3", "3.5", "4", "4.5", "5", "5.5", "5.75", "6", "6.5", "7",
        "8", "9", "9.5", "10", "10.5", "11", "12", "12.75", "13", "14"};
    // The table's 37 entries must match kZoneCount, and zoneText and zoneIndex must map each entry
    // to the other.
    QCOMPARE(expected.size(), krv::kZoneCount);
    for (int i = 0; i < krv::kZoneCount; ++i) {
        QCOMPARE(krv::zoneText(i), expected.at(i));
        QCOMPARE(krv::zoneIndex(expected.at(i).toFloat()), i);
    }
    QCOMPARE(krv::zoneValue(23), 5.75f);
    QCOMPARE(krv::zoneValue(14), 0.0f);
    // An index out of range, 37 or -1, gives 0.
    QCOMPARE(krv::zoneValue(37), 0.0f);
    QCOMPARE(krv::zoneValue(-1), 0.0f);
}

void TestUnits::displayConversions()
{
    QCOMPARE(krv::energyForDisplay(100.0f, UNIT_ENERGIE_J), 100.0f);
    QCOMPARE(krv::energyForDisplay(100.0f, UNIT_ENERGIE_FT), 47.58f);
    QCOMPARE(krv::energyForDisplay(100.0f, UNIT_ENERGIE_MJ), 64.516f);
    // An unknown energy unit passes the value through unchanged.
    QCOMPARE(krv::energyForDisplay(100.0f, 7), 100.0f);
    QCOMPARE(krv::temperatureForDisplay(20.0f, UNIT_TEMPERATURE_F), 68.0f);
    QCOMPARE(krv::temperatureForDisplay(-40.0f, UNIT_TEMPERATURE_F), -40.0f);
    QCOMPARE(krv::temperatureForDisplay(20.0f, UNIT_TEMPERATURE_C), 20.0f);
    QCOMPARE(QString::fromUtf8(krv::kDirectionText[2]), QStringLiteral("unbestimmt"));
    QCOMPARE(krv::pressureUnitLabel(UNIT_PRESSURE_K), QStringLiteral("[kPa]"));
    // An unknown pressure unit gets an empty label.
    QCOMPARE(krv::pressureUnitLabel(3), QString());
}

void TestUnits::pressureText_data()
{
    QTest::addColumn<int>("mBar");
    // 0 shows bar, 1 psi, 2 kPa, and -1 shows no text.
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("mb");
    QTest::addColumn<QString>("text");
    QTest::newRow("bar 4000") << 4000 << 0 << 0 << "4.0";
    QTest::newRow("bar 4250, tie to even") << 4250 << 0 << 0 << "4.2";
    QTest::newRow("bar 4350, tie to even") << 4350 << 0 << 0 << "4.3";
    QTest::newRow("bar 4050") << 4050 << 0 << 0 << "4.0";
    QTest::newRow("bar 4260") << 4260 << 0 << 0 << "4.3";
    QTest::newRow("bar 0") << 0 << 0 << 0 << "0.0";
    QTest::newRow("bar 65535") << 65535 << 0 << 4 << "65.5";
    QTest::newRow("bar -1500") << -1500 << 0 << 0 << "-1.5";
    QTest::newRow("psi 4000 r0") << 4000 << 1 << 0 << "129";
    QTest::newRow("psi 4000 r4") << 4000 << 1 << 4 << "219";
    QTest::newRow("kPa 0 r0") << 0 << 2 << 0 << "-101";
    QTest::newRow("kPa 4000 r4") << 4000 << 2 << 4 << "1507";
    QTest::newRow("no unit") << 4000 << -1 << 0 << "";
}

void TestUnits::pressureText()
{
    QFETCH(int, mBar);
    QFETCH(int, unit);
    QFETCH(int, mb);
    QFETCH(QString, text);
    QCOMPARE(krv::pressureText(mBar, unit, mb), text);
    // For bar, the text must equal what snprintf's "%.1f" gives for mBar / 1000.
    if (unit == 0) {
        // same text as the C library's "%.1f"
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", mBar / 1000.0);
        QCOMPARE(krv::pressureText(mBar, unit, mb), QString::fromLatin1(buf));
    }
}

void TestUnits::pressureFromText_data()
{
    // Parsing skips leading blanks and stops at the first character that does not fit a number.
    // Text with no number reads as 0 and still reports success.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("mb");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("mBar");
    QTest::newRow("bar 4.25") << QByteArray("4.25") << 0 << 0 << true << 4250;
    QTest::newRow("bar 4.0") << QByteArray("4.0") << 0 << 0 << true << 4000;
    QTest::newRow("bar empty") << QByteArray("") << 0 << 0 << true << 0;
    QTest::newRow("bar letters") << QByteArray("abc") << 0 << 0 << true << 0;
    QTest::newRow("bar leading blanks, trailing junk") << QByteArray("  4.25 bar") << 0 << 0 << true << 4250;
    QTest::newRow("bar comma stops the number") << QByteArray("4,25") << 0 << 0 << true << 4000;
    QTest::newRow("bar plus sign") << QByteArray("+2.5") << 0 << 0 << true << 2500;
    // -0.5 mBar rounds away from zero to -1, while 0.4 mBar rounds to 0.
    QTest::newRow("bar negative, away from zero") << QByteArray("-0.0005") << 0 << 0 << true << -1;
    QTest::newRow("bar 0.0004") << QByteArray("0.0004") << 0 << 0 << true << 0;
    QTest::newRow("bar exponent") << QByteArray("4e0") << 0 << 0 << true << 4000;
    // Values beyond int range are clamped to INT_MAX.
    QTest::newRow("bar huge clamps") << QByteArray("1e30") << 0 << 0 << true << INT_MAX;
    QTest::newRow("bar overflow clamps") << QByteArray("1e999") << 0 << 0 << true << INT_MAX;
    QTest::newRow("bar underflow is 0") << QByteArray("1e-999") << 0 << 0 << true << 0;
    QTest::newRow("bar nan is 0") << QByteArray("nan") << 0 << 0 << true << 0;
    QTest::newRow("bar lone minus") << QByteArray("-") << 0 << 0 << true << 0;
    QTest::newRow("psi 129 r0") << QByteArray("129") << 1 << 0 << true << 3997;
    QTest::newRow("psi 128.6 rounds to 129") << QByteArray("128.6") << 1 << 0 << true << 3997;
    QTest::newRow("psi 219 r4") << QByteArray("219") << 1 << 4 << true << 4006;
    // Empty text is 0 psi, which maps to the same 409 mBar as the psi conversion of 0.
    QTest::newRow("psi empty r0") << QByteArray("") << 1 << 0 << true << 409;
    QTest::newRow("kPa 890 r0") << QByteArray("890") << 2 << 0 << true << 4001;
    QTest::newRow("kPa 1507 r4") << QByteArray("1507") << 2 << 4 << true << 4001;
    QTest::newRow("kPa -101 r0") << QByteArray("-101") << 2 << 0 << true << 1;
    // Only an unknown unit fails, and it leaves the output untouched.
    QTest::newRow("no unit") << QByteArray("4.0") << -1 << 0 << false << 1234;
}

void TestUnits::pressureFromText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, unit);
    QFETCH(int, mb);
    QFETCH(bool, ok);
    QFETCH(int, mBar);
    // Preset so a row can check that a failed parse leaves the output unchanged.
    int out = 1234;
    QCOMPARE(krv::pressureFromText(text, unit, mb, out), ok);
    QCOMPARE(out, mBar);
}

void TestUnits::pressureRoundTripDoesNotDrift_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("mb");
    // Six rows: each unit with range 0 and range 4.
    for (int unit = 0; unit < 3; ++unit)
        for (int mb : {0, 4})
            QTest::addRow("unit %d range %d", unit, mb) << unit << mb;
}

// A stored pressure shown and typed back comes back within half a display
// step, shows the same text, and a second pass changes nothing.
void TestUnits::pressureRoundTripDoesNotDrift()
{
    QFETCH(int, unit);
    QFETCH(int, mb);
    // The bound scales with 419.554 above range 3 and with 247.768 otherwise.
    const double slope = mb > 3 ? 419.554 : 247.768;
    double bound = 50.0;                                          // 0.05 bar
    if (unit == 1)
        bound = (0.5 / 0.145038 + 1.0) * 1000.0 / slope + 1.0;   // half a psi, kPa truncation
    else if (unit == 2)
        bound = 0.5 * 1000.0 / slope + 1.0;                       // half a kPa
    int worst = 0;
    // Checks every stored value from 0 to 65535, not samples.
    for (int stored = 0; stored <= 65535; ++stored) {
        const QString shown = krv::pressureText(stored, unit, mb);
        if (unit == 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.1f", stored / 1000.0);
            QCOMPARE(shown, QString::fromLatin1(buf));
        }
        int back = 0;
        QVERIFY(krv::pressureFromText(shown.toLatin1(), unit, mb, back));
        worst = std::max(worst, std::abs(back - stored));
        if (std::abs(back - stored) > bound)
            QFAIL(qPrintable(QStringLiteral("%1 mBar shown as %2 came back as %3")
                                 .arg(stored).arg(shown).arg(back)));
        // The value typed back must show the same text, so the display never drifts.
        const QString again = krv::pressureText(back, unit, mb);
        if (again != shown)
            QFAIL(qPrintable(QStringLiteral("%1 mBar: shown %2, after typing back %3")
                                 .arg(stored).arg(shown, again)));
        int backAgain = 0;
        krv::pressureFromText(again.toLatin1(), unit, mb, backAgain);
        // A second pass must be a fixed point: parsing the same text gives the same mBar.
        QCOMPARE(backAgain, back);
    }
    // Prints the largest deviation seen, next to its bound.
    qDebug("worst deviation %d mBar (bound %.1f)", worst, bound);
}

// No QApplication is needed for these pure functions.
QTEST_APPLESS_MAIN(TestUnits)
#include "tst_units.moc"
