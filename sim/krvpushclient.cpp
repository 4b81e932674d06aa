/*
 * Drives the instrument's push connection as a queue of steps that pump() sends one at a time:
 * each step is written, the ack timer is started, and nothing more goes out until onReadyRead
 * finds "ok." in the incoming bytes. queueSeries turns one document into an announcement, data
 * chunks and a completion step, and a fault from setFault can change its size, content or ending.
 * connectTo resets the per-connection state, and onConnected puts greeting and ping at the head of
 * the queue, so series queued while connecting wait behind them. "off", a missing acknowledgement
 * or a dropped socket clear the queue.
 */
#include "krvpushclient.h"

#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <cjson/cJSON.h>
#include <cmath>

#include "krvsimulator.h"

namespace {

// Extra bytes announced by AnnounceMore when setFault gave no positive param.
constexpr int kDefaultAnnounceMore = 100;
// Size announced by OverLong without a positive param: 2 << 20 = 2097152 bytes (2 MiB).
constexpr qint64 kDefaultOverLong = qint64(2) << 20;

// Two decimals as fixed text: 21.5 gives "21.50".
QByteArray number2(double v)
{
    return QByteArray::number(v, 'f', 2);
}

} // namespace

KrvPushClient::KrvPushClient(QObject *parent)
    : QObject(parent), m_timer(new QTimer(this)), m_ackTimer(new QTimer(this))
{
    // Single-shot: pump() restarts it for each message and an "ok." stops it, so it times the wait
    // for one acknowledgement.
    m_ackTimer->setSingleShot(true);
    m_ackTimer->setInterval(5000);
    // No acknowledgement in time: the socket is aborted rather than closed gracefully.
    connect(m_ackTimer, &QTimer::timeout, this, [this]() {
        emit ackMissing();
        if (m_socket)
            m_socket->abort();
    });
    // Runs only after the ping was acknowledged (m_ready), so timed pushes never get ahead of
    // greeting and ping.
    connect(m_timer, &QTimer::timeout, this, [this]() {
        // Only one series waits at a time: a slow PC is not flooded.
        if (m_ready && m_queue.isEmpty() && !m_waiting)
            pushNext();
    });
}

KrvPushClient::~KrvPushClient() = default;

void KrvPushClient::attach(KrvSimulator *sim)
{
    // Every command 21 the simulator takes leads to a fresh connection; connectTo drops any
    // existing one.
    connect(sim, &KrvSimulator::remoteModeRequestedFrom, this,
            [this](const QHostAddress &peer, const QByteArray &pc) {
                QHostAddress target = peer;
                if (m_useAnnounced) {
                    QHostAddress announced;
                    // pc is the address text decoded from the request; if it does not parse, no
                    // connection is made at all, without falling back to the peer.
                    if (!announced.setAddress(QString::fromLatin1(pc)))
                        return;  // nothing usable was announced
                    target = announced;
                }
                connectTo(target);
            });
}

void KrvPushClient::setPushPort(quint16 port) { m_port = port; }
void KrvPushClient::setUseAnnouncedAddress(bool on) { m_useAnnounced = on; }
void KrvPushClient::setLocalAddress(const QHostAddress &a) { m_local = a; }
// At least 1: with 0 the chunk loop in queueSeries would never advance.
void KrvPushClient::setChunkSize(int bytes) { m_chunk = std::max(1, bytes); }
void KrvPushClient::setGreeting(const QByteArray &text) { m_greeting = text; }
void KrvPushClient::setCompletion(const QByteArray &text) { m_completion = text; }
void KrvPushClient::setAckTimeout(int ms) { m_ackTimer->setInterval(ms); }
void KrvPushClient::setDocuments(const QList<QByteArray> &documents)
{
    m_documents = documents;
    // The rotation starts again from the first document.
    m_nextDocument = 0;
}

void KrvPushClient::setInterval(int ms)
{
    // start() also restarts a running timer with the new interval.
    if (ms > 0)
        m_timer->start(ms);
    else
        m_timer->stop();
}

void KrvPushClient::setFault(Fault kind, int param, int skip, int count)
{
    m_fault = kind;
    m_faultParam = param;
    // skip counts from the series queued so far, not from zero: setFault(kind, 0, 1, 2) after
    // three series makes the series with indexes 4 and 5 faulty, but not 3 or 6.
    m_faultSkip = m_seriesQueued + skip;
    m_faultCount = count;
}

bool KrvPushClient::faultApplies()
{
    // n is the position of the next series after the skipped ones; a negative count makes the
    // fault apply to every series from there on.
    const int n = m_seriesQueued - m_faultSkip;
    return m_fault != Fault::None && n >= 0 && (m_faultCount < 0 || n < m_faultCount);
}

void KrvPushClient::connectTo(const QHostAddress &address)
{
    // The old socket is detached before abort so that its disconnected and error signals do not
    // reach onDisconnected and tear down the new connection's state.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    // Nothing from the previous connection carries over, an earlier "off" included.
    m_waiting = false;
    m_ready = false;
    m_off = false;
    m_inbox.clear();
    m_target = address;
    m_socket = new QTcpSocket(this);
    // Another machine: the proxy settings of this process are not its own.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, &KrvPushClient::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &KrvPushClient::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &KrvPushClient::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
            onDisconnected();
    });
    // Port 0 lets the system choose the local port; only the address is fixed.
    if (!m_local.isNull())
        m_socket->bind(m_local, 0);
    m_socket->connectToHost(address, m_port);
}

void KrvPushClient::onConnected()
{
    emit connectedToPc();
    // Greeting and ping go first, before any series queued meanwhile.
    m_queue.prepend({QByteArray("ping..")});
    m_queue.prepend({m_greeting});
    pump();
}

void KrvPushClient::pushSeries(const QByteArray &document)
{
    queueSeries(document);
    pump();
}

void KrvPushClient::pushNext()
{
    QByteArray doc;
    // Without given documents, generated ones are indexed by the series count, so names and values
    // differ per series; given documents cycle, push n using document n modulo their number.
    if (m_documents.isEmpty())
        doc = sampleOneSerie(m_seriesQueued);
    else
        doc = m_documents.at(m_nextDocument++ % m_documents.size());
    pushSeries(doc);
}

void KrvPushClient::sendRaw(const QByteArray &message)
{
    m_queue.append({message});
    pump();
}

void KrvPushClient::disconnectFromPc()
{
    m_queue.append({QByteArray(), true});
    pump();
}

void KrvPushClient::queueSeries(const QByteArray &document)
{
    // Decided before the counter moves, so the setFault window is measured in series indexes.
    const bool faulty = faultApplies();
    const int index = m_seriesQueued++;
    QByteArray data = document;
    // announced is the number stated in "serie len="; each fault case changes either it or the
    // data, never both.
    qint64 announced = data.size();
    if (faulty) {
        switch (m_fault) {
        case Fault::AnnounceMore:
            announced += m_faultParam > 0 ? m_faultParam : kDefaultAnnounceMore;
            break;
        case Fault::Garbage: {
            // Seeded from the index so the same series gets the same bytes on every run; each byte
            // has its high bit set and the size stays the same.
            QRandomGenerator rng(uint(index + 1));
            for (qsizetype i = 0; i < data.size(); ++i)
                data[i] = char(0x80 | rng.bounded(0x80));  // never a JSON text
            break;
        }
        case Fault::OverLong:
            announced = m_faultParam > 0 ? m_faultParam : kDefaultOverLong;
            break;
        default:
            break;
        }
    }
    m_queue.append({"serie len=" + QByteArray::number(announced)});
    // CloseMidFile sends only the first half, e.g. 600 of 1200 bytes, and then a close step
    // instead of the completion.
    const qsizetype cut = faulty && m_fault == Fault::CloseMidFile ? data.size() / 2 : data.size();
    // Chunks of m_chunk bytes, the last one shorter: 1100 bytes at 512 go as 512, 512 and 76.
    for (qsizetype i = 0; i < cut; i += m_chunk)
        m_queue.append({data.mid(i, std::min<qsizetype>(m_chunk, cut - i))});
    // The last data step emits lastDataSent when it is written; an empty document has no data
    // steps and so no such signal.
    if (cut > 0)
        m_queue.last().lastData = true;
    if (cut < data.size()) {
        m_queue.append({QByteArray(), true});
        return;
    }
    // Only the completion step carries the series index and the document as passed in, so
    // pushedCount and pushedDocuments count a series once its completion is acknowledged, even
    // when its data were garbled.
    Step last{m_completion};
    last.series = index;
    last.document = document;
    m_queue.append(last);
}

void KrvPushClient::pump()
{
    // One message in flight: nothing goes out while an "ok." is awaited, before the socket is
    // connected, or after it is gone.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState || m_waiting || m_queue.isEmpty())
        return;
    // Series wait until the greeting and ping went through.
    m_current = m_queue.takeFirst();
    // A close step discards everything queued after it.
    if (m_current.close) {
        m_queue.clear();
        m_socket->disconnectFromHost();
        return;
    }
    m_waiting = true;
    m_socket->write(m_current.bytes);
    m_socket->flush();
    if (m_current.lastData)
        emit lastDataSent();
    // Restarted per message; its timeout aborts the connection.
    m_ackTimer->start();
    emit messageSent(m_current.bytes);
}

void KrvPushClient::onReadyRead()
{
    m_inbox += m_socket->readAll();
    for (;;) {
        // Several acknowledgements may arrive in one read, so the loop consumes them one after
        // another.
        const qsizetype ok = m_inbox.indexOf("ok.");
        const qsizetype off = m_inbox.indexOf("off");
        // "off" wins only if it comes before the next "ok."; inbox, queue and ack timer are
        // cleared so that nothing more is sent.
        if (off >= 0 && (ok < 0 || off < ok)) {
            m_off = true;
            m_inbox.clear();
            m_ackTimer->stop();
            m_queue.clear();
            m_waiting = false;
            emit offReceivedFromPc();
            m_socket->disconnectFromHost();
            return;
        }
        if (ok < 0)
            break;
        m_inbox.remove(0, ok + 3);
        ++m_acks;
        m_ackTimer->stop();
        // An "ok." that answers nothing is counted but changes no other state.
        if (!m_waiting)
            continue;
        m_waiting = false;
        // Of the messages queued here, only the ping contains "..", so its acknowledgement marks
        // the connection ready.
        if (!m_ready && m_current.bytes.contains("..")) {
            m_ready = true;
            emit ready();
        }
        if (m_current.series >= 0) {
            ++m_pushed;
            m_pushedDocs.append(m_current.document);
            emit seriesPushed(m_current.series, m_current.document);
        }
        // A slot of the signals above may have dropped the connection.
        if (!m_socket)
            return;
        // Sends the next step; its "ok." may already be in the inbox, which the next loop pass
        // checks.
        pump();
    }
}

void KrvPushClient::onDisconnected()
{
    // Both errorOccurred and disconnected lead here; the second call finds no socket and does
    // nothing.
    if (!m_socket)
        return;
    m_ackTimer->stop();
    m_waiting = false;
    m_ready = false;
    m_queue.clear();
    // Deleted later because this may run inside one of the socket's own signals.
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
    emit closed();
}

bool KrvPushClient::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}
bool KrvPushClient::isReady() const { return m_ready; }
int KrvPushClient::pushedCount() const { return m_pushed; }
int KrvPushClient::acksReceived() const { return m_acks; }
bool KrvPushClient::offReceived() const { return m_off; }
QList<QByteArray> KrvPushClient::pushedDocuments() const { return m_pushedDocs; }
QHostAddress KrvPushClient::lastTarget() const { return m_target; }

QByteArray KrvPushClient::sampleOneSerie(int index, const QByteArray &name)
{
    // Seeded from the index: the same index gives the same document. Even indexes get 10 probes,
    // odd ones 5.
    QRandomGenerator rng(uint(7919 + index));
    const int probes = index % 2 ? 5 : 10;
    cJSON *root = cJSON_CreateObject();
    cJSON_AddStringToObject(root, "series", "KRV2023");
    cJSON_AddNumberToObject(root, "nbser", 1);
    cJSON_AddNumberToObject(root, "unitE", 0);
    cJSON_AddNumberToObject(root, "unitT", 0);
    cJSON_AddNumberToObject(root, "unitP", 0);
    cJSON *seriex = cJSON_AddArrayToObject(root, "seriex");
    cJSON *o = cJSON_CreateObject();
    const QByteArray serName = name.isEmpty() ? "Serie " + QByteArray::number(index + 1) : name;
    cJSON_AddStringToObject(o, "name", serName.constData());
    // Day 1 + index % 28 and time (8 + index % 10):(index·7 % 60); index 30 gives 2024-05-03 at
    // 08:30.
    cJSON_AddStringToObject(o, "date", ("2024-05-" + QByteArray::number(1 + index % 28).rightJustified(2, '0')).constData());
    cJSON_AddStringToObject(o, "time", (QByteArray::number(8 + index % 10).rightJustified(2, '0') + ":"
                                        + QByteArray::number((index * 7) % 60).rightJustified(2, '0')).constData());
    cJSON_AddStringToObject(o, "sorte", index % 2 ? "GC1" : "GD2");
    cJSON_AddStringToObject(o, "note", "remote");
    cJSON_AddStringToObject(o, "wcN1", "Charge");
    cJSON_AddStringToObject(o, "wcN2", "Rolle");
    cJSON_AddStringToObject(o, "wcT1", ("C" + QByteArray::number(5000 + index)).constData());
    cJSON_AddStringToObject(o, "wcT2", ("R" + QByteArray::number(index % 7)).constData());
    cJSON_AddNumberToObject(o, "wcS", 3);
    cJSON_AddStringToObject(o, "uname", "Anna");
    cJSON_AddStringToObject(o, "glue", "tesa 4104");
    cJSON_AddNumberToObject(o, "mb", index % 5);
    cJSON_AddNumberToObject(o, "md", index % 3);
    cJSON_AddNumberToObject(o, "pressT", 3000 + 1000 * (index % 4));
    cJSON_AddNumberToObject(o, "pressP", 2000 + 500 * (index % 5));
    cJSON_AddStringToObject(o, "temp", number2(21.0 + rng.bounded(40) / 10.0).constData());
    cJSON_AddStringToObject(o, "hum", number2(45.0 + rng.bounded(150) / 10.0).constData());
    cJSON_AddNumberToObject(o, "nbprobes", probes);
    cJSON_AddNumberToObject(o, "delprobes", 0);
    cJSON *probex = cJSON_AddArrayToObject(o, "probex");
    double sumK = 0, sumP = 0;
    for (int p = 0; p < probes; ++p) {
        // Rounded to hundredths: ekin lies between 30.00 and 49.99, epot between 50.00 and 79.99.
        const double ekin = std::round((30.0 + rng.bounded(2000) / 100.0) * 100) / 100;
        const double epot = std::round((50.0 + rng.bounded(3000) / 100.0) * 100) / 100;
        sumK += ekin;
        sumP += epot;
        cJSON *m = cJSON_CreateObject();
        cJSON_AddStringToObject(m, "ekina", number2(ekin).constData());
        cJSON_AddStringToObject(m, "epota", number2(epot).constData());
        cJSON_AddItemToArray(probex, m);
    }
    // Averages of the rounded probe values; the deviations are fixed texts, not computed.
    cJSON_AddStringToObject(o, "ekinav", number2(sumK / probes).constData());
    cJSON_AddStringToObject(o, "epotav", number2(sumP / probes).constData());
    cJSON_AddStringToObject(o, "ekindev", "1.50");
    cJSON_AddStringToObject(o, "epotdev", "2.25");
    cJSON_AddItemToArray(seriex, o);
    char *text = cJSON_Print(root);
    // A failed print yields an empty document.
    QByteArray out(text ? text : "");
    cJSON_free(text);
    cJSON_Delete(root);
    return out;
}
