/*
 * Carries each request to the instrument over its own short TCP connection and builds block
 * transfers out of repeated exchanges. exchange() runs a nested event loop under a timer bound
 * until the reply is complete, the peer closes or the bound expires, then reports through
 * replyReceived or failed. download() and upload() loop over exchange(), keeping their header and
 * collected document in locals and the upload cursor in m_upload. m_downloading and
 * m_uploadRunning mark transfers in flight, and prepareUpload() must come before upload(), which
 * drops the cursor however it ends.
 */
#include "devicelink.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

// The elapsed clock, not the slices, decides when to stop, so a slice cut short by another quit of
// the loop is simply followed by another; 250 ms runs as slices of about 100, 100 and 50.
void delayMs(int msec)
{
    // Blocks in the event loop (no spinning), in slices of at most 100 ms.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer slice;
    slice.setSingleShot(true);
    QObject::connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Pending events are handled once even when msec is zero or negative and the loop body never
    // runs.
    QCoreApplication::processEvents();
    for (qint64 left = msec - clock.elapsed(); left > 0; left = msec - clock.elapsed()) {
        slice.start(int(std::min<qint64>(left, 100)));
        loop.exec();
    }
}

DeviceLink::DeviceLink(const DeviceLinkSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

DeviceLink::~DeviceLink() = default;

DeviceLink::Result DeviceLink::exchange(const ipheader_t &hdr, const QByteArray &payload)
{
    KRV_DEBUG << "IP cmd" << hdr.cmd << "dev" << hdr.device << "val" << hdr.value;
    const QByteArray wire = krv::frameBytes(hdr, payload.constData());

    Result result;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    bool connected = false;
    bool done = false;

    // Idempotent through done: whichever of completion, close, error or timeout comes first sets
    // the outcome, and every later call is ignored.
    const auto finish = [&](Failure failure) {
        if (done)
            return;
        done = true;
        result.failure = failure;
        result.answered = failure == Failure::None;
        bound.stop();
        loop.quit();
    };
    // The reply is whole once its header and announced payload are in; the
    // instrument closing ends it too, unless that cut a payload short.
    const auto collect = [&]() {
        result.raw += socket.readAll();
        if (krv::replyComplete(result.raw))
            finish(Failure::None);
    };
    // Restarting bound here replaces the connect timeout with the reply timeout, counted from the
    // moment the frame is written.
    connect(&socket, &QTcpSocket::connected, &loop, [&]() {
        connected = true;
        socket.write(wire);
        bound.start(m_settings.replyTimeoutMs);
    });
    connect(&socket, &QTcpSocket::readyRead, &loop, collect);
    // An empty close is Closed, a cut payload is Truncated, and anything else already collected
    // counts as the reply.
    connect(&socket, &QTcpSocket::disconnected, &loop, [&]() {
        result.raw += socket.readAll();
        if (result.raw.isEmpty())
            finish(Failure::Closed);
        else if (krv::replyTruncated(result.raw))
            finish(Failure::Truncated);
        else
            finish(Failure::None);
    });
    // Before the connection stands, any socket error ends the exchange as NotConnected.
    connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError) {
        if (!connected)
            finish(Failure::NotConnected);
        // Once connected, the disconnected signal decides.
    });
    connect(&bound, &QTimer::timeout, &loop, [&]() {
        finish(connected ? Failure::NoReply : Failure::NotConnected);
    });

    socket.connectToHost(m_host, m_settings.port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // A failure reported during connectToHost itself has already run finish, and then the loop is
    // never entered.
    if (!done) {
        bound.start(m_settings.connectTimeoutMs);
        // m_waiting rises for the whole nested wait, so a request started from inside it sees this
        // exchange still waiting.
        ++m_waiting;
        loop.exec();
        --m_waiting;
        // Left without an answer when the application quits all its loops.
        finish(connected ? Failure::NoReply : Failure::NotConnected);
    }
    // The socket must not report anything once its exchange is over.
    socket.disconnect();
    bound.disconnect();
    // Signals are emitted only after the socket and timer are cut off, so handlers cannot re-enter
    // this exchange's lambdas.
    if (result.answered) {
        socket.disconnectFromHost();
        socket.abort();
        result.reply = krv::decodeReply(result.raw);
        emit replyReceived(result.reply);
    } else {
        socket.abort();
        if (!connected)
            KRV_DEBUG << "IP not connected!";
        else
            KRV_DEBUG << "IP no reply!" << result.failure << "after" << result.raw.size() << "bytes";
        emit failed(result.failure);
    }
    return result;
}

bool DeviceLink::downloadRunning(uint8_t device) const
{
    // Subtracting DEV_CONFIG maps the two devices to slots 0 and 1; the device test keeps the
    // index inside the array.
    return (device == krv::DEV_CONFIG || device == krv::DEV_SERIES) && m_downloading[device - krv::DEV_CONFIG];
}

DeviceLink::Download DeviceLink::download(const ipheader_t &first, const QByteArray &payload)
{
    Download d;
    const uint8_t device = first.device;
    if (device != krv::DEV_CONFIG && device != krv::DEV_SERIES)
        return d;
    // The flag is per device, so a download of the other device may still run nested inside this
    // one's waits; every break below reaches the reset at the end.
    bool &running = m_downloading[device - krv::DEV_CONFIG];
    if (running) {
        KRV_DEBUG << "IP transfer already running, dev" << device;
        d.failure = Failure::Busy;
        return d;
    }
    running = true;
    const qint64 limit = device == krv::DEV_CONFIG ? m_settings.configDocumentLimit : m_settings.seriesDocumentLimit;
    const char *what = device == krv::DEV_CONFIG ? "IP settings file" : "IP file";
    ipheader_t hdr = first;
    QByteArray document;
    for (;;) {
        d.lastHeader = hdr;
        const Result r = exchange(hdr, payload);
        if (!r.answered) {
            d.end = DownloadEnd::Failed;
            d.failure = r.failure;
            break;
        }
        const krv::Reply &reply = r.reply;
        if (reply.cmd != krv::CMD_DOWNLOAD || reply.device != device) {
            // Not a block of this file: the reply is handled for what it is
            // and the transfer ends without a word.
            d.end = DownloadEnd::Failed;
            break;
        }
        const krv::DownloadStep step = krv::downloadStep(reply.value);
        if (step == krv::DownloadStep::End) {
            d.end = DownloadEnd::Empty;
            break;
        }
        // A First block replaces what was collected, so a transfer that starts over discards its
        // earlier blocks.
        if (step == krv::DownloadStep::First)
            document = reply.payload;
        else
            document += reply.payload;
        ++d.blocks;
        // The size is tested after appending, so the document may pass the limit by one block
        // before the download stops, and that block is never announced by downloadBlock.
        if (document.size() > limit) {
            KRV_DEBUG << what << "larger than" << limit << "bytes, download stopped";
            d.end = DownloadEnd::Failed;
            d.failure = Failure::TooLarge;
            emit failed(Failure::TooLarge);
            break;
        }
        KRV_DEBUG.noquote() << what << (step == krv::DownloadStep::First ? "first block.."
                                       : step == krv::DownloadStep::Next ? "next block.."
                                                                         : "last block..");
        emit downloadBlock(device, reply.value, d.blocks);
        if (step == krv::DownloadStep::Last) {
            d.end = DownloadEnd::Complete;
            d.document = std::move(document);
            break;
        }
        // The next request: this transfer's own header with value 3, sent
        // after this exchange has ended, so waits never nest per block.
        hdr.value = IP_VALUE_TOGGLE;
    }
    running = false;
    return d;
}

// Replaces any cursor prepared but not yet sent. A 10-byte text gives total and remain of 12.
bool DeviceLink::prepareUpload(const QByteArray &text)
{
    if (m_uploadRunning)
        return false;
    m_upload = std::make_unique<UploadCursor>();
    m_upload->stream = text;
    m_upload->total = m_upload->remain = text.size() + 2;
    return true;
}

// A running upload keeps its cursor; it is dropped only when upload() returns.
void DeviceLink::cancelUpload()
{
    if (!m_uploadRunning)
        m_upload.reset();
}

qint64 DeviceLink::uploadTotal() const
{
    return m_upload ? m_upload->total : 0;
}

qint64 DeviceLink::uploadRemaining() const
{
    return m_upload ? m_upload->remain : 0;
}

int DeviceLink::nextUploadBlock(ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize])
{
    // Without a cursor the block is empty and 0 is returned, which upload() takes as nothing left
    // to send.
    if (!m_upload) {
        krv::setLengthField(hdr, 0);
        payload[0] = 0;
        return 0;
    }
    UploadCursor &u = *m_upload;
    const int size = krv::buildUploadBlock(u.stream.constData(), u.stream.size(), u.total, u.remain, hdr, payload);
    // Progress is the part of the stream taken so far, read after the block is built.
    emit uploadProgress(u.total - u.remain, u.total);
    return size;
}

// At most one repeat, after a pause during which the event loop keeps running.
DeviceLink::Result DeviceLink::exchangeWithRetry(const ipheader_t &hdr, const QByteArray &payload, bool retry)
{
    Result r = exchange(hdr, payload);
    if (!r.answered && retry) {
        KRV_DEBUG << "IP not received, repeat transfer..";
        delayMs(m_settings.retryDelayMs);
        r = exchange(hdr, payload);
    }
    return r;
}

DeviceLink::Upload DeviceLink::upload(const ipheader_t &first, const QByteArray &payload)
{
    Upload u;
    // Busy covers both a missing prepareUpload and an upload already running.
    if (!m_upload || m_uploadRunning) {
        u.failure = Failure::Busy;
        return u;
    }
    m_uploadRunning = true;
    u.total = m_upload->total;
    ipheader_t hdr = first;
    QByteArray frame = payload;
    // The first frame is sent once; only the block frames that follow are repeated on failure.
    bool answering = false;   // frames sent in answer to 15/2/3 are repeated once
    for (;;) {
        u.lastHeader = hdr;
        u.lastPayload = frame;
        const Result r = exchangeWithRetry(hdr, frame, answering);
        if (!r.answered) {
            u.end = UploadEnd::Failed;
            u.failure = r.failure;
            break;
        }
        if (r.reply.cmd != krv::CMD_UPLOAD || r.reply.device != krv::DEV_CONFIG) {
            u.end = UploadEnd::Stopped;
            break;
        }
        // A frame sent with IP_VALUE_MAX is the closing frame built below when no block is left.
        if (hdr.value == IP_VALUE_MAX) {
            // Whatever the instrument says to the closing frame ends the upload.
            u.end = UploadEnd::Complete;
            break;
        }
        const krv::UploadAck ack = krv::uploadAck(r.reply.value);
        if (ack == krv::UploadAck::Started) {
            KRV_DEBUG << "IP start settings transfer..";
            u.end = UploadEnd::Started;
            break;
        }
        if (ack == krv::UploadAck::End) {
            u.end = UploadEnd::Stopped;
            break;
        }
        hdr.value = IP_VALUE_TOGGLE;
        char block[krv::kPayloadBufSize];
        const int size = nextUploadBlock(hdr, block);
        KRV_DEBUG << "Json File send size" << size << "Json File TOGGLE remain" << m_upload->remain;
        if (m_upload->remain == 0)
            emit uploadSent();
        // With nothing left to send, the next frame becomes the closing frame with an empty
        // payload, and its answer ends the upload as Complete.
        if (size <= 0) {
            hdr.value = IP_VALUE_MAX;
            krv::setLengthField(hdr, 0);
            block[0] = 0;
        }
        frame = QByteArray(block);
        answering = true;
    }
    // sent is taken before the cursor is dropped; after any end a new prepareUpload is needed.
    u.sent = m_upload->total - m_upload->remain;
    m_uploadRunning = false;
    m_upload.reset();
    return u;
}
