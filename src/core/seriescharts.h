#pragma once
// What the series charts draw, computed from the series block: the single
// measurements of one series with its mean and the band of one standard
// deviation, and the means of all series in order with their deviations.
// Values are in the shown energy unit, converted exactly as the series
// display converts them. A value that cannot be drawn (not a number,
// infinite, or not part of the series) is left out and listed with the
// reason, so the chart can say what it did not show.

#include <QByteArray>
#include <QList>

#include "records.h"

namespace krv {

enum class ChartEnergy { Potential, Kinetic };

// Why a stored value is not drawn.
enum class LeftOutReason {
    Unset,           // not filled from this series' document
    NotANumber,
    Infinite,
    NoMeasurements   // the series holds no measurement, so no mean is drawn
};

// Which value of a series was left out.
enum class ChartValueKind { Measurement, Mean, Deviation };

struct LeftOutValue {
    int series = 0;        // 1-based series number
    ChartEnergy energy = ChartEnergy::Potential;
    ChartValueKind kind = ChartValueKind::Measurement;
    int measurement = 0;   // 1-based for measurements, 0 otherwise
    LeftOutReason reason = LeftOutReason::Unset;
    bool operator==(const LeftOutValue &o) const;
};

// The unit the series display converts to: unknown units show as mJ/in².
int shownEnergyUnit(int unitE);
// A stored energy (J/m²) as the series display shows it, before formatting.
float shownEnergy(float joulePerM2, int unitE);

struct MeasurementPoint {
    int measurement = 0;  // 1-based
    double value = 0.0;
    bool operator==(const MeasurementPoint &o) const { return measurement == o.measurement && value == o.value; }
};

struct EnergyMeasurements {
    QList<MeasurementPoint> points;  // drawable measurements, in order
    bool hasMean = false;
    double mean = 0.0;
    bool hasBand = false;            // mean and deviation both drawable
    double bandLow = 0.0, bandHigh = 0.0;
};

struct MeasurementChartData {
    bool valid = false;    // the block holds the asked series
    int series = 0;        // 1-based
    int seriesCount = 0;   // valid series in the block
    QByteArray name;       // job name as stored
    QByteArray date, time; // as the instrument wrote them
    int unitE = 0;         // shown unit (0, 1 or 2)
    int measurements = 0;  // measurement slots the record holds for the series (0..10)
    EnergyMeasurements epot, ekin;
    QList<LeftOutValue> leftOut;
};

// Series number `series` (1-based) of the block in the energy unit unitE.
MeasurementChartData measurementChartData(const sSerieBlock &block, int series, int unitE);

struct TrendPoint {
    int series = 0;  // 1-based position in the block
    QByteArray name;
    double mean = 0.0;
    bool hasDeviation = false;
    double deviation = 0.0;  // never negative
    bool operator==(const TrendPoint &o) const;
};

struct TrendChartData {
    int seriesCount = 0;  // valid series in the block
    int unitE = 0;        // shown unit (0, 1 or 2)
    QList<TrendPoint> epot, ekin;
    QList<LeftOutValue> leftOut;
    bool operator==(const TrendChartData &o) const;
    bool operator!=(const TrendChartData &o) const { return !(*this == o); }
};

// Means of every valid series of the block, in block order, in unitE.
TrendChartData trendChartData(const sSerieBlock &block, int unitE);

} // namespace krv
