#pragma once
// TFTP (RFC 1350) as the firmware transfer speaks it: packets built and read
// (octet mode, numbers big-endian), and the write session that sends one
// image in lock-step. The window owns the socket and the timer; the session
// says, for each datagram or tick it is given, what goes out and what the
// user should learn.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// Packet layouts, numbers in host order once read.
struct TFTPHeader {
    int16_t opcode;
};
struct TFTPData {
    TFTPHeader header;
    int16_t block;
    QByteArray data;   // 0 to 512 bytes
};
struct TFTPACK {
    TFTPHeader header;
    int16_t block;
};

namespace krv {

enum TftpOpcode : quint16 {
    TFTP_RRQ = 1,
    TFTP_WRQ = 2,
    TFTP_DATA = 3,
    TFTP_ACK = 4,
    TFTP_ERROR = 5
};

constexpr int kTftpBlockSize = 512;
constexpr quint16 kTftpUnknownTid = 5;

// Write request: opcode 2, name, 0, "octet", 0.
QByteArray tftpWriteRequest(const QByteArray &fileName);
// DATA: opcode 3, block, 0..512 data bytes.
QByteArray tftpData(quint16 block, const QByteArray &data);
// ACK: opcode 4, block.
QByteArray tftpAck(quint16 block);
// ERROR: opcode 5, code, message, 0.
QByteArray tftpError(quint16 code, const QByteArray &message);

// A datagram as read. opcode 0 when it is shorter than two bytes; valid is
// false when the opcode is unknown or the packet is cut short (an ACK or ERROR
// under four bytes, a request without its two terminated strings).
struct TftpPacket {
    quint16 opcode = 0;
    bool valid = false;
    quint16 block = 0;           // DATA, ACK
    QByteArray data;             // DATA
    quint16 errorCode = 0;       // ERROR
    QByteArray errorMessage;     // ERROR, up to its zero
    QByteArray fileName, mode;   // RRQ, WRQ
};
TftpPacket parseTftp(const QByteArray &datagram);

// An ERROR message fit for a status line: printable characters only, no
// markup, at most 120 characters.
QString tftpErrorText(const QByteArray &message);

// One end of a transfer: an address in text form (IPv4 without the IPv6
// mapping) and a UDP port.
struct TftpPeer {
    QString address;
    quint16 port = 0;
    bool operator==(const TftpPeer &o) const { return port == o.port && address == o.address; }
    bool operator!=(const TftpPeer &o) const { return !(*this == o); }
};

struct TftpDatagram {
    QByteArray bytes;
    TftpPeer to;
};

// What a datagram or tick meant for the transfer.
enum class TftpEvent {
    None,          // nothing happened (a tick while waiting)
    WriteRequest,  // the write request went out
    BlockSent,     // an acknowledgement moved the transfer on: a DATA block is due
    Complete,      // the server acknowledged the last block
    Resent,        // the unacknowledged packet goes out again
    TimedOut,      // no acknowledgement in time: the transfer has ended
    ServerError,   // the server sent ERROR: the transfer has ended
    Stranger,      // from another address or port: answered with ERROR 5 (unless
                   // it was an ERROR itself), the transfer unchanged
    Stray,         // an acknowledgement of another block: ignored
    DataIgnored,   // a DATA packet: this side only writes
    Unknown,       // another opcode or a cut packet from the server: ignored
    Idle           // nothing is running: ignored
};

struct TftpStep {
    TftpEvent event = TftpEvent::None;
    QList<TftpDatagram> send;   // write request, ERROR 5: ready to go
    bool dataDue = false;       // DATA block dataBlock is to go to dataPeer
    quint16 dataBlock = 0;      //   (dataPacket() builds it)
    TftpPeer dataPeer;
    quint16 errorCode = 0;      // ServerError
    QByteArray errorMessage;
};

// Writes one image: the write request, then DATA blocks of 512 bytes from
// block 1, each sent when the previous one is acknowledged; an image whose
// size is a multiple of 512 ends with an empty block. Rules beyond the
// plain exchange:
//  - the first acknowledgement (or error) from the server's address fixes
//    its transfer port; from then on datagrams from anywhere else get
//    ERROR 5 and change nothing, and before it only the server's address
//    is listened to;
//  - only the acknowledgement of the block last sent moves on (a repeated
//    or stray one sends nothing, so no block goes out twice or out of order);
//  - each tick while an acknowledgement is awaited counts; from the second
//    tick on the unacknowledged packet is sent again, and the tick that finds
//    more than three counted ends the transfer (4 to 5 s at one tick a second);
//  - the image is complete when its last block is acknowledged.
class TftpWriteSession
{
public:
    enum class State { Idle, Running, Complete, Failed };

    // Starts writing image under name; server is the instrument's address and
    // its request port. Returns the write request to send.
    TftpStep start(const QByteArray &name, const QByteArray &image, const TftpPeer &server);
    TftpStep datagram(const QByteArray &bytes, const TftpPeer &from);
    TftpStep tick();
    // Forgets the transfer (the user stopped it or began another).
    void abandon();

    // DATA packet of block n (1-based) of the image.
    QByteArray dataPacket(quint16 block) const;

    State state() const { return m_state; }
    bool isRunning() const { return m_state == State::Running; }
    bool awaitingAck() const { return m_state == State::Running; }
    bool lastBlockSent() const { return m_lastSent != 0 && m_lastSent == blockCount(); }
    quint16 lastSent() const { return m_lastSent; }
    qint64 bytesSent() const;
    qint64 imageSize() const { return m_image.size(); }
    int ticksWaiting() const { return m_ticks; }
    int blockCount() const { return int(m_image.size() / kTftpBlockSize) + 1; }
    const TftpPeer &transferPeer() const { return m_peer; }
    const QByteArray &name() const { return m_name; }

    static constexpr int kTimeoutTicks = 3;   // ends on the tick that finds more than this

private:
    TftpStep unknownTid(const TftpPacket &p, const TftpPeer &from) const;

    State m_state = State::Idle;
    QByteArray m_name;
    QByteArray m_image;
    TftpPeer m_server;
    TftpPeer m_peer;           // port 0 until the server has answered
    quint16 m_lastSent = 0;    // 0: the write request
    int m_ticks = 0;
};

} // namespace krv
