// Remote series receiver: the remote-mode switch, the remote folder, and
// what the window shows of the series the instrument pushes. The server,
// its connections and the TXT files belong to PushServer.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QStatusBar>
#include <QTcpSocket>

#include "preferences.h"
#include "protocol.h"
#include "pushreceiver.h"
#include "seriesexport.h"

void MainWindow::setupPushServer()
{
    m_push = new PushServer(this);
    m_push->setExportInfoSource([this]() { return seriesExportInfo(); });
    // Queued: the window reacts once the socket handler has returned.
    // What the instrument says is shown as plain text, in the operator's words.
    connect(m_push, &PushServer::textShown, this, [this](const QString &text) {
        const qint64 announced = krv::announcedLength(text.toUtf8());
        const QString line = text.startsWith(QLatin1String("serie len"))
                                 ? tr("Serie angekündigt: %1 Bytes").arg(announced)
                                 : tr("vask KRV meldet sich: %1").arg(text);
        ui->textEdit->append(line.toHtmlEscaped());
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::pingAnswered, this,
            [this]() { ui->textEdit->append(tr(".ping ok.")); }, Qt::QueuedConnection);
    connect(m_push, &PushServer::seriesRefused, this, [this](qint64 len) {
        ui->textEdit->append(tr("Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!")
                                 .arg(len)
                                 .arg(krv::kMaxPushedSeriesLen));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::strangerRefused, this, [this](const QHostAddress &peer, int refused) {
        ui->textEdit->append(tr("Verbindung von %1 abgelehnt: nicht das KRV (%2).")
                                 .arg(peer.toString(), m_push->instrument().toString())
                             + (refused > 1 ? tr(" %1 Verbindungen abgelehnt.").arg(refused) : QString()));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::instrumentConnected, this, &MainWindow::serverConnected, Qt::QueuedConnection);
    connect(m_push, &PushServer::seriesReceived, this, &MainWindow::takePushedSeries, Qt::QueuedConnection);
    connect(m_push, &PushServer::instrumentDisconnected, this, &MainWindow::serverDisconnected, Qt::QueuedConnection);
}

void MainWindow::on_pushButtonSetRemote_clicked()
{
    if (!m_remote && m_firmware->busy()) {
        // The instrument is being updated: it cannot push meanwhile.
        refuseWhileBusy(tr("Das Firmware-Update"));
        return;
    }
    m_remote = !m_remote;
    qDebug().noquote() << "Set remote " << (m_remote ? "on" : "off");
    if (!m_remote) {
        stopRemote();
        return;
    }

    // Every pushed series must land somewhere: no folder, no remote mode.
    // The default folder is made on first use.
    if (!put_filePath.isEmpty() && put_filePath == krv::defaultRemoteFolder())
        QDir().mkpath(put_filePath);
    const QFileInfo folder(put_filePath);
    if (put_filePath.isEmpty() || !folder.isDir() || !folder.isWritable()) {
        m_remote = false;
        const QString text = tr("Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.")
                                 .arg(QDir::toNativeSeparators(put_filePath));
        ui->textEdit->append(text);
        statusBar()->showMessage(text);
        return;
    }
    m_push->setFolder(put_filePath);
    if (!m_push->start(quint16(m_echoServerport))) {
        m_remote = false;
        const QString text = tr("Fernzugang nicht möglich: Port %1 ist belegt.").arg(m_echoServerport);
        ui->textEdit->append(text);
        statusBar()->showMessage(text);
        return;
    }

    ui->labelRemoteOn->setPixmap(pixmapOn);
    ui->textEdit->clear();
    ui->textEdit->append(tr("Server ist bereit."));
    sendRemoteCommand();
}

void MainWindow::sendRemoteCommand()
{
    // The address announced is this PC's own address on the connection that
    // carries the command, so it is on the network that reaches the
    // instrument; the instrument is then the peer of that connection, and
    // only it may push.
    krv::setRequest(m_iphdr, krv::CMD_REMOTE, krv::DEV_INSTRUMENT, IP_VALUE_ON);
    LinkOperation *op = m_link->exchange(m_ip_addr, m_iphdr, QByteArray());
    op->setFrameBuilder([this](const QHostAddress &local, const QHostAddress &peer, ipheader_t &hdr,
                               QByteArray &payload) {
        bool v4 = false;
        const quint32 ip4 = local.toIPv4Address(&v4);
        const QString pcAddress = v4 ? QHostAddress(ip4).toString() : local.toString();
        ui->label_pcip->setText(pcAddress);
        char buffer[krv::kPayloadBufSize];
        krv::buildRemoteRequest(pcAddress.toLatin1(), hdr, buffer);
        payload = QByteArray(buffer);
        m_iphdr = hdr;
        m_push->setInstrument(peer);
    });
    connect(op, &LinkOperation::finished, this, [this, op]() {
        const DeviceLink::Result &r = op->result();
        if (r.answered || r.failure == DeviceLink::Failure::Cancelled)
            return;   // the reply says nothing we use
        if (!r.peer.isNull()) {
            // The command went out; whether the instrument took it is unknown.
            showLinkFailure(r.failure, op->host());
            return;
        }
        // No connection: show the address the instrument would have been told.
        QString pcAddress;
        const QHostAddress loopback(QHostAddress::LocalHost);
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && a != loopback)
                pcAddress = a.toString();
        ui->label_pcip->setText(pcAddress);
        statusBar()->showMessage(noConnectionText(op->host()) + tr(" Adresse des PC: %1").arg(pcAddress.isEmpty() ? tr("keine") : pcAddress));
    });
}

void MainWindow::stopRemote()
{
    qDebug() << "IPserver close";
    ui->labelRemoteOn->setPixmap(pixmapOff);
    ui->textEdit->clear();
    ui->textEdit->append(tr("Server beendet."));
    m_push->stop();
}

// The steps the push server runs itself; the window's slots of these names
// hand them on.
void MainWindow::serverConnected()
{
    qDebug() << "Server connected with the instrument";
}

void MainWindow::appendToSocketList(QTcpSocket *socket)
{
    m_push->adopt(socket);
}

void MainWindow::serverReceiveData()
{
    if (auto *socket = qobject_cast<QTcpSocket *>(sender()))
        m_push->receive(socket);
}

void MainWindow::serverDisconnected()
{
    qDebug() << "Server disconnected..";
    if (m_remote) {
        m_remote = false;
        qDebug().noquote() << "Set remote off";
        stopRemote();
    }
}

void MainWindow::takePushedSeries(const QByteArray &file, PushServer::Saved saved, const QString &path)
{
    const bool parsed = parseOneSerie(file.constData());
    m_pushStored = false;   // the push server has written its file
    if (parsed) {
        ui->tabWidget->setCurrentWidget(ui->tab_serie);
        qDebug() << "Client one serie ok.";
    }
    const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    if (saved == PushServer::Saved::Written) {
        ui->textEdit->append(tr("%1 gespeichert: %2").arg(stamp, QFileInfo(path).fileName()));
        return;
    }
    QString reason;
    switch (saved) {
    case PushServer::Saved::Unreadable:
        reason = tr("Serie nicht lesbar: keine Datei geschrieben!");
        break;
    case PushServer::Saved::NoFolder:
        reason = tr("Kein Remote Verzeichnis gewählt: Serie angezeigt, aber nicht gespeichert!");
        break;
    default:
        reason = tr("Serie konnte nicht in %1 gespeichert werden!").arg(QDir::toNativeSeparators(QFileInfo(path).path()));
        break;
    }
    const QString line = tr("%1 NICHT gespeichert: %2").arg(stamp, reason);
    ui->textEdit->append(line);
    // Stays until the next series is saved.
    statusBar()->showMessage(line);
}

void MainWindow::on_pushButtonPath_clicked()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Choose Directory"), put_filePath,
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;  // cancelled: the remote directory stays
    put_filePath = dir;
    m_push->setFolder(put_filePath);
    qDebug().noquote() << "choose path:" << put_filePath;
    ui->label_path->setText(put_filePath);
}
