/*
 * Plays the instrument's side of a TFTP firmware update: it serves write requests only and keeps
 * each received file as an image under its name. start() binds the request port. Each valid octet
 * write request gets a Transfer with its own UDP socket on a fresh port and an idle timer, and
 * block 0 is acknowledged from that socket. DATA blocks are appended in order and acknowledged
 * through acknowledge(), where the configured Fault changes or withholds acknowledgements; a block
 * shorter than the TFTP block size ends the image. Transfers end through finish(), which releases
 * them from the event loop, and every third stored image restarts the attached KrvSimulator.
 */
#include "krvtftpserver.h"

#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

#include "firmware.h"
#include "krvsimulator.h"
#include "tftp.h"

// One write transfer, from its request until release; lastAcked starts at 0 because the write
// request is acknowledged as block 0.
struct KrvTftpServer::Transfer {
    int index = 0;                 // write request number
    QUdpSocket *socket = nullptr;  // the transfer port
    QHostAddress peer;
    quint16 peerPort = 0;
    QByteArray name;
    QByteArray data;
    quint16 lastAcked = 0;
    bool lostDone = false;         // LostAck has dropped its one acknowledgement
    bool stored = false;           // the last block has arrived
    bool ended = false;
    // Single-shot; restarted with m_idleMs on each accepted block and with m_dallyMs after the
    // last one, and its timeout finishes the transfer.
    QTimer *idle = nullptr;
    // Created by the first StrangerAck and kept for the transfer; it sends acknowledgements from a
    // port the client was never told about.
    QUdpSocket *stranger = nullptr;
};

KrvTftpServer::KrvTftpServer(QObject *parent) : QObject(parent) {}

KrvTftpServer::~KrvTftpServer()
{
    stop();
}

void KrvTftpServer::setAddress(const QHostAddress &address) { m_address = address; }
void KrvTftpServer::setPort(quint16 port) { m_port = port; }
// Dally may be zero, while the idle time is at least 1 ms.
void KrvTftpServer::setDallyMs(int ms) { m_dallyMs = std::max(0, ms); }
void KrvTftpServer::setIdleMs(int ms) { m_idleMs = std::max(1, ms); }

void KrvTftpServer::setFault(Fault kind, int block, int transfer)
{
    m_fault = kind;
    m_faultBlock = block;
    m_faultTransfer = transfer;
}

void KrvTftpServer::setErrorPacket(int code, const QByteArray &message)
{
    m_errorCode = code;
    m_errorMessage = message;
}

void KrvTftpServer::setKeepOldVersion(bool on) { m_keepOldVersion = on; }

void KrvTftpServer::setRestartTarget(KrvSimulator *sim, int downMs, int newVersion)
{
    m_restartSim = sim;
    m_restartDownMs = downMs;
    m_restartVersion = newVersion;
}

bool KrvTftpServer::start()
{
    // A second start() while bound keeps the existing socket and port.
    if (m_socket)
        return true;
    m_socket = new QUdpSocket(this);
    // The simulator stands for another machine: the proxy settings of the
    // process it runs in are not its own.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    if (!m_socket->bind(m_address, m_port)) {
        delete m_socket;
        m_socket = nullptr;
        return false;
    }
    // With port 0 the OS picks the port, and m_port then holds the bound one for port().
    m_port = m_socket->localPort();
    connect(m_socket, &QUdpSocket::readyRead, this, &KrvTftpServer::onRequest);
    return true;
}

void KrvTftpServer::stop()
{
    // Transfers are deleted at once here; a release still queued by finish() then no longer finds
    // them in m_transfers and does nothing.
    for (Transfer *t : std::as_const(m_transfers)) {
        delete t->socket;
        delete t->stranger;
        delete t->idle;
        delete t;
    }
    m_transfers.clear();
    delete m_socket;
    m_socket = nullptr;
}

quint16 KrvTftpServer::port() const { return m_port; }

void KrvTftpServer::clear()
{
    m_images.clear();
    m_storedNames.clear();
    m_requestedNames.clear();
    m_blocks.clear();
    m_errors.clear();
    m_datagrams = 0;
}

// Silent holds for the given block and every later one, DoubleAck for every block, the other kinds
// only for block m_faultBlock. A negative m_faultTransfer covers every transfer, otherwise only
// the one with that write request number.
bool KrvTftpServer::faultAt(const Transfer *t, Fault kind, quint16 block) const
{
    if (m_fault != kind)
        return false;
    if (m_faultTransfer >= 0 && t->index != m_faultTransfer)
        return false;
    if (kind == Fault::Silent)
        return block >= m_faultBlock;
    if (kind == Fault::DoubleAck)
        return true;
    return block == m_faultBlock;
}

void KrvTftpServer::onRequest()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        QHostAddress from;
        quint16 fromPort = 0;
        QByteArray d(int(m_socket->pendingDatagramSize()), '\0');
        const qint64 n = m_socket->readDatagram(d.data(), d.size(), &from, &fromPort);
        if (n < 0)
            continue;
        d.truncate(int(n));
        ++m_datagrams;
        const krv::TftpPacket p = krv::parseTftp(d);
        // Error packets on the request port are recorded, never answered.
        if (p.opcode == krv::TFTP_ERROR) {
            m_errors.append(d);
            continue;
        }
        if (p.opcode != krv::TFTP_WRQ || !p.valid)
            continue;   // only writes are served; anything else is dropped

        auto *t = new Transfer;
        t->index = m_writeCount++;
        t->peer = from;
        t->peerPort = fromPort;
        t->name = p.fileName;
        // Bound to port 0, so each transfer answers from its own port, and the client must send
        // its data there.
        t->socket = new QUdpSocket;
        t->socket->setProxy(QNetworkProxy::NoProxy);
        t->socket->bind(m_address, 0);
        t->idle = new QTimer;
        t->idle->setSingleShot(true);
        m_transfers.append(t);
        m_requestedNames.append(p.fileName);
        m_blocks.append(QList<quint16>());
        connect(t->socket, &QUdpSocket::readyRead, this, [this, t]() { onTransferDatagram(t); });
        connect(t->idle, &QTimer::timeout, this, [this, t]() { finish(t); });
        t->idle->start(m_idleMs);
        emit writeRequested(p.fileName);

        // The mode is compared case-insensitively. A transfer in any other mode has already been
        // counted and reported through writeRequested, but it gets error 0 instead of an
        // acknowledgement.
        if (p.mode.toLower() != "octet") {
            t->socket->writeDatagram(krv::tftpError(0, "Only octet mode"), t->peer, t->peerPort);
            finish(t);
            continue;
        }
        acknowledge(t, 0);
    }
}

void KrvTftpServer::acknowledge(Transfer *t, quint16 block)
{
    const auto send = [t](const QByteArray &d) { t->socket->writeDatagram(d, t->peer, t->peerPort); };
    // The error replaces the acknowledgement and ends the transfer: code and message from
    // setErrorPacket when the code is 0 or more, otherwise code 2 for the write request (block 0)
    // and 3 for a data block.
    if (faultAt(t, Fault::ErrorPacket, block)) {
        if (m_errorCode >= 0)
            send(krv::tftpError(quint16(m_errorCode), m_errorMessage));
        else
            send(block == 0 ? krv::tftpError(2, "Access violation")
                            : krv::tftpError(3, "Disk full or allocation exceeded"));
        finish(t);
        return;
    }
    if (faultAt(t, Fault::Silent, block))
        return;
    // Only one acknowledgement per transfer is dropped; the client's repeat of that block matches
    // lastAcked in onTransferDatagram and is then acknowledged.
    if (faultAt(t, Fault::LostAck, block) && !t->lostDone) {
        t->lostDone = true;
        return;
    }
    // Example for block 4: acknowledgements 5 and 3 go out before the proper 4; for block 0 only 1
    // precedes it.
    if (faultAt(t, Fault::OutOfOrderAck, block)) {
        send(krv::tftpAck(quint16(block + 1)));
        if (block > 0)
            send(krv::tftpAck(quint16(block - 1)));
    }
    // Whatever the client sends back to the stray port is counted and recorded with the errors;
    // the proper acknowledgement still follows.
    if (faultAt(t, Fault::StrangerAck, block)) {
        if (!t->stranger) {
            t->stranger = new QUdpSocket;
            t->stranger->setProxy(QNetworkProxy::NoProxy);
            t->stranger->bind(m_address, 0);
            connect(t->stranger, &QUdpSocket::readyRead, this, [this, t]() {
                while (t->stranger->hasPendingDatagrams()) {
                    QByteArray d(int(t->stranger->pendingDatagramSize()), '\0');
                    const qint64 n = t->stranger->readDatagram(d.data(), d.size());
                    if (n >= 0) {
                        ++m_datagrams;
                        m_errors.append(d.left(int(n)));
                    }
                }
            });
        }
        t->stranger->writeDatagram(krv::tftpAck(block), t->peer, t->peerPort);
    }
    send(krv::tftpAck(block));
    if (faultAt(t, Fault::DoubleAck, block))
        send(krv::tftpAck(block));
}

void KrvTftpServer::onTransferDatagram(Transfer *t)
{
    while (t->socket->hasPendingDatagrams()) {
        QHostAddress from;
        quint16 fromPort = 0;
        QByteArray d(int(t->socket->pendingDatagramSize()), '\0');
        const qint64 n = t->socket->readDatagram(d.data(), d.size(), &from, &fromPort);
        if (n < 0)
            continue;
        d.truncate(int(n));
        ++m_datagrams;
        // A finished transfer still counts datagrams but ignores them until it is released.
        if (t->ended)
            continue;
        // A datagram from another address or port gets error 5, and the transfer goes on.
        if (!(from.isEqual(t->peer) && fromPort == t->peerPort)) {
            t->socket->writeDatagram(krv::tftpError(5, "Unknown transfer ID"), from, fromPort);
            continue;
        }
        const krv::TftpPacket p = krv::parseTftp(d);
        if (p.opcode == krv::TFTP_ERROR) {
            m_errors.append(d);
            finish(t);
            return;
        }
        if (p.opcode != krv::TFTP_DATA || !p.valid)
            continue;
        // Every valid DATA block number is recorded, repeats and out-of-order ones included.
        m_blocks[t->index].append(p.block);
        if (p.block == t->lastAcked) {
            acknowledge(t, p.block);   // our acknowledgement was lost: say it again
            continue;
        }
        // After the last block only repeats are answered. The expected number is computed in
        // quint16, so 0 follows 65535.
        if (t->stored || p.block != quint16(t->lastAcked + 1))
            continue;                  // out of order: the client must not do that
        // An oversized block ends the transfer with error 4, and nothing is stored.
        if (p.data.size() > krv::kTftpBlockSize) {
            t->socket->writeDatagram(krv::tftpError(4, "Illegal TFTP operation"), t->peer, t->peerPort);
            finish(t);
            return;
        }
        t->data += p.data;
        t->lastAcked = p.block;
        t->idle->start(m_idleMs);
        // A full block means more follows, so an image whose size is a multiple of the block size
        // ends with an empty block.
        const bool last = p.data.size() < krv::kTftpBlockSize;
        acknowledge(t, p.block);
        // An ErrorPacket fault may have finished the transfer inside acknowledge(); the image is
        // then not stored.
        if (t->ended)
            return;
        if (last) {
            t->stored = true;
            m_images.insert(t->name, t->data);
            m_storedNames.append(t->name);
            emit imageStored(t->name, t->data);
            // Keep the port a while to acknowledge a repeated last block.
            t->idle->start(m_dallyMs);
            // Counts images stored since the last clear(): the third, sixth and so on emit
            // updateComplete and restart the instrument.
            if (m_storedNames.size() % 3 == 0) {
                emit updateComplete();
                restartInstrument();
            }
            return;
        }
    }
}

void KrvTftpServer::finish(Transfer *t)
{
    // Released from the event loop: the caller may still be looking at t.
    t->ended = true;
    // The contains check skips a transfer that stop() has already deleted or that an earlier
    // finish() has released.
    QTimer::singleShot(0, this, [this, t]() {
        if (m_transfers.contains(t))
            release(t);
    });
}

void KrvTftpServer::release(Transfer *t)
{
    m_transfers.removeOne(t);
    // Disconnecting first keeps queued readyRead or timeout signals from reaching lambdas that
    // capture t, which is deleted here while the Qt objects go later.
    t->socket->disconnect(this);
    t->socket->deleteLater();
    if (t->stranger)
        t->stranger->deleteLater();
    t->idle->disconnect(this);
    t->idle->deleteLater();
    delete t;
}

void KrvTftpServer::restartInstrument()
{
    if (!m_restartSim)
        return;
    if (m_keepOldVersion) {
        m_restartSim->restart(m_restartDownMs, -1);
        return;
    }
    int version = m_restartVersion;
    // With no version given, it comes from the most recently stored IMAGE_FW1 image name. If there
    // is none it stays negative, and restart() then keeps the reported version.
    if (version < 0) {
        for (auto it = m_storedNames.crbegin(); it != m_storedNames.crend(); ++it) {
            if (krv::imageNumberForPath(*it) == krv::IMAGE_FW1) {
                version = krv::versionFromBaseName(QString::fromLatin1(*it));
                break;
            }
        }
    }
    m_restartSim->restart(m_restartDownMs, version);
}
