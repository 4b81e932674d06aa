#pragma once
// The device link to the instrument: one TCP connection per request, the
// reply collected across segments, block transfers as loops of exchanges.
//
// Every wait (connecting, the reply, the pause before an upload retry) runs
// the event loop with a bound, so the window stays live while the instrument
// is slow, silent or absent. Requests started from inside such a wait (a
// button pressed meanwhile) run their own exchange; each transfer keeps its
// own header, cursor and collected document, so nothing started in between
// can change it.

#include <QByteArray>
#include <QDebug>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <memory>

#include "protocol.h"

class QTcpSocket;

// A plain diagnostic line, formatted only when debug output is on: a block
// of a transfer takes less time than formatting its log lines.
#define KRV_DEBUG \
    if (!QLoggingCategory::defaultCategory()->isDebugEnabled()) {} else qDebug()

// Waits msec milliseconds while the event loop keeps running.
void delayMs(int msec);

struct DeviceLinkSettings {
    quint16 port = 7;
    int connectTimeoutMs = 5000;
    int replyTimeoutMs = 5000;
    int retryDelayMs = 1000;          // pause before the one repeat of an upload frame
    qint64 configDocumentLimit = 1 << 20;        // the configuration reader takes no more
    qint64 seriesDocumentLimit = 8 << 20;        // room for 100 full series
};

class DeviceLink : public QObject
{
    Q_OBJECT

public:
    enum class Failure {
        None,
        NotConnected,   // no connection within the bound (or refused)
        NoReply,        // connected, no reply within the bound
        Closed,         // the instrument closed without a reply
        Truncated,      // the reply announced more payload than arrived
        TooLarge,       // a download grew past its document limit
        Busy            // a transfer of the same kind is already running
    };
    Q_ENUM(Failure)

    struct Result {
        bool answered = false;
        Failure failure = Failure::None;
        krv::Reply reply;
        QByteArray raw;         // every byte the reply brought
    };

    enum class DownloadEnd {
        Complete,   // the last block (value 100) arrived
        Empty,      // the instrument answered another value: nothing to load
        Failed      // an exchange failed or the document grew too large
    };
    struct Download {
        DownloadEnd end = DownloadEnd::Failed;
        Failure failure = Failure::None;
        QByteArray document;    // the whole document; empty unless Complete
        int blocks = 0;         // blocks received
        ipheader_t lastHeader{};   // the last frame sent
    };

    enum class UploadEnd {
        Complete,    // every block acknowledged and the closing frame answered
        Started,     // the instrument answered 15/2/1
        Stopped,     // the instrument answered another value
        Failed       // an exchange failed (the repeat too)
    };
    struct Upload {
        UploadEnd end = UploadEnd::Failed;
        Failure failure = Failure::None;
        qint64 sent = 0;
        qint64 total = 0;
        ipheader_t lastHeader{};
        QByteArray lastPayload;
    };

    explicit DeviceLink(const DeviceLinkSettings &settings = DeviceLinkSettings(), QObject *parent = nullptr);
    ~DeviceLink() override;

    void setHost(const QString &host) { m_host = host; }
    QString host() const { return m_host; }
    const DeviceLinkSettings &settings() const { return m_settings; }

    // One exchange: connect, send the frame, wait for the whole reply.
    Result exchange(const ipheader_t &hdr, const QByteArray &payload);

    // A file download of device 2 or 3 (14/dev/1, then 3 until 100). The
    // request frames carry hdr's length field and payload as given.
    Download download(const ipheader_t &first, const QByteArray &payload);
    bool downloadRunning(uint8_t device) const;

    // The configuration upload. prepareUpload takes the text (the stream is
    // the text and two zero bytes); nextUploadBlock builds the next block of
    // the cursor into hdr's length field and payload (0: nothing left).
    // upload() sends the first frame as given and then one block for each
    // 15/2/3, repeating a failed answering frame once after a pause.
    bool prepareUpload(const QByteArray &text);   // false while an upload runs
    int nextUploadBlock(ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize]);
    Upload upload(const ipheader_t &first, const QByteArray &payload);
    void cancelUpload();
    bool uploadPrepared() const { return bool(m_upload); }
    bool uploadRunning() const { return m_uploadRunning; }
    qint64 uploadTotal() const;
    qint64 uploadRemaining() const;

    // Exchanges waiting for their reply right now (nested waits count each).
    int waiting() const { return m_waiting; }

signals:
    // Every reply handled, in order, before the transfer acts on it.
    void replyReceived(const krv::Reply &reply);
    // Every exchange that got no usable reply (after the repeat, for uploads).
    void failed(DeviceLink::Failure reason);
    // A download block arrived (value 1, 3 or 100).
    void downloadBlock(uint8_t device, uint8_t value, int blocks);
    // An upload block was built: bytes of the stream taken so far and in all.
    void uploadProgress(qint64 sent, qint64 total);
    // The instrument asked for more and every byte has gone into a frame.
    void uploadSent();

private:
    struct UploadCursor {
        QByteArray stream;     // text without the two trailing zero bytes
        qint64 total = 0;      // text length + 2
        qint64 remain = 0;
    };

    Result exchangeWithRetry(const ipheader_t &hdr, const QByteArray &payload, bool retry);

    DeviceLinkSettings m_settings;
    QString m_host;
    int m_waiting = 0;
    bool m_downloading[2] = {false, false};   // devices 2 and 3
    bool m_uploadRunning = false;
    std::unique_ptr<UploadCursor> m_upload;
};
