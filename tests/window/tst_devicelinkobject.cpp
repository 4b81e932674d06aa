// DeviceLink on its own, without a window, against the simulator: every
// kind of exchange under every fault the simulator injects, the document
// limits, a document after another taking nothing of the one before,
// refusals of a second transfer of the same kind, and the upload's
// own cursor, the announcements of each block's connection, and an
// instrument on the LAN reached directly whatever proxy the settings name.
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <unistd.h>

#include "devicelink.h"
#include "diagnosticlog.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "proxytrap.h"

namespace {

// The instrument: the simulator on loopback.
const QString kHost = QStringLiteral("127.0.0.1");


enum Kind { Version, Serial, ConfigDownload, SeriesDownload, Upload, Delete };

ipheader_t request(uint8_t cmd, uint8_t device, uint8_t value)
{
    ipheader_t h{};
    krv::setRequest(h, cmd, device, value);
    return h;
}

const QByteArray kUploadText = QByteArray(1500, 'u');

// What an operation ended with, taken when it finished (the operation itself
// is gone soon after).
struct Done {
    bool finished = false;
    DeviceLink::Result result;
    DeviceLink::Download download;
    DeviceLink::Upload upload;
};

std::shared_ptr<Done> watch(LinkOperation *op)
{
    auto done = std::make_shared<Done>();
    QObject::connect(op, &LinkOperation::finished, op, [op, done]() {
        done->finished = true;
        done->result = op->result();
        done->download = op->downloadResult();
        done->upload = op->uploadResult();
    });
    return done;
}

Done finish(LinkOperation *op, int timeoutMs = 30000)
{
    const std::shared_ptr<Done> done = watch(op);
    if (!QTest::qWaitFor([&]() { return done->finished; }, timeoutMs))
        qWarning("operation did not finish within %d ms", timeoutMs);   // the callers' checks fail on it
    return *done;
}

struct Outcome {
    bool answered = false;
    DeviceLink::Failure failure = DeviceLink::Failure::None;
    QByteArray got;   // what the caller was handed
};

Outcome run(DeviceLink &link, KrvSimulator &sim, Kind kind)
{
    Outcome o;
    switch (kind) {
    case Version:
    case Serial:
    case Delete: {
        const ipheader_t h = kind == Version ? request(krv::CMD_VERSION, krv::DEV_INSTRUMENT, IP_VALUE_NONE)
                             : kind == Serial ? request(krv::CMD_SERIAL, krv::DEV_INSTRUMENT, IP_VALUE_NONE)
                                              : request(krv::CMD_DELETE_SERIES, krv::DEV_NONE, IP_VALUE_NONE);
        const DeviceLink::Result r = finish(link.exchange(kHost, h, {})).result;
        o.answered = r.answered;
        o.failure = r.failure;
        // What the window would take from it: a version or serial number only
        // from a reply of that kind.
        if (r.answered && (kind == Delete || r.reply.cmd == h.cmd)) {
            o.got = kind == Version ? krv::versionText(r.reply.lengthValue()).toLatin1()
                    : kind == Serial ? r.reply.payload
                                     : QByteArray::number(r.reply.cmd);
        }
        break;
    }
    case ConfigDownload:
    case SeriesDownload: {
        const DeviceLink::Download d = finish(link.download(kHost,
            request(krv::CMD_DOWNLOAD, kind == ConfigDownload ? krv::DEV_CONFIG : krv::DEV_SERIES, IP_VALUE_ON), {})).download;
        o.answered = d.failure == DeviceLink::Failure::None;
        o.failure = d.failure;
        o.got = d.document;
        if (d.end != DeviceLink::DownloadEnd::Complete && !d.document.isEmpty())
            o.got = "half a document handed on";
        break;
    }
    case Upload: {
        link.prepareUpload(kUploadText);
        ipheader_t h = request(krv::CMD_UPLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
        char payload[krv::kPayloadBufSize];
        link.nextUploadBlock(h, payload);
        const DeviceLink::Upload u = finish(link.upload(kHost, h, QByteArray(payload))).upload;
        o.answered = u.failure == DeviceLink::Failure::None;
        o.failure = u.failure;
        o.got = sim.storedConfig();
        break;
    }
    }
    return o;
}

} // namespace

class TestDeviceLinkObject : public QObject
{
    Q_OBJECT

private slots:
    void faultMatrix_data()
    {
        using F = KrvSimulator::Fault;
        using L = DeviceLink::Failure;
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("param");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QByteArray>("got");   // "=": the simulator's document or the uploaded text

        const char *names[] = {"version", "serial", "config download", "series download", "upload", "delete"};
        const QByteArray good[] = {"2.1.25", "KRV-SIM-0001", "=", "=", "=", "20"};
        for (int k = Version; k <= Delete; ++k) {
            const bool download = k == ConfigDownload || k == SeriesDownload;
            const auto row = [&](const char *fault) -> QTestData & { return QTest::addRow("%s, %s", names[k], fault); };
            row("no fault") << k << int(F::None) << 0 << true << int(L::None) << good[k];
            row("split reply") << k << int(F::SplitReply) << 4 << true << int(L::None) << good[k];
            row("delayed reply") << k << int(F::DelayedReply) << 60 << true << int(L::None) << good[k];
            row("no reply") << k << int(F::NoReply) << 0 << false << int(L::NoReply) << QByteArray();
            row("closed without reply") << k << int(F::CloseWithoutReply) << 0 << false << int(L::Closed) << QByteArray();
            // Five bytes of every reply: a block without its length is unusable;
            // other replies count with their missing bytes as zero.
            if (download)
                row("short reply") << k << int(F::ShortReply) << 5 << false << int(L::Truncated) << QByteArray();
            else if (k == Upload)
                row("short reply") << k << int(F::ShortReply) << 5 << true << int(L::None) << good[k];
            else
                row("short reply") << k << int(F::ShortReply) << 5 << true << int(L::None)
                                   << (k == Version ? QByteArray("0.0.0") : k == Serial ? QByteArray() : good[k]);
            // Garbage is a reply of no known kind: handled, but no transfer takes it.
            row("garbage") << k << int(F::GarbageReply) << 0 << true << int(L::None)
                           << (k == Delete ? QByteArray("255") : QByteArray());
            // The transfer cut after one block: nothing of it is handed on.
            if (download)
                row("cut transfer") << k << int(F::CutTransfer) << 1 << false << int(L::Truncated) << QByteArray();
            else
                row("cut transfer") << k << int(F::CutTransfer) << 1 << true << int(L::None) << good[k];
        }
    }

    void faultMatrix()
    {
        QFETCH(int, kind);
        QFETCH(int, fault);
        QFETCH(int, param);
        KrvSimulator sim;
        sim.setBlockSize(600);
        sim.useSampleSeries(4);
        sim.setFault(KrvSimulator::Fault(fault), param);
        QVERIFY(sim.start());
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        s.connectTimeoutMs = 2000;
        s.replyTimeoutMs = 400;
        s.retryDelayMs = 10;
        DeviceLink link(s);
        QSignalSpy failures(&link, &DeviceLink::failed);

        const Outcome o = run(link, sim, Kind(kind));
        QTEST(o.answered, "answered");
        QTEST(int(o.failure), "failure");
        QFETCH(QByteArray, got);
        if (got == "=")
            got = kind == ConfigDownload ? sim.configDocument() : kind == SeriesDownload ? sim.seriesDocument() : kUploadText;
        QCOMPARE(o.got, got);
        QCOMPARE(failures.isEmpty(), o.answered);
        QCOMPARE(link.waiting(), 0);
        QVERIFY(!link.uploadPrepared());
        QTRY_COMPARE(sim.openConnections(), 0);
    }

    void downloadStopsAtItsLimit_data()
    {
        QTest::addColumn<int>("device");
        QTest::newRow("configuration") << int(krv::DEV_CONFIG);
        QTest::newRow("series") << int(krv::DEV_SERIES);
    }
    void downloadStopsAtItsLimit()
    {
        QFETCH(int, device);
        KrvSimulator sim;
        const QByteArray big(5000, 'x');
        sim.setConfigDocument(big);
        sim.setSeriesDocument(big);
        sim.setBlockSize(1000);
        QVERIFY(sim.start());
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        s.configDocumentLimit = 2500;
        s.seriesDocumentLimit = 3500;
        DeviceLink link(s);
        QSignalSpy failures(&link, &DeviceLink::failed);
        const DeviceLink::Download d = finish(link.download(kHost, request(krv::CMD_DOWNLOAD, uint8_t(device), IP_VALUE_ON), {})).download;
        QCOMPARE(d.end, DeviceLink::DownloadEnd::Failed);
        QCOMPARE(d.failure, DeviceLink::Failure::TooLarge);
        QVERIFY(d.document.isEmpty());
        QCOMPARE(d.blocks, device == krv::DEV_CONFIG ? 3 : 4);   // the block that passed the limit ends it
        QCOMPARE(sim.requests().size(), d.blocks);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().first().value<DeviceLink::Failure>(), DeviceLink::Failure::TooLarge);
    }

    void secondTransferOfAKindIsRefused()
    {
        KrvSimulator sim;
        sim.setBlockSize(100);
        sim.useSampleSeries(1);
        sim.setFault(KrvSimulator::Fault::DelayedReply, 30);
        QVERIFY(sim.start());
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        DeviceLink link(s);
        // Three downloads at once: the second of a kind is refused, another
        // kind runs beside the first.
        auto outer = watch(link.download(kHost, request(krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON), {}));
        auto inner = watch(link.download(kHost, request(krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON), {}));
        auto innerConfig = watch(link.download(kHost, request(krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON), {}));
        QTRY_VERIFY_WITH_TIMEOUT(outer->finished && inner->finished && innerConfig->finished, 30000);
        QCOMPARE(inner->download.failure, DeviceLink::Failure::Busy);
        QCOMPARE(innerConfig->download.end, DeviceLink::DownloadEnd::Complete);
        QCOMPARE(innerConfig->download.document, sim.configDocument());
        QCOMPARE(outer->download.end, DeviceLink::DownloadEnd::Complete);
        QCOMPARE(outer->download.document, sim.seriesDocument());
        QCOMPARE(link.running(), 0);
    }

    // Each download starts with room for a document like the last one and
    // writes that room once while a reply is on its way: none of it may
    // show in the next document, whatever its size.
    void documentAfterAnotherIsItsOwn_data()
    {
        QTest::addColumn<int>("firstSize");
        QTest::addColumn<int>("secondSize");
        QTest::newRow("shorter after longer") << 5300 << 1250;
        QTest::newRow("longer after shorter") << 1250 << 5300;
        QTest::newRow("same size") << 3000 << 3000;
        QTest::newRow("one block after many") << 5300 << 40;
    }
    void documentAfterAnotherIsItsOwn()
    {
        QFETCH(int, firstSize);
        QFETCH(int, secondSize);
        const auto text = [](int size, char first) {
            QByteArray t(size, Qt::Uninitialized);
            for (int i = 0; i < size; ++i)
                t[i] = char(first + i % 23);
            return t;
        };
        KrvSimulator sim;
        sim.setBlockSize(500);
        QVERIFY(sim.start());
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        DeviceLink link(s);
        const ipheader_t first = request(krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON);
        for (const auto &[size, letter] : {std::pair{firstSize, 'a'}, std::pair{secondSize, 'A'}}) {
            sim.setSeriesDocument(text(size, letter));
            const DeviceLink::Download d = finish(link.download(kHost, first, {})).download;
            QCOMPARE(d.end, DeviceLink::DownloadEnd::Complete);
            QCOMPARE(d.document.size(), qsizetype(size));
            QCOMPARE(d.document, sim.seriesDocument());
        }
    }

    void connectionOfEachBlockAnnounced_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("download");
        QTest::addColumn<bool>("goneAfterFirstBlock");
        QTest::newRow("download answered") << true << true << false;
        QTest::newRow("download, nobody listening") << false << true << false;
        QTest::newRow("download, instrument gone after the first block") << true << true << true;
        QTest::newRow("single exchange") << true << false << false;
    }

    void connectionOfEachBlockAnnounced()
    {
        // Each exchange of a block transfer says that its connection is
        // being made, and then either that its request is out (before its
        // reply) or that it failed. A single exchange says neither. The
        // request's diagnostic line is written once it is out, or when its
        // exchange ends without it, never on the way to it. A download block
        // that asks for another is told once the next request is out, or
        // when that exchange fails without it; the last one at once.
        QFETCH(bool, listening);
        QFETCH(bool, download);
        QFETCH(bool, goneAfterFirstBlock);
        KrvSimulator sim;
        sim.setBlockSize(100);
        sim.useSampleSeries(3);
        QVERIFY(sim.start());
        int requests = 0;
        connect(&sim, &KrvSimulator::requestReceived, this, [&requests]() { ++requests; });
        DeviceLinkSettings s;
        s.port = listening ? sim.devicePort() : krvtest::closedLoopbackPort();
        DeviceLink link(s);
        QStringList seen;
        connect(&link, &DeviceLink::blockConnecting, this, [&seen]() { seen << QStringLiteral("connecting"); });
        connect(&link, &DeviceLink::blockRequestOut, this, [&seen]() { seen << QStringLiteral("out"); });
        connect(&link, &DeviceLink::replyReceived, this, [&seen, &sim, goneAfterFirstBlock]() {
            seen << QStringLiteral("reply");
            if (goneAfterFirstBlock)
                sim.stop();   // the next connection is refused
        });
        connect(&link, &DeviceLink::downloadBlock, this, [&seen](uint8_t, uint8_t, int blocks) {
            seen << QStringLiteral("block %1").arg(blocks);
        });
        connect(&link, &DeviceLink::failed, this, [&seen]() { seen << QStringLiteral("failed"); });
        krvtest::DiagnosticLog log([&seen](const QString &line) {
            if (line.startsWith(QLatin1String("IP cmd")) || line.startsWith(QLatin1String("IP not connected")))
                seen << line;
        });

        QStringList expected;
        if (!download) {
            const Done d = finish(link.exchange(kHost, request(krv::CMD_VERSION, krv::DEV_INSTRUMENT, IP_VALUE_NONE), {}));
            QVERIFY(d.result.answered);
            QCOMPARE(requests, 1);
            expected << QStringLiteral("IP cmd %1 dev %2 val %3").arg(krv::CMD_VERSION).arg(krv::DEV_INSTRUMENT).arg(IP_VALUE_NONE)
                     << QStringLiteral("reply");
            QCOMPARE(seen, expected);
            return;
        }
        const Done d = finish(link.download(kHost, request(krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON), {}));
        const QString downloadLine = QStringLiteral("IP cmd %1 dev %2 val %3").arg(krv::CMD_DOWNLOAD).arg(krv::DEV_SERIES);
        if (goneAfterFirstBlock) {
            QCOMPARE(d.download.failure, DeviceLink::Failure::NotConnected);
            QCOMPARE(d.download.blocks, 1);
            QCOMPARE(requests, 1);
            expected << QStringLiteral("connecting") << QStringLiteral("out") << downloadLine.arg(IP_VALUE_ON)
                     << QStringLiteral("reply") << QStringLiteral("connecting") << QStringLiteral("block 1")
                     << downloadLine.arg(IP_VALUE_TOGGLE) << QStringLiteral("IP not connected!")
                     << QStringLiteral("failed");
        } else if (listening) {
            QCOMPARE(d.download.end, DeviceLink::DownloadEnd::Complete);
            QVERIFY(d.download.blocks > 1);
            QCOMPARE(requests, d.download.blocks);
            for (int i = 0; i < d.download.blocks; ++i) {
                expected << QStringLiteral("connecting") << QStringLiteral("out");
                if (i > 0)
                    expected << QStringLiteral("block %1").arg(i);
                expected << downloadLine.arg(i == 0 ? IP_VALUE_ON : IP_VALUE_TOGGLE) << QStringLiteral("reply");
            }
            expected << QStringLiteral("block %1").arg(d.download.blocks);
        } else {
            QCOMPARE(d.download.failure, DeviceLink::Failure::NotConnected);
            QCOMPARE(requests, 0);
            expected << QStringLiteral("connecting") << downloadLine.arg(IP_VALUE_ON)
                     << QStringLiteral("IP not connected!") << QStringLiteral("failed");
        }
        QCOMPARE(seen, expected);
    }

    void instrumentOnTheLanReachedPastTheProxySettings()
    {
        // Qt asks the proxy settings about every address but loopback, so
        // the instrument needs a LAN address here: this case runs again in
        // a private network namespace whose loopback device also carries
        // one. Nothing it sends leaves the namespace; only root makes one.
        const QString lanHost = qEnvironmentVariable("KRV_TEST_LAN_HOST");
        if (lanHost.isEmpty()) {
            if (::geteuid() != 0)
                QSKIP("a private network namespace needs root");
            QProcess inside;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KRV_TEST_LAN_HOST"), QStringLiteral("10.99.0.1"));
            inside.setProcessEnvironment(env);
            inside.setProcessChannelMode(QProcess::MergedChannels);
            inside.start(QStringLiteral("unshare"),
                         {QStringLiteral("--net"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("ip link set lo up && ip addr add 10.99.0.1/32 dev lo || exit 77; "
                                         "exec \"$0\" \"$1\""),
                          QCoreApplication::applicationFilePath(), QString::fromLatin1(QTest::currentTestFunction())});
            if (!inside.waitForStarted(10000))
                QSKIP("unshare is not installed");
            if (!inside.waitForFinished(60000))
                QFAIL("the case inside the network namespace did not end");
            const QByteArray output = inside.readAll();
            if (inside.exitStatus() != QProcess::NormalExit)
                QFAIL(output.constData());
            if (inside.exitCode() == 77 || output.startsWith("unshare:"))
                QSKIP("no private network namespace here");
            if (inside.exitCode() != 0)
                qWarning().noquote() << output;
            QCOMPARE(inside.exitCode(), 0);
            return;
        }
        // Inside: the simulator listens on the LAN address, a proxy is named.
        KrvSimulator sim;
        sim.setAddress(QHostAddress(lanHost));
        sim.setBlockSize(100);
        sim.useSampleSeries(3);
        QVERIFY(sim.start());
        krvtest::ProxyTrap proxy;
        QVERIFY(proxy.isListening());
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        DeviceLink link(s);
        const Done d = finish(link.download(lanHost, request(krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON), {}));
        QCOMPARE(d.download.failure, DeviceLink::Failure::None);
        QCOMPARE(d.download.end, DeviceLink::DownloadEnd::Complete);
        QVERIFY(d.download.blocks > 1);
        QCOMPARE(d.download.document, sim.seriesDocument());
        QCOMPARE(proxy.connections(), 0);
    }

    void linkGoneMidDownloadTellsNothing()
    {
        // A link destroyed while a download's next request is on its way
        // reports nothing more, not even the block before it.
        KrvSimulator sim;
        sim.setBlockSize(100);
        sim.useSampleSeries(3);
        QVERIFY(sim.start());
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        auto *link = new DeviceLink(s);
        QPointer<DeviceLink> alive(link);
        int told = 0;
        int connecting = 0;
        connect(link, &DeviceLink::downloadBlock, this, [&told]() { ++told; });
        connect(link, &DeviceLink::blockConnecting, this, [&connecting, link]() {
            // The second block's connection: the first block is not told yet.
            if (++connecting == 2)
                delete link;
        }, Qt::QueuedConnection);
        link->download(kHost, request(krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON), {});
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 30000);
        QCOMPARE(told, 0);
    }

    void uploadCursorIsItsOwn()
    {
        // A second prepareUpload while the upload runs is refused and the
        // running one keeps its text: the instrument stores exactly it.
        KrvSimulator sim;
        sim.setFault(KrvSimulator::Fault::DelayedReply, 30);
        QVERIFY(sim.start());
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        DeviceLink link(s);
        const QByteArray text(3000, 'a');
        link.prepareUpload(text);
        ipheader_t h = request(krv::CMD_UPLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
        char payload[krv::kPayloadBufSize];
        QCOMPARE(link.nextUploadBlock(h, payload), krv::kMaxBlockSize);
        LinkOperation *op = link.upload(kHost, h, QByteArray(payload));
        QVERIFY(!link.prepareUpload(QByteArray(10, 'b')));
        const DeviceLink::Upload u = finish(op).upload;
        QCOMPARE(u.end, DeviceLink::UploadEnd::Complete);
        QCOMPARE(u.sent, text.size() + 2);
        QCOMPARE(sim.storedConfig(), text);
    }
};

QTEST_GUILESS_MAIN(TestDeviceLinkObject)
#include "tst_devicelinkobject.moc"
