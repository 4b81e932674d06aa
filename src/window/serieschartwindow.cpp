/*
 * Shows a block of series in a window of its own with two charts. The first shows the current
 * series' measurements with a dashed mean and a ± deviation band; the second shows each series'
 * mean over all series, with error bars. Every redraw pulls a fresh SeriesChartSource from the
 * callback given at construction, turns it into chart data with krv::measurementChartData and
 * krv::trendChartData, and rebuilds the charts. invalidate queues one redraw per burst of changes
 * while the window is visible. The trend is rebuilt only when its data or series names change.
 * Export draws a separate chart at a fixed size and writes it as PNG or SVG.
 */
#include "serieschartwindow.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "seriesdoc.h"
#include "seriesexport.h"

namespace {

// Potential energy is blue and kinetic orange, in points, bands, means, trend lines and error bars
// of both charts.
const QColor kPotColor(31, 90, 153);
const QColor kKinColor(214, 110, 20);
// Exported pictures have one size whatever the window's size is.
const QSize kExportSize(1200, 800);
// More entries than this make the note unreadable; the rest is counted.
constexpr int kNoteEntries = 8;
// The trend's axis names the series up to this many, beyond it numbers
// them (at most kAxisLabels numbers); hover names every series.
constexpr int kAxisNamed = 12;
// Example: 100 series give a step of (100 + 24) / 25 = 4, so labels stand at 1, 5, 9 … 97, which
// is 25 labels.
constexpr int kAxisLabels = 25;
// Names are shown whole; this only guards against a name that is no text.
constexpr int kAxisNameChars = int(sizeof(sSerie::serName));
// Labels up to this long stand level below their point when there is room.
constexpr int kAxisLevelChars = 12;

QColor colorOf(krv::ChartEnergy e) { return e == krv::ChartEnergy::Potential ? kPotColor : kKinColor; }

QString prefixOf(krv::ChartEnergy e) { return e == krv::ChartEnergy::Potential ? QStringLiteral("epot") : QStringLiteral("ekin"); }

// Hover values are shown rounded to whole numbers, through krv::fixedText with 0 decimals.
QString number(double v) { return QString::fromLatin1(krv::fixedText(v, 0)); }

void clearChart(QChart *c)
{
    // removeAllSeries deletes the series. removeAxis only detaches an axis and hands it back, so
    // each axis is deleted here, or every rebuild would leave two behind.
    c->removeAllSeries();
    const auto axes = c->axes();
    for (QAbstractAxis *a : axes) {
        c->removeAxis(a);
        delete a;
    }
}

void attach(QChart *c, QAbstractSeries *s, QAbstractAxis *x, QAbstractAxis *y, bool inLegend = true)
{
    // A series must belong to the chart before it can attach axes the chart already holds.
    c->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    // Hidden markers keep the legend to one entry per energy, plus the ring on the trend. Bands,
    // means, trend markers and error bars stay out of it.
    if (!inLegend) {
        const auto markers = c->legend()->markers(s);
        for (QLegendMarker *m : markers)
            m->setVisible(false);
    }
}

// Lower and upper end of what is drawn on the value axis, with some room.
void valueRange(QValueAxis *y, double lo, double hi)
{
    // The check also catches NaN. It also catches the starting INFINITY and -INFINITY, which
    // remain when no value was drawn.
    if (!(lo <= hi)) {  // nothing drawn
        y->setRange(0.0, 1.0);
        return;
    }
    // Example: lo 100 and hi 150 give a room of 4, so the range is 96..154 before nice numbers. A
    // single value of 200 gives a room of max(1, 10) = 10, so the range is 190..210.
    const double room = hi > lo ? (hi - lo) * 0.08 : std::max(1.0, std::fabs(hi) * 0.05);
    y->setRange(lo - room, hi + room);
    y->applyNiceNumbers();
    // Spans of 10 or more show whole numbers, narrower spans one decimal.
    y->setLabelFormat(y->max() - y->min() >= 10 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
}

QString shortName(const QByteArray &name)
{
    const QString s = QString::fromUtf8(name);
    return s.size() > kAxisNameChars ? s.left(kAxisNameChars - 1) + QChar(0x2026) : s;
}

QString fileSafe(const QByteArray &name)
{
    // buf has one zero byte beyond the field, so the text stays terminated even when name fills
    // the whole field.
    char buf[sizeof(sSerie::serName) + 1] = {};
    std::memcpy(buf, name.constData(), std::min<size_t>(name.size(), sizeof(sSerie::serName)));
    // The name is made file-safe in place, within the field's length only.
    krv::makeNameFileSafe(buf, sizeof(sSerie::serName));
    QString s = QString::fromUtf8(buf).trimmed();
    // Spaces become underscores, so the suggested file name has none.
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    return s;
}

} // namespace

SeriesChartWindow::SeriesChartWindow(std::function<SeriesChartSource()> source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source))
{
    setObjectName(QStringLiteral("seriesChartWindow"));
    resize(980, 700);

    m_measureView = new QChartView(new QChart, this);
    m_measureView->setObjectName(QStringLiteral("chartViewMeasurements"));
    m_measureView->setRenderHint(QPainter::Antialiasing);
    m_trendView = new QChartView(new QChart, this);
    m_trendView->setObjectName(QStringLiteral("chartViewTrend"));
    m_trendView->setRenderHint(QPainter::Antialiasing);
    m_trendView->setMouseTracking(true);

    m_measureNote = new QLabel(this);
    m_measureNote->setObjectName(QStringLiteral("labelChartLeftOut"));
    m_trendNote = new QLabel(this);
    m_trendNote->setObjectName(QStringLiteral("labelTrendLeftOut"));
    m_hoverInfo = new QLabel(this);
    m_hoverInfo->setObjectName(QStringLiteral("labelTrendHover"));
    // All three notes wrap and can be selected with the mouse for copying.
    for (QLabel *l : {m_measureNote, m_trendNote, m_hoverInfo}) {
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto *measurePage = new QWidget(this);
    auto *measureLayout = new QVBoxLayout(measurePage);
    measureLayout->addWidget(m_measureView, 1);
    measureLayout->addWidget(m_measureNote);
    auto *trendPage = new QWidget(this);
    auto *trendLayout = new QVBoxLayout(trendPage);
    trendLayout->addWidget(m_trendView, 1);
    trendLayout->addWidget(m_hoverInfo);
    trendLayout->addWidget(m_trendNote);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidgetSeriesCharts"));
    // Tab texts come from retranslate. The tab order must match the Measurements and Trend values,
    // which setTabText and exportCurrent use as tab indices.
    m_tabs->addTab(measurePage, QString());
    m_tabs->addTab(trendPage, QString());

    m_pngButton = new QPushButton(this);
    m_pngButton->setObjectName(QStringLiteral("pushButtonChartPng"));
    m_svgButton = new QPushButton(this);
    m_svgButton->setObjectName(QStringLiteral("pushButtonChartSvg"));
    m_exportStatus = new QLabel(this);
    m_exportStatus->setObjectName(QStringLiteral("labelChartExport"));
    m_exportStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Each button exports the chart of the current tab. The flag only picks the dialog's starting
    // format, and the chosen file's suffix decides the rest.
    connect(m_pngButton, &QPushButton::clicked, this, [this] { exportCurrent(false); });
    connect(m_svgButton, &QPushButton::clicked, this, [this] { exportCurrent(true); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pngButton);
    buttons->addWidget(m_svgButton);
    buttons->addWidget(m_exportStatus, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    retranslate();
}

void SeriesChartWindow::retranslate()
{
    setWindowTitle(tr("Serien im Diagramm"));
    m_tabs->setTabText(Measurements, tr("Messungen der Serie"));
    m_tabs->setTabText(Trend, tr("Trend über alle Serien"));
    m_pngButton->setText(tr("Als PNG speichern..."));
    m_svgButton->setText(tr("Als SVG speichern..."));
}

void SeriesChartWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Trend labels, legend names and notes hold translated text, so the trend is marked as
        // unbuilt to force a rebuild even when its data is unchanged.
        m_haveTrend = false;
        // While the window is hidden this does nothing, and showEvent redraws when it appears.
        invalidate();
    }
    QWidget::changeEvent(event);
}

void SeriesChartWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Changes made while the window was hidden were never drawn, so every show redraws from the
    // current source.
    redraw();
}

void SeriesChartWindow::invalidate()
{
    // A hidden window skips. While a redraw is queued, further calls add nothing.
    if (m_pending || !isVisible())
        return;
    // Loads and pushes change the block in bursts; one redraw covers them.
    m_pending = true;
    // Queued, the redraw runs after the current burst returns to the event loop. m_pending is
    // checked again because a direct redraw from show or export may have run first and cleared it.
    QMetaObject::invokeMethod(this, [this] {
        if (m_pending)
            redraw();
    }, Qt::QueuedConnection);
}

void SeriesChartWindow::redraw()
{
    m_pending = false;
    // Without a callback the source is empty. Without a block, a zeroed static block makes both
    // charts show no series.
    const SeriesChartSource src = m_source ? m_source() : SeriesChartSource();
    m_exportDir = src.exportDir;
    static const sSerieBlock kEmpty{};
    const sSerieBlock &block = src.block ? *src.block : kEmpty;

    // The measurement chart is light and is rebuilt on every redraw.
    m_measure = krv::measurementChartData(block, src.current, src.unitE);
    fillMeasurementChart(m_measureView->chart());
    updateMeasurementNote();

    krv::TrendChartData trend = krv::trendChartData(block, src.unitE);
    QList<QByteArray> names;
    // Names feed the trend's axis labels and leftOutLine, so a renamed series also counts as a
    // change.
    for (int i = 0; i < trend.seriesCount; ++i)
        names << krv::fieldBytes(block.serie[i].serName);
    // The trend of a hundred series is the heavier chart: rebuilt only when it changed.
    if (!m_haveTrend || trend != m_trend || names != m_trendNames) {
        m_trend = std::move(trend);
        m_trendNames = names;
        m_haveTrend = true;
        // true connects hover on the window's own chart. Export charts are built without it.
        fillTrendChart(m_trendView->chart(), true);
        updateTrendNote();
    }
    // The ring moves on every redraw, even when the trend chart itself was kept.
    m_current = src.current;
    markCurrent(m_trendView->chart());
}

QChart *SeriesChartWindow::chart(Chart which) const
{
    return which == Measurements ? m_measureView->chart() : m_trendView->chart();
}

// The caption follows the measurement data's unit, which is the last one redraw took from the
// source.
QString SeriesChartWindow::unitCaption() const { return krv::energyUnitCaption(m_measure.unitE); }

QString SeriesChartWindow::energyName(krv::ChartEnergy e) const
{
    return e == krv::ChartEnergy::Potential ? tr("Energie pot.") : tr("Energie kin.");
}

QString SeriesChartWindow::reasonText(krv::LeftOutReason r) const
{
    switch (r) {
    case krv::LeftOutReason::Unset: return tr("nicht gesetzt");
    case krv::LeftOutReason::NotANumber: return tr("keine Zahl");
    case krv::LeftOutReason::Infinite: return tr("unendlich");
    case krv::LeftOutReason::NoMeasurements: return tr("keine Messungen");
    }
    // Reached only if r holds a value outside the listed reasons; the line then has an empty
    // reason.
    return QString();
}

QString SeriesChartWindow::leftOutLine(const krv::LeftOutValue &v, bool withSeries) const
{
    QString line;
    const QString energy = energyName(v.energy);
    const QString why = reasonText(v.reason);
    switch (v.kind) {
    case krv::ChartValueKind::Measurement:
        line = tr("Messung %1, %2: %3").arg(v.measurement).arg(energy, why);
        break;
    case krv::ChartValueKind::Mean:
        line = tr("Mittelwert, %1: %2").arg(energy, why);
        break;
    case krv::ChartValueKind::Deviation:
        line = tr("Standardabweichung, %1: %2").arg(energy, why);
        break;
    }
    if (!withSeries)
        return line;
    // v.series counts from 1. A number outside the known names puts empty parentheses after it.
    const QByteArray name = v.series >= 1 && v.series <= m_trendNames.size() ? m_trendNames.at(v.series - 1) : QByteArray();
    return tr("Serie %1 (%2)").arg(v.series).arg(QString::fromUtf8(name)) + QStringLiteral(" - ") + line;
}

QString SeriesChartWindow::leftOutNote(const QList<krv::LeftOutValue> &list, bool withSeries) const
{
    QStringList lines;
    // Example: 11 left-out values give 8 lines followed by "3 weitere".
    for (int i = 0; i < list.size() && i < kNoteEntries; ++i)
        lines << leftOutLine(list.at(i), withSeries);
    if (list.size() > kNoteEntries)
        lines << tr("%1 weitere").arg(list.size() - kNoteEntries);
    return tr("Nicht dargestellt: %1").arg(lines.join(QStringLiteral("; ")));
}

void SeriesChartWindow::fillMeasurementChart(QChart *c)
{
    clearChart(c);
    const krv::MeasurementChartData &d = m_measure;
    // n is at least 1, so a series without measurements still gets an axis from 0.5 to 1.5.
    const int n = std::max(1, d.measurements);

    auto *x = new QValueAxis;
    // The legend names the two energies; the axis says how mean and band are drawn.
    x->setTitleText(tr("Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)"));
    // Measurement k sits at x = k, with half a unit of room on each side. Ticks every 1.0 from an
    // anchor of 1 give each measurement its own label.
    x->setRange(0.5, n + 0.5);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(1.0);
    x->setTickInterval(1.0);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setMinorTickCount(0);
    auto *y = new QValueAxis;
    y->setTitleText(tr("Energie [%1]").arg(unitCaption()));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    // Starting at the infinities lets the first drawn value set both ends. If nothing is drawn,
    // valueRange falls back to 0..1.
    double lo = INFINITY, hi = -INFINITY;
    for (const krv::ChartEnergy e : {krv::ChartEnergy::Potential, krv::ChartEnergy::Kinetic}) {
        const krv::EnergyMeasurements &m = e == krv::ChartEnergy::Potential ? d.epot : d.ekin;
        const QColor color = colorOf(e);
        // Band and mean are horizontal lines across the whole axis, from 0.5 to n + 0.5.
        if (m.hasBand) {
            auto *area = new QAreaSeries;
            area->setObjectName(prefixOf(e) + QStringLiteral("Band"));
            // Parented to the area, the two lines are deleted with it.
            auto *upper = new QLineSeries(area);
            auto *lower = new QLineSeries(area);
            upper->append(0.5, m.bandHigh);
            upper->append(n + 0.5, m.bandHigh);
            lower->append(0.5, m.bandLow);
            lower->append(n + 0.5, m.bandLow);
            area->setUpperSeries(upper);
            area->setLowerSeries(lower);
            area->setName(tr("± Standardabweichung, %1").arg(energyName(e)));
            QColor fill = color;
            // The fill is faint, with alpha 45, so points show through. The border uses alpha 110.
            fill.setAlpha(45);
            area->setBrush(fill);
            QColor border = color;
            border.setAlpha(110);
            area->setPen(QPen(border, 1));
            attach(c, area, x, y, false);
            lo = std::min(lo, m.bandLow);
            hi = std::max(hi, m.bandHigh);
        }
        if (m.hasMean) {
            auto *mean = new QLineSeries;
            mean->setObjectName(prefixOf(e) + QStringLiteral("Mean"));
            mean->append(0.5, m.mean);
            mean->append(n + 0.5, m.mean);
            mean->setName(tr("Mittelwert, %1").arg(energyName(e)));
            mean->setPen(QPen(color, 2, Qt::DashLine));
            attach(c, mean, x, y, false);
            lo = std::min(lo, m.mean);
            hi = std::max(hi, m.mean);
        }
        // The scatter series is added even without points, so the legend always names both
        // energies.
        auto *points = new QScatterSeries;
        points->setObjectName(prefixOf(e) + QStringLiteral("Points"));
        points->setName(energyName(e));
        points->setColor(color);
        points->setBorderColor(color.darker(130));
        points->setMarkerSize(11);
        for (const krv::MeasurementPoint &p : m.points) {
            points->append(p.measurement, p.value);
            lo = std::min(lo, p.value);
            hi = std::max(hi, p.value);
        }
        attach(c, points, x, y);
    }
    valueRange(y, lo, hi);

    // The title covers three cases: no series at all, a current series that is not valid, or the
    // number, count, name and, when present, date and time.
    if (d.seriesCount == 0) {
        c->setTitle(tr("Keine Serien geladen"));
    } else if (!d.valid) {
        c->setTitle(tr("Serie %1 nicht geladen").arg(d.series));
    } else {
        QString title = tr("Serie %1 von %2: %3").arg(d.series).arg(d.seriesCount).arg(QString::fromUtf8(d.name));
        // Date and time are joined with a space and trimmed, so when both are empty no parentheses
        // appear.
        const QString when = QString::fromUtf8(d.date + ' ' + d.time).trimmed();
        if (!when.isEmpty())
            title += QStringLiteral(" (") + when + QLatin1Char(')');
        c->setTitle(title);
    }
}

void SeriesChartWindow::updateMeasurementNote()
{
    const krv::MeasurementChartData &d = m_measure;
    if (d.seriesCount == 0)
        m_measureNote->setText(tr("Keine Serien geladen. Serien aus einer Datei oder über das Netzwerk laden."));
    else if (!d.valid)
        m_measureNote->clear();
    else if (d.leftOut.isEmpty())
        m_measureNote->setText(tr("Alle Messungen der Serie dargestellt: %1").arg(d.measurements));
    else
        m_measureNote->setText(leftOutNote(d.leftOut, false));
}

void SeriesChartWindow::fillTrendChart(QChart *c, bool hover)
{
    clearChart(c);
    const krv::TrendChartData &d = m_trend;
    const int n = std::max(1, d.seriesCount);

    auto *x = new QCategoryAxis;
    x->setTitleText(tr("Serie"));
    x->setRange(0.5, n + 0.5);
    x->setStartValue(0.5);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Ceiling division gives at most kAxisLabels labels. With no series the step is 0, and the
    // loop runs no times anyway.
    const int step = (d.seriesCount + kAxisLabels - 1) / kAxisLabels;
    const bool named = d.seriesCount <= kAxisNamed;
    int longest = 0;
    for (int i = 1; i <= d.seriesCount; i += std::max(1, step)) {
        // Up to kAxisNamed series a label carries number and name, beyond that only the number.
        // value() gives an empty name past the list's end.
        const QString label = named ? QStringLiteral("%1 %2").arg(i).arg(shortName(m_trendNames.value(i - 1)))
                                    : QString::number(i);
        longest = std::max(longest, int(label.size()));
        x->append(label, i);
    }
    // The chart cuts a label to the width of its category, slanted ones too;
    // standing upright, a label has the height of the chart's lower part to
    // itself, so whole names fit for twelve series at the export size.
    if (named && (d.seriesCount > 6 || longest > kAxisLevelChars))
        x->setLabelsAngle(-90);
    // Markers shrink as the series crowd together.
    const qreal markerSize = std::max<qreal>(4.0, 9.0 * std::min(1.0, double(kAxisLabels) / n));
    auto *y = new QValueAxis;
    y->setTitleText(tr("Mittelwert [%1]").arg(krv::energyUnitCaption(d.unitE)));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    // Rings the series shown on the series tab, under the points.
    auto *current = new QScatterSeries;
    current->setObjectName(QStringLiteral("currentSeries"));
    current->setName(tr("Angezeigte Serie"));
    current->setMarkerSize(20);
    // The fill is transparent, so only a dark 2-pixel ring shows, larger than the points it
    // surrounds.
    current->setColor(QColor(255, 255, 255, 0));
    current->setBorderColor(QColor(40, 40, 40));
    current->setPen(QPen(QColor(40, 40, 40), 2));
    // Added before the energies' series, the ring is drawn under their points.
    attach(c, current, x, y);

    double lo = INFINITY, hi = -INFINITY;
    // Half the width of an error bar's end caps, in series units. For series 3 the caps run from
    // 2.88 to 3.12.
    const double cap = 0.12;
    for (const krv::ChartEnergy e : {krv::ChartEnergy::Potential, krv::ChartEnergy::Kinetic}) {
        const QList<krv::TrendPoint> &points = e == krv::ChartEnergy::Potential ? d.epot : d.ekin;
        const QColor color = colorOf(e);
        for (const krv::TrendPoint &p : points) {
            // The value range takes in mean ± deviation for every point, before points without a
            // deviation are skipped for bars.
            lo = std::min(lo, p.mean - p.deviation);
            hi = std::max(hi, p.mean + p.deviation);
            if (!p.hasDeviation)
                continue;
            auto *bar = new QLineSeries;
            bar->setObjectName(prefixOf(e) + QStringLiteral("ErrorBar"));
            const double top = p.mean + p.deviation, bottom = p.mean - p.deviation;
            // One polyline draws a whole bar: the top cap left to right, back to the centre, down
            // to the bottom, then the bottom cap.
            bar->append(p.series - cap, top);
            bar->append(p.series + cap, top);
            bar->append(p.series, top);
            bar->append(p.series, bottom);
            bar->append(p.series - cap, bottom);
            bar->append(p.series + cap, bottom);
            bar->setPen(QPen(color, 1.5));
            attach(c, bar, x, y, false);
        }
        // The line carries the legend entry. The markers on the same points stay out of the legend
        // and carry the hover.
        auto *line = new QLineSeries;
        line->setObjectName(prefixOf(e) + QStringLiteral("Trend"));
        line->setName(tr("Mittelwert ± Standardabweichung, %1").arg(energyName(e)));
        line->setPen(QPen(color, 2));
        auto *markers = new QScatterSeries;
        markers->setObjectName(prefixOf(e) + QStringLiteral("TrendPoints"));
        markers->setColor(color);
        markers->setBorderColor(color.darker(130));
        markers->setMarkerSize(markerSize);
        for (const krv::TrendPoint &p : points) {
            line->append(p.series, p.mean);
            markers->append(p.series, p.mean);
        }
        attach(c, line, x, y);
        attach(c, markers, x, y, false);
        // Only the window's chart gets hover. An export chart is drawn once and never hovered.
        if (hover)
            connect(markers, &QScatterSeries::hovered, this,
                    [this, e](const QPointF &point, bool state) { trendHovered(e, point, state); });
    }
    valueRange(y, lo, hi);
    c->setTitle(d.seriesCount == 0 ? tr("Keine Serien geladen")
                                   : tr("Trend der Mittelwerte über %1 Serien").arg(d.seriesCount));
}

void SeriesChartWindow::markCurrent(QChart *c) const
{
    // The ring is found by its object name, so this works on the window's chart and an export
    // chart alike. A chart without a ring is left unchanged.
    QScatterSeries *ring = nullptr;
    const auto all = c->series();
    for (QAbstractSeries *s : all) {
        if (s->objectName() == QLatin1String("currentSeries"))
            ring = qobject_cast<QScatterSeries *>(s);
    }
    if (!ring)
        return;
    QList<QPointF> at;
    // The current series is ringed at both of its means, one per energy. No point is ringed when
    // m_current matches no series.
    for (const QList<krv::TrendPoint> *points : {&m_trend.epot, &m_trend.ekin}) {
        for (const krv::TrendPoint &p : *points) {
            if (p.series == m_current)
                at.append(QPointF(p.series, p.mean));
        }
    }
    ring->replace(at);
}

void SeriesChartWindow::updateTrendNote()
{
    const krv::TrendChartData &d = m_trend;
    if (d.seriesCount == 0)
        m_trendNote->setText(tr("Keine Serien geladen. Serien aus einer Datei oder über das Netzwerk laden."));
    else
        m_trendNote->setText(d.leftOut.isEmpty() ? QString() : leftOutNote(d.leftOut, true));
    // A hint for the hover appears only when there are series to point at.
    m_hoverInfo->setText(d.seriesCount == 0 ? QString() : tr("Zeiger auf einen Punkt: Name der Serie"));
}

void SeriesChartWindow::trendHovered(krv::ChartEnergy energy, const QPointF &point, bool state)
{
    if (!state) {
        QToolTip::hideText();
        return;
    }
    const QList<krv::TrendPoint> &points = energy == krv::ChartEnergy::Potential ? m_trend.epot : m_trend.ekin;
    // Points sit at their series number on x, so rounding maps the hovered point back to the
    // series.
    const int series = qRound(point.x());
    const auto it = std::find_if(points.begin(), points.end(), [series](const krv::TrendPoint &p) { return p.series == series; });
    // A point not found leaves the hover text as it was.
    if (it == points.end())
        return;
    QString value = number(it->mean);
    if (it->hasDeviation)
        value += QStringLiteral(" ± ") + number(it->deviation);
    const QString text = tr("Serie %1: %2").arg(series).arg(QString::fromUtf8(it->name)) + QStringLiteral(" - ")
                         + energyName(energy) + QStringLiteral(" ") + value + QStringLiteral(" ")
                         + krv::energyUnitCaption(m_trend.unitE);
    m_hoverInfo->setText(text);
    // The same text goes to the label under the chart and to a tooltip at the cursor.
    QToolTip::showText(QCursor::pos(), text, m_trendView);
}

bool SeriesChartWindow::exportChart(Chart which, const QString &path, QString *why)
{
    // A queued redraw not yet run, or a trend never built, would leave m_measure or m_trend stale,
    // so they are refreshed first.
    if (m_pending || !m_haveTrend)
        redraw();
    // A chart of its own at the export size, drawn from the same data, so
    // the picture depends neither on the window's size nor on its tab.
    QGraphicsScene scene;
    auto *c = new QChart;
    scene.addItem(c);  // the scene owns it
    if (which == Measurements) {
        fillMeasurementChart(c);
    } else {
        fillTrendChart(c, false);
        markCurrent(c);
    }
    // Chart geometry and scene rectangle both equal the export size, so rendering maps the scene
    // onto the target one to one.
    const QRectF area(QPointF(0, 0), QSizeF(kExportSize));
    c->setGeometry(area);
    scene.setSceneRect(area);

    const QString title = c->title();
    // The unit line becomes the picture's description, next to the chart title.
    const QString units = which == Measurements ? tr("Energie [%1]").arg(krv::energyUnitCaption(m_measure.unitE))
                                                : tr("Mittelwert [%1]").arg(krv::energyUnitCaption(m_trend.unitE));
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed export
    // leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    // The format follows the chosen file's suffix, whatever button started the export.
    const bool svg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    bool written = false;
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(kExportSize);
        generator.setResolution(96);  // the size in millimetres then reads as these pixels in browsers
        generator.setViewBox(QRect(QPoint(0, 0), kExportSize));
        generator.setTitle(title);
        generator.setDescription(units);
        QPainter painter;
        written = painter.begin(&generator);
        if (written) {
            scene.render(&painter, area, area);
            written = painter.end();
        }
    } else {
        QImage image(kExportSize, QImage::Format_ARGB32_Premultiplied);
        // The image starts uninitialised, so it is filled white before the chart is drawn on it.
        image.fill(Qt::white);
        {
            // The painter ends with this block, before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            scene.render(&painter, area, area);
        }
        // PNG text chunks under their standard keywords.
        const QString titleKey = QStringLiteral("Title"), descriptionKey = QStringLiteral("Description");
        image.setText(titleKey, title);
        image.setText(descriptionKey, units);
        written = image.save(&file, "PNG");
    }
    if (!written) {
        // cancelWriting discards the temporary file. When the file reports no error, a generic
        // reason is given.
        file.cancelWriting();
        if (why)
            *why = file.errorString().isEmpty() ? tr("Bild konnte nicht erzeugt werden") : file.errorString();
        return false;
    }
    // Only commit puts the picture in place. A failure there is reported with the file's error.
    if (!file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

void SeriesChartWindow::exportCurrent(bool svg)
{
    // Any tab other than the trend counts as the measurement chart.
    const Chart which = m_tabs->currentIndex() == Trend ? Trend : Measurements;
    QString base;
    if (which == Trend)
        base = QStringLiteral("KRV_Trend");
    else
        base = QStringLiteral("KRV_Serie_%1_%2").arg(m_measure.series).arg(fileSafe(m_measure.name));
    const QString pngFilter = tr("PNG-Bild (*.png)");
    const QString svgFilter = tr("SVG-Grafik (*.svg)");
    const QString suffix = svg ? QStringLiteral("svg") : QStringLiteral("png");
    // The dialog starts in the source's export folder, or the home folder when the source names
    // none.
    const QString start = QDir(m_exportDir.isEmpty() ? QDir::homePath() : m_exportDir).filePath(base + QLatin1Char('.') + suffix);
    // The dialog itself completes a name typed without a suffix, so a picture
    // of that name already there gets its question before it is replaced.
    QFileDialog dialog(this, svg ? tr("Diagramm als SVG speichern") : tr("Diagramm als PNG speichern"), start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({pngFilter, svgFilter});
    dialog.selectNameFilter(svg ? svgFilter : pngFilter);
    dialog.setDefaultSuffix(suffix);
    // Choosing a filter also changes the suffix added to a name typed without one.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, svgFilter](const QString &filter) {
        dialog.setDefaultSuffix(filter == svgFilter ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;  // cancelled
    // An SVG name writes SVG, any other name PNG, as the dialog asked about it.
    const QString path = dialog.selectedFiles().constFirst();
    QString why;
    // Success or failure shows in the status label beside the buttons, with the native path or the
    // reason.
    if (exportChart(which, path, &why))
        m_exportStatus->setText(tr("Diagramm gespeichert: %1").arg(QDir::toNativeSeparators(path)));
    else
        m_exportStatus->setText(tr("Diagramm nicht gespeichert: %1").arg(why));
}
