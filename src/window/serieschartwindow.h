#pragma once
// A window with two charts of the series block: the measurements of the
// series shown on the series tab with their mean and the band of one
// standard deviation, and the trend of the means over all loaded series.
// It draws from a source the owner hands in, redraws at most once per
// pass of the event loop after the owner reports a change, and only while
// it is visible. Either chart can be saved as PNG or SVG.

#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>

#include "records.h"
#include "seriescharts.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTabWidget;
QT_END_NAMESPACE

// What the charts show: the block, the series number shown on the series
// tab (1-based), the current energy unit and where exports go by default.
struct SeriesChartSource {
    const sSerieBlock *block = nullptr;
    int current = 1;
    int unitE = 0;
    QString exportDir;
};

class SeriesChartWindow : public QWidget
{
    Q_OBJECT

public:
    enum Chart { Measurements = 0, Trend = 1 };

    explicit SeriesChartWindow(std::function<SeriesChartSource()> source, QWidget *parent = nullptr);

    // The source has changed: redraw soon if visible.
    void invalidate();
    // Redraws now from the source.
    void redraw();

    // Writes a chart as PNG or SVG, chosen by the suffix of path (".svg"
    // makes SVG, anything else PNG). On failure why says what went wrong.
    bool exportChart(Chart which, const QString &path, QString *why = nullptr);

    const krv::MeasurementChartData &measurementData() const { return m_measure; }
    const krv::TrendChartData &trendData() const { return m_trend; }
    QChart *chart(Chart which) const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillMeasurementChart(QChart *c);
    void updateMeasurementNote();
    void fillTrendChart(QChart *c, bool hover);
    void markCurrent(QChart *c) const;
    void updateTrendNote();
    void retranslate();
    void exportCurrent(bool svg);
    void trendHovered(krv::ChartEnergy energy, const QPointF &point, bool state);
    QString energyName(krv::ChartEnergy e) const;
    QString reasonText(krv::LeftOutReason r) const;
    QString leftOutLine(const krv::LeftOutValue &v, bool withSeries) const;
    QString leftOutNote(const QList<krv::LeftOutValue> &list, bool withSeries) const;
    QString unitCaption() const;

    std::function<SeriesChartSource()> m_source;
    bool m_pending = false;
    bool m_haveTrend = false;
    QString m_exportDir;
    krv::MeasurementChartData m_measure;
    krv::TrendChartData m_trend;
    int m_current = 0;  // series shown on the series tab, ringed in the trend
    QList<QByteArray> m_trendNames;  // names of all valid series, for notes about left-out ones

    QTabWidget *m_tabs = nullptr;
    QChartView *m_measureView = nullptr;
    QChartView *m_trendView = nullptr;
    QLabel *m_measureNote = nullptr;
    QLabel *m_trendNote = nullptr;
    QLabel *m_hoverInfo = nullptr;
    QLabel *m_exportStatus = nullptr;
    QPushButton *m_pngButton = nullptr;
    QPushButton *m_svgButton = nullptr;
};
