#pragma once
// The firmware part of the status tab: the three image choosers with their
// fields, the "geladen" box and the version of the chosen set, the Update
// button (its TransferButton too) and what the tab's status line and bar
// show of an update. Each press runs a FirmwareTask on the window's one
// FirmwareUpdate, which the panel is handed and does not own.
//
// Owns: the set chosen on the tab (base names, full paths, fingerprints of
// the images as checked, m_binStatus with one bit per image checked), the
// header of the image read last (m_header, whose version the preferences
// keep), the last press's task and the Update button's TransferButton.
// Uses: PageHost (status bar, the one-transfer rule, instrument address and
// version), the FirmwareUpdate it is handed, and the widgets of the
// firmware part of the tab, found by object name. What belongs to the frame
// goes out as signals: a chosen image file to open, the version the
// instrument reported after its restart, the remote mode to stop before
// an update starts.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "firmware.h"
#include "firmwareupdate.h"

class FirmwareTask;
class PageHost;
class QCheckBox;
class QFile;
class QHostAddress;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TransferButton;

class FirmwarePanel : public QObject
{
    Q_OBJECT

public:
    // tab: the status tab of the form; firmware: the window's update object.
    FirmwarePanel(QWidget *tab, PageHost *host, FirmwareUpdate *firmware, QObject *parent = nullptr);

    // The chooser of image 1, 2 or 3 (LVGL): a file dialog in folder; the
    // file chosen goes out as imageChosen.
    void chooseImage(int image, const QString &folder);
    // The image branch of the Open command: file (not yet open) of size bytes
    // named fileName is checked and takes its slot in the set.
    bool openFirmwareImage(QFile *file, qint64 size, const QString &fileName);
    // Reads and checks the image file; its header and fingerprint are kept.
    bool openBinFile(QFile *file, qint64 size, const QString &fileName);
    // The status tab is shown: the chosen set starts afresh. barIdle: no
    // other transfer shows on the tab's bar (an update that runs keeps its
    // own copy of the set and its stage either way).
    void startAfresh(bool barIdle);
    // Armed by three checked images, or usable to stop a running update.
    void showUpdateButton();
    // The Update button was pressed.
    void updatePressed();
    // The update runs (or resolves the instrument's address).
    bool updateRunning() const;
    FirmwareUpdate::ImageSet chosenImages() const;

    // The header of the image read last; its version and filler byte are
    // kept in the preferences.
    const updateheader_t &header() const { return m_header; }
    void setHeader(const updateheader_t &header) { m_header = header; }

    // The TFTP side, handed on to the update object.
    void timerUpdate();
    void readPendingDatagrams();
    void startUpdate(int image);
    void stopUpdate();
    void sendWriteReqMsg(const char *name);
    void sendDataMsg(qint16 block, const QHostAddress &peer, quint16 port);
    void sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port);

signals:
    // A file chosen with an image chooser, to be opened on the status tab.
    void imageChosen(const QString &path);
    // The instrument reported this version after the update's restart.
    void firmwareVersionReported(const QString &version);
    // An update is about to write the instrument: the remote mode stops.
    void updateStarting();

private:
    friend class KrvTestProbe;

    bool confirmUpdate();             // the operator's yes before the instrument is written
    void runFirmwareTask();           // one press's update, on m_firmware with the chosen set
    void showFirmwareFailure(FirmwareUpdate::Failure failure, const QString &text);
    void showRestartVerdict(bool versionReported, int version, const QString &text);

    QWidget *m_tab;
    PageHost *m_host;
    QPointer<FirmwareUpdate> m_firmware;   // the window's, gone before the panel
    QPushButton *m_updateButton;
    TransferButton *m_transferButton;
    QCheckBox *m_loaded;
    QLabel *m_versionUpdate;
    QLabel *m_status;
    QProgressBar *m_bar;
    QPlainTextEdit *m_fields[3];

    QPointer<FirmwareTask> m_firmwareTask;      // the last press's workflow
    updateheader_t m_header{};
    QByteArray m_fileName_f1, m_fileName_f2, m_fileName_f3;   // base names, Latin-1
    QString m_filefull_f1, m_filefull_f2, m_filefull_f3;
    krv::ImageFingerprint m_binFingerprint;     // of the file openBinFile read last
    krv::ImageFingerprint m_checked[3];         // of images 1, 2, 3 as checked
    quint8 m_binStatus = 0;
};
