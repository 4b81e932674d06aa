/*
 * Plays the instrument on a TCP port. Each accepted connection carries one request, collected in
 * its Connection buffer until requestComplete says an answer is possible or 200 ms pass without
 * new bytes. handleRequest then applies the fault drawn for that connection, replyFor builds the
 * answer from the simulator's documents and state, and sendReply and sendSegments write it,
 * possibly cut, split or delayed, and then close the connection. Downloads are paged across many
 * connections through one Transfer per device, and uploads build up in m_upload until the closing
 * frame stores the document. Every connection's bytes are logged in m_requests at the index the
 * connection got when it was accepted.
 */
#include "krvsimulator.h"

#include <QNetworkProxy>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cjson/cJSON.h>
#include <cmath>

#include "protocol.h"

namespace {

// The instrument's own reading of a request, independent of the tool's code:
// bytes 0..2 are command, device and value, bytes 3..8 six decimal digits,
// the data characters follow. Bytes the PC did not send read as zero.
struct Request {
    uint8_t cmd = 0;
    uint8_t device = 0;
    uint8_t value = 0;
    // Value of the six digit characters, read up to the first non-digit.
    long length = 0;
    QByteArray data;
};

// Leading decimal digits only: "0012a4" gives 12, and an empty or non-digit field gives 0.
long digitsValue(const QByteArray &field)
{
    long n = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

Request readRequest(const QByteArray &frame)
{
    const auto at = [&frame](int i) { return i < frame.size() ? uint8_t(frame[i]) : uint8_t(0); };
    Request r;
    r.cmd = at(0);
    r.device = at(1);
    r.value = at(2);
    r.length = digitsValue(frame.mid(3, 6));
    // All bytes after the header, whatever the length field says.
    r.data = frame.mid(9);
    return r;
}

// Two characters carry one byte: the low four bits of the first are its
// high nibble, the low four bits of the second its low nibble.
QByteArray unpackNibbles(const QByteArray &chars)
{
    QByteArray out;
    out.reserve(chars.size() / 2);
    // Works on pairs of characters; an odd last character is dropped. "0" (0x30) and ":" (0x3A)
    // give 0x0A.
    for (qsizetype i = 0; i + 1 < chars.size(); i += 2)
        out.append(char(((uint8_t(chars[i]) & 0x0F) << 4) | (uint8_t(chars[i + 1]) & 0x0F)));
    return out;
}

// A request is complete once the simulator knows what to answer: the delete
// command is one byte, a download needs its value, data frames (15, 21) their
// whole payload (an odd length field means one more character: 1023 -> 1024).
bool requestComplete(const QByteArray &b)
{
    if (b.isEmpty())
        return false;
    switch (static_cast<uint8_t>(b[0])) {
    case krv::CMD_DELETE_SERIES:
        return true;
    case krv::CMD_DOWNLOAD:
        return b.size() >= 3;
    case krv::CMD_UPLOAD:
    case krv::CMD_REMOTE: {
        if (b.size() < 9)
            return false;
        // The length field "000005" needs 9 + 6 = 15 bytes.
        long n = readRequest(b).length;
        n += n & 1;
        return b.size() >= 9 + n;
    }
    default:
        // Any other command needs command and device bytes.
        return b.size() >= 2;
    }
}

QByteArray replyHeader(uint8_t cmd, uint8_t device, uint8_t value, const QByteArray &lenField)
{
    QByteArray r;
    r.append(char(cmd)).append(char(device)).append(char(value));
    // The field is exactly six bytes, cut if longer and padded with zero bytes if shorter, which
    // gives a nine-byte header.
    r.append(lenField.left(6).leftJustified(6, '\0'));
    return r;
}

QByteArray lengthText(qsizetype n)
{
    // Six digits with leading zeros: 42 gives "000042"; longer numbers are cut to six by
    // replyHeader.
    return QByteArray::number(n).rightJustified(6, '0');
}

QByteArray printJson(cJSON *root)
{
    // Takes ownership of root and frees it; a failed print gives an empty text.
    char *text = cJSON_Print(root);
    QByteArray out(text ? text : "");
    cJSON_free(text);
    cJSON_Delete(root);
    return out;
}

void addText(cJSON *object, const char *key, const QByteArray &text)
{
    cJSON_AddStringToObject(object, key, text.constData());
}

QByteArray decimal(double v)
{
    return QByteArray::number(v, 'f', 2);
}

// The document with the given members replaced (see setUploadAlterations);
// text that is no JSON object stays as it is.
QByteArray alterDocument(const QByteArray &doc, const QVariantMap &changes)
{
    cJSON *root = cJSON_ParseWithLength(doc.constData(), size_t(doc.size()));
    if (!cJSON_IsObject(root)) {
        cJSON_Delete(root);
        return doc;
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        // A key names a top-level member ("pressP") or a member of an array element
        // ("templ.2.pressP"); any other number of dot-separated parts is skipped.
        const QByteArrayList path = it.key().toUtf8().split('.');
        cJSON *parent = root;
        if (path.size() == 3)
            parent = cJSON_GetArrayItem(cJSON_GetObjectItemCaseSensitive(root, path[0].constData()), path[1].toInt());
        else if (path.size() != 1)
            continue;
        if (!cJSON_IsObject(parent))
            continue;
        const QVariant &v = it.value();
        // Integers, long integers and doubles become JSON numbers; every other variant type is
        // written as its string form.
        const bool number = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double
                            || v.typeId() == QMetaType::LongLong;
        cJSON *item = number ? cJSON_CreateNumber(v.toDouble()) : cJSON_CreateString(v.toString().toUtf8().constData());
        const QByteArray &key = path.last();
        // Existing members are replaced in place, missing ones appended.
        if (cJSON_GetObjectItemCaseSensitive(parent, key.constData()))
            cJSON_ReplaceItemInObjectCaseSensitive(parent, key.constData(), item);
        else
            cJSON_AddItemToObject(parent, key.constData(), item);
    }
    return printJson(root);
}

constexpr int kIdleMs = 200;        // a malformed request is taken as it stands after this
// Bytes kept by ShortReply, parts made by SplitReply and milliseconds waited by DelayedReply, used
// when the fault's param is not positive.
constexpr int kDefaultShort = 5;
constexpr int kDefaultSegments = 3;
constexpr int kDefaultDelay = 100;

} // namespace

struct KrvSimulator::Connection {
    QTcpSocket *socket = nullptr;
    int index = -1;                 // in m_requests; -1 once the list was cleared
    QByteArray buffer;
    // Set once a reply was started; later bytes are still logged but get no second reply.
    bool handled = false;
    // Drawn from faultForNextConnection when the connection was accepted.
    Fault fault = Fault::None;
    int faultParam = 0;
    // Parented to the socket, so it is destroyed with it.
    QTimer *idle = nullptr;
};

KrvSimulator::KrvSimulator(QObject *parent)
    : QObject(parent), m_configDoc(sampleConfigDocument())
{
}

KrvSimulator::~KrvSimulator()
{
    stop();
}

void KrvSimulator::setAddress(const QHostAddress &address) { m_address = address; }
void KrvSimulator::setDevicePort(quint16 port) { m_port = port; }
// At least 1, since the block count divides by it.
void KrvSimulator::setBlockSize(int characters) { m_blockSize = std::max(1, characters); }
// Stored as the six-digit length field of the version reply: 7 gives "000007".
void KrvSimulator::setVersion(int version) { m_versionField = lengthText(version); }
void KrvSimulator::setVersionField(const QByteArray &field) { m_versionField = field; }
void KrvSimulator::setClosingAckValue(int value)
{
    m_closingAck = value;
}

void KrvSimulator::setSerialNumber(const QByteArray &serial) { m_serial = serial; }
void KrvSimulator::setLampState(int value) { m_lamp = value; }
void KrvSimulator::setConfigDocument(const QByteArray &document) { m_configDoc = document; }
void KrvSimulator::setSeriesDocument(const QByteArray &document) { m_seriesDoc = document; }
void KrvSimulator::setUploadRefusal(int frames, bool closeConnection)
{
    // 1 refuses the closing frame of an upload, 2 already refuses the frame that completes the
    // stream; closeConnection also drops the connection of a refused frame.
    m_refuseFrames = std::clamp(frames, 0, 2);
    m_refuseClose = closeConnection;
}

void KrvSimulator::setUploadAlterations(const QVariantMap &changes) { m_alterations = changes; }

QVariantMap KrvSimulator::sampleAlterations()
{
    // Two top-level members, in the key form alterDocument takes.
    return {{QStringLiteral("pressP"), 4100}, {QStringLiteral("u0name"), QStringLiteral("Zoe")}};
}

void KrvSimulator::setSplitDelay(int ms) { m_splitDelayMs = std::max(0, ms); }

void KrvSimulator::useSampleSeries(int count, int probesPerSeries)
{
    // A count of 0 or less leaves no series, so a series download answers that there is nothing to
    // send.
    m_seriesDoc = count > 0 ? sampleSeriesDocument(count, probesPerSeries) : QByteArray();
}

void KrvSimulator::setFault(Fault kind, int param, int skip, int count)
{
    m_fault = kind;
    m_faultParam = param;
    m_faultSkip = std::max(0, skip);
    m_faultCount = count;
}

bool KrvSimulator::start()
{
    // Already listening: the port is kept.
    if (m_server && m_server->isListening())
        return true;
    if (!m_server) {
        m_server = new QTcpServer(this);
        // Another machine: the proxy settings of this process are not its own.
        m_server->setProxy(QNetworkProxy::NoProxy);
        connect(m_server, &QTcpServer::newConnection, this, &KrvSimulator::onNewConnection);
    }
    if (!m_server->listen(m_address, m_port))
        return false;
    // Port 0 asks the system for a free one; the chosen port is kept, so later start() calls reuse
    // it.
    m_port = m_server->serverPort();
    return true;
}

void KrvSimulator::stop()
{
    // The server object is kept, so start() can listen again.
    if (m_server)
        m_server->close();
    // Iterates over a copy and empties the map first; each socket is detached from this object
    // before abort, so its disconnected handler does not run and free the Connection a second
    // time.
    const auto conns = m_connections;
    m_connections.clear();
    for (Connection *c : conns) {
        c->socket->disconnect(this);
        c->socket->abort();
        c->socket->deleteLater();
        delete c;
    }
}

void KrvSimulator::restart(int downMs, int newVersion)
{
    stop();
    // The result of start() is not checked: a port still taken leaves the simulator down.
    QTimer::singleShot(std::max(0, downMs), this, [this, newVersion]() {
        if (newVersion >= 0)
            setVersion(newVersion);
        start();
    });
}

bool KrvSimulator::isListening() const { return m_server && m_server->isListening(); }
quint16 KrvSimulator::devicePort() const { return m_port; }
QHostAddress KrvSimulator::address() const { return m_address; }
QList<QByteArray> KrvSimulator::requests() const { return m_requests; }
QByteArray KrvSimulator::storedConfig() const { return m_storedConfig; }
QByteArray KrvSimulator::receivedConfig() const { return m_receivedConfig; }
QByteArray KrvSimulator::configDocument() const { return m_configDoc; }
QByteArray KrvSimulator::seriesDocument() const { return m_seriesDoc; }
int KrvSimulator::deleteCount() const { return m_deleteCount; }
QList<QByteArray> KrvSimulator::remoteAddresses() const { return m_remoteAddresses; }
int KrvSimulator::openConnections() const { return int(m_connections.size()); }

void KrvSimulator::clearRequests()
{
    m_requests.clear();
    // Connections still open would keep logging at their old index; -1 stops them writing into the
    // new list at positions meant for other entries.
    for (Connection *c : std::as_const(m_connections))
        c->index = -1;
}

// Called once per accepted connection: the first m_faultSkip connections pass without a fault,
// then m_faultCount get it, and a negative count never runs out. setFault(kind, p, 1, 2) leaves
// connection 1 alone, faults connections 2 and 3, then none.
KrvSimulator::Fault KrvSimulator::faultForNextConnection(int *param)
{
    *param = m_faultParam;
    if (m_fault == Fault::None)
        return Fault::None;
    if (m_faultSkip > 0) {
        --m_faultSkip;
        return Fault::None;
    }
    if (m_faultCount == 0)
        return Fault::None;
    if (m_faultCount > 0)
        --m_faultCount;
    return m_fault;
}

void KrvSimulator::onNewConnection()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *c = new Connection;
        c->socket = socket;
        // Each connection gets its own log entry, empty until bytes arrive.
        c->index = m_requests.size();
        m_requests.append(QByteArray());
        c->fault = faultForNextConnection(&c->faultParam);
        c->idle = new QTimer(socket);
        c->idle->setSingleShot(true);
        c->idle->setInterval(kIdleMs);
        m_connections.insert(socket, c);
        connect(c->idle, &QTimer::timeout, this, [this, socket]() {
            Connection *conn = m_connections.value(socket);
            // Fires 200 ms after the last bytes of an incomplete request, which is then answered
            // as it stands.
            if (conn && !conn->handled && !conn->buffer.isEmpty())
                handleRequest(conn);
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            // take() returns null when stop() already freed the connection.
            if (Connection *conn = m_connections.take(socket)) {
                delete conn;
                socket->deleteLater();
            }
        });
        // Data may have arrived with the connection.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void KrvSimulator::onReadyRead(QTcpSocket *socket)
{
    Connection *c = m_connections.value(socket);
    if (!c)
        return;
    const QByteArray data = socket->readAll();
    c->buffer += data;
    // Copied at its own size: readAll's buffer keeps a capacity of many
    // kilobytes, which a long request log would otherwise hold on to.
    if (c->index >= 0 && c->index < m_requests.size())
        m_requests[c->index].append(data.constData(), data.size());
    // Once a reply was started, further bytes are only logged.
    if (c->handled)
        return;
    if (requestComplete(c->buffer))
        handleRequest(c);
    else
        c->idle->start();
}

void KrvSimulator::handleRequest(Connection *c)
{
    // Marked first so neither the idle timer nor a later readyRead can answer the same request
    // again.
    c->handled = true;
    c->idle->stop();
    QPointer<QTcpSocket> socket = c->socket;
    const QByteArray frame = c->buffer;
    if (c->index >= 0)
        emit requestReceived(c->index, frame);
    // A slot of requestReceived may have run the event loop; the peer may be gone.
    if (!socket || m_connections.value(socket) != c)
        return;

    switch (c->fault) {
    case Fault::NoReply:
        // Sends nothing and leaves the connection open.
        return;
    case Fault::CloseWithoutReply:
        socket->disconnectFromHost();
        return;
    case Fault::GarbageReply:
        socket->write(QByteArray("\xff\xfe garbage \x01\x02\r\n"));
        socket->disconnectFromHost();
        return;
    default:
        break;
    }
    // uploadReply sets this when it refuses a frame; its empty reply is then discarded.
    m_refuseThis = false;
    const QByteArray reply = replyFor(c, frame);
    if (m_refuseThis) {
        // Without closing, the peer gets neither a reply nor a close.
        if (m_refuseClose)
            socket->disconnectFromHost();
        return;
    }
    sendReply(c, reply);
}

void KrvSimulator::sendReply(Connection *c, const QByteArray &reply)
{
    QTcpSocket *socket = c->socket;
    switch (c->fault) {
    case Fault::ShortReply:
        // Only the first param bytes (default 5) go out, e.g. part of the nine-byte header, then
        // the connection closes.
        sendSegments(socket, {reply.left(c->faultParam > 0 ? c->faultParam : kDefaultShort)});
        return;
    case Fault::SplitReply: {
        const int n = std::max(1, c->faultParam > 0 ? c->faultParam : kDefaultSegments);
        QList<QByteArray> parts;
        // Part size rounded up: a 29-byte reply in 3 parts goes as 10, 10 and 9 bytes; an empty
        // reply yields no parts and just a close.
        const qsizetype step = std::max<qsizetype>(1, (reply.size() + n - 1) / n);
        for (qsizetype i = 0; i < reply.size(); i += step)
            parts.append(reply.mid(i, step));
        sendSegments(socket, parts);
        return;
    }
    case Fault::DelayedReply: {
        QPointer<QTcpSocket> guard = socket;
        // The socket may be gone when the delay ends; the guard then drops the reply.
        QTimer::singleShot(c->faultParam > 0 ? c->faultParam : kDefaultDelay, this, [this, guard, reply]() {
            if (guard)
                sendSegments(guard, {reply});
        });
        return;
    }
    default:
        sendSegments(socket, {reply});
        return;
    }
}

void KrvSimulator::sendSegments(QTcpSocket *socket, QList<QByteArray> segments)
{
    // Every reply path ends here with a close: one request per connection.
    if (segments.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(segments.takeFirst());
    socket->flush();
    if (segments.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    QPointer<QTcpSocket> guard = socket;
    // The remaining parts follow, each after m_splitDelayMs, carried by copy in the lambda.
    QTimer::singleShot(m_splitDelayMs, this, [this, guard, segments]() {
        if (guard)
            sendSegments(guard, segments);
    });
}

QByteArray KrvSimulator::replyFor(Connection *c, const QByteArray &frame)
{
    const Request req = readRequest(frame);
    switch (req.cmd) {
    case krv::CMD_LAMP:
        // The value byte reports m_lamp; the length field is zero.
        return replyHeader(req.cmd, req.device, uint8_t(m_lamp), "000000");
    case krv::CMD_DOWNLOAD:
        return downloadReply(c, req.device, req.value);
    case krv::CMD_UPLOAD:
        return uploadReply(req.device, req.value, req.data);
    case krv::CMD_VERSION:
        // The version travels in the length field, e.g. "000007".
        return replyHeader(req.cmd, krv::DEV_INSTRUMENT, 0, m_versionField);
    case krv::CMD_DELETE_SERIES:
        // Later series downloads find no document.
        m_seriesDoc.clear();
        ++m_deleteCount;
        emit seriesDeleted();
        return replyHeader(req.cmd, 0, 0, "000000");
    case krv::CMD_REMOTE: {
        // The data are the PC's address text packed as nibbles; the push client connects back to
        // it, or to the sender given by remoteModeRequestedFrom.
        const QByteArray pc = unpackNibbles(req.data);
        m_remoteAddresses.append(pc);
        emit remoteModeRequested(pc);
        emit remoteModeRequestedFrom(c->socket->peerAddress(), pc);
        return replyHeader(req.cmd, req.device, req.value, "000000");
    }
    case krv::CMD_SERIAL:
        // The length field gives the serial's size, and the serial text follows the header.
        return replyHeader(req.cmd, krv::DEV_INSTRUMENT, 0, lengthText(m_serial.size())) + m_serial;
    default:
        // Any other command gets an empty echo of command and device with value 0.
        return replyHeader(req.cmd, req.device, 0, "000000");
    }
}

QByteArray KrvSimulator::downloadReply(Connection *c, uint8_t device, uint8_t value)
{
    // Zero-length reply with value 0: end of transfer or nothing to send.
    const auto endReply = [device]() { return replyHeader(krv::CMD_DOWNLOAD, device, 0, "000000"); };
    if (device != krv::DEV_CONFIG && device != krv::DEV_SERIES)
        return endReply();
    // One transfer state per device, kept between connections because each block comes in its own
    // request.
    Transfer &t = m_transfer[device - krv::DEV_CONFIG];
    if (value == IP_VALUE_ON) {
        // ON takes a copy of the document, so changes during the transfer do not reach its blocks.
        t.document = device == krv::DEV_CONFIG ? m_configDoc : m_seriesDoc;
        // Block count rounded up: 1100 characters at 512 make 3 blocks.
        t.blockCount = int((t.document.size() + m_blockSize - 1) / m_blockSize);
        t.nextBlock = 0;
        if (t.document.isEmpty()) {
            t.nextBlock = -1;
            return endReply();   // value 0: nothing to send ("no series")
        }
    } else if (value != IP_VALUE_TOGGLE || t.nextBlock < 0) {
        t.nextBlock = -1;
        return endReply();
    }

    if (c->fault == Fault::EndlessEmptyBlocks) {
        // Never advances, so every further TOGGLE gets another empty block.
        t.nextBlock = 0;   // never runs out
        return replyHeader(krv::CMD_DOWNLOAD, device, value == IP_VALUE_ON ? IP_VALUE_ON : IP_VALUE_TOGGLE, "000000");
    }
    const int k = t.nextBlock;
    const QByteArray chunk = t.document.mid(qsizetype(k) * m_blockSize, m_blockSize);
    // Block 0 answers ON, the last block MAX and the others TOGGLE; 3 blocks go as ON, TOGGLE,
    // MAX. Block 0 is never last, so a one-block document needs a second TOGGLE, which gets an
    // empty MAX block.
    const bool last = k >= t.blockCount - 1 && k > 0;
    const uint8_t phase = k == 0 ? IP_VALUE_ON : (last ? IP_VALUE_MAX : IP_VALUE_TOGGLE);
    t.nextBlock = last ? -1 : k + 1;
    QByteArray reply = replyHeader(krv::CMD_DOWNLOAD, device, phase, lengthText(chunk.size()));
    // From block param on, the header announces the whole chunk but only its first half follows,
    // and the transfer is over.
    if (c->fault == Fault::CutTransfer && k >= c->faultParam) {
        t.nextBlock = -1;   // the instrument lost the transfer
        return reply + chunk.left(chunk.size() / 2);
    }
    return reply + chunk;
}

QByteArray KrvSimulator::uploadReply(uint8_t device, uint8_t value, const QByteArray &chars)
{
    // Only the config device accepts uploads.
    if (device != krv::DEV_CONFIG)
        return replyHeader(krv::CMD_UPLOAD, device, 0, "000000");
    // All data characters are unpacked, whatever the length field says.
    const QByteArray bytes = unpackNibbles(chars);
    const QByteArray ack = replyHeader(krv::CMD_UPLOAD, device, IP_VALUE_TOGGLE, "000000");
    // ON starts a new upload and ends any refusal left from the previous one.
    if (value == IP_VALUE_ON) {
        m_upload.clear();
        m_uploading = true;
        m_refusing = false;
    }
    // After a refusal, every further frame of the same upload is refused until the next ON.
    if (m_refusing && (value == IP_VALUE_TOGGLE || value == IP_VALUE_MAX)) {
        m_refuseThis = true;
        return {};
    }
    switch (value) {
    case IP_VALUE_ON:
    case IP_VALUE_TOGGLE:
        if (!m_uploading)
            break;
        m_upload += bytes;
        // The stream is the text and two zero bytes: this frame completed it.
        if (m_refuseFrames >= 2 && m_upload.endsWith(QByteArray(2, '\0'))) {
            m_refusing = true;
            m_refuseThis = true;
            return {};
        }
        return ack;
    case IP_VALUE_MAX: {
        if (!m_uploading)
            break;
        if (m_refuseFrames >= 1) {
            m_refusing = true;
            m_refuseThis = true;
            return {};
        }
        m_uploading = false;
        // The stream ends with zero bytes; the document is the text before them.
        const qsizetype end = m_upload.indexOf('\0');
        m_receivedConfig = end < 0 ? m_upload : m_upload.left(end);
        // With alterations, storedConfig differs from receivedConfig, which keeps the text as it
        // arrived.
        m_storedConfig = m_alterations.isEmpty() ? m_receivedConfig : alterDocument(m_receivedConfig, m_alterations);
        // Later config downloads return the stored document.
        m_configDoc = m_storedConfig;
        m_upload.clear();
        emit configStored(m_storedConfig);
        // The closing acknowledgement carries the value from setClosingAckValue.
        return replyHeader(krv::CMD_UPLOAD, device, uint8_t(m_closingAck), "000000");
    }
    default:
        break;
    }
    // Frames outside an upload, and unknown values, end it with a value-0 reply.
    m_uploading = false;
    return replyHeader(krv::CMD_UPLOAD, device, 0, "000000");
}

QByteArray KrvSimulator::sampleConfigDocument()
{
    // Fixed settings document: the same text on every call.
    cJSON *root = cJSON_CreateObject();
    cJSON_AddStringToObject(root, "settings", "KRV2023");
    cJSON_AddNumberToObject(root, "language", 0);
    cJSON_AddNumberToObject(root, "kbdType", 0);
    cJSON_AddNumberToObject(root, "msRes", 50);
    cJSON_AddNumberToObject(root, "timeA", 1);
    cJSON_AddStringToObject(root, "timeO", "1.0");
    cJSON_AddNumberToObject(root, "timeF", 0);
    cJSON_AddNumberToObject(root, "dateF", 0);
    cJSON_AddNumberToObject(root, "bright", 80);
    cJSON_AddNumberToObject(root, "netType", 0);
    cJSON_AddStringToObject(root, "ipAddr", "10.10.0.33");
    cJSON_AddStringToObject(root, "ipGw", "10.10.0.1");
    cJSON_AddStringToObject(root, "ipMask", "255.255.255.0");
    cJSON_AddNumberToObject(root, "wcS", 1);
    cJSON_AddStringToObject(root, "wcN1", "Charge");
    cJSON_AddStringToObject(root, "wcN2", "Rolle");
    cJSON_AddNumberToObject(root, "unitE", 0);
    cJSON_AddNumberToObject(root, "unitT", 0);
    cJSON_AddNumberToObject(root, "unitP", 0);
    cJSON_AddNumberToObject(root, "printOut", 0);
    cJSON_AddNumberToObject(root, "m4serie", 10);
    cJSON_AddNumberToObject(root, "pressT", 3000);
    cJSON_AddNumberToObject(root, "pressP", 4000);
    cJSON_AddNumberToObject(root, "actMB", 1);
    cJSON_AddNumberToObject(root, "actU", 0);
    cJSON_AddNumberToObject(root, "actT", 0);
    cJSON *mb = cJSON_AddArrayToObject(root, "mb");
    for (int i = 0; i < 4; ++i)
        cJSON_AddItemToArray(mb, cJSON_CreateObject());
    // Eight user slots and four glue slots, the last ones empty.
    static const char *const users[8] = {"Anna", "Bernd", "Clara", "Dieter", "Eva", "Frank", "", ""};
    for (int i = 0; i < 8; ++i)
        cJSON_AddStringToObject(root, QByteArray("u" + QByteArray::number(i) + "name").constData(), users[i]);
    static const char *const glues[4] = {"tesa 4104", "tesa 4124", "3M 371", ""};
    for (int i = 0; i < 4; ++i)
        cJSON_AddStringToObject(root, QByteArray("l" + QByteArray::number(i) + "glue").constData(), glues[i]);
    cJSON_AddNumberToObject(root, "nbtem", 6);
    cJSON *templ = cJSON_AddArrayToObject(root, "templ");
    // Six templates, the last named "empty" with "empty" texts.
    static const char *const names[6] = {"Standard", "Karton", "Folie", "Etikett", "Test", "empty"};
    static const char *const sorten[6] = {"GD2", "GC1", "PET 50", "Offset 80", "Muster", "empty"};
    for (int i = 0; i < 6; ++i) {
        cJSON *t = cJSON_CreateObject();
        cJSON_AddStringToObject(t, "name", names[i]);
        cJSON_AddStringToObject(t, "wcT1", i < 5 ? "Charge" : "empty");
        cJSON_AddStringToObject(t, "wcT2", i < 5 ? "Rolle" : "empty");
        cJSON_AddStringToObject(t, "sorte", sorten[i]);
        cJSON_AddNumberToObject(t, "m4serie", i % 2 ? 5 : 10);
        cJSON_AddNumberToObject(t, "pressT", (3 + i) * 1000);
        cJSON_AddNumberToObject(t, "pressP", 2000 + 500 * i);
        cJSON_AddNumberToObject(t, "user", i % 6);
        cJSON_AddNumberToObject(t, "label", i % 4);
        cJSON_AddNumberToObject(t, "mb", i % 5);
        cJSON_AddNumberToObject(t, "md", i % 3);
        cJSON_AddItemToArray(templ, t);
    }
    cJSON_AddNumberToObject(root, "crc", 0);
    return printJson(root);
}

QByteArray KrvSimulator::sampleSeriesDocument(int count, int probesPerSeries)
{
    // 0 to 100 series; 0 gives an empty seriex array.
    count = std::clamp(count, 0, 100);
    // Only 5 or 10 probes: asking for more than 5 gives 10.
    const int probes = probesPerSeries > 5 ? 10 : 5;
    QRandomGenerator rng(2023);   // same documents on every run
    cJSON *root = cJSON_CreateObject();
    cJSON_AddStringToObject(root, "series", "KRV2023");
    cJSON_AddNumberToObject(root, "nbser", count);
    cJSON_AddNumberToObject(root, "unitE", 0);
    cJSON_AddNumberToObject(root, "unitT", 0);
    cJSON_AddNumberToObject(root, "unitP", 0);
    cJSON *seriex = cJSON_AddArrayToObject(root, "seriex");
    static const char *const users[4] = {"Anna", "Bernd", "Clara", "Dieter"};
    static const char *const glues[3] = {"tesa 4104", "tesa 4124", "3M 371"};
    static const char *const sorten[4] = {"GD2", "GC1", "PET 50", "Offset 80"};
    for (int s = 0; s < count; ++s) {
        cJSON *o = cJSON_CreateObject();
        addText(o, "name", QByteArray("Serie ") + QByteArray::number(s + 1));
        addText(o, "date", QByteArray("2024-03-") + QByteArray::number(1 + s % 28).rightJustified(2, '0'));
        addText(o, "time", QByteArray::number(8 + s % 10).rightJustified(2, '0') + ":"
                                               + QByteArray::number((s * 7) % 60).rightJustified(2, '0'));
        cJSON_AddStringToObject(o, "sorte", sorten[s % 4]);
        // Series with s % 3 == 0 get the note "Kontrolle", the others an empty one.
        cJSON_AddStringToObject(o, "note", s % 3 ? "" : "Kontrolle");
        cJSON_AddStringToObject(o, "wcN1", "Charge");
        cJSON_AddStringToObject(o, "wcN2", "Rolle");
        addText(o, "wcT1", QByteArray("C") + QByteArray::number(4711 + s));
        addText(o, "wcT2", QByteArray("R") + QByteArray::number(12 + s % 5));
        cJSON_AddNumberToObject(o, "wcS", 3);
        cJSON_AddStringToObject(o, "uname", users[s % 4]);
        cJSON_AddStringToObject(o, "glue", glues[s % 3]);
        cJSON_AddNumberToObject(o, "mb", s % 5);
        cJSON_AddNumberToObject(o, "md", s % 3);
        cJSON_AddNumberToObject(o, "pressT", 3000 + 1000 * (s % 4));
        cJSON_AddNumberToObject(o, "pressP", 2000 + 500 * (s % 5));
        addText(o, "temp", decimal(21.0 + rng.bounded(40) / 10.0));
        addText(o, "hum", decimal(45.0 + rng.bounded(150) / 10.0));
        cJSON_AddNumberToObject(o, "nbprobes", probes);
        // Every fourth series (s = 3, 7, 11 and so on) reports one deleted probe.
        cJSON_AddNumberToObject(o, "delprobes", s % 4 == 3 ? 1 : 0);
        cJSON *probex = cJSON_AddArrayToObject(o, "probex");
        double sumK = 0, sumP = 0, sqK = 0, sqP = 0;
        for (int p = 0; p < probes; ++p) {
            const double ekin = std::round((30.0 + rng.bounded(2000) / 100.0) * 100) / 100;
            const double epot = std::round((50.0 + rng.bounded(3000) / 100.0) * 100) / 100;
            sumK += ekin; sumP += epot; sqK += ekin * ekin; sqP += epot * epot;
            cJSON *m = cJSON_CreateObject();
            addText(m, "ekina", decimal(ekin));
            addText(m, "epota", decimal(epot));
            cJSON_AddItemToArray(probex, m);
        }
        const double avK = sumK / probes, avP = sumP / probes;
        const auto dev = [probes](double sq, double av) {
            // Sample standard deviation from sums: sqrt((Σx² − n·av²)/(n − 1)), where max(0, …)
            // keeps rounding from giving a negative root; with 5 or 10 probes, n − 1 is never 0.
            return std::sqrt(std::max(0.0, (sq - probes * av * av) / (probes - 1)));
        };
        addText(o, "ekinav", decimal(avK));
        addText(o, "epotav", decimal(avP));
        addText(o, "ekindev", decimal(dev(sqK, avK)));
        addText(o, "epotdev", decimal(dev(sqP, avP)));
        cJSON_AddItemToArray(seriex, o);
    }
    return printJson(root);
}
