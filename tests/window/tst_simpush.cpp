// The simulator's push side seen from a bare server standing in for the PC:
// where it connects back after command 21, the messages it sends and that it
// waits for every "ok.", and its fault modes.
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "krvpushclient.h"
#include "krvsimulator.h"
#include "protocol.h"

namespace {

// Upper bound in milliseconds for every wait on a connection, a message or a signal. A wait that
// runs out either fails the check or makes next() return an empty message.
constexpr int kBoundMs = 5000;

// Sends command 21 with the announced address text to the simulator.
void requestRemote(KrvSimulator &sim, const QByteArray &announced)
{
    ipheader_t h{};
    char payload[krv::kPayloadBufSize];
    krv::setRequest(h, krv::CMD_REMOTE, krv::DEV_INSTRUMENT, IP_VALUE_ON);
    krv::buildTextPayload(announced, h, payload);
    // The spy is created before the frame is written, so a signal emitted as soon as the frame
    // arrives is still counted.
    QSignalSpy taken(&sim, &KrvSimulator::remoteModeRequested);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, sim.devicePort());
    QVERIFY(s.waitForConnected(kBoundMs));
    s.write(krv::frameBytes(h, payload));
    QVERIFY(taken.wait(kBoundMs));
    // The signal's first argument must carry the announced address text unchanged.
    QCOMPARE(taken.first().first().toByteArray(), announced);
}

// The PC's side: accepts one connection and answers each message on demand.
struct Pc {
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    // Listening on port 0 lets the system choose a free port, which each test passes to the push
    // client through serverPort().
    Pc() { server.listen(QHostAddress::Any, 0); }
    bool accept()
    {
        // A connection may already be queued, for example after a test has waited on
        // hasPendingConnections(), so the queue is checked before waiting.
        if (!server.hasPendingConnections() && !server.waitForNewConnection(kBoundMs))
            return false;
        peer = server.nextPendingConnection();
        return peer != nullptr;
    }
    // The next message; nothing more may follow until it is answered.
    QByteArray next()
    {
        // Returns everything buffered at once. Messages sent without waiting for "ok." would
        // therefore arrive merged into one and fail the comparisons. Returns empty when nothing
        // arrives within kBoundMs.
        if (!peer->bytesAvailable() && !QTest::qWaitFor([&]() { return peer->bytesAvailable() > 0; }, kBoundMs))
            return {};
        return peer->readAll();
    }
    bool quiet(int ms)  // nothing arrives within ms
    {
        // True when ms milliseconds pass with no bytes arriving.
        return !QTest::qWaitFor([&]() { return peer->bytesAvailable() > 0; }, ms);
    }
    void ok() { peer->write("ok."); peer->flush(); }
};

} // namespace

class TestSimPush : public QObject
{
    Q_OBJECT

private slots:
    // Each row chooses whether the client connects to the address announced in command 21 or to
    // the address the request came from.
    void connectsBackToTheRequester_data()
    {
        QTest::addColumn<bool>("useAnnounced");
        QTest::addColumn<QString>("expected");
        QTest::newRow("requester") << false << "127.0.0.1";
        QTest::newRow("announced, when told") << true << "127.0.0.3";
    }

    void connectsBackToTheRequester()
    {
        QFETCH(bool, useAnnounced);
        QFETCH(QString, expected);
        KrvSimulator sim;
        QVERIFY(sim.start());
        KrvPushClient push;
        push.attach(&sim);
        push.setUseAnnouncedAddress(useAnnounced);
        Pc pc;
        push.setPushPort(pc.server.serverPort());
        requestRemote(sim, "127.0.0.3");
        // Command 21 alone must trigger the connection back, without any call on the push client.
        QVERIFY(QTest::qWaitFor([&]() { return pc.server.hasPendingConnections(); }, kBoundMs));
        QVERIFY(pc.accept());
        // On the accepted socket, localAddress() is the address the client dialled, which shows
        // which rule it followed.
        QCOMPARE(pc.peer->localAddress().toIPv4Address(), QHostAddress(expected).toIPv4Address());
    }

    void messagesWaitForOk()
    {
        KrvSimulator sim;
        QVERIFY(sim.start());
        KrvPushClient push;
        push.attach(&sim);
        // With 400-byte chunks and a document over 800 bytes, there are at least three chunks. For
        // example, 850 bytes arrive as 400, 400 and 50.
        push.setChunkSize(400);
        Pc pc;
        push.setPushPort(pc.server.serverPort());
        requestRemote(sim, "10.0.0.9");
        QVERIFY(QTest::qWaitFor([&]() { return pc.server.hasPendingConnections(); }, kBoundMs));
        QVERIFY(pc.accept());

        QVERIFY(pc.next().contains("KRV"));
        // After the greeting, nothing may follow for 100 ms, because the client holds back until
        // it gets "ok.".
        QVERIFY(pc.quiet(100));  // waits for the answer
        pc.ok();
        QVERIFY(pc.next().contains(".."));
        pc.ok();
        const QByteArray doc = KrvPushClient::sampleOneSerie(0);
        QVERIFY(doc.size() > 800);
        push.pushSeries(doc);
        // The announcement gives the exact byte count of the series.
        QCOMPARE(pc.next(), "serie len=" + QByteArray::number(doc.size()));
        pc.ok();
        QByteArray data;
        QList<qsizetype> sizes;
        // Chunks are collected until the document's size is reached, and each one is answered
        // before the next is read.
        while (data.size() < doc.size()) {
            const QByteArray m = pc.next();
            QVERIFY(!m.isEmpty());
            sizes << m.size();
            data += m;
            pc.ok();
        }
        QCOMPARE(data, doc);
        QCOMPARE(sizes.first(), 400);
        // The spy is created before "end" so that the test can show seriesPushed fires only after
        // "end" is answered.
        QSignalSpy pushed(&push, &KrvPushClient::seriesPushed);
        QCOMPARE(pc.next(), QByteArray("end"));
        QVERIFY(pushed.isEmpty());
        pc.ok();
        QVERIFY(pushed.wait(kBoundMs));

        // "off" ends the connection.
        pc.peer->write("off");
        QVERIFY(QTest::qWaitFor([&]() { return pc.peer->state() == QAbstractSocket::UnconnectedState; }, kBoundMs));
        // An "off" sent by the PC makes the client close the connection and record it.
        QVERIFY(push.offReceived());
    }

    // Whatever the greeting holds goes out byte for byte, markup included.
    void greetingAsGiven()
    {
        const QByteArray greeting = "KRV <img src=\"file:///etc/passwd\"><b>bold</b>";
        KrvPushClient push;
        push.setGreeting(greeting);
        Pc pc;
        push.setPushPort(pc.server.serverPort());
        // Connects directly, without a simulator or command 21.
        push.connectTo(QHostAddress::LocalHost);
        QVERIFY(pc.accept());
        QCOMPARE(pc.next(), greeting);
    }

    void faults_data()
    {
        QTest::addColumn<KrvPushClient::Fault>("fault");
        QTest::addColumn<int>("param");
        QTest::addColumn<qint64>("announcedExtra");   // over the document's size; -1: param itself
        QTest::addColumn<bool>("closesMidFile");
        QTest::addColumn<bool>("sameData");
        // AnnounceMore adds param to the announced length. CloseMidFile stops after half the
        // document. Garbage sends the full size but with different bytes. OverLong announces param
        // itself as the length.
        QTest::newRow("announce more") << KrvPushClient::Fault::AnnounceMore << 30 << qint64(30) << false << true;
        QTest::newRow("close mid-file") << KrvPushClient::Fault::CloseMidFile << 0 << qint64(0) << true << true;
        QTest::newRow("garbage") << KrvPushClient::Fault::Garbage << 0 << qint64(0) << false << false;
        QTest::newRow("over-long") << KrvPushClient::Fault::OverLong << 5000000 << qint64(-1) << false << true;
    }

    void faults()
    {
        QFETCH(KrvPushClient::Fault, fault);
        QFETCH(int, param);
        QFETCH(qint64, announcedExtra);
        QFETCH(bool, closesMidFile);
        QFETCH(bool, sameData);
        KrvPushClient push;
        push.setChunkSize(300);
        Pc pc;
        push.setPushPort(pc.server.serverPort());
        push.setFault(fault, param);
        const QByteArray doc = KrvPushClient::sampleOneSerie(2);
        // The series is queued before connecting and goes out only after the greeting and the ping
        // are answered.
        push.pushSeries(doc);
        push.connectTo(QHostAddress::LocalHost);
        QVERIFY(pc.accept());
        pc.next(); pc.ok();   // greeting
        pc.next(); pc.ok();   // ping
        // For "announce more" this is doc.size() + 30, and for "over-long" it is 5000000.
        const qint64 announced = announcedExtra < 0 ? param : doc.size() + announcedExtra;
        QCOMPARE(pc.next(), "serie len=" + QByteArray::number(announced));
        pc.ok();
        QByteArray data;
        // Integer division, so a 1001-byte document would stop at 500 bytes.
        const qsizetype expectedData = closesMidFile ? doc.size() / 2 : doc.size();
        while (data.size() < expectedData) {
            const QByteArray m = pc.next();
            QVERIFY(!m.isEmpty());
            data += m;
            pc.ok();
        }
        QCOMPARE(data.size(), expectedData);
        QCOMPARE(data == doc.left(expectedData), sameData);
        if (closesMidFile) {
            // The connection drops instead of sending "end".
            QVERIFY(QTest::qWaitFor([&]() { return pc.peer->state() == QAbstractSocket::UnconnectedState; }, kBoundMs));
        } else {
            QCOMPARE(pc.next(), QByteArray("end"));
        }
    }
};

// QTEST_MAIN supplies main(), which runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSimPush)
#include "tst_simpush.moc"
