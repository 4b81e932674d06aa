// What the window tells when the instrument does not do what it was asked:
// an upload it did not confirm, values it changed, a download without end,
// a cancelled send, an address that is none, markup in its greeting, a push
// port already taken; and the saved mark that an edit takes away.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "krvpushclient.h"
#include "krvsimulator.h"
#include "krvtestenv.h"

namespace {

// One test's world: its own settings store, a simulator and the window under test. Members are
// destroyed in reverse order, so the answerer and the window go before the simulator and the
// settings.
struct Rig {
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    std::unique_ptr<MainWindow> w;
    // Every send is backed up and asked about first; the test answers
    // "Senden" and can prepare the upload itself in beforeUpload().
    krvtest::SendAnswerer answerer;
    void beforeUpload(std::function<void()> fn) { answerer.setBeforeAnswer(std::move(fn)); }

    // The simulator gets the sample configuration before it starts. Returns false if the simulator
    // cannot start or the window's start-up queries do not end.
    bool start(quint16 pushPort = 0)
    {
        sim.setConfigDocument(KrvSimulator::sampleConfigDocument());
        if (!sim.start())
            return false;
        KrvEndpoints e = krvtest::loopbackEndpoints(sim.devicePort(), 500);
        // The caller's push port goes into the window's endpoints; the remote-access tests pass a
        // port they picked themselves.
        e.pushPort = pushPort;
        w = std::make_unique<MainWindow>(nullptr, e);
        return krvtest::waitForStartup(*w);
    }
    // Looks up by object name and returns null for a missing name; the helpers below dereference
    // it without a check.
    template <typename T> T *find(const char *name) const { return w->findChild<T *>(QLatin1String(name)); }
    QString status() const { return w->statusBar()->currentMessage(); }
    QString label() const { return find<QLabel>("label_status")->text(); }
    // press() returns without waiting, for clicks made while a transfer is still running; click()
    // also waits for the window to settle.
    void press(const char *button) { find<QPushButton>(button)->click(); }
    void click(const char *button)
    {
        press(button);
        krvtest::settle(*w);
    }
    bool loadConfiguration()
    {
        // True only if the loaded box is ticked once the load has settled.
        click("pushButtonGetSettings_2");
        return find<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked();
    }
};

// The message field of the tab whose load button this is.
const char *messageFieldOf(const QString &button)
{
    // Only the series load button maps to the series field; any other name gets the configuration
    // field.
    return button == QLatin1String("pushButtonGetSeries_2") ? "plainTextSerieFile" : "plainTextConfig";
}

// The same text is expected in the label, the status bar and the configuration message field.
const QString kNotSent = QStringLiteral("Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.");

} // namespace

class TestOutcomes : public QObject
{
    Q_OBJECT

private slots:
    void unconfirmedUploadIsNotSent_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("close");
        // Each row sets how many frames the simulator refuses to answer and whether it closes the
        // connection; all rows expect the same outcome.
        QTest::newRow("closing frame unanswered") << 1 << false;
        QTest::newRow("last two frames unanswered") << 2 << false;
        QTest::newRow("closed at the closing frame") << 1 << true;
    }
    void unconfirmedUploadIsNotSent()
    {
        QFETCH(int, frames);
        QFETCH(bool, close);
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.loadConfiguration());
        // Snapshot taken before the refusal is set, to show afterwards that the upload changed
        // nothing stored.
        const QByteArray storedBefore = rig.sim.storedConfig();
        rig.sim.setUploadRefusal(frames, close);
        rig.click("pushButtonSetSettings_2");
        QCOMPARE(rig.label(), kNotSent);
        QCOMPARE(rig.status(), kNotSent);
        QVERIFY(!rig.find<QCheckBox>("checkBoxSettingsSaved")->isChecked());
        // Where the operator looks after pressing the button, too.
        QCOMPARE(rig.find<QPlainTextEdit>("plainTextConfig")->toPlainText(), kNotSent);
        QCOMPARE(rig.sim.storedConfig(), storedBefore);
    }

    void readBackShowsChangedValues()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.loadConfiguration());
        // The simulator changes values as it stores them, so the read-back differs from what was
        // sent.
        rig.sim.setUploadAlterations(KrvSimulator::sampleAlterations());
        rig.click("pushButtonSetSettings_2");
        // The label says sent, with a trailing blank, while the status bar and message field list
        // the differing values, Pressdruck among them.
        QCOMPARE(rig.label(), QStringLiteral("Konfiguration gesendet. "));
        const QString told = rig.status();
        QVERIFY2(told.startsWith(QStringLiteral("Konfiguration gesendet, aber vask KRV meldet abweichende Werte: ")),
                 qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("Pressdruck")), qPrintable(told));
        QCOMPARE(rig.find<QPlainTextEdit>("plainTextConfig")->toPlainText(), told);
    }

    void readBackAgrees()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.loadConfiguration());
        rig.click("pushButtonSetSettings_2");
        QCOMPARE(rig.status(), QStringLiteral("Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen."));
        // Saved is ticked only when the read-back agrees, as in this test.
        QVERIFY(rig.find<QCheckBox>("checkBoxSettingsSaved")->isChecked());
    }

    void endlessEmptyBlocksEnd_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("series") << "pushButtonGetSeries_2";
        QTest::newRow("configuration") << "pushButtonGetSettings_2";
    }
    void endlessEmptyBlocksEnd()
    {
        QFETCH(QString, button);
        Rig rig;
        // Sample series are set before start; the fault is set after start, so the start-up
        // queries still get normal answers.
        rig.sim.useSampleSeries(2);
        QVERIFY(rig.start());
        rig.sim.setFault(KrvSimulator::Fault::EndlessEmptyBlocks);
        // Cleared after start so the count below covers only this load.
        rig.sim.clearRequests();
        rig.click(button.toLatin1().constData());
        // The whole message must match, with any number of blocks.
        static const QRegularExpression told(QStringLiteral("^Übertragung abgebrochen nach \\d+ Blöcken: nichts übernommen\\.$"));
        QVERIFY2(told.match(rig.status()).hasMatch(), qPrintable(rig.status()));
        QCOMPARE(rig.label(), rig.status());
        // Bounds the requests the window sends before it gives up on blocks that never end.
        QVERIFY(rig.sim.requests().size() <= 20);
        QVERIFY(!rig.find<QCheckBox>("checkBoxSeriesLoaded_2")->isChecked());
        QCOMPARE(rig.find<QPlainTextEdit>(messageFieldOf(button))->toPlainText(), rig.status());
    }

    // A load from an instrument that does not answer is told on the tab it
    // was asked on as well as in the status bar.
    void failedLoadIsToldOnItsTab_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("series") << "pushButtonGetSeries_2";
        QTest::newRow("configuration") << "pushButtonGetSettings_2";
    }
    void failedLoadIsToldOnItsTab()
    {
        QFETCH(QString, button);
        Rig rig;
        rig.sim.useSampleSeries(2);
        QVERIFY(rig.start());
        auto *field = rig.find<QPlainTextEdit>(messageFieldOf(button));
        field->setPlainText(QStringLiteral("vorher"));
        rig.sim.setFault(KrvSimulator::Fault::CloseWithoutReply);
        rig.click(button.toLatin1().constData());
        // The address in the message comes from the loopback endpoints that Rig uses.
        const QString failed = QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!");
        QCOMPARE(rig.status(), failed);
        QCOMPARE(field->toPlainText(), failed);
    }

    void cancelledUploadStoresNothing()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.loadConfiguration());
        const QByteArray storedBefore = rig.sim.storedConfig();
        // The button offers to cancel once a double click's time is over:
        // here before the second frame's answer.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(10);
        rig.find<QPlainTextEdit>("plainTextIpGw")->setPlainText(QString(3000, QLatin1Char('x')));
        // Runs after the backup and the question, so the delay, block size and cleared request
        // list apply to the upload alone, not to anything sent before it.
        rig.beforeUpload([&]() {
            rig.sim.setFault(KrvSimulator::Fault::DelayedReply, 40);
            rig.sim.setBlockSize(100);
            // On the simulator's request with index 1 the button is pressed again through a
            // zero-delay timer, so the press comes from the event loop and not from inside the
            // simulator's signal.
            connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
                if (index == 1)
                    QTimer::singleShot(0, rig.w.get(), [&]() { rig.press("pushButtonSetSettings_2"); });
            });
            rig.sim.clearRequests();
        });
        rig.click("pushButtonSetSettings_2");
        QCOMPARE(rig.status(), QStringLiteral("Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen."));
        QCOMPARE(rig.sim.storedConfig(), storedBefore);
        // Few requests in total show the upload stopped at the cancel.
        QVERIFY(rig.sim.requests().size() <= 3);
        QVERIFY(!rig.find<QCheckBox>("checkBoxSettingsSaved")->isChecked());
        // After the cancel the button shows its send label again.
        QCOMPARE(rig.find<QPushButton>("pushButtonSetSettings_2")->text(), QStringLiteral("Konfiguration über Netzwerk senden"));
    }

    void addressThatIsNoneIsRefused()
    {
        Rig rig;
        QVERIFY(rig.start());
        // A filled version label shows that start-up reached the simulator before the address is
        // changed.
        QVERIFY(!rig.find<QLabel>("labelVersionKRV")->text().isEmpty());
        auto *ip = rig.find<QPlainTextEdit>("plainTextIp");
        rig.sim.clearRequests();
        ip->setPlainText(QStringLiteral("192.168.1.300x"));
        // The cursor goes to the end so Return is pressed after the whole address.
        ip->moveCursor(QTextCursor::End);
        QTest::keyClick(ip, Qt::Key_Return);
        QVERIFY(krvtest::settle(*rig.w));
        QCOMPARE(rig.status(), QStringLiteral("Ungültige Adresse: 192.168.1.300x"));
        // Nothing goes out for it, not even from a button.
        rig.click("pushButtonConnect");
        QCOMPARE(rig.status(), QStringLiteral("Ungültige Adresse: 192.168.1.300x"));
        QVERIFY(rig.sim.requests().isEmpty());
    }

    void newAddressClearsTheOldInstrument()
    {
        Rig rig;
        QVERIFY(rig.start());
        auto *ip = rig.find<QPlainTextEdit>("plainTextIp");
        // Another instrument that does not answer.
        ip->setPlainText(QStringLiteral("127.0.0.3"));
        ip->moveCursor(QTextCursor::End);
        QTest::keyClick(ip, Qt::Key_Return);
        // Checked straight after Return, before settling: the old instrument's version and serial
        // number are cleared at once.
        QCOMPARE(rig.find<QLabel>("labelVersionKRV")->text(), QString());
        QCOMPARE(rig.find<QLabel>("label_snbr")->text(), QStringLiteral("?"));
        QVERIFY(krvtest::settle(*rig.w));
        QCOMPARE(rig.find<QLabel>("labelVersionKRV")->text(), QString());
        // Back to the instrument that answers.
        ip->setPlainText(QStringLiteral("127.0.0.1"));
        ip->moveCursor(QTextCursor::End);
        QTest::keyClick(ip, Qt::Key_Return);
        QVERIFY(krvtest::settle(*rig.w));
        // Returning to the answering address reads version and serial number again.
        QCOMPARE(rig.find<QLabel>("labelVersionKRV")->text(), QStringLiteral("Version: 2.1.25"));
        QCOMPARE(rig.find<QLabel>("label_snbr")->text(), QStringLiteral("KRV-SIM-0001"));
    }

    void greetingIsPlainText()
    {
        Rig rig;
        KrvPushClient push;
        // Listening on port 0 gets a free port from the system; closing the probe leaves it for
        // the push client and the window.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        push.setPushPort(port);
        push.attach(&rig.sim);
        push.setGreeting("<img src=\"file:///etc/hostname\"><b>KRV</b> ready");
        QVERIFY(rig.start(port));
        QSignalSpy ready(&push, &KrvPushClient::ready);
        rig.press("pushButtonSetRemote");
        QVERIFY(ready.wait(5000));
        auto *log = rig.find<QTextEdit>("textEdit");
        // QTRY_VERIFY polls until the log shows the greeting, markup included, as literal text.
        QTRY_VERIFY(log->toPlainText().contains(QStringLiteral("<img src=\"file:///etc/hostname\"><b>KRV</b> ready")));
        // The log's HTML must hold no img element, so the markup was shown and not rendered.
        QVERIFY(!log->toHtml().contains(QStringLiteral("<img")));
    }

    void takenPushPortKeepsRemoteOff()
    {
        QTcpServer other;
        // This server holds the port for the whole test, and the window is given that same port as
        // its push port.
        QVERIFY(other.listen(QHostAddress::Any, 0));
        Rig rig;
        QVERIFY(rig.start(other.serverPort()));
        rig.sim.clearRequests();
        rig.click("pushButtonSetRemote");
        const QString told = QStringLiteral("Fernzugang nicht möglich: Port %1 ist belegt.").arg(other.serverPort());
        QCOMPARE(rig.status(), told);
        QVERIFY(rig.find<QTextEdit>("textEdit")->toPlainText().contains(told));
        QVERIFY(rig.sim.requests().isEmpty());   // no remote-mode command
        // A second press tries again rather than switching "off".
        rig.click("pushButtonSetRemote");
        QCOMPARE(rig.status(), told);
    }

    void failedDeleteIsTold()
    {
        Rig rig;
        QVERIFY(rig.start());
        QTemporaryDir data;
        const QString file = data.filePath(QStringLiteral("series.jsn"));
        QVERIFY(krvtest::writeFile(file, KrvSimulator::sampleSeriesDocument(2)));
        rig.find<QTabWidget>("tabWidget")->setCurrentWidget(rig.find<QWidget>("tab_serie"));
        QVERIFY(krvtest::settle(*rig.w));
        // The series file is opened on the series tab after it is shown; the simulator fault is
        // set only after that.
        QVERIFY(rig.w->openFile(file));
        rig.sim.setFault(KrvSimulator::Fault::CloseWithoutReply);
        // Answers the confirmation by clicking the button whose text is "Ja".
        krvtest::onNextModal([](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("Ja"))
                    b->click();
        });
        rig.click("pushButtonClearSeries_2");
        QCOMPARE(rig.status(), QStringLiteral("Serien auf vask KRV nicht gelöscht: IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!"));
        // The simulator recorded no delete.
        QCOMPARE(rig.sim.deleteCount(), 0);
        // The loaded copy stays.
        QCOMPARE(rig.find<QLabel>("label_NbSer")->text(), QStringLiteral("2"));
    }

    void editAfterSaveUnticksSaved()
    {
        Rig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.loadConfiguration());
        rig.click("pushButtonSetSettings_2");
        auto *saved = rig.find<QCheckBox>("checkBoxSettingsSaved");
        QVERIFY(saved->isChecked());
        // Looking at another operator is no edit; typing a name is.
        rig.find<QSpinBox>("spinBoxUser")->setValue(2);
        QVERIFY(saved->isChecked());
        QTest::keyClicks(rig.find<QPlainTextEdit>("plainTextUser"), "x");
        QVERIFY(!saved->isChecked());
        rig.click("pushButtonSetSettings_2");
        QVERIFY(saved->isChecked());
        // Changing the combo box unticks saved as well, like typing a name.
        rig.find<QComboBox>("comboBox_kbd")->setCurrentIndex(1);
        QVERIFY(!saved->isChecked());
    }
};

QTEST_MAIN(TestOutcomes)
#include "tst_outcomes.moc"
