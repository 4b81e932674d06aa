#pragma once
// The one window of the tool. It owns the subsystem objects that hold the
// sockets, timers and transfers (src/device/):
//   m_link      DeviceLink      requests to the instrument, block transfers
//   m_push      PushServer      series pushed by the instrument in remote mode
//   m_firmware  FirmwareUpdate  TFTP write of the three images, restart watch
//               (driven by one FirmwareTask per press of the Update button,
//               which the firmware panel runs)
// and shows what they report. Its member functions are spread over one
// source file per subsystem:
//   mainwindow_shell.cpp      start-up, frame, preferences, file commands
//   mainwindow_devicelink.cpp request/reply exchange
//   mainwindow_remote.cpp     the remote receiver's forwarders, whether a
//                             pushed series switches to the series tab
//   mainwindow_config.cpp     configuration tab: forwarders to ConfigPage
//   mainwindow_series.cpp     series tab: forwarders to SeriesPage, the
//                             download and delete requests it asks for
// Every tab is a page of its own (a QObject over the tab's widgets of the one
// form, in a file of its own), reached through its member; each finds its
// widgets once the form is up:
//   m_configPage      ConfigPage       the configuration tab (configpage.h)
//   m_seriesPage      SeriesPage       the series tab, its exports and charts
//                                      (seriespage.h)
//   m_statusPage      StatusPage       the status tab (statuspage.h): a
//                                      container for its three panels,
//                                      reached through it:
//     instrument()    InstrumentPanel  the connection panel
//     remote()        RemotePanel      the remote receiver
//     firmware()      FirmwarePanel    the firmware images and the update
//   m_helpPage        HelpPage         the PDF help viewer (helppage.h)
// A page reaches the frame through PageHost (pagehost.h) or by its signals;
// none includes this header or another page's.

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
#include "firmwarepanel.h"
#include "firmwareupdate.h"
#include "helppage.h"
#include "pagehost.h"
#include "statuspage.h"
#include "pushserver.h"
#include "protocol.h"
#include "records.h"
#include "tftp.h"
#include "units.h"

QT_BEGIN_NAMESPACE
namespace Ui { class MainWindow; }
class QTcpSocket;
class QTimer;
QT_END_NAMESPACE

class InstrumentPanel;
class QProgressBar;
class QPushButton;
class RemotePanel;
class ProgressPacer;
class RecentFiles;
class SeriesGetTask;
class SeriesPage;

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
    QString instrumentAddress() const override;
    QString firmwareVersion() const override;
    QByteArray serialNumber() const override;
    bool instrumentUpdating() const override;
    ShownUnits shownUnits() const override { return {m_unite, m_unitt, m_unitp}; }
    void setShownUnits(const ShownUnits &units) override;
    QString exportFolder() const override;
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

    // ---- help viewer: HelpPage (helppage.h) ----
    void open(const QUrl &docLocation) { m_helpPage->open(docLocation); }
    void pageSelected(int page) { m_helpPage->pageSelected(page); }
    void bookmarkSelected(const QModelIndex &index) { m_helpPage->bookmarkSelected(index); }
    void searchResultSelected(const QModelIndex &current, const QModelIndex &previous)
    {
        m_helpPage->searchResultSelected(current, previous);
    }
    void on_toolButtonZoomIn_clicked() { m_helpPage->zoomIn(); }
    void on_toolButtonZoomOut_clicked() { m_helpPage->zoomOut(); }
    void on_toolButtonNext_clicked() { m_helpPage->nextPage(); }
    void on_toolButtonPrevious_clicked() { m_helpPage->previousPage(); }
    void on_thumbnailsView_clicked(const QModelIndex &index) { m_helpPage->thumbnailClicked(index); }

    // ---- device link ----
    void readTcpData();

    // ---- InstrumentPanel (instrumentpanel.h) ----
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

    // ---- SeriesPage (seriespage.h): forwarders to the page, which connects
    // its widgets to its own handlers; the open button is the frame's ----
    KRV_PAGE_CONNECTS void on_spinBoxSerie_valueChanged(int value);
    KRV_PAGE_CONNECTS void on_pushButtonGetSeries_2_clicked();
    KRV_PAGE_CONNECTS void on_pushButtonSaveSeries_clicked();
    KRV_PAGE_CONNECTS void on_pushButtonSerieReport_clicked();
    KRV_PAGE_CONNECTS void on_pushButtonClearSeries_2_clicked();
    void on_pushButtonGetSeries_3_clicked();

    // ---- RemotePanel (remotepanel.h) ----
    void stopRemote();
    void on_pushButtonSetRemote_clicked();
    void on_pushButtonPath_clicked();
    void serverConnected();
    void appendToSocketList(QTcpSocket *socket);
    void serverDisconnected();
    void serverReceiveData();

    // ---- firmware images and transfer: FirmwarePanel (firmwarepanel.h) ----
    void on_pushButtonFw1_clicked() { m_statusPage->firmware()->chooseImage(1, m_currentDir.absolutePath()); }
    void on_pushButtonFw2_clicked() { m_statusPage->firmware()->chooseImage(2, m_currentDir.absolutePath()); }
    void on_pushButtonLvgl_clicked() { m_statusPage->firmware()->chooseImage(3, m_currentDir.absolutePath()); }
    void on_pushButtonUpdate_clicked() { m_statusPage->firmware()->updatePressed(); }
    void readPendingDatagrams() { m_statusPage->firmware()->readPendingDatagrams(); }
    void timerUpdate() { m_statusPage->firmware()->timerUpdate(); }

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
    void downloadFinished(LinkOperation *op);   // a configuration download ended
    void startUpload(const ipheader_t &hdr, const QByteArray &framePayload);
    void sendEnded(ConfigPutTask *send);     // what the frame keeps of a send's last frame
    void showLinkFailure(DeviceLink::Failure reason, const QString &host);
    // A download ended without a document: why, on the status line and in
    // the status bar (a failed exchange in the status bar only).
    void showDownloadFailure(const DeviceLink::Download &d, const QString &host);
    QString noConnectionText(const QString &host) const;   // "IP <host> keine Verbindung, …"
    void paceProgress(QProgressBar *bar, int value);
    void flushProgress();

    // ---- RemotePanel (remotepanel.h) and the pushed series ----
    void setupPushServer();
    void sendRemoteCommand();
    void showPushedSeries(const krv::OneSerieDocument &document);   // on the series tab, read once
    bool pushMayShowSeriesTab() const;      // no dialog open, no typing on another tab

    // ---- configuration (ConfigPage) ----
    bool openJsonFile(eFileSource src);
    bool parseSettings(void *pJson);
    char *settingsCreateJson();
    float getZoneValue(int idx) const;

    // ---- SeriesPage (seriespage.h) ----
    void setupSeriesPage();
    void seriesDownloadEnded(SeriesGetTask *task);   // what the frame keeps of a series download's end
    bool parseSeries(eFileSource src);
    bool parseOneSerie(const char *text);
    bool seriesCreateCsv(const QString &path);   // false: not written, reported

    // ---- firmware (images and transfer): FirmwarePanel (firmwarepanel.h) ----
    bool openBinFile() { return m_statusPage->firmware()->openBinFile(m_file, m_fsize, QString::fromUtf8(m_fileName)); }
    void startUpdate(int image) { m_statusPage->firmware()->startUpdate(image); }
    void stopUpdate(bool unused = false) { Q_UNUSED(unused); m_statusPage->firmware()->stopUpdate(); }
    void sendWriteReqMsg(const char *name) { m_statusPage->firmware()->sendWriteReqMsg(name); }
    void sendDataMsg(qint16 block, const QHostAddress &peer, quint16 port)
    {
        m_statusPage->firmware()->sendDataMsg(block, peer, port);
    }
    void sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port)
    {
        m_statusPage->firmware()->sendDataAckMsg(packet, peer, port);
    }

private:
    Ui::MainWindow *ui = nullptr;
    const KrvEndpoints m_endpoints;

    // The status tab and its three panels, made before the form; the panels
    // find their widgets once the form is up.
    StatusPage *const m_statusPage;
    // The series tab, made before the form like the panels; it finds its
    // widgets once the form is up.
    SeriesPage *const m_seriesPage;

    // shell
    QFont m_font;

    // file commands and preferences
    QDir m_currentDir;
    std::unique_ptr<RecentFiles> m_recentFiles;
    QByteArray m_fileName;
    QFile *m_file = nullptr;
    qint64 m_fsize = 0;

    // device link (DeviceLink holds the exchanges, their sockets and the
    // upload's cursor; each running transfer is one LinkOperation)
    const int m_PORT;
    DeviceLink *m_link = nullptr;
    bool m_ip_received = false;
    bool m_linkLost = false;    // the last question to the instrument went unanswered
    ipheader_t m_iphdr{};
    char m_payload[1025]{};
    bool m_startupPending = false;
    ProgressPacer *m_pacer = nullptr;

    // remote series receiver (PushServer holds the listener, the
    // connections and the pushed-connection state; RemotePanel the rest)
    const int m_echoServerport;
    PushServer *m_push = nullptr;

    // configuration tab
    ConfigPage *m_configPage = nullptr;
    // The tool's shown units: the configuration tab's selectors set them, and
    // so does a series document (through PageHost::setShownUnits); the
    // exports, the charts and the push server read them (shownUnits()).
    int m_unite = 0;
    int m_unitt = 0;
    int m_unitp = 0;

    // firmware (FirmwareUpdate holds the socket, the timer and the stages;
    // the panel the set chosen on the tab and the last press's task)
    const int m_TFTP_PORT;
    FirmwareUpdate *m_firmware = nullptr;

    // help viewer
    HelpPage *m_helpPage = nullptr;
};
