#pragma once
// The configuration tab (tab_conf): the document loaded last and the model
// the editor writes into, the tab's change handlers, the save button and the
// two transfers of the tab, load from and send to the instrument.
//
// Owns: the model (m_user, m_glue, m_templ, m_pressure), the document loaded
// last as a tree (written back with the operator's edits only), the last
// downloaded text (m_ipFileCfg), the running download (m_configDownload) and
// send (m_configSend), the text prepared for a frame-level send
// (m_uploadText), and the TransferButtons of the load and send buttons.
// Shows only widgets of its own tab, found by object name.
//
// May call: PageHost (status bar, the one-transfer rule, the device link,
// the instrument's address, the export folder), the LinkOperation and
// ConfigPutTask objects it is handed or starts. Everything the frame shows
// elsewhere (the network tab's status line and bars, the tab switch, the
// series captions, a link failure) it asks for by signal.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "configdoc.h"
#include "configtasks.h"
#include "devicelink.h"
#include "protocol.h"
#include "records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class PageHost;
class TransferButton;

class ConfigPage : public QObject
{
    Q_OBJECT

public:
    // Which unit selector changed.
    enum class Unit { Energy, Temperature, Pressure };

    // tab: the configuration tab of the form, with its widgets in it.
    ConfigPage(QWidget *tab, PageHost *host, QObject *parent = nullptr);

    // ---- documents ----
    // Loads a document: text from the instrument (SOURCE_NET) or read from
    // fileName (SOURCE_FILE, which also gets its backup). A refused text
    // leaves the tab and the model as they were.
    bool openJsonFile(eFileSource src, const QByteArray &text, const QString &fileName = QString());
    bool parseSettings(void *pJson);
    // The document of what the tab shows (release with cJSON_free), null
    // when it cannot be built.
    char *settingsCreateJson();
    float getZoneValue(int idx) const;
    // The last configuration the instrument sent (empty while a load runs).
    QByteArray downloadedDocument() const { return m_ipFileCfg; }

    // ---- transfers ----
    bool downloadRunning() const;
    bool sendRunning() const;
    // The objects themselves, alive until they are deleted after their end.
    LinkOperation *download() const { return m_configDownload; }
    ConfigPutTask *send() const { return m_configSend; }
    // A configuration download the frame started: the load button runs it.
    void trackDownload(LinkOperation *op);
    // What a finished configuration download shows on this tab (a failed
    // one: what the frame's status bar now says).
    void downloadFinished(LinkOperation *op);
    // The frame-level send: the upload the link holds prepared (from
    // setPayloadFromJson), then the read-back.
    void startPreparedUpload(const ipheader_t &hdr, const QByteArray &framePayload);
    // Builds the upload's next block into hdr/payload; returns its size.
    int setPayloadFromJson(ipvalue v, ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize]);

    // ---- the tab ----
    void setupIndicators();     // "geladen"/"gespeichert" show, the operator does not tick
    void watchConfigEdits();    // any edit of a field unticks "gespeichert"
    void markUnsaved();

    void on_pushButtonGetSettings_2_clicked();
    void on_pushButtonSetSettings_2_clicked();
    void on_pushButtonSetSettings_3_clicked();
    void on_comboBoxTemplate_currentIndexChanged(int index);
    void on_plainTextTemplName_textChanged();
    void on_plainTextTemplSorte_textChanged();
    void on_plainTextTemplWc1_textChanged();
    void on_plainTextTemplWc2_textChanged();
    void on_comboBoxTemplGlue_currentIndexChanged(int index);
    void on_comboBoxTemplMb_currentIndexChanged(int index);
    void on_comboBoxTemplMd_currentIndexChanged(int index);
    void on_comboBoxTemplM4S_currentIndexChanged(int index);
    void on_spinBoxTemplPressT_valueChanged(int arg1);
    void on_plainTextTemplPressD_textChanged();
    void on_spinBoxUser_valueChanged(int arg1);
    void on_plainTextUser_textChanged();
    void on_spinBoxGlue_valueChanged(int arg1);
    void on_plainTextGlue_textChanged();
    void on_plainTextPressDruck_textChanged();
    void on_comboBox_unitPress_currentIndexChanged(int index);
    void on_comboBox_unitEnergy_currentIndexChanged(int index);
    void on_comboBox_timeOffset_currentIndexChanged(int index);
    void on_plainTextWc1_textChanged();
    void on_plainTextWc2_textChanged();

signals:
    // A unit selector or a loaded document set a unit (the tool's shown units).
    void unitSelected(ConfigPage::Unit unit, int index);
    // The units changed: what the series tab shows is drawn anew.
    void unitsChanged();
    // The frame's transfer status line (network tab).
    void transferStatus(const QString &text);
    // A configuration arrived from the instrument: the tab is to be shown.
    void configurationDownloaded();
    // A request failed on the link: the frame says why.
    void linkFailed(DeviceLink::Failure reason, const QString &host);
    // The load button asks the frame to start the download.
    void loadAsked();
    // An upload is about to begin: the frame's bars start from nothing
    // (uploadTotal < 0: the upload bar keeps its range).
    void uploadBegins(qint64 uploadTotal);
    // A send ended, before the tab shows it: the frame takes what the last
    // frame left and resets its upload bar when nothing was confirmed.
    void sendEnded(ConfigPutTask *send);

private:
    friend class KrvTestProbe;

    void startSend(ConfigPutTask *send);
    void sendFinished(ConfigPutTask *send, const QString &text);
    void showUploadSent();
    bool pressCancels(TransferButton *button, const QString &what);
    void showPressureIn(int unit);

    // The widgets of the tab, by their object names in the form.
    struct Widgets {
        QWidget *tab_conf = nullptr;
        QComboBox *comboBox_sprache = nullptr, *comboBox_kbd = nullptr, *comboBox_timeOffset = nullptr,
                  *comboBox_timeFmt = nullptr, *comboBox_dateFmt = nullptr, *comboBox_netType = nullptr,
                  *comboBox_unitEnergy = nullptr, *comboBox_unitTemp = nullptr, *comboBox_unitPress = nullptr,
                  *comboBox_printout = nullptr, *comboBox_mess4s = nullptr, *comboBoxActMB = nullptr,
                  *comboBoxActUser = nullptr, *comboBoxActTempl = nullptr, *comboBoxTemplate = nullptr,
                  *comboBoxTemplGlue = nullptr, *comboBoxTemplMb = nullptr, *comboBoxTemplMd = nullptr,
                  *comboBoxTemplM4S = nullptr;
        QSpinBox *spinBoxMouseRes = nullptr, *spinBoxLcdBright = nullptr, *spinBoxPressTime = nullptr,
                 *spinBoxUser = nullptr, *spinBoxGlue = nullptr, *spinBoxTemplPressT = nullptr;
        QCheckBox *checkBox_TimeAuto = nullptr, *checkBoxWc1 = nullptr, *checkBoxWc2 = nullptr,
                  *checkBoxSettingsLoaded_2 = nullptr, *checkBoxSettingsSaved = nullptr;
        QPlainTextEdit *plainTextIpAddress = nullptr, *plainTextIpGw = nullptr, *plainTextIpMask = nullptr,
                       *plainTextWc1 = nullptr, *plainTextWc2 = nullptr, *plainTextPressDruck = nullptr,
                       *plainTextUser = nullptr, *plainTextGlue = nullptr, *plainTextTemplName = nullptr,
                       *plainTextTemplSorte = nullptr, *plainTextTemplWc1 = nullptr, *plainTextTemplWc2 = nullptr,
                       *plainTextTemplPressD = nullptr, *plainTextConfig = nullptr;
        QLabel *label_pressD = nullptr, *label_unitp_2 = nullptr;
        QPushButton *pushButtonGetSettings_2 = nullptr, *pushButtonSetSettings_2 = nullptr,
                    *pushButtonSetSettings_3 = nullptr;
    };
    Widgets m_widgets;
    Widgets *const ui = &m_widgets;
    PageHost *const m_host;

    // the model the editor writes into
    char m_user[8][16]{};
    char m_glue[4][22]{};
    sTemplate m_templ[6]{};
    int m_pressure = 0;
    // the document loaded last, with what the tab showed right after
    krv::LoadedConfig m_loaded;
    bool m_haveLoaded = false;

    // transfers
    QByteArray m_ipFileCfg;                 // the last configuration downloaded
    QPointer<LinkOperation> m_configDownload;
    QPointer<ConfigPutTask> m_configSend;   // backup, question, upload and read-back
    QByteArray m_uploadText;                // the configuration prepared for a frame-level send
    TransferButton *m_loadButton = nullptr;
    TransferButton *m_sendButton = nullptr;
};
