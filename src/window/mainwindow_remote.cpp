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
#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include "preferences.h"
#include "protocol.h"
#include "pushreceiver.h"
#include "receivetask.h"
#include "seriesexport.h"

namespace {
// A line of the remote log, taken as plain text: what the instrument says is
// shown as it is, never as markup.
void appendLogLine(QTextEdit *log, const QString &line)
{
    log->append(QString());
    QTextCursor end(log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
}
} // namespace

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
        appendLogLine(ui->textEdit, line);
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::pingAnswered, this,
            [this]() { appendLogLine(ui->textEdit, tr(".ping ok.")); }, Qt::QueuedConnection);
    connect(m_push, &PushServer::seriesRefused, this, [this](qint64 len) {
        appendLogLine(ui->textEdit, tr("Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!")
                                        .arg(len)
                                        .arg(krv::kMaxPushedSeriesLen));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::strangerRefused, this, [this](const QHostAddress &peer, int refused) {
        appendLogLine(ui->textEdit, tr("Verbindung von %1 abgelehnt: nicht das KRV (%2).")
                                        .arg(peer.toString(), m_push->instrument().toString())
                                        + (refused > 1 ? tr(" %1 Verbindungen abgelehnt.").arg(refused) : QString()));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::connectionsLimited, this, [this](int limit, int idleSeconds) {
        appendLogLine(ui->textEdit, tr("Zu viele Verbindungen von vask KRV: höchstens %1 gleichzeitig, "
                                       "eine ohne Nachricht seit %2 s wird geschlossen.")
                                        .arg(limit)
                                        .arg(idleSeconds));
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

    const QString refused = krv::remoteFolderRefusal(put_filePath);
    if (!refused.isEmpty()) {
        m_remote = false;
        appendLogLine(ui->textEdit, refused);
        statusBar()->showMessage(refused);
        return;
    }
    m_push->setFolder(put_filePath);
    if (!m_push->start(quint16(m_echoServerport))) {
        m_remote = false;
        const QString text = krv::pushPortTakenText(quint16(m_echoServerport));
        appendLogLine(ui->textEdit, text);
        statusBar()->showMessage(text);
        return;
    }

    // The lamp lights once the instrument has answered the command.
    ui->textEdit->clear();
    appendLogLine(ui->textEdit, tr("Server ist bereit."));
    sendRemoteCommand();
}

void MainWindow::sendRemoteCommand()
{
    // The address announced is this PC's own address on the connection that
    // carries the command, so it is on the network that reaches the
    // instrument. The instrument is the peer of that connection, and it may
    // push once it has answered; nobody pushes before that.
    krv::setRequest(m_iphdr, krv::CMD_REMOTE, krv::DEV_INSTRUMENT, IP_VALUE_ON);
    LinkOperation *op = krv::requestRemoteMode(m_link, m_ip_addr, m_push,
                                               [this](const QString &pcAddress, const ipheader_t &hdr,
                                                      const QByteArray &payload) {
        ui->label_pcip->setText(pcAddress);
        // The header and its payload persist together: the next request that
        // sends the length field also sends the characters it announces.
        m_iphdr = hdr;
        qstrncpy(m_payload, payload.constData(), sizeof m_payload);
    });
    m_remoteCommand = op;
    connect(op, &LinkOperation::finished, this, [this, op]() {
        if (m_remoteCommand == op)
            m_remoteCommand = nullptr;
        const DeviceLink::Result &r = op->result();
        if (r.failure == DeviceLink::Failure::Cancelled)
            return;
        if (!m_remote || !m_push->isListening()) {
            m_push->forgetInstrument();   // switched off meanwhile
            return;
        }
        if (r.answered) {
            m_push->confirmInstrument();
            ui->labelRemoteOn->setPixmap(pixmapOn);
            return;
        }
        // Not answered: the instrument may not know this PC, so nobody may
        // push and remote mode is off again.
        QString text;
        if (!r.peer.isNull()) {
            text = krv::remoteUnansweredText(op->host());
        } else {
            // No connection: show the address the instrument would have been told.
            QString pcAddress;
            const QHostAddress loopback(QHostAddress::LocalHost);
            for (const QHostAddress &a : QNetworkInterface::allAddresses())
                if (a.protocol() == QAbstractSocket::IPv4Protocol && a != loopback)
                    pcAddress = a.toString();
            ui->label_pcip->setText(pcAddress);
            text = noConnectionText(op->host()) + tr(" Adresse des PC: %1").arg(pcAddress.isEmpty() ? tr("keine") : pcAddress);
        }
        m_remote = false;
        stopRemote();
        appendLogLine(ui->textEdit, text);
        statusBar()->showMessage(text);
    });
}

void MainWindow::stopRemote()
{
    qDebug() << "IPserver close";
    if (m_remoteCommand)
        m_remoteCommand->cancel();
    ui->labelRemoteOn->setPixmap(pixmapOff);
    // The lines of the saved files stay readable; a separator marks the end.
    if (m_push->isListening())
        appendLogLine(ui->textEdit, tr("Fernzugang beendet"));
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
    bool told = false;
    if (parsed) {
        qDebug() << "Client one serie ok.";
        if (pushMayShowSeriesTab() || ui->tabWidget->currentWidget() == ui->tab_serie) {
            ui->tabWidget->setCurrentWidget(ui->tab_serie);
        } else {
            // A dialog is open or the operator types on another tab: the
            // series is taken over and shown there, the tab stays.
            markSeriesTab(m_unseenPushed + 1);
            statusBar()->showMessage(tr("Neue Serie von vask KRV empfangen: siehe Tab Serie."));
            told = true;
        }
    }
    const QString line = krv::pushedSeriesLogLine(saved, path, QTime::currentTime());
    appendLogLine(ui->textEdit, line);
    if (saved == PushServer::Saved::Written) {
        if (!told && QApplication::activeModalWidget())
            statusBar()->showMessage(tr("Neue Serie von vask KRV empfangen: siehe Tab Serie."));
        return;
    }
    // Stays until the next series is saved.
    statusBar()->showMessage(line);
}

bool MainWindow::pushMayShowSeriesTab() const
{
    // A tab switched under an open dialog would take the dialog's result
    // elsewhere; one switched while a field has the keyboard loses keys.
    if (QApplication::activeModalWidget())
        return false;
    QWidget *focus = focusWidget();
    QWidget *page = ui->tabWidget->currentWidget();
    if (!focus || !page || page == ui->tab_serie || !page->isAncestorOf(focus))
        return true;
    if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        return text->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return text->isReadOnly();
    return !(qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus)
             || qobject_cast<QComboBox *>(focus));
}

void MainWindow::markSeriesTab(int unseen)
{
    const int index = ui->tabWidget->indexOf(ui->tab_serie);
    if (m_unseenPushed == 0)
        m_seriesTabTitle = ui->tabWidget->tabText(index);
    m_unseenPushed = unseen;
    ui->tabWidget->setTabText(index, unseen > 0 ? QStringLiteral("%1 (%2)").arg(m_seriesTabTitle).arg(unseen)
                                                : m_seriesTabTitle);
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
