/*
 * Drives the remote tab, where the instrument pushes series to this PC. attach finds the tab's
 * lamp, address label, folder label and log, and connects the push server's signals as queued
 * connections. switchPressed turns remote mode on in steps: it checks the folder, starts the
 * server on m_port and emits commandWanted. sendCommand then asks the instrument for remote mode;
 * only an answer confirms the instrument to the server and lights the lamp. stop, switchOff and
 * instrumentDisconnected turn it off again. Pushed series are passed on through seriesPushed and
 * logged.
 */
#include "remotepanel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QLabel>
#include <QNetworkInterface>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>

#include "pagehost.h"
#include "pushreceiver.h"
#include "receivetask.h"

// attach must run before any other method, since they all use the widgets and server it stores.
RemotePanel::RemotePanel(PageHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , pixmapOn(QStringLiteral(":/images/kugelbirne_on.png"))
    , pixmapOff(QStringLiteral(":/images/kugelbirne_off.png"))
{
}

void RemotePanel::attach(QWidget *tab, PushServer *push, quint16 port)
{
    m_push = push;
    m_port = port;
    m_lamp = tab->findChild<QLabel *>(QStringLiteral("labelRemoteOn"));
    m_pcAddress = tab->findChild<QLabel *>(QStringLiteral("label_pcip"));
    m_folderLabel = tab->findChild<QLabel *>(QStringLiteral("label_path"));
    m_log = tab->findChild<QTextEdit *>(QStringLiteral("textEdit"));
    // The assertion only acts in debug builds; in a release build a missing widget is a null
    // pointer.
    Q_ASSERT(m_lamp && m_pcAddress && m_folderLabel && m_log);
    m_log->clear();
    m_log->append(QCoreApplication::translate("MainWindow", "Remote Verbindung"));
    m_lamp->setPixmap(pixmapOff);

    // Queued: the panel reacts once the socket handler has returned.
    // What the instrument says is shown as plain text, in the operator's words.
    connect(m_push, &PushServer::textShown, this, [this](const QString &text) {
        // The length is parsed for every text, but it is shown only for lines that start with
        // "serie len".
        const qint64 announced = krv::announcedLength(text.toUtf8());
        appendLog(text.startsWith(QLatin1String("serie len"))
                      ? QCoreApplication::translate("MainWindow", "Serie angekündigt: %1 Bytes").arg(announced)
                      : QCoreApplication::translate("MainWindow", "vask KRV meldet sich: %1").arg(text));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::pingAnswered, this, [this]() {
        appendLog(QCoreApplication::translate("MainWindow", ".ping ok."));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::seriesRefused, this, [this](qint64 len) {
        appendLog(QCoreApplication::translate("MainWindow",
                                              "Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!")
                      .arg(len)
                      .arg(krv::kMaxPushedSeriesLen));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::strangerRefused, this, [this](const QHostAddress &peer, int refused) {
        // The count of refused connections is added only when it is above one.
        appendLog(QCoreApplication::translate("MainWindow", "Verbindung von %1 abgelehnt: nicht das KRV (%2).")
                      .arg(peer.toString(), m_push->instrument().toString())
                  + (refused > 1 ? QCoreApplication::translate("MainWindow", " %1 Verbindungen abgelehnt.").arg(refused)
                                 : QString()));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::connectionsLimited, this, [this](int limit, int idleSeconds) {
        appendLog(QCoreApplication::translate("MainWindow",
                                              "Zu viele Verbindungen von vask KRV: höchstens %1 gleichzeitig, "
                                              "eine ohne Nachricht seit %2 s wird geschlossen.")
                      .arg(limit)
                      .arg(idleSeconds));
    }, Qt::QueuedConnection);
    connect(m_push, &PushServer::instrumentConnected, this, &RemotePanel::instrumentConnected, Qt::QueuedConnection);
    connect(m_push, &PushServer::seriesReceived, this, &RemotePanel::takePushedSeries, Qt::QueuedConnection);
    connect(m_push, &PushServer::instrumentDisconnected, this, &RemotePanel::instrumentDisconnected,
            Qt::QueuedConnection);
}

// Only the stored path and its label change here; the push server gets the folder at the next
// switch-on.
void RemotePanel::setFolder(const QString &dir)
{
    put_filePath = dir;
    m_folderLabel->setText(put_filePath);
}

void RemotePanel::appendLog(const QString &line)
{
    // A line of the remote log, taken as plain text: what the instrument says
    // is shown as it is, never as markup.
    m_log->append(QString());
    // QTextEdit::append would take text that looks like markup as rich text, so an empty paragraph
    // is appended and the line is inserted at its end through a cursor, which inserts plain text.
    QTextCursor end(m_log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
}

void RemotePanel::switchPressed()
{
    // Only switching on is refused during an update; switching off always goes through.
    if (!m_remote && m_host->instrumentUpdating()) {
        // The instrument is being updated: it cannot push meanwhile.
        m_host->refuseWhileBusy(QCoreApplication::translate("MainWindow", "Das Firmware-Update"));
        return;
    }
    m_remote = !m_remote;
    qDebug().noquote() << "Set remote " << (m_remote ? "on" : "off");
    if (!m_remote) {
        stop();
        return;
    }

    // A folder the check refuses leaves remote mode off, and the reason goes to both the log and
    // the status bar.
    const QString refused = krv::remoteFolderRefusal(put_filePath);
    if (!refused.isEmpty()) {
        m_remote = false;
        appendLog(refused);
        m_host->showStatus(refused);
        return;
    }
    m_push->setFolder(put_filePath);
    // If the port cannot be opened, for example because it is already in use, m_remote is reset so
    // the next press tries to switch on again.
    if (!m_push->start(m_port)) {
        m_remote = false;
        const QString text = krv::pushPortTakenText(m_port);
        appendLog(text);
        m_host->showStatus(text);
        return;
    }

    // The lamp lights once the instrument has answered the command.
    m_log->clear();
    appendLog(QCoreApplication::translate("MainWindow", "Server ist bereit."));
    // The lamp stays off here; it is lit in sendCommand's finished handler once the instrument has
    // answered.
    emit commandWanted();
}

void RemotePanel::sendCommand()
{
    // The address announced is this PC's own address on the connection that
    // carries the command, so it is on the network that reaches the
    // instrument. The instrument is the peer of that connection, and it may
    // push once it has answered; nobody pushes before that.
    LinkOperation *op = krv::requestRemoteMode(m_host->link(), m_host->instrumentAddress(), m_push,
                                               [this](const QString &pcAddress, const ipheader_t &hdr,
                                                      const QByteArray &payload) {
        m_pcAddress->setText(pcAddress);
        emit commandFrameSent(hdr, payload);
    });
    // The running command is kept so that stop can cancel it and instrumentBack does not start a
    // second one.
    m_remoteCommand = op;
    connect(op, &LinkOperation::finished, this, [this, op]() {
        // A newer command may have replaced this one; only the current one clears the pointer.
        if (m_remoteCommand == op)
            m_remoteCommand = nullptr;
        const DeviceLink::Result &r = op->result();
        // A cancelled command comes from stop, which has already reset the lamp and the server.
        if (r.failure == DeviceLink::Failure::Cancelled)
            return;
        // Remote mode was switched off, or the server stopped, while the command was on its way.
        if (!m_remote || !m_push->isListening()) {
            m_push->forgetInstrument();   // switched off meanwhile
            return;
        }
        if (r.answered) {
            m_push->confirmInstrument();
            m_lamp->setPixmap(pixmapOn);
            return;
        }
        // Not answered: the instrument may not know this PC, so nobody may
        // push and remote mode is off again.
        QString text;
        // A non-null peer means the connection was made but no answer came; a null peer means
        // there was no connection at all.
        if (!r.peer.isNull()) {
            text = krv::remoteUnansweredText(op->host());
        } else {
            // No connection: show the address the instrument would have been told.
            QString pcAddress;
            const QHostAddress loopback(QHostAddress::LocalHost);
            // The loop keeps the last non-loopback IPv4 address, so with two network cards the
            // later address listed is shown.
            for (const QHostAddress &a : QNetworkInterface::allAddresses())
                if (a.protocol() == QAbstractSocket::IPv4Protocol && a != loopback)
                    pcAddress = a.toString();
            m_pcAddress->setText(pcAddress);
            const QString shown = pcAddress.isEmpty() ? QCoreApplication::translate("MainWindow", "keine") : pcAddress;
            text = krv::noConnectionText(op->host())
                   + QCoreApplication::translate("MainWindow", " Adresse des PC: %1").arg(shown);
        }
        // m_remote is cleared before stop, so switching on again starts from the off state.
        m_remote = false;
        stop();
        appendLog(text);
        m_host->showStatus(text);
    });
}

void RemotePanel::stop()
{
    qDebug() << "IPserver close";
    // The finished handler of the cancelled command clears m_remoteCommand if it is still the
    // current one.
    if (m_remoteCommand)
        m_remoteCommand->cancel();
    m_lamp->setPixmap(pixmapOff);
    // The lines of the saved files stay readable; a separator marks the end.
    if (m_push->isListening())
        appendLog(QCoreApplication::translate("MainWindow", "Fernzugang beendet"));
    m_push->stop();
}

void RemotePanel::switchOff()
{
    // Safe to call in any state: it only resets the flag if it was set, and stop logs the end line
    // only while the server listens.
    if (m_remote) {
        m_remote = false;
        qDebug().noquote() << "Set remote off";
    }
    stop();
}

void RemotePanel::instrumentConnected()
{
    qDebug() << "Server connected with the instrument";
}

void RemotePanel::instrumentDisconnected()
{
    qDebug() << "Server disconnected..";
    // Remote mode ends when the instrument closes its connection, but only if it was still on.
    if (m_remote) {
        m_remote = false;
        qDebug().noquote() << "Set remote off";
        stop();
    }
}

void RemotePanel::showLost()
{
    // Only the lamp goes out; remote mode and the server stay as they are, so that instrumentBack
    // can ask again.
    m_lamp->setPixmap(pixmapOff);
}

void RemotePanel::instrumentBack()
{
    // The command is sent again only if remote mode is still on, the server still listens and no
    // command is running.
    if (m_remote && m_push->isListening() && !m_remoteCommand)
        emit commandWanted();
}

void RemotePanel::takePushedSeries(const krv::OneSerieDocument &document, PushServer::Saved saved,
                                   const QString &path)
{
    // The document is handed on first, whatever became of the file.
    emit seriesPushed(document);
    const QString line = krv::pushedSeriesLogLine(saved, path, QTime::currentTime());
    appendLog(line);
    // A series written as planned only goes to the log; any other outcome also stays in the status
    // bar.
    if (saved == PushServer::Saved::Written)
        return;
    // Stays until the next series is saved.
    m_host->showStatus(line);
}

void RemotePanel::folderPressed()
{
    const QString dir = QFileDialog::getExistingDirectory(m_folderLabel->window(),
                                                          QCoreApplication::translate("MainWindow", "Choose Directory"),
                                                          put_filePath,
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty result means the dialog was cancelled.
    if (dir.isEmpty())
        return;  // cancelled: the remote directory stays
    put_filePath = dir;
    // Unlike setFolder, this passes the folder to the push server at once, even while it is
    // running.
    m_push->setFolder(put_filePath);
    qDebug().noquote() << "choose path:" << put_filePath;
    m_folderLabel->setText(put_filePath);
}
