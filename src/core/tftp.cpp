/*
 * Builds and reads TFTP datagrams with big-endian numbers, and runs the write side of one
 * transfer. `start` records the image and the server and returns the write request. `datagram` and
 * `tick` then act on the shared state: run state, transfer peer, last block sent and tick count.
 * Each returns a `TftpStep` telling the caller what to send. DATA packets are only named by block
 * in a step, and the caller builds them with `dataPacket`.
 */
#include "tftp.h"

#include <QtEndian>

namespace krv {

namespace {

// High byte first, so 0x0102 appends the bytes 0x01, 0x02.
void appendNumber(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8)).append(char(v & 0xff));
}

quint16 numberAt(const QByteArray &b, qsizetype at)
{
    // Reads two bytes from `at`, so callers check the datagram size first.
    return qFromBigEndian<quint16>(b.constData() + at);
}

} // namespace

QByteArray tftpWriteRequest(const QByteArray &fileName)
{
    QByteArray b;
    // The 9 bytes are the two-byte opcode, the two terminating zeros and the five letters of
    // "octet".
    b.reserve(fileName.size() + 9);
    appendNumber(b, TFTP_WRQ);
    b.append(fileName).append('\0').append("octet").append('\0');
    return b;
}

QByteArray tftpData(quint16 block, const QByteArray &data)
{
    QByteArray b;
    b.reserve(4 + data.size());
    appendNumber(b, TFTP_DATA);
    appendNumber(b, block);
    b.append(data);
    return b;
}

QByteArray tftpAck(quint16 block)
{
    QByteArray b;
    appendNumber(b, TFTP_ACK);
    appendNumber(b, block);
    return b;
}

QByteArray tftpError(quint16 code, const QByteArray &message)
{
    QByteArray b;
    appendNumber(b, TFTP_ERROR);
    appendNumber(b, code);
    b.append(message).append('\0');
    return b;
}

TftpPacket parseTftp(const QByteArray &d)
{
    TftpPacket p;
    if (d.size() < 2)
        return p;
    p.opcode = numberAt(d, 0);
    switch (p.opcode) {
    case TFTP_RRQ:
    case TFTP_WRQ: {
        const qsizetype nameEnd = d.indexOf('\0', 2);
        // The mode is searched for only past a found name terminator. A request missing either
        // zero stays invalid.
        const qsizetype modeEnd = nameEnd < 0 ? -1 : d.indexOf('\0', nameEnd + 1);
        if (modeEnd < 0)
            return p;
        // For 00 02 'a' 00 'o' 'c' 't' 'e' 't' 00, `nameEnd` is 3 and `modeEnd` is 9, giving the
        // name "a" and the mode "octet".
        p.fileName = d.mid(2, nameEnd - 2);
        p.mode = d.mid(nameEnd + 1, modeEnd - nameEnd - 1);
        p.valid = true;
        return p;
    }
    case TFTP_DATA:
    case TFTP_ACK:
        if (d.size() < 4)
            return p;
        p.block = numberAt(d, 2);
        if (p.opcode == TFTP_DATA)
            p.data = d.mid(4);
        p.valid = true;
        return p;
    case TFTP_ERROR: {
        if (d.size() < 4)
            return p;
        p.errorCode = numberAt(d, 2);
        const qsizetype end = d.indexOf('\0', 4);
        // A message without its terminating zero is taken to the end of the datagram.
        p.errorMessage = end < 0 ? d.mid(4) : d.mid(4, end - 4);
        p.valid = true;
        return p;
    }
    default:
        return p;
    }
}

QString tftpErrorText(const QByteArray &message)
{
    QString out;
    for (const char ch : message) {
        const uchar c = uchar(ch);
        // The limit is checked before each append, so at most 120 characters are kept before
        // trimming.
        if (out.size() >= 120)
            break;
        // Control characters, DEL and angle brackets become spaces, which the final trim removes
        // at either end.
        if (c < 0x20 || c == 0x7f || c == '<' || c == '>')
            out += QLatin1Char(' ');
        else
            out += QChar(c);   // Latin-1
    }
    return out.trimmed();
}

// ---- write session ----------------------------------------------------------

TftpStep TftpWriteSession::start(const QByteArray &name, const QByteArray &image, const TftpPeer &server)
{
    m_state = State::Running;
    m_name = name;
    m_image = image;
    m_server = server;
    // Port 0 marks that the server has not yet answered. Only its address is compared until then.
    m_peer = TftpPeer{server.address, 0};
    m_lastSent = 0;
    m_ticks = 0;
    TftpStep s;
    s.event = TftpEvent::WriteRequest;
    s.send.append({tftpWriteRequest(name), server});
    return s;
}

void TftpWriteSession::abandon()
{
    m_state = State::Idle;
    m_peer = TftpPeer();
    m_lastSent = 0;
    m_ticks = 0;
}

qint64 TftpWriteSession::bytesSent() const
{
    // After block 3 of a 1100-byte image, 3 * 512 = 1536 is capped to 1100.
    return std::min<qint64>(qint64(m_lastSent) * kTftpBlockSize, m_image.size());
}

QByteArray TftpWriteSession::dataPacket(quint16 block) const
{
    if (block == 0)
        return QByteArray();
    // Block 1 starts at byte 0. For a 1024-byte image, block 3 starts at 1024, so `mid` returns
    // nothing and the closing block is empty.
    const qsizetype from = qsizetype(block - 1) * kTftpBlockSize;
    return tftpData(block, m_image.mid(from, kTftpBlockSize));
}

TftpStep TftpWriteSession::unknownTid(const TftpPacket &p, const TftpPeer &from) const
{
    TftpStep s;
    s.event = TftpEvent::Stranger;
    // Never answer an error with an error.
    if (p.opcode != TFTP_ERROR)
        s.send.append({tftpError(kTftpUnknownTid, "Unknown transfer ID"), from});
    return s;
}

TftpStep TftpWriteSession::datagram(const QByteArray &bytes, const TftpPeer &from)
{
    const TftpPacket p = parseTftp(bytes);
    TftpStep s;
    if (m_state != State::Running) {
        s.event = p.opcode == TFTP_DATA ? TftpEvent::DataIgnored : TftpEvent::Idle;
        return s;
    }
    if (m_peer.port == 0) {
        // Before the server has answered: only its address counts, and only an
        // acknowledgement of the request or an error names its transfer port.
        if (from.address != m_server.address) {
            s.event = TftpEvent::Idle;
            return s;
        }
        // Only ACK 0, the answer to the write request, or an ERROR may fix the transfer port.
        const bool answers = p.valid && ((p.opcode == TFTP_ACK && p.block == 0) || p.opcode == TFTP_ERROR);
        if (!answers) {
            s.event = p.opcode == TFTP_DATA ? TftpEvent::DataIgnored
                    : p.opcode == TFTP_ACK  ? TftpEvent::Stray
                                            : TftpEvent::Unknown;
            return s;
        }
        // The port is now fixed, and the same packet goes on to the opcode switch below.
        m_peer = from;
    } else if (from != m_peer) {
        return unknownTid(p, from);
    }

    if (!p.valid) {
        s.event = TftpEvent::Unknown;
        return s;
    }
    switch (p.opcode) {
    case TFTP_ACK:
        // A repeated or out-of-order acknowledgement sends nothing and leaves the tick count
        // running.
        if (p.block != m_lastSent) {
            s.event = TftpEvent::Stray;
            return s;
        }
        m_ticks = 0;
        // With `blockCount` = size / 512 + 1, a 1024-byte image completes when block 3 is
        // acknowledged.
        if (lastBlockSent()) {
            m_state = State::Complete;
            s.event = TftpEvent::Complete;
            return s;
        }
        ++m_lastSent;
        s.event = TftpEvent::BlockSent;
        s.dataDue = true;
        s.dataBlock = m_lastSent;
        s.dataPeer = m_peer;
        return s;
    case TFTP_ERROR:
        m_state = State::Failed;
        s.event = TftpEvent::ServerError;
        s.errorCode = p.errorCode;
        s.errorMessage = p.errorMessage;
        return s;
    case TFTP_DATA:
        s.event = TftpEvent::DataIgnored;
        return s;
    default:
        s.event = TftpEvent::Unknown;
        return s;
    }
}

TftpStep TftpWriteSession::tick()
{
    TftpStep s;
    if (m_state != State::Running)
        return s;
    // After a reset to 0, tick 1 only counts, ticks 2 to 4 resend, and tick 5 finds 4 > 3 and
    // fails.
    if (m_ticks > kTimeoutTicks) {
        m_state = State::Failed;
        m_ticks = 0;
        s.event = TftpEvent::TimedOut;
        return s;
    }
    // The first tick may come moments after the packet left; wait a whole one.
    if (m_ticks >= 1) {
        s.event = TftpEvent::Resent;
        // Block 0 is the write request, which goes again to the request port rather than the
        // transfer port.
        if (m_lastSent == 0) {
            s.send.append({tftpWriteRequest(m_name), m_server});
        } else {
            s.dataDue = true;
            s.dataBlock = m_lastSent;
            s.dataPeer = m_peer;
        }
    }
    ++m_ticks;
    return s;
}

} // namespace krv
