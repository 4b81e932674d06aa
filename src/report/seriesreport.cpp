/*
 * Renders a series block into an A4 PDF held in memory: one page per series with its fields,
 * measurement table and measurement chart, then a closing trend page over all series.
 * seriesReportPdf fills in a missing block or time, opens a QPdfWriter on a QBuffer at 72 dpi so
 * that painter units are points, and drives a ReportPainter page by page. ReportPainter draws the
 * shared header and footer on every page before the page's content, advancing a running y
 * coordinate section by section. The charts go through drawAxes, which returns an Axes that maps
 * data values to plot coordinates. seriesReportPath names the file after the same translated
 * prefix the CSV uses.
 */
#include "seriesreport.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include "seriescharts.h"
#include "seriesdoc.h"
#include "units.h"

namespace krv {
namespace {


// The painter works in points: A4 is 595 by 842, less the margins.
constexpr int kResolution = 72;
// The margins are set on the page layout, so the painter's origin is the corner of the printable
// area. With 15 mm being about 42.5 points, the usable width comes to roughly 595 − 85 ≈ 510
// points.
constexpr qreal kMarginMm = 15.0;

// Potential energy is drawn in this blue everywhere (band, mean line, markers and legend) and
// kinetic energy in the red below.
const QColor kEpotColor(31, 119, 180);
const QColor kEkinColor(214, 39, 40);
const QColor kGrid(210, 210, 210);

// The style hint lets font matching fall back to some sans-serif face where this family is not
// installed.
QFont font(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A text in one line, never interpreted (no mnemonics, no markup).
void drawLine(QPainter &p, const QRectF &r, const QString &s, Qt::Alignment align = Qt::AlignLeft)
{
    // TextDontClip lets a long text run on past r. AlignVCenter centres the text in r's height, so
    // that height acts as the row height.
    p.drawText(r, int(align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), s);
}

// Steps of 1, 2 or 5 times a power of ten, about `count` of them over [lo, hi].
QList<double> niceTicks(double lo, double hi, int count)
{
    QList<double> ticks;
    const double span = hi - lo;
    if (!(span > 0) || !std::isfinite(span))
        return ticks;
    const double raw = span / count;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * mag;
        if (step >= raw)
            break;
    }
    // Starts at the first multiple of step at or above lo. The 1e-9·step tolerance keeps a tick
    // that falls on hi despite rounding in the repeated additions. It also snaps a sum that should
    // be zero to exactly 0, so the label reads 0.
    for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-9; t += step)
        ticks.append(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return ticks;
}

// Value range with a little room above and below; never empty.
void padRange(double &lo, double &hi)
{
    // Catches NaN and the untouched +HUGE_VAL/−HUGE_VAL pair left by a chart with no values. Such
    // a range becomes 0..1.
    if (!(lo <= hi)) {
        lo = 0;
        hi = 1;
        return;
    }
    // A span gets 8% on each side, e.g. 10..20 becomes 9.2..20.8. A single value gets at least 1,
    // e.g. 50 becomes 45..55 and 0 becomes −1..1. The range therefore never has zero width, which
    // map divides by.
    const double pad = hi > lo ? (hi - lo) * 0.08 : std::max(1.0, std::abs(hi) * 0.1);
    lo -= pad;
    hi += pad;
}

// Frame, grid and axis labels of a chart; returns the plot area.
struct Axes {
    // map is linear: xLo goes to the left edge and yLo to the bottom edge. y is flipped because
    // painter y grows downwards.
    QRectF plot;
    double xLo = 0, xHi = 1, yLo = 0, yHi = 1;
    QPointF map(double x, double y) const
    {
        return {plot.left() + (x - xLo) / (xHi - xLo) * plot.width(),
                plot.bottom() - (y - yLo) / (yHi - yLo) * plot.height()};
    }
};

Axes drawAxes(QPainter &p, const QRectF &area, double xLo, double xHi, const QList<int> &xTicks, double yLo,
              double yHi, const QString &xCaption, const QString &yCaption)
{
    Axes a;
    // The left inset of 48 holds the 44-point y labels. The top inset of 22 holds the y caption
    // and the legend. The bottom inset of 30 holds the x tick labels and the x caption.
    a.plot = area.adjusted(48, 22, -8, -30);
    a.xLo = xLo;
    a.xHi = xHi;
    a.yLo = yLo;
    a.yHi = yHi;
    p.setFont(font(7));
    p.setPen(QPen(kGrid, 0.5));
    const QList<double> yTicks = niceTicks(yLo, yHi, 6);
    // One decimal place only when ticks are less than 1 apart (steps of 0.5 or 0.2); otherwise
    // whole numbers.
    const int decimals = yTicks.size() > 1 && std::abs(yTicks[1] - yTicks[0]) < 1 ? 1 : 0;
    for (double t : yTicks) {
        const QPointF at = a.map(xLo, t);
        p.setPen(QPen(kGrid, 0.5));
        p.drawLine(QPointF(a.plot.left(), at.y()), QPointF(a.plot.right(), at.y()));
        p.setPen(Qt::black);
        drawLine(p, QRectF(area.left(), at.y() - 6, 44, 12), QString::number(t, 'f', decimals), Qt::AlignRight);
    }
    // The x ticks are whole numbers chosen by the caller: measurement numbers or series numbers.
    for (int x : xTicks) {
        const QPointF at = a.map(x, yLo);
        p.setPen(Qt::black);
        p.drawLine(at, at + QPointF(0, 3));
        drawLine(p, QRectF(at.x() - 15, a.plot.bottom() + 3, 30, 10), QString::number(x), Qt::AlignHCenter);
    }
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(a.plot);
    p.setFont(font(7.5));
    drawLine(p, QRectF(a.plot.left(), a.plot.bottom() + 14, a.plot.width(), 12), xCaption, Qt::AlignHCenter);
    drawLine(p, QRectF(area.left(), area.top(), area.width(), 12), yCaption);
    return a;
}

// Potential gets a circle and kinetic a square, so the two energies stay apart even without
// colour.
void drawMarker(QPainter &p, const QPointF &at, ChartEnergy e)
{
    const QColor c = e == ChartEnergy::Potential ? kEpotColor : kEkinColor;
    p.setPen(QPen(c, 0.8));
    p.setBrush(c);
    if (e == ChartEnergy::Potential)
        p.drawEllipse(at, 2.6, 2.6);
    else
        p.drawRect(QRectF(at.x() - 2.4, at.y() - 2.4, 4.8, 4.8));
}

// Laid out right to left from the area's right edge: each name, then a 10-point gap for its
// marker, then 12 more before the next entry. Index 0 gets the potential marker, so names must
// come in the order potential, kinetic.
void drawLegend(QPainter &p, const QRectF &area, const QStringList &names)
{
    p.setFont(font(7.5));
    const QFontMetricsF fm(p.font());
    qreal x = area.right();
    for (int i = names.size() - 1; i >= 0; --i) {
        const qreal w = fm.horizontalAdvance(names[i]);
        x -= w;
        p.setPen(Qt::black);
        drawLine(p, QRectF(x, area.top(), w + 2, 12), names[i]);
        x -= 10;
        drawMarker(p, QPointF(x + 4, area.top() + 6), i == 0 ? ChartEnergy::Potential : ChartEnergy::Kinetic);
        x -= 12;
    }
}

// The measurements of one series with each energy's mean (dashed) and the
// band of one standard deviation around it.
void drawMeasurementChart(QPainter &p, const QRectF &area, const MeasurementChartData &d, const QString &unit)
{
    // The range covers every point plus the band, which already contains the mean, or the mean
    // alone when there is no band. With no values at all the range stays inverted and padRange
    // turns it into 0..1.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const EnergyMeasurements *e : {&d.epot, &d.ekin}) {
        for (const MeasurementPoint &pt : e->points) {
            lo = std::min(lo, pt.value);
            hi = std::max(hi, pt.value);
        }
        if (e->hasBand) {
            lo = std::min(lo, e->bandLow);
            hi = std::max(hi, e->bandHigh);
        } else if (e->hasMean) {
            lo = std::min(lo, e->mean);
            hi = std::max(hi, e->mean);
        }
    }
    padRange(lo, hi);
    // At least one slot. x runs from 0.5 to n + 0.5, so measurement i sits centred in its own
    // slot; n = 5 gives 0.5..5.5.
    const int n = std::max(1, d.measurements);
    QList<int> xTicks;
    for (int i = 1; i <= n; ++i)
        xTicks.append(i);
    const Axes a = drawAxes(p, area, 0.5, n + 0.5, xTicks, lo, hi,
                            QCoreApplication::translate("MainWindow", "Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)"),
                            QCoreApplication::translate("MainWindow", "Energie [%1]").arg(unit));
    // The clip keeps bands and lines that leave the plot off the labels. restore() drops the clip,
    // pen and brush before the message and the legend are drawn.
    p.save();
    p.setClipRect(a.plot);
    for (const ChartEnergy which : {ChartEnergy::Potential, ChartEnergy::Kinetic}) {
        const EnergyMeasurements &e = which == ChartEnergy::Potential ? d.epot : d.ekin;
        QColor c = which == ChartEnergy::Potential ? kEpotColor : kEkinColor;
        if (e.hasBand) {
            QColor band = c;
            band.setAlphaF(0.15);
            p.setPen(Qt::NoPen);
            p.setBrush(band);
            // The band spans the whole x range. bandHigh maps above bandLow, which makes it the
            // rectangle's top-left corner.
            p.drawRect(QRectF(a.map(a.xLo, e.bandHigh), a.map(a.xHi, e.bandLow)));
        }
        if (e.hasMean) {
            p.setPen(QPen(c, 1.0, Qt::DashLine));
            p.drawLine(a.map(a.xLo, e.mean), a.map(a.xHi, e.mean));
        }
        // Points are joined in list order and placed by their measurement number, not by their
        // list index.
        QPainterPath line;
        for (int i = 0; i < e.points.size(); ++i) {
            const QPointF at = a.map(e.points[i].measurement, e.points[i].value);
            if (i == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
        p.setPen(QPen(c, 0.7));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        for (const MeasurementPoint &pt : e.points)
            drawMarker(p, a.map(pt.measurement, pt.value), which);
    }
    p.restore();
    if (d.epot.points.isEmpty() && d.ekin.points.isEmpty()) {
        p.setPen(Qt::black);
        p.setFont(font(9));
        drawLine(p, a.plot, QCoreApplication::translate("MainWindow", "keine Messungen"), Qt::AlignHCenter);
    }
    drawLegend(p, area, {QCoreApplication::translate("MainWindow", "Energie pot."), QCoreApplication::translate("MainWindow", "Energie kin.")});
}

// The means of all series in block order, each with its deviation as a bar.
void drawTrendChart(QPainter &p, const QRectF &area, const TrendChartData &d, const QString &unit)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const QList<TrendPoint> *list : {&d.epot, &d.ekin}) {
        for (const TrendPoint &t : *list) {
            // The y range includes the deviation bars; a point without a deviation counts with its
            // mean alone.
            const double dev = t.hasDeviation ? t.deviation : 0.0;
            lo = std::min(lo, t.mean - dev);
            hi = std::max(hi, t.mean + dev);
        }
    }
    padRange(lo, hi);
    const int n = std::max(1, d.seriesCount);
    // Ticks mark every series up to 20, every 5th up to 50, and every 10th beyond that. Series 1
    // always gets a tick, so n = 37 gives 1, 5, 10, …, 35.
    const int step = n <= 20 ? 1 : n <= 50 ? 5 : 10;
    QList<int> xTicks;
    for (int i = 1; i <= n; ++i) {
        if (i == 1 || i % step == 0)
            xTicks.append(i);
    }
    const Axes a = drawAxes(p, area, 0.5, n + 0.5, xTicks, lo, hi, QCoreApplication::translate("MainWindow", "Serie"), QCoreApplication::translate("MainWindow", "Mittelwert [%1]").arg(unit));
    p.save();
    p.setClipRect(a.plot);
    // Side by side within a series' slot, so neither hides the other.
    const double shift = 0.15;
    for (const ChartEnergy which : {ChartEnergy::Potential, ChartEnergy::Kinetic}) {
        const QList<TrendPoint> &list = which == ChartEnergy::Potential ? d.epot : d.ekin;
        // Each series has a slot 1 wide; potential sits 0.15 left of the slot's centre and kinetic
        // 0.15 right of it.
        const double dx = which == ChartEnergy::Potential ? -shift : shift;
        const QColor c = which == ChartEnergy::Potential ? kEpotColor : kEkinColor;
        QPainterPath line;
        for (int i = 0; i < list.size(); ++i) {
            const QPointF at = a.map(list[i].series + dx, list[i].mean);
            if (i == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
        p.setPen(QPen(c, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        for (const TrendPoint &t : list) {
            // The vertical bar spans mean ± deviation, with 3-point caps at both ends.
            if (t.hasDeviation) {
                p.setPen(QPen(c, 0.8));
                const QPointF top = a.map(t.series + dx, t.mean + t.deviation);
                const QPointF bottom = a.map(t.series + dx, t.mean - t.deviation);
                p.drawLine(top, bottom);
                p.drawLine(top - QPointF(1.5, 0), top + QPointF(1.5, 0));
                p.drawLine(bottom - QPointF(1.5, 0), bottom + QPointF(1.5, 0));
            }
            drawMarker(p, a.map(t.series + dx, t.mean), which);
        }
    }
    p.restore();
    drawLegend(p, area, {QCoreApplication::translate("MainWindow", "Energie pot."), QCoreApplication::translate("MainWindow", "Energie kin.")});
}

QString caption(const QString &label, const QString &unit)
{
    // The unit follows the label after a space, but only when there is a unit.
    return unit.isEmpty() ? label : label + QLatin1Char(' ') + unit;
}

// Holds references to the painter and the input, so both must outlive it; seriesReportPdf keeps
// them in scope for the whole drawing. The page size is read once at construction.
class ReportPainter
{
public:
    ReportPainter(QPainter &p, const SeriesReportInput &in, int pages)
        : m_p(p), m_in(in), m_pages(pages), m_width(p.device()->width()), m_height(p.device()->height())
    {
        // The energy unit is resolved once and serves the table headers, the chart captions and
        // the chart data alike.
        m_unitE = csvEnergyUnit(in.info.unitE);
        m_unit = energyUnitCaption(m_unitE);
    }

    void seriesPage(int page, int index)
    {
        frame(page);
        const sSerieBlock &block = *m_in.block;
        // Clamped to kMaxSeries exactly as in seriesReportPdf, so "von N" agrees with the pages
        // actually drawn.
        const int count = std::min<int>(block.nbSeries, kMaxSeries);
        const sSerie &s = block.serie[index];
        const SerieDisplay d = serieDisplay(s, m_in.info.unitE, m_in.info.unitT, m_in.info.unitP);
        // 62 starts the content below the header's rule at y 46.
        qreal y = 62;
        m_p.setPen(Qt::black);
        drawFitted(QRectF(0, y, m_width, 18), QCoreApplication::translate("MainWindow", "Serie %1 von %2: %3").arg(index + 1).arg(count).arg(d.name),
                   12, true);
        y += 26;

        // The fields in the series tab's words, in two columns.
        const QString tempUnit = temperatureUnitCaption(m_in.info.unitT);
        // Joins name and text with ": " when both exist; otherwise it uses whichever one is
        // present, or an empty string.
        auto designation = [&d](int k) {
            if (d.wcName[k].isEmpty())
                return d.wcText[k];
            return d.wcText[k].isEmpty() ? d.wcName[k] : d.wcName[k] + QStringLiteral(": ") + d.wcText[k];
        };
        const QList<QPair<QString, QString>> left{
            {QCoreApplication::translate("MainWindow", "Bezeichnung"), d.name},
            {QCoreApplication::translate("MainWindow", "Datum"), d.date},
            {QCoreApplication::translate("MainWindow", "Zeit"), d.time},
            {QCoreApplication::translate("MainWindow", "Sorte"), d.sorte},
            {QCoreApplication::translate("MainWindow", "Bemerkung"), d.note},
            {QCoreApplication::translate("MainWindow", "Zusatzbez. 1"), designation(0)},
            {QCoreApplication::translate("MainWindow", "Zusatzbez. 2"), designation(1)},
        };
        const QList<QPair<QString, QString>> right{
            {QCoreApplication::translate("MainWindow", "Bediener"), d.userUnset ? QString() : d.user},
            {QCoreApplication::translate("MainWindow", "Klebeband"), d.glueUnset ? QString() : d.glue},
            {QCoreApplication::translate("MainWindow", "Klima"), d.temperature + QLatin1Char(' ') + tempUnit + QStringLiteral(", ") + d.humidity + QStringLiteral(" %")},
            {caption(QCoreApplication::translate("MainWindow", "Pressdruck"), pressureUnitCaption(m_in.info.unitP)), d.pressure},
            {caption(QCoreApplication::translate("MainWindow", "Presszeit"), QStringLiteral("[s]")), d.pressTime},
            {QCoreApplication::translate("MainWindow", "Messbereich"), d.mb},
            {QCoreApplication::translate("MainWindow", "Ausrichtung"), d.direction},
            {QCoreApplication::translate("MainWindow", "Proben gelöscht"), d.delProbes},
        };
        // The left column holds the longer texts (name 32 bytes, designations).
        const qreal split = m_width * 0.6;
        fieldColumn(left, 0, y, 80, split - 10);
        const qreal end = fieldColumn(right, split, y, 95, m_width - split);
        // The next section starts below the longer column (the right column has 8 rows, the left
        // 7), plus a 12-point gap.
        y = std::max(end, y + left.size() * kRow) + 12;

        // The measurements with the CSV's numbers and row names.
        const qreal cols[4] = {0, 110, 250, 390};
        const qreal colW = 130;
        m_p.setFont(font(8.5, true));
        drawLine(m_p, QRectF(cols[0], y, colW, kRow), QCoreApplication::translate("MainWindow", "Messung"));
        drawLine(m_p, QRectF(cols[1], y, colW, kRow), QCoreApplication::translate("MainWindow", "Energie pot.") + QStringLiteral(" [") + m_unit + QLatin1Char(']'), Qt::AlignRight);
        drawLine(m_p, QRectF(cols[2], y, colW, kRow), QCoreApplication::translate("MainWindow", "Energie kin.") + QStringLiteral(" [") + m_unit + QLatin1Char(']'), Qt::AlignRight);
        y += kRow;
        m_p.setPen(QPen(Qt::black, 0.6));
        m_p.drawLine(QPointF(0, y), QPointF(cols[2] + colW, y));
        m_p.setFont(font(8.5));
        // Probes are clamped to kMaxProbes. Row names are the series number plus a letter, so the
        // 3rd series' first two probes are "3A" and "3B".
        const int n = std::min<int>(s.nbOfProbes, kMaxProbes);
        for (int j = 0; j < n; ++j) {
            const QString row = QString::number(index + 1) + QChar('A' + j);
            tableRow(y, cols, colW, row, s.probe[j].epota, s.probe[j].ekina);
            y += kRow;
        }
        m_p.setPen(QPen(Qt::black, 0.6));
        m_p.drawLine(QPointF(0, y), QPointF(cols[2] + colW, y));
        m_p.setFont(font(8.5, true));
        tableRow(y, cols, colW, QCoreApplication::translate("MainWindow", "Mittelwert"), s.epotAverage, s.ekinAverage);
        y += kRow;
        tableRow(y, cols, colW, QCoreApplication::translate("MainWindow", "Standardabw."), s.epotDeviation, s.ekinDeviation);
        y += kRow + 14;

        m_p.setFont(font(10, true));
        drawLine(m_p, QRectF(0, y, m_width, 14), QCoreApplication::translate("MainWindow", "Messungen der Serie"));
        y += 16;
        // measurementChartData takes the 1-based series number.
        const MeasurementChartData chart = measurementChartData(block, index + 1, m_unitE);
        // The chart fills the rest of the page down to 24 points above the bottom, which keeps it
        // clear of the footer rule at m_height − 16.
        drawMeasurementChart(m_p, QRectF(0, y, m_width, m_height - 24 - y), chart, m_unit);
    }

    void trendPage(int page)
    {
        frame(page);
        const sSerieBlock &block = *m_in.block;
        const int count = std::min<int>(block.nbSeries, kMaxSeries);
        qreal y = 62;
        m_p.setPen(Qt::black);
        m_p.setFont(font(12, true));
        drawLine(m_p, QRectF(0, y, m_width, 18), QCoreApplication::translate("MainWindow", "Trend über alle Serien"));
        y += 22;
        m_p.setFont(font(9));
        drawLine(m_p, QRectF(0, y, m_width, 14),
                 count > 0 ? QCoreApplication::translate("MainWindow", "Trend der Mittelwerte über %1 Serien").arg(count) : QCoreApplication::translate("MainWindow", "Keine Serien geladen"));
        y += 22;
        const TrendChartData trend = trendChartData(block, m_unitE);
        // The trend chart takes the remaining height but no more than 420 points.
        drawTrendChart(m_p, QRectF(0, y, m_width, std::min<qreal>(m_height - 24 - y, 420)), trend, m_unit);
    }

private:
    static constexpr qreal kRow = 13.5;

    // Title, origin and time of the report on top, the page count below.
    void frame(int page)
    {
        m_p.setPen(Qt::black);
        m_p.setFont(font(15, true));
        drawLine(m_p, QRectF(0, 0, m_width, 22), QCoreApplication::translate("MainWindow", "Prüfbericht vask KRV"));
        m_p.setFont(font(8.5));
        drawLine(m_p, QRectF(0, 0, m_width, 22),
                 QCoreApplication::translate("MainWindow", "Bericht vom %1").arg(m_in.when.toString(QCoreApplication::translate("MainWindow", "dd.MM.yyyy hh:mm:ss"))), Qt::AlignRight);
        // Series from a file came from whichever instrument wrote it, not
        // necessarily the one connected now: the file names them.
        QStringList origin;
        const QByteArray serial = m_in.info.serialNumber;
        // A source file name replaces the serial number and version. A serial number of "?" counts
        // as unknown and is left out.
        if (!m_in.sourceFile.isEmpty()) {
            origin << QCoreApplication::translate("MainWindow", "Datei: %1").arg(m_in.sourceFile);
        } else {
            if (!serial.isEmpty() && serial != "?")
                origin << QCoreApplication::translate("MainWindow", "Seriennummer: %1").arg(QString::fromUtf8(serial));
            if (!m_in.info.fwVersion.isEmpty())
                origin << QCoreApplication::translate("MainWindow", "Version: %1").arg(QString::fromUtf8(m_in.info.fwVersion));
        }
        drawLine(m_p, QRectF(0, 26, m_width, 14), origin.join(QStringLiteral("    ")));
        m_p.setPen(QPen(Qt::black, 0.8));
        m_p.drawLine(QPointF(0, 46), QPointF(m_width, 46));
        m_p.drawLine(QPointF(0, m_height - 16), QPointF(m_width, m_height - 16));
        m_p.setFont(font(8));
        drawLine(m_p, QRectF(0, m_height - 14, m_width, 14), QCoreApplication::translate("MainWindow", "Seite %1 von %2").arg(page).arg(m_pages), Qt::AlignHCenter);
    }

    qreal fieldColumn(const QList<QPair<QString, QString>> &rows, qreal x, qreal y, qreal labelW, qreal w)
    {
        for (const auto &row : rows) {
            m_p.setFont(font(8.5, true));
            drawLine(m_p, QRectF(x, y, labelW, kRow), row.first);
            drawFitted(QRectF(x + labelW, y, w - labelW, kRow), row.second);
            y += kRow;
        }
        return y;
    }

    // A text from the instrument is never cut: a wide one is set smaller,
    // and one still too wide runs on past its cell rather than lose letters.
    void drawFitted(const QRectF &r, const QString &s, qreal size = 8.5, bool bold = false)
    {
        // The font shrinks in proportion to the overflow, but never below 6 points. A 120-point
        // text in a 100-point cell at 8.5 becomes about 7.1; a 200-point text would need 4.25,
        // gets 6, and runs past the cell.
        const qreal wide = QFontMetricsF(font(size, bold), m_p.device()).horizontalAdvance(s);
        if (wide > r.width())
            size = std::max<qreal>(6.0, size * r.width() / wide);
        m_p.setFont(font(size, bold));
        m_p.drawText(r, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), s);
    }

    void tableRow(qreal y, const qreal *cols, qreal colW, const QString &label, float epot, float ekin)
    {
        m_p.setPen(Qt::black);
        drawLine(m_p, QRectF(cols[0], y, colW, kRow), label);
        drawLine(m_p, QRectF(cols[1], y, colW, kRow), number(epot), Qt::AlignRight);
        drawLine(m_p, QRectF(cols[2], y, colW, kRow), number(ekin), Qt::AlignRight);
    }

    // The CSV's text of an energy; a value the series does not hold is a dash.
    QString number(float joulePerM2) const
    {
        const QByteArray t = csvEnergyText(joulePerM2, m_in.info.unitE);
        // An empty text from csvEnergyText becomes an en dash.
        return t.isEmpty() ? QStringLiteral("\u2013") : QString::fromLatin1(t);
    }

    QPainter &m_p;
    const SeriesReportInput &m_in;
    const int m_pages;
    const qreal m_width, m_height;
    int m_unitE = 0;
    QString m_unit;
};

} // namespace

QByteArray seriesReportPdf(const SeriesReportInput &in)
{
    // The value-initialised block has no series, so a missing block gives count 0 and a single
    // trend page reading "Keine Serien geladen".
    static const sSerieBlock empty{};
    // Works on a copy, so the filled-in defaults never reach the caller's input.
    SeriesReportInput input = in;
    if (!input.block)
        input.block = &empty;
    if (!input.when.isValid())
        input.when = QDateTime::currentDateTime();
    const int count = std::min<int>(input.block->nbSeries, kMaxSeries);
    // One page per series plus the trend page: 3 series give pages 1 to 3 for the series and page
    // 4 for the trend.
    const int pages = count + 1;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
        writer.setTitle(QCoreApplication::translate("MainWindow", "Prüfbericht vask KRV"));
        writer.setCreator(QStringLiteral("KRV User Tools"));
        QPainter painter;
        if (!painter.begin(&writer))
            return QByteArray();
        painter.setRenderHint(QPainter::Antialiasing);
        ReportPainter report(painter, input, pages);
        for (int i = 0; i < count; ++i) {
            report.seriesPage(i + 1, i);
            // A new page is started only after a series page, so the trend page comes last and no
            // blank page trails it.
            writer.newPage();
        }
        report.trendPage(pages);
        painter.end();
    }
    return bytes;
}

QString seriesReportPath(const QString &dir, const QDateTime &when)
{
    // The CSV's name is "/series_<stamp>.csv" in the chosen language.
    QString prefix = QCoreApplication::translate("MainWindow", "/series_");
    // The leading slash and trailing underscore of the translated prefix are stripped and then
    // added back by this code. A translation with or without them therefore yields the same form:
    // <dir>/series_Bericht_<yyyyMMdd_hhmmss>.pdf.
    if (prefix.startsWith(QLatin1Char('/')))
        prefix.remove(0, 1);
    if (prefix.endsWith(QLatin1Char('_')))
        prefix.chop(1);
    return dir + QLatin1Char('/') + prefix + QLatin1Char('_') + QCoreApplication::translate("MainWindow", "Bericht") + QLatin1Char('_')
         + when.toString(QCoreApplication::translate("MainWindow", "yyyyMMdd_hhmmss")) + QStringLiteral(".pdf");
}

} // namespace krv
