#pragma once
// The device link to the instrument: one TCP connection per request, the
// reply collected across segments, block transfers as chains of exchanges.
//
// Nothing here waits. Each request is a LinkOperation: started with all it
// needs (the host as it was when it started, the frame, the upload's cursor),
// advanced by its sockets' and timer's signals, bounded by its timer, and
// ending in exactly one finished() signal. Operations run side by side, each
// with its own sockets and state, so nothing started meanwhile can change a
// running one; a second transfer of the same kind is refused (Busy).

#include <QByteArray>
#include <QDebug>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "protocol.h"
#include "replypace.h"

class QTcpSocket;
class QTimer;
class LinkOperation;

// A plain diagnostic line, formatted only when debug output is on: a block
// of a transfer takes less time than formatting its log lines.
#define KRV_DEBUG \
    if (!QLoggingCategory::defaultCategory()->isDebugEnabled()) {} else qDebug()

struct DeviceLinkSettings {
    quint16 port = 7;
    int connectTimeoutMs = 5000;
    int replyTimeoutMs = 5000;
    int retryDelayMs = 1000;          // pause before the one repeat of an upload frame
    qint64 configDocumentLimit = 1 << 20;        // the configuration reader takes no more
    qint64 seriesDocumentLimit = 8 << 20;        // room for 100 full series
    int maxEmptyBlocks = 16;          // consecutive empty "next" blocks a download accepts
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
        Busy,           // a transfer of the same kind is already running
        Cancelled,      // stopped by the user at a block boundary
        Stalled,        // a download kept sending empty blocks
        BadAddress      // the host is neither an IPv4 address nor a host name: nothing sent
    };
    Q_ENUM(Failure)

    struct Result {
        bool answered = false;
        Failure failure = Failure::None;
        krv::Reply reply;
        QByteArray raw;             // every byte the reply brought
        QHostAddress peer;          // the instrument's address as connected
        QHostAddress local;         // this PC's address on that connection
    };

    enum class DownloadEnd {
        Complete,   // the last block (value 100) arrived
        Empty,      // the instrument answered another value: nothing to load
        Failed      // an exchange failed, the document grew too large, or cancelled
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
        Failed       // an exchange failed (the repeat too) or cancelled
    };
    struct Upload {
        UploadEnd end = UploadEnd::Failed;
        Failure failure = Failure::None;
        qint64 sent = 0;
        qint64 total = 0;
        bool closingAnswered = false;   // the instrument answered the frame with value 100
        int framesAnswered = 0;
        ipheader_t lastHeader{};
        QByteArray lastPayload;
    };

    explicit DeviceLink(const DeviceLinkSettings &settings = DeviceLinkSettings(), QObject *parent = nullptr);
    ~DeviceLink() override;

    const DeviceLinkSettings &settings() const { return m_settings; }

    // Each operation goes to the host it is started with, whatever is
    // started later.

    // One exchange: connect, send the frame, collect the whole reply.
    LinkOperation *exchange(const QString &host, const ipheader_t &hdr, const QByteArray &payload);

    // A file download of device 2 or 3 (14/dev/1, then 3 until 100). The
    // request frames carry hdr's length field and payload as given.
    LinkOperation *download(const QString &host, const ipheader_t &first, const QByteArray &payload);
    bool downloadRunning(uint8_t device) const;

    // The configuration upload. prepareUpload takes the text (the stream is
    // the text and two zero bytes); nextUploadBlock builds the next block of
    // the cursor into hdr's length field and payload (0: nothing left).
    // upload() takes the prepared cursor, sends the first frame as given and
    // then one block for each 15/2/3, repeating a failed answering frame
    // once after a pause.
    bool prepareUpload(const QByteArray &text);   // false while an upload runs
    int nextUploadBlock(ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize]);
    LinkOperation *upload(const QString &host, const ipheader_t &first, const QByteArray &payload);
    void cancelUpload();                          // drops a prepared, not running cursor
    bool uploadPrepared() const { return bool(m_prepared); }
    bool uploadRunning() const { return m_uploadRunning; }
    qint64 uploadTotal() const;
    qint64 uploadRemaining() const;

    // Operations not yet finished, and exchanges waiting for a reply now.
    int running() const { return m_running; }
    int waiting() const { return m_waiting; }
    // The reply of the last exchange that was answered.
    const krv::Reply &lastReply() const { return m_lastReply; }

signals:
    // Every reply handled, in order, before the operation acts on it.
    void replyReceived(const krv::Reply &reply);
    // Every exchange that got no usable reply (after the repeat, for uploads).
    void failed(DeviceLink::Failure reason);
    // A download block arrived (value 1, 3 or 100). A block that asks for
    // another is told once the request for the next one is out, or when
    // that exchange ends without it, before anything else of it is told:
    // nothing of its handlers lies between a reply and the next request.
    // Until then lastReply() is still this block's reply.
    void downloadBlock(uint8_t device, uint8_t value, int blocks);
    // An upload block was built: bytes of the stream taken so far and in all.
    void uploadProgress(qint64 sent, qint64 total);
    // The instrument asked for more and every byte has gone into a frame.
    void uploadSent();
    // The last running operation has finished.
    void idle();
    // A block transfer's (download or upload) exchange is connecting; its
    // request goes out once the connection is up (blockRequestOut), unless
    // the exchange fails first (failed). Single exchanges say neither.
    void blockConnecting();
    void blockRequestOut();

private:
    friend class LinkOperation;
    struct UploadCursor {
        QByteArray stream;     // text without the two trailing zero bytes
        qint64 total = 0;      // text length + 2
        qint64 remain = 0;
    };
    LinkOperation *startOperation(LinkOperation *op);
    void operationFinished(LinkOperation *op);
    int nextBlock(UploadCursor &cursor, ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize]);

    DeviceLinkSettings m_settings;
    int m_waiting = 0;
    int m_running = 0;
    bool m_downloading[2] = {false, false};   // devices 2 and 3
    qsizetype m_lastDocumentSize[2] = {0, 0};   // the last whole document of each
    bool m_uploadRunning = false;
    std::unique_ptr<UploadCursor> m_prepared;
    QList<QPointer<LinkOperation>> m_operations;
    krv::Reply m_lastReply;
};

// One request to the instrument, from its first frame to its one outcome.
// Owned by the link; deleted after finished() has been delivered.
class LinkOperation : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Exchange, Download, Upload };

    Kind kind() const { return m_kind; }
    QString host() const { return m_host; }
    bool isFinished() const { return m_finished; }
    // The last exchange's outcome (for Exchange: the one).
    const DeviceLink::Result &result() const { return m_result; }
    const DeviceLink::Download &downloadResult() const { return m_download; }
    // A download's document as far as it has arrived (until it ends).
    const QByteArray &documentSoFar() const { return m_document; }
    // Whether the replies of this transfer so far leave room for work of
    // the caller's own while the next one is on its way (krv::ReplyPace).
    bool repliesLeaveRoom() const { return m_pace.leavesRoom(); }
    const DeviceLink::Upload &uploadResult() const { return m_upload; }
    // The request frame the operation started with.
    const ipheader_t &request() const { return m_first; }

    // Stops at the next block boundary (an exchange in flight is dropped);
    // the operation then finishes with Failure::Cancelled. An upload whose
    // closing frame went out is not stopped: see cancellable().
    void cancel();
    bool cancellable() const { return !m_finished && !m_closing; }

    // Builds the first frame once connected, from this PC's address on the
    // connection (the address the instrument can reach). Set before the
    // event loop runs again.
    using FrameBuilder = std::function<void(const QHostAddress &local, const QHostAddress &peer,
                                            ipheader_t &hdr, QByteArray &payload)>;
    void setFrameBuilder(FrameBuilder builder) { m_builder = std::move(builder); }

signals:
    void finished();
    // The upload's closing frame (value 100) went out: the instrument's
    // answer to it is the outcome.
    void closingSent();
    // A request frame is out and its reply awaited: time that work of the
    // caller's own takes from nobody.
    void requestSent();

private:
    friend class DeviceLink;
    LinkOperation(DeviceLink *link, Kind kind, const QString &host, const ipheader_t &first, const QByteArray &payload);

    void begin();
    void sendFrame(const ipheader_t &hdr, const QByteArray &payload);
    void endExchange(DeviceLink::Failure failure);
    void afterExchange();
    void afterDownloadReply();
    void afterUploadReply();
    void finish(DeviceLink::Failure failure);
    QTcpSocket *makeSocket();
    void logRequest();
    void announceBlock();
    void touchDocumentRoom();
    void dropSocket();

    DeviceLink *m_link;
    const Kind m_kind;
    const QString m_host;
    const ipheader_t m_first;
    const QByteArray m_firstPayload;

    // The exchange in flight.
    ipheader_t m_hdr{};
    QByteArray m_payload;
    QTcpSocket *m_socket = nullptr;   // the exchange's
    QTcpSocket *m_spare = nullptr;    // the last exchange's, closed
    QTimer *m_bound = nullptr;
    bool m_connected = false;
    bool m_inExchange = false;
    bool m_requestLogged = true;   // the exchange in flight's "IP cmd" line
    DeviceLink::Result m_result;

    // Transfers.
    DeviceLink::Download m_download;
    DeviceLink::Upload m_upload;
    std::unique_ptr<DeviceLink::UploadCursor> m_cursor;
    QByteArray m_document;
    bool m_roomUntouched = false;   // reserved at the first block, written once the next request is out
    int m_emptyRun = 0;
    // A download block that asked for another, told once its next request
    // is out (or that exchange has ended without it).
    struct ArrivedBlock {
        uint8_t device;
        uint8_t value;
        int blocks;
    };
    std::optional<ArrivedBlock> m_untold;
    krv::ReplyPace m_pace;   // of this transfer's replies
    bool m_answering = false;   // upload frames sent in answer to 15/2/3 are repeated once
    bool m_retried = false;
    bool m_cancelRequested = false;
    bool m_closing = false;
    bool m_finished = false;
    FrameBuilder m_builder;
};
