// The instrument simulator seen from a bare client: what it answers, how it
// serves and takes documents in blocks, and its fault modes.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "krvsimulator.h"
#include "protocol.h"

namespace {

// The result of one exchange. When the simulator never closes, closed stays false and bytes holds
// whatever arrived before the timeout.
struct Answer {
    QByteArray bytes;
    int reads = 0;        // readyRead deliveries
    bool closed = false;  // the simulator closed the connection
};

// One connection: send request, collect everything until the simulator
// closes or timeoutMs passes.
Answer exchange(quint16 port, const QByteArray &request, int timeoutMs = 3000)
{
    // The loop ends on disconnect or on the timer, whichever comes first. The timer uses the loop
    // as its context, so it cannot fire once the loop is gone.
    Answer a;
    QTcpSocket s;
    QEventLoop loop;
    QObject::connect(&s, &QTcpSocket::readyRead, &loop, [&]() {
        a.bytes += s.readAll();
        ++a.reads;
    });
    QObject::connect(&s, &QTcpSocket::disconnected, &loop, [&]() {
        a.closed = true;
        loop.quit();
    });
    // The request is written only once the connection is up, so it is never sent before the socket
    // connects.
    QObject::connect(&s, &QTcpSocket::connected, &loop, [&]() { s.write(request); });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    s.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    // Bytes that are buffered but were not delivered through readyRead before the loop quit are
    // collected here.
    a.bytes += s.readAll();
    return a;
}

// Builds the expected raw reply: command, device and value bytes, then a 6-byte length field. The
// length field defaults to six zero bytes; tests pass decimal text such as "000007".
QByteArray hdr(uint8_t cmd, uint8_t dev, uint8_t val, const QByteArray &len = QByteArray(6, '\0'))
{
    return QByteArray(1, char(cmd)) + char(dev) + char(val) + len;
}

// A request frame with an empty payload, built the same way the tool builds it.
QByteArray request(uint8_t cmd, uint8_t dev, uint8_t val)
{
    ipheader_t h{};
    krv::setRequest(h, cmd, dev, val);
    return krv::frameBytes(h, "");
}

// Upload of text as the tool sends it, acknowledgement by acknowledgement.
QList<krv::Reply> upload(quint16 port, const QByteArray &text)
{
    // Each frame goes over its own connection. The first data frame carries value 1 and each later
    // one value 3. Once buildUploadBlock has nothing left, the closing frame 15/2/100 with length
    // 0 is sent. The loop stops on the first reply whose value is not 3, which is normally the 100
    // answering the closing frame; the guard bounds the loop at 50 frames.
    const qint64 total = text.size() + 2;
    qint64 remain = total;
    ipheader_t h{};
    char payload[krv::kPayloadBufSize];
    QList<krv::Reply> acks;
    krv::setRequest(h, 15, 2, 1);
    krv::buildUploadBlock(text.constData(), text.size(), total, remain, h, payload);
    for (int guard = 0; guard < 50; ++guard) {
        const krv::Reply r = krv::decodeReply(exchange(port, krv::frameBytes(h, payload)).bytes);
        acks.append(r);
        if (r.value != 3)
            break;
        h.value = 3;
        if (krv::buildUploadBlock(text.constData(), text.size(), total, remain, h, payload) <= 0) {
            h.value = 100;
            krv::setLengthField(h, 0);
            payload[0] = 0;
        }
    }
    return acks;
}

// The frames of an upload of text as the tool builds them: the data frames,
// then the closing frame 15/2/100 with an empty payload.
QList<QByteArray> uploadFrames(const QByteArray &text)
{
    // Same framing as upload, but the frames are only collected, not sent. This lets tests send a
    // subset of them or hold back the closing frame.
    const qint64 total = text.size() + 2;
    qint64 remain = total;
    ipheader_t h{};
    char payload[krv::kPayloadBufSize];
    QList<QByteArray> frames;
    krv::setRequest(h, 15, 2, 1);
    while (krv::buildUploadBlock(text.constData(), text.size(), total, remain, h, payload) > 0) {
        frames << krv::frameBytes(h, payload);
        h.value = 3;
    }
    h.value = 100;
    krv::setLengthField(h, 0);
    payload[0] = 0;
    frames << krv::frameBytes(h, payload);
    return frames;
}

// Sends one request and reports what came back. A request left unanswered
// is told by a later exchange on a fresh connection having been answered
// while this one still has nothing.
Answer exchangeOrSilence(KrvSimulator &sim, const QByteArray &req)
{
    // Returns an empty, not-closed Answer when the connection fails or the simulator never reports
    // the request.
    Answer a;
    QTcpSocket s;
    QSignalSpy seen(&sim, &KrvSimulator::requestReceived);
    s.connectToHost(QHostAddress::LocalHost, sim.devicePort());
    if (!s.waitForConnected(3000))
        return a;
    s.write(req);
    if (!QTest::qWaitFor([&]() { return !seen.isEmpty(); }, 3000))
        return a;
    // A version request on a second connection gets its full answer before this returns. The first
    // request was seen earlier, so if it is still unanswered after that, it was left unanswered on
    // purpose.
    exchange(sim.devicePort(), request(18, 1, 0));
    (void)QTest::qWaitFor([&]() { return s.state() == QAbstractSocket::UnconnectedState || s.bytesAvailable() >= 9; }, 300);
    a.bytes = s.readAll();
    a.closed = s.state() == QAbstractSocket::UnconnectedState;
    return a;
}

} // namespace

class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    void singleReplies_data()
    {
        QTest::addColumn<QByteArray>("req");
        QTest::addColumn<QByteArray>("reply");
        // 0x2119 set below is 8473 decimal, hence "008473".
        QTest::newRow("version") << request(18, 1, 0) << hdr(18, 1, 0, "008473");
        // The length field "000007" counts the seven bytes of "SN-4711" that follow the header.
        QTest::newRow("serial") << request(22, 1, 0) << hdr(22, 1, 0, "000007") + "SN-4711";
        QTest::newRow("lamp") << request(11, 1, 0) << hdr(11, 1, 1, "000000");
        QTest::newRow("delete") << request(20, 0, 0) << hdr(20, 0, 0, "000000");
        QTest::newRow("no series") << request(14, 3, 1) << hdr(14, 3, 0, "000000");
        QTest::newRow("next without a transfer") << request(14, 2, 3) << hdr(14, 2, 0, "000000");
        QTest::newRow("unknown command") << request(99, 1, 0) << hdr(99, 1, 0, "000000");
    }
    void singleReplies()
    {
        QFETCH(QByteArray, req);
        KrvSimulator sim;
        sim.setVersion(0x2119);
        sim.setSerialNumber("SN-4711");
        QVERIFY(sim.start());
        QVERIFY(sim.devicePort() != 0);
        QSignalSpy spy(&sim, &KrvSimulator::requestReceived);
        const Answer a = exchange(sim.devicePort(), req);
        QTEST(a.bytes, "reply");
        // Every plain request is answered once, after which the simulator closes the connection
        // and its count of open connections drops back to 0.
        QVERIFY(a.closed);
        QCOMPARE(sim.requests(), QList<QByteArray>{req});
        QCOMPARE(spy.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sim.openConnections(), 0, 3000);
    }

    void versionFieldAsGivenAndDeleteEmptiesSeries()
    {
        KrvSimulator sim;
        // The version field is sent as given, "12ab", padded with zero bytes to six.
        sim.setVersionField("12ab");
        sim.useSampleSeries(3);
        QVERIFY(sim.start());
        QCOMPARE(exchange(sim.devicePort(), request(18, 1, 0)).bytes, hdr(18, 1, 0, QByteArray("12ab\0\0", 6)));
        // Three sample series make the series request answer with value 1; after one delete
        // command the same request gets value 0 and no payload.
        QCOMPARE(krv::decodeReply(exchange(sim.devicePort(), request(14, 3, 1)).bytes).value, 1);
        exchange(sim.devicePort(), request(20, 0, 0));
        QCOMPARE(sim.deleteCount(), 1);
        QCOMPARE(exchange(sim.devicePort(), request(14, 3, 1)).bytes, hdr(14, 3, 0, "000000"));
    }

    void downloadInBlocks_data()
    {
        QTest::addColumn<int>("docSize");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("sizes");
        // The rows show the numbering: the first reply is value 1 and intermediate replies are
        // value 3. The last block is value 100 when the first block did not already hold the whole
        // document. 2500 bytes in 1024-byte blocks give 1024, 1024, 452. Exactly 20 bytes in
        // blocks of 10 give no empty extra block. 300 bytes still need a second, empty reply with
        // value 100.
        QTest::newRow("three blocks") << 2500 << 1024 << QList<int>{1, 3, 100} << QList<int>{1024, 1024, 452};
        QTest::newRow("exact two blocks") << 20 << 10 << QList<int>{1, 100} << QList<int>{10, 10};
        QTest::newRow("fits one block") << 300 << 1024 << QList<int>{1, 100} << QList<int>{300, 0};
    }
    void downloadInBlocks()
    {
        QFETCH(int, docSize);
        QFETCH(int, blockSize);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, sizes);
        QByteArray doc;
        // A repeating alphabet, so blocks served out of order or twice change the assembled bytes.
        for (int i = 0; i < docSize; ++i)
            doc.append(char('a' + i % 26));
        KrvSimulator sim;
        sim.setBlockSize(blockSize);
        sim.setConfigDocument(doc);
        QVERIFY(sim.start());
        QList<int> gotValues, gotSizes;
        QByteArray assembled;
        uint8_t value = 1;
        for (int guard = 0; guard < 10; ++guard) {
            const krv::Reply r = krv::decodeReply(exchange(sim.devicePort(), request(14, 2, value)).bytes);
            QCOMPARE(r.cmd, uint8_t(14));
            QCOMPARE(r.device, uint8_t(2));
            // The length field must match the payload that actually arrived.
            QCOMPARE(r.lengthValue(), long(r.payload.size()));
            gotValues << r.value;
            gotSizes << r.payload.size();
            assembled += r.payload;
            // Any value other than 1 or 3 ends the transfer; the guard stops a transfer that never
            // ends.
            if (r.value != 1 && r.value != 3)
                break;
            value = 3;
        }
        QCOMPARE(gotValues, values);
        QCOMPARE(gotSizes, sizes);
        QCOMPARE(assembled, doc);
    }

    void uploadIsDecodedAndStored()
    {
        KrvSimulator sim;
        QVERIFY(sim.start());
        QSignalSpy stored(&sim, &KrvSimulator::configStored);
        QByteArray text = KrvSimulator::sampleConfigDocument();
        text.append("\xc3\xa4\x7b", 3);  // bytes from 0x80 up travel too
        const QList<krv::Reply> acks = upload(sim.devicePort(), text);
        QList<int> values;
        for (const krv::Reply &r : acks)
            values << r.value;
        // Upload blocks hold 512 bytes of the text plus 2, rounded up. For a total of 1030 that is
        // three data frames, each acknowledged with 3, then one 100 for the closing frame.
        const int dataFrames = int((text.size() + 2 + 511) / 512);
        QList<int> expected(dataFrames, 3);
        expected << 100;
        QCOMPARE(values, expected);
        QCOMPARE(sim.storedConfig(), text);
        QCOMPARE(stored.count(), 1);
        // A later download serves what was stored.
        QCOMPARE(krv::decodeReply(exchange(sim.devicePort(), request(14, 2, 1)).bytes).payload,
                 text.left(1024));
        // An acknowledgement frame without an upload started is refused.
        QCOMPARE(krv::decodeReply(exchange(sim.devicePort(), hdr(15, 2, 3, "000002") + "\x11\x11").bytes).value, 0);
    }

    // The tool cancels an upload by not sending its closing frame; the
    // instrument must keep its document until that frame.
    void uploadStoresOnlyOnTheClosingFrame()
    {
        KrvSimulator sim;
        sim.setConfigDocument("old");
        QVERIFY(sim.start());
        QSignalSpy stored(&sim, &KrvSimulator::configStored);
        const QByteArray text = KrvSimulator::sampleConfigDocument();
        const QList<QByteArray> frames = uploadFrames(text);
        // At least two data frames plus the closing frame, so holding back the last frame leaves a
        // partly sent upload.
        QVERIFY(frames.size() >= 3);
        for (int i = 0; i < frames.size() - 1; ++i)
            QCOMPARE(krv::decodeReply(exchange(sim.devicePort(), frames[i]).bytes).value, 3);
        QCOMPARE(stored.count(), 0);
        // storedConfig holds only accepted uploads, not what setConfigDocument set, so it is still
        // empty here while downloads keep serving "old".
        QVERIFY(sim.storedConfig().isEmpty());
        QCOMPARE(krv::decodeReply(exchange(sim.devicePort(), request(14, 2, 1)).bytes).payload, QByteArray("old"));
        // A new upload starts over: the abandoned one's bytes are not kept.
        const QList<QByteArray> second = uploadFrames("{}");
        for (const QByteArray &f : second)
            exchange(sim.devicePort(), f);
        // Exactly "{}" is stored, so nothing from the abandoned upload leaked into the new one.
        QCOMPARE(sim.storedConfig(), QByteArray("{}"));
        QCOMPARE(stored.count(), 1);
    }

    void uploadRefusal_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("closeConnection");
        QTest::newRow("closing frame, silent") << 1 << false;
        QTest::newRow("closing frame, closed") << 1 << true;
        QTest::newRow("last two frames, silent") << 2 << false;
        QTest::newRow("last two frames, closed") << 2 << true;
    }
    void uploadRefusal()
    {
        QFETCH(int, frames);
        QFETCH(bool, closeConnection);
        KrvSimulator sim;
        sim.setConfigDocument("old");
        sim.setUploadRefusal(frames, closeConnection);
        QVERIFY(sim.start());
        QSignalSpy stored(&sim, &KrvSimulator::configStored);
        const QList<QByteArray> upload = uploadFrames(KrvSimulator::sampleConfigDocument());
        // With frames 1 only the closing frame goes unanswered; with 2 the last data frame and the
        // closing frame do. closeConnection decides whether the simulator also drops those
        // connections.
        const int answered = int(upload.size()) - frames;
        for (int i = 0; i < upload.size(); ++i) {
            const Answer a = exchangeOrSilence(sim, upload[i]);
            if (i < answered) {
                QCOMPARE(krv::decodeReply(a.bytes).value, 3);
                continue;
            }
            QVERIFY2(a.bytes.isEmpty(), qPrintable(QStringLiteral("frame %1 answered").arg(i)));
            QCOMPARE(a.closed, closeConnection);
        }
        QCOMPARE(stored.count(), 0);
        QVERIFY(sim.storedConfig().isEmpty());
        // A refused upload leaves the previous document in place for downloads.
        QCOMPARE(krv::decodeReply(exchange(sim.devicePort(), request(14, 2, 1)).bytes).payload, QByteArray("old"));

        // Once accepted again, the next upload is stored as usual.
        sim.setUploadRefusal(0);
        for (const QByteArray &f : uploadFrames("{}"))
            exchange(sim.devicePort(), f);
        QCOMPARE(sim.storedConfig(), QByteArray("{}"));
    }

    void uploadStoredWithAlterations()
    {
        KrvSimulator sim;
        QVariantMap changes = KrvSimulator::sampleAlterations();
        changes.insert(QStringLiteral("templ.2.name"), QStringLiteral("Neu"));
        sim.setUploadAlterations(changes);
        QVERIFY(sim.start());
        const QByteArray text = KrvSimulator::sampleConfigDocument();
        const QList<krv::Reply> acks = upload(sim.devicePort(), text);
        QCOMPARE(acks.last().value, 100);   // acknowledged as usual
        // receivedConfig is the text exactly as uploaded; the altered document lives in
        // storedConfig.
        QCOMPARE(sim.receivedConfig(), text);

        // The read-back carries the changes and nothing else.
        QByteArray readBack;
        uint8_t value = 1;
        for (int guard = 0; guard < 20; ++guard) {
            const krv::Reply r = krv::decodeReply(exchange(sim.devicePort(), request(14, 2, value)).bytes);
            readBack += r.payload;
            if (r.value != 1 && r.value != 3)
                break;
            value = 3;
        }
        QCOMPARE(readBack, sim.storedConfig());
        QJsonObject got = QJsonDocument::fromJson(readBack).object();
        // The expected object is the uploaded one with just the three changes applied. The sample
        // alterations evidently set pressP to 4100 and u0name to "Zoe", and the test adds the
        // template name. Comparing the whole object proves nothing else changed.
        QJsonObject want = QJsonDocument::fromJson(text).object();
        QCOMPARE(got.value("pressP").toInt(), 4100);
        QCOMPARE(got.value("u0name").toString(), QStringLiteral("Zoe"));
        QJsonArray templ = want.value("templ").toArray();
        QJsonObject t2 = templ[2].toObject();
        QCOMPARE(got.value("templ").toArray()[2].toObject().value("name").toString(), QStringLiteral("Neu"));
        t2.insert("name", "Neu");
        templ[2] = t2;
        want.insert("templ", templ);
        want.insert("pressP", 4100);
        want.insert("u0name", "Zoe");
        QCOMPARE(got, want);
    }

    void endlessEmptyBlocks_data()
    {
        QTest::addColumn<int>("device");
        QTest::newRow("configuration") << 2;
        QTest::newRow("series") << 3;
    }
    void endlessEmptyBlocks()
    {
        QFETCH(int, device);
        KrvSimulator sim;
        sim.useSampleSeries(2);
        sim.setBlockSize(64);
        sim.setFault(KrvSimulator::Fault::EndlessEmptyBlocks);
        QVERIFY(sim.start());
        // Under this fault the first request already answers value 1 with an empty block, for both
        // configuration and series documents.
        QCOMPARE(exchange(sim.devicePort(), request(14, uint8_t(device), 1)).bytes, hdr(14, uint8_t(device), 1, "000000"));
        for (int i = 0; i < 60; ++i)   // far more blocks than the documents hold
            QCOMPARE(exchange(sim.devicePort(), request(14, uint8_t(device), 3)).bytes, hdr(14, uint8_t(device), 3, "000000"));
    }

    void remoteRequestRecordsAddress()
    {
        KrvSimulator sim;
        QVERIFY(sim.start());
        ipheader_t h{};
        char payload[krv::kPayloadBufSize];
        krv::setRequest(h, 21, 1, 1);
        krv::buildTextPayload("192.0.2.5", h, payload);
        // The address is taken from the payload of command 21 and recorded verbatim; the reply
        // carries no payload.
        QCOMPARE(exchange(sim.devicePort(), krv::frameBytes(h, payload)).bytes, hdr(21, 1, 1, "000000"));
        QCOMPARE(sim.remoteAddresses(), QList<QByteArray>{"192.0.2.5"});
    }

    void faults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("param");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("minReads");
        // No version is set here, so "008473" is the simulator's default version field.
        const QByteArray version = hdr(18, 1, 0, "008473");
        QTest::newRow("close without reply") << int(KrvSimulator::Fault::CloseWithoutReply) << 0 << QByteArray() << 0;
        // ShortReply with 4 sends only the first four bytes of the version reply, then closes.
        QTest::newRow("short reply") << int(KrvSimulator::Fault::ShortReply) << 4 << version.left(4) << 1;
        QTest::newRow("garbage") << int(KrvSimulator::Fault::GarbageReply) << 0
                                 << QByteArray("\xff\xfe garbage \x01\x02\r\n") << 1;
        // With a 30 ms split delay between pieces the client sees at least three separate
        // readyRead deliveries.
        QTest::newRow("split in three") << int(KrvSimulator::Fault::SplitReply) << 3 << version << 3;
        QTest::newRow("delayed") << int(KrvSimulator::Fault::DelayedReply) << 50 << version << 1;
    }
    void faults()
    {
        QFETCH(int, fault);
        QFETCH(int, param);
        QFETCH(int, minReads);
        KrvSimulator sim;
        QVERIFY(sim.start());
        sim.setSplitDelay(30);
        sim.setFault(KrvSimulator::Fault(fault), param);
        QElapsedTimer t;
        t.start();
        const Answer a = exchange(sim.devicePort(), request(18, 1, 0));
        QTEST(a.bytes, "reply");
        QVERIFY(a.closed);
        QVERIFY2(a.reads >= minReads, qPrintable(QString::number(a.reads)));
        if (KrvSimulator::Fault(fault) == KrvSimulator::Fault::DelayedReply)
            QVERIFY(t.elapsed() >= 45);
    }

    void noReplyKeepsConnectionOpen()
    {
        KrvSimulator sim;
        QVERIFY(sim.start());
        sim.setFault(KrvSimulator::Fault::NoReply);
        QSignalSpy seen(&sim, &KrvSimulator::requestReceived);
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, sim.devicePort());
        // The connection may still be in progress, so the test waits until it is established
        // before writing.
        QVERIFY(s.waitForConnected(3000) || s.state() == QAbstractSocket::ConnectingState);
        QTRY_COMPARE_WITH_TIMEOUT(int(s.state()), int(QAbstractSocket::ConnectedState), 3000);
        s.write(request(18, 1, 0));
        QVERIFY(seen.wait(3000));
        // The request was received, but no byte was sent and the connection is still open.
        QCOMPARE(s.bytesAvailable(), 0);
        QCOMPARE(int(s.state()), int(QAbstractSocket::ConnectedState));
    }

    void faultPlanSkipsAndCounts()
    {
        KrvSimulator sim;
        QVERIFY(sim.start());
        // The arguments after 0 pass the first request, apply the fault to the next two, and then
        // answer normally again, giving true, false, false, true.
        sim.setFault(KrvSimulator::Fault::CloseWithoutReply, 0, 1, 2);
        QList<bool> answered;
        for (int i = 0; i < 4; ++i)
            answered << !exchange(sim.devicePort(), request(18, 1, 0)).bytes.isEmpty();
        QCOMPARE(answered, (QList<bool>{true, false, false, true}));
    }

    void cutTransferTruncatesBlock()
    {
        KrvSimulator sim;
        sim.setBlockSize(100);
        sim.setConfigDocument(QByteArray(450, 'x'));
        // With 450 bytes in blocks of 100 and param 2, two whole blocks arrive first. The third
        // block's header still announces 100 bytes but carries only 50.
        sim.setFault(KrvSimulator::Fault::CutTransfer, 2);
        QVERIFY(sim.start());
        QList<QByteArray> replies;
        uint8_t value = 1;
        for (int i = 0; i < 4; ++i) {
            replies << exchange(sim.devicePort(), request(14, 2, value)).bytes;
            value = 3;
        }
        QCOMPARE(replies[0], hdr(14, 2, 1, "000100") + QByteArray(100, 'x'));
        QCOMPARE(replies[1], hdr(14, 2, 3, "000100") + QByteArray(100, 'x'));
        QCOMPARE(replies[2], hdr(14, 2, 3, "000100") + QByteArray(50, 'x'));
        QVERIFY(krv::replyTruncated(replies[2]));
        // After the cut, a continuation request finds no transfer and gets value 0.
        QCOMPARE(replies[3], hdr(14, 2, 0, "000000"));  // the transfer is gone
    }

    void sampleDocuments()
    {
        QJsonParseError err;
        const QJsonObject cfg = QJsonDocument::fromJson(KrvSimulator::sampleConfigDocument(), &err).object();
        QCOMPARE(err.error, QJsonParseError::NoError);
        QCOMPARE(cfg.value("settings").toString(), QStringLiteral("KRV2023"));
        QCOMPARE(cfg.value("templ").toArray().size(), 6);
        // The text must be tab-indented with "settings" as the first key, not just valid JSON.
        QVERIFY(KrvSimulator::sampleConfigDocument().startsWith("{\n\t\"settings\""));

        for (int probes : {5, 10}) {
            const QByteArray text = KrvSimulator::sampleSeriesDocument(100, probes);
            // The series text must carry no zero bytes, so a reader treating it as a C string does
            // not cut it short.
            QVERIFY(!text.contains('\0'));
            const QJsonObject ser = QJsonDocument::fromJson(text, &err).object();
            QCOMPARE(err.error, QJsonParseError::NoError);
            QCOMPARE(ser.value("series").toString(), QStringLiteral("KRV2023"));
            const QJsonArray seriex = ser.value("seriex").toArray();
            QCOMPARE(seriex.size(), 100);
            const QJsonObject last = seriex.last().toObject();
            QCOMPARE(last.value("nbprobes").toInt(), probes);
            QCOMPARE(last.value("probex").toArray().size(), probes);
            // The averages are those of the measurements.
            double sum = 0;
            for (const QJsonValue &p : last.value("probex").toArray())
                sum += p.toObject().value("epota").toString().toDouble();
            // epotav is stored as text and must match the mean of the epota texts within 0.01.
            QVERIFY(qAbs(sum / probes - last.value("epotav").toString().toDouble()) < 0.01);
        }
        // A request for 500 series still yields 100 entries.
        QCOMPARE(QJsonDocument::fromJson(KrvSimulator::sampleSeriesDocument(500)).object().value("seriex").toArray().size(), 100);
        // The sample is deterministic: the same arguments give byte-identical text.
        QCOMPARE(KrvSimulator::sampleSeriesDocument(7), KrvSimulator::sampleSeriesDocument(7));
    }
};

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
