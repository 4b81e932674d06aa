#pragma once
// What the series block looks like to the operator: the texts of the series
// display, the CSV table of all series and the text file of one pushed
// series. Everything renders to bytes/strings independent of the process
// locale; the window only puts them into widgets and files.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "records.h"

namespace krv {

// printf "%.<decimals>f" with '.' whatever the process locale is; empty
// for a value that is not set (NaN) or out of range.
QByteArray fixedText(double v, int decimals);

// Unit captions of the series tab; any unknown energy unit reads as mJ/in²,
// any unknown temperature unit as °F, as the displays convert them.
QString energyUnitCaption(int unitE);
QString temperatureUnitCaption(int unitT);
// "[bar]", "[psi]", "[kPa]"; empty for an unknown unit (the caption stays).
QString pressureUnitCaption(int unitP);

// Direction text of a series; a code without text shows as its number.
QByteArray directionText(int md);

// Texts of the series display for one record in the current units.
struct SerieDisplay {
    QString name, date, time, sorte, note;
    QString wcName[2], wcText[2];
    bool wcSelected[2] = {false, false};
    QString user, glue;
    bool userUnset = false, glueUnset = false;  // stored text starts with 0xFF
    QString temperature, humidity;
    QString mb, direction, pressTime, delProbes;
    QString pressure;  // empty for an unknown pressure unit
    QString epotAv, ekinAv, epotDev, ekinDev;
    QString epot[kMaxProbes], ekin[kMaxProbes];  // empty beyond the measurements
    QString epotMin, epotMax, ekinMin, ekinMax;
};
SerieDisplay serieDisplay(const sSerie &s, int unitE, int unitT, int unitP);

struct SeriesExportInfo {
    int unitE = 0, unitT = 0, unitP = 0;
    QByteArray serialNumber;
    QByteArray fwVersion;
};

// One CSV cell: quoted (inner quotes doubled) when it holds ';', '"', CR or
// LF; a text that a spreadsheet would run as a formula (first character
// = + - @ tab CR) quoted behind an apostrophe.
QByteArray csvCell(const QByteArray &text);

// The unit the CSV's energies are written in: every unit other than
// mft-lb/in² and mJ/in² stays J/m² (the unit row says so).
int csvEnergyUnit(int unitE);
// A stored energy (J/m²) as the CSV writes it in unitE; empty when not set.
QByteArray csvEnergyText(float joulePerM2, int unitE);

// The CSV file of all valid series (at most kMaxSeries), CR LF line ends.
QByteArray seriesCsv(const sSerieBlock &block, const SeriesExportInfo &info);
// <dir>/series_<yyyyMMdd_hhmmss>.csv
QString seriesCsvPath(const QString &dir, const QDateTime &when);

// Replaces, in place, every character of a series name that must not reach a
// file name (':' '.' path separators, <>"|?* and control characters) by '_'.
void makeNameFileSafe(char *name, size_t width);
// <dir>/vaskKRV_Series_<stamp>-<name>.txt with a file-safe copy of the name.
QString serieTxtPath(const QString &dir, const sSerie &s, const QDateTime &when);
// The text file of one series, CR LF line ends, energies in info.unitE.
QByteArray serieTxt(const sSerie &s, const SeriesExportInfo &info, const QDateTime &when);

} // namespace krv
