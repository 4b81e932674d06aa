#include "pushserver.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

#include "filewrite.h"
#include "seriesdoc.h"

namespace {
// How long a closing connection may take to hand over "off" before it is cut.
constexpr int kCloseBoundMs = 3000;
} // namespace

PushServer::PushServer(QObject *parent)
    : QObject(parent)
{
}

PushServer::~PushServer()
{
    // Going down with the window: connections report nothing more.
    for (QTcpSocket *socket : std::as_const(m_connections))
        socket->disconnect(this);
    if (m_server)
        m_server->disconnect(this);
}

bool PushServer::start(quint16 port)
{
    stop();
    m_server = new QTcpServer(this);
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

void PushServer::stop()
{
    if (m_current && m_current->state() == QAbstractSocket::ConnectedState) {
        // Handed to the system without waiting: the connection is closed
        // only once the bytes are out (or the bound is over).
        m_current->write("off");
        m_current->flush();
    }
    for (QTcpSocket *socket : std::as_const(m_connections))
        release(socket);
    m_connections.clear();
    m_current = nullptr;
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    // A file cut off by the stop is not kept.
    m_state = krv::PushReceiverState();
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

void PushServer::acceptPending()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        const QHostAddress peer = socket->peerAddress();
        if (m_instrument.isNull() || !m_instrument.isEqual(peer, QHostAddress::TolerantConversion)) {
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
            if (!m_clock.isValid())
                m_clock.start();
            const krv::StrangerLog::Verdict v = m_strangers.refused(shown.toString(), m_clock.elapsed());
            if (v.logNow)
                emit strangerRefused(shown, v.count);
            continue;
        }
        adopt(socket);
        emit instrumentConnected(peer);
    }
}

void PushServer::adopt(QTcpSocket *socket)
{
    // The server object keeps the connection: the listener may go before it.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { receive(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { onDisconnected(socket); });
    m_connections.insert(socket);
    m_current = socket;
    m_state.state = krv::PUSH_CONNECTED;
    qDebug() << "Client with sockd:" << socket->socketDescriptor();
}

void PushServer::onDisconnected(QTcpSocket *socket)
{
    qDebug() << "Server disconnected..";
    socket->disconnect(this);
    m_connections.remove(socket);
    if (m_current == socket)
        m_current = nullptr;
    socket->deleteLater();
    m_state = krv::PushReceiverState();
    emit instrumentDisconnected();
}

void PushServer::receive(QTcpSocket *socket)
{
    if (!m_connections.contains(socket))
        return;
    const QByteArray message = socket->readAll();
    const krv::PushActions a = krv::receivePushed(m_state, message);
    for (const QByteArray &line : a.log)
        qDebug().noquote() << line;

    Saved saved = Saved::Unreadable;
    QString path;
    if (a.seriesComplete)
        writeSeries(a.series, saved, path);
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
        emit seriesReceived(a.series, saved, path);
}

void PushServer::writeSeries(const QByteArray &document, Saved &saved, QString &path) const
{
    // The pushed document alone decides the file: a record of its own,
    // whatever the window's block holds.
    auto block = std::make_unique<sSerieBlock>();
    const krv::SeriesReadResult r = krv::readOneSerieDocument(document.constData(), *block);
    if (r.status != krv::SeriesDocStatus::Accepted || r.stored <= 0 || r.lastRecord < 0) {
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
    sSerie &rec = block->serie[r.lastRecord];
    const QDateTime now = QDateTime::currentDateTime();
    const QString wanted = krv::serieTxtPath(m_folder, rec, now);
    path = krv::writeFileNew(wanted, krv::serieTxt(rec, info, now));
    if (path.isEmpty()) {
        qDebug().noquote() << "TXT: ERR: file failed" << wanted;
        path = wanted;
        saved = Saved::WriteFailed;
        return;
    }
    qDebug().noquote() << "TXT: written" << path;
    saved = Saved::Written;
}
