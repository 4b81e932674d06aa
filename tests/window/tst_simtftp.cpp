// The simulator's TFTP server with a bare client: what it answers on the
// wire, and the instrument's restart after the third image.
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include "krvsimulator.h"
#include "krvtftpserver.h"
#include "tftp.h"

namespace {

// Holds one received datagram and the UDP port it came from. Bytes stay empty and the port stays 0
// when nothing arrived, so the callers' comparisons fail instead of hanging.
struct Reply {
    QByteArray bytes;
    quint16 port = 0;
};

// Waits up to 3000 ms for a datagram, then reads exactly the pending size. The sender's port is
// kept because a TFTP server answers each transfer from a port of its own.
Reply receive(QUdpSocket &s)
{
    Reply r;
    if (!QTest::qWaitFor([&s]() { return s.hasPendingDatagrams(); }, 3000))
        return r;
    r.bytes.resize(int(s.pendingDatagramSize()));
    s.readDatagram(r.bytes.data(), r.bytes.size(), nullptr, &r.port);
    return r;
}

// Writes one file the plain way; returns false on any unexpected answer.
bool write(QUdpSocket &client, quint16 serverPort, const QByteArray &name, const QByteArray &data)
{
    // The acknowledgement of block 0 must come from a port other than serverPort. That new port is
    // the transfer ID, and every data packet after it goes there.
    client.writeDatagram(krv::tftpWriteRequest(name), QHostAddress::LocalHost, serverPort);
    Reply r = receive(client);
    if (r.bytes != krv::tftpAck(0) || r.port == serverPort)
        return false;
    const quint16 tid = r.port;
    // Blocks are 512-byte slices numbered from 1, and the transfer ends on the first slice shorter
    // than 512. For 600 bytes that is 512 then 88; for 1024 bytes it is two full blocks, then a
    // third, empty block that closes the write.
    for (quint16 block = 1;; ++block) {
        const QByteArray chunk = data.mid((block - 1) * 512, 512);
        client.writeDatagram(krv::tftpData(block, chunk), QHostAddress::LocalHost, tid);
        r = receive(client);
        if (r.bytes != krv::tftpAck(block) || r.port != tid)
            return false;
        if (chunk.size() < 512)
            return true;
    }
}

} // namespace

class TestSimTftp : public QObject
{
    Q_OBJECT

private slots:
    void wire()
    {
        KrvTftpServer tftp;
        QVERIFY(tftp.start());
        QUdpSocket client, stranger;
        QVERIFY(client.bind(QHostAddress::LocalHost, 0) && stranger.bind(QHostAddress::LocalHost, 0));

        // Only octet mode is taken.
        client.writeDatagram(QByteArray("\x00\x02" "a.bin\x00" "netascii\x00", 17), QHostAddress::LocalHost, tftp.port());
        // The hand-built request is opcode 2, a write, 17 bytes long: two opcode bytes, "a.bin"
        // and its zero, then "netascii" and its zero. The refusal must come from a port other than
        // the listening one.
        const Reply refused = receive(client);
        QCOMPARE(krv::parseTftp(refused.bytes).opcode, quint16(krv::TFTP_ERROR));
        QVERIFY(refused.port != tftp.port());

        client.writeDatagram(krv::tftpWriteRequest("fw10001.bin"), QHostAddress::LocalHost, tftp.port());
        const Reply first = receive(client);
        QCOMPARE(first.bytes, krv::tftpAck(0));
        // Another port of the client is a stranger to this write.
        stranger.writeDatagram(krv::tftpData(1, "x"), QHostAddress::LocalHost, first.port);
        // The stranger sends to the transfer's port from a port the transfer did not start on, so
        // it gets error code 5 and the transfer itself goes on.
        QCOMPARE(receive(stranger).bytes, krv::tftpError(5, "Unknown transfer ID"));
        // A repeated block is acknowledged again and stored once.
        client.writeDatagram(krv::tftpData(1, QByteArray(512, 'a')), QHostAddress::LocalHost, first.port);
        QCOMPARE(receive(client).bytes, krv::tftpAck(1));
        client.writeDatagram(krv::tftpData(1, QByteArray(512, 'a')), QHostAddress::LocalHost, first.port);
        QCOMPARE(receive(client).bytes, krv::tftpAck(1));
        client.writeDatagram(krv::tftpData(2, "end"), QHostAddress::LocalHost, first.port);
        QCOMPARE(receive(client).bytes, krv::tftpAck(2));
        // Block 1 arrived twice, but the image holds its 512 bytes once, followed by the three
        // bytes of block 2.
        QCOMPARE(tftp.images().value("fw10001.bin"), QByteArray(512, 'a') + "end");
        // The list under key 1 records each data block number as it arrived, the repeat included.
        QCOMPARE(tftp.blocksReceived().value(1), (QList<quint16>{1, 1, 2}));
    }

    // An ERROR with the configured code and text answers the second write
    // request; the writes before and after it go through.
    void errorPacketOnOneWrite()
    {
        KrvTftpServer tftp;
        // With these arguments only the second write request meets the ERROR fault; the first and
        // third write requests go through, as the checks below show.
        tftp.setFault(KrvTftpServer::Fault::ErrorPacket, 0, 1);
        tftp.setErrorPacket(3, "Flash voll");
        QVERIFY(tftp.start());
        QUdpSocket client;
        QVERIFY(client.bind(QHostAddress::LocalHost, 0));
        QVERIFY(write(client, tftp.port(), "fw10102.bin", QByteArray(600, '1')));
        client.writeDatagram(krv::tftpWriteRequest("fw20102.bin"), QHostAddress::LocalHost, tftp.port());
        const Reply refused = receive(client);
        QCOMPARE(refused.bytes, krv::tftpError(3, "Flash voll"));
        // The ERROR answer comes from a fresh port too, not from the listening one.
        QVERIFY(refused.port != tftp.port());
        QVERIFY(write(client, tftp.port(), "lvg0102.bin", QByteArray(10, '3')));
        // Only the two accepted writes are stored, in the order they arrived.
        QCOMPARE(tftp.storedNames(), (QList<QByteArray>{"fw10102.bin", "lvg0102.bin"}));
    }

    void restartAfterTheThirdImage_data()
    {
        QTest::addColumn<bool>("keepOld");
        QTest::addColumn<QByteArray>("reported");
        // 0x0a07 = 2567, the version in the fw1 image's name.
        QTest::newRow("new version") << false << QByteArray("002567");
        QTest::newRow("failed flash keeps the old one") << true << QByteArray("000256");
    }
    void restartAfterTheThirdImage()
    {
        QFETCH(bool, keepOld);
        KrvSimulator sim;
        KrvTftpServer tftp;
        // 0x0100 is 256, the "000256" that is reported when the old version is kept.
        sim.setVersion(0x0100);
        // The simulator is the instrument that the server restarts once all three images have
        // arrived.
        tftp.setRestartTarget(&sim, 400);
        tftp.setKeepOldVersion(keepOld);
        QVERIFY(sim.start() && tftp.start());
        QUdpSocket client;
        QVERIFY(client.bind(QHostAddress::LocalHost, 0));
        QVERIFY(write(client, tftp.port(), "fw10a07.bin", QByteArray(700, '1')));
        QVERIFY(write(client, tftp.port(), "fw20a07.bin", QByteArray(1024, '2')));
        // After two of the three images the simulator is still listening, so the restart waits for
        // the third.
        QVERIFY(sim.isListening());
        QVERIFY(write(client, tftp.port(), "lvg0a07.bin", QByteArray(10, '3')));

        // Right after the third image the device port refuses connections within 2000 ms. The
        // simulator must then be listening again within 5000 ms.
        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, sim.devicePort());
        QVERIFY(!refused.waitForConnected(2000));
        QTRY_VERIFY_WITH_TIMEOUT(sim.isListening(), 5000);
        QTcpSocket link;
        link.connectToHost(QHostAddress::LocalHost, sim.devicePort());
        QVERIFY(link.waitForConnected(2000));
        // 0x12 is command 18 to device 1, the version request. Its reply starts with a 9-byte
        // header, and the six bytes from offset 3 carry the version.
        link.write("\x12\x01");
        QTRY_VERIFY(link.bytesAvailable() >= 9);
        QTEST(link.readAll().mid(3, 6), "reported");
    }
};

QTEST_MAIN(TestSimTftp)
#include "tst_simtftp.moc"
