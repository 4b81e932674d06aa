// The question before a send and the list of backups: what the operator
// reads in them, what each button leaves on the instrument, and what the
// check box keeps for next time.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <functional>
#include <memory>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "configbackup.h"
#include "accesskeys.h"
#include "configtasks.h"
#include "devicelink.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "preferences.h"
#include "senddialogs.h"

#include <cjson/cJSON.h>

// Reads the window's settings as the JSON text it would send. The returned C string is copied
// before cJSON_free releases it, and a null result becomes an empty array.
class KrvTestProbe
{
public:
    static QByteArray settingsText(MainWindow &w)
    {
        char *t = w.settingsCreateJson();
        const QByteArray r(t ? t : "");
        cJSON_free(t);
        return r;
    }
};

namespace {

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Counts the recorded requests whose first byte is 15. Empty requests are skipped, so at(0) is
// never read on them. The tests expect 0 when nothing of that kind may have gone out.
int uploadFrames(const KrvSimulator &sim)
{
    int n = 0;
    for (const QByteArray &r : sim.requests())
        n += !r.isEmpty() && uint8_t(r.at(0)) == 15;
    return n;
}

// Returns the simulator's sample document with pressP replaced. In the rows below, 3500 shows as
// "3.5 [bar]" against the sample's "4.0".
QByteArray withPressure(int mBar)
{
    QJsonObject o = QJsonDocument::fromJson(KrvSimulator::sampleConfigDocument()).object();
    o.insert(QStringLiteral("pressP"), mBar);
    return QJsonDocument(o).toJson();
}


// A window that loaded the simulator's configuration onto its tab.
struct SendRig {
    // Holds the settings the rig's window and backup folder use, so that no test sees another
    // test's preferences or backups.
    krvtest::IsolatedSettings isolated;
    KrvSimulator sim;
    std::unique_ptr<MainWindow> w;

    // Returns false at the first step that fails, so a test can wrap the call in QVERIFY. It only
    // succeeds once the window shows the configuration as loaded.
    bool start()
    {
        // The instrument's own address in its document is the one the window
        // reaches it on, as on a real network: loading changes nothing.
        QJsonObject o = QJsonDocument::fromJson(KrvSimulator::sampleConfigDocument()).object();
        // Makes the document's address match the loopback address the window uses, so that loading
        // the document does not change the address.
        o.insert(QStringLiteral("ipAddr"), QStringLiteral("127.0.0.1"));
        sim.setConfigDocument(QJsonDocument(o).toJson(QJsonDocument::Compact));
        if (!sim.start())
            return false;
        // The window reaches the simulator through loopback endpoints on the simulator's device
        // port.
        w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(sim.devicePort(), 800));
        if (!krvtest::waitForStartup(*w))
            return false;
        // The tab must hold the instrument's configuration before any send, because the tests
        // compare the send against what was loaded.
        w->findChild<QPushButton *>("pushButtonGetSettings_2")->click();
        return krvtest::settle(*w) && w->findChild<QCheckBox *>("checkBoxSettingsLoaded_2")->isChecked();
    }
    // Like findChild, this yields nullptr when no child has that object name.
    template <typename T> T *find(const char *name) const { return w->findChild<T *>(QLatin1String(name)); }
    // Clicks the window's send button and returns once the window has settled. Any question dialog
    // must therefore be answered by something set up beforehand, such as a krvtest::SendAnswerer.
    void send()
    {
        find<QPushButton>("pushButtonSetSettings_2")->click();
        QVERIFY(krvtest::settle(*w));
    }
    // Lists the backups kept in the isolated folder for the serial number "KRV-SIM-0001".
    QStringList backups() const { return krv::listConfigBackups(isolated.backupDir(), "KRV-SIM-0001"); }
};

using Edit = std::function<void(SendRig &)>;

void setText(SendRig &rig, const char *field, const QString &text)
{
    rig.find<QPlainTextEdit>(field)->setPlainText(text);
}

} // namespace

// Lets Edit travel as a QTest data column, which QTest::addColumn<Edit> and QFETCH(Edit, …) need.
Q_DECLARE_METATYPE(Edit)

class TestSendDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the document sent, whether the "ask" box is unticked before answering, the
    // button pressed, and the lines the dialog lists. When the document equals what the simulator
    // holds, the dialog still appears with a single "no difference" line.
    void answerDecidesTheSend_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("uncheck");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("changed, cancelled") << withPressure(3500) << false << QStringLiteral("pushButtonCancel")
                                            << QStringList{"Pressdruck: 4.0 → 3.5 [bar]"};
        QTest::newRow("changed, sent, ask no more") << withPressure(3500) << true << QStringLiteral("pushButtonSend")
                                                    << QStringList{"Pressdruck: 4.0 → 3.5 [bar]"};
        QTest::newRow("nothing changed, sent") << KrvSimulator::sampleConfigDocument() << false
                                               << QStringLiteral("pushButtonSend")
                                               << QStringList{"Keine Abweichung von vask KRV."};
    }
    // Drives a ConfigPutTask directly, without MainWindow. Asking is switched on, and the test
    // opens the dialog itself when the task reports its changes.
    void answerDecidesTheSend()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, uncheck);
        QFETCH(QString, button);
        krvtest::IsolatedSettings isolated;
        KrvSimulator sim;
        QVERIFY(sim.start());
        DeviceLinkSettings ls;
        ls.port = sim.devicePort();
        DeviceLink link(ls);
        QWidget window;
        ConfigPutTask task(&link, QStringLiteral("127.0.0.1"), file);
        task.setAskBeforeSending(true);
        // A QPointer becomes null once the dialog is deleted, which is what the check after the
        // answer waits for.
        QPointer<SendChangesDialog> dialog;
        connect(&task, &ConfigPutTask::changesFound, &window,
                [&](const QStringList &changes) { dialog = SendChangesDialog::askFor(&task, changes, &window); });
        // Recorded from before start(), so a finished signal emitted during the click is not
        // missed.
        QSignalSpy done(&task, &InstrumentTask::finished);
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(dialog, 10000);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Konfiguration senden"));
        QTEST(itemTexts(dialog->findChild<QListWidget *>("listChanges")), "shown");
        auto *box = dialog->findChild<QCheckBox *>("checkBoxShowSendDiff");
        QCOMPARE(box->text(), QStringLiteral("Vor dem Senden Änderungen zeigen"));
        QVERIFY(box->isChecked());
        QCOMPARE(dialog->findChild<QPushButton *>("pushButtonSend")->text(), QStringLiteral("Senden"));
        QCOMPARE(dialog->findChild<QPushButton *>("pushButtonCancel")->text(), QStringLiteral("Abbrechen"));
        // The backup is there before the operator answers.
        QCOMPARE(krv::listConfigBackups(isolated.backupDir(), "KRV-SIM-0001").size(), 1);
        QCOMPARE(uploadFrames(sim), 0);

        if (uncheck)
            box->setChecked(false);
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        // The task may already have finished inside the click. In that case the spy holds the
        // signal and waiting is skipped.
        QVERIFY(done.size() == 1 || done.wait(10000));
        QTRY_VERIFY(!dialog);   // closed and gone
        if (button == QLatin1String("pushButtonSend")) {
            QCOMPARE(task.outcome(), krv::TaskOutcome::Done);
            // After "Senden" the simulator holds exactly the bytes the task reports as sent.
            QCOMPARE(sim.configDocument(), task.sent());
        } else {
            QCOMPARE(task.text(), QStringLiteral("Konfiguration nicht gesendet: abgebrochen."));
            QCOMPARE(uploadFrames(sim), 0);
            QCOMPARE(sim.configDocument(), KrvSimulator::sampleConfigDocument());
        }
        QSettings settings;
        // The box's state is written back to the preferences: unticking it stores false, and
        // leaving it ticked keeps true.
        QCOMPARE(krv::readPreferences(settings).showSendDiff, !uncheck);
    }

    // The window's send: what the instrument held is kept byte for byte, the
    // question lists exactly what the send changes, "Senden" stores the tab.
    void windowSendAsksWithTheChanges_data()
    {
        // Each row edits the loaded tab and lists the lines the question should show. The "added
        // operator" row picks operator slot 7 first, so the name goes into that slot, whose name
        // was empty before.
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing changed") << Edit([](SendRig &) {}) << QStringList{"Keine Abweichung von vask KRV."};
        QTest::newRow("template name") << Edit([](SendRig &r) { setText(r, "plainTextTemplName", "Wellpappe"); })
                                       << QStringList{"Vorlage Nr. 1 \"Wellpappe\": Vorlagenname: \"Standard\" → \"Wellpappe\""};
        QTest::newRow("added operator") << Edit([](SendRig &r) {
            r.find<QSpinBox>("spinBoxUser")->setValue(7);
            setText(r, "plainTextUser", "Gerda");
        }) << QStringList{"Bediener Nr. 7: \"\" → \"Gerda\""};
        QTest::newRow("pressure in psi") << Edit([](SendRig &r) {
            auto *unit = r.find<QComboBox>("comboBox_unitPress");
            unit->setCurrentIndex(unit->findText(QStringLiteral("psi"), Qt::MatchContains));
            // The unit is switched before the value is typed. The dialog lists the pressure line
            // before the unit line, following the order of fields in the document, not the order
            // of the edits.
            setText(r, "plainTextPressDruck", "50");
        }) << QStringList{"Pressdruck: 129 → 50 [psi]", "Einheit Druck: [bar] → [psi]"};   // the document's order
    }
    void windowSendAsksWithTheChanges()
    {
        QFETCH(Edit, edit);
        SendRig rig;
        QVERIFY(rig.start());
        // What the instrument held before the edit. The backup must match it byte for byte.
        const QByteArray held = rig.sim.configDocument();
        edit(rig);
        // Answers the dialog that rig.send() opens and records how often it was asked and which
        // lines it showed.
        krvtest::SendAnswerer answerer;
        rig.send();
        QCOMPARE(answerer.asked(), 1);
        QTEST(answerer.lastChanges(), "shown");
        const QStringList kept = rig.backups();
        QCOMPARE(kept.size(), 1);
        QFile backup(kept.first());
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), held);
        // The instrument ends up storing exactly the JSON the window builds from its tab.
        QCOMPARE(rig.sim.storedConfig(), KrvTestProbe::settingsText(*rig.w));
        QCOMPARE(rig.find<QPlainTextEdit>("plainTextConfig")->toPlainText(),
                 QStringLiteral("Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen."));
    }

    // Nothing goes out when the operator says "Abbrechen", when the
    // instrument does not hand over its configuration, or when the backup
    // cannot be written; each is said where the operator looks.
    void windowSendNotSent_data()
    {
        // Each row gives a reason code and the text expected in both the status bar and the
        // configuration box.
        QTest::addColumn<int>("why");   // 0 cancelled, 1 no answer, 2 folder not writable
        QTest::addColumn<QString>("told");
        QTest::newRow("Abbrechen") << 0 << QStringLiteral("Konfiguration nicht gesendet: abgebrochen.");
        QTest::newRow("no answer") << 1 << QStringLiteral("Konfiguration nicht gesendet: Sicherung nicht möglich: "
                                                          "IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!");
        QTest::newRow("folder not writable") << 2 << QStringLiteral("Konfiguration nicht gesendet: Sicherung nicht "
                                                                    "möglich: Ordner %1 kann nicht angelegt werden.");
    }
    void windowSendNotSent()
    {
        QFETCH(int, why);
        QFETCH(QString, told);
        SendRig rig;
        QVERIFY(rig.start());
        // A real edit ensures that a send would have something to upload.
        setText(rig, "plainTextTemplName", "Wellpappe");
        const QByteArray held = rig.sim.storedConfig();
        if (why == 1)
            rig.sim.setFault(KrvSimulator::Fault::NoReply);
        // A file stands where the backup folder's parent should be, so creating the folder fails.
        // The expected message contains the folder path with native separators.
        if (why == 2) {
            // The folder's place is taken by a file.
            const QString blocked = rig.isolated.path() + QStringLiteral("/blocked");
            QVERIFY(krvtest::writeFile(blocked, "a file"));
            QSettings().setValue(QStringLiteral("BackupDir"), blocked + QStringLiteral("/KRV-Sicherungen"));
            told = told.arg(QDir::toNativeSeparators(blocked + QStringLiteral("/KRV-Sicherungen")));
        }
        // Earlier traffic from loading is cleared, so uploadFrames counts only this send.
        rig.sim.clearRequests();
        // Refuses if asked. This yields the "Abbrechen" row and changes nothing in the other rows.
        krvtest::SendAnswerer answerer(false);
        rig.send();
        // When no backup can be made, the send stops before the question, so only the cancelled
        // row is asked.
        QCOMPARE(answerer.asked(), why == 0 ? 1 : 0);
        QCOMPARE(uploadFrames(rig.sim), 0);
        QCOMPARE(rig.sim.storedConfig(), held);
        QCOMPARE(rig.w->statusBar()->currentMessage(), told);
        QCOMPARE(rig.find<QPlainTextEdit>("plainTextConfig")->toPlainText(), told);
        // Only the cancelled row leaves a backup, since the backup is written before the question
        // appears.
        QCOMPARE(rig.backups().size(), why == 0 ? 1 : 0);
        // The button is the send button again.
        QCOMPARE(rig.find<QPushButton>("pushButtonSetSettings_2")->text(), QStringLiteral("Konfiguration über Netzwerk senden"));
    }

    // Asking no more skips the question, never the backup.
    void windowSendWithoutQuestionStillBacksUp()
    {
        SendRig rig;
        QVERIFY(rig.start());
        // Turns off the question through the same setting that the dialog's check box stores.
        QSettings().setValue(QStringLiteral("ShowSendDiff"), false);
        setText(rig, "plainTextTemplName", "Wellpappe");
        krvtest::SendAnswerer answerer(false);   // would refuse, if asked
        rig.send();
        QCOMPARE(answerer.asked(), 0);
        QCOMPARE(rig.backups().size(), 1);
        QVERIFY(rig.sim.storedConfig().contains("\"Wellpappe\""));
    }

    void backupsNewestFirst()
    {
        krvtest::IsolatedSettings isolated;
        QTemporaryDir dir;
        // Three of the files belong to "KRV-0042", and one with the same pattern belongs to
        // another serial number. That file must be left out, which gives 3 rows.
        for (const char *name : {"KRV-0042_20240105_101500.jsn", "KRV-0042_20240201_080000.jsn",
                                 "KRV-0042_20240105_101500-2.jsn", "KRV-0043_20250101_000000.jsn"})
            QVERIFY(krvtest::writeFile(dir.filePath(QString::fromLatin1(name)), "{}"));
        BackupsDialog dialog(dir.path(), "KRV-0042");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sicherungen"));
        auto *tree = dialog.findChild<QTreeWidget *>("treeBackups");
        QCOMPARE(tree->topLevelItemCount(), 3);
        QStringList files;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            files << tree->topLevelItem(i)->text(2);
        // Rows are sorted newest timestamp first. Of the two files with the same timestamp, the
        // one with the "-2" suffix comes first.
        QCOMPARE(files, (QStringList{"KRV-0042_20240201_080000.jsn", "KRV-0042_20240105_101500-2.jsn",
                                     "KRV-0042_20240105_101500.jsn"}));
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("08:00:00"));
        // Picks the last row, the oldest file. The dialog's chosen file is then its full path in
        // the folder.
        tree->setCurrentItem(tree->topLevelItem(2));
        auto *load = dialog.findChild<QPushButton *>("pushButtonLoad");
        QCOMPARE(load->text(), QStringLiteral("Laden"));
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenFile(), dir.filePath(QStringLiteral("KRV-0042_20240105_101500.jsn")));

        // For a serial number with no files, the tree is empty and "Laden" stays disabled.
        BackupsDialog none(dir.path(), "KRV-9999");
        QCOMPARE(none.findChild<QTreeWidget *>("treeBackups")->topLevelItemCount(), 0);
        QVERIFY(!none.findChild<QPushButton *>("pushButtonLoad")->isEnabled());
    }

    // "Datei › Sicherungen…" lists the backups of the instrument that
    // answered; "Laden" opens the chosen one on the configuration tab.
    void backupsMenuLoadsIntoTheTab()
    {
        krvtest::IsolatedSettings isolated;
        KrvSimulator sim;
        // The serial number given to the simulator determines which backups the menu lists.
        sim.setSerialNumber("KRV-0042");
        QVERIFY(sim.start());
        QVERIFY(QDir().mkpath(isolated.backupDir()));
        // The two backups differ only in ipAddr, so the address field shows which file was loaded.
        QJsonObject older = QJsonDocument::fromJson(KrvSimulator::sampleConfigDocument()).object();
        older.insert(QStringLiteral("ipAddr"), QStringLiteral("10.1.1.1"));
        QJsonObject newer = older;
        newer.insert(QStringLiteral("ipAddr"), QStringLiteral("10.2.2.2"));
        const QString olderPath = isolated.backupDir() + QStringLiteral("/KRV-0042_20240105_101500.jsn");
        QVERIFY(krvtest::writeFile(olderPath, QJsonDocument(older).toJson()));
        QVERIFY(krvtest::writeFile(isolated.backupDir() + QStringLiteral("/KRV-0042_20240201_080000.jsn"),
                                   QJsonDocument(newer).toJson()));

        MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
        QVERIFY(krvtest::waitForStartup(w));
        // Starting on another tab shows that loading a backup switches to the configuration tab.
        w.findChild<QTabWidget *>("tabWidget")->setCurrentWidget(w.findChild<QWidget *>("tab_network"));
        auto *action = w.findChild<QAction *>("actionBackups");
        QVERIFY(action);
        QCOMPARE(krv::withoutAccessKey(action->text()), QStringLiteral("Sicherungen…"));
        QStringList listed;
        // Runs when the backups dialog opens. Each step checks for its widget, so a missing one
        // leaves the list empty and makes the comparisons fail instead of crashing. Row 1 is the
        // older file.
        krvtest::onNextModal([&listed](QWidget *modal) {
            auto *tree = modal->findChild<QTreeWidget *>("treeBackups");
            for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
                listed << tree->topLevelItem(i)->text(2);
            if (tree)
                tree->setCurrentItem(tree->topLevelItem(1));
            if (auto *load = modal->findChild<QPushButton *>("pushButtonLoad"))
                load->click();
        });
        action->trigger();
        QCOMPARE(listed, (QStringList{"KRV-0042_20240201_080000.jsn", "KRV-0042_20240105_101500.jsn"}));
        QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->currentWidget(), w.findChild<QWidget *>("tab_conf"));
        // The older backup's address reached the tab, and the configuration box names the file
        // that was loaded.
        QCOMPARE(w.findChild<QPlainTextEdit *>("plainTextIpAddress")->toPlainText(), QStringLiteral("10.1.1.1"));
        QCOMPARE(w.findChild<QPlainTextEdit *>("plainTextConfig")->toPlainText(), olderPath);
    }

    void backupsMenuWithoutAnInstrument()
    {
        krvtest::IsolatedSettings isolated;
        // A closed port means no instrument answers, so no serial number is ever learned.
        MainWindow w(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
        QVERIFY(krvtest::waitForStartup(w));
        // A dialog opened anyway is closed at once, so that the test fails
        // rather than waits.
        bool opened = false;
        krvtest::onNextModal([&opened](QWidget *modal) {
            opened = true;
            modal->close();
        }, 5000);
        w.findChild<QAction *>("actionBackups")->trigger();
        QVERIFY(!opened);
        // Without a serial number, the menu reports the reason in the status bar instead of
        // opening a dialog.
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Sicherungen: die Seriennummer von vask KRV ist noch nicht bekannt."));
    }
};

QTEST_MAIN(TestSendDialogs)
#include "tst_senddialogs.moc"
