// TFTP packets byte for byte, and the write session driven by a scripted
// server: block splitting, transfer IDs, repeated and stray acknowledgements,
// resends and the time-out on ticks, ERROR and DATA from the server.
#include <QTest>

#include "tftp.h"

using krv::TftpEvent;
using krv::TftpPeer;
using krv::TftpStep;
using krv::TftpWriteSession;

// Registers TftpEvent with Qt's meta-type system so the data-driven tests can use it as a column
// type through QTest::addColumn<TftpEvent>.
Q_DECLARE_METATYPE(TftpEvent)

namespace {

// kServer is the request port, which receives the write request. kTid is the port the scripted
// server answers from; after the first answer it serves as the transfer ID.
const TftpPeer kServer{QStringLiteral("127.0.0.1"), 69};
const TftpPeer kTid{QStringLiteral("127.0.0.1"), 40001};

// Turns a hex string into raw bytes, so that expected wire forms can be spelled out byte for byte.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Makes each byte depend on its position and on its 512-byte block index. A block sent at the
// wrong offset, or stored twice, therefore changes the reassembled bytes. For example, byte 1 is
// 7, while byte 513 is (3591 + 1) & 0xff = 8.
QByteArray pattern(qsizetype n)
{
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 7 + i / 512) & 0xff);
    return b;
}

// What a server saw of one write.
struct Played {
    QList<quint16> blocks;   // DATA blocks in the order they went out
    QList<int> sizes;        // their data lengths
    QByteArray stored;       // the data of each new block, in order
    // Set once any step reports Complete.
    bool complete = false;
};

// Plays a server that acknowledges the request and every block from its
// transfer port, each acknowledgement `copies` times in a row.
Played play(TftpWriteSession &s, const QByteArray &image, int copies = 1)
{
    Played r;
    s.start("fw10203.bin", image, kServer);
    // Datagrams the fake server will deliver, taken in FIFO order. The queue starts with `copies`
    // ACK 0 answers to the write request.
    QList<QByteArray> queue;
    for (int i = 0; i < copies; ++i)
        queue.append(krv::tftpAck(0));
    // Next block number the server treats as new. A repeated DATA block is still recorded in
    // blocks and sizes, but it is not appended to stored.
    quint16 expect = 1;
    while (!queue.isEmpty()) {
        // Every answer arrives from kTid, so kTid becomes the transfer port.
        const TftpStep step = s.datagram(queue.takeFirst(), kTid);
        if (step.event == TftpEvent::Complete)
            r.complete = true;
        // Steps with no DATA due, such as a stray repeated ack or the final Complete, add nothing
        // to the queue. The loop therefore ends after the last block's acks are consumed.
        if (!step.dataDue)
            continue;
        if (step.dataPeer != kTid)
            qWarning() << "DATA sent to" << step.dataPeer.address << step.dataPeer.port;
        // The block is taken from dataPacket and parsed back, so the test sees the wire form that
        // a caller would send.
        const krv::TftpPacket p = krv::parseTftp(s.dataPacket(step.dataBlock));
        r.blocks.append(p.block);
        r.sizes.append(int(p.data.size()));
        if (p.block == expect) {
            r.stored += p.data;
            ++expect;
        }
        // Each DATA, even a repeated one, gets `copies` acks. With copies = 2, the tests still
        // expect each block to go out once.
        for (int i = 0; i < copies; ++i)
            queue.append(krv::tftpAck(p.block));
    }
    return r;
}

// Inclusive list first..last, which is empty when first > last.
QList<quint16> range(int first, int last)
{
    QList<quint16> r;
    for (int i = first; i <= last; ++i)
        r.append(quint16(i));
    return r;
}

// A session that has sent blocks 1..n of a 4 KiB image to kTid.
void runTo(TftpWriteSession &s, quint16 n)
{
    // 4096 bytes make 8 full blocks plus an empty ninth, so any n up to 8 leaves the session
    // Running with block n awaiting its ack. With n = 0, only the write request has gone out.
    s.start("fw20203.bin", pattern(4096), kServer);
    for (quint16 b = 0; b < n; ++b)
        s.datagram(krv::tftpAck(b), kTid);
}

} // namespace

class TestTftp : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a built packet with its expected bytes. Opcodes and numbers are two bytes,
    // big-endian.
    void packets_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("write request")
            << krv::tftpWriteRequest("fw10203.bin") << hex("0002") + "fw10203.bin" + hex("00") + "octet" + hex("00");
        QTest::newRow("DATA block 1") << krv::tftpData(1, "ab") << hex("000300016162");
        QTest::newRow("DATA block big-endian") << krv::tftpData(0x1234, QByteArray()) << hex("00031234");
        // 2 MiB is 4096 full blocks, so the closing empty block is 4097 = 0x1001.
        QTest::newRow("DATA last of 2 MiB") << krv::tftpData(4097, QByteArray()) << hex("00031001");
        QTest::newRow("ACK") << krv::tftpAck(0x0102) << hex("00040102");
        QTest::newRow("ERROR 5") << krv::tftpError(5, "Unknown transfer ID")
                                 << hex("00050005") + "Unknown transfer ID" + hex("00");
    }
    void packets()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, wire);
        // Hex with spaces makes a mismatch show which byte differs.
        QCOMPARE(built.toHex(' '), wire.toHex(' '));
    }

    void writeRequestLength()
    {
        // 2-byte opcode + 11-byte name + NUL + "octet" + NUL = 20 bytes, written here as 11 + 9.
        QCOMPARE(krv::tftpWriteRequest("fw10203.bin").size(), 11 + 9);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("opcode");
        QTest::addColumn<bool>("valid");
        // Holds the block for ACK and DATA, and the error code for ERROR.
        QTest::addColumn<int>("number");    // block or error code
        QTest::addColumn<QByteArray>("text"); // data or error message
        QTest::newRow("ACK 7") << hex("00040007") << 4 << true << 7 << QByteArray();
        QTest::newRow("ACK 256 is big-endian") << hex("00040100") << 4 << true << 256 << QByteArray();
        // Three bytes lack the block number's low byte, so the packet is invalid, although the
        // opcode is still read.
        QTest::newRow("ACK cut short") << hex("000400") << 4 << false << 0 << QByteArray();
        // Extra bytes after an ACK's block number are accepted.
        QTest::newRow("ACK with trailing byte") << hex("0004000100") << 4 << true << 1 << QByteArray();
        QTest::newRow("DATA empty") << hex("00030003") << 3 << true << 3 << QByteArray();
        QTest::newRow("DATA") << hex("00030002") + "xyz" << 3 << true << 2 << QByteArray("xyz");
        QTest::newRow("ERROR") << hex("00050002") + "Access violation" + hex("00") << 5 << true << 2
                               << QByteArray("Access violation");
        // A message without its closing NUL still parses and keeps all its bytes.
        QTest::newRow("ERROR unterminated") << hex("00050001") + "File not" << 5 << true << 1 << QByteArray("File not");
        QTest::newRow("ERROR without code") << hex("0005") << 5 << false << 0 << QByteArray();
        // A single byte yields opcode 0 and an invalid packet.
        QTest::newRow("one byte") << hex("04") << 0 << false << 0 << QByteArray();
        // An unknown opcode is reported as read, but the packet is marked invalid.
        QTest::newRow("unknown opcode") << hex("00090001") << 9 << false << 0 << QByteArray();
    }
    void parse()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, opcode);
        QFETCH(bool, valid);
        QFETCH(int, number);
        QFETCH(QByteArray, text);
        const krv::TftpPacket p = krv::parseTftp(datagram);
        QCOMPARE(int(p.opcode), opcode);
        QCOMPARE(p.valid, valid);
        // The field compared is chosen by opcode, because ERROR carries a code and a message where
        // the other types carry a block and data.
        QCOMPARE(int(p.opcode == 5 ? p.errorCode : p.block), number);
        QCOMPARE(p.opcode == 5 ? p.errorMessage : p.data, text);
    }

    void parseRequest()
    {
        const krv::TftpPacket p = krv::parseTftp(krv::tftpWriteRequest("lvg0105.bin"));
        QVERIFY(p.valid);
        QCOMPARE(p.fileName, QByteArray("lvg0105.bin"));
        QCOMPARE(p.mode, QByteArray("octet"));
        // A request whose mode lacks its terminating NUL is rejected.
        QVERIFY(!krv::parseTftp(hex("0002") + "name" + hex("00") + "octet").valid);
    }

    void errorTextIsPlain()
    {
        // Trailing CR/LF is dropped.
        QCOMPARE(krv::tftpErrorText("Disk full\r\n"), QStringLiteral("Disk full"));
        // Angle brackets do not survive into the shown text.
        QCOMPARE(krv::tftpErrorText("<img src=x>bad"), QStringLiteral("img src=x bad"));
        // The byte 0xFC, which is not valid UTF-8 here, comes out as ü, as in Latin-1.
        QCOMPARE(krv::tftpErrorText("M\xfc" "ll"), QStringLiteral("Müll"));
        // Long messages are cut to 120 characters.
        QCOMPARE(krv::tftpErrorText(QByteArray(500, 'x')).size(), 120);
    }

    // ---- write session ----

    void blocks_data()
    {
        // Expected data length of each DATA block. A size that is an exact multiple of 512,
        // including 0, ends with an empty block, so the last block is always shorter than 512.
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("empty image") << 0 << QList<int>{0};
        QTest::newRow("1 byte") << 1 << QList<int>{1};
        QTest::newRow("512 bytes") << 512 << QList<int>{512, 0};
        // 1020 = 512 + 508, so the second block is already short and no empty block follows.
        QTest::newRow("1020 bytes") << 1020 << QList<int>{512, 508};
        QTest::newRow("1024 bytes") << 1024 << QList<int>{512, 512, 0};
        QTest::newRow("1025 bytes") << 1025 << QList<int>{512, 512, 1};
    }
    void blocks()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, sizes);
        TftpWriteSession s;
        const QByteArray image = pattern(size);
        const Played r = play(s, image);
        // Blocks are numbered from 1 with no gaps and no repeats.
        QCOMPARE(r.blocks, range(1, int(sizes.size())));
        QCOMPARE(r.sizes, sizes);
        QCOMPARE(r.stored, image);
        QVERIFY(r.complete);
        QCOMPARE(s.state(), TftpWriteSession::State::Complete);
        // bytesSent counts image bytes only, not packet headers.
        QCOMPARE(s.bytesSent(), qint64(size));
    }

    void largestImage()
    {
        TftpWriteSession s;
        // 0x200000 = 4096 × 512, which gives 4097 blocks with the last one empty. Block numbers
        // stay well below the 16-bit limit.
        const QByteArray image = pattern(0x200000);
        const Played r = play(s, image);
        QCOMPARE(r.blocks.size(), 4097);
        QCOMPARE(r.blocks.last(), quint16(4097));
        QCOMPARE(r.sizes.last(), 0);
        QVERIFY(r.stored == image);
    }

    void writeRequestToServerDataToTransferPort()
    {
        TftpWriteSession s;
        // start returns the write-request step itself, addressed to kServer.
        const TftpStep wrq = s.start("fw10203.bin", pattern(600), kServer);
        QCOMPARE(wrq.event, TftpEvent::WriteRequest);
        QCOMPARE(wrq.send.size(), 1);
        QVERIFY(wrq.send[0].to == kServer);
        QCOMPARE(wrq.send[0].bytes, krv::tftpWriteRequest("fw10203.bin"));
        // The first answer, from kTid, sets where DATA goes: to kTid, not to the request port.
        const TftpStep first = s.datagram(krv::tftpAck(0), kTid);
        QVERIFY(first.dataDue);
        QCOMPARE(first.dataBlock, quint16(1));
        QVERIFY(first.dataPeer == kTid);
        // Block 1 carries the first 512 of the 600 bytes.
        QCOMPARE(s.dataPacket(1), krv::tftpData(1, pattern(600).left(512)));
    }

    void everyAckTwiceSendsEachBlockOnce()
    {
        TftpWriteSession s;
        // 5 × 512 + 100 = 2660 bytes, which make six blocks, the last holding 100 bytes.
        const QByteArray image = pattern(5 * 512 + 100);
        // With every ack delivered twice, the second copy of ack n arrives while block n + 1 is
        // awaited. It must not cause a second DATA.
        const Played r = play(s, image, 2);
        QCOMPARE(r.blocks, range(1, 6));
        QCOMPARE(r.stored, image);
        QVERIFY(r.complete);
    }

    void strayAck_data()
    {
        QTest::addColumn<int>("block");
        // After runTo(s, 2), block 2 is awaited. Every row sends some other block number, which
        // must leave the session unmoved.
        QTest::newRow("repeat of the one before") << 1;
        QTest::newRow("ahead of the one sent") << 3;
        QTest::newRow("far ahead") << 8;
        QTest::newRow("write request's") << 0;
        // 65535 is one below 0 in 16-bit block arithmetic.
        QTest::newRow("wrapped") << 65535;
    }
    void strayAck()
    {
        QFETCH(int, block);
        TftpWriteSession s;
        runTo(s, 2);
        QCOMPARE(s.lastSent(), quint16(2));
        const TftpStep stray = s.datagram(krv::tftpAck(quint16(block)), kTid);
        QCOMPARE(stray.event, TftpEvent::Stray);
        QVERIFY(!stray.dataDue);
        QVERIFY(stray.send.isEmpty());
        QCOMPARE(s.lastSent(), quint16(2));
        // After a stray ack, the awaited ack still advances the session to block 3.
        const TftpStep next = s.datagram(krv::tftpAck(2), kTid);
        QVERIFY(next.dataDue);
        QCOMPARE(next.dataBlock, quint16(3));
    }

    void transferId_data()
    {
        // Chooses whether kTid has already been fixed as the transfer port by an ack 0.
        QTest::addColumn<bool>("afterFirstAnswer");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<TftpEvent>("event");
        QTest::addColumn<bool>("answered");   // ERROR 5 back to the sender
        const QByteArray ack0 = krv::tftpAck(0), ack1 = krv::tftpAck(1);
        const QByteArray err = krv::tftpError(1, "File not found");
        // Before any answer, a packet from another host gives Idle and no reply. The later ack 0
        // from kTid still starts block 1.
        QTest::newRow("other host before the answer") << false << "127.0.0.2" << 40001 << ack0 << TftpEvent::Idle << false;
        QTest::newRow("other port after") << true << "127.0.0.1" << 40002 << ack1 << TftpEvent::Stranger << true;
        // Once the transfer port is fixed, even the request port 69 counts as a stranger.
        QTest::newRow("request port after") << true << "127.0.0.1" << 69 << ack1 << TftpEvent::Stranger << true;
        QTest::newRow("other host after") << true << "127.0.0.2" << 40001 << ack1 << TftpEvent::Stranger << true;
        // An ERROR from a stranger is not answered with another ERROR.
        QTest::newRow("error from a stranger") << true << "127.0.0.1" << 40002 << err << TftpEvent::Stranger << false;
    }
    void transferId()
    {
        QFETCH(bool, afterFirstAnswer);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QByteArray, datagram);
        QFETCH(TftpEvent, event);
        QFETCH(bool, answered);
        TftpWriteSession s;
        s.start("fw10203.bin", pattern(2000), kServer);
        if (afterFirstAnswer)
            s.datagram(krv::tftpAck(0), kTid);
        const TftpPeer stranger{address, quint16(port)};
        const TftpStep st = s.datagram(datagram, stranger);
        QCOMPARE(st.event, event);
        QVERIFY(!st.dataDue);
        QCOMPARE(st.send.size(), answered ? 1 : 0);
        if (answered) {
            QVERIFY(st.send[0].to == stranger);
            QCOMPARE(st.send[0].bytes, krv::tftpError(5, "Unknown transfer ID"));
        }
        // A stranger never changes the session's state.
        QCOMPARE(s.state(), TftpWriteSession::State::Running);
        // The transfer goes on with its own server port.
        const quint16 expected = afterFirstAnswer ? 1 : 0;
        // Sends the ack the session awaits: 0 before the first answer, 1 after it.
        const TftpStep next = s.datagram(krv::tftpAck(expected), kTid);
        QVERIFY(next.dataDue);
        QCOMPARE(next.dataBlock, quint16(expected + 1));
        QVERIFY(next.dataPeer == kTid);
    }

    void secondServerPortAnswersLate()
    {
        // A resent write request made the server open a second transfer; its
        // acknowledgement is a stranger's.
        TftpWriteSession s;
        s.start("fw10203.bin", pattern(2000), kServer);
        // The first tick only waits; the second resends the write request.
        s.tick();
        QCOMPARE(s.tick().event, TftpEvent::Resent);
        // The first ack 0 fixes kTid as the transfer port.
        QVERIFY(s.datagram(krv::tftpAck(0), kTid).dataDue);
        // A second ack 0 from another port belongs to the other transfer. It gets one ERROR packet
        // back.
        const TftpStep late = s.datagram(krv::tftpAck(0), TftpPeer{kTid.address, 40009});
        QCOMPARE(late.event, TftpEvent::Stranger);
        QCOMPARE(late.send.size(), 1);
    }

    void ticks_data()
    {
        // After the write request or block 2, one tick per letter: w waits,
        // r resends, t times out, - nothing (the session has ended).
        QTest::addColumn<int>("sentBlocks");
        QTest::addColumn<QString>("script");
        // Both rows are the same: one wait, three resends, time-out on the fifth tick, then
        // nothing.
        QTest::newRow("write request unanswered") << 0 << "wrrrt-";
        QTest::newRow("block unanswered") << 2 << "wrrrt-";
    }
    void ticks()
    {
        QFETCH(int, sentBlocks);
        QFETCH(QString, script);
        TftpWriteSession s;
        // With sentBlocks = 0, runTo sends only the write request.
        runTo(s, quint16(sentBlocks));
        for (const QChar c : script) {
            const TftpStep st = s.tick();
            if (c == QLatin1Char('w') || c == QLatin1Char('-')) {
                QCOMPARE(st.event, TftpEvent::None);
                QVERIFY(st.send.isEmpty() && !st.dataDue);
            } else if (c == QLatin1Char('r')) {
                QCOMPARE(st.event, TftpEvent::Resent);
                // A resent write request arrives as ready bytes for kServer. A resent block is
                // only flagged through dataDue, for the caller to send dataPacket(block) to the
                // transfer port.
                if (sentBlocks == 0) {
                    QCOMPARE(st.send.size(), 1);
                    QCOMPARE(st.send[0].bytes, krv::tftpWriteRequest("fw20203.bin"));
                    QVERIFY(st.send[0].to == kServer);
                } else {
                    QVERIFY(st.dataDue);
                    QCOMPARE(st.dataBlock, quint16(sentBlocks));
                    QVERIFY(st.dataPeer == kTid);
                }
            } else {
                QCOMPARE(st.event, TftpEvent::TimedOut);
                // The time-out leaves the session Failed.
                QCOMPARE(s.state(), TftpWriteSession::State::Failed);
            }
        }
        // An acknowledgement after the time-out moves nothing.
        const TftpStep late = s.datagram(krv::tftpAck(quint16(sentBlocks)), kTid);
        // After the time-out, even the awaited ack gives Idle.
        QCOMPARE(late.event, TftpEvent::Idle);
        QVERIFY(!late.dataDue);
    }

    void onlyTheAwaitedAckRestartsTheClock()
    {
        TftpWriteSession s;
        runTo(s, 2);
        // Four ticks, one wait and three resends, leave the session one tick short of timing out.
        for (int i = 0; i < 4; ++i)
            s.tick();
        // A repeated acknowledgement is no sign of progress.
        s.datagram(krv::tftpAck(1), kTid);
        // The repeated ack 1 did not reset the count, so the fifth tick times out.
        QCOMPARE(s.tick().event, TftpEvent::TimedOut);

        // Calling start again on the same Failed session begins a new transfer.
        runTo(s, 2);
        for (int i = 0; i < 4; ++i)
            s.tick();
        QVERIFY(s.datagram(krv::tftpAck(2), kTid).dataDue);
        // The awaited ack resets the tick count to 0. Block 3 then gets the full four ticks before
        // the fifth times out.
        QCOMPARE(s.ticksWaiting(), 0);
        for (int i = 0; i < 4; ++i)
            QVERIFY(s.tick().event != TftpEvent::TimedOut);
        QCOMPARE(s.tick().event, TftpEvent::TimedOut);
    }

    void lostLastAckResendsLastBlock()
    {
        TftpWriteSession s;
        // 700 bytes give block 1 of 512 bytes and block 2 of 188, a short and therefore final
        // block.
        s.start("lvg0105.bin", pattern(700), kServer);
        s.datagram(krv::tftpAck(0), kTid);
        const TftpStep last = s.datagram(krv::tftpAck(1), kTid);
        QCOMPARE(last.dataBlock, quint16(2));
        QVERIFY(s.lastBlockSent());
        // lastBlockSent is true once the short block is out, but Complete waits for that block's
        // ack.
        QCOMPARE(s.state(), TftpWriteSession::State::Running);   // not done before its ack
        s.tick();
        const TftpStep again = s.tick();
        QCOMPARE(again.event, TftpEvent::Resent);
        QCOMPARE(again.dataBlock, quint16(2));
        // The resent block holds the same bytes, from offset 512 onwards.
        QCOMPARE(s.dataPacket(2), krv::tftpData(2, pattern(700).mid(512)));
        QCOMPARE(s.datagram(krv::tftpAck(2), kTid).event, TftpEvent::Complete);
        // After Complete, ticks do nothing and a repeated ack gives Idle.
        QCOMPARE(s.tick().event, TftpEvent::None);
        QCOMPARE(s.datagram(krv::tftpAck(2), kTid).event, TftpEvent::Idle);
    }

    void serverErrorEndsTransfer()
    {
        TftpWriteSession s;
        runTo(s, 3);
        // ERROR code 3 from the transfer port ends the transfer at once, with no reply.
        const TftpStep st = s.datagram(krv::tftpError(3, "Disk full or allocation exceeded"), kTid);
        QCOMPARE(st.event, TftpEvent::ServerError);
        QCOMPARE(st.errorCode, quint16(3));
        QCOMPARE(st.errorMessage, QByteArray("Disk full or allocation exceeded"));
        QVERIFY(st.send.isEmpty() && !st.dataDue);
        QCOMPARE(s.state(), TftpWriteSession::State::Failed);
        // Once Failed, the session neither sends DATA for an ack nor reacts to ticks.
        QVERIFY(!s.datagram(krv::tftpAck(3), kTid).dataDue);
        QCOMPARE(s.tick().event, TftpEvent::None);
    }

    void errorInsteadOfFirstAck()
    {
        // tftpd answers a refused request from its transfer port.
        TftpWriteSession s;
        s.start("fw10203.bin", pattern(10), kServer);
        // An ERROR from kTid before any ack is taken as the server's answer, not a stranger's.
        const TftpStep st = s.datagram(krv::tftpError(2, "Access violation"), kTid);
        QCOMPARE(st.event, TftpEvent::ServerError);
        QCOMPARE(st.errorCode, quint16(2));
    }

    void dataAndOddPacketsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<TftpEvent>("event");
        // DATA from the server is reported and dropped, because this session only writes.
        QTest::newRow("DATA") << krv::tftpData(3, "abc") << TftpEvent::DataIgnored;
        QTest::newRow("read request") << hex("0001") + "x" + hex("00") + "octet" + hex("00") << TftpEvent::Unknown;
        QTest::newRow("opcode 9") << hex("00090003") << TftpEvent::Unknown;
        // A truncated ACK counts as Unknown rather than Stray.
        QTest::newRow("ACK cut short") << hex("000400") << TftpEvent::Unknown;
        QTest::newRow("empty") << QByteArray() << TftpEvent::Unknown;
    }
    void dataAndOddPacketsChangeNothing()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(TftpEvent, event);
        TftpWriteSession s;
        runTo(s, 2);
        const TftpStep st = s.datagram(datagram, kTid);
        QCOMPARE(st.event, event);
        QVERIFY(st.send.isEmpty() && !st.dataDue);
        QCOMPARE(s.lastSent(), quint16(2));
        // After the odd packet, the awaited ack still leads to block 3.
        QCOMPARE(s.datagram(krv::tftpAck(2), kTid).dataBlock, quint16(3));

        // A session that was never started also sends nothing for any of these.
        TftpWriteSession idle;
        const TftpStep none = idle.datagram(datagram, kTid);
        QVERIFY(none.send.isEmpty() && !none.dataDue);
    }

    void abandonedTransferIgnoresItsServer()
    {
        TftpWriteSession s;
        runTo(s, 2);
        // After abandon, acks give Idle and ticks give None.
        s.abandon();
        const TftpStep st = s.datagram(krv::tftpAck(2), kTid);
        QCOMPARE(st.event, TftpEvent::Idle);
        QVERIFY(!st.dataDue && st.send.isEmpty());
        QCOMPARE(s.tick().event, TftpEvent::None);
    }
};

// No QApplication is created: the session is driven only by direct calls.
QTEST_APPLESS_MAIN(TestTftp)
#include "tst_tftp.moc"
