// The device link and the connection panel against the embedded simulator:
// bytes on the wire, what the window shows for each reply, failures, block
// transfers and the configuration tab's network buttons.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cjson/cJSON.h>
#include <cstring>
#include <memory>

#include "instrumentpanel.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "seriespage.h"
#include "recordinghost.h"
#include "mainwindow.h"
#include "protocol.h"
#include "ui_mainwindow.h"

// The frames of a configuration upload (command 15) among the requests;
// the configuration read back for the upload's check follows them.
QList<QByteArray> framesOfUpload(const QList<QByteArray> &requests)
{
    // Collects, in order, the requests whose first byte is the upload command; empty requests are
    // skipped before the first byte is read, so an empty entry never reaches at(0).
    QList<QByteArray> frames;
    for (const QByteArray &r : requests)
        if (!r.isEmpty() && r.at(0) == char(krv::CMD_UPLOAD))
            frames << r;
    return frames;
}

// Test-side helpers that reach into the window's members directly. They let a test send a request,
// read what the window stored, or drive one step of the upload without going through the widgets.
class KrvTestProbe
{
public:
    // Sends one request with the given command, device and value through the window's own request
    // path. It then waits with settle until that request and anything it starts have been answered
    // or have failed.
    static void send(MainWindow &w, uint8_t cmd, uint8_t dev, uint8_t val)
    {
        // The header is filled before getServer is called, because getServer takes the header and
        // payload held in the window.
        krv::setRequest(w.m_iphdr, cmd, dev, val);
        w.getServer(&w.m_iphdr, w.m_payload);
        krvtest::settle(w);
    }
    // True once the window has recorded a reply to its last request. Tests read it after a failure
    // or a cut transfer to check that nothing counted as answered.
    static bool answered(const MainWindow &w) { return w.m_ip_received; }
    // The series download's progress count at the moment it is read; seriesDownloadProgress
    // samples it as each request reaches the simulator.
    static int seriesProgress(const MainWindow &w) { return w.m_seriesPage->serieFileReceived; }
    // A positive count means the link still has a request out; unreachableInstrument reads this
    // from a timer to prove the window kept running while it waited.
    static bool waiting(const MainWindow &w) { return w.m_link->waiting() > 0; }
    static QString fwVersion(const MainWindow &w) { return w.m_statusPage->instrument()->m_fwVersion; }
    // The serial number as the window stored it. Copying it into a QByteArray lets tests compare
    // it with a plain literal.
    static QByteArray serial(const MainWindow &w) { return QByteArray(w.m_statusPage->instrument()->m_serialNumber); }
    static QString address(const MainWindow &w) { return w.m_statusPage->instrument()->m_ip_addr; }
    static QByteArray configBuffer(const MainWindow &w) { return w.m_configPage->m_ipFileCfg; }
    static QByteArray seriesBuffer(const MainWindow &w) { return w.m_seriesPage->m_ipFileSer; }
    // The on and off lamp images the panel draws with, as QImage so the label's pixmap can be
    // compared with them pixel for pixel.
    static QImage lampOn(const MainWindow &w) { return w.m_statusPage->instrument()->pixmapOn.toImage(); }
    static QImage lampOff(const MainWindow &w) { return w.m_statusPage->instrument()->pixmapOff.toImage(); }
    static QImage lampOn(const InstrumentPanel &p) { return p.pixmapOn.toImage(); }
    static QImage lampOff(const InstrumentPanel &p) { return p.pixmapOff.toImage(); }
    // True while the link still holds a prepared upload text. The upload tests expect false once
    // an upload has ended, whether it was stored or given up.
    static bool uploadTextHeld(const MainWindow &w) { return w.m_link->uploadPrepared(); }
    // The send button's work from the point where the document text exists,
    // for texts shorter than any configuration the tab can produce.
    static void uploadText(MainWindow &w, const QByteArray &text)
    {
        // The header is set to command 15, device 2, value 1 before the first block is taken,
        // matching the first frame that uploadFrames expects.
        krv::setRequest(w.m_iphdr, 15, 2, 1);
        w.m_link->prepareUpload(text);
        // Only when the link produced a first block with a positive size is it sent. settle then
        // lets the window's chain send the remaining blocks and the closing frame.
        if (w.m_link->nextUploadBlock(w.m_iphdr, w.m_payload) > 0)
            w.getServer(&w.m_iphdr, w.m_payload);
        krvtest::settle(w);
    }
    // The configuration text the window would upload, built from the current tab. The cJSON buffer
    // is freed after copying, and a null result becomes an empty array.
    static QByteArray settingsText(MainWindow &w)
    {
        char *t = w.settingsCreateJson();
        const QByteArray r(t ? t : "");
        cJSON_free(t);
        return r;
    }
};

namespace {

// Builds a byte array from small integers, each truncated to a char, so that expected wire frames
// can be written as lists.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray r;
    for (int c : b)
        r.append(char(c));
    return r;
}

// The two start-up queries as the simulator records them. Startup sends the version query first
// and the serial query second.
const QByteArray kVersionQuery = bytes({0x12, 0x01});
const QByteArray kSerialQuery = bytes({0x16, 0x01});

// A window on a fresh settings store, talking to sim.
struct Rig {
    // Members are destroyed in reverse order, so the window goes first, then the simulator, and
    // the isolated settings store last.
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    std::unique_ptr<MainWindow> w;
    // Every send is backed up and asked about first; the test answers
    // "Senden" and can prepare the upload itself in beforeUpload().
    krvtest::SendAnswerer answerer;
    // The callback runs when the send prompt is answered, before any upload frame goes out. Tests
    // use it to clear the request log or arm a fault at exactly that point.
    void beforeUpload(std::function<void()> fn) { answerer.setBeforeAnswer(std::move(fn)); }

    // Starts the simulator, opens the window on its loopback port with the given reply timeout in
    // milliseconds, and waits until the start-up queries are done. It returns false if the
    // simulator cannot listen or start-up does not finish.
    bool start(int replyTimeoutMs = 1500)
    {
        if (!sim.start())
            return false;
        w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(sim.devicePort(), replyTimeoutMs));
        return krvtest::waitForStartup(*w);
    }
    // Looks up a child of the window by object name; a missing name yields null, which the caller
    // then dereferences.
    template <typename T> T *find(const char *name) const { return w->findChild<T *>(QLatin1String(name)); }
    QString statusText() const { return w->statusBar()->currentMessage(); }
    // The pixmap currently on the connection lamp label, as an image for comparison with lampOn
    // and lampOff.
    QImage lamp() const { return find<QLabel>("labelConnectOnOff")->pixmap().toImage(); }
    // A click, and whatever it sent to the instrument answered or failed.
    void click(const char *button)
    {
        // The click runs the button's slot synchronously, and settle then drains the requests it
        // started. Tests can therefore read the results right after click returns.
        press(button);
        krvtest::settle(*w);
    }
    // Only the click: the requests it starts go on.
    void press(const char *button) { find<QPushButton>(button)->click(); }
};

// The status-bar text the window shows when the instrument at addr could not be reached.
QString failureText(const QString &addr)
{
    return QStringLiteral("IP ") + addr + QStringLiteral(" keine Verbindung, prüfe IP Adresse!");
}

// The status-bar text the window shows after a successful exchange with addr.
QString successText(const QString &addr)
{
    return QStringLiteral("IP ") + addr + QStringLiteral(" Verbindung hergestellt.");
}

// Pads the configuration the window would write to exactly length bytes by
// filling the gateway field, whose text the document carries unchanged.
bool padConfiguration(MainWindow &w, int length)
{
    // The gateway field is emptied first so the base length is measured without any earlier
    // padding.
    auto *gw = w.findChild<QPlainTextEdit *>("plainTextIpGw");
    gw->setPlainText(QString());
    // For example, if the configuration is 1800 bytes with an empty gateway and length is 2000,
    // then 200 'x' characters are written into the field.
    const int base = KrvTestProbe::settingsText(w).size();
    // A target below the configuration's minimum cannot be reached by padding, so the function
    // warns and returns false.
    if (base > length) {
        qWarning() << "configuration is already" << base << "bytes";
        return false;
    }
    gw->setPlainText(QString(length - base, QLatin1Char('x')));
    // The length is checked again, because the padding only works if every 'x' adds exactly one
    // byte to the document.
    return KrvTestProbe::settingsText(w).size() == length;
}

// One wire frame split into its parts: command, device and value as numbers, the six-character
// length field, and the payload after it.
struct Frame {
    int cmd, dev, val;
    QByteArray len;
    QByteArray payload;
};
// Splits a frame as recorded by the simulator. Bytes 3 to 8 are the length field and everything
// from byte 9 on is payload. mid() returns shorter or empty arrays for short frames instead of
// failing.
Frame splitFrame(const QByteArray &raw)
{
    const krv::Reply r = krv::decodeReply(raw);   // same layout; missing bytes read as zero
    return {r.cmd, r.device, r.value, raw.mid(3, 6), raw.mid(9)};
}

// Returns n letters cycling through 'a' to 'z', so letters(28) is the alphabet followed by "ab".
// Any misplaced or lost byte in a transfer then shows in a comparison.
QByteArray letters(int n)
{
    QByteArray d;
    for (int i = 0; i < n; ++i)
        d.append(char('a' + i % 26));
    return d;
}

// The frame of a panel tested alone: it keeps what the panel says.

} // namespace

// Notes whether the window's start-up queries were still waiting when it
// was first painted.
class PaintWatch : public QObject
{
public:
    // The filter is installed on the window itself, so it sees the window's own paint events.
    explicit PaintWatch(MainWindow *w) : m_w(w) { w->installEventFilter(this); }
    bool painted = false;
    bool pendingAtFirstPaint = false;

protected:
    // Only the window's first paint is recorded. Returning false lets every event continue to the
    // window, so painting goes on unchanged.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_w && e->type() == QEvent::Paint && !painted) {
            painted = true;
            // Whether the start-up queries were still pending is read at the moment of that first
            // paint.
            pendingAtFirstPaint = m_w->startupQueriesPending();
        }
        return false;
    }

private:
    MainWindow *m_w;
};

class TestDeviceLink : public QObject
{
    Q_OBJECT

private slots:
    // The simulator is given a serial longer than the window keeps; the window shows only its
    // first 15 characters, "KRV-2023-000123".
    void startupAsksVersionThenSerial()
    {
        Rig rig;
        rig.sim.setVersionField("008473");
        rig.sim.setSerialNumber("KRV-2023-000123456789");
        QVERIFY(rig.start());
        // Start-up asks exactly two questions, the version first and the serial number second.
        QCOMPARE(rig.sim.requests(), (QList<QByteArray>{kVersionQuery, kSerialQuery}));
        QCOMPARE(rig.find<QLabel>("labelVersionKRV")->text(), QStringLiteral("Version: 2.1.25"));
        QCOMPARE(KrvTestProbe::fwVersion(*rig.w), QStringLiteral("2.1.25"));
        QCOMPARE(KrvTestProbe::serial(*rig.w), QByteArray("KRV-2023-000123"));
        QCOMPARE(rig.find<QLabel>("label_snbr")->text(), QStringLiteral("KRV-2023-000123"));
        QCOMPARE(rig.statusText(), successText("127.0.0.1"));
        // The lamp must show the on image after a successful start-up. The next line makes sure
        // that on and off differ, so this check cannot pass by accident.
        QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));
        QVERIFY(KrvTestProbe::lampOn(*rig.w) != KrvTestProbe::lampOff(*rig.w));
    }

    // Each row names an action and the exact requests it must put on the wire. An empty list means
    // the action sends nothing at all.
    void bytesOnTheWire_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<QByteArray>>("wire");
        QTest::newRow("connection button") << "connect" << QList<QByteArray>{kSerialQuery};
        // Enter in the address field asks for the serial number first and the version second, the
        // reverse of start-up, while the connection button asks only for the serial.
        QTest::newRow("Enter in the address field") << "enter" << QList<QByteArray>{kSerialQuery, kVersionQuery};
        // The delete request goes on the wire as a single byte.
        QTest::newRow("delete all series") << "delete" << QList<QByteArray>{bytes({0x14})};
        QTest::newRow("configuration tab") << "tab0" << QList<QByteArray>{};
        QTest::newRow("series tab") << "tab1" << QList<QByteArray>{kSerialQuery};
        QTest::newRow("help tab") << "tab3" << QList<QByteArray>{};
        // With the configuration document "{}" the whole download is one first-block request on
        // device 2 followed by one next-block request.
        QTest::newRow("first download before any data frame")
            << "download" << QList<QByteArray>{bytes({0x0e, 0x02, 0x01}), bytes({0x0e, 0x02, 0x03})};
    }
    void bytesOnTheWire()
    {
        QFETCH(QString, action);
        Rig rig;
        // A tiny configuration keeps the download row to two requests.
        rig.sim.setConfigDocument("{}");
        QVERIFY(rig.start());
        // The start-up queries are dropped from the log, so only the action's own requests are
        // compared.
        rig.sim.clearRequests();
        auto *tabs = rig.find<QTabWidget>("tabWidget");
        if (action == "connect") {
            rig.click("pushButtonConnect");
        } else if (action == "enter") {
            auto *ip = rig.find<QPlainTextEdit>("plainTextIp");
            // The cursor is moved to the end so that Return comes after the whole address.
            ip->moveCursor(QTextCursor::End);
            QTest::keyClick(ip, Qt::Key_Return);
        } else if (action == "delete") {
            KrvTestProbe::send(*rig.w, 20, 0, 0);
        } else if (action.startsWith("tab")) {
            tabs->setCurrentIndex(action.mid(3).toInt());
        } else if (action == "download") {
            rig.click("pushButtonGetSettings_2");
        }
        // The QVERIFY fails if settle reports that requests were still left open.
        QVERIFY(krvtest::settle(*rig.w));
        QTEST(rig.sim.requests(), "wire");
    }

    void networkTabAsksVersionAgain()
    {
        Rig rig;
        QVERIFY(rig.start());
        auto *tabs = rig.find<QTabWidget>("tabWidget");
        // The tab is switched to 0 first, so that moving to tab 2 is a real change and the
        // tab-change handling runs.
        tabs->setCurrentIndex(0);
        // The version is changed after start-up; the new label proves the version was asked for
        // again, not kept from start-up.
        rig.sim.setVersion(0x2200);
        rig.sim.clearRequests();
        tabs->setCurrentIndex(2);
        QVERIFY(krvtest::settle(*rig.w));
        QCOMPARE(rig.sim.requests(), (QList<QByteArray>{kVersionQuery, kSerialQuery}));
        QCOMPARE(rig.find<QLabel>("labelVersionKRV")->text(), QStringLiteral("Version: 2.2.0"));
    }

    void addressFieldConfirmsOnEnter_data()
    {
        QTest::addColumn<int>("enterAt");
        QTest::newRow("at the end") << 9;
        QTest::newRow("in the middle") << 4;
        QTest::newRow("at the start") << 0;
    }
    void addressFieldConfirmsOnEnter()
    {
        QFETCH(int, enterAt);
        Rig rig;
        QVERIFY(rig.start());
        auto *ip = rig.find<QPlainTextEdit>("plainTextIp");
        // The field is cleared and the status message removed, so both the typed address and the
        // new status come only from this test.
        ip->clear();
        rig.sim.clearRequests();
        rig.w->statusBar()->clearMessage();
        QTest::keyClicks(ip, "127.0.0.1");
        // Typing alone must not contact the instrument, yet the window already holds the typed
        // address.
        QCOMPARE(rig.sim.requests(), QList<QByteArray>{});   // typing sends nothing
        QCOMPARE(KrvTestProbe::address(*rig.w), QStringLiteral("127.0.0.1"));

        QTextCursor c = ip->textCursor();
        // Return is pressed at the chosen position. The text must stay unchanged afterwards, so
        // Enter confirms the address and never inserts a line break.
        c.setPosition(enterAt);
        ip->setTextCursor(c);
        // The lamp goes off on Enter before the serial reply turns it on again.
        bool offWhenAsked = false;
        // On the first request after the log was cleared, which is the serial query caused by
        // Enter, the lamp must already show the off image.
        connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
            if (index == 0)
                offWhenAsked = rig.lamp() == KrvTestProbe::lampOff(*rig.w);
        });
        QTest::keyClick(ip, Qt::Key_Return);
        QVERIFY(krvtest::settle(*rig.w));
        QCOMPARE(ip->toPlainText(), QStringLiteral("127.0.0.1"));
        QCOMPARE(KrvTestProbe::address(*rig.w), QStringLiteral("127.0.0.1"));
        QCOMPARE(rig.sim.requests(), (QList<QByteArray>{kSerialQuery, kVersionQuery}));
        QVERIFY(offWhenAsked);
        QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));
        QCOMPARE(rig.statusText(), successText("127.0.0.1"));
    }

    void instrumentPanelOnTheBareForm()
    {
        // The connection panel alone on the form: what it shows of each
        // reply, and what Enter in the address field asks of the frame.
        QMainWindow bare;
        // The generated form on a bare main window, with no MainWindow around it, so the panel's
        // behaviour is tested alone against a recording host.
        Ui::MainWindow form;
        form.setupUi(&bare);
        RecordingHost host;
        // The host's address is cleared so that any address shown later can only have come from
        // the panel.
        host.address.clear();
        InstrumentPanel panel(&host);
        panel.attach(form.tab_network);
        panel.setAddress(QStringLiteral("10.1.2.3"));
        QCOMPARE(form.plainTextIp->toPlainText(), QStringLiteral("10.1.2.3"));
        const QImage on = KrvTestProbe::lampOn(panel), off = KrvTestProbe::lampOff(panel);
        QVERIFY(on != off);

        // During the start-up questions the serial number waits for their end.
        panel.startupBegins();
        panel.showReply(krv::decodeReply(QByteArray("\x12\x01\x00" "008473", 9)), true);
        // The length field "000009" matches the nine characters of "KRV-00042", giving 3 + 6 + 9 =
        // 18 bytes in all.
        panel.showReply(krv::decodeReply(QByteArray("\x16\x01\x00" "000009" "KRV-00042", 18)), true);
        QCOMPARE(form.labelVersionKRV->text(), QStringLiteral("Version: 2.1.25"));
        QCOMPARE(form.label_snbr->text(), QStringLiteral("?"));
        QCOMPARE(form.labelConnectOnOff->pixmap().toImage(), on);
        QCOMPARE(host.status, successText("10.1.2.3"));
        panel.showStartupSerial();
        QCOMPARE(form.label_snbr->text(), QStringLiteral("KRV-00042"));
        QCOMPARE(panel.serialNumber(), QByteArray("KRV-00042"));
        QCOMPARE(panel.firmwareVersion(), QStringLiteral("2.1.25"));
        // A lamp reply whose value field is all zeros turns the lamp off, passed outside start-up.
        panel.showReply(krv::decodeReply(QByteArray("\x0b\x01\x00" "000000", 9)), false);
        QCOMPARE(form.labelConnectOnOff->pixmap().toImage(), off);

        // Enter with an address that is none asks nothing; a valid one
        // forgets the last instrument and asks the new one.
        QSignalSpy confirmed(&panel, &InstrumentPanel::addressConfirmed);
        // (The frame forwards the field's signal; here it is called by hand.)
        form.plainTextIp->setPlainText(QStringLiteral("10.1.2.300\n"));
        // The last octet, 300, is out of range, so the panel reports an invalid address and emits
        // no confirmation.
        panel.addressEdited();
        QCOMPARE(host.status, QStringLiteral("Ungültige Adresse: 10.1.2.300"));
        QCOMPARE(confirmed.size(), 0);
        // Leading spaces and the trailing CR LF are trimmed. The confirmed address is written back
        // to the field without them.
        form.plainTextIp->setPlainText(QStringLiteral(" 10.1.2.4\r\n"));
        panel.addressEdited();
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(panel.address(), QStringLiteral("10.1.2.4"));
        QCOMPARE(form.plainTextIp->toPlainText(), QStringLiteral("10.1.2.4"));
        // Confirming a new address clears the serial number and version of the previous
        // instrument, so nothing stale is shown for the new one.
        QCOMPARE(form.label_snbr->text(), QStringLiteral("?"));
        QVERIFY(form.labelVersionKRV->text().isEmpty());
        QVERIFY(panel.serialNumber().isEmpty() && panel.firmwareVersion().isEmpty());
    }

    // Fault rows for the start-up version reply. The param column is the number of segments, the
    // delay in milliseconds, or the number of bytes kept.
    void replies_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("param");
        QTest::addColumn<QString>("version");
        QTest::newRow("whole") << int(KrvSimulator::Fault::None) << 0 << "Version: 2.1.25";
        QTest::newRow("split in three segments") << int(KrvSimulator::Fault::SplitReply) << 3 << "Version: 2.1.25";
        QTest::newRow("delayed") << int(KrvSimulator::Fault::DelayedReply) << 200 << "Version: 2.1.25";
        // Seven bytes: the length field reads "0084" and two zero bytes.
        QTest::newRow("short, missing bytes are zero") << int(KrvSimulator::Fault::ShortReply) << 7 << "Version: 0.0.84";
        // With only two bytes the reply has no length field at all, and every field reads as zero.
        QTest::newRow("two bytes") << int(KrvSimulator::Fault::ShortReply) << 2 << "Version: 0.0.0";
    }
    void replies()
    {
        QFETCH(int, fault);
        QFETCH(int, param);
        Rig rig;
        rig.sim.setVersion(0x2119);
        // A 30 ms gap between split segments means the window has to join parts that arrive
        // separately.
        rig.sim.setSplitDelay(30);
        rig.sim.setFault(KrvSimulator::Fault(fault), param);
        QVERIFY(rig.start());
        QTEST(rig.find<QLabel>("labelVersionKRV")->text(), "version");
        // Even a short or split reply counts as answered, so start-up goes on to the serial query.
        QVERIFY(KrvTestProbe::answered(*rig.w));
        QCOMPARE(rig.sim.requests().size(), 2);   // the version reply counted: serial asked too
    }

    void lampReply()
    {
        Rig rig;
        QVERIFY(rig.start());
        // Of the three lamp values tried, only 1 lights the lamp; both 0 and 7 leave it off.
        rig.sim.setLampState(0);
        KrvTestProbe::send(*rig.w, 11, 1, 0);
        QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
        rig.sim.setLampState(1);
        KrvTestProbe::send(*rig.w, 11, 1, 0);
        QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));
        rig.sim.setLampState(7);
        KrvTestProbe::send(*rig.w, 11, 1, 0);
        QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    }

    void garbageReplyChangesNothing()
    {
        Rig rig;
        // The simulator answers with garbage. The test checks that neither the version label nor
        // the success status changes after the connection button and a version query.
        rig.sim.setFault(KrvSimulator::Fault::GarbageReply, 0, 2);
        QVERIFY(rig.start());
        const QString version = rig.find<QLabel>("labelVersionKRV")->text();
        rig.click("pushButtonConnect");
        KrvTestProbe::send(*rig.w, 18, 1, 0);
        QCOMPARE(rig.find<QLabel>("labelVersionKRV")->text(), version);
        QCOMPARE(rig.statusText(), successText("127.0.0.1"));
    }

    // Two ways the instrument can fail to answer: nothing listens on the port, or the simulator
    // accepts the connection but never replies.
    void unreachableInstrument_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("connection refused") << false;
        QTest::newRow("accepts, never answers") << true;
    }
    void unreachableInstrument()
    {
        QFETCH(bool, listening);
        krvtest::IsolatedSettings settings;
        KrvSimulator sim;
        sim.setFault(KrvSimulator::Fault::NoReply);
        QVERIFY(sim.start());
        // In the refused case the window is pointed at a closed loopback port, so the simulator
        // never sees a request.
        const quint16 port = listening ? sim.devicePort() : krvtest::closedLoopbackPort();
        // The reply timeout of 400 ms keeps each unanswered wait short.
        MainWindow w(nullptr, krvtest::loopbackEndpoints(port, 400));
        QVERIFY(krvtest::waitForStartup(w));
        QCOMPARE(w.statusBar()->currentMessage(), failureText("127.0.0.1"));
        QCOMPARE(w.findChild<QLabel *>("label_snbr")->text(), QStringLiteral("?"));
        QCOMPARE(w.findChild<QLabel *>("labelVersionKRV")->text(), QString());
        // No serial query after an unanswered version query.
        QCOMPARE(sim.requests(), listening ? QList<QByteArray>{kVersionQuery} : QList<QByteArray>{});

        // The window stays live while it waits, and the lamp keeps its state.
        const QImage lampBefore = w.findChild<QLabel *>("labelConnectOnOff")->pixmap().toImage();
        bool ranWhileWaiting = false;
        // When listening, the timer fires 50 ms into the 400 ms wait and records whether a request
        // is still out; the flag is checked only in that case. In the refused case it fires at 0
        // ms and is not checked.
        QTimer::singleShot(listening ? 50 : 0, &w, [&]() { ranWhileWaiting = KrvTestProbe::waiting(w); });
        // The status is cleared first, so the failure text after the click must have come from
        // this second attempt.
        w.statusBar()->clearMessage();
        w.findChild<QPushButton *>("pushButtonConnect")->click();
        QVERIFY(krvtest::settle(w));
        QCOMPARE(w.statusBar()->currentMessage(), failureText("127.0.0.1"));
        if (listening)
            QVERIFY(ranWhileWaiting);
        QVERIFY(!KrvTestProbe::answered(w));
        // A failed attempt leaves the lamp as it was before the click.
        QCOMPARE(w.findChild<QLabel *>("labelConnectOnOff")->pixmap().toImage(), lampBefore);
    }

    void noSeriesAvailable()
    {
        Rig rig;
        // An empty series document stands for an instrument with no series stored.
        rig.sim.setSeriesDocument(QByteArray());
        QVERIFY(rig.start());
        rig.click("pushButtonGetSeries_2");
        QCOMPARE(rig.find<QLabel>("label_status")->text(), QStringLiteral("Keine Serien verfügbar!"));
        QCOMPARE(rig.find<QPlainTextEdit>("plainTextSerieFile")->toPlainText(), QStringLiteral("Keine Serien verfügbar!"));
        // With nothing to show, the window stays on tab 2 instead of moving to the series tab.
        QCOMPARE(rig.find<QTabWidget>("tabWidget")->currentIndex(), 2);
    }

    void seriesDownloadProgress()
    {
        Rig rig;
        // 3007 characters in blocks of 50 make 60 full blocks and one of 7, so 61 block requests.
        const QByteArray doc = letters(60 * 50 + 7);   // 61 blocks of 50
        rig.sim.setBlockSize(50);
        rig.sim.setSeriesDocument(doc);
        QVERIFY(rig.start());
        rig.sim.clearRequests();
        // Request number -> progress counted when it came. The bar is painted
        // at most 20 times a second: it shows a value the count had, never more.
        QMap<int, int> progressAt;
        bool barAhead = false;
        // As each request arrives, the test records the progress count and checks that the bar
        // never shows more than that count, nor an odd value.
        connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
            progressAt[index] = KrvTestProbe::seriesProgress(*rig.w);
            const int shown = rig.find<QProgressBar>("progressBarNetLoad")->value();
            barAhead = barAhead || shown > progressAt[index] || shown % 2 != 0;
        });
        rig.click("pushButtonGetSeries_2");
        // 61 blocks, then the series tab asks for the serial number.
        QCOMPARE(rig.sim.requests().size(), 62);
        // Request 0 asks for the first block; requests 1 to 60 ask for the next ones.
        QCOMPARE(rig.sim.requests().first(), bytes({0x0e, 0x03, 0x01}));
        QCOMPARE(rig.sim.requests().at(60), bytes({0x0e, 0x03, 0x03}));
        QCOMPARE(rig.sim.requests().last(), kSerialQuery);
        // Request 1 is the first; after it come the next blocks.
        QCOMPARE(progressAt.value(1), 0);    // first block reply does not count
        // At request k the replies to k − 1 next blocks have arrived, and each adds 2 up to a cap
        // of 100. So request 2 sees 2, request 50 sees 98, and request 51 onward sees 100.
        QCOMPARE(progressAt.value(2), 2);
        QCOMPARE(progressAt.value(50), 98);  // 49 next blocks
        QCOMPARE(progressAt.value(51), 100); // 50 next blocks
        QCOMPARE(progressAt.value(60), 100); // and stays there
        QVERIFY(!barAhead);
        // The reassembled buffer must equal the document byte for byte, and the window then shows
        // the series tab.
        QCOMPARE(KrvTestProbe::seriesBuffer(*rig.w), doc);
        QCOMPARE(rig.find<QTabWidget>("tabWidget")->currentIndex(), 1);
    }

    void splitBlocksLoseNothing()
    {
        Rig rig;
        const QByteArray doc = letters(5000);
        rig.sim.setSeriesDocument(doc);
        rig.sim.setSplitDelay(5);
        QVERIFY(rig.start());
        // The fault is set after start-up, so only the download's block replies arrive split, each
        // in four segments 5 ms apart.
        rig.sim.setFault(KrvSimulator::Fault::SplitReply, 4);
        rig.click("pushButtonGetSeries_2");
        // The sizes are compared before the contents, so a lost or doubled segment shows as a size
        // difference first.
        QCOMPARE(KrvTestProbe::seriesBuffer(*rig.w).size(), doc.size());
        QCOMPARE(KrvTestProbe::seriesBuffer(*rig.w), doc);
        QCOMPARE(rig.find<QTabWidget>("tabWidget")->currentIndex(), 1);
    }

    void cutDownloadParsesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("series") << "pushButtonGetSeries_2";
        QTest::newRow("configuration") << "pushButtonGetSettings_2";
    }
    void cutDownloadParsesNothing()
    {
        QFETCH(QString, button);
        Rig rig;
        // Blocks of 100 give the sample configuration and the sample series several blocks each,
        // so a cut after two blocks happens in the middle of the transfer.
        rig.sim.setBlockSize(100);
        rig.sim.setConfigDocument(KrvSimulator::sampleConfigDocument());
        rig.sim.useSampleSeries(3);
        QVERIFY(rig.start());
        rig.sim.clearRequests();
        // After two answered blocks the simulator cuts the third, which gives three requests and
        // nothing after them.
        rig.sim.setFault(KrvSimulator::Fault::CutTransfer, 2);
        // The label is set to a known value first, so the cut message can only have come from this
        // transfer.
        rig.find<QLabel>("label_status")->setText(" ");
        // A tab change would show that a partial document had been taken over, so none may happen.
        QSignalSpy tabChanges(rig.find<QTabWidget>("tabWidget"), &QTabWidget::currentChanged);
        rig.click(button.toLatin1().constData());
        QCOMPARE(rig.sim.requests().size(), 3);   // two blocks, the cut one, nothing after
        QCOMPARE(tabChanges.count(), 0);
        // Told as a transfer cut short, not as an instrument never reached.
        const QString cut = QStringLiteral("Übertragung abgebrochen nach 2 Blöcken: nichts übernommen.");
        QCOMPARE(rig.find<QLabel>("label_status")->text(), cut);
        QCOMPARE(rig.statusText(), cut);
        QVERIFY(!KrvTestProbe::answered(*rig.w));
        // After a cut transfer the progress bar is back at zero, and neither loaded box is ticked.
        QCOMPARE(rig.find<QProgressBar>("progressBarNetLoad")->value(), 0);
        QVERIFY(!rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
        QVERIFY(!rig.find<QCheckBox>("checkBoxSeriesLoaded_2")->isChecked());
    }

    void longDownloadKeepsStackDepth()
    {
        Rig rig;
        // 8000 characters in blocks of 4 make 2000 block requests, and the reply timeout is raised
        // to 5000 ms.
        const QByteArray doc = letters(2000 * 4);
        rig.sim.setBlockSize(4);
        rig.sim.setSeriesDocument(doc);
        QVERIFY(rig.start(5000));
        rig.sim.clearRequests();
        quintptr lowest = ~quintptr(0), highest = 0;
        connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
            if (index < 10)
                return;   // the first ones run while buffers and caches settle
            // The frame address of the callback is taken on each request from the tenth onward. If
            // each block were requested from inside the previous block's handling, the stack would
            // grow by thousands of frames.
            const quintptr sp = quintptr(__builtin_frame_address(0));
            lowest = std::min(lowest, sp);
            highest = std::max(highest, sp);
        });
        rig.click("pushButtonGetSeries_2");
        QCOMPARE(rig.sim.requests().size(), 2000 + 1);   // and the series tab's serial query
        QCOMPARE(KrvTestProbe::seriesBuffer(*rig.w), doc);
        // A spread under 4096 bytes across 1990 requests means the stack does not deepen from
        // block to block.
        QVERIFY2(highest - lowest < 4096, qPrintable(QString::number(highest - lowest)));
    }

    void transferKeepsItsHeaderAcrossNestedRequests()
    {
        Rig rig;
        const QByteArray doc = letters(500);
        rig.sim.setBlockSize(100);
        rig.sim.setSeriesDocument(doc);
        QVERIFY(rig.start());
        rig.sim.clearRequests();
        // Each reply is delayed 40 ms, so a second request can be started while one is still
        // outstanding.
        rig.sim.setFault(KrvSimulator::Fault::DelayedReply, 40);
        // While the second block is awaited: the operator asks the connection
        // state; the download goes on with its own header.
        connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
            if (index == 1) {
                // The press is queued from the simulator callback while the second request is
                // awaited. It sends a serial query that goes out between the download's blocks.
                QTimer::singleShot(0, rig.w.get(), [&]() { rig.press("pushButtonConnect"); });
            }
        });
        rig.click("pushButtonGetSeries_2");
        const QList<QByteArray> got = rig.sim.requests();
        // 500 characters in blocks of 100 make five blocks: the first, one next block, the nested
        // serial query, three more next blocks, and then the series tab's serial query.
        QList<QByteArray> expected{bytes({0x0e, 0x03, 0x01}), bytes({0x0e, 0x03, 0x03}), kSerialQuery};
        for (int i = 0; i < 3; ++i)
            expected << bytes({0x0e, 0x03, 0x03});
        expected << kSerialQuery;   // the series tab, once the download is in
        QCOMPARE(got, expected);
        QCOMPARE(KrvTestProbe::seriesBuffer(*rig.w), doc);
        QCOMPARE(rig.find<QTabWidget>("tabWidget")->currentIndex(), 1);
        // The nested query's success leaves the status at the connection text.
        QCOMPARE(rig.statusText(), successText("127.0.0.1"));
    }

    // Each row gives the text length, whether the tab's own configuration is sent through the
    // button, and the value and length field of each upload frame. The last frame of every row has
    // value 100 and length "000000".
    void uploadFrames_data()
    {
        QTest::addColumn<bool>("viaButton");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<QByteArray>>("lengths");
        // Texts shorter than any configuration the tab writes enter where the
        // document text exists; the rest is the window's chain and the wire.
        QTest::newRow("509 in one frame") << false << 509 << QList<int>{1, 100}
                                          << QList<QByteArray>{"001022", "000000"};
        // The payload decodes to the text plus two zero bytes, and each frame carries up to 1024
        // characters. 509 characters of text give 1022 characters on the wire, while 510 give
        // 1024, which is a full frame with length 1023.
        QTest::newRow("510 fills one frame") << false << 510 << QList<int>{1, 100}
                                             << QList<QByteArray>{"001023", "000000"};
        // 1500 + 2 bytes give 3004 characters: 1024 + 1024 + 956. The first frame has value 1 and
        // each later data frame has value 3.
        QTest::newRow("1500 worked example") << false << 1500 << QList<int>{1, 3, 3, 100}
                                             << QList<QByteArray>{"001023", "001023", "000956", "000000"};
        QTest::newRow("button, 2000") << true << 2000 << QList<int>{1, 3, 3, 3, 100}
                                      << QList<QByteArray>{"001023", "001023", "001023", "000932", "000000"};
        QTest::newRow("button, four full blocks") << true << 2046 << QList<int>{1, 3, 3, 3, 100}
                                                  << QList<QByteArray>{"001023", "001023", "001023", "001023", "000000"};
        // 2047 + 2 bytes give 4098 characters: four full frames of 1024 and a fifth of 2.
        QTest::newRow("button, one byte over") << true << 2047 << QList<int>{1, 3, 3, 3, 3, 100}
                                               << QList<QByteArray>{"001023", "001023", "001023", "001023", "000002", "000000"};
    }
    void uploadFrames()
    {
        QFETCH(bool, viaButton);
        QFETCH(int, textLength);
        QFETCH(QList<int>, values);
        QFETCH(QList<QByteArray>, lengths);
        Rig rig;
        QVERIFY(rig.start());
        QByteArray text;
        if (viaButton) {
            // Ticking the loaded box by hand satisfies the button's check that a configuration has
            // been loaded.
            rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->setChecked(true);   // by hand, as an operator may
            QVERIFY(padConfiguration(*rig.w, textLength));
            text = KrvTestProbe::settingsText(*rig.w);
            // The log is cleared once the send prompt is answered, so only the upload and its
            // read-back are left in it.
            rig.beforeUpload([&]() { rig.sim.clearRequests(); });
            rig.click("pushButtonSetSettings_2");
        } else {
            text = letters(textLength);
            rig.sim.clearRequests();
            KrvTestProbe::uploadText(*rig.w, text);
        }

        // The upload's frames, then the configuration read back for its check.
        QList<QByteArray> got = rig.sim.requests();
        QVERIFY(got.size() > values.size());
        // The request after the last upload frame must be the first block of the configuration
        // read back for the check.
        QCOMPARE(got.at(values.size()).left(3), bytes({0x0e, 0x02, 0x01}));
        got = got.mid(0, values.size());
        QByteArray chars;
        for (int i = 0; i < got.size(); ++i) {
            const Frame f = splitFrame(got[i]);
            QCOMPARE(f.cmd, 15);
            QCOMPARE(f.dev, 2);
            QCOMPARE(f.val, values[i]);
            QCOMPARE(f.len, lengths[i]);
            // A full block carries 1024 characters under the length 1023.
            const int n = f.len.toInt();
            // An odd length field is followed by one more character, so a length of 1023 comes
            // with 1024 payload characters.
            QCOMPARE(f.payload.size(), n + (n & 1));
            chars += f.payload;
        }
        // All payloads joined must decode to the text followed by two zero bytes.
        QCOMPARE(krv::decodePayload(chars), text + QByteArray(2, '\0'));
        QCOMPARE(rig.sim.storedConfig(), text);
        QCOMPARE(rig.find<QLabel>("label_status")->text(), QStringLiteral("Konfiguration gesendet. "));
        QVERIFY(rig.find<QCheckBox>("checkBoxSettingsSaved")->isChecked());
        // The document read back: the tab's own document matches; a bare
        // text is no configuration to compare.
        QCOMPARE(rig.find<QPlainTextEdit>("plainTextConfig")->toPlainText(),
                 viaButton ? QStringLiteral("Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.")
                           : QStringLiteral("Konfiguration gesendet, Prüfung nicht möglich: das Dokument ist keine "
                                            "Konfiguration."));
        // Through the button the bar counts bytes including the two trailing zeros, and it ends
        // full.
        if (viaButton) {
            auto *bar = rig.find<QProgressBar>("progressBarNet");
            QCOMPARE(bar->maximum(), textLength + 2);
            QCOMPARE(bar->value(), textLength + 2);
        }
        QVERIFY(!KrvTestProbe::uploadTextHeld(*rig.w));
    }

    void uploadRetry_data()
    {
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("failures");
        // For each upload request, the index of the block it carried. A repeated index is a retry.
        QTest::addColumn<QList<int>>("frameOf");   // which block each request carried
        QTest::addColumn<bool>("stored");
        // The second request is closed without a reply once. It is sent again and the remaining
        // three blocks follow: 2000 + 2 bytes make four data frames and the closing frame.
        QTest::newRow("acknowledgement frame fails once") << 1 << 1 << QList<int>{0, 1, 1, 2, 3, 4} << true;
        QTest::newRow("fails twice: given up") << 1 << 2 << QList<int>{0, 1, 1} << false;
        // A failure on the very first frame is not retried. It is reported as an unreachable
        // instrument instead.
        QTest::newRow("first frame fails: no retry") << 0 << 1 << QList<int>{0} << false;
    }
    void uploadRetry()
    {
        QFETCH(int, skip);
        QFETCH(int, failures);
        QFETCH(QList<int>, frameOf);
        Rig rig;
        QVERIFY(rig.start());
        rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->setChecked(true);
        QVERIFY(padConfiguration(*rig.w, 2000));
        const QByteArray text = KrvTestProbe::settingsText(*rig.w);
        rig.beforeUpload([&]() {
            rig.sim.clearRequests();
            // The fault is armed only once the upload is about to begin, so start-up and the
            // prompt are not affected by it.
            rig.sim.setFault(KrvSimulator::Fault::CloseWithoutReply, 0, skip, failures);
        });
        rig.click("pushButtonSetSettings_2");

        const QList<QByteArray> got = framesOfUpload(rig.sim.requests());
        QCOMPARE(got.size(), frameOf.size());
        // Every request is the frame of the block it stands for; a retry repeats it byte for byte.
        QList<QByteArray> distinct;
        for (int i = 0; i < got.size(); ++i) {
            // The first request for each block index becomes that block's reference frame. Every
            // later request with the same index must match it byte for byte.
            if (frameOf[i] == distinct.size())
                distinct << got[i];
            QCOMPARE(got[i], distinct[frameOf[i]]);
        }
        QFETCH(bool, stored);
        QCOMPARE(rig.sim.storedConfig(), stored ? text : QByteArray());
        // Given up after the instrument took part of it: not sent, and said so.
        if (!stored)
            QCOMPARE(rig.statusText(), skip > 0 ? QStringLiteral("Konfiguration nicht gesendet: vask KRV hat die "
                                                                 "Übertragung nicht bestätigt.")
                                                : failureText("127.0.0.1"));
        QCOMPARE(rig.find<QCheckBox>("checkBoxSettingsSaved")->isChecked(), stored);
        QVERIFY(!KrvTestProbe::uploadTextHeld(*rig.w));
    }

    void windowAppearsBeforeTheInstrumentAnswers()
    {
        krvtest::IsolatedSettings settings;
        KrvSimulator sim;
        sim.setFault(KrvSimulator::Fault::NoReply);
        QVERIFY(sim.start());
        // The simulator never replies and the reply timeout is 6000 ms, longer than the 5000 ms
        // the test waits for the first paint.
        MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort(), 6000));
        // The start-up queries are already pending when the constructor returns, before the window
        // is shown.
        QVERIFY(w.startupQueriesPending());
        // The first paint of the window comes while the version query still
        // waits for its reply (the bound is 6 s).
        PaintWatch watch(&w);
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(watch.painted, 5000);
        QVERIFY(watch.pendingAtFirstPaint);
        // Only the version query goes out while its reply is awaited.
        QTRY_COMPARE(sim.requests(), QList<QByteArray>{kVersionQuery});
        QVERIFY(krvtest::waitForStartup(w));
        QCOMPARE(w.statusBar()->currentMessage(), failureText("127.0.0.1"));
        QCOMPARE(w.findChild<QLabel *>("label_snbr")->text(), QStringLiteral("?"));
    }

    void openingAFileDuringAnUploadKeepsTheUpload()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->setChecked(true);
        QVERIFY(padConfiguration(*rig.w, 3000));
        const QByteArray text = KrvTestProbe::settingsText(*rig.w);
        // The tab is switched to 0 so that opening a file acts on the configuration tab.
        rig.find<QTabWidget>("tabWidget")->setCurrentIndex(0);
        // The operator opens another configuration file while the upload
        // waits (a copy: opening writes a backup beside the file).
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other.jsn"));
        // A copy is opened, because opening writes a backup next to the file and the test data
        // must stay untouched.
        QVERIFY(QFile::copy(QStringLiteral(KRV_TESTDATA "/config/full.jsn"), other));
        bool opened = false;
        rig.beforeUpload([&]() {
            rig.sim.clearRequests();
            rig.sim.setFault(KrvSimulator::Fault::DelayedReply, 40);
            // Once the upload has started, the file is opened during the wait for the second
            // frame's delayed reply, queued onto the window's event loop.
            connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
                if (index == 1)
                    QTimer::singleShot(0, rig.w.get(), [&]() { opened = rig.w->openFile(other); });
            });
        });
        rig.click("pushButtonSetSettings_2");
        QVERIFY(opened);
        // 3000 + 2 bytes give 6004 characters: five full frames of 1024 and one of 884.
        QCOMPARE(framesOfUpload(rig.sim.requests()).size(), 6 + 1);   // 3002 bytes in six frames, and the closing one
        // The stored configuration is the one prepared before the file was opened, so opening a
        // file did not replace the text being uploaded.
        QCOMPARE(rig.sim.storedConfig(), text);
        QCOMPARE(rig.find<QLabel>("label_status")->text(), QStringLiteral("Konfiguration gesendet. "));
    }

    void closingFrameEndsTheUploadWhateverTheReply()
    {
        Rig rig;
        // The closing frame is acknowledged with a different value than usual. The upload must
        // still count as ended and stored.
        rig.sim.setClosingAckValue(IP_VALUE_TOGGLE);
        QVERIFY(rig.start());
        rig.sim.clearRequests();
        KrvTestProbe::uploadText(*rig.w, letters(1500));
        QList<int> values;
        for (const QByteArray &f : framesOfUpload(rig.sim.requests()))
            values << splitFrame(f).val;
        QCOMPARE(values, (QList<int>{1, 3, 3, 100}));
        QCOMPARE(rig.sim.storedConfig(), letters(1500));
        QVERIFY(!KrvTestProbe::uploadTextHeld(*rig.w));
    }

    void splitSerialReplyArrivesWhole()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.sim.setSplitDelay(30);
        rig.sim.setFault(KrvSimulator::Fault::SplitReply, 4);
        // The lamp pixmap is cleared first, so the on image afterwards proves that the joined
        // serial reply set it.
        rig.w->findChild<QLabel *>("labelConnectOnOff")->setPixmap(QPixmap());
        rig.click("pushButtonConnect");
        // The serial number is read in full even though its reply arrived in four segments 30 ms
        // apart.
        QCOMPARE(KrvTestProbe::serial(*rig.w), QByteArray("KRV-SIM-0001"));
        QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));
        QCOMPARE(rig.statusText(), successText("127.0.0.1"));
    }

    void oversizedDownloadIsRefused()
    {
        Rig rig;
        // A configuration of more than 1 MiB in blocks of 400,000 characters.
        rig.sim.setConfigDocument(QByteArray(1100000, ' '));
        rig.sim.setBlockSize(400000);
        QVERIFY(rig.start());
        rig.sim.clearRequests();
        rig.click("pushButtonGetSettings_2");
        QCOMPARE(rig.sim.requests().size(), 3);
        const QString text = QStringLiteral("Übertragung abgebrochen: das Dokument ist zu groß!");
        QCOMPARE(rig.find<QLabel>("label_status")->text(), text);
        QCOMPARE(rig.statusText(), text);
        // A refused document is not kept: the buffer stays empty, the loaded box stays unticked
        // and the tab does not change.
        QVERIFY(KrvTestProbe::configBuffer(*rig.w).isEmpty());
        QVERIFY(!rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
        QCOMPARE(rig.find<QTabWidget>("tabWidget")->currentIndex(), 2);
    }

    void downloadButtonCancelsItsDownload_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("loadedBox");
        QTest::newRow("series") << "pushButtonGetSeries_2" << "checkBoxSeriesLoaded_2";
        QTest::newRow("configuration") << "pushButtonGetSettings_2" << "checkBoxSettingsLoaded_2";
    }
    void downloadButtonCancelsItsDownload()
    {
        // Once it has run for a moment the button reads "Abbrechen"; pressed,
        // the download stops at once, takes nothing over and asks for nothing
        // more.
        QFETCH(QString, button);
        QFETCH(QString, loadedBox);
        Rig rig;
        rig.sim.setBlockSize(200);
        rig.sim.useSampleSeries(3);
        QVERIFY(rig.start());
        // The button offers to cancel once a double click's time is over.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(150);
        rig.sim.clearRequests();
        rig.sim.setFault(KrvSimulator::Fault::DelayedReply, 100);   // three blocks: 300 ms
        auto *pushButton = rig.find<QPushButton>(button.toLatin1().constData());
        const QString label = pushButton->text();
        QString labelWhileRunning;
        int requestsAtCancel = -1;
        connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int index, const QByteArray &) {
            // The cancel is queued when the fourth request arrives, and the number of requests
            // seen at that moment is recorded.
            if (index != 3)
                return;
            QTimer::singleShot(0, rig.w.get(), [&]() {
                labelWhileRunning = pushButton->text();
                requestsAtCancel = rig.sim.requests().size();
                rig.press(button.toLatin1().constData());
            });
        });
        rig.click(button.toLatin1().constData());
        QCOMPARE(labelWhileRunning, QStringLiteral("Abbrechen"));
        QCOMPARE(pushButton->text(), label);
        // No request is sent after the cancel, and the button's label is restored.
        QCOMPARE(rig.sim.requests().size(), requestsAtCancel);
        const QString cancelled = QStringLiteral("Übertragung abgebrochen: nichts übernommen.");
        QCOMPARE(rig.find<QLabel>("label_status")->text(), cancelled);
        QCOMPARE(rig.statusText(), cancelled);
        QVERIFY(!rig.find<QCheckBox>(loadedBox.toLatin1().constData())->isChecked());
        QCOMPARE(rig.find<QProgressBar>("progressBarNetLoad")->value(), 0);
        QCOMPARE(rig.find<QTabWidget>("tabWidget")->currentIndex(), 2);
    }

    void uploadRefusedWithoutConfiguration()
    {
        Rig rig;
        QVERIFY(rig.start());
        // The loaded box is explicitly unticked, so the button must refuse before any frame goes
        // out.
        rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->setChecked(false);
        rig.sim.clearRequests();
        rig.click("pushButtonSetSettings_2");
        QCOMPARE(rig.find<QLabel>("label_status")->text(), QStringLiteral("Bitte erst eine Konfiguration laden!"));
        QCOMPARE(rig.sim.requests(), QList<QByteArray>{});
    }

    void configurationDownloadFillsTab()
    {
        Rig rig;
        rig.sim.setBlockSize(300);
        QVERIFY(rig.start());
        // The saved box is ticked first; a fresh download must untick it.
        rig.find<QCheckBox>("checkBoxSettingsSaved")->setChecked(true);
        rig.click("pushButtonGetSettings_2");
        QCOMPARE(KrvTestProbe::configBuffer(*rig.w), rig.sim.configDocument());
        QCOMPARE(rig.find<QLabel>("label_status")->text(), QStringLiteral("Konfiguration geladen. "));
        // The address that reached the instrument, not the one in its document.
        QCOMPARE(rig.find<QPlainTextEdit>("plainTextIpAddress")->toPlainText(), QStringLiteral("127.0.0.1"));
        QCOMPARE(rig.find<QTabWidget>("tabWidget")->currentIndex(), 0);
        QVERIFY(rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
        QVERIFY(!rig.find<QCheckBox>("checkBoxSettingsSaved")->isChecked());
    }

    void configurationRoundTrip()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.click("pushButtonGetSettings_2");
        QVERIFY(rig.find<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
        // A changed template name, once found in the stored document, shows the edit went through
        // the round trip.
        rig.find<QPlainTextEdit>("plainTextTemplName")->setPlainText("Rundreise");
        rig.click("pushButtonSetSettings_2");
        const QByteArray stored = rig.sim.storedConfig();
        QVERIFY(stored.contains("\"Rundreise\""));

        // The same document as the tool saves to a file.
        const QString dir = rig.settings.path() + "/saved";
        QVERIFY(QDir().mkpath(dir));
        // The next file dialog is answered with the test directory, so saving needs no user input.
        krvtest::acceptNextFileDialog(dir);
        rig.click("pushButtonSetSettings_3");
        const QStringList files = QDir(dir).entryList({"config_*.jsn"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile f(dir + "/" + files.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved file is byte for byte the document the simulator stored.
        QCOMPARE(f.readAll(), stored);
    }
};

// Creates the application object and runs every private slot of TestDeviceLink as a test, with
// each _data slot feeding the slot of the same base name.
QTEST_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
