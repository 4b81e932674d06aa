// What an operator does while the tool waits for the instrument: every
// running operation against every action, each on a fresh window. The
// operation ends as it would have without the action (what the instrument
// stored, what the window took over), the action does what it does
// alone or is refused with a word, and nothing crashes.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <functional>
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

// A window against a simulator and a TFTP server, with a configuration and
// a series file at hand and three checked images, for the rows where two
// actions of the operator meet.
struct Bench {
    krvtest::IsolatedSettings settings;
    QTemporaryDir files;
    KrvSimulator sim;
    KrvTftpServer tftp;
    std::unique_ptr<MainWindow> w;
    QByteArray images[3];
    QStringList messages;
    // A send keeps what the instrument holds and asks first; the operator
    // answers "Senden", and the requests counted are the upload's from there.
    krvtest::SendAnswerer answerer{true, [this]() { sim.clearRequests(); }};

    bool start()
    {
        sim.setConfigDocument(KrvSimulator::sampleConfigDocument());
        sim.useSampleSeries(3);
        sim.setBlockSize(300);
        if (!sim.start() || !tftp.start())
            return false;
        KrvEndpoints e = krvtest::loopbackEndpoints(sim.devicePort(), 1500);
        e.tftpPort = tftp.port();
        e.tickIntervalMs = 50;
        w = std::make_unique<MainWindow>(nullptr, e);
        QObject::connect(w->statusBar(), &QStatusBar::messageChanged, w.get(),
                         [this](const QString &m) { messages << m; });
        return krvtest::waitForStartup(*w);
    }
    QWidget *find(const char *name) const { return w->findChild<QWidget *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return qobject_cast<QPushButton *>(find(name)); }
    QString label() const { return qobject_cast<QLabel *>(find("label_status"))->text(); }
    QTabWidget *tabs() const { return qobject_cast<QTabWidget *>(find("tabWidget")); }
    // A configuration loaded from the instrument and edited, ready to send.
    bool loadConfig()
    {
        button("pushButtonGetSettings_2")->click();
        if (!krvtest::settle(*w))
            return false;
        qobject_cast<QPlainTextEdit *>(find("plainTextIpGw"))->setPlainText(QString(1200, QLatin1Char('g')));
        return qobject_cast<QCheckBox *>(find("checkBoxSettingsLoaded_2"))->isChecked();
    }
    bool loadSeriesFile()
    {
        const QString path = files.filePath(QStringLiteral("series.jsn"));
        tabs()->setCurrentIndex(1);
        return krvtest::writeFile(path, KrvSimulator::sampleSeriesDocument(7)) && krvtest::settle(*w)
               && w->openFile(path);
    }
    bool chooseImages()
    {
        tabs()->setCurrentIndex(2);
        if (!krvtest::settle(*w))
            return false;
        for (int i = 0; i < 3; ++i) {
            images[i] = checkedImage(4000 + 700 * i, i);
            const QString path = files.filePath(QString::fromLatin1(kImageNames[i]));
            if (!krvtest::writeFile(path, images[i]) || !w->openFile(path))
                return false;
        }
        return true;
    }
    // Frames of one kind that started a transfer (or the delete's one byte).
    int starts(Operation op) const
    {
        int n = 0;
        for (const QByteArray &r : sim.requests()) {
            const auto at = [&r](int i) { return r.size() > i ? uint8_t(r[i]) : uint8_t(0); };
            switch (op) {
            case ConfigDownload: n += at(0) == 14 && at(1) == 2 && at(2) == 1; break;
            case SeriesDownload: n += at(0) == 14 && at(1) == 3 && at(2) == 1; break;
            case Upload: n += at(0) == 15 && at(1) == 2 && at(2) == 1; break;
            case Delete: n += at(0) == 20; break;
            default: break;
            }
        }
        return n;
    }
    void setAddress(const QString &address)
    {
        auto *ip = qobject_cast<QPlainTextEdit *>(find("plainTextIp"));
        ip->setPlainText(address);
        ip->moveCursor(QTextCursor::End);
        QTest::keyClick(ip, Qt::Key_Return);
    }
};

// Answers a question box the rows below do not expect, and says so.
struct UnexpectedQuestion {
    std::shared_ptr<bool> asked = std::make_shared<bool>(false);
    std::shared_ptr<bool> armed = std::make_shared<bool>(true);
    UnexpectedQuestion()
    {
        // A send's own question, which the bench answers, is expected.
        auto *timer = new QTimer(qApp);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(timer, &QTimer::timeout, timer, [timer, started, asked = asked, armed = armed]() {
            QWidget *w = QApplication::activeModalWidget();
            const bool expected = w && w->objectName() == QLatin1String("sendChangesDialog");
            if (!*armed || started->elapsed() > 20000 || (w && !expected)) {
                timer->stop();
                timer->deleteLater();
            }
            if (!*armed || !w || expected)
                return;
            *asked = true;
            if (auto *box = qobject_cast<QMessageBox *>(w))
                box->reject();
        });
        timer->start(10);
    }
    ~UnexpectedQuestion() { *armed = false; }
};

} // namespace

class TestInterference : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The platform's usual double-click interval: a second press within
        // it is no cancel.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    }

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
        // A button offers to cancel almost at once here, so that the rows
        // press it while the operation is in its middle.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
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
        if (op == Firmware && Action(action) == SameButton)   // image 1 waits for a resend: pressed mid-write
            tftp.setFault(KrvTftpServer::Fault::LostAck, 1, 0);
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
        // A send keeps what the instrument holds and asks first: the action
        // comes once the operator has answered "Senden" and the upload runs.
        bool uploading = false;
        krvtest::SendAnswerer answerer(true, [&]() {
            sim.clearRequests();
            uploading = true;
        });

        // The action, while the operation waits for the instrument.
        bool acted = false;
        QString statusAfterAction;
        std::function<void()> act;
        act = [&]() {
            if (acted || !w)
                return;
            // Its own button is pressed once it offers to cancel (an update
            // past its last image never does: that press is only told).
            if (Action(action) == SameButton && op != Delete && op != RestartWatch && !pushed
                && button(buttonOf(op))->text() != QStringLiteral("Abbrechen")) {
                QTimer::singleShot(5, this, act);
                return;
            }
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
                // The delete in flight refuses a second one before asking.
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
                if (op == Upload && !uploading)
                    return;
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
        if (op == RestartWatch && w)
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
            if (cancelled)
                QVERIFY2(statusAfterAction.startsWith(QStringLiteral("Das Löschen der Serien läuft noch")),
                         qPrintable(statusAfterAction));
            QVERIFY2(messages.contains(QStringLiteral("Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.")),
                     qPrintable(messages.join(QLatin1Char('\n'))));
            break;
        case RestartWatch:
            // All three images went once; the watch ends with its verdict,
            // whatever was pressed meanwhile.
            QCOMPARE(imagesStarted(tftp), kImageNames);
            QCOMPARE(tftp.storedNames(), kImageNames);
            QCOMPARE(button("pushButtonUpdate")->text(), QStringLiteral("Firmware Update"));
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

    // One transfer with the instrument at a time: a second one pressed while
    // the first runs is refused, naming what runs; the first goes on.
    void secondTransferRefused_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        const Operation ops[] = {ConfigDownload, SeriesDownload, Upload, Delete};
        for (Operation a : ops)
            for (Operation b : ops)
                if (a != b)
                    QTest::addRow("%s, then %s", kOperationNames[a], kOperationNames[b]) << int(a) << int(b);
        QTest::addRow("firmware image, then configuration download") << int(Firmware) << int(ConfigDownload);
        QTest::addRow("series download, then firmware") << int(SeriesDownload) << int(Firmware);
    }

    void secondTransferRefused()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        const auto a = Operation(first);
        const auto b = Operation(second);
        Bench bench;
        QVERIFY(bench.start());
        if (a == Upload || b == Upload)
            QVERIFY(bench.loadConfig());
        if (a == Delete || b == Delete)
            QVERIFY(bench.loadSeriesFile());
        if (a == Firmware || b == Firmware)
            QVERIFY(bench.chooseImages());
        QVERIFY(krvtest::settle(*bench.w));
        bench.sim.clearRequests();
        bench.sim.setFault(KrvSimulator::Fault::DelayedReply, 15);
        const QByteArray storedBefore = bench.sim.storedConfig();

        static const QHash<int, QString> running{
            {ConfigDownload, QStringLiteral("Das Laden der Konfiguration läuft noch")},
            {SeriesDownload, QStringLiteral("Das Laden der Serien läuft noch")},
            {Upload, QStringLiteral("Das Senden der Konfiguration läuft noch")},
            {Delete, QStringLiteral("Das Löschen der Serien läuft noch")},
            {Firmware, QStringLiteral("Das Firmware-Update läuft noch")}};
        bool pressed = false;
        QString statusAfter;
        std::unique_ptr<UnexpectedQuestion> unexpected;
        const auto pressSecond = [&]() {
            if (pressed)
                return;
            pressed = true;
            if (b != Delete)
                bench.tabs()->setCurrentIndex(b == Firmware ? 2 : b == SeriesDownload ? 1 : 0);
            unexpected = std::make_unique<UnexpectedQuestion>();
            bench.button(buttonOf(b))->click();
            statusAfter = bench.w->statusBar()->currentMessage();
        };
        if (a == Firmware)
            connect(&bench.tftp, &KrvTftpServer::writeRequested, this, [&]() { QTimer::singleShot(0, this, pressSecond); });
        else
            connect(&bench.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
                if (index == (a == Delete ? 0 : 1))
                    QTimer::singleShot(0, this, pressSecond);
            });
        if (a == Delete)
            answerNextBox(QStringLiteral("Ja"));
        if (a == Firmware)
            answerNextBox(QStringLiteral("Update starten"));
        bench.button(buttonOf(a))->click();
        QTRY_VERIFY_WITH_TIMEOUT(pressed, 20000);
        QVERIFY2(statusAfter.startsWith(running.value(a)), qPrintable(statusAfter));
        QVERIFY(!*unexpected->asked);
        if (a == Firmware)
            QTRY_COMPARE_WITH_TIMEOUT(bench.tftp.storedNames().size(), 3, 20000);
        QVERIFY(krvtest::settle(*bench.w));

        // Nothing of the second went out (the upload reads its document back).
        if (b == Firmware)
            QVERIFY(bench.tftp.requestedNames().isEmpty());
        else
            QCOMPARE(bench.starts(b), a == Upload && b == ConfigDownload ? 1 : 0);
        // The first ended as it would have alone.
        switch (a) {
        case ConfigDownload:
            QCOMPARE(bench.label(), QStringLiteral("Konfiguration geladen. "));
            break;
        case SeriesDownload:
            QCOMPARE(qobject_cast<QLabel *>(bench.find("label_NbSer"))->text(), QStringLiteral("3"));
            break;
        case Upload:
            QVERIFY(bench.sim.storedConfig() != storedBefore);
            QVERIFY(bench.sim.storedConfig().contains(QByteArray(1200, 'g')));
            QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<QPlainTextEdit *>(bench.find("plainTextConfig"))->toPlainText(),
                                      QStringLiteral("Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen."),
                                      10000);
            break;
        case Delete:
            QCOMPARE(bench.sim.deleteCount(), 1);
            break;
        case Firmware:
            QCOMPARE(imagesStarted(bench.tftp), kImageNames);
            QCOMPARE(bench.tftp.storedNames(), kImageNames);
            break;
        default:
            break;
        }
    }

    // The second click of a double click lands before the button offers to
    // cancel: the transfer it started goes on.
    void doubleClickStartsOnce_data()
    {
        QTest::addColumn<int>("operation");
        for (Operation op : {ConfigDownload, SeriesDownload, Upload, Firmware})
            QTest::addRow("%s", kOperationNames[op]) << int(op);
    }

    void doubleClickStartsOnce()
    {
        QFETCH(int, operation);
        const auto op = Operation(operation);
        Bench bench;
        QVERIFY(bench.start());
        if (op == Upload)
            QVERIFY(bench.loadConfig());
        if (op == Firmware)
            QVERIFY(bench.chooseImages());
        QVERIFY(krvtest::settle(*bench.w));
        bench.sim.clearRequests();
        bench.sim.setFault(KrvSimulator::Fault::DelayedReply, 15);
        const QByteArray storedBefore = bench.sim.storedConfig();
        QPushButton *button = bench.button(buttonOf(op));
        const QString caption = button->text();
        // Two presses with nothing between them: the second lands long
        // before a double click's time is over (the update asks first).
        if (op == Firmware)
            answerNextBox(QStringLiteral("Update starten"));
        button->click();
        button->click();
        QCOMPARE(button->text(), caption);
        if (op == Firmware)
            QTRY_COMPARE_WITH_TIMEOUT(bench.tftp.storedNames().size(), 3, 20000);
        QVERIFY(krvtest::settle(*bench.w));
        QVERIFY(!bench.messages.join(QLatin1Char('\n')).contains(QStringLiteral("abgebrochen")));
        QVERIFY(!bench.label().contains(QStringLiteral("abgebrochen")));
        switch (op) {
        case ConfigDownload:
            QCOMPARE(bench.starts(ConfigDownload), 1);
            QCOMPARE(bench.label(), QStringLiteral("Konfiguration geladen. "));
            break;
        case SeriesDownload:
            QCOMPARE(bench.starts(SeriesDownload), 1);
            QCOMPARE(qobject_cast<QLabel *>(bench.find("label_NbSer"))->text(), QStringLiteral("3"));
            break;
        case Upload:
            QCOMPARE(bench.starts(Upload), 1);
            QVERIFY(bench.sim.storedConfig() != storedBefore);
            QVERIFY(bench.sim.storedConfig().contains(QByteArray(1200, 'g')));
            break;
        default:
            QCOMPARE(imagesStarted(bench.tftp), kImageNames);
            QVERIFY(bench.tftp.errorsReceived().isEmpty());
            break;
        }
    }

    // Once the upload's closing frame is out, the instrument's answer is the
    // outcome: the button no longer offers to cancel and a press is told.
    void cancelAfterClosingFrame()
    {
        Bench bench;
        QVERIFY(bench.start());
        QVERIFY(bench.loadConfig());
        QVERIFY(krvtest::settle(*bench.w));
        // Slow enough that the button offers to cancel before the last frame.
        bench.answerer.setBeforeAnswer([&]() { bench.sim.setFault(KrvSimulator::Fault::DelayedReply, 300); });
        QPushButton *send = bench.button("pushButtonSetSettings_2");
        const QString caption = send->text();
        bool offered = false;
        QString textWhenPressed;
        QString statusAfter;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&]() { offered = offered || send->text() == QStringLiteral("Abbrechen"); });
        watch.start(5);
        connect(&bench.sim, &KrvSimulator::requestReceived, this, [&](int, const QByteArray &r) {
            if (r.size() >= 3 && uint8_t(r[0]) == 15 && uint8_t(r[2]) == 100)
                QTimer::singleShot(0, this, [&]() {
                    textWhenPressed = send->text();
                    send->click();
                    statusAfter = bench.w->statusBar()->currentMessage();
                });
        });
        send->click();
        QTRY_VERIFY_WITH_TIMEOUT(!textWhenPressed.isEmpty(), 20000);
        QVERIFY(krvtest::settle(*bench.w));
        QVERIFY(offered);
        QCOMPARE(textWhenPressed, caption);
        QVERIFY2(statusAfter.startsWith(QStringLiteral("Das Senden der Konfiguration läuft noch")), qPrintable(statusAfter));
        QVERIFY(bench.sim.storedConfig().contains(QByteArray(1200, 'g')));
        QCOMPARE(bench.label(), QStringLiteral("Konfiguration gesendet. "));
        QVERIFY(!bench.messages.join(QLatin1Char('\n')).contains(QStringLiteral("nicht übernommen")));
    }

    // Image 3 acknowledged: the instrument flashes and restarts whatever is
    // pressed; the watch ends with its verdict and no image goes twice.
    void firmwareCancelAfterLastAck()
    {
        Bench bench;
        QVERIFY(bench.start());
        QVERIFY(bench.chooseImages());
        bench.tftp.setRestartTarget(&bench.sim, 200);
        QPushButton *update = bench.button("pushButtonUpdate");
        answerNextBox(QStringLiteral("Update starten"));
        update->click();
        QTRY_COMPARE_WITH_TIMEOUT(bench.tftp.storedNames().size(), 3, 20000);
        // The window has the last acknowledgement.
        QTRY_VERIFY_WITH_TIMEOUT(bench.label().startsWith(QStringLiteral("Update komplett")), 10000);
        update->click();
        QCOMPARE(update->text(), QStringLiteral("Firmware Update"));
        QTRY_COMPARE_WITH_TIMEOUT(bench.label(), QStringLiteral("Update erfolgreich: vask KRV meldet Version 0.3.5."), 20000);
        QCOMPARE(imagesStarted(bench.tftp), kImageNames);
        QCOMPARE(bench.tftp.storedNames(), kImageNames);
        QVERIFY(bench.tftp.errorsReceived().isEmpty());
        QCOMPARE(update->text(), QStringLiteral("Firmware Update"));
    }

    // A stage kept after a failed image belongs to that instrument: another
    // address gets the whole set from image 1.
    void failedImageThenNewAddress()
    {
        Bench bench;
        QVERIFY(bench.start());
        KrvSimulator other;
        KrvTftpServer otherTftp;
        const QHostAddress otherAddress(QStringLiteral("127.0.0.5"));
        other.setAddress(otherAddress);
        other.setDevicePort(bench.sim.devicePort());
        otherTftp.setAddress(otherAddress);
        otherTftp.setPort(bench.tftp.port());
        if (!other.start() || !otherTftp.start())
            QSKIP("127.0.0.5 cannot be bound here");
        QVERIFY(bench.chooseImages());
        bench.tftp.setFault(KrvTftpServer::Fault::ErrorPacket, 0, 1);   // image 2 refused
        answerNextBox(QStringLiteral("Update starten"));
        bench.button("pushButtonUpdate")->click();
        QTRY_VERIFY_WITH_TIMEOUT(bench.label().startsWith(QStringLiteral("Fehler bei Image 2")), 20000);
        QCOMPARE(bench.tftp.storedNames(), QList<QByteArray>{kImageNames[0]});

        bench.setAddress(otherAddress.toString());
        QVERIFY(krvtest::settle(*bench.w));
        answerNextBox(QStringLiteral("Update starten"));
        bench.button("pushButtonUpdate")->click();
        QTRY_COMPARE_WITH_TIMEOUT(otherTftp.storedNames().size(), 3, 20000);
        QCOMPARE(imagesStarted(otherTftp), kImageNames);
        QCOMPARE(otherTftp.storedNames(), kImageNames);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(otherTftp.images().value(kImageNames[i]), bench.images[i]);
    }
};

QTEST_MAIN(TestInterference)
#include "tst_interference.moc"
