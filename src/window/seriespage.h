#pragma once
// The series tab (tab_serie): the block of series read last and what the tab
// shows of it, the selector, the four buttons (load from the instrument,
// save as CSV, report as PDF, delete on the instrument), the series download
// with its count of blocks and series, the chart window, and the tab's title
// while pushed series wait there unseen.
//
// Owns: the block (m_series), the document being read (m_jsonFile), the last
// series document downloaded (m_ipFileSer), the running download
// (m_seriesTask and its block transfer m_seriesDownload) with its progress
// (serieFileReceived, m_seriesBlocks, m_seriesSeen), the delete request not
// yet answered (m_seriesDelete), the load button's TransferButton, the chart
// window (m_seriesCharts, made on first use) and the pushed series not yet
// seen (m_unseenPushed, m_seriesTabTitle).
//
// The units are not the page's. The configuration tab's selectors set them
// and a series document sets them too; both are the tool's one choice, read
// by the exports, the charts and the push server alike. So they stay with
// the frame (MainWindow's m_unite, m_unitt, m_unitp), which answers
// PageHost::shownUnits(); the page sets them from a document through
// PageHost::setShownUnits() and draws what it shows in them. Two owners of
// the same three numbers would have to be kept equal after every change.
//
// May call: PageHost (status bar, the one-transfer rule, the device link,
// the instrument's address and identity, the shown units, the export folder),
// the SeriesGetTask it starts, the ProgressPacer it is handed, the widgets of
// its own tab (found by object name) and the title of its own tab. Everything
// else (the frame's request header, the network tab's status line, the tab
// switch, a failed download's message, the delete request itself) it asks
// for by signal.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "devicelink.h"
#include "protocol.h"
#include "records.h"
#include "seriesdoc.h"

class PageHost;
class ProgressPacer;
class QCheckBox;
class QFile;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class SeriesChartWindow;
class SeriesGetTask;
class TransferButton;
namespace krv { struct SeriesExportInfo; struct SeriesReadResult; }

class SeriesPage : public QObject
{
    Q_OBJECT

public:
    explicit SeriesPage(PageHost *host, QObject *parent = nullptr);

    // Finds the widgets of tab and adds the chart button to its button column.
    void attach(QWidget *tab);
    // The bars' pacer the frame shares: the download's count is shown through it.
    void setPacer(ProgressPacer *pacer);

    // ---- documents ----
    // SOURCE_NET: the document downloaded last; SOURCE_FILE: read from file
    // (fileName shown on the tab).
    bool parseSeries(eFileSource src, QFile *file = nullptr, const QString &fileName = QString());
    bool parseOneSerie(const char *text);
    // A pushed series, read once: stored into the block and shown.
    bool showOneSerie(const krv::OneSerieDocument &doc);
    bool seriesCreateCsv(const QString &path);   // false: not written, reported
    krv::SeriesExportInfo seriesExportInfo() const;   // units and the instrument's identity
    const sSerieBlock &block() const { return m_series; }

    // ---- the download and the delete ----
    // The frame's request for the series: a SeriesGetTask runs it.
    void startDownload(const ipheader_t &hdr, const QByteArray &framePayload);
    // The block transfer of the running download (a pointer while it lives).
    LinkOperation *download() const { return m_seriesDownload; }
    bool downloadRunning() const;
    bool deleteRunning() const;
    // The delete request the frame started on deleteAsked().
    void trackDelete(LinkOperation *op);

    // ---- the tab ----
    void setupIndicators();       // "geladen"/"gespeichert" show, the operator does not tick
    void markUnsaved();
    void redrawShownSeries();     // the units changed: numbers and captions anew
    void showSeriesButtons();     // save and delete only with series to act on
    void refreshSeriesCharts();   // the block, the shown series or the unit changed
    void showSeriesCharts();
    // The tab is shown: pushed series count as seen, the bar starts afresh
    // unless a download runs.
    void tabShown();
    // The download bar empty and no longer busy (another transfer begins).
    void clearLoadBar();
    // One more pushed series shown on the tab while another tab was in use.
    void markUnseenPushed() { markSeriesTab(m_unseenPushed + 1); }

    void on_spinBoxSerie_valueChanged(int value);
    void on_pushButtonGetSeries_2_clicked();
    void on_pushButtonSaveSeries_clicked();
    void on_pushButtonSerieReport_clicked();
    void on_pushButtonClearSeries_2_clicked();

signals:
    // The load button asks the frame to send the request for the series.
    void loadAsked();
    // The delete was confirmed: the frame sends the request (trackDelete).
    void deleteAsked();
    // A download ended, before the tab shows it: the frame takes what the
    // last frame left (not emitted for a download refused as busy).
    void downloadEnded(SeriesGetTask *task);
    // Series arrived from the instrument: the tab is to be shown.
    void seriesDownloaded();
    // The frame's transfer status line (network tab).
    void transferStatus(const QString &text);
    // The download failed: the frame says why in the status bar.
    void downloadFailed(const DeviceLink::Download &download, const QString &host);

private:
    friend class KrvTestProbe;

    void seriesDownloadFinished(SeriesGetTask *task);
    void showSeriesDownloadCount();   // blocks and series of a download whose length nobody announced
    void showSeriesReceived();        // a document came over the network
    bool showSeriesRead(const krv::SeriesReadResult &r, eFileSource src, const QString &source);
    void applySeriesUnits(const krv::SeriesUnits &units);
    void showUnitCaptions();
    void setupSeriesCharts();
    void markSeriesTab(int unseen);   // pushed series not yet seen, in the tab's title

    PageHost *const m_host;
    ProgressPacer *m_pacer = nullptr;

    // The widgets of the tab, by their object names in the form.
    struct Widgets {
        QWidget *tab_serie = nullptr;
        QTabWidget *tabWidget = nullptr;   // only for the title of tab_serie
        QSpinBox *spinBoxSerie = nullptr;
        QProgressBar *progressBarNetLoad = nullptr;
        QPlainTextEdit *plainTextSerieFile = nullptr;
        QCheckBox *checkBoxSeriesLoaded_2 = nullptr, *checkBoxSeriesSaved = nullptr, *checkBoxWsel1 = nullptr,
                  *checkBoxWsel2 = nullptr;
        QPushButton *pushButtonGetSeries_2 = nullptr, *pushButtonSaveSeries = nullptr,
                    *pushButtonSerieReport = nullptr, *pushButtonClearSeries_2 = nullptr;
        QVBoxLayout *verticalLayout_serieButtons = nullptr;
        QLabel *label_NbSer = nullptr, *label_SerName = nullptr, *label_SerDate = nullptr, *label_SerTime = nullptr,
               *label_SerTemp = nullptr, *label_SerHum = nullptr, *label_SerSorte = nullptr, *label_SerNote = nullptr,
               *label_serie_wt1 = nullptr, *label_serie_wt2 = nullptr, *label_serie_wc1 = nullptr,
               *label_serie_wc2 = nullptr, *label_serie_user_2 = nullptr, *label_serie_kleber = nullptr,
               *label_serie_mb = nullptr, *label_SerSchnitt = nullptr, *label_SerPTime = nullptr,
               *label_SerPDruck = nullptr, *label_EkinAv_2 = nullptr, *label_EpotAv_2 = nullptr,
               *label_EkinDev_2 = nullptr, *label_EpotDev_2 = nullptr, *label_delprb = nullptr,
               *label_Min_Epot = nullptr, *label_Max_Epot = nullptr, *label_Min_Ekin = nullptr,
               *label_Max_Ekin = nullptr, *label_ekin = nullptr, *label_epot = nullptr, *label_tmp_2 = nullptr,
               *label_seriep = nullptr;
        QLabel *ekin[kMaxProbes]{};   // label_Ekin_2 … label_Ekin_11
        QLabel *epot[kMaxProbes]{};   // label_Epot_2 … label_Epot_11
    };
    Widgets m_widgets;
    Widgets *const ui = &m_widgets;

    // the block and the documents it was read from
    sSerieBlock m_series{};
    QByteArray m_jsonFile;      // the series document being read
    QByteArray m_ipFileSer;     // the last series document downloaded

    // transfers
    QPointer<LinkOperation> m_seriesDownload;   // the block transfer of m_seriesTask
    QPointer<SeriesGetTask> m_seriesTask;
    QPointer<LinkOperation> m_seriesDelete;
    TransferButton *m_loadButton = nullptr;
    int serieFileReceived = 0;  // percent of the running download
    int m_seriesBlocks = 0;     // blocks of the running series download
    int m_seriesSeen = 0;       // series begun in them

    SeriesChartWindow *m_seriesCharts = nullptr;   // created on first use

    int m_unseenPushed = 0;     // pushed series shown while another tab was in use
    QString m_seriesTabTitle;
};
