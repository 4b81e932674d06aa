/*
 * Turns a block of series records into chart data: measurementChartData gives one series' single
 * measurements with their mean and deviation band, and trendChartData gives each series' mean and
 * deviation across the block. Both clamp the counts stored in the records, convert values with
 * shownEnergy, and report each value they cannot draw as a LeftOutValue with its reason. The
 * EnergyFields member pointers let one routine serve both potential and kinetic energy.
 */
#include "seriescharts.h"

#include <algorithm>
#include <cmath>

#include "seriesdoc.h"
#include "units.h"

namespace krv {
namespace {

// The reader starts every series with these extremes and narrows them with
// each measurement of the document; untouched, no measurement came in.
constexpr float kUntouchedMin = 2000.0f;
constexpr float kUntouchedMax = 0.0f;

// False with the reason when v cannot be drawn.
bool drawable(float v, LeftOutReason &why)
{
    if (std::isnan(v)) {
        why = LeftOutReason::NotANumber;
        return false;
    }
    if (std::isinf(v)) {
        why = LeftOutReason::Infinite;
        return false;
    }
    return true;
}

// Counts above the record's capacity are clamped: nbOfProbes 25 reads as 10, and any nbSeries
// beyond 100 reads as 100.
int measurementSlots(const sSerie &s) { return std::min<int>(s.nbOfProbes, kMaxProbes); }

int validSeries(const sSerieBlock &block) { return std::min<int>(block.nbSeries, kMaxSeries); }

struct EnergyFields {
    float sProbe::*value;
    float sSerie::*average;
    float sSerie::*deviation;
    float sSerie::*min;
    float sSerie::*max;
};

EnergyFields fieldsOf(ChartEnergy e)
{
    if (e == ChartEnergy::Potential)
        return {&sProbe::epota, &sSerie::epotAverage, &sSerie::epotDeviation, &sSerie::epotMin, &sSerie::epotMax};
    return {&sProbe::ekina, &sSerie::ekinAverage, &sSerie::ekinDeviation, &sSerie::ekinMin, &sSerie::ekinMax};
}

LeftOutValue leftOut(int series, ChartEnergy e, ChartValueKind kind, int measurement, LeftOutReason why)
{
    LeftOutValue v;
    v.series = series;
    v.energy = e;
    v.kind = kind;
    v.measurement = measurement;
    v.reason = why;
    return v;
}

void fillEnergy(const sSerie &s, int series, ChartEnergy e, int unitE, EnergyMeasurements &out,
                QList<LeftOutValue> &skipped)
{
    const EnergyFields f = fieldsOf(e);
    const float lo = s.*f.min;
    const float hi = s.*f.max;
    const bool noneRead = lo == kUntouchedMin && hi == kUntouchedMax;
    const int count = measurementSlots(s);
    for (int j = 0; j < count; ++j) {
        const float stored = s.probe[j].*f.value;
        // why stays Unset when a drawable value is left out because it lies outside the extremes
        // or because none were read; e.g. extremes 0.5 and 1.2 leave out a stored 3.0 with Unset.
        LeftOutReason why = LeftOutReason::Unset;
        // A value outside the extremes of the document's measurements was
        // left in the record by an earlier document: it is not this series'.
        if (drawable(stored, why) && !noneRead && stored >= lo && stored <= hi) {
            // Measurements are numbered from 1 (the slot index plus one); the extremes are
            // compared in J/m² before conversion.
            out.points.append({j + 1, shownEnergy(stored, unitE)});
            continue;
        }
        skipped.append(leftOut(series, e, ChartValueKind::Measurement, j + 1, why));
    }

    // With no slots, no mean or band is set, and the record's average is not looked at.
    if (count == 0) {
        skipped.append(leftOut(series, e, ChartValueKind::Mean, 0, LeftOutReason::NoMeasurements));
        return;
    }
    LeftOutReason why = LeftOutReason::Unset;
    const float average = s.*f.average;
    // An unusable average ends the work for this series here: its deviation is not reported
    // separately.
    if (!drawable(average, why)) {
        skipped.append(leftOut(series, e, ChartValueKind::Mean, 0, why));
        return;
    }
    out.hasMean = true;
    out.mean = shownEnergy(average, unitE);
    const float deviation = s.*f.deviation;
    if (!drawable(deviation, why)) {
        skipped.append(leftOut(series, e, ChartValueKind::Deviation, 0, why));
        return;
    }
    // The band is drawn from the two numbers the display shows.
    const double spread = std::fabs(static_cast<double>(shownEnergy(deviation, unitE)));
    // Example: a shown mean of 0.8 and a shown deviation of -0.1 give the band 0.7 to 0.9; fabs
    // lets a negative deviation widen the band.
    out.hasBand = true;
    out.bandLow = out.mean - spread;
    out.bandHigh = out.mean + spread;
}

void appendTrend(const sSerie &s, int series, ChartEnergy e, int unitE, QList<TrendPoint> &points,
                 QList<LeftOutValue> &skipped)
{
    const EnergyFields f = fieldsOf(e);
    // There is no extremes check here: the trend uses only the stored average and deviation.
    if (measurementSlots(s) == 0) {
        skipped.append(leftOut(series, e, ChartValueKind::Mean, 0, LeftOutReason::NoMeasurements));
        return;
    }
    LeftOutReason why = LeftOutReason::Unset;
    const float average = s.*f.average;
    if (!drawable(average, why)) {
        skipped.append(leftOut(series, e, ChartValueKind::Mean, 0, why));
        return;
    }
    TrendPoint p;
    p.series = series;
    p.name = fieldBytes(s.serName);
    p.mean = shownEnergy(average, unitE);
    const float deviation = s.*f.deviation;
    // A series with an unusable deviation still gets its point, only without a deviation.
    if (drawable(deviation, why)) {
        p.hasDeviation = true;
        p.deviation = std::fabs(shownEnergy(deviation, unitE));
    } else {
        skipped.append(leftOut(series, e, ChartValueKind::Deviation, 0, why));
    }
    points.append(p);
}

} // namespace

bool LeftOutValue::operator==(const LeftOutValue &o) const
{
    return series == o.series && energy == o.energy && kind == o.kind && measurement == o.measurement
           && reason == o.reason;
}

bool TrendPoint::operator==(const TrendPoint &o) const
{
    return series == o.series && name == o.name && mean == o.mean && hasDeviation == o.hasDeviation
           && deviation == o.deviation;
}

bool TrendChartData::operator==(const TrendChartData &o) const
{
    return seriesCount == o.seriesCount && unitE == o.unitE && epot == o.epot && ekin == o.ekin
           && leftOut == o.leftOut;
}

int shownEnergyUnit(int unitE)
{
    // Any code other than J or FT, unknown ones included, falls back to UNIT_ENERGIE_MJ, so
    // d.unitE always names the unit the values were converted to.
    return unitE == UNIT_ENERGIE_J || unitE == UNIT_ENERGIE_FT ? unitE : UNIT_ENERGIE_MJ;
}

float shownEnergy(float joulePerM2, int unitE) { return energyForDisplay(joulePerM2, shownEnergyUnit(unitE)); }

MeasurementChartData measurementChartData(const sSerieBlock &block, int series, int unitE)
{
    MeasurementChartData d;
    d.series = series;
    d.seriesCount = validSeries(block);
    d.unitE = shownEnergyUnit(unitE);
    // Series numbers are 1-based; with nbSeries 3, series 0 or 4 returns invalid data that still
    // carries seriesCount 3 and the unit.
    if (series < 1 || series > d.seriesCount)
        return d;
    const sSerie &s = block.serie[series - 1];
    d.valid = true;
    d.name = fieldBytes(s.serName);
    d.date = fieldBytes(s.date);
    d.time = fieldBytes(s.time);
    d.measurements = measurementSlots(s);
    fillEnergy(s, series, ChartEnergy::Potential, unitE, d.epot, d.leftOut);
    fillEnergy(s, series, ChartEnergy::Kinetic, unitE, d.ekin, d.leftOut);
    return d;
}

TrendChartData trendChartData(const sSerieBlock &block, int unitE)
{
    TrendChartData d;
    d.seriesCount = validSeries(block);
    d.unitE = shownEnergyUnit(unitE);
    // Potential and kinetic points go to separate lists, so a series can appear in one list and be
    // left out of the other.
    for (int i = 0; i < d.seriesCount; ++i) {
        const sSerie &s = block.serie[i];
        appendTrend(s, i + 1, ChartEnergy::Potential, unitE, d.epot, d.leftOut);
        appendTrend(s, i + 1, ChartEnergy::Kinetic, unitE, d.ekin, d.leftOut);
    }
    return d;
}

} // namespace krv
