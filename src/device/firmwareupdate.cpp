#include "firmwareupdate.h"

#include <QDebug>
#include <QFile>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

#include "address.h"
#include "devicelink.h"

// Lines written for each block go through their own category: switched off,
// they cost nothing (plain debug lines are formatted even when not shown).
Q_LOGGING_CATEGORY(lcTftp, "tftp")

namespace {
// Progress is reported at most this often: painting it for each of up to
// 4,097 blocks would cost more than the transfer itself. The window's paint
// after a report takes longer than a round trip on a LAN (some 4 ms), and
// the next acknowledgement waits for it: once a second keeps that under 1 %.
constexpr int kProgressIntervalMs = 1000;
// TFTP error code 0 ("not defined") with a message, for a write we abandon.
constexpr quint16 kTftpErrorNotDefined = 0;
} // namespace

FirmwareUpdate::FirmwareUpdate(DeviceLink *link, const FirmwareSettings &settings, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_settings(settings)
{
    qDebug() << "Tftp client new on port" << m_settings.serverPort;
    udpSocketClient = new QUdpSocket(this);
    // TFTP goes to the instrument directly, as the device link does.
    udpSocketClient->setProxy(QNetworkProxy::NoProxy);
    if (!udpSocketClient->bind(QHostAddress::Any, m_settings.localPort))
        qDebug() << "tftp bind failed:" << udpSocketClient->errorString();
    connect(udpSocketClient, &QUdpSocket::readyRead, this, &FirmwareUpdate::readPendingDatagrams);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &FirmwareUpdate::tick);
    m_timer->start(m_settings.tickIntervalMs);
}

FirmwareUpdate::~FirmwareUpdate()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    // The instrument must not keep a half-written image open.
    tellAbandoned();
}

void FirmwareUpdate::tellAbandoned()
{
    if (!m_tftp.isRunning())
        return;
    // To the transfer's port once the instrument has answered, else to the
    // port the write request went to.
    const krv::TftpPeer to = m_tftp.transferPeer();
    const QHostAddress address = to.port ? QHostAddress(to.address) : tftpServer;
    const quint16 port = to.port ? to.port : m_settings.serverPort;
    if (!address.isNull())
        udpSocketClient->writeDatagram(krv::tftpError(kTftpErrorNotDefined, "transfer abandoned"), address, port);
}

quint16 FirmwareUpdate::localPort() const
{
    return udpSocketClient->localPort();
}

krv::TftpPeer FirmwareUpdate::peerOf(const QHostAddress &address, quint16 port)
{
    // IPv4 senders arrive on the dual-stack socket as mapped IPv6 addresses.
    if (address != m_lastSender || m_lastSenderText.isEmpty()) {
        bool v4 = false;
        const quint32 ip4 = address.toIPv4Address(&v4);
        m_lastSenderText = v4 ? QHostAddress(ip4).toString() : address.toString();
        m_lastSender = address;
    }
    return krv::TftpPeer{m_lastSenderText, port};
}

// ---- start, stop, stages ------------------------------------------------------

void FirmwareUpdate::press(const ImageSet &set, const QString &host)
{
    if (committed())
        return;   // the instrument has all three images: the watch goes on to its verdict
    int stage = m_binUpdate;
    stopUpdate();
    // A stage kept after a failure belongs to the instrument it was reached
    // on; another instrument gets the whole set from image 1.
    if (stage > 0 && host.trimmed() != m_host)
        stage = m_binUpdate = 0;
    m_set = set;
    m_host = host.trimmed();
    tftpServer.clear();
    startUpdate(stage + 1);
    reportBusy();
}

void FirmwareUpdate::reportBusy()
{
    if (busy() != m_wasBusy) {
        m_wasBusy = busy();
        emit busyChanged(m_wasBusy);
    }
}

void FirmwareUpdate::reset()
{
    if (!busy())
        m_binUpdate = 0;
}

bool FirmwareUpdate::committed() const
{
    return put_running_flag && (m_binUpdate >= 3 || (m_binUpdate == 2 && put_finished_flag));
}

void FirmwareUpdate::cancel()
{
    // Once image 3 is acknowledged the instrument flashes and restarts
    // whatever is pressed here: the restart watch and its verdict follow.
    if (!busy() || committed())
        return;
    const int image = m_binUpdate + 1;
    const QString name = QString::fromLatin1(m_Name);
    stopUpdate();
    reportBusy();
    emit failed(Failure::Cancelled, image, name, 0, QString());
}

void FirmwareUpdate::stopUpdate()
{
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    m_resolving = false;
    tellAbandoned();
    m_tftp.abandon();
    put_running_flag = false;
    put_finished_flag = false;
    if (m_versionQuery)
        m_versionQuery->cancel();
    qDebug() << "tftp stop transfer";
}

void FirmwareUpdate::fail(Failure failure, int image, quint16 code, const QString &message)
{
    const QString name = QString::fromLatin1(m_Name);
    stopUpdate();
    reportBusy();
    emit failed(failure, image, name, code, message);
}

void FirmwareUpdate::startUpdate(int image)
{
    if (image < 1 || image > 3)
        return;
    m_Name = m_set[image - 1].name;
    if (!tftpServer.isNull()) {
        startImage(image);
        return;
    }
    // The address is resolved once per update, without blocking.
    QHostAddress literal;
    if (literal.setAddress(m_host)) {
        tftpServer = literal;
        startImage(image);
        return;
    }
    if (!krv::isValidInstrumentAddress(m_host)) {
        fail(Failure::NoAddress, image);
        return;
    }
    m_resolving = true;
    m_lookupId = QHostInfo::lookupHost(m_host, this, [this, image](const QHostInfo &info) {
        m_lookupId = -1;
        m_resolving = false;
        QHostAddress found;
        for (const QHostAddress &a : info.addresses())
            if (found.isNull() || (a.protocol() == QAbstractSocket::IPv4Protocol
                                   && found.protocol() != QAbstractSocket::IPv4Protocol))
                found = a;
        if (found.isNull()) {
            qDebug() << "tftp no address for" << m_host;
            fail(Failure::NoAddress, image);
            return;
        }
        tftpServer = found;
        startImage(image);
    });
}

void FirmwareUpdate::startImage(int image)
{
    const Image &img = m_set[image - 1];
    // The image is read and checked again before anything goes out: what is
    // sent is exactly what was checked, or nothing.
    QFile sFile(img.path);
    if (!sFile.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open the file !";
        fail(Failure::CannotRead, image);
        return;
    }
    const QByteArray bytes = sFile.read(krv::kMaxImageSize + 1);
    const bool readFailed = sFile.error() != QFileDevice::NoError;
    sFile.close();
    if (readFailed) {
        qDebug() << "Can not read the file !";
        fail(Failure::CannotRead, image);
        return;
    }
    if (krv::fingerprint(bytes) != img.fingerprint) {
        qDebug() << "tftp image changed since it was checked:" << img.path;
        fail(Failure::Changed, image);
        return;
    }
    send_file_size = bytes.size();
    qDebug() << "WRQ : the size of open file : " << send_file_size;
    m_image = bytes;
    sendWriteReqMsg(m_Name);
    m_progressShown.invalidate();
    qDebug() << "tftp Server Ip   : " << tftpServer.toString();
    qDebug() << "tftp Server Port : " << m_settings.serverPort;
    qDebug() << "filename         : " << m_Name;
    qDebug() << "filefull         : " << img.path;
}

void FirmwareUpdate::sendWriteReqMsg(const QByteArray &name)
{
    put_finished_flag = false;
    const krv::TftpStep step = m_tftp.start(name, m_image, peerOf(tftpServer, m_settings.serverPort));
    m_image.clear();   // the session holds the image now
    qint64 sent = 0;
    for (const krv::TftpDatagram &d : step.send)
        sent = udpSocketClient->writeDatagram(d.bytes, tftpServer, m_settings.serverPort);
    qDebug() << "WRQ : " << sent << "had been sent!";
    qDebug() << "WRQ : " << name << " len" << name.size() + 1;
    put_running_flag = true;
}

void FirmwareUpdate::sendDataMsg(quint16 block, const QHostAddress &peer, quint16 port)
{
    const QByteArray packet = m_tftp.dataPacket(block);
    if (packet.isEmpty())
        return;   // no transfer: nothing is built from a file that is not open
    const qint64 sent = udpSocketClient->writeDatagram(packet, peer, port);
    qCDebug(lcTftp) << "send_data.block :" << block;
    qCDebug(lcTftp) << "WRD : " << sent << " bytes had been sent!";
}

void FirmwareUpdate::askVersion()
{
    qDebug() << "Get version";
    ipheader_t hdr{};
    krv::setRequest(hdr, krv::CMD_VERSION, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
    // The instrument that was updated, whatever address is entered now.
    m_versionQuery = m_link->exchange(m_host, hdr, QByteArray());
    connect(m_versionQuery, &LinkOperation::finished, this, [this, op = m_versionQuery.data()]() {
        const DeviceLink::Result &r = op->result();
        if (put_running_flag && m_binUpdate == 4 && r.answered && r.reply.cmd == krv::CMD_VERSION) {
            m_versionReceived = true;
            m_reportedVersion = int(r.reply.lengthValue());
        }
    });
}

void FirmwareUpdate::tick()
{
    // A. From image to image, then the watch for the restart.
    if (put_running_flag && put_finished_flag) {
        switch (m_binUpdate) {
        case 0:
        case 1:
            qDebug() << "File load finished" << m_set[m_binUpdate].name << "File load next" << m_set[m_binUpdate + 1].name;
            ++m_binUpdate;
            startUpdate(m_binUpdate + 1);
            break;
        case 2:
            qDebug() << "File load finished" << m_set[2].name << "File update end";
            m_binUpdate = 3;
            break;
        case 3:
            qDebug() << "Wait on KRV..";
            m_krvResetCnt = m_settings.restartFirstQueryTicks;
            m_watchTicks = 0;
            m_versionReceived = false;
            m_binUpdate = 4;
            emit restartWatchStarted();
            break;
        case 4: {
            const int expected = m_set[0].version;
            if (m_versionReceived) {
                put_running_flag = false;
                put_finished_flag = false;
                m_binUpdate = 0;
                reportBusy();
                emit restartVerdict(m_reportedVersion == expected ? Verdict::Succeeded : Verdict::WrongVersion,
                                    m_reportedVersion, expected);
                break;
            }
            if (++m_watchTicks > m_settings.restartWatchLimitTicks) {
                put_running_flag = false;
                put_finished_flag = false;
                m_binUpdate = 0;
                if (m_versionQuery)
                    m_versionQuery->cancel();
                reportBusy();
                emit restartVerdict(Verdict::NoAnswer, 0, expected);
                break;
            }
            // One question at a time: a slow answer is not asked over.
            if (m_krvResetCnt <= 0 && (!m_versionQuery || m_versionQuery->isFinished())) {
                m_krvResetCnt = m_settings.restartQueryEveryTicks;
                askVersion();
            }
            --m_krvResetCnt;
            break;
        }
        default:
            break;
        }
    }

    // B. Resend or give up while an acknowledgement is awaited.
    if (m_tftp.isRunning())
        handleStep(m_tftp.tick());
}

// ---- datagrams -----------------------------------------------------------------

void FirmwareUpdate::readPendingDatagrams()
{
    while (udpSocketClient->hasPendingDatagrams()) {
        const qint64 size = udpSocketClient->pendingDatagramSize();
        QByteArray datagram(int(std::clamp<qint64>(size, 0, 1024)), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 n = udpSocketClient->readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
        if (n < 0)
            break;
        datagram.truncate(int(n));
        const krv::TftpStep step = m_tftp.datagram(datagram, peerOf(sender, senderPort));
        if (step.event == krv::TftpEvent::DataIgnored || step.event == krv::TftpEvent::Stranger
            || step.event == krv::TftpEvent::Idle || step.event == krv::TftpEvent::Stray)
            qDebug() << "tftp datagram ignored from" << sender.toString() << senderPort << datagram.left(4).toHex();
        handleStep(step);
    }
}

void FirmwareUpdate::sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port)
{
    if (packet.size() < 4)
        return;
    QByteArray ack = packet.left(4);
    ack[0] = 0;
    ack[1] = char(krv::TFTP_ACK);
    const qint64 sent = udpSocketClient->writeDatagram(ack, peer, port);
    qDebug().noquote() << QString::asprintf("ACK : %d bytes had been sent!\n", int(sent));
}

void FirmwareUpdate::handleStep(const krv::TftpStep &step)
{
    for (const krv::TftpDatagram &d : step.send)
        udpSocketClient->writeDatagram(d.bytes, QHostAddress(d.to.address), d.to.port);
    if (step.dataDue)
        sendDataMsg(step.dataBlock, QHostAddress(step.dataPeer.address), step.dataPeer.port);
    const int image = m_binUpdate + 1;
    switch (step.event) {
    case krv::TftpEvent::BlockSent:
        qCDebug(lcTftp) << "OPCODE_ACK";
        if (step.dataBlock == 1 || !m_progressShown.isValid() || m_progressShown.elapsed() >= kProgressIntervalMs) {
            m_progressShown.start();
            emit imageProgress(image, m_tftp.bytesSent(), send_file_size);
        }
        break;
    case krv::TftpEvent::Complete:
        qDebug() << "OPCODE_ACK";
        put_finished_flag = true;
        emit imageComplete(image);
        break;
    case krv::TftpEvent::ServerError:
        qDebug() << "tftp ERROR" << step.errorCode << step.errorMessage;
        fail(Failure::ServerError, image, step.errorCode, krv::tftpErrorText(step.errorMessage));
        break;
    case krv::TftpEvent::Unknown:
        qDebug() << "OPCODE_UNKNOWN";
        emit unknownOpcode();
        break;
    case krv::TftpEvent::Resent:
        qDebug() << "tftp resend block" << m_tftp.lastSent();
        break;
    case krv::TftpEvent::TimedOut:
        qDebug() << "Timeout";
        fail(Failure::TimedOut, image);
        break;
    default:
        break;
    }
}
