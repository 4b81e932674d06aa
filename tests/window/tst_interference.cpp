// What an operator does while the tool waits for the instrument: every
// running operation against every action, each on a fresh window. The
// operation ends as it would have without the action (what the instrument
// stored, what the window took over), the action does what it does
// alone or is refused with a word, and nothing crashes.
#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QtEndian>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "firmware.h"
#include "krvpushclient.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "krvtftpserver.h"

namespace {

enum Operation { ConfigDownload, SeriesDownload, Upload, Delete, Firmware, RestartWatch, Push, PushClosing };
enum Action { Tab0, Tab1, Tab2, Tab3, OpenConfig, OpenSeries, NewAddress, SameButton, OtherButton, Remote, Close };

const char *const kOperationNames[] = {"configuration download", "series download", "upload", "delete series",
                                       "firmware image", "restart watch", "pushed series, slow serial query",
                                       "pushed series, connection closed during the query"};
const char *const kActionNames[] = {"configuration tab", "series tab", "network tab", "help tab",
                                    "open a configuration", "open a series file", "new address + Enter",
                                    "same button", "another transfer's button", "remote mode", "close the window"};

const char *buttonOf(Operation op)
{
    switch (op) {
    case ConfigDownload: return "pushButtonGetSettings_2";
    case SeriesDownload: return "pushButtonGetSeries_2";
    case Upload: return "pushButtonSetSettings_2";
    case Delete: return "pushButtonClearSeries_2";
    case Firmware:
    case RestartWatch: return "pushButtonUpdate";
    case Push:
    case PushClosing: return "pushButtonSetRemote";
    }
    return "";
}

QByteArray checkedImage(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 20; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xff);
    b.replace(0, 4, "KRV1");
    qToLittleEndian<quint32>(quint32(size - 20), b.data() + 8);
    qToLittleEndian<quint32>(krv::imageChecksum(b.constData() + 20, size - 20), b.data() + 12);
    return b;
}

const QList<QByteArray> kImageNames{"fw10305.bin", "fw20305.bin", "lvg0105.bin"};

// The images the instrument was asked to take, in order. A write request the
// server did not answer within a tick is sent again (TFTP's own retry; a
// slow machine sees it): that is the same start, not a second one.
QList<QByteArray> imagesStarted(const KrvTftpServer &tftp)
{
    QList<QByteArray> started;
    for (const QByteArray &name : tftp.requestedNames())
        if (started.isEmpty() || started.last() != name)
            started << name;
    return started;
}

// Answers the next question box with the button of that text.
void answerNextBox(const QString &answer)
{
    krvtest::onNextModal([answer](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == answer)
                b->click();
    });
}

} // namespace

class TestInterference : public QObject
{
    Q_OBJECT

private slots:
    void table_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("action");
        for (int o = ConfigDownload; o <= PushClosing; ++o)
            for (int a = Tab0; a <= Close; ++a)
                QTest::addRow("%s, %s", kOperationNames[o], kActionNames[a]) << o << a;
    }

    void table()
    {
        QFETCH(int, operation);
        QFETCH(int, action);
        const auto op = Operation(operation);
        krvtest::IsolatedSettings settings;
        QTemporaryDir files;
        KrvSimulator sim;
        KrvTftpServer tftp;
        KrvPushClient push;
        const bool pushed = op == Push || op == PushClosing;
        sim.setConfigDocument(KrvSimulator::sampleConfigDocument());
        sim.useSampleSeries(3);
        sim.setBlockSize(300);
        QVERIFY(sim.start());
        QVERIFY(tftp.start());
        KrvEndpoints e = krvtest::loopbackEndpoints(sim.devicePort(), 1500);
        e.tftpPort = tftp.port();
        if (pushed) {
            e.pushPort = krvtest::freePortOnAllAddresses();
            push.setPushPort(e.pushPort);
            push.setChunkSize(100);
            push.attach(&sim);
        }
        e.tickIntervalMs = 50;
        auto w = std::make_unique<MainWindow>(nullptr, e);
        QVERIFY(krvtest::waitForStartup(*w));
        const auto find = [&w](const char *name) { return w->findChild<QWidget *>(QLatin1String(name)); };
        const auto button = [&](const char *name) { return qobject_cast<QPushButton *>(find(name)); };
        auto *tabs = qobject_cast<QTabWidget *>(find("tabWidget"));

        // What the operation needs before it starts.
        const QString configFile = files.filePath("other.jsn");
        QVERIFY(krvtest::writeFile(configFile, KrvSimulator::sampleConfigDocument()));
        const QString seriesFile = files.filePath("series.jsn");
        QVERIFY(krvtest::writeFile(seriesFile, KrvSimulator::sampleSeriesDocument(7)));
        QByteArray images[3];
        if (op == Upload) {
            button("pushButtonGetSettings_2")->click();
            QVERIFY(krvtest::settle(*w));
            qobject_cast<QPlainTextEdit *>(find("plainTextIpGw"))->setPlainText(QString(1200, QLatin1Char('g')));
        }
        if (op == Delete) {
            // The loaded series the delete button asks about.
            tabs->setCurrentIndex(1);
            QVERIFY(krvtest::settle(*w));
            QVERIFY(w->openFile(seriesFile));
            answerNextBox(QStringLiteral("Ja"));
        }
        if (pushed) {
            // Remote mode on, the instrument connected back and greeted.
            QSignalSpy ready(&push, &KrvPushClient::ready);
            button("pushButtonSetRemote")->click();
            QVERIFY(push.isReady() || ready.wait(10000));
        }
        if (op == RestartWatch)
            tftp.setRestartTarget(&sim, 200);
        if (op == Firmware || op == RestartWatch) {
            const char *names[3] = {"fw10305.bin", "fw20305.bin", "lvg0105.bin"};
            for (int i = 0; i < 3; ++i) {
                images[i] = checkedImage(4000 + 700 * i, i);
                const QString path = files.filePath(QString::fromLatin1(names[i]));
                QVERIFY(krvtest::writeFile(path, images[i]));
                QVERIFY(w->openFile(path));
            }
        }
        sim.clearRequests();
        sim.setFault(KrvSimulator::Fault::DelayedReply, 15);

        // The action, while the operation waits for the instrument.
        bool acted = false;
        QString statusAfterAction;
        const auto act = [&]() {
            if (acted || !w)
                return;
            acted = true;
            const auto noteStatus = qScopeGuard([&]() {
                if (w)
                    statusAfterAction = w->statusBar()->currentMessage();
            });
            // The instrument drops its push connection while the series
            // tab's question waits for its answer.
            if (op == PushClosing)
                push.disconnectFromPc();
            switch (Action(action)) {
            case Tab0: case Tab1: case Tab2: case Tab3:
                // Entering the tab: from another one when it is shown already
                // (the network tab, where every operation starts).
                if (tabs->currentIndex() == action - Tab0)
                    tabs->setCurrentIndex(action == Tab0 ? 1 : 0);
                tabs->setCurrentIndex(action - Tab0);
                break;
            case OpenConfig:
                tabs->setCurrentIndex(0);
                w->openFile(configFile);
                break;
            case OpenSeries:
                tabs->setCurrentIndex(1);
                w->openFile(seriesFile);
                break;
            case NewAddress: {
                auto *ip = qobject_cast<QPlainTextEdit *>(find("plainTextIp"));
                ip->setPlainText(QStringLiteral("127.0.0.3"));
                ip->moveCursor(QTextCursor::End);
                QTest::keyClick(ip, Qt::Key_Return);
                break;
            }
            case SameButton:
                if (op == Delete)   // asks again; this time the answer is no
                    answerNextBox(QStringLiteral("Nein"));
                button(buttonOf(op))->click();
                break;
            case OtherButton:
                button(op == SeriesDownload ? "pushButtonGetSettings_2" : "pushButtonGetSeries_2")->click();
                break;
            case Remote:
                button("pushButtonSetRemote")->click();
                break;
            case Close:
                w.reset();
                break;
            }
        };
        if (op == Firmware)
            connect(&tftp, &KrvTftpServer::writeRequested, this, [&]() { QTimer::singleShot(0, this, act); });
        else if (op == RestartWatch)   // while the window waits for the restarted instrument
            connect(&tftp, &KrvTftpServer::updateComplete, this, [&]() { QTimer::singleShot(400, this, act); });
        else if (pushed)   // the serial number the series tab asks for once the series is in
            connect(&sim, &KrvSimulator::requestReceived, this, [&](int, const QByteArray &request) {
                if (request == QByteArray("\x16\x01", 2))
                    QTimer::singleShot(0, this, act);
            });
        else
            connect(&sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
                // A transfer's second block, the delete's one request.
                if (index == (op == Delete ? 0 : 1))
                    QTimer::singleShot(0, this, act);
            });
        const QByteArray storedBefore = sim.storedConfig();
        QStringList messages;
        connect(w->statusBar(), &QStatusBar::messageChanged, this, [&messages](const QString &m) { messages << m; });
        if (op == Firmware || op == RestartWatch)
            answerNextBox(QStringLiteral("Update starten"));   // writing the instrument is asked first
        if (pushed)
            push.pushSeries(KrvPushClient::sampleOneSerie(0, "Gedrueckt"));
        else
            button(buttonOf(op))->click();
        QTRY_VERIFY_WITH_TIMEOUT(acted, 20000);
        if (op == Firmware)
            QTRY_VERIFY_WITH_TIMEOUT(!w || tftp.storedNames().size() == 3 || !tftp.errorsReceived().isEmpty()
                                         || (w && !button("pushButtonUpdate")->text().startsWith(QStringLiteral("Abbrechen"))),
                                     20000);
        if (w)
            QVERIFY(krvtest::settle(*w));

        const bool cancelled = Action(action) == SameButton;
        if (pushed) {
            // The pushed series is on disk as it came, whatever happened
            // while the window asked its question; the instrument had its
            // answer before that.
            const QDir exported(settings.exportDir());
            const QStringList txt = exported.entryList({QStringLiteral("*.txt")}, QDir::Files);
            QCOMPARE(txt.size(), 1);
            QFile f(exported.filePath(txt.first()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains("Gedrueckt"));
            QVERIFY(push.acksReceived() >= 3);   // greeting, ping and the series
        }
        if (op == RestartWatch && w && !cancelled)
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QLabel *>(find("label_status"))->text().contains(QStringLiteral("meldet")), 20000);
        if (!w) {
            // Closed: no crash, and a write stopped half way is told.
            if (op == Firmware)
                QTRY_VERIFY_WITH_TIMEOUT(tftp.storedNames().size() == 3 || !tftp.errorsReceived().isEmpty(), 5000);
            return;
        }
        const QString status = w->statusBar()->currentMessage();
        const QString label = qobject_cast<QLabel *>(find("label_status"))->text();
        switch (op) {
        case Push:
        case PushClosing:
            break;
        case ConfigDownload:
            if (cancelled) {
                QCOMPARE(label, QStringLiteral("Übertragung abgebrochen: nichts übernommen."));
                QVERIFY(!qobject_cast<QCheckBox *>(find("checkBoxSettingsLoaded_2"))->isChecked());
            } else {
                // The instrument's document, whatever was opened meanwhile.
                QCOMPARE(label, QStringLiteral("Konfiguration geladen. "));
                QVERIFY(qobject_cast<QCheckBox *>(find("checkBoxSettingsLoaded_2"))->isChecked());
                QCOMPARE(qobject_cast<QPlainTextEdit *>(find("plainTextIpAddress"))->toPlainText(),
                         QStringLiteral("127.0.0.1"));
                if (Action(action) == OpenConfig)   // refused, and said why
                    QVERIFY2(statusAfterAction.contains(QStringLiteral("läuft noch")), qPrintable(statusAfterAction));
            }
            break;
        case SeriesDownload:
            if (cancelled) {
                QCOMPARE(label, QStringLiteral("Übertragung abgebrochen: nichts übernommen."));
                QVERIFY(!qobject_cast<QCheckBox *>(find("checkBoxSeriesLoaded_2"))->isChecked());
            } else {
                // Three series from the instrument; a file opened meanwhile was refused.
                QCOMPARE(qobject_cast<QLabel *>(find("label_NbSer"))->text(), QStringLiteral("3"));
                if (Action(action) == OpenSeries)
                    QVERIFY2(statusAfterAction.contains(QStringLiteral("läuft noch")), qPrintable(statusAfterAction));
            }
            break;
        case Upload:
            if (cancelled) {
                QCOMPARE(sim.storedConfig(), storedBefore);
                QCOMPARE(status, QStringLiteral("Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen."));
            } else {
                QVERIFY(sim.storedConfig() != storedBefore);
                QVERIFY(sim.storedConfig().contains(QByteArray(1200, 'g')));
                QCOMPARE(label, QStringLiteral("Konfiguration gesendet. "));
            }
            break;
        case Delete:
            // Deleted once on the instrument and told, whatever came between.
            QCOMPARE(sim.deleteCount(), 1);
            QVERIFY2(messages.contains(QStringLiteral("Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.")),
                     qPrintable(messages.join(QLatin1Char('\n'))));
            break;
        case RestartWatch:
            // All three images went once; the watch ends with its verdict,
            // or, pressed again, without one.
            QCOMPARE(imagesStarted(tftp), kImageNames);
            QCOMPARE(tftp.storedNames(), kImageNames);
            if (cancelled)
                QCOMPARE(button("pushButtonUpdate")->text(), QStringLiteral("Firmware Update"));
            else
                QCOMPARE(label, QStringLiteral("Update erfolgreich: vask KRV meldet Version 0.3.5."));
            break;
        case Firmware:
            if (cancelled) {
                QTRY_VERIFY_WITH_TIMEOUT(!tftp.errorsReceived().isEmpty(), 5000);
                QVERIFY(label.startsWith(QStringLiteral("Update abgebrochen bei Image 1.")));
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(tftp.storedNames().size(), 3, 20000);
                // Each image once and whole, whatever the tab did meanwhile.
                QCOMPARE(imagesStarted(tftp), kImageNames);
                QCOMPARE(tftp.storedNames(), kImageNames);
                for (int i = 0; i < 3; ++i)
                    QCOMPARE(tftp.images().value(tftp.storedNames().at(i)), images[i]);
            }
            break;
        }
    }
};

QTEST_MAIN(TestInterference)
#include "tst_interference.moc"
