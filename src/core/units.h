#pragma once
// Units of the instrument's quantities and the conversions between what is
// stored (mBar, J/m², °C) and what is shown. Stored values never change unit.

#include <QString>

// Integer values are the selector indexes and the "unitE"/"unitT"/"unitP"
// values of both documents.
enum eUnitE : int { UNIT_ENERGIE_J = 0, UNIT_ENERGIE_FT = 1, UNIT_ENERGIE_MJ = 2 };
enum eUnitT : int { UNIT_TEMPERATURE_C = 0, UNIT_TEMPERATURE_F = 1 };
enum eUnitP : int { UNIT_PRESSURE_B = 0, UNIT_PRESSURE_P = 1, UNIT_PRESSURE_K = 2 };

// Pressure calibration: bar is a pressure in mBar, mb a measuring range.
int convertBar2kPa(int bar, int mb);
int convertBar2Psi(int bar, int mb);
int controlkPa2Bar(int kpa, int mb);
int controlPsi2Bar(int psi, int mb);

namespace krv {

constexpr int kZoneCount = 37;
constexpr int kZoneIndexUtc = 14;
// The time-zone offsets in hours, index = selector index.
extern const float kZoneTable[kZoneCount];
int zoneIndex(float utc);     // first exact match, else kZoneIndexUtc
float zoneValue(int idx);     // 0.0 outside the table
QString zoneText(int idx);    // selector item text: "-12", "-9.5", "5.75", ...

// Display value of a stored energy (J/m²) in the given unit, rounded to float.
float energyForDisplay(float joulePerM2, int unitE);
// Display value of a stored temperature (°C) in the given unit.
float temperatureForDisplay(float celsius, int unitT);

// Text forms of a stored pressure (mBar) in a pressure unit with a measuring
// range: bar "%.1f" of mBar/1000, psi and kPa plain integers. Empty for an
// unknown unit.
QString pressureText(int mBar, int unitP, int mb);
// Typed text back to mBar: atof, then per unit as the configuration tab does.
// Returns false (and leaves out untouched) for an unknown unit.
bool pressureFromText(const QByteArray &text, int unitP, int mb, int &outMBar);

// Direction of a series by its code 0..2; German source texts of the
// "MainWindow" catalogue context.
extern const char *const kDirectionText[3];

// "[bar]", "[psi]", "[kPa]" for 0..2; empty otherwise.
QString pressureUnitLabel(int unitP);

// atof as the C locale reads it (leading blanks, sign, the longest number
// prefix, 0 for none), whatever locale the process runs in.
double atofC(const QByteArray &text);

// Rounds half away from zero in double precision and truncates toward zero;
// clamped to the int range, NaN gives 0.
int roundHalfAway(double v);

} // namespace krv
