#pragma once
// The one window of the tool. It owns the subsystem objects that hold the
// sockets, timers and transfers (src/device/):
//   m_link      DeviceLink      requests to the instrument, block transfers
//   m_push      PushServer      series pushed by the instrument in remote mode
//   m_firmware  FirmwareUpdate  TFTP write of the three images, restart watch
//               (driven by one FirmwareTask per press of the Update button)
// and shows what they report. Its member functions are spread over one
// source file per subsystem:
//   mainwindow_shell.cpp      start-up, frame, preferences, file commands
//   mainwindow_devicelink.cpp request/reply exchange and connection panel
//   mainwindow_remote.cpp     server for series pushed by the instrument
//   mainwindow_config.cpp     configuration tab: forwarders to ConfigPage
//   mainwindow_series.cpp     series document, tab and exports
//   mainwindow_firmware.cpp   firmware images and transfer
//   mainwindow_help.cpp       PDF help viewer

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QHostAddress>
#include <QLatin1StringView>
#include <QMainWindow>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "configpage.h"
#include "configtasks.h"
#include "connectbyname.h"
#include "devicelink.h"
#include "firmware.h"
#include "firmwaretask.h"
#include "firmwareupdate.h"
#include "pagehost.h"
#include "pushserver.h"
#include "protocol.h"
#include "records.h"
#include "tftp.h"
#include "units.h"

QT_BEGIN_NAMESPACE
namespace Ui { class MainWindow; }
class QTcpSocket;
class QTimer;
class QFileDialog;
class QPdfDocument;
class QPdfSearchModel;
QT_END_NAMESPACE

class QProgressBar;
class QPushButton;
class ProgressPacer;
class RecentFiles;
class TransferButton;
class SeriesChartWindow;
namespace krv { struct SeriesExportInfo; }

// Where the tool reaches the instrument and listens for it. The shipped tool
// always uses the defaults; tests hand in free loopback ports and short bounds.
struct KrvEndpoints {
    quint16 devicePort = 7;        // device link, TCP
    quint16 pushPort = 3232;       // remote push server, TCP
    quint16 tftpPort = 69;         // instrument's TFTP server, UDP
    quint16 tftpLocalPort = 7755;  // our TFTP client socket, UDP
    int connectTimeoutMs = 5000;   // bound on connecting to the instrument
    int replyTimeoutMs = 5000;     // bound on waiting for its reply
    int tickIntervalMs = 1000;     // period of the firmware transfer's timer
};


// Title ("KRV_User_Tools - 2.2.25 de") and icon of the main window.
void applyWindowIdentity(QMainWindow &window);

class MainWindow : public QMainWindow, public PageHost
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr, const KrvEndpoints &endpoints = KrvEndpoints());
    ~MainWindow() override;

    // The start-up questions to the instrument go out from the event loop
    // once the window is up; true until their replies (or failures) are in.
    bool startupQueriesPending() const { return m_startupPending; }
    // Requests to the instrument not yet ended (each ends by itself, bounded).
    // Also while a send waits for the operator's answer to its question.
    bool linkBusy() const
    {
        return (m_link && m_link->running() > 0) || m_configPage->sendRunning();
    }

    // What the pages ask of the frame (pagehost.h).
    void showStatus(const QString &text) override;
    QString statusText() const override;
    QString runningTransfer() const override;   // what runs with the instrument, or empty
    bool refuseWhileTransfer() override;        // true: refused, the status bar says what runs
    void refuseWhileBusy(const QString &what) override;   // the status bar says what still runs
    DeviceLink *link() const override { return m_link; }
    QString instrumentAddress() const override { return m_ip_addr; }
    QString firmwareVersion() const override { return m_fwVersion; }
    QByteArray serialNumber() const override
    {
        return QByteArray(m_serialNumber, int(qstrnlen(m_serialNumber, sizeof m_serialNumber)));
    }
    ShownUnits shownUnits() const override { return {m_unite, m_unitt, m_unitp}; }
    QString exportFolder() const override { return put_filePath; }
    void setExportFolder(const QString &folder) override;

    // Preference keys.
    static constexpr QLatin1StringView settingsDir{"WorkingDir"};
    static constexpr QLatin1StringView settingsMainWindow{"MainWindow"};
    static constexpr QLatin1StringView settingsFiles{"RecentFiles"};

    // Units as the selectors and documents number them.
    enum eUnitE : int { UNIT_ENERGIE_J = ::UNIT_ENERGIE_J, UNIT_ENERGIE_FT = ::UNIT_ENERGIE_FT, UNIT_ENERGIE_MJ = ::UNIT_ENERGIE_MJ };
    enum eUnitT : int { UNIT_TEMPERATURE_C = ::UNIT_TEMPERATURE_C, UNIT_TEMPERATURE_F = ::UNIT_TEMPERATURE_F };
    enum eUnitP : int { UNIT_PRESSURE_B = ::UNIT_PRESSURE_B, UNIT_PRESSURE_P = ::UNIT_PRESSURE_P, UNIT_PRESSURE_K = ::UNIT_PRESSURE_K };

signals:
    void startupQueriesFinished();
    // The last running request to the instrument has ended.
    void linkIdle();

public slots:
    // ---- shell and file commands ----
    void onActionOpenTriggered();
    bool openFile(const QString &fileName);
    void onActionBackupsTriggered();
    void onActionAboutTriggered();
    void onActionAboutQtTriggered();

private slots:
    void on_tabWidget_currentChanged(int index);

    // ---- help viewer ----
    void open(const QUrl &docLocation);
    void pageSelected(int page);
    void bookmarkSelected(const QModelIndex &index);
    void searchResultSelected(const QModelIndex &current, const QModelIndex &previous);
    void on_toolButtonZoomIn_clicked();
    void on_toolButtonZoomOut_clicked();
    void on_toolButtonNext_clicked();
    void on_toolButtonPrevious_clicked();
    void on_thumbnailsView_clicked(const QModelIndex &index);

    // ---- device link and connection panel ----
    void readTcpData();
    void on_plainTextIp_textChanged();
    void on_pushButtonConnect_clicked();

    // ---- configuration tab (ConfigPage): forwarders to the page, which
    // connects its widgets to its own handlers; the open button is the frame's ----
    KRV_PAGE_CONNECTS void on_pushButtonGetSettings_2_clicked();
    KRV_PAGE_CONNECTS void on_pushButtonSetSettings_3_clicked();
    KRV_PAGE_CONNECTS void on_pushButtonSetSettings_2_clicked();
    KRV_PAGE_CONNECTS void on_comboBoxTemplate_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_plainTextTemplName_textChanged();
    KRV_PAGE_CONNECTS void on_plainTextTemplSorte_textChanged();
    KRV_PAGE_CONNECTS void on_plainTextTemplWc1_textChanged();
    KRV_PAGE_CONNECTS void on_plainTextTemplWc2_textChanged();
    KRV_PAGE_CONNECTS void on_comboBoxTemplGlue_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_comboBoxTemplMb_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_comboBoxTemplMd_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_comboBoxTemplM4S_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_spinBoxTemplPressT_valueChanged(int arg1);
    KRV_PAGE_CONNECTS void on_plainTextTemplPressD_textChanged();
    KRV_PAGE_CONNECTS void on_spinBoxUser_valueChanged(int arg1);
    KRV_PAGE_CONNECTS void on_plainTextUser_textChanged();
    KRV_PAGE_CONNECTS void on_spinBoxGlue_valueChanged(int arg1);
    KRV_PAGE_CONNECTS void on_plainTextGlue_textChanged();
    KRV_PAGE_CONNECTS void on_plainTextPressDruck_textChanged();
    KRV_PAGE_CONNECTS void on_comboBox_unitPress_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_comboBox_unitEnergy_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_comboBox_timeOffset_currentIndexChanged(int index);
    KRV_PAGE_CONNECTS void on_plainTextWc1_textChanged();
    KRV_PAGE_CONNECTS void on_plainTextWc2_textChanged();
    void on_pushButtonGetSettings_3_clicked();
    // settings kept only in their widgets: logged
    void on_comboBox_sprache_currentIndexChanged(int index);
    void on_spinBoxLcdBright_valueChanged(int arg1);
    void on_comboBox_kbd_currentIndexChanged(int index);
    void on_comboBox_printout_currentIndexChanged(int index);
    void on_comboBox_mess4s_currentIndexChanged(int index);
    void on_comboBoxActUser_currentIndexChanged(int index);
    void on_comboBoxActTempl_currentIndexChanged(int index);
    void on_comboBoxActMB_currentIndexChanged(int index);
    void on_checkBoxWc1_stateChanged(int arg1);
    void on_checkBoxWc2_stateChanged(int arg1);
    void on_spinBoxPressTime_valueChanged(int arg1);

    // ---- series tab ----
    void on_spinBoxSerie_valueChanged(int value);
    void on_pushButtonGetSeries_3_clicked();
    void on_pushButtonGetSeries_2_clicked();
    void on_pushButtonSaveSeries_clicked();
    void on_pushButtonSerieReport_clicked();
    void on_pushButtonClearSeries_2_clicked();

    // ---- remote series receiver ----
    void stopRemote();
    void on_pushButtonSetRemote_clicked();
    void on_pushButtonPath_clicked();
    void serverConnected();
    void appendToSocketList(QTcpSocket *socket);
    void serverDisconnected();
    void serverReceiveData();

    // ---- firmware images and transfer ----
    void on_pushButtonFw1_clicked();
    void on_pushButtonFw2_clicked();
    void on_pushButtonLvgl_clicked();
    void on_pushButtonUpdate_clicked();
    void readPendingDatagrams();
    void timerUpdate();

private:
    friend class KrvTestProbe;  // tests read the model through this

    // ---- shell ----
    void readSettings();
    void saveSettings();
    LinkOperation *sendQuery(uint8_t cmd);   // single query to the instrument itself
    void queryVersionThenSerial(std::function<void()> then = nullptr);
    void startupQueries();
    bool openFileOn(QWidget *page, const QString &fileName);   // the Open dispatch for that tab
    void setupAccessKeys();                      // Alt keys of the menus and the tabs, in the shown language
    void setupIndicators();                      // "geladen"/"gespeichert" boxes show, the operator does not tick
    void setupConfigPage();
    void keepTransferButtonWidths(QWidget *page); // a button reading "Abbrechen" keeps its width

    // ---- device link ----
    void setupDeviceLink();
    void getServer(ipheader_t *hdr, char *payload);
    LinkOperation *startExchange(const ipheader_t &hdr, const QByteArray &payload);
    int setPayloadFromJson(ipvalue v);
    void startDownload(const ipheader_t &hdr, const QByteArray &framePayload);
    void downloadFinished(LinkOperation *op);
    void startUpload(const ipheader_t &hdr, const QByteArray &framePayload);
    void sendEnded(ConfigPutTask *send);     // what the frame keeps of a send's last frame
    void showLinkFailure(DeviceLink::Failure reason, const QString &host);
    QString noConnectionText(const QString &host) const;   // "IP <host> keine Verbindung, …"
    void showRunning(QPushButton *button, bool running);   // the button of a running transfer cancels it
    void showCancelOffered(QPushButton *button, bool offered);
    bool pressCancels(QPushButton *button, const QString &what);   // false: told, not a cancel
    static bool live(const QPointer<LinkOperation> &op) { return op && !op->isFinished(); }
    void showSeriesDownloadCount();   // blocks and series of a download whose length nobody announced
    void paceProgress(QProgressBar *bar, int value);
    void flushProgress();

    // ---- remote series receiver ----
    void setupPushServer();
    void sendRemoteCommand();
    void takePushedSeries(const QByteArray &file, PushServer::Saved saved, const QString &path);
    bool pushMayShowSeriesTab() const;      // no dialog open, no typing on another tab
    void markSeriesTab(int unseen);         // pushed series not yet seen, in the tab's title

    // ---- configuration (ConfigPage) ----
    bool openJsonFile(eFileSource src);
    bool parseSettings(void *pJson);
    char *settingsCreateJson();
    float getZoneValue(int idx) const;

    // ---- series ----
    bool parseSeries(eFileSource src);
    bool parseOneSerie(const char *text);
    bool seriesCreateCsv(const QString &path);   // false: not written, reported
    bool serieWriteTxtFile();
    krv::SeriesExportInfo seriesExportInfo() const;  // units and instrument identity for the exports
    void redrawShownSeries();         // the units changed: numbers and captions anew
    void showSeriesButtons();         // save and delete only with series to act on

    // ---- series charts ----
    void setupSeriesCharts();
    void showSeriesCharts();
    void refreshSeriesCharts();  // the block, the shown series or the unit changed

    // ---- firmware (images and transfer) ----
    bool openBinFile();
    bool openFirmwareImage();           // image branch of openFile
    QString convertVersion(int v) const { return krv::convertVersion(v); }
    void chooseImage(const QString &filter);
    void setupFirmwareUpdate();
    FirmwareUpdate::ImageSet chosenImages() const;
    void startUpdate(int image);
    void showUpdateButton();          // armed by three checked images, or to stop a running update
    bool confirmUpdate();             // the operator's yes before the instrument is written
    void stopUpdate(bool unused = false);
    void sendWriteReqMsg(const char *name);
    void sendDataMsg(qint16 block, const QHostAddress &peer, quint16 port);
    void sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port);
    void runFirmwareTask();           // one press's update, on m_firmware with the chosen set
    void showFirmwareFailure(FirmwareUpdate::Failure failure, const QString &text);
    void showRestartVerdict(bool versionReported, int version, const QString &text);

    // ---- help viewer ----
    void setupHelpViewer();
    void openHelpDocument(const QUrl &location);
    void openHelpFromDialog();          // help tab's branch of the Open command
    void ensureHelpViewer();            // builds the document side on first use
    void adoptHelpDocument(QPdfDocument *document);  // shows a loaded document

private:
    Ui::MainWindow *ui = nullptr;
    const KrvEndpoints m_endpoints;

    // shell
    QFont m_font;
    QPixmap pixmapOn;
    QPixmap pixmapOff;

    // file commands and preferences
    QDir m_currentDir;
    std::unique_ptr<RecentFiles> m_recentFiles;
    QByteArray m_fileName;
    QFile *m_file = nullptr;
    qint64 m_fsize = 0;
    QByteArray m_jsonFile;   // the series document being read

    // device link (DeviceLink holds the exchanges, their sockets and the
    // upload's cursor; each running transfer is one LinkOperation)
    const int m_PORT;
    DeviceLink *m_link = nullptr;
    QPointer<LinkOperation> m_seriesDownload;
    QPointer<LinkOperation> m_seriesDelete;
    QHash<QPushButton *, TransferButton *> m_transferButtons;  // series load, update
    QString m_ip_addr;
    bool m_ip_received = false;
    bool m_linkLost = false;    // the last question to the instrument went unanswered
    ipheader_t m_iphdr{};
    char m_payload[1025]{};
    QByteArray m_ipFileSer;
    QString m_fwVersion;
    char m_serialNumber[16]{};
    int serieFileReceived = 0;
    int m_seriesBlocks = 0;           // blocks of the running series download
    int m_seriesSeen = 0;             // series begun in them
    QByteArray m_seriesTail;          // end of the last block, where a name may be cut
    bool m_startupPending = false;
    ProgressPacer *m_pacer = nullptr;

    // remote series receiver (PushServer holds the listener, the
    // connections and the pushed-connection state)
    const int m_echoServerport;
    PushServer *m_push = nullptr;
    QPointer<LinkOperation> m_remoteCommand;    // command 21 not yet answered
    bool m_remote = false;
    int m_unseenPushed = 0;                     // pushed series shown while another tab was in use
    QString m_seriesTabTitle;
    QString put_filePath;

    // configuration tab; the units it shows are the tool's, which a series
    // document sets too
    ConfigPage *m_configPage = nullptr;
    int m_unite = 0;
    int m_unitt = 0;
    int m_unitp = 0;

    // series
    sSerieBlock m_series{};
    bool m_pushStored = false;  // the last pushed document stored a series
    SeriesChartWindow *m_seriesCharts = nullptr;  // created on first use

    // firmware: the set chosen on the tab (FirmwareUpdate holds the socket,
    // the timer, the stages and its own copy of the set while it runs)
    const int m_TFTP_PORT;
    FirmwareUpdate *m_firmware = nullptr;
    QPointer<FirmwareTask> m_firmwareTask;      // the last press's workflow
    updateheader_t m_header{};
    QByteArray m_fileName_f1, m_fileName_f2, m_fileName_f3;   // base names, Latin-1
    QString m_filefull_f1, m_filefull_f2, m_filefull_f3;
    krv::ImageFingerprint m_binFingerprint;     // of the file openBinFile read last
    krv::ImageFingerprint m_checked[3];         // of images 1, 2, 3 as checked
    quint8 m_binStatus = 0;

    // help viewer
    QString m_helpFile;
    QUrl m_pdfFileUrl;
    QPdfDocument *m_document = nullptr;
    QPdfSearchModel *m_searchModel = nullptr;
    QFileDialog *m_fileDialog = nullptr;
};
