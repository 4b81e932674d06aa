// PushServer on its own, without a window: the TXT of a pushed series is on
// disk before the instrument hears "ok.", written from the pushed document;
// only the instrument's address may push, and a flood of strangers is told
// once a minute; a taken port is refused; the faulty pushes leave it ready;
// it listens on this host whatever proxy the network settings name.
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "krvpushclient.h"
#include "proxytrap.h"
#include "pushserver.h"

Q_DECLARE_METATYPE(PushServer::Saved)

class TestPushServer : public QObject
{
    Q_OBJECT

    struct Rig {
        QTemporaryDir folder;
        PushServer server;
        KrvPushClient instrument;
        bool start()
        {
            server.setFolder(folder.path());
            server.setInstrument(QHostAddress(QHostAddress::LocalHost));
            server.setExportInfoSource([]() {
                krv::SeriesExportInfo info;
                info.serialNumber = "KRV-SIM-0001";
                return info;
            });
            if (!server.start(0))
                return false;
            instrument.setPushPort(server.port());
            QSignalSpy ready(&instrument, &KrvPushClient::ready);
            instrument.connectTo(QHostAddress(QHostAddress::LocalHost));
            return ready.wait(5000);
        }
        QStringList files() const { return QDir(folder.path()).entryList({"vaskKRV_Series_*.txt"}, QDir::Files); }
    };

private slots:
    void fileIsWrittenBeforeOk()
    {
        Rig rig;
        QVERIFY(rig.start());
        QSignalSpy received(&rig.server, &PushServer::seriesReceived);
        QStringList filesWhenAcknowledged;
        connect(&rig.instrument, &KrvPushClient::seriesPushed, this,
                [&](int, const QByteArray &) { filesWhenAcknowledged = rig.files(); });
        QSignalSpy pushed(&rig.instrument, &KrvPushClient::seriesPushed);
        rig.instrument.pushSeries(KrvPushClient::sampleOneSerie(0, "Erste"));
        QVERIFY(pushed.wait(5000));
        QCOMPARE(filesWhenAcknowledged.size(), 1);
        QVERIFY(filesWhenAcknowledged.first().endsWith(QStringLiteral("-Erste.txt")));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().at(1).value<PushServer::Saved>(), PushServer::Saved::Written);
        QCOMPARE(QFileInfo(received.first().at(2).toString()).fileName(), filesWhenAcknowledged.first());
        QFile f(received.first().at(2).toString());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray txt = f.readAll();
        QVERIFY(txt.contains("Job name=Erste"));
        QVERIFY(txt.contains("KRV-SIM-0001"));
        QCOMPARE(rig.server.state(), int(krv::PUSH_READY));
    }

    void strangerFloodIsToldOnce()
    {
        Rig rig;
        QVERIFY(rig.start());
        QSignalSpy strangers(&rig.server, &PushServer::strangerRefused);
        // A thousand connections from another address, a hundred at a time;
        // the server cuts each off.
        int closedByServer = 0;
        for (int batch = 0; batch < 10; ++batch) {
            QList<QTcpSocket *> sockets;
            const int before = closedByServer;
            for (int i = 0; i < 100; ++i) {
                auto *s = new QTcpSocket(this);
                connect(s, &QTcpSocket::disconnected, this, [&closedByServer]() { ++closedByServer; });
                s->bind(QHostAddress(QStringLiteral("127.0.0.2")));
                s->connectToHost(QHostAddress::LocalHost, rig.server.port());
                sockets << s;
            }
            QTRY_COMPARE_WITH_TIMEOUT(closedByServer, before + 100, 10000);
            qDeleteAll(sockets);
        }
        QCOMPARE(closedByServer, 1000);
        QCOMPARE(strangers.size(), 1);
        QCOMPARE(strangers.first().at(0).value<QHostAddress>(), QHostAddress(QStringLiteral("127.0.0.2")));
        QCOMPARE(strangers.first().at(1).toInt(), 1);
        // The instrument's own connection goes on.
        QCOMPARE(rig.server.connectionCount(), 1);
        QSignalSpy pushed(&rig.instrument, &KrvPushClient::seriesPushed);
        rig.instrument.pushSeries(KrvPushClient::sampleOneSerie(1, "Danach"));
        QVERIFY(pushed.wait(5000));
        QCOMPARE(rig.files().size(), 1);
    }

    void listensPastTheProxySettings()
    {
        // Started with a proxy named in the network settings, the server
        // still listens here: the instrument's push arrives.
        krvtest::ProxyTrap proxy;
        QVERIFY(proxy.isListening());
        Rig rig;
        QVERIFY(rig.start());
        QSignalSpy pushed(&rig.instrument, &KrvPushClient::seriesPushed);
        rig.instrument.pushSeries(KrvPushClient::sampleOneSerie(0, "Direkt"));
        QVERIFY(pushed.wait(5000));
        QCOMPARE(rig.files().size(), 1);
        QCOMPARE(proxy.connections(), 0);
    }

    void takenPortIsRefused()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::Any, 0));
        PushServer server;
        QVERIFY(!server.start(other.serverPort()));
        QVERIFY(!server.isListening());
        QVERIFY(!server.errorString().isEmpty());
    }

    void unreadableSeriesWritesNothing()
    {
        Rig rig;
        rig.instrument.setFault(KrvPushClient::Fault::Garbage);
        QVERIFY(rig.start());
        QSignalSpy received(&rig.server, &PushServer::seriesReceived);
        QSignalSpy pushed(&rig.instrument, &KrvPushClient::seriesPushed);
        rig.instrument.pushSeries(KrvPushClient::sampleOneSerie(2, "Kaputt"));
        QVERIFY(pushed.wait(5000));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().at(1).value<PushServer::Saved>(), PushServer::Saved::Unreadable);
        QVERIFY(rig.files().isEmpty());
        QCOMPARE(rig.server.state(), int(krv::PUSH_READY));
    }
};

QTEST_GUILESS_MAIN(TestPushServer)
#include "tst_pushserver.moc"
