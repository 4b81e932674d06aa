// The workflows without a window against the simulator in-process: what the
// instrument receives and stores, each outcome with its text, and the
// tab's rewrite of a configuration that the upload sends.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "configcheck.h"
#include "configsave.h"
#include "configtasks.h"
#include "devicelink.h"
#include "firmwaretask.h"
#include "infotask.h"
#include "krvsimulator.h"
#include "firmwarestand.h"
#include "krvtftpserver.h"
#include "tftp.h"
#include "receivetask.h"
#include "seriestasks.h"

// Drives each task class against an in-process KrvSimulator, reached through a DeviceLink on the
// simulator's own port, until the task emits finished. Each test then checks the outcome, the
// text, what the simulator recorded and the backup files written. Rig bundles the simulator, the
// link and a temporary backup folder. FirmwareRig adds a FirmwareStand whose TFTP server, update
// object and image set are shared by every FirmwareTask in one test, so the order of tasks matters
// there. Registering krv::TaskOutcome with QMetaType lets it serve as a QTest data column and
// travel inside QVariant.
Q_DECLARE_METATYPE(krv::TaskOutcome)

namespace {

// Returns an empty array both when the file cannot be opened and when it is empty, so a comparison
// against expected bytes fails in either case without a separate open check.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Frames of the configuration upload the simulator received.
int uploadFrames(const KrvSimulator &sim)
{
    // Each request whose first byte is the upload command adds one through the bool-to-int
    // conversion; empty requests are skipped before at(0) is read, so at(0) is never reached on an
    // empty array.
    int n = 0;
    for (const QByteArray &r : sim.requests())
        n += !r.isEmpty() && uint8_t(r.at(0)) == krv::CMD_UPLOAD;
    return n;
}

// The simulator's sample configuration with change applied, as a file holds it.
QByteArray editedSample(const std::function<void(QJsonObject &)> &change)
{
    // The result is re-serialised by QJsonDocument::toJson in its indented form, with keys in
    // QJsonObject's sorted order rather than the sample's own order, so the change lists built
    // from these files follow key names.
    QJsonObject o = QJsonDocument::fromJson(KrvSimulator::sampleConfigDocument()).object();
    change(o);
    return QJsonDocument(o).toJson();
}

// link stays null until start() succeeds, so start() must be called before any task is built on
// link.get().
struct Rig {
    KrvSimulator sim;
    std::unique_ptr<DeviceLink> link;
    // Removed with its contents when the rig goes out of scope, so every test's backups start in
    // an empty folder.
    QTemporaryDir backups;
    bool start()
    {
        // A simulator that cannot start leaves link unset and reports false, which the callers
        // turn into a failed QVERIFY.
        if (!sim.start())
            return false;
        DeviceLinkSettings s;
        s.port = sim.devicePort();
        // With 500 ms for connecting and for each reply, a simulator set to stay silent ends a
        // task well inside the 10 s that run() waits.
        s.connectTimeoutMs = 500;
        s.replyTimeoutMs = 500;
        link = std::make_unique<DeviceLink>(s);
        return true;
    }
    // Runs task to its one outcome.
    bool run(InstrumentTask &task)
    {
        // The spy is connected before start(), so a task that finishes synchronously inside
        // start() is still counted; then done is already non-empty and no wait happens.
        QSignalSpy done(&task, &InstrumentTask::finished);
        task.start();
        if (done.isEmpty() && !done.wait(10000))
            return false;
        // One more pass of the event loop lets a second, queued finished emission arrive, so the
        // check for exactly one emission also catches a task that finishes twice.
        QTest::qWait(0);
        return done.size() == 1;
    }
};

// The network tab's update: tasks one after another on one long-lived
// FirmwareUpdate, against the simulator's TFTP server, on a quick timer.
struct FirmwareRig : Rig {
    // tftp, update and set are references into stand, bound at construction, so tests reach the
    // TFTP server, the shared update and the image set directly for the rig's whole lifetime.
    krvtest::FirmwareStand stand;
    KrvTftpServer &tftp = stand.tftp;
    std::unique_ptr<FirmwareUpdate> &update = stand.update;
    FirmwareUpdate::ImageSet &set = stand.set;

    bool start(int firstImageSize = 1500)
    {
        // Three image sizes, the first one adjustable: firmwareCancel passes 200000 so that image
        // 1 is still transferring when the cancel arrives, while the default 1500 finishes
        // quickly.
        const int sizes[3] = {firstImageSize, 1020, 3000};
        // Rig::start runs first, so link exists before stand.start receives link.get(); if it
        // fails, the stand is never started.
        return Rig::start() && stand.start(sim, link.get(), sizes);
    }
    bool waitFor(InstrumentTask &task) const
    {
        // Polls isFinished instead of spying on a signal, so a task that finished before this call
        // passes at once; firmware runs get 20 s rather than the 10 s that run() allows.
        return QTest::qWaitFor([&task]() { return task.isFinished(); }, 20000);
    }
};

// Expected final text of a successful update; the test that resumes an update also checks that the
// reported version is 0x0305.
const QString kFirmwareDone = QStringLiteral("Update erfolgreich: vask KRV meldet Version 0.3.5.");

} // namespace

class TestTasks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No preference of the user's own is read (a task without a backup
        // folder would take the stored one).
        QStandardPaths::setTestModeEnabled(true);
    }

    // Three rows: the simulator keeps the upload exactly as sent; it keeps the upload but returns
    // changed values on read-back; or it leaves one upload frame unanswered, in which case nothing
    // is stored and uploaded is never emitted.
    void configPut_data()
    {
        QTest::addColumn<QVariantMap>("alterations");
        QTest::addColumn<int>("refuseFrames");
        QTest::addColumn<krv::TaskOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        QTest::newRow("kept") << QVariantMap() << 0 << krv::TaskOutcome::Done
                              << QStringLiteral("Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.")
                              << true;
        QTest::newRow("other values") << KrvSimulator::sampleAlterations() << 0 << krv::TaskOutcome::Refused
                                      << QStringLiteral("Konfiguration gesendet, aber vask KRV meldet abweichende Werte: "
                                                        "Pressdruck, Bediener Nr. 1")
                                      << true;
        QTest::newRow("closing frame unanswered")
            << QVariantMap() << 1 << krv::TaskOutcome::Refused
            << QStringLiteral("Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.") << false;
    }
    void configPut()
    {
        QFETCH(QVariantMap, alterations);
        QFETCH(int, refuseFrames);
        Rig rig;
        // An empty map leaves the stored document equal to the upload, while the sample
        // alterations make the read-back differ in the two fields that the row's text names.
        rig.sim.setUploadAlterations(alterations);
        // Zero means no refusal, so the setter is only called for the row that asks for one.
        if (refuseFrames)
            rig.sim.setUploadRefusal(refuseFrames);
        QVERIFY(rig.start());
        // A document as the tab writes it differs from the file: the upload
        // carries the rewrite, the one the window would send.
        const QByteArray file = "{\"settings\":\"KRV2023\",\"pressP\":3900,\"u0name\":\"Ada\"}";
        // What the instrument held, with a layout of its own: kept as it came.
        const QByteArray held = KrvSimulator::sampleConfigDocument().replace("\n", "\r\n") + "\n\n";
        // The instrument's current document is what the backup must capture before anything is
        // uploaded.
        rig.sim.setConfigDocument(held);
        rig.sim.setSerialNumber("KRV-0042");
        ConfigPutTask task(rig.link.get(), QStringLiteral("127.0.0.1"), file);
        task.setBackupFolder(rig.backups.filePath(QStringLiteral("Sicherungen")));
        QSignalSpy uploaded(&task, &ConfigPutTask::uploaded);
        QVERIFY(rig.run(task));
        // Exactly one backup file in every row, even the one whose upload fails: the task creates
        // the Sicherungen subfolder itself and writes the backup before the upload.
        QCOMPARE(QDir(rig.backups.filePath(QStringLiteral("Sicherungen"))).entryList(QDir::Files).size(), 1);
        // The name is the serial number reported by the simulator, an underscore, eight digits,
        // another underscore, six digits and the extension .jsn, directly inside the given folder.
        QVERIFY2(QRegularExpression(QStringLiteral("/Sicherungen/KRV-0042_\\d{8}_\\d{6}\\.jsn$"))
                     .match(task.backupPath()).hasMatch(),
                 qPrintable(task.backupPath()));
        // Byte-for-byte comparison: the CRLF line ends and the two trailing newlines of held must
        // survive, so the backup is the bytes as received, not a re-serialised document.
        QCOMPARE(readAll(task.backupPath()), held);
        QTEST(task.outcome(), "outcome");
        QTEST(task.text(), "text");
        // sent() is the rewrite of the file, not the file itself; applying rewriteConfig to the
        // same file yields the identical text.
        QCOMPARE(task.sent(), krv::rewriteConfig(file).text);
        QFETCH(bool, stored);
        QCOMPARE(uploaded.size(), stored ? 1 : 0);
        // When the closing frame is refused, the simulator's received configuration stays empty,
        // so a partly transferred upload is not stored.
        QCOMPARE(rig.sim.receivedConfig(), stored ? task.sent() : QByteArray());
    }

    // The read-back ends the window's send and krv config put alike; how it
    // ended decides the exit status, so an instrument gone silent must not
    // pass for one that refused.
    void readBackVerdict_data()
    {
        using D = DeviceLink;
        // The expected return is also built through rewriteConfig, so in the "other pressure" row
        // it differs from sent only in pressP, 3900 against 4100.
        const QByteArray sent = krv::rewriteConfig("{\"settings\":\"KRV2023\",\"pressP\":3900}").text;
        const QString unchecked = QStringLiteral("Konfiguration gesendet, Prüfung nicht möglich: ");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QByteArray>("returned");
        QTest::addColumn<krv::TaskOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::newRow("same") << sent << int(D::DownloadEnd::Complete) << int(D::Failure::None) << sent
                              << krv::TaskOutcome::Done
                              << QStringLiteral("Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.");
        QTest::newRow("other pressure")
            << sent << int(D::DownloadEnd::Complete) << int(D::Failure::None)
            << krv::rewriteConfig("{\"settings\":\"KRV2023\",\"pressP\":4100}").text << krv::TaskOutcome::Refused
            << QStringLiteral("Konfiguration gesendet, aber vask KRV meldet abweichende Werte: Pressdruck");
        QTest::newRow("no configuration") << sent << int(D::DownloadEnd::Complete) << int(D::Failure::None)
                                          << QByteArray("[1,2]") << krv::TaskOutcome::Refused
                                          << unchecked + QStringLiteral("das Dokument ist keine Konfiguration.");
        // A complete download of an empty document, or a busy instrument, ends as Refused, while
        // only the missing reply below ends as Unreachable.
        QTest::newRow("empty") << sent << int(D::DownloadEnd::Empty) << int(D::Failure::None) << QByteArray()
                               << krv::TaskOutcome::Refused
                               << unchecked + QStringLiteral("vask KRV liefert keine Konfiguration.");
        QTest::newRow("busy") << sent << int(D::DownloadEnd::Failed) << int(D::Failure::Busy) << QByteArray()
                              << krv::TaskOutcome::Refused
                              << unchecked + QStringLiteral("die Konfiguration wird gerade geladen.");
        // The address given to configReadBack appears only in this row's text, the one case where
        // the link itself failed.
        QTest::newRow("silent") << sent << int(D::DownloadEnd::Failed) << int(D::Failure::NoReply) << QByteArray()
                                << krv::TaskOutcome::Unreachable
                                << unchecked + QStringLiteral("keine Verbindung zu 10.1.2.3.");
    }
    void readBackVerdict()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, end);
        QFETCH(int, failure);
        // The Download is built by hand, so the verdict is tested without any network;
        // configReadBack is given only its end, failure and document, plus the sent text and
        // address.
        DeviceLink::Download d;
        d.end = DeviceLink::DownloadEnd(end);
        d.failure = DeviceLink::Failure(failure);
        QFETCH(QByteArray, returned);
        d.document = returned;
        // The sent text and the address are the only other inputs, so the verdict depends on
        // nothing else.
        const krv::ConfigReadBack v = krv::configReadBack(d, sent, QStringLiteral("10.1.2.3"));
        QTEST(v.outcome, "outcome");
        QTEST(v.text, "text");
    }

    // Remote mode is on only once the instrument has answered command 21:
    // one that takes the command and closes may not know this PC, so
    // receiving ends and nobody may push.
    void receiveEndsWhenRemoteModeIsUnanswered_data()
    {
        // The fault travels as an int and is cast back, so the column needs no registered metatype
        // for the simulator's Fault enum.
        QTest::addColumn<int>("fault");
        QTest::addColumn<krv::TaskOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::newRow("closed unanswered")
            << int(KrvSimulator::Fault::CloseWithoutReply) << krv::TaskOutcome::Unreachable
            << QStringLiteral("Fernzugang nicht eingeschaltet: vask KRV (127.0.0.1) hat nicht geantwortet.");
        QTest::newRow("answered") << int(KrvSimulator::Fault::None) << krv::TaskOutcome::Done
                                  << QStringLiteral("Fernzugang beendet");
    }
    void receiveEndsWhenRemoteModeIsUnanswered()
    {
        QFETCH(int, fault);
        Rig rig;
        // Version and serial number first, then command 21.
        rig.sim.setFault(KrvSimulator::Fault(fault), 0, 2, 1);
        QVERIFY(rig.start());
        QTemporaryDir folder;
        // The received files go to a temporary folder removed after the test.
        ReceiveTask task(rig.link.get(), QStringLiteral("127.0.0.1"), folder.path(), 0);
        QSignalSpy ready(&task, &ReceiveTask::ready);
        QSignalSpy done(&task, &InstrumentTask::finished);
        // Queued, so stop() runs once the emission of ready has returned to the event loop rather
        // than inside the task's own emit; in the answered row this stop is what ends the task
        // with Done.
        connect(&task, &ReceiveTask::ready, &task, &ReceiveTask::stop, Qt::QueuedConnection);
        task.start();
        QVERIFY(done.wait(10000));
        // ready is emitted only when remote mode was answered; in the unanswered row the task ends
        // on its own, without the queued stop.
        QCOMPARE(ready.size(), fault == int(KrvSimulator::Fault::None) ? 1 : 0);
        QTEST(task.outcome(), "outcome");
        QTEST(task.text(), "text");
        // In both rows the task's server has stopped listening once the task has ended, so nothing
        // can push to it afterwards.
        QVERIFY(!task.server()->isListening());
    }

    void configPutRefusesBeforeSending_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        // The truncated text ends right after the key, so JSON parsing fails before any version or
        // key check.
        QTest::newRow("no JSON") << QByteArray("{\"settings\":") << QStringLiteral("Konfiguration nicht geladen: der Text ist kein gültiges JSON.");
        // A well-formed document with an unsupported settings value is refused by version, before
        // any connection is made.
        QTest::newRow("other version") << QByteArray("{\"settings\":\"KRV2019\"}")
                                       << QStringLiteral("Konfigurationsversion \"KRV2019\" wird nicht unterstützt.");
        QTest::newRow("no settings") << QByteArray("{\"pressP\":1}")
                                     << QStringLiteral("Konfiguration nicht geladen: der Eintrag \"settings\" fehlt.");
    }
    void configPutRefusesBeforeSending()
    {
        QFETCH(QByteArray, file);
        Rig rig;
        QVERIFY(rig.start());
        ConfigPutTask task(rig.link.get(), QStringLiteral("127.0.0.1"), file);
        // Each row ends as BadInput with its own reason.
        QVERIFY(rig.run(task));
        QCOMPARE(task.outcome(), krv::TaskOutcome::BadInput);
        QTEST(task.text(), "text");
        // An empty request list shows the file is checked before the task contacts the instrument
        // at all, not merely before the upload.
        QVERIFY(rig.sim.requests().isEmpty());
    }

    // What the send would change, told before the upload, in the units the
    // document sent shows and in its order (the file's, sorted by name here).
    void configPutTellsTheChanges_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("nothing changed") << KrvSimulator::sampleConfigDocument() << QStringList();
        QTest::newRow("pressure in another unit") << editedSample([](QJsonObject &o) {
            o.insert("unitP", 1);
            o.insert("pressP", 3000);
        }) << QStringList{"Pressdruck: 129 → 93 [psi]", "Einheit Druck: [bar] → [psi]"};   // the file's order
        QTest::newRow("template renamed") << editedSample([](QJsonObject &o) {
            QJsonArray templ = o.value("templ").toArray();
            // templ[1] is the second template, labelled Nr. 2; the line names it by its new name
            // and quotes the old name in the change itself.
            QJsonObject t = templ[1].toObject();
            t.insert("name", "Wellpappe");
            templ[1] = t;
            o.insert("templ", templ);
        }) << QStringList{"Vorlage Nr. 2 \"Wellpappe\": Vorlagenname: \"Karton\" → \"Wellpappe\""};
        // u6name is labelled operator Nr. 7, so the key counts from zero and the label from one; a
        // name absent on the instrument shows as an empty string.
        QTest::newRow("operator added") << editedSample([](QJsonObject &o) { o.insert("u6name", "Gerda"); })
                                        << QStringList{"Bediener Nr. 7: \"\" → \"Gerda\""};
    }
    void configPutTellsTheChanges()
    {
        QFETCH(QByteArray, file);
        Rig rig;
        QVERIFY(rig.start());
        ConfigPutTask task(rig.link.get(), QStringLiteral("127.0.0.1"), file);
        // Backups go straight into the temporary folder here, without a subfolder.
        task.setBackupFolder(rig.backups.path());
        QSignalSpy told(&task, &ConfigPutTask::changesFound);
        QSignalSpy uploaded(&task, &ConfigPutTask::uploaded);
        QVERIFY(rig.run(task));
        QCOMPARE(told.size(), 1);
        // told.at(0).at(0) is the first argument of the first changesFound emission, the list of
        // change lines.
        QTEST(told.at(0).at(0).toStringList(), "changes");
        // Not asking, the send goes on.
        QCOMPARE(task.outcome(), krv::TaskOutcome::Done);
        QCOMPARE(uploaded.size(), 1);
        // configDocument() is what the simulator now holds, equal to the rewrite the task sent.
        QCOMPARE(rig.sim.configDocument(), task.sent());
    }

    // Asking, nothing goes out before the answer; "no" leaves the instrument as it was.
    void configPutWaitsForTheAnswer_data()
    {
        QTest::addColumn<bool>("send");
        QTest::newRow("send") << true;
        QTest::newRow("cancel") << false;
    }
    void configPutWaitsForTheAnswer()
    {
        QFETCH(bool, send);
        Rig rig;
        QVERIFY(rig.start());
        // Only pressP differs from the sample, which yields the single change line checked below.
        const QByteArray file = editedSample([](QJsonObject &o) { o.insert("pressP", 3500); });
        ConfigPutTask task(rig.link.get(), QStringLiteral("127.0.0.1"), file);
        task.setBackupFolder(rig.backups.path());
        task.setAskBeforeSending(true);
        QSignalSpy told(&task, &ConfigPutTask::changesFound);
        QSignalSpy done(&task, &InstrumentTask::finished);
        task.start();
        // Waiting on changesFound rather than finished: while it asks, the task stops after the
        // comparison and must still be unfinished here.
        QVERIFY(told.wait(10000));
        QCOMPARE(told.at(0).at(0).toStringList(), QStringList{"Pressdruck: 4.0 → 3.5 [bar]"});
        QVERIFY(task.waitingForAnswer());
        QVERIFY(!task.isFinished());
        // No upload frame yet, although the backup download has already taken place.
        QCOMPARE(uploadFrames(rig.sim), 0);
        task.answerSend(send);
        // answerSend may finish the task synchronously, in which case the spy already holds the
        // signal and a wait would only time out.
        if (done.isEmpty())
            QVERIFY(done.wait(10000));
        // The backup exists in both branches because it is taken before the question is asked.
        QCOMPARE(readAll(task.backupPath()), KrvSimulator::sampleConfigDocument());
        if (send) {
            QCOMPARE(task.outcome(), krv::TaskOutcome::Done);
            QCOMPARE(rig.sim.configDocument(), task.sent());
        } else {
            QCOMPARE(task.outcome(), krv::TaskOutcome::Refused);
            QCOMPARE(task.text(), QStringLiteral("Konfiguration nicht gesendet: abgebrochen."));
            QCOMPARE(uploadFrames(rig.sim), 0);
            // After cancelling, the simulator still holds the sample, untouched.
            QCOMPARE(rig.sim.configDocument(), KrvSimulator::sampleConfigDocument());
        }
    }

    // No backup, no send: nothing goes out and the text says why.
    void configPutWithoutBackupSendsNothing_data()
    {
        QTest::addColumn<int>("faultSkip");     // -1: no fault
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<krv::TaskOutcome>("outcome");
        QTest::addColumn<QString>("reason");
        // The two unreachable rows differ only in how many requests the simulator answers before
        // falling silent; both end with the same address message.
        QTest::newRow("silent instrument") << 0 << false << krv::TaskOutcome::Unreachable
                                           << QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!");
        QTest::newRow("configuration download unanswered") << 1 << false << krv::TaskOutcome::Unreachable
                                                            << QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!");
        // The @ stands for the temporary folder's path, substituted in the test body because it is
        // unknown when the rows are built.
        QTest::newRow("backup folder unwritable") << -1 << true << krv::TaskOutcome::BadInput
                                                  << QStringLiteral("Ordner @/blocker/Sicherungen kann nicht angelegt werden.");
    }
    void configPutWithoutBackupSendsNothing()
    {
        QFETCH(int, faultSkip);
        QFETCH(bool, folderBlocked);
        QFETCH(QString, reason);
        Rig rig;
        // -1 leaves the simulator without any fault, so only the blocked folder can stop the
        // backup.
        if (faultSkip >= 0)
            rig.sim.setFault(KrvSimulator::Fault::NoReply, 0, faultSkip);
        QVERIFY(rig.start());
        // A file where the folder would be made.
        const QString blocker = rig.backups.filePath(QStringLiteral("blocker"));
        // A plain file named blocker makes blocker/Sicherungen impossible to create as a folder.
        if (folderBlocked) {
            QFile f(blocker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ConfigPutTask task(rig.link.get(), QStringLiteral("127.0.0.1"), KrvSimulator::sampleConfigDocument());
        task.setBackupFolder(folderBlocked ? blocker + QStringLiteral("/Sicherungen") : rig.backups.path());
        QSignalSpy told(&task, &ConfigPutTask::changesFound);
        QVERIFY(rig.run(task));
        QTEST(task.outcome(), "outcome");
        // Every row shares the same prefix and only the reason varies; replace changes the local
        // reason from QFETCH in place before the comparison.
        QCOMPARE(task.text(), QStringLiteral("Konfiguration nicht gesendet: Sicherung nicht möglich: ")
                                  + reason.replace(QLatin1Char('@'), rig.backups.path()));
        // No change list is emitted in any row, so a failed backup stops the task before the
        // comparison.
        QCOMPARE(told.size(), 0);
        QCOMPARE(uploadFrames(rig.sim), 0);
        QVERIFY(rig.sim.receivedConfig().isEmpty());
        // Only the blocker itself remains, and no partial backup file is left behind in any row.
        QCOMPARE(QDir(rig.backups.path()).entryList(QDir::Files), folderBlocked ? QStringList{"blocker"} : QStringList());
    }

    void configPutDryRun()
    {
        Rig rig;
        QVERIFY(rig.start());
        ConfigPutTask task(rig.link.get(), QStringLiteral("127.0.0.1"),
                           editedSample([](QJsonObject &o) { o.insert("u6name", "Gerda"); }));
        task.setBackupFolder(rig.backups.path());
        task.setDryRun(true);
        task.setAskBeforeSending(true);   // a dry run never waits
        QSignalSpy told(&task, &ConfigPutTask::changesFound);
        QVERIFY(rig.run(task));
        // A dry run ends Done, not Refused, although nothing is sent; the backup and the change
        // list are still produced.
        QCOMPARE(task.outcome(), krv::TaskOutcome::Done);
        QCOMPARE(task.text(), QStringLiteral("Probelauf: Konfiguration nicht gesendet."));
        QCOMPARE(told.at(0).at(0).toStringList(), QStringList{"Bediener Nr. 7: \"\" → \"Gerda\""});
        QCOMPARE(readAll(task.backupPath()), KrvSimulator::sampleConfigDocument());
        QCOMPARE(uploadFrames(rig.sim), 0);
    }

    void configGetShowsTheAddressItCameFrom()
    {
        Rig rig;
        QVERIFY(rig.start());
        ConfigGetTask task(rig.link.get(), QStringLiteral("127.0.0.1"), nullptr);
        QVERIFY(rig.run(task));
        QCOMPARE(task.outcome(), krv::TaskOutcome::Done);
        QCOMPARE(task.received(), KrvSimulator::sampleConfigDocument());
        // document() carries the address the task was given, written tab-separated after the key,
        // while received() keeps the bytes exactly as the simulator sent them.
        QVERIFY(task.document().contains("\"ipAddr\":\t\"127.0.0.1\""));
    }

    void seriesAndIdentity()
    {
        Rig rig;
        rig.sim.setSerialNumber("KRV-0042");
        // Seven sample series, so the stored count and the CSV both cover seven.
        rig.sim.useSampleSeries(7);
        QVERIFY(rig.start());
        SeriesGetTask task(rig.link.get(), QStringLiteral("127.0.0.1"));
        QSignalSpy progress(&task, &InstrumentTask::progress);
        QVERIFY(rig.run(task));
        QCOMPARE(task.outcome(), krv::TaskOutcome::Done);
        QCOMPARE(task.readResult().stored, 7);
        QCOMPARE(task.exportInfo().serialNumber, QByteArray("KRV-0042"));
        // The CSV is compared with seriesCsv over the task's own block and identity, which checks
        // that they are used together, not the CSV format itself.
        QCOMPARE(task.csv(), krv::seriesCsv(task.block(), task.exportInfo()));
        // Only the last progress emission is checked: it reaches 100.
        QCOMPARE(progress.last().at(0).toInt(), 100);
    }

    void seriesWithKnownIdentity_data()
    {
        QTest::addColumn<int>("replyDelayMs");
        QTest::newRow("replies at once") << 0;        // the series are read at the end
        QTest::newRow("replies after 2 ms") << 2;     // read while the next reply is on the way
    }
    void seriesWithKnownIdentity()
    {
        QFETCH(int, replyDelayMs);
        // Handed the identity, the task asks nothing but the series, and
        // tells each block with the series begun so far.
        Rig rig;
        rig.sim.setSerialNumber("KRV-0042");
        rig.sim.useSampleSeries(7);
        // A block size of 300 splits the series download into several frames, which makes
        // frames.size() > 2 hold and blocksReceived fire once per frame.
        rig.sim.setBlockSize(300);
        QVERIFY(rig.start());
        if (replyDelayMs)
            rig.sim.setFault(KrvSimulator::Fault::DelayedReply, replyDelayMs);
        // Read over a block that holds other series: what the document
        // leaves of it stays.
        auto base = std::make_unique<sSerieBlock>();
        // memset zeroes the whole block first, so the nine notes start from a known state before
        // "alt" is copied in; nbSeries 9 counts all nine as present.
        std::memset(base.get(), 0, sizeof(sSerieBlock));
        for (int i = 0; i < 9; ++i)
            qstrcpy(base->serie[i].note, "alt");
        base->nbSeries = 9;
        SeriesGetTask task(rig.link.get(), QStringLiteral("127.0.0.1"));
        // Given a serial number and firmware version, the task skips the identity requests, so
        // every frame it sends is a download.
        task.setIdentity(QByteArray("SN-7"), QStringLiteral("2.1.26"));
        task.setStartBlock(*base);
        QSignalSpy blocks(&task, &SeriesGetTask::blocksReceived);
        QVERIFY(rig.run(task));
        QCOMPARE(task.outcome(), krv::TaskOutcome::Done);
        QCOMPARE(task.readResult().stored, 7);
        QCOMPARE(task.exportInfo().serialNumber, QByteArray("SN-7"));
        QCOMPARE(task.exportInfo().fwVersion, QByteArray("2.1.26"));
        const QList<QByteArray> frames = rig.sim.requests();
        QVERIFY(frames.size() > 2);
        // The first frame's three leading bytes are pinned; the first of them must equal
        // CMD_DOWNLOAD, as the loop below also requires of every frame.
        QCOMPARE(frames.first().left(3), QByteArray("\x0e\x03\x01", 3));
        for (const QByteArray &f : frames)
            QCOMPARE(uint8_t(f.at(0)), krv::CMD_DOWNLOAD);
        // One blocksReceived per frame: its first argument counts the blocks so far and its second
        // the series begun so far, 7 at the end.
        QCOMPARE(blocks.size(), frames.size());
        QCOMPARE(blocks.last().at(0).toInt(), frames.size());
        QCOMPARE(blocks.last().at(1).toInt(), 7);
        QCOMPARE(task.document().count("\"name\""), 7);
        // The same block as the document read whole.
        krv::readSeriesDocument(task.document().constData(), *base);
        QVERIFY(std::memcmp(&task.block(), base.get(), sizeof(sSerieBlock)) == 0);
        QCOMPARE(krv::fieldBytes(task.block().serie[8].note), QByteArray("alt"));
    }

    void deleteAndInfoOutcomes()
    {
        Rig rig;
        QVERIFY(rig.start());
        SeriesDeleteTask del(rig.link.get(), QStringLiteral("127.0.0.1"));
        QVERIFY(rig.run(del));
        QCOMPARE(del.outcome(), krv::TaskOutcome::Done);
        // The delete request reached the simulator exactly once.
        QCOMPARE(rig.sim.deleteCount(), 1);

        // 300 is outside the range of an address octet, so the task ends as BadInput; the same rig
        // is reused for the next task.
        InfoTask bad(rig.link.get(), QStringLiteral("192.168.1.300"));
        QVERIFY(rig.run(bad));
        QCOMPARE(bad.outcome(), krv::TaskOutcome::BadInput);
        QCOMPARE(bad.text(), QStringLiteral("Ungültige Adresse: 192.168.1.300"));

        // Set after the earlier tasks have run, so only this last task meets the silent simulator.
        rig.sim.setFault(KrvSimulator::Fault::NoReply);
        InfoTask silent(rig.link.get(), QStringLiteral("127.0.0.1"));
        QVERIFY(rig.run(silent));
        QCOMPARE(silent.outcome(), krv::TaskOutcome::Unreachable);
        QCOMPARE(silent.text(), QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!"));
    }

    // A failed image is resumed by the next task on the same update: only
    // the images not yet in go out, and the first task, ended, reports
    // nothing of the second. One update at a time: a task started while
    // another writes is refused and sends nothing.
    void firmwareResumesOnTheKeptUpdate()
    {
        FirmwareRig rig;
        rig.tftp.setFault(KrvTftpServer::Fault::ErrorPacket, 0, 1);   // image 2's request refused
        QVERIFY(rig.start());
        const QString host = QStringLiteral("127.0.0.1");
        FirmwareTask first(rig.update.get(), rig.set, host);
        QSignalSpy firstTexts(&first, &InstrumentTask::statusText);
        // The first task is still running when start() returns, so the next task on the same
        // update meets it busy.
        first.start();
        QVERIFY(!first.isFinished());

        FirmwareTask meanwhile(rig.update.get(), rig.set, host);
        // meanwhile ends with Refused while the first task still writes, and it sends nothing.
        QVERIFY(rig.run(meanwhile));
        QCOMPARE(meanwhile.outcome(), krv::TaskOutcome::Refused);
        QCOMPARE(meanwhile.text(), QStringLiteral("Das Firmware-Update läuft noch: bitte warten, bis es beendet ist."));

        QVERIFY(rig.waitFor(first));
        QCOMPARE(first.outcome(), krv::TaskOutcome::Refused);
        QCOMPARE(first.failure(), FirmwareUpdate::Failure::ServerError);
        QCOMPARE(first.text(), QStringLiteral("Fehler bei Image 2 (fw20305.bin): vask KRV meldet 2 Access violation. "
                                              "Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte "
                                              "Update wiederholen."));
        // Only image 1 was stored before the refusal of image 2.
        QCOMPARE(rig.tftp.storedNames(), QList<QByteArray>{"fw10305.bin"});

        // Clearing the fault lets the second task, on the same update, go on from image 2.
        rig.tftp.setFault(KrvTftpServer::Fault::None);
        // The count of requests so far marks where the second task's requests begin in
        // requestedNames.
        const int requestsBefore = rig.tftp.requestedNames().size();
        FirmwareTask second(rig.update.get(), rig.set, host);
        QSignalSpy texts(&second, &InstrumentTask::statusText);
        QSignalSpy committed(&second, &FirmwareTask::committed);
        QSignalSpy progress(&second, &FirmwareTask::imageProgress);
        second.start();
        QVERIFY(rig.waitFor(second));
        QCOMPARE(second.outcome(), krv::TaskOutcome::Done);
        QCOMPARE(second.text(), kFirmwareDone);
        QVERIFY(second.versionReported());
        QCOMPARE(second.reportedVersion(), 0x0305);
        // The first press wrote image 1 and was refused image 2; the second
        // asks for images 2 and 3 only. A write request repeated because its
        // answer came after a tick (a slow machine) is the same request.
        const auto requests = [&](int from, int to) {
            // Consecutive duplicates are folded, so a write request repeated after a late answer
            // counts once, while the same name after a different one still shows.
            QList<QByteArray> names;
            for (const QByteArray &n : rig.tftp.requestedNames().mid(from, to - from))
                if (names.isEmpty() || names.last() != n)
                    names << n;
            return names;
        };
        QCOMPARE(requests(0, requestsBefore), (QList<QByteArray>{"fw10305.bin", "fw20305.bin"}));
        QCOMPARE(requests(requestsBefore, int(rig.tftp.requestedNames().size())),
                 (QList<QByteArray>{"fw20305.bin", "lvg0105.bin"}));
        QCOMPARE(rig.tftp.storedNames(), (QList<QByteArray>{"fw10305.bin", "fw20305.bin", "lvg0105.bin"}));
        // Only two status texts reach the second task's spy: image 2 complete, then the restart
        // notice.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("File Übertragung 2 komplett"));
        QCOMPARE(texts.at(1).at(0).toString(),
                 QStringLiteral("Update komplett, KRV wird geflasht und neu gestartet. Bitte warten..."));
        // committed is emitted exactly once, for the last image.
        QCOMPARE(committed.size(), 1);
        // Each image's first block is reported at once: image, percent of it, bytes.
        QList<QList<qint64>> firstReports;
        // Keeps the first report of each image: 512 of image 2's 1020 bytes gives 50 percent and
        // 512 of image 3's 3000 bytes gives 17; image 1 is absent because it was already stored.
        for (const QList<QVariant> &p : progress)
            if (firstReports.isEmpty() || firstReports.last().at(0) != p.at(0).toInt())
                firstReports.append({p.at(0).toInt(), p.at(1).toInt(), p.at(2).toLongLong()});
        QCOMPARE(firstReports, (QList<QList<qint64>>{{2, 50, 512}, {3, 17, 512}}));
        QCOMPARE(firstTexts.size(), 1);   // "File Übertragung 1 komplett", and nothing since
    }

    // A write is stopped and told to the instrument; once the last image is
    // acknowledged the instrument restarts whatever is asked, so cancel()
    // stops nothing and the task goes on to the restart's verdict.
    void firmwareCancel_data()
    {
        QTest::addColumn<bool>("atLastImage");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<krv::TaskOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("errors");   // ERROR packets the instrument received
        // Cancelled during image 1: nothing is stored and one ERROR tells the instrument the write
        // has stopped.
        QTest::newRow("during image 1") << false << true << krv::TaskOutcome::Refused
                                        << QStringLiteral("Update abgebrochen bei Image 1. Das Gerät kann jetzt alte "
                                                          "und neue Images gemischt enthalten, bitte Update wiederholen.")
                                        << 0 << 1;
        // Cancelled once committed: cancel returns false, all three images are stored and no ERROR
        // is sent.
        QTest::newRow("after the last image") << true << false << krv::TaskOutcome::Done << kFirmwareDone << 3 << 0;
    }
    void firmwareCancel()
    {
        QFETCH(bool, atLastImage);
        FirmwareRig rig;
        // 200000 bytes keep image 1 in transfer when its first progress report triggers the
        // cancel.
        QVERIFY(rig.start(atLastImage ? 1500 : 200000));
        FirmwareTask task(rig.update.get(), rig.set, QStringLiteral("127.0.0.1"));
        bool stopped = false;
        bool cancellable = false;
        // cancellable is read just before cancel, so the test can check that cancel succeeds
        // exactly when the task said it could.
        const auto press = [&]() {
            cancellable = task.cancellable();
            stopped = task.cancel();
        };
        // At the last image the press follows committed; otherwise it runs once on the first
        // imageProgress, the single-shot connection dropping itself after that call.
        if (atLastImage)
            connect(&task, &FirmwareTask::committed, this, press);
        else
            connect(&task, &FirmwareTask::imageProgress, this, press, Qt::SingleShotConnection);
        task.start();
        QVERIFY(rig.waitFor(task));
        QTEST(stopped, "stopped");
        QCOMPARE(cancellable, stopped);
        QTEST(task.outcome(), "outcome");
        QTEST(task.text(), "text");
        QTEST(int(rig.tftp.storedNames().size()), "stored");
        QFETCH(int, errors);
        // A write stopped is told with an ERROR. A write request repeated
        // after a slow answer makes the instrument open a second transfer,
        // which the tool refuses as an unknown transfer (code 5): no stop.
        const auto told = [&rig]() {
            int n = 0;
            for (const QByteArray &datagram : rig.tftp.errorsReceived())
                n += krv::parseTftp(datagram).errorCode != 5;
            return n;
        };
        // QTRY_COMPARE polls, since the ERROR may reach the server only after the task has already
        // finished.
        QTRY_COMPARE(told(), errors);
        // Afterwards nothing is left to cancel and the shared update is no longer busy.
        QVERIFY(!task.cancellable());
        QVERIFY(!rig.update->busy());
    }
};

// Generates main(), which creates the application object and runs every private slot of TestTasks
// in order; the moc include supplies the meta-object for a class declared in a .cpp.
QTEST_MAIN(TestTasks)
#include "tst_tasks.moc"
