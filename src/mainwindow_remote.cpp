// Remote series receiver: the server the instrument pushes finished series
// to, the remote-mode switch and the choice of the remote directory. The
// protocol on the pushed connection is krv::receivePushed; this file owns the
// sockets and shows what happens.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QFileDialog>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "protocol.h"
#include "pushreceiver.h"

namespace {

// How long a closing connection may take to hand over "off" before it is cut.
constexpr int kCloseBoundMs = 3000;

} // namespace

void MainWindow::on_pushButtonSetRemote_clicked()
{
    m_remote = !m_remote;
    qDebug().noquote() << "Set remote " << (m_remote ? tr("on") : tr("off"));
    if (!m_remote) {
        stopRemote();
        return;
    }

    if (Server) {
        Server->close();
        Server->deleteLater();
        Server = nullptr;
    }
    Server = new QTcpServer(this);
    if (Server->listen(QHostAddress::Any, quint16(m_echoServerport))) {
        qDebug() << "IPserver listening on port" << Server->serverPort();
        connect(Server, &QTcpServer::newConnection, this, &MainWindow::serverConnected);
        m_serverIsOpen = true;
    }
    if (!m_serverIsOpen)
        return;  // the port is taken: remote mode stays on without a server

    ui->labelRemoteOn->setPixmap(pixmapOn);
    ui->textEdit->clear();
    ui->textEdit->append(tr("Server ist bereit."));

    // The last IPv4 address of this host that is not 127.0.0.1.
    QString pcAddress;
    const QHostAddress loopback(QHostAddress::LocalHost);
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && a != loopback) {
            qDebug().noquote() << "IP = " << a.toString();
            pcAddress = a.toString();
        }
    }
    ui->label_pcip->setText(pcAddress);

    const QByteArray text = pcAddress.toLatin1();
    m_fsize = text.size();
    m_fmax = krv::buildRemoteRequest(text, m_iphdr, m_payload);
    getServer(&m_iphdr, m_payload);  // the reply says nothing we use
}

void MainWindow::stopRemote()
{
    svrState = krv::PUSH_NO_CLIENT;
    qDebug() << "IPserver close";
    ui->labelRemoteOn->setPixmap(pixmapOff);
    ui->textEdit->clear();
    ui->textEdit->append(tr("Server beendet."));
    if (m_serverIsOpen) {
        if (m_ServerSocket && m_ServerSocket->state() == QAbstractSocket::ConnectedState) {
            // Handed to the system without waiting: the connection is closed
            // only once the bytes are out (or the bound is over).
            m_ServerSocket->write("off");
            m_ServerSocket->flush();
        }
        for (QTcpSocket *socket : std::as_const(connection_set))
            releasePushConnection(socket);
        connection_set.clear();
        m_ServerSocket = nullptr;
        if (Server) {
            Server->close();
            Server->deleteLater();
            Server = nullptr;
        }
    }
    m_serverIsOpen = false;
    // A file cut off by the stop is not kept.
    seriefileArray = QByteArray();
    serieFileRemain = 0;
}

void MainWindow::releasePushConnection(QTcpSocket *socket)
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

void MainWindow::detachPushConnections()
{
    for (QTcpSocket *socket : std::as_const(connection_set))
        socket->disconnect(this);
    if (Server)
        Server->disconnect(this);
}

bool MainWindow::isInstrumentPeer(const QHostAddress &peer) const
{
    const QString wanted = m_ip_addr.trimmed();
    QHostAddress address;
    if (address.setAddress(wanted))
        return address.isEqual(peer, QHostAddress::TolerantConversion);
    // A host name was entered for the instrument.
    const QList<QHostAddress> resolved = QHostInfo::fromName(wanted).addresses();
    for (const QHostAddress &a : resolved)
        if (a.isEqual(peer, QHostAddress::TolerantConversion))
            return true;
    return false;
}

void MainWindow::serverConnected()
{
    while (Server && Server->hasPendingConnections()) {
        QTcpSocket *socket = Server->nextPendingConnection();
        const QHostAddress peer = socket->peerAddress();
        if (!isInstrumentPeer(peer)) {
            // Only the instrument may push: anyone else is cut off unanswered.
            QHostAddress shown = peer;
            bool isV4 = false;
            const quint32 v4 = peer.toIPv4Address(&isV4);
            if (isV4)
                shown = QHostAddress(v4);
            qDebug().noquote() << "Server refused connection from" << shown.toString();
            ui->textEdit->append(tr("Verbindung von %1 abgelehnt: nicht das KRV (%2).").arg(shown.toString(), m_ip_addr));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_ServerSocket = socket;
        appendToSocketList(socket);
        qDebug() << "Server connected with sockd .." << socket->socketDescriptor();
    }
}

void MainWindow::appendToSocketList(QTcpSocket *socket)
{
    // The window keeps the connection: the server may be released before it.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &MainWindow::serverReceiveData);
    connect(socket, &QTcpSocket::disconnected, this, &MainWindow::serverDisconnected);
    connection_set.insert(socket);
    svrState = krv::PUSH_CONNECTED;
    qDebug() << "Client with sockd:" << socket->socketDescriptor();
}

void MainWindow::serverDisconnected()
{
    svrState = krv::PUSH_NO_CLIENT;
    qDebug() << "Server disconnected..";
    if (auto *socket = qobject_cast<QTcpSocket *>(sender())) {
        socket->disconnect(this);
        connection_set.remove(socket);
        if (m_ServerSocket == socket)
            m_ServerSocket = nullptr;
        socket->deleteLater();
    }
    if (m_remote) {
        m_remote = false;
        qDebug().noquote() << "Set remote " << tr("off");
        stopRemote();
    }
    m_serverIsOpen = false;
}

void MainWindow::serverReceiveData()
{
    if (!m_serverIsOpen)
        return;
    QPointer<QTcpSocket> socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    const QByteArray message = socket->readAll();

    krv::PushReceiverState s{svrState, serieFileLen, serieFileRemain, std::move(seriefileArray)};
    krv::PushActions a = krv::receivePushed(s, message);
    svrState = s.state;
    serieFileLen = s.fileLen;
    serieFileRemain = s.remain;
    seriefileArray = std::move(s.file);

    for (const QByteArray &line : std::as_const(a.log))
        qDebug().noquote() << line;
    if (!a.shown.isEmpty())
        ui->textEdit->append(a.shown);
    if (a.pingOk)
        ui->textEdit->append(tr(".ping ok."));
    if (a.refused)
        ui->textEdit->append(tr("Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!")
                                 .arg(a.refusedLen)
                                 .arg(krv::kMaxPushedSeriesLen));
    if (a.seriesComplete)
        takePushedSeries(a.series);  // may run the event loop (tab switch queries the instrument)

    if (a.answer && socket && m_serverIsOpen && socket->state() == QAbstractSocket::ConnectedState) {
        socket->write("ok.");
        socket->flush();
    }
}

void MainWindow::takePushedSeries(const QByteArray &file)
{
    const bool parsed = parseOneSerie(file.constData());
    const bool stored = m_pushStored;
    if (parsed) {
        ui->tabWidget->setCurrentWidget(ui->tab_serie);
        qDebug() << "Client one serie ok.";
    }
    const bool written = serieWriteTxtFile();
    if (!parsed || !stored)
        ui->textEdit->append(tr("Serie nicht lesbar: keine Datei geschrieben!"));
    else if (!written && put_filePath.isEmpty())
        ui->textEdit->append(tr("Kein Remote Verzeichnis gewählt: Serie angezeigt, aber nicht gespeichert!"));
    else if (!written)
        ui->textEdit->append(tr("Serie konnte nicht in %1 gespeichert werden!").arg(QDir::toNativeSeparators(put_filePath)));
}

void MainWindow::on_pushButtonPath_clicked()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Choose Directory"), put_filePath,
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;  // cancelled: the remote directory stays
    put_filePath = dir;
    qDebug().noquote() << "choose path:" << put_filePath;
    ui->label_path->setText(put_filePath);
}
