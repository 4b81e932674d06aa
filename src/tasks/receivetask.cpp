/*
 * Runs remote mode, in which the instrument pushes series to this PC. ReceiveTask checks the
 * folder, starts a PushServer, identifies the instrument through an InfoTask, and then sends the
 * remote command that requestRemoteMode() builds. After that, each pushed series updates the
 * export info and yields a log line. This goes on until stop() or the instrument's disconnect
 * finishes the task. The krv helpers supply the texts and build the remote request frame.
 */
#include "receivetask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <QTimer>
#include <cstring>

#include "infotask.h"
#include "preferences.h"
#include "pushreceiver.h"
#include "protocol.h"
#include "seriesdoc.h"

namespace krv {

QString pushedSeriesLogLine(PushServer::Saved saved, const QString &path, const QTime &when)
{
    // Every log line starts with the hh:mm:ss stamp; a written series names only the file, not its
    // folder.
    const QString stamp = when.toString(QStringLiteral("hh:mm:ss"));
    if (saved == PushServer::Saved::Written)
        return QCoreApplication::translate("MainWindow", "%1 gespeichert: %2").arg(stamp, QFileInfo(path).fileName());
    QString reason;
    switch (saved) {
    case PushServer::Saved::Unreadable:
        reason = QCoreApplication::translate("MainWindow", "Serie nicht lesbar: keine Datei geschrieben!");
        break;
    case PushServer::Saved::NoFolder:
        reason = QCoreApplication::translate("MainWindow",
                                             "Kein Remote Verzeichnis gewählt: Serie angezeigt, aber nicht gespeichert!");
        break;
    // Any other saved value gets the folder part of path, in native separators.
    default:
        reason = QCoreApplication::translate("MainWindow", "Serie konnte nicht in %1 gespeichert werden!")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).path()));
        break;
    }
    return QCoreApplication::translate("MainWindow", "%1 NICHT gespeichert: %2").arg(stamp, reason);
}

QString remoteFolderRefusal(const QString &folder)
{
    // Every pushed series must land somewhere: no folder, no remote mode.
    if (!folder.isEmpty() && folder == defaultRemoteFolder())
        QDir().mkpath(folder);
    const QFileInfo info(folder);
    if (!folder.isEmpty() && info.isDir() && info.isWritable())
        return QString();
    return QCoreApplication::translate("MainWindow", "Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.")
        .arg(QDir::toNativeSeparators(folder));
}

QString pushPortTakenText(quint16 port)
{
    return QCoreApplication::translate("MainWindow", "Fernzugang nicht möglich: Port %1 ist belegt.").arg(port);
}

QString announcedPcAddress(const QHostAddress &local)
{
    bool v4 = false;
    // An IPv4-mapped IPv6 local address converts, so the instrument is told the plain dotted IPv4
    // form; any other address is given as it is.
    const quint32 ip4 = local.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : local.toString();
}

LinkOperation *requestRemoteMode(DeviceLink *link, const QString &host, PushServer *push,
                                 const RemoteFrameSeen &built)
{
    // The previous instrument is forgotten before the request, so a peer from an earlier request
    // is no longer expected.
    push->forgetInstrument();
    ipheader_t hdr{};
    setRequest(hdr, CMD_REMOTE, DEV_INSTRUMENT, IP_VALUE_ON);
    LinkOperation *op = link->exchange(host, hdr, QByteArray());
    QPointer<PushServer> server = push;
    // The payload is built only when the link knows both ends, since it must name the local
    // address the instrument will reach; the server is held by QPointer, so a deleted server is
    // skipped.
    op->setFrameBuilder([server, built](const QHostAddress &local, const QHostAddress &peer, ipheader_t &h,
                                        QByteArray &payload) {
        const QString pcAddress = announcedPcAddress(local);
        char buffer[kPayloadBufSize];
        buildRemoteRequest(pcAddress.toLatin1(), h, buffer);
        // A QByteArray built from a char pointer stops at the first NUL, so the payload is the
        // text buildRemoteRequest wrote into buffer.
        payload = QByteArray(buffer);
        if (built)
            built(pcAddress, h, payload);
        if (server)
            server->expectInstrument(peer);
    });
    return op;
}

QString remoteUnansweredText(const QString &host)
{
    return QCoreApplication::translate("MainWindow", "Fernzugang nicht eingeschaltet: vask KRV (%1) hat nicht geantwortet.")
        .arg(host);
}

} // namespace krv

ReceiveTask::ReceiveTask(DeviceLink *link, const QString &host, const QString &folder, quint16 pushPort,
                         QObject *parent)
    : InstrumentTask(parent), m_link(link), m_host(host), m_folder(folder), m_port(pushPort),
      m_block(std::make_unique<sSerieBlock>())
{
    // The block is zeroed once here, and storeOneSerie then works on this same block for every
    // pushed series.
    std::memset(m_block.get(), 0, sizeof(sSerieBlock));
}

ReceiveTask::~ReceiveTask() = default;

quint16 ReceiveTask::listeningPort() const
{
    // 0 until start() has created the server.
    return m_push ? m_push->port() : 0;
}

void ReceiveTask::start()
{
    const QString refused = krv::remoteFolderRefusal(m_folder);
    if (!refused.isEmpty()) {
        finish(krv::TaskOutcome::BadInput, refused);
        return;
    }
    // The server listens before the instrument is asked, so a push right after the remote command
    // has somewhere to go.
    m_push = new PushServer(this);
    m_push->setFolder(m_folder);
    // Each time the server calls it, the lambda returns the export info as it stands then, so the
    // serial and version set in identified(), and units from later series, reach the files written
    // after them.
    m_push->setExportInfoSource([this]() { return m_exportInfo; });
    if (!m_push->start(m_port)) {
        finish(krv::TaskOutcome::BadInput, krv::pushPortTakenText(m_port));
        return;
    }
    // These connections are queued, so their slots run after the server's own handling returns and
    // may come after the task finished, which takeSeries checks.
    connect(m_push, &PushServer::seriesReceived, this, &ReceiveTask::takeSeries, Qt::QueuedConnection);
    connect(m_push, &PushServer::textShown, this, &InstrumentTask::statusText, Qt::QueuedConnection);
    connect(m_push, &PushServer::instrumentDisconnected, this, [this]() {
        // As in the window: the instrument going away ends remote mode.
        m_push->stop();
        finish(krv::TaskOutcome::Unreachable, QCoreApplication::translate("MainWindow", "Fernzugang beendet"));
    }, Qt::QueuedConnection);
    emit statusText(QCoreApplication::translate("MainWindow", "Server ist bereit."));

    // The TXT files name the instrument's serial number and version, asked
    // first as the window does at start.
    auto *info = new InfoTask(m_link, m_host, this);
    m_info = info;
    connect(info, &InstrumentTask::finished, this, &ReceiveTask::identified);
    info->start();
}

void ReceiveTask::identified()
{
    // m_info is a QPointer, so a deleted InfoTask reads as null; a task already stopped ignores a
    // late identity.
    auto *info = static_cast<InfoTask *>(m_info.data());
    if (isFinished() || !info)
        return;
    if (info->outcome() != krv::TaskOutcome::Done) {
        m_push->stop();
        finish(info->outcome(), info->text());
        return;
    }
    // At most 15 bytes go into the zeroed 16-byte buffer, so it stays NUL-terminated; a 20-byte
    // serial keeps its first 15 bytes.
    char serial[16]{};
    const QByteArray s = info->serialNumber();
    std::memcpy(serial, s.constData(), size_t(std::min<qsizetype>(s.size(), 15)));
    m_exportInfo.serialNumber = krv::fieldBytes(serial);
    m_exportInfo.fwVersion = info->versionText().toUtf8();
    sendRemoteCommand();
}

void ReceiveTask::sendRemoteCommand()
{
    LinkOperation *op = krv::requestRemoteMode(m_link, m_host, m_push);
    connect(op, &LinkOperation::finished, this, [this, op]() {
        const DeviceLink::Result &r = op->result();
        if (isFinished())
            return;
        if (r.answered) {
            // The instrument knows this PC now and may push.
            m_push->confirmInstrument();
            emit ready();
            return;
        }
        // Unanswered, the instrument may not know this PC: nobody may push.
        m_push->stop();
        // A known peer means the frame went to an address but got no answer; without a peer, the
        // link's own failure decides the outcome and text.
        if (!r.peer.isNull())
            finish(krv::TaskOutcome::Unreachable, krv::remoteUnansweredText(m_host));
        else
            finish(krv::outcomeOf(r.failure), krv::linkFailureText(r.failure, m_host));
    });
}

void ReceiveTask::takeSeries(const krv::OneSerieDocument &document, PushServer::Saved saved, const QString &path)
{
    if (isFinished())
        return;
    // Units a pushed series names stay for the next ones, as on the series tab.
    const krv::SeriesReadResult r = krv::storeOneSerie(document, *m_block);
    // Units are only taken from accepted series; a refused series leaves the previous units in
    // place.
    if (r.status == krv::SeriesDocStatus::Accepted)
        r.units.applyTo(m_exportInfo.unitE, m_exportInfo.unitT, m_exportInfo.unitP);
    // m_written counts only series written to a file, not those that were shown or refused.
    if (saved == PushServer::Saved::Written)
        ++m_written;
    emit logLine(krv::pushedSeriesLogLine(saved, path, QTime::currentTime()));
}

void ReceiveTask::stop()
{
    if (isFinished())
        return;
    if (m_push)
        m_push->stop();
    // A stop by the operator counts as Done, with the same text as when the instrument goes away.
    finish(krv::TaskOutcome::Done, QCoreApplication::translate("MainWindow", "Fernzugang beendet"));
}
