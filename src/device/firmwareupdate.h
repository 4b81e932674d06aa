#pragma once
// The firmware update: the three checked images, the TFTP client socket, the
// one-second timer with the update's stages, the write session of the image
// being sent, and the watch for the instrument's restart.
//
// An update works on its own copy of the set, taken when it starts, so the
// images chosen on the tab meanwhile never change what is being sent. The
// instrument's address is resolved once, without blocking, before the first
// write request. An abandoned write is told to the instrument (ERROR).

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

#include "firmware.h"
#include "tftp.h"

class DeviceLink;
class LinkOperation;
class QTimer;
class QUdpSocket;

struct FirmwareSettings {
    quint16 serverPort = 69;        // the instrument's TFTP port
    quint16 localPort = 7755;       // our client socket
    int tickIntervalMs = 1000;      // the update's timer
    int restartFirstQueryTicks = 20;   // ticks of the restart watch before the first version query
    int restartQueryEveryTicks = 5;
    int restartWatchLimitTicks = 120;  // no version after this: the outcome is unknown
};

class FirmwareUpdate : public QObject
{
    Q_OBJECT

public:
    // One checked image: where it is, the name it goes by, what was checked.
    struct Image {
        QString path;
        QByteArray name;               // base name, Latin-1
        krv::ImageFingerprint fingerprint;
        int version = 0;               // from the name (fw1 image)
    };
    using ImageSet = std::array<Image, 3>;

    enum class Failure {
        None,
        CannotRead,       // the image file cannot be read
        Changed,          // the image changed since it was checked
        NoAddress,        // the instrument's address does not resolve
        TimedOut,         // no acknowledgement in time
        ServerError,      // the instrument sent ERROR
        Cancelled         // the user stopped it
    };
    Q_ENUM(Failure)

    enum class Verdict { Succeeded, WrongVersion, NoAnswer };
    Q_ENUM(Verdict)

    FirmwareUpdate(DeviceLink *link, const FirmwareSettings &settings, QObject *parent = nullptr);
    ~FirmwareUpdate() override;

    quint16 localPort() const;

    // Starts with image `stage + 1` of set (image 1 when host is not the
    // instrument the stage was reached on). host is the instrument's address
    // or name as entered. Does nothing once committed().
    void press(const ImageSet &set, const QString &host);
    // Stops the running write (telling the instrument); the stage stays, so
    // the next press on the same instrument resumes with the image that
    // stopped. Does nothing once committed().
    void cancel();
    // Image 3 is acknowledged: the instrument restarts with the new images,
    // the restart watch and its verdict follow and cannot be stopped.
    bool committed() const;
    // Back to stage 0 when nothing runs (a new set was chosen).
    void reset();

    // Steps of the update (public for the window's forwarders): the timer's
    // tick, the socket's datagrams, one image of the update's set, the
    // write request of the image read last, a DATA block, an ACK.
    void tick();
    void readPendingDatagrams();
    void startUpdate(int image);
    void stopUpdate();
    void sendWriteReqMsg(const QByteArray &name);
    void sendDataMsg(quint16 block, const QHostAddress &peer, quint16 port);
    void sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port);

    int stage() const { return m_binUpdate; }
    bool transferRunning() const { return put_running_flag && !put_finished_flag; }
    bool running() const { return put_running_flag; }
    bool imageDone() const { return put_finished_flag; }
    // A write runs, or the update waits for the next image or the restart.
    bool busy() const { return put_running_flag || m_resolving; }
    int currentImage() const { return m_binUpdate + 1; }
    QByteArray currentName() const { return m_Name; }

signals:
    void imageProgress(int image, qint64 sent, qint64 total);
    void imageComplete(int image);
    void failed(FirmwareUpdate::Failure failure, int image, const QString &name, quint16 code, const QString &message);
    void unknownOpcode();
    void restartWatchStarted();
    // The watch ended: what the instrument reported after its restart.
    void restartVerdict(FirmwareUpdate::Verdict verdict, int reported, int expected);
    // busy() changed: an update began or has ended.
    void busyChanged(bool busy);

private:
    void startImage(int image);
    void fail(Failure failure, int image, quint16 code = 0, const QString &message = QString());
    void handleStep(const krv::TftpStep &step);
    void askVersion();
    krv::TftpPeer peerOf(const QHostAddress &address, quint16 port);
    void reportBusy();
    void tellAbandoned();   // ERROR to the instrument for a write that stops half way
    bool m_wasBusy = false;

    DeviceLink *m_link;
    const FirmwareSettings m_settings;
    QUdpSocket *udpSocketClient = nullptr;
    QTimer *m_timer = nullptr;

    ImageSet m_set;                 // the running update's own copy
    QHostAddress tftpServer;        // resolved once per update
    QString m_host;
    bool m_resolving = false;
    int m_lookupId = -1;
    QByteArray m_Name;              // image being sent
    QByteArray m_image;             // its bytes until the write session takes them
    krv::TftpWriteSession m_tftp;
    qint64 send_file_size = 0;
    bool put_running_flag = false;
    bool put_finished_flag = false;
    quint8 m_binUpdate = 0;
    QElapsedTimer m_progressShown;

    // Restart watch.
    int m_krvResetCnt = 0;
    int m_watchTicks = 0;
    bool m_versionReceived = false;
    int m_reportedVersion = 0;
    QPointer<LinkOperation> m_versionQuery;

    // Address text of the last sender (every acknowledgement of a transfer
    // comes from the same one).
    QHostAddress m_lastSender;
    QString m_lastSenderText;
};
