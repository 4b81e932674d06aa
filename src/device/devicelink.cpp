#include "devicelink.h"

#include <QNetworkProxy>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>

#include "address.h"

DeviceLink::DeviceLink(const DeviceLinkSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

DeviceLink::~DeviceLink()
{
    // Operations going down with the link report nothing more.
    for (const QPointer<LinkOperation> &op : std::as_const(m_operations))
        if (op) {
            op->disconnect();
            op->dropSocket();
        }
}

LinkOperation *DeviceLink::startOperation(LinkOperation *op)
{
    m_operations.append(op);
    ++m_running;
    // Started from the event loop, so the caller connects to finished() first
    // and never sees an outcome inside its own call.
    QMetaObject::invokeMethod(op, &LinkOperation::begin, Qt::QueuedConnection);
    return op;
}

void DeviceLink::operationFinished(LinkOperation *op)
{
    m_operations.removeAll(op);
    --m_running;
    if (m_running == 0)
        emit idle();
}

LinkOperation *DeviceLink::exchange(const QString &host, const ipheader_t &hdr, const QByteArray &payload)
{
    return startOperation(new LinkOperation(this, LinkOperation::Kind::Exchange, host, hdr, payload));
}

bool DeviceLink::downloadRunning(uint8_t device) const
{
    return (device == krv::DEV_CONFIG || device == krv::DEV_SERIES) && m_downloading[device - krv::DEV_CONFIG];
}

LinkOperation *DeviceLink::download(const QString &host, const ipheader_t &first, const QByteArray &payload)
{
    auto *op = new LinkOperation(this, LinkOperation::Kind::Download, host, first, payload);
    const uint8_t device = first.device;
    if (device == krv::DEV_CONFIG || device == krv::DEV_SERIES) {
        bool &running = m_downloading[device - krv::DEV_CONFIG];
        if (running) {
            KRV_DEBUG << "IP transfer already running, dev" << device;
            op->m_download.failure = Failure::Busy;
        } else {
            running = true;
        }
    }
    return startOperation(op);
}

bool DeviceLink::prepareUpload(const QByteArray &text)
{
    if (m_uploadRunning)
        return false;
    m_prepared = std::make_unique<UploadCursor>();
    m_prepared->stream = text;
    m_prepared->total = m_prepared->remain = text.size() + 2;
    return true;
}

void DeviceLink::cancelUpload()
{
    m_prepared.reset();
}

qint64 DeviceLink::uploadTotal() const
{
    return m_prepared ? m_prepared->total : 0;
}

qint64 DeviceLink::uploadRemaining() const
{
    return m_prepared ? m_prepared->remain : 0;
}

int DeviceLink::nextBlock(UploadCursor &u, ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize])
{
    const int size = krv::buildUploadBlock(u.stream.constData(), u.stream.size(), u.total, u.remain, hdr, payload);
    emit uploadProgress(u.total - u.remain, u.total);
    return size;
}

int DeviceLink::nextUploadBlock(ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize])
{
    if (!m_prepared) {
        krv::setLengthField(hdr, 0);
        payload[0] = 0;
        return 0;
    }
    return nextBlock(*m_prepared, hdr, payload);
}

LinkOperation *DeviceLink::upload(const QString &host, const ipheader_t &first, const QByteArray &payload)
{
    auto *op = new LinkOperation(this, LinkOperation::Kind::Upload, host, first, payload);
    if (!m_prepared || m_uploadRunning) {
        op->m_upload.failure = Failure::Busy;
    } else {
        m_uploadRunning = true;
        op->m_cursor = std::move(m_prepared);
        op->m_upload.total = op->m_cursor->total;
    }
    return startOperation(op);
}

// ---- one operation ------------------------------------------------------------

LinkOperation::LinkOperation(DeviceLink *link, Kind kind, const QString &host, const ipheader_t &first,
                             const QByteArray &payload)
    : QObject(link)
    , m_link(link)
    , m_kind(kind)
    , m_host(host)
    , m_first(first)
    , m_firstPayload(payload)
{
}

void LinkOperation::begin()
{
    const DeviceLink::Failure refused
        = m_kind == Kind::Download ? m_download.failure : m_kind == Kind::Upload ? m_upload.failure : DeviceLink::Failure::None;
    if (refused == DeviceLink::Failure::Busy) {
        m_finished = true;   // a refused operation holds nothing of the running one
        emit finished();
        m_link->operationFinished(this);
        deleteLater();
        return;
    }
    if (m_cancelRequested) {
        finish(DeviceLink::Failure::Cancelled);
        return;
    }
    // Text that is no address never reaches a resolver or the network.
    if (!krv::isValidInstrumentAddress(m_host)) {
        emit m_link->failed(DeviceLink::Failure::BadAddress);
        finish(DeviceLink::Failure::BadAddress);
        return;
    }
    if (m_kind == Kind::Download && m_first.device != krv::DEV_CONFIG && m_first.device != krv::DEV_SERIES) {
        finish(DeviceLink::Failure::None);
        return;
    }
    sendFrame(m_first, m_firstPayload);
}

void LinkOperation::sendFrame(const ipheader_t &hdr, const QByteArray &payload)
{
    m_hdr = hdr;
    // Its diagnostic line is written once the request is out (or its
    // exchange ends without it): not on the way to it.
    m_requestLogged = false;
    m_payload = payload;
    m_result = DeviceLink::Result();
    m_connected = false;
    m_inExchange = true;
    ++m_link->m_waiting;

    // Two sockets take turns, a connection each: the next request goes out
    // on the one that did not carry the reply just read, so no socket is
    // reconnected from inside its own signal, and none is made or deleted
    // on the way from a reply to the next request.
    std::swap(m_socket, m_spare);
    if (!m_socket)
        m_socket = makeSocket();
    if (!m_bound) {
        m_bound = new QTimer(this);
        m_bound->setSingleShot(true);
        connect(m_bound, &QTimer::timeout, this,
                [this]() { endExchange(m_connected ? DeviceLink::Failure::NoReply : DeviceLink::Failure::NotConnected); });
    }
    QTcpSocket *socket = m_socket;
    m_bound->start(m_link->m_settings.connectTimeoutMs);
    if (m_kind != Kind::Exchange)
        emit m_link->blockConnecting();
    socket->connectToHost(m_host, m_link->m_settings.port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

QTcpSocket *LinkOperation::makeSocket()
{
    auto *socket = new QTcpSocket(this);
    // The instrument is reached directly, never through a proxy of the
    // system's network settings: no proxy carries its protocol to the LAN,
    // and asking for one costs some hundred microseconds per exchange.
    socket->setProxy(QNetworkProxy::NoProxy);
    // Each handler serves the exchange in flight on its own socket only.
    connect(socket, &QTcpSocket::connected, this, [this, socket]() {
        if (socket != m_socket)
            return;
        m_connected = true;
        m_result.peer = socket->peerAddress();
        m_result.local = socket->localAddress();
        if (m_builder) {
            const FrameBuilder build = std::exchange(m_builder, nullptr);
            build(m_result.local, m_result.peer, m_hdr, m_payload);
        }
        // Nothing of a frame may wait for the instrument to acknowledge what
        // went before it (Nagle): over a real network that costs a round trip.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->write(krv::frameBytes(m_hdr, m_payload.constData()));
        // Out now, not on the next pass of the event loop.
        socket->flush();
        m_pace.requestOut();
        m_bound->start(m_link->m_settings.replyTimeoutMs);
        if (m_kind != Kind::Exchange)
            emit m_link->blockRequestOut();
        announceBlock();
        emit requestSent();
        logRequest();
        if (std::exchange(m_roomUntouched, false))
            touchDocumentRoom();
    });
    // The reply is whole once its header and announced payload are in; the
    // instrument closing ends it too, unless that cut a payload short.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() {
        if (socket != m_socket)
            return;
        m_result.raw += socket->readAll();
        if (krv::replyComplete(m_result.raw)) {
            m_pace.replyIn();
            endExchange(DeviceLink::Failure::None);
        }
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        if (socket != m_socket)
            return;
        m_result.raw += socket->readAll();
        if (m_result.raw.isEmpty())
            endExchange(DeviceLink::Failure::Closed);
        else if (krv::replyTruncated(m_result.raw))
            endExchange(DeviceLink::Failure::Truncated);
        else
            endExchange(DeviceLink::Failure::None);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        if (socket != m_socket)
            return;
        if (!m_connected)
            endExchange(DeviceLink::Failure::NotConnected);
        // Once connected, the disconnected signal decides.
    });
    return socket;
}

void LinkOperation::logRequest()
{
    if (std::exchange(m_requestLogged, true))
        return;
    KRV_DEBUG << "IP cmd" << m_hdr.cmd << "dev" << m_hdr.device << "val" << m_hdr.value;
}

void LinkOperation::touchDocumentRoom()
{
    // Memory reserved but never written costs a page fault at its first
    // write, which on a virtual machine takes longer than the write itself.
    // Written once here, while a reply is on its way, the room is not
    // faulted in page by page on the way from a reply to the next request.
    const qsizetype size = m_document.size();
    const qsizetype room = m_document.capacity() - size;
    if (room <= 0)
        return;
    m_document.append(room, '\0');
    m_document.truncate(size);
}

void LinkOperation::announceBlock()
{
    if (!m_untold)
        return;
    const ArrivedBlock b = *std::exchange(m_untold, std::nullopt);
    emit m_link->downloadBlock(b.device, b.value, b.blocks);
}

void LinkOperation::dropSocket()
{
    logRequest();
    if (m_bound)
        m_bound->stop();
    if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    // Closed without a word: whatever closing it would say belongs to the
    // exchange that has just ended, not to the next one on this socket.
    const QSignalBlocker quiet(m_socket);
    m_socket->abort();
}

void LinkOperation::endExchange(DeviceLink::Failure failure)
{
    if (!m_inExchange)
        return;
    m_inExchange = false;
    --m_link->m_waiting;
    const bool connected = m_connected;
    // The exchange ends here, answered or not: the block before it is told
    // first.
    announceBlock();
    dropSocket();
    m_result.failure = failure;
    m_result.answered = failure == DeviceLink::Failure::None;

    QPointer<LinkOperation> self(this);
    if (m_result.answered) {
        m_result.reply = krv::decodeReply(m_result.raw);
        m_link->m_lastReply = m_result.reply;
        emit m_link->replyReceived(m_result.reply);
    } else {
        if (!connected)
            KRV_DEBUG << "IP not connected!";
        else
            KRV_DEBUG << "IP no reply!" << failure << "after" << m_result.raw.size() << "bytes";
        // A failed answering upload frame is repeated once before it counts.
        const bool repeat = m_kind == Kind::Upload && m_answering && !m_retried && !m_cancelRequested;
        if (!repeat)
            emit m_link->failed(failure);
    }
    if (!self || m_finished)
        return;   // a handler of the signals above ended this operation
    afterExchange();
}

void LinkOperation::afterExchange()
{
    switch (m_kind) {
    case Kind::Exchange:
        finish(m_cancelRequested && !m_result.answered ? DeviceLink::Failure::Cancelled : m_result.failure);
        break;
    case Kind::Download:
        afterDownloadReply();
        break;
    case Kind::Upload:
        afterUploadReply();
        break;
    }
}

void LinkOperation::afterDownloadReply()
{
    DeviceLink::Download &d = m_download;
    d.lastHeader = m_hdr;
    if (!m_result.answered) {
        finish(m_result.failure);
        return;
    }
    const uint8_t device = m_first.device;
    const krv::Reply &reply = m_result.reply;
    if (reply.cmd != krv::CMD_DOWNLOAD || reply.device != device) {
        // Not a block of this file: the reply is handled for what it is
        // and the transfer ends without a word.
        finish(DeviceLink::Failure::None);
        return;
    }
    const krv::DownloadStep step = krv::downloadStep(reply.value);
    if (step == krv::DownloadStep::End) {
        d.end = DeviceLink::DownloadEnd::Empty;
        finish(DeviceLink::Failure::None);
        return;
    }
    qsizetype &lastSize = m_link->m_lastDocumentSize[device - krv::DEV_CONFIG];
    if (step == krv::DownloadStep::First) {
        // Room for a document like the last one at once: growing a buffer
        // block by block moves it to fresh memory over and over, and fresh
        // pages cost a fault each on the way between two blocks.
        m_document.clear();
        m_document.reserve(std::max(lastSize + lastSize / 8, reply.payload.size()));
        m_document.append(reply.payload);
        m_roomUntouched = true;
    } else {
        m_document += reply.payload;
    }
    ++d.blocks;
    const qint64 limit = device == krv::DEV_CONFIG ? m_link->m_settings.configDocumentLimit
                                                   : m_link->m_settings.seriesDocumentLimit;
    if (m_document.size() > limit) {
        KRV_DEBUG << "IP document larger than" << limit << "bytes, download stopped";
        emit m_link->failed(DeviceLink::Failure::TooLarge);
        finish(DeviceLink::Failure::TooLarge);
        return;
    }
    // An instrument that keeps saying "more" without sending any is stuck.
    m_emptyRun = step == krv::DownloadStep::Next && reply.payload.isEmpty() ? m_emptyRun + 1 : 0;
    if (m_emptyRun > m_link->m_settings.maxEmptyBlocks) {
        KRV_DEBUG << "IP download stalled after" << d.blocks << "blocks";
        finish(DeviceLink::Failure::Stalled);
        return;
    }
    if (step != krv::DownloadStep::Last && !m_cancelRequested) {
        // The next request goes first; this block is told while it is on
        // its way. The next request: this transfer's own header, value 3.
        m_untold = ArrivedBlock{device, reply.value, d.blocks};
        ipheader_t next = m_hdr;
        next.value = IP_VALUE_TOGGLE;
        sendFrame(next, m_firstPayload);
        return;
    }
    QPointer<LinkOperation> self(this);
    emit m_link->downloadBlock(device, reply.value, d.blocks);
    if (!self || m_finished)
        return;
    if (step == krv::DownloadStep::Last) {
        d.end = DeviceLink::DownloadEnd::Complete;
        lastSize = m_document.size();
        d.document = std::move(m_document);
        finish(DeviceLink::Failure::None);
        return;
    }
    finish(DeviceLink::Failure::Cancelled);   // asked for more, but cancelled: no further request
}

void LinkOperation::afterUploadReply()
{
    DeviceLink::Upload &u = m_upload;
    u.lastHeader = m_hdr;
    u.lastPayload = m_payload;
    if (!m_result.answered) {
        if (m_answering && !m_retried && !m_cancelRequested) {
            KRV_DEBUG << "IP not received, repeat transfer..";
            m_retried = true;
            QTimer::singleShot(m_link->m_settings.retryDelayMs, this, [this]() {
                if (m_finished)
                    return;
                if (m_cancelRequested)
                    finish(DeviceLink::Failure::Cancelled);
                else
                    sendFrame(m_hdr, m_payload);
            });
            return;
        }
        finish(m_cancelRequested ? DeviceLink::Failure::Cancelled : m_result.failure);
        return;
    }
    m_retried = false;
    ++u.framesAnswered;
    const krv::Reply &reply = m_result.reply;
    if (reply.cmd != krv::CMD_UPLOAD || reply.device != krv::DEV_CONFIG) {
        u.end = DeviceLink::UploadEnd::Stopped;
        finish(DeviceLink::Failure::None);
        return;
    }
    if (m_hdr.value == IP_VALUE_MAX) {
        // Whatever the instrument says to the closing frame ends the upload.
        u.closingAnswered = true;
        u.end = DeviceLink::UploadEnd::Complete;
        finish(DeviceLink::Failure::None);
        return;
    }
    const krv::UploadAck ack = krv::uploadAck(reply.value);
    if (ack == krv::UploadAck::Started) {
        KRV_DEBUG << "IP start settings transfer..";
        u.end = DeviceLink::UploadEnd::Started;
        finish(DeviceLink::Failure::None);
        return;
    }
    if (ack == krv::UploadAck::End) {
        u.end = DeviceLink::UploadEnd::Stopped;
        finish(DeviceLink::Failure::None);
        return;
    }
    if (m_cancelRequested) {
        // The instrument stores only on the closing frame: stopping before it
        // leaves its configuration as it was.
        finish(DeviceLink::Failure::Cancelled);
        return;
    }
    ipheader_t hdr = m_hdr;
    hdr.value = IP_VALUE_TOGGLE;
    char block[krv::kPayloadBufSize];
    const int size = m_link->nextBlock(*m_cursor, hdr, block);
    KRV_DEBUG << "Json File send size" << size << "Json File TOGGLE remain" << m_cursor->remain;
    QPointer<LinkOperation> self(this);
    if (m_cursor->remain == 0)
        emit m_link->uploadSent();
    if (!self || m_finished)
        return;
    if (size <= 0) {
        hdr.value = IP_VALUE_MAX;
        krv::setLengthField(hdr, 0);
        block[0] = 0;
        // From here the instrument's answer decides: it stores the document
        // on this frame, so a cancel would only hide what it did.
        m_closing = true;
    }
    m_answering = true;
    sendFrame(hdr, QByteArray(block));
    if (m_closing && size <= 0)
        emit closingSent();
}

void LinkOperation::cancel()
{
    if (m_finished || m_cancelRequested || m_closing)
        return;
    m_cancelRequested = true;
    // An upload stops at the answer to the frame in flight (the block
    // boundary); everything else drops its exchange at once.
    if (m_kind == Kind::Upload && m_inExchange)
        return;
    if (m_inExchange) {
        m_inExchange = false;
        --m_link->m_waiting;
        dropSocket();
    }
    QMetaObject::invokeMethod(this, [this]() {
        if (!m_finished)
            finish(DeviceLink::Failure::Cancelled);
    }, Qt::QueuedConnection);
}

void LinkOperation::finish(DeviceLink::Failure failure)
{
    if (m_finished)
        return;
    announceBlock();   // a block not yet told comes before the end
    if (m_finished)
        return;   // one of its handlers ended the operation
    m_finished = true;
    if (m_inExchange) {
        m_inExchange = false;
        --m_link->m_waiting;
    }
    dropSocket();
    switch (m_kind) {
    case Kind::Exchange:
        m_result.failure = failure;
        m_result.answered = failure == DeviceLink::Failure::None && m_result.answered;
        break;
    case Kind::Download:
        m_download.failure = failure;
        if (failure != DeviceLink::Failure::None) {
            m_download.end = DeviceLink::DownloadEnd::Failed;
            m_download.document.clear();
        }
        if (m_link->downloadRunning(m_first.device))
            m_link->m_downloading[m_first.device - krv::DEV_CONFIG] = false;
        m_document.clear();
        break;
    case Kind::Upload:
        m_upload.failure = failure;
        if (failure != DeviceLink::Failure::None)
            m_upload.end = DeviceLink::UploadEnd::Failed;
        if (m_cursor)
            m_upload.sent = m_cursor->total - m_cursor->remain;
        m_link->m_uploadRunning = false;
        m_cursor.reset();
        break;
    }
    emit finished();
    m_link->operationFinished(this);
    deleteLater();
}
