// FirmwareUpdate on its own, without a window, against the simulator's TFTP
// server and device link: the verdict after the restart, an ERROR in one
// image, a cancelled write told to the instrument, a name that resolves to
// nothing, a set chosen meanwhile that leaves the running update alone, and
// the images sent directly whatever proxy the network settings name.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "devicelink.h"
#include "firmwarestand.h"
#include "firmware.h"
#include "firmwareupdate.h"
#include "krvsimulator.h"
#include "krvtftpserver.h"
#include "proxytrap.h"

namespace {

using krvtest::makeImage;

// Rig adds a simulator and a device link to the FirmwareStand; the tests read the stand's tftp,
// update, set and image members through it. The link is made in start(), not here, because its
// port is read from the simulator, which has a port only once it runs.
struct Rig : krvtest::FirmwareStand {
    KrvSimulator sim;
    std::unique_ptr<DeviceLink> link;

    // Returns false if the simulator does not start, before any link exists. sizes goes on to
    // FirmwareStand::start unchanged; null is the default, and a test that needs images of given
    // lengths passes three sizes.
    bool start(int sizes[3] = nullptr)
    {
        if (!sim.start())
            return false;
        DeviceLinkSettings ls;
        ls.port = sim.devicePort();
        // Short reply and connect timeouts of 500 ms keep a silent instrument well inside the
        // tests' waits of 20 and 30 seconds.
        ls.replyTimeoutMs = 500;
        ls.connectTimeoutMs = 500;
        link = std::make_unique<DeviceLink>(ls);
        return FirmwareStand::start(sim, link.get(), sizes);
    }
};

} // namespace

// Declared so that QFETCH, QTEST and QVariant::value can carry these enums in data columns and in
// signal arguments.
Q_DECLARE_METATYPE(FirmwareUpdate::Verdict)
Q_DECLARE_METATYPE(FirmwareUpdate::Failure)

class TestFirmwareUpdate : public QObject
{
    Q_OBJECT

private slots:
    // Two rows: the simulator either takes the new images or keeps the old version. Argument 2 of
    // the verdict, the version expected, is 0x0305 in both rows, and only the version reported
    // (0x0305 or 0x0200) and the verdict differ.
    void verdictAfterRestart_data()
    {
        QTest::addColumn<bool>("keepOld");
        QTest::addColumn<FirmwareUpdate::Verdict>("verdict");
        QTest::addColumn<int>("reported");
        QTest::newRow("new version") << false << FirmwareUpdate::Verdict::Succeeded << 0x0305;
        QTest::newRow("still the old one") << true << FirmwareUpdate::Verdict::WrongVersion << 0x0200;
    }
    void verdictAfterRestart()
    {
        QFETCH(bool, keepOld);
        Rig rig;
        rig.tftp.setKeepOldVersion(keepOld);
        QVERIFY(rig.start());
        // The spies are made before press() so that no emission is missed, even one sent while
        // press() runs.
        QSignalSpy verdicts(rig.update.get(), &FirmwareUpdate::restartVerdict);
        QSignalSpy busy(rig.update.get(), &FirmwareUpdate::busyChanged);
        rig.update->press(rig.set, QStringLiteral("127.0.0.1"));
        QVERIFY(rig.update->busy());
        QVERIFY(verdicts.wait(20000));
        QTEST(verdicts.first().at(0).value<FirmwareUpdate::Verdict>(), "verdict");
        QTEST(verdicts.first().at(1).toInt(), "reported");
        QCOMPARE(verdicts.first().at(2).toInt(), 0x0305);
        // In both rows all three images arrive byte for byte. The verdict therefore rests only on
        // the version the instrument reports after the restart.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rig.tftp.images().value(rig.set[i].name), rig.image[i]);
        QVERIFY(!rig.update->busy());
        // Exactly two busy changes: one when press() starts and one when the verdict ends the run.
        QCOMPARE(busy.size(), 2);   // on, then off
        // After a complete run the stage is back to 0, so the next press starts with the first
        // image.
        QCOMPARE(rig.update->stage(), 0);
    }

    void imagesSentPastTheProxySettings()
    {
        // The TFTP socket is opened with a proxy named in the network
        // settings; the images still go to the instrument, not to the proxy.
        krvtest::ProxyTrap proxy;
        QVERIFY(proxy.isListening());
        Rig rig;
        QVERIFY(rig.start());
        QSignalSpy complete(rig.update.get(), &FirmwareUpdate::imageComplete);
        rig.update->press(rig.set, QStringLiteral("127.0.0.1"));
        QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 3, 20000);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rig.tftp.images().value(rig.set[i].name), rig.image[i]);
        // The trap counts connections to the proxy the settings name; none may arrive while the
        // three images go out.
        QCOMPARE(proxy.connections(), 0);
    }

    void silentAfterRestartIsUnclear()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.tftp.setRestartTarget(nullptr, 0);
        QSignalSpy verdicts(rig.update.get(), &FirmwareUpdate::restartVerdict);
        QSignalSpy complete(rig.update.get(), &FirmwareUpdate::imageComplete);
        rig.update->press(rig.set, QStringLiteral("127.0.0.1"));
        QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 3, 20000);
        // The fault is set only after all three images are complete, so the writes go through.
        // Only what comes after the restart goes unanswered, which must end in NoAnswer, not in a
        // hang: hence the longer wait.
        rig.sim.setFault(KrvSimulator::Fault::NoReply);
        QVERIFY(verdicts.wait(30000));
        QCOMPARE(verdicts.first().at(0).value<FirmwareUpdate::Verdict>(), FirmwareUpdate::Verdict::NoAnswer);
        QVERIFY(!rig.update->busy());
    }

    void errorInImageTwo()
    {
        Rig rig;
        // The fault falls on the second image. The failure reports it as image 2 and the stage as
        // 1, and only the first image is stored. The error packet carries code 3 and the text
        // "Disk full", which come back as arguments 3 and 4.
        rig.tftp.setFault(KrvTftpServer::Fault::ErrorPacket, 1, 1);
        rig.tftp.setErrorPacket(3, "Disk full");
        QVERIFY(rig.start());
        QSignalSpy failures(rig.update.get(), &FirmwareUpdate::failed);
        rig.update->press(rig.set, QStringLiteral("127.0.0.1"));
        QVERIFY(failures.wait(20000));
        const QList<QVariant> f = failures.first();
        QCOMPARE(f.at(0).value<FirmwareUpdate::Failure>(), FirmwareUpdate::Failure::ServerError);
        QCOMPARE(f.at(1).toInt(), 2);
        QCOMPARE(f.at(2).toString(), QStringLiteral("fw20305.bin"));
        QCOMPARE(f.at(3).toInt(), 3);
        QCOMPARE(f.at(4).toString(), QStringLiteral("Disk full"));
        QVERIFY(!rig.update->busy());
        // stage() counts images from 0 and the failure counts them from 1: stage 1 and image 2 are
        // the same image.
        QCOMPARE(rig.update->stage(), 1);   // the next press resumes with image 2
        QCOMPARE(rig.tftp.storedNames(), QList<QByteArray>{"fw10305.bin"});
    }

    void cancelMidImageTellsTheInstrument()
    {
        Rig rig;
        // A first image of 200000 bytes is still being sent when its first progress arrives, so
        // the cancel lands in the middle of it.
        int sizes[3] = {200000, 1020, 3000};
        QVERIFY(rig.start(sizes));
        QSignalSpy failures(rig.update.get(), &FirmwareUpdate::failed);
        QSignalSpy progress(rig.update.get(), &FirmwareUpdate::imageProgress);
        rig.update->press(rig.set, QStringLiteral("127.0.0.1"));
        QVERIFY(progress.wait(5000));
        rig.update->cancel();
        // No wait here: cancel() must emit failed before it returns, with Cancelled and image 1.
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().at(0).value<FirmwareUpdate::Failure>(), FirmwareUpdate::Failure::Cancelled);
        QCOMPARE(failures.first().at(1).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(rig.tftp.errorsReceived().size(), 1, 5000);
        // A TFTP opcode is two bytes, most significant first, so byte 1 is its low byte. The
        // instrument must receive an ERROR packet for the cancelled write.
        QCOMPARE(quint8(rig.tftp.errorsReceived().first().at(1)), quint8(krv::TFTP_ERROR));
        QVERIFY(rig.tftp.storedNames().isEmpty());
        QVERIFY(!rig.update->busy());
        // Nothing more goes out on later ticks.
        const int datagrams = rig.tftp.datagramsReceived();
        QTest::qWait(200);
        QCOMPARE(rig.tftp.datagramsReceived(), datagrams);
    }

    void nameThatResolvesToNothing()
    {
        Rig rig;
        QVERIFY(rig.start());
        QSignalSpy failures(rig.update.get(), &FirmwareUpdate::failed);
        // A name under the reserved .invalid domain never resolves. The failure must be NoAddress,
        // and no request may reach the TFTP server.
        rig.update->press(rig.set, QStringLiteral("no-such-host.invalid"));
        QVERIFY(failures.wait(20000));
        QCOMPARE(failures.first().at(0).value<FirmwareUpdate::Failure>(), FirmwareUpdate::Failure::NoAddress);
        QVERIFY(rig.tftp.requestedNames().isEmpty());
    }

    void newSetLeavesTheRunningUpdateAlone()
    {
        // The operator chooses other images while the update runs: the
        // running one keeps its own copy and its stage.
        Rig rig;
        QVERIFY(rig.start());
        QSignalSpy verdicts(rig.update.get(), &FirmwareUpdate::restartVerdict);
        QSignalSpy complete(rig.update.get(), &FirmwareUpdate::imageComplete);
        rig.update->press(rig.set, QStringLiteral("127.0.0.1"));
        QVERIFY(complete.wait(5000));
        // reset() comes after the first image is complete. The running update must still ask for
        // all three names of its own set, in order, and end with Succeeded.
        rig.update->reset();
        QVERIFY(verdicts.wait(20000));
        QCOMPARE(rig.tftp.requestedNames(), (QList<QByteArray>{"fw10305.bin", "fw20305.bin", "lvg0105.bin"}));
        QCOMPARE(verdicts.first().at(0).value<FirmwareUpdate::Verdict>(), FirmwareUpdate::Verdict::Succeeded);
    }
};

// No window is involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFirmwareUpdate)
#include "tst_firmwareupdate.moc"
