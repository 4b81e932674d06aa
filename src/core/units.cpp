/*
 * Converts the instrument's stored quantities into display values and text, and back again.
 * Pressures in mBar go through a linear calibration to kPa, and the measuring range mb chooses the
 * line; psi is derived from the already rounded kPa. The reverse path inverts the same line, so a
 * round trip need not return its start value. All rounding ends in truncateClamped, which stays
 * defined for NaN and out-of-range doubles. Text is read by atofC, so the result does not depend
 * on the process locale.
 */
#include "units.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include <QtGlobal>

namespace {

// Pressure calibration line kPa = S * bar + I, chosen by the measuring range.
constexpr double kSlopeLow = 247.768;
constexpr double kInterceptLow = -101.298;
constexpr double kSlopeHigh = 419.554;
constexpr double kInterceptHigh = -171.531;
constexpr double kPsiPerKPa = 0.145038;

// Any mb above 3 takes the high line; 0..3 and negative ranges take the low one.
double slopeFor(int mb) { return mb > 3 ? kSlopeHigh : kSlopeLow; }
double interceptFor(int mb) { return mb > 3 ? kInterceptHigh : kInterceptLow; }

// Truncation toward zero that stays defined for values outside int.
int truncateClamped(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// The rounding of the calibration: the sign test on the float, the addition in double.
int roundFloatHalfAway(float f)
{
    // Gives -0.0f the positive branch, so it rounds to 0.
    return f >= 0.0f ? truncateClamped(static_cast<double>(f) + 0.5)
                     : truncateClamped(static_cast<double>(f) - 0.5);
}

} // namespace

namespace krv {

// Independent of the process locale, which Qt sets from the environment.
double atofC(const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = (*p == '-');
        ++p;
    }
    // from_chars accepts a '-' of its own, so "--3" would parse as -3 and then be negated to 3; a
    // second sign yields 0, as atof does.
    if (p == end || *p == '-' || *p == '+')
        return 0.0;
    double value = 0.0;
    const auto res = std::from_chars(p, end, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves value alone here; atof gives HUGE_VAL, or 0 for
        // a negative exponent.
        const QByteArray number(p, int(res.ptr - p));
        const int e = std::max(number.indexOf('e'), number.indexOf('E'));
        // "1e-400" gives 0.0, while "1e400" and "1e+400" give HUGE_VAL; the sign is applied
        // afterwards.
        const bool tiny = e >= 0 && e + 1 < number.size() && number.at(e + 1) == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (res.ec != std::errc()) {
        // No digits, as in "abc", gives 0.
        return 0.0;
    }
    return negative ? -value : value;
}

} // namespace krv

int convertBar2kPa(int bar, int mb)
{
    // The line is evaluated in double and narrowed to float before rounding: bar 1000 with mb 1
    // gives 247.768 - 101.298 = 146.47, which rounds to 146; mb 4 gives 248.023, which rounds to
    // 248.
    const float kpa = static_cast<float>(slopeFor(mb) * bar / 1000.0 + interceptFor(mb));
    return roundFloatHalfAway(kpa);
}

int convertBar2Psi(int bar, int mb)
{
    const int kpa = convertBar2kPa(bar, mb);
    const float psi = static_cast<float>(kPsiPerKPa * kpa);
    return roundFloatHalfAway(psi);
}

int controlkPa2Bar(int kpa, int mb)
{
    const float kpi = static_cast<float>(static_cast<float>(kpa) - interceptFor(mb));
    const float fbar = static_cast<float>(kpi / slopeFor(mb));
    // Inverting the rounded kPa does not restore the input: kPa 146 with mb 1 gives (146 +
    // 101.298) / 247.768 = 0.998103, so 998 mBar.
    return krv::roundHalfAway(1000.0 * fbar);
}

int controlPsi2Bar(int psi, int mb)
{
    const float kpa = static_cast<float>(static_cast<float>(psi) / kPsiPerKPa);
    // The kPa value is truncated, not rounded: psi 21 gives 144.79, which becomes 144 and then 990
    // mBar with mb 1.
    return controlkPa2Bar(truncateClamped(kpa), mb);
}

namespace krv {

const float kZoneTable[kZoneCount] = {
    -12.0f, -11.0f, -10.0f, -9.5f, -9.0f, -8.0f, -7.0f, -6.0f, -5.0f, -4.0f,
    -3.5f,  -3.0f,  -2.0f,  -1.0f, 0.0f,  1.0f,  2.0f,  3.0f,  3.5f,  4.0f,
    4.5f,   5.0f,   5.5f,   5.75f, 6.0f,  6.5f,  7.0f,  8.0f,  9.0f,  9.5f,
    10.0f,  10.5f,  11.0f,  12.0f, 12.75f, 13.0f, 14.0f};

int zoneIndex(float utc)
{
    for (int i = 0; i < kZoneCount; ++i) {
        // An exact float compare: 5.75 finds index 23, and 5.3 finds nothing and falls back to the
        // UTC index.
        if (kZoneTable[i] == utc)
            return i;
    }
    return kZoneIndexUtc;
}

float zoneValue(int idx)
{
    return (idx >= 0 && idx < kZoneCount) ? kZoneTable[idx] : 0.0f;
}

QString zoneText(int idx)
{
    return QString::number(static_cast<double>(zoneValue(idx)));
}

float energyForDisplay(float joulePerM2, int unitE)
{
    double factor = 1.0;
    // Any unit other than the two listed keeps factor 1, as joules do.
    if (unitE == UNIT_ENERGIE_FT)
        factor = 0.4758;
    else if (unitE == UNIT_ENERGIE_MJ)
        factor = 0.64516;
    return static_cast<float>(joulePerM2 * factor);
}

float temperatureForDisplay(float celsius, int unitT)
{
    if (unitT == UNIT_TEMPERATURE_F)
        return static_cast<float>(celsius * 9.0 / 5.0 + 32.0);
    return celsius;
}

QString pressureText(int mBar, int unitP, int mb)
{
    switch (unitP) {
    case UNIT_PRESSURE_B:
    {
        // printf's "%.1f" (ties to even on the exact binary value), but in
        // the C locale whatever locale the process runs in.
        char buf[64];
        // 1250 mBar is exactly 1.25 and ties to "1.2", while 1350 lies slightly above 1.35 and
        // prints "1.4".
        const auto res = std::to_chars(buf, buf + sizeof buf, mBar / 1000.0,
                                       std::chars_format::fixed, 1);
        return QString::fromLatin1(buf, int(res.ptr - buf));
    }
    case UNIT_PRESSURE_P:
        return QString::number(convertBar2Psi(mBar, mb));
    case UNIT_PRESSURE_K:
        return QString::number(convertBar2kPa(mBar, mb));
    default:
        return QString();
    }
}

bool pressureFromText(const QByteArray &text, int unitP, int mb, int &outMBar)
{
    const double value = atofC(text);
    switch (unitP) {
    case UNIT_PRESSURE_B:
        // "1.25" gives 1250.
        outMBar = roundHalfAway(1000.0 * value);
        return true;
    case UNIT_PRESSURE_P:
        // The typed psi is rounded to an integer before conversion, so "21.3" counts as 21.
        outMBar = controlPsi2Bar(roundHalfAway(value), mb);
        return true;
    case UNIT_PRESSURE_K:
        outMBar = controlkPa2Bar(roundHalfAway(value), mb);
        return true;
    default:
        return false;
    }
}

// QT_TRANSLATE_NOOP only marks these texts for the catalogue; they are translated where they are
// shown.
const char *const kDirectionText[3] = {
    QT_TRANSLATE_NOOP("MainWindow", "MD"),
    QT_TRANSLATE_NOOP("MainWindow", "CD"),
    QT_TRANSLATE_NOOP("MainWindow", "unbestimmt")};

QString pressureUnitLabel(int unitP)
{
    switch (unitP) {
    case UNIT_PRESSURE_B:
        return QStringLiteral("[bar]");
    case UNIT_PRESSURE_P:
        return QStringLiteral("[psi]");
    case UNIT_PRESSURE_K:
        return QStringLiteral("[kPa]");
    default:
        return QString();
    }
}

int roundHalfAway(double v)
{
    // 2.5 gives 3, -2.5 gives -3, and values beyond the int range clamp to INT_MAX or INT_MIN.
    return v >= 0.0 ? truncateClamped(v + 0.5) : truncateClamped(v - 0.5);
}

} // namespace krv
