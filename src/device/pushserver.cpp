#include "pushserver.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "filewrite.h"
#include "seriesdoc.h"

namespace {
// How long a closing connection may take to hand over "off" before it is cut.
constexpr int kCloseBoundMs = 3000;
} // namespace

PushServer::PushServer(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(m_idleBoundMs / 2);
    connect(m_idleTimer, &QTimer::timeout, this, &PushServer::closeIdle);
}

PushServer::~PushServer()
{
    // Going down with the window: connections report nothing more.
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        it.key()->disconnect(this);
    for (QTcpSocket *socket : std::as_const(m_held))
        socket->disconnect(this);
    if (m_server)
        m_server->disconnect(this);
}

qint64 PushServer::now()
{
    return m_clock.elapsed();
}

bool PushServer::start(quint16 port)
{
    closeAll();
    m_limitTold = false;
    m_server = new QTcpServer(this);
    // The instrument connects to this host directly, not through a proxy.
    m_server->setProxy(QNetworkProxy::NoProxy);
    if (!m_server->listen(QHostAddress::Any, port)) {
        m_error = m_server->errorString();
        qDebug() << "IPserver cannot listen on port" << port << m_error;
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_error.clear();
    qDebug() << "IPserver listening on port" << m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &PushServer::acceptPending);
    m_idleTimer->start();
    return true;
}

bool PushServer::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 PushServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

int PushServer::state() const
{
    const auto it = m_connections.constFind(m_current);
    return it == m_connections.cend() ? int(krv::PUSH_NO_CLIENT) : it->state.state;
}

qsizetype PushServer::fileCapacity() const
{
    qsizetype most = 0;
    for (const Connection &c : m_connections)
        most = std::max(most, c.state.file.capacity());
    return most;
}

void PushServer::setIdleBoundMs(int ms)
{
    m_idleBoundMs = ms;
    m_idleTimer->setInterval(std::max(1, ms / 2));
}

void PushServer::setInstrument(const QHostAddress &address)
{
    forgetInstrument();
    m_instrument = address;
}

void PushServer::expectInstrument(const QHostAddress &peer)
{
    forgetInstrument();
    m_expected = peer;
}

void PushServer::confirmInstrument()
{
    if (m_expected.isNull())
        return;
    m_instrument = std::exchange(m_expected, QHostAddress());
    const QList<QTcpSocket *> held = std::exchange(m_held, {});
    for (QTcpSocket *socket : held) {
        socket->disconnect(this);
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();   // gone while the answer was awaited
            continue;
        }
        makeRoom();
        adopt(socket);
        emit instrumentConnected(socket->peerAddress());
        // What it said while the answer was awaited is its first message.
        if (socket->bytesAvailable() > 0)
            receive(socket);
    }
}

void PushServer::forgetInstrument()
{
    m_instrument.clear();
    m_expected.clear();
    for (QTcpSocket *socket : std::exchange(m_held, {})) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void PushServer::stop()
{
    closeAll();
    forgetInstrument();
}

void PushServer::closeAll()
{
    m_idleTimer->stop();
    if (m_current && m_connections.contains(m_current) && m_current->state() == QAbstractSocket::ConnectedState) {
        // Handed to the system without waiting: the connection is closed
        // only once the bytes are out (or the bound is over).
        m_current->write("off");
        m_current->flush();
    }
    const auto connections = std::exchange(m_connections, {});
    for (auto it = connections.cbegin(); it != connections.cend(); ++it)
        release(it.key());
    m_current = nullptr;
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

void PushServer::release(QTcpSocket *socket)
{
    socket->disconnect(this);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kCloseBoundMs, socket, [socket]() {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();  // writes what is pending first
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void PushServer::refuse(QTcpSocket *socket, const QHostAddress &peer)
{
    // Only the instrument may push: anyone else is cut off unanswered.
    QHostAddress shown = peer;
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    if (isV4)
        shown = QHostAddress(v4);
    qDebug().noquote() << "Server refused connection from" << shown.toString();
    socket->abort();
    socket->deleteLater();
    // One line per address and minute: a flood must not flood the log.
    const krv::StrangerLog::Verdict v = m_strangers.refused(shown.toString(), now());
    if (v.logNow)
        emit strangerRefused(shown, v.count);
}

void PushServer::acceptPending()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        const QHostAddress peer = socket->peerAddress();
        if (!m_expected.isNull() && m_expected.isEqual(peer, QHostAddress::TolerantConversion)) {
            // The instrument was told, its answer is still out: held, unread.
            socket->setParent(this);
            m_held.append(socket);
            connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
                if (m_held.removeOne(socket))
                    socket->deleteLater();
            });
            if (m_held.size() > m_limit) {
                QTcpSocket *oldest = m_held.takeFirst();
                oldest->disconnect(this);
                oldest->abort();
                oldest->deleteLater();
                toldLimited();
            }
            continue;
        }
        if (m_instrument.isNull() || !m_instrument.isEqual(peer, QHostAddress::TolerantConversion)) {
            refuse(socket, peer);
            continue;
        }
        makeRoom();
        adopt(socket);
        emit instrumentConnected(peer);
    }
}

namespace {
// Which connection goes first when there are too many: one that never
// greeted, then a greeted one between series, a series in the middle of its
// data last; the one idle longest among equals.
int keepRank(const krv::PushReceiverState &s)
{
    return s.state == krv::PUSH_RECEIVING ? 2 : s.state >= krv::PUSH_READY ? 1 : 0;
}
} // namespace

void PushServer::makeRoom()
{
    while (m_connections.size() >= m_limit && !m_connections.isEmpty()) {
        QTcpSocket *victim = nullptr;
        int victimRank = 0;
        qint64 victimActive = 0;
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
            const int rank = keepRank(it->state);
            if (!victim || rank < victimRank || (rank == victimRank && it->lastActive < victimActive)) {
                victim = it.key();
                victimRank = rank;
                victimActive = it->lastActive;
            }
        }
        m_connections.remove(victim);
        if (m_current == victim)
            m_current = nullptr;
        release(victim);
        toldLimited();
    }
}

void PushServer::closeIdle()
{
    if (m_connections.size() <= 1)
        return;   // the instrument's one connection stays open between series
    // The greeted connection that spoke last is the instrument's: it stays
    // open between series however long they take. The others go once idle.
    QTcpSocket *keeper = nullptr;
    qint64 keeperActive = -1;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it->state.state >= krv::PUSH_READY && it->lastActive > keeperActive) {
            keeper = it.key();
            keeperActive = it->lastActive;
        }
    const qint64 t = now();
    QList<QTcpSocket *> idle;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it.key() != keeper && t - it->lastActive >= m_idleBoundMs)
            idle << it.key();
    for (QTcpSocket *socket : idle) {
        if (m_connections.size() <= 1)
            break;
        m_connections.remove(socket);
        if (m_current == socket)
            m_current = nullptr;
        release(socket);
        toldLimited();
    }
}

void PushServer::toldLimited()
{
    if (m_limitTold)
        return;
    m_limitTold = true;
    emit connectionsLimited(m_limit, m_idleBoundMs / 1000);
}

void PushServer::adopt(QTcpSocket *socket)
{
    // The server object keeps the connection: the listener may go before it.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { receive(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { onDisconnected(socket); });
    Connection c;
    c.state.state = krv::PUSH_CONNECTED;
    c.lastActive = now();
    m_connections.insert(socket, c);
    if (!m_current)
        m_current = socket;
    qDebug() << "Client with sockd:" << socket->socketDescriptor();
}

void PushServer::onDisconnected(QTcpSocket *socket)
{
    qDebug() << "Server disconnected..";
    socket->disconnect(this);
    const auto it = m_connections.constFind(socket);
    const bool known = it != m_connections.cend();
    // A connection that had greeted was the instrument's; one that never
    // did (a stray second connection) says nothing about remote mode.
    const bool greeted = known && it->state.state >= krv::PUSH_READY;
    m_connections.remove(socket);
    if (m_current == socket)
        m_current = nullptr;
    socket->deleteLater();
    if (!known)
        return;
    bool anotherGreeted = false;
    for (const Connection &c : std::as_const(m_connections))
        anotherGreeted = anotherGreeted || c.state.state >= krv::PUSH_READY;
    if (greeted && !anotherGreeted)
        emit instrumentDisconnected();
}

void PushServer::receive(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const QByteArray message = socket->readAll();
    it->lastActive = now();
    m_current = socket;
    const krv::PushActions a = krv::receivePushed(it->state, message);
    for (const QByteArray &line : a.log)
        qDebug().noquote() << line;

    Saved saved = Saved::Unreadable;
    QString path;
    krv::OneSerieDocument doc;
    if (a.seriesComplete) {
        doc = krv::parseOneSerieDocument(a.series.constData());
        writeSeries(doc, saved, path);
    }
    // The instrument hears "ok." once the file is on disk, before the
    // window does anything with the series.
    if (a.answer && socket->state() == QAbstractSocket::ConnectedState) {
        socket->write("ok.");
        socket->flush();
    }
    if (!a.shown.isEmpty())
        emit textShown(a.shown);
    if (a.pingOk)
        emit pingAnswered();
    if (a.refused)
        emit seriesRefused(a.refusedLen);
    if (a.seriesComplete)
        emit seriesReceived(doc, saved, path);
}

void PushServer::writeSeries(const krv::OneSerieDocument &doc, Saved &saved, QString &path) const
{
    // The pushed document alone decides the file: records of its own,
    // whatever the window's block holds.
    const krv::SeriesReadResult &r = doc.read;
    const sSerie *last = doc.lastSerie();
    if (r.status != krv::SeriesDocStatus::Accepted || r.stored <= 0 || !last) {
        saved = Saved::Unreadable;
        return;
    }
    if (m_folder.isEmpty()) {
        // Without a remote folder the name would land in the file system's root.
        saved = Saved::NoFolder;
        return;
    }
    krv::SeriesExportInfo info = m_infoSource ? m_infoSource() : krv::SeriesExportInfo();
    r.units.applyTo(info.unitE, info.unitT, info.unitP);
    QString wanted;
    path = writeSerieTxt(m_folder, *last, info, &wanted);
    if (path.isEmpty()) {
        path = wanted;
        saved = Saved::WriteFailed;
        return;
    }
    saved = Saved::Written;
}

QString PushServer::writeSerieTxt(const QString &folder, const sSerie &rec, const krv::SeriesExportInfo &info,
                                  QString *wanted)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = krv::serieTxtPath(folder, rec, now);
    if (wanted)
        *wanted = path;
    const QString written = krv::writeFileNew(path, krv::serieTxt(rec, info, now));
    if (written.isEmpty())
        qDebug().noquote() << "TXT: ERR: file failed" << path;
    else if (written != path)
        qDebug().noquote() << "TXT: name taken, written as" << written;
    else
        qDebug().noquote() << "TXT: written" << written;
    return written;
}
