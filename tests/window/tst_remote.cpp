// Remote mode against the embedded simulator: the switch and command 21, the
// pushed connection with its answers, the TXT files of pushed series, what
// happens when the instrument misbehaves or someone else connects, the
// remote directory chooser, and a long run of pushed series.
#include <QCheckBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtEndian>
#include <algorithm>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "krvpushclient.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "recordinghost.h"
#include "mainwindow.h"
#include "remotepanel.h"
#include "ui_mainwindow.h"
#include "protocol.h"
#include "firmware.h"
#include "pushreceiver.h"
#include "seriesdoc.h"
#include "seriesexport.h"

class KrvTestProbe
{
public:
    static QImage lampOn(const MainWindow &w) { return w.m_statusPage->remote()->pixmapOn.toImage(); }
    static QImage lampOff(const MainWindow &w) { return w.m_statusPage->remote()->pixmapOff.toImage(); }
    static bool listening(const MainWindow &w) { return w.m_push->isListening(); }
    static int state(const MainWindow &w) { return w.m_push->state(); }
    static bool remote(const MainWindow &w) { return w.m_statusPage->remote()->m_remote; }
    static int connections(const MainWindow &w) { return w.m_push->connectionCount(); }
    static qsizetype fileCapacity(const MainWindow &w) { return w.m_push->fileCapacity(); }
    static QString remoteDir(const MainWindow &w) { return w.m_statusPage->remote()->put_filePath; }
    static void setRemoteDir(MainWindow &w, const QString &dir) { w.m_statusPage->remote()->put_filePath = dir; }
    static void stopRemote(MainWindow &w) { w.stopRemote(); }
    static void setIdleBoundMs(MainWindow &w, int ms) { w.m_push->setIdleBoundMs(ms); }
    static QImage panelLampOn(const RemotePanel &p) { return p.pixmapOn.toImage(); }
    static QImage panelLampOff(const RemotePanel &p) { return p.pixmapOff.toImage(); }
};

namespace {

constexpr int kBoundMs = 10000;

bool acceptsConnections(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(2000);
}

QStringList txtFiles(const QString &dir)
{
    QStringList files = QDir(dir).entryList({QStringLiteral("vaskKRV_Series_*.txt")}, QDir::Files, QDir::Name);
    for (QString &f : files)
        f = QDir(dir).filePath(f);
    return files;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of one key=value line of a TXT file.
QByteArray txtValue(const QByteArray &txt, const QByteArray &key)
{
    for (const QByteArray &line : txt.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// Every line of the log field.
QStringList logLines(MainWindow &w)
{
    return w.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText().split(QLatin1Char('\n'));
}

// A line "hh:mm:ss NICHT gespeichert: <reason>" in the log.
bool loggedNotSaved(MainWindow &w, const QString &reason)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d NICHT gespeichert: "));
    for (const QString &line : logLines(w))
        if (line.contains(stamp) && line.endsWith(reason))
            return true;
    return false;
}

struct Rig {
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    KrvPushClient push;
    quint16 pushPort = 0;
    std::unique_ptr<MainWindow> w;

    explicit Rig(bool attachPush = true)
    {
        if (!sim.start())
            qFatal("simulator does not listen");
        pushPort = krvtest::freePortOnAllAddresses();
        push.setPushPort(pushPort);
        push.setChunkSize(100);
        if (attachPush)
            push.attach(&sim);
        KrvEndpoints e = krvtest::loopbackEndpoints(sim.devicePort());
        e.pushPort = pushPort;
        w = std::make_unique<MainWindow>(nullptr, e);
        if (!krvtest::waitForStartup(*w))
            qFatal("the window's start-up queries got no answer");
    }
    template <typename T>
    T *get(const char *name) const
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("widget %s missing", name);
        return found;
    }
    void clickRemote() { QTest::mouseClick(get<QPushButton>("pushButtonSetRemote"), Qt::LeftButton); }
    QImage lamp() const { return get<QLabel>("labelRemoteOn")->pixmap().toImage(); }
    QString log() const { return get<QTextEdit>("textEdit")->toPlainText(); }
    // Switches remote mode on and waits until the instrument has connected
    // back and its greeting and ping went through.
    bool switchOn()
    {
        QSignalSpy ready(&push, &KrvPushClient::ready);
        clickRemote();
        return push.isReady() || ready.wait(kBoundMs);
    }
    // Waits in the event loop (no polling) until the instrument has its
    // answer to the series' completing message.
    bool pushAndWait(const QByteArray &doc)
    {
        QSignalSpy done(&push, &KrvPushClient::seriesPushed);
        push.pushSeries(doc);
        return done.wait(kBoundMs);
    }
};

// What the TXT writer makes of doc, written at the time the file names.
QByteArray expectedTxt(const QByteArray &doc, const QByteArray &written, QString *name)
{
    auto block = std::make_unique<sSerieBlock>();
    std::memset(block.get(), 0, sizeof(sSerieBlock));
    krv::readOneSerieDocument(doc.constData(), *block);
    sSerie &rec = block->serie[0];
    const QDateTime when(QDate::fromString(QString::fromLatin1(txtValue(written, "Date")), QStringLiteral("yyyy/MM/dd")),
                         QTime::fromString(QString::fromLatin1(txtValue(written, "Time")), QStringLiteral("hh:mm:ss")));
    *name = QFileInfo(krv::serieTxtPath(QString(), rec, when)).fileName();
    krv::SeriesExportInfo info;
    info.serialNumber = "KRV-SIM-0001";
    info.fwVersion = "2.1.25";
    return krv::serieTxt(rec, info, when);
}

// What the remote panel may ask of the frame, answered by a test.

} // namespace

class TestRemote : public QObject
{
    Q_OBJECT

private slots:
    void switchOnTellsTheInstrument();
    void greetingAndPing();
    void pushedSeriesBecomeTxtFiles();
    void sameNameWithinOneSecondKeepsBoth();
    void strangerIsCutOff();
    void instrumentDisconnectEndsRemoteMode();
    void switchingOffSaysOff();
    void stopFromElsewhereKeepsTheSwitch();
    void faultyPushes_data();
    void faultyPushes();
    void noUsableDirectory_data();
    void noUsableDirectory();
    void folderGoneWhileOn();
    void directoryChooser();
    void soakOfTwoHundredSeries();
    void pushDuringASlowQuery();
    void frameAfterRemoteCommand();
    void instrumentTextIsShownLiterally();
    void unansweredCommandSwitchesOff();
    void onlyTheAnsweringInstrumentPushes();
    void idleExtraConnection();
    void manyIdleConnections();
    void pushDuringFileChooser_data();
    void pushDuringFileChooser();
    void lampsFollowTheInstrument();
    void pushedNameInFileName_data();
    void pushedNameInFileName();
    void panelOnTheBareForm();
};

void TestRemote::switchOnTellsTheInstrument()
{
    Rig rig(false);  // nobody connects back: the log shows the switch alone
    QSignalSpy remote(&rig.sim, &KrvSimulator::remoteModeRequested);
    rig.clickRemote();
    // Lit once the instrument has answered the command.
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    QTRY_COMPARE_WITH_TIMEOUT(rig.lamp(), KrvTestProbe::lampOn(*rig.w), kBoundMs);
    QCOMPARE(rig.log(), QStringLiteral("Server ist bereit."));
    QVERIFY(KrvTestProbe::listening(*rig.w));

    // The address announced is this PC's address on the connection to the
    // instrument, here loopback, whatever other addresses the host has.
    QTRY_COMPARE_WITH_TIMEOUT(rig.get<QLabel>("label_pcip")->text(), QStringLiteral("127.0.0.1"), kBoundMs);
    const QString shown = rig.get<QLabel>("label_pcip")->text();

    // Command 21, device 1, value 1 with that address, nibble-encoded.
    QTRY_COMPARE_WITH_TIMEOUT(remote.size(), 1, kBoundMs);
    const QByteArray frame = rig.sim.requests().last();
    QCOMPARE(frame.left(3), QByteArray("\x15\x01\x01"));
    QCOMPARE(frame.mid(3, 6), QByteArray::number(2 * shown.size()).rightJustified(6, '0'));
    QCOMPARE(krv::decodePayload(frame.mid(9)), shown.toLatin1());
    QCOMPARE(rig.sim.remoteAddresses(), QList<QByteArray>{shown.toLatin1()});
}

void TestRemote::greetingAndPing()
{
    Rig rig;
    rig.push.setGreeting("KRV 2.1.25 SN KRV-SIM-0001");
    QVERIFY(rig.switchOn());
    QTRY_COMPARE_WITH_TIMEOUT(logLines(*rig.w),
                              (QStringList{"Server ist bereit.", "vask KRV meldet sich: KRV 2.1.25 SN KRV-SIM-0001", ".ping ok."}), kBoundMs);
    QCOMPARE(KrvTestProbe::state(*rig.w), int(krv::PUSH_READY));
    QCOMPARE(rig.push.acksReceived(), 2);
    // The instrument was reached at the address the command came from.
    QCOMPARE(rig.push.lastTarget(), QHostAddress(QHostAddress::LocalHost));

    // Anything else while ready is only answered.
    rig.push.sendRaw("status?");
    QTRY_COMPARE_WITH_TIMEOUT(rig.push.acksReceived(), 3, kBoundMs);
    QCOMPARE(logLines(*rig.w).size(), 3);
}

void TestRemote::pushedSeriesBecomeTxtFiles()
{
    Rig rig;
    QVERIFY(rig.switchOn());
    QSignalSpy sent(&rig.push, &KrvPushClient::messageSent);
    QList<QByteArray> docs;
    for (int i = 0; i < 3; ++i) {
        docs << KrvPushClient::sampleOneSerie(i, "Lauf " + QByteArray::number(i + 1));
        QVERIFY(rig.pushAndWait(docs.last()));
    }
    // Every message was answered: greeting, ping and each one of the series.
    QCOMPARE(rig.push.acksReceived(), 2 + sent.size());

    const QStringList files = txtFiles(rig.settings.exportDir());
    QCOMPARE(files.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QByteArray job = "Lauf " + QByteArray::number(i + 1);
        const auto it = std::find_if(files.begin(), files.end(),
                                     [&](const QString &f) { return txtValue(readAll(f), "Job name") == job; });
        QVERIFY2(it != files.end(), job.constData());
        const QByteArray written = readAll(*it);
        QString name;
        QCOMPARE(written, expectedTxt(docs[i], written, &name));
        QCOMPARE(QFileInfo(*it).fileName(), name);
    }

    // The last one is on the series tab.
    QCOMPARE(rig.get<QTabWidget>("tabWidget")->currentWidget(), rig.get<QWidget>("tab_serie"));
    QCOMPARE(rig.get<QLabel>("label_SerName")->text(), QStringLiteral("Lauf 3"));
    QCOMPARE(rig.get<QLabel>("label_NbSer")->text(), QStringLiteral("3"));
    QCOMPARE(KrvTestProbe::state(*rig.w), int(krv::PUSH_READY));
}

void TestRemote::sameNameWithinOneSecondKeepsBoth()
{
    Rig rig;
    QVERIFY(rig.switchOn());
    const QByteArray doc = KrvPushClient::sampleOneSerie(4, "Gleich");
    // Files of that name for the next seconds are there already and must stay.
    auto block = std::make_unique<sSerieBlock>();
    std::memset(block.get(), 0, sizeof(sSerieBlock));
    krv::readOneSerieDocument(doc.constData(), *block);
    const QDateTime now = QDateTime::currentDateTime();
    QStringList old;
    for (int s = 0; s < 6; ++s) {
        old << krv::serieTxtPath(rig.settings.exportDir(), block->serie[0], now.addSecs(s));
        QFile f(old.last());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    QVERIFY(rig.pushAndWait(doc));
    QVERIFY(rig.pushAndWait(doc));

    const QStringList files = txtFiles(rig.settings.exportDir());
    QCOMPARE(files.size(), 6 + 2);
    for (const QString &f : old)
        QCOMPARE(readAll(f), QByteArray("alt"));
    QStringList fresh = files;
    for (const QString &f : old)
        fresh.removeAll(f);
    QCOMPARE(fresh.size(), 2);
    for (const QString &f : fresh) {
        QVERIFY2(f.endsWith(QStringLiteral("-Gleich-2.txt")) || f.endsWith(QStringLiteral("-Gleich-3.txt")), qPrintable(f));
        QCOMPARE(txtValue(readAll(f), "Job name"), QByteArray("Gleich"));
    }
}

void TestRemote::strangerIsCutOff()
{
    Rig rig;
    QVERIFY(rig.switchOn());
    QTcpSocket bindProbe;
    if (!bindProbe.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
        QSKIP("127.0.0.2 cannot be bound here");
    bindProbe.close();

    KrvPushClient stranger;
    stranger.setPushPort(rig.pushPort);
    stranger.setLocalAddress(QHostAddress(QStringLiteral("127.0.0.2")));
    QSignalSpy closed(&stranger, &KrvPushClient::closed);
    stranger.pushSeries(KrvPushClient::sampleOneSerie(7, "Fremd"));
    stranger.connectTo(QHostAddress::LocalHost);
    QVERIFY(closed.wait(kBoundMs));
    QCOMPARE(stranger.acksReceived(), 0);
    QCOMPARE(stranger.pushedCount(), 0);
    QVERIFY(txtFiles(rig.settings.exportDir()).isEmpty());
    QVERIFY(rig.log().contains(QStringLiteral("127.0.0.2")));
    // The instrument's connection is untouched and still pushes.
    QCOMPARE(KrvTestProbe::state(*rig.w), int(krv::PUSH_READY));
    QCOMPARE(KrvTestProbe::connections(*rig.w), 1);
    QVERIFY(KrvTestProbe::remote(*rig.w));
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(8, "Eigen")));
    const QStringList files = txtFiles(rig.settings.exportDir());
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().endsWith(QStringLiteral("-Eigen.txt")));
}

void TestRemote::instrumentDisconnectEndsRemoteMode()
{
    Rig rig;
    QVERIFY(rig.switchOn());
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(0)));
    rig.push.disconnectFromPc();
    QTRY_COMPARE_WITH_TIMEOUT(logLines(*rig.w).last(), QStringLiteral("Fernzugang beendet"), kBoundMs);
    // The log of the saved series stays.
    QCOMPARE(logLines(*rig.w).filter(QStringLiteral(" gespeichert: ")).size(), 1);
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    QVERIFY(!KrvTestProbe::remote(*rig.w));
    QCOMPARE(KrvTestProbe::state(*rig.w), int(krv::PUSH_NO_CLIENT));
    QVERIFY(!acceptsConnections(rig.pushPort));
    QVERIFY(!rig.push.offReceived());

    // The next press switches it on again.
    QVERIFY(rig.switchOn());
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));
}

void TestRemote::switchingOffSaysOff()
{
    Rig rig;
    QVERIFY(rig.switchOn());
    QSignalSpy closed(&rig.push, &KrvPushClient::closed);
    rig.clickRemote();
    QCOMPARE(logLines(*rig.w).last(), QStringLiteral("Fernzugang beendet"));
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    QTRY_VERIFY_WITH_TIMEOUT(rig.push.offReceived(), kBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, kBoundMs);
    QCOMPARE(KrvTestProbe::connections(*rig.w), 0);
    QVERIFY(!acceptsConnections(rig.pushPort));
    // Nothing further went to the instrument over the command protocol.
    QCOMPARE(krv::decodeReply(rig.sim.requests().last()).cmd, uint8_t(krv::CMD_REMOTE));
}

void TestRemote::stopFromElsewhereKeepsTheSwitch()
{
    // A firmware transfer closes the server first and leaves the switch on:
    // the next press switches off, the one after on again.
    Rig rig;
    QVERIFY(rig.switchOn());
    KrvTestProbe::stopRemote(*rig.w);
    QTRY_VERIFY_WITH_TIMEOUT(rig.push.offReceived(), kBoundMs);
    QVERIFY(!acceptsConnections(rig.pushPort));
    QVERIFY(KrvTestProbe::remote(*rig.w));
    rig.clickRemote();
    QVERIFY(!KrvTestProbe::remote(*rig.w));
    QCOMPARE(logLines(*rig.w).filter(QStringLiteral("Fernzugang beendet")).size(), 1);
    QVERIFY(rig.switchOn());
    QCOMPARE(logLines(*rig.w).first(), QStringLiteral("Server ist bereit."));
}

void TestRemote::faultyPushes_data()
{
    QTest::addColumn<KrvPushClient::Fault>("fault");
    QTest::addColumn<int>("param");
    QTest::addColumn<QString>("shown");      // in the log field after the faulty series
    QTest::addColumn<bool>("faultyWritten"); // the faulty series still lands
    QTest::newRow("garbage") << KrvPushClient::Fault::Garbage << 0 << "Serie nicht lesbar: keine Datei geschrieben!" << false;
    QTest::newRow("over-long announcement") << KrvPushClient::Fault::OverLong << 0
                                            << "Serie abgelehnt: angekündigte Länge 2097152 Bytes, erlaubt sind 0 bis 1048576 Bytes!"
                                            << false;
    QTest::newRow("negative announcement") << KrvPushClient::Fault::OverLong << -1 << QString() << false;
    QTest::newRow("announces more than it sends") << KrvPushClient::Fault::AnnounceMore << 150 << QString() << true;
}

void TestRemote::faultyPushes()
{
    QFETCH(KrvPushClient::Fault, fault);
    QFETCH(int, param);
    QFETCH(QString, shown);
    QFETCH(bool, faultyWritten);
    Rig rig;
    rig.push.setChunkSize(64);
    QVERIFY(rig.switchOn());
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(0, "Vorher")));
    if (param < 0) {
        // The simulator announces what it is told; here a negative length.
        rig.push.sendRaw("serie len=-20");
        QTRY_VERIFY_WITH_TIMEOUT(rig.log().contains(QStringLiteral("Serie abgelehnt: angekündigte Länge -20 Bytes")), kBoundMs);
        rig.push.sendRaw("x");
    } else {
        rig.push.setFault(fault, param);
        QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(1, "Kaputt")));
        if (!shown.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(logLines(*rig.w).contains(shown) || loggedNotSaved(*rig.w, shown), kBoundMs);
    }
    // The receiver goes on: after one series that may be swallowed by the
    // fault, the following ones land.
    for (int i = 2; i < 5; ++i)
        QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(i, "Danach" + QByteArray::number(i))));
    QVERIFY(KrvTestProbe::remote(*rig.w));
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));

    QList<QByteArray> jobs;
    for (const QString &f : txtFiles(rig.settings.exportDir()))
        jobs << txtValue(readAll(f), "Job name");
    QVERIFY(jobs.contains("Vorher"));
    QVERIFY(jobs.contains("Danach4"));
    QCOMPARE(jobs.contains("Kaputt"), faultyWritten);
    // Each series at most once: nothing written again under a new time.
    QCOMPARE(QSet<QByteArray>(jobs.begin(), jobs.end()).size(), jobs.size());
}

void TestRemote::noUsableDirectory_data()
{
    QTest::addColumn<bool>("none");
    QTest::newRow("none chosen") << true;
    QTest::newRow("missing") << false;
}

void TestRemote::noUsableDirectory()
{
    // Remote mode is not switched on without a folder to write into.
    QFETCH(bool, none);
    Rig rig;
    const QString missing = rig.settings.path() + QStringLiteral("/weg");
    KrvTestProbe::setRemoteDir(*rig.w, none ? QString() : missing);
    QSignalSpy remote(&rig.sim, &KrvSimulator::remoteModeRequested);
    rig.clickRemote();
    const QString refused = QStringLiteral("Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.")
                                .arg(none ? QString() : QDir::toNativeSeparators(missing));
    QCOMPARE(rig.w->statusBar()->currentMessage(), refused);
    QVERIFY(logLines(*rig.w).contains(refused));
    QVERIFY(!KrvTestProbe::remote(*rig.w));
    QVERIFY(!KrvTestProbe::listening(*rig.w));
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    QVERIFY(krvtest::settle(*rig.w));
    QCOMPARE(remote.size(), 0);
    QVERIFY(!QFileInfo::exists(missing));
}

void TestRemote::folderGoneWhileOn()
{
    // The folder disappears after remote mode was switched on: the series is
    // shown and kept, its failure is logged and stays in the status bar.
    Rig rig;
    const QString folder = rig.settings.path() + QStringLiteral("/bald-weg");
    QVERIFY(QDir().mkpath(folder));
    KrvTestProbe::setRemoteDir(*rig.w, folder);
    const QStringList cwdBefore = QDir::current().entryList({QStringLiteral("vaskKRV_Series_*")}, QDir::Files);
    QVERIFY(rig.switchOn());
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(3, "Ohne")));
    const QString reason = QStringLiteral("Serie konnte nicht in %1 gespeichert werden!").arg(QDir::toNativeSeparators(folder));
    QTRY_VERIFY_WITH_TIMEOUT(loggedNotSaved(*rig.w, reason), kBoundMs);
    QVERIFY(rig.w->statusBar()->currentMessage().endsWith(reason));
    QCOMPARE(rig.get<QLabel>("label_SerName")->text(), QStringLiteral("Ohne"));
    QCOMPARE(rig.get<QLabel>("label_NbSer")->text(), QStringLiteral("1"));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(QDir::current().entryList({QStringLiteral("vaskKRV_Series_*")}, QDir::Files), cwdBefore);
    QCOMPARE(KrvTestProbe::state(*rig.w), int(krv::PUSH_READY));

    // The series kept can be saved as CSV, though no series file was loaded.
    QVERIFY(QDir().mkpath(folder));
    QTemporaryDir csvDir;
    krvtest::acceptNextFileDialog(csvDir.path());
    QTest::mouseClick(rig.get<QPushButton>("pushButtonSaveSeries"), Qt::LeftButton);
    const QStringList csv = QDir(csvDir.path()).entryList({QStringLiteral("series_*.csv")}, QDir::Files);
    QCOMPARE(csv.size(), 1);
    QVERIFY(readAll(QDir(csvDir.path()).filePath(csv.first())).contains("Ohne"));
}

void TestRemote::directoryChooser()
{
    Rig rig;
    auto *label = rig.get<QLabel>("label_path");
    auto *button = rig.get<QPushButton>("pushButtonPath");
    const QString before = KrvTestProbe::remoteDir(*rig.w);
    QCOMPARE(label->text(), before);

    krvtest::cancelNextDialog();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(KrvTestProbe::remoteDir(*rig.w), before);
    QCOMPARE(label->text(), before);

    const QString chosen = rig.settings.path() + QStringLiteral("/fern");
    QVERIFY(QDir().mkpath(chosen));
    krvtest::acceptNextFileDialog(chosen);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QFileInfo(KrvTestProbe::remoteDir(*rig.w)), QFileInfo(chosen));
    QCOMPARE(label->text(), KrvTestProbe::remoteDir(*rig.w));

    // Pushed series land in the chosen folder.
    QVERIFY(rig.switchOn());
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(5, "Hier")));
    QCOMPARE(txtFiles(chosen).size(), 1);
    QVERIFY(txtFiles(rig.settings.exportDir()).isEmpty());
}

void TestRemote::soakOfTwoHundredSeries()
{
    Rig rig;
    rig.push.setChunkSize(512);
    QVERIFY(rig.switchOn());
    constexpr int kSeries = 200;
    const auto objects = [&]() { return rig.w->findChildren<QObject *>().size(); };
    qsizetype objectsAt20 = 0;
    for (int i = 0; i < kSeries; ++i) {
        // Every third series has the same name as the others of its kind.
        const QByteArray name = i % 3 == 0 ? QByteArray("Dauer") : "Dauer " + QByteArray::number(i);
        rig.push.pushSeries(KrvPushClient::sampleOneSerie(i, name));
        if (i == 20) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.push.pushedCount(), 21, kBoundMs);
            objectsAt20 = objects();
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(rig.push.pushedCount(), kSeries, 60000);

    const QStringList files = txtFiles(rig.settings.exportDir());
    QCOMPARE(files.size(), kSeries);
    // Each series in exactly one file, none merged: the designation text is
    // unique per series.
    QSet<QByteArray> seen;
    for (const QString &f : files) {
        const QByteArray txt = readAll(f);
        QVERIFY2(txt.startsWith("Date="), qPrintable(f));
        seen.insert(txtValue(txt, "AddText1"));
    }
    QCOMPARE(seen.size(), kSeries);
    for (int i = 0; i < kSeries; ++i)
        QVERIFY(seen.contains("C" + QByteArray::number(5000 + i)));
    // Flat: no objects pile up, one connection, the collected file released.
    QCOMPARE(objects(), objectsAt20);
    QCOMPARE(KrvTestProbe::connections(*rig.w), 1);
    QVERIFY(KrvTestProbe::fileCapacity(*rig.w) <= 4096);
    QCOMPARE(KrvTestProbe::state(*rig.w), int(krv::PUSH_READY));
}

void TestRemote::pushDuringASlowQuery()
{
    // The first pushed series switches to the series tab, which asks the
    // instrument for its serial number; that answer is slow. Meanwhile the
    // operator opens a series file, the instrument closes its connection
    // and remote mode is pressed: the pushed series is the one written.
    Rig rig;
    QVERIFY(rig.switchOn());
    QTemporaryDir data;
    const QString file = data.filePath(QStringLiteral("series.jsn"));
    QVERIFY(krvtest::writeFile(file, KrvSimulator::sampleSeriesDocument(4)));
    rig.sim.setFault(KrvSimulator::Fault::DelayedReply, 400);
    bool acted = false;
    connect(&rig.sim, &KrvSimulator::requestReceived, this, [&](int, const QByteArray &request) {
        if (acted || request != QByteArray("\x16\x01", 2))
            return;
        acted = true;
        QTimer::singleShot(0, this, [&]() {
            QVERIFY(rig.w->openFile(file));
            rig.push.disconnectFromPc();
            rig.clickRemote();
        });
    });
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(0, "Gedrueckt")));
    QTRY_VERIFY_WITH_TIMEOUT(acted, kBoundMs);
    QVERIFY(krvtest::settle(*rig.w));
    const QStringList txt = txtFiles(rig.settings.exportDir());
    QCOMPARE(txt.size(), 1);
    QCOMPARE(txtValue(readAll(txt.first()), "Job name"), QByteArray("Gedrueckt"));
    // The file opened meanwhile is what the tab shows now.
    QCOMPARE(rig.get<QLabel>("label_NbSer")->text(), QStringLiteral("4"));
}

// The frame after command 21 carries the persisted payload its length field
// announces: header and characters stay together.
void TestRemote::frameAfterRemoteCommand()
{
    Rig rig(false);
    rig.clickRemote();
    QTRY_COMPARE_WITH_TIMEOUT(rig.lamp(), KrvTestProbe::lampOn(*rig.w), kBoundMs);
    QVERIFY(krvtest::settle(*rig.w));
    const QByteArray remote = rig.sim.requests().last();
    const QByteArray address = krv::encodePayload("127.0.0.1");
    QCOMPARE(remote, QByteArray("\x15\x01\x01" "000018", 9) + address);
    rig.sim.clearRequests();
    rig.get<QPushButton>("pushButtonGetSettings_2")->click();
    QVERIFY(krvtest::settle(*rig.w));
    const QList<QByteArray> frames = rig.sim.requests();
    QVERIFY(frames.size() >= 2);
    QCOMPARE(frames.at(0), QByteArray("\x0e\x02\x01" "000018", 9) + address);
    QCOMPARE(frames.at(1), QByteArray("\x0e\x02\x03" "000018", 9) + address);
    QCOMPARE(rig.get<QLabel>("label_status")->text(), QStringLiteral("Konfiguration geladen. "));
}

void TestRemote::instrumentTextIsShownLiterally()
{
    Rig rig;
    rig.push.setGreeting("KRV \"Labor 3\" & S\xc3\xb6hne");
    QVERIFY(rig.switchOn());
    QTRY_VERIFY_WITH_TIMEOUT(logLines(*rig.w).contains(QStringLiteral("vask KRV meldet sich: KRV \"Labor 3\" & Söhne")),
                             kBoundMs);
}

// No answer to command 21: nobody may push, remote mode is off again and
// the operator is told where he looks.
void TestRemote::unansweredCommandSwitchesOff()
{
    Rig rig;
    rig.sim.setFault(KrvSimulator::Fault::NoReply);
    rig.clickRemote();
    QVERIFY(krvtest::settle(*rig.w));
    QTRY_VERIFY_WITH_TIMEOUT(!KrvTestProbe::remote(*rig.w), kBoundMs);
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    QVERIFY(!KrvTestProbe::listening(*rig.w));
    const QString told = QStringLiteral("Fernzugang nicht eingeschaltet: vask KRV (127.0.0.1) hat nicht geantwortet.");
    QCOMPARE(logLines(*rig.w).last(), told);
    QCOMPARE(rig.w->statusBar()->currentMessage(), told);
    QVERIFY(txtFiles(rig.settings.exportDir()).isEmpty());
}

// The instrument that answered the last command 21 pushes, no other: not the
// former one after a new address, not anyone while the answer is out.
void TestRemote::onlyTheAnsweringInstrumentPushes()
{
    Rig rig;
    KrvSimulator other;
    const QHostAddress otherAddress(QStringLiteral("127.0.0.5"));
    other.setAddress(otherAddress);
    other.setDevicePort(rig.sim.devicePort());
    if (!other.start())
        QSKIP("127.0.0.5 cannot be bound here");
    KrvPushClient newInstrument;
    newInstrument.setPushPort(rig.pushPort);
    newInstrument.setLocalAddress(otherAddress);
    newInstrument.attach(&other);

    QVERIFY(rig.switchOn());
    rig.clickRemote();   // off
    auto *ip = rig.get<QPlainTextEdit>("plainTextIp");
    ip->setPlainText(otherAddress.toString());
    ip->moveCursor(QTextCursor::End);
    QTest::keyClick(ip, Qt::Key_Return);
    QVERIFY(krvtest::settle(*rig.w));

    // On again: the new instrument answers slowly. It connects back at once
    // and is held; the former one tries meanwhile and is cut off.
    other.setFault(KrvSimulator::Fault::DelayedReply, 1000);
    QSignalSpy formerClosed(&rig.push, &KrvPushClient::closed);
    rig.clickRemote();
    QTRY_VERIFY_WITH_TIMEOUT(newInstrument.isConnected(), kBoundMs);
    rig.push.connectTo(QHostAddress::LocalHost);
    QVERIFY(formerClosed.wait(kBoundMs));
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    QCOMPARE(newInstrument.acksReceived(), 0);

    // Answered: the new one greets and pushes, the former one still cannot.
    QSignalSpy ready(&newInstrument, &KrvPushClient::ready);
    QVERIFY(newInstrument.isReady() || ready.wait(kBoundMs));
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));
    const int formerAcks = rig.push.acksReceived();
    rig.push.connectTo(QHostAddress::LocalHost);
    QVERIFY(formerClosed.wait(kBoundMs));
    QCOMPARE(rig.push.acksReceived(), formerAcks);
    QSignalSpy pushed(&newInstrument, &KrvPushClient::seriesPushed);
    newInstrument.pushSeries(KrvPushClient::sampleOneSerie(3, "Neu"));
    QVERIFY(pushed.wait(kBoundMs));
    const QStringList files = txtFiles(rig.settings.exportDir());
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().endsWith(QStringLiteral("-Neu.txt")));
}

// A second connection from the instrument's address has its own state: it
// neither spoils the series on the first nor ends remote mode when it goes.
void TestRemote::idleExtraConnection()
{
    Rig rig;
    QVERIFY(rig.switchOn());
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, rig.pushPort);
    QVERIFY(idle.waitForConnected(kBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(KrvTestProbe::connections(*rig.w), 2, kBoundMs);
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(1, "Trotzdem")));
    QTRY_COMPARE_WITH_TIMEOUT(txtFiles(rig.settings.exportDir()).size(), 1, kBoundMs);
    QVERIFY(rig.log().contains(QStringLiteral("-Trotzdem.txt")));
    idle.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(KrvTestProbe::connections(*rig.w), 1, kBoundMs);
    QVERIFY(KrvTestProbe::remote(*rig.w));
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOn(*rig.w));
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(2, "Danach")));
    QTRY_COMPARE_WITH_TIMEOUT(txtFiles(rig.settings.exportDir()).size(), 2, kBoundMs);
}

// Idle connections are bounded in number and time, told once; the
// instrument's own connection and its series go on.
void TestRemote::manyIdleConnections()
{
    Rig rig;
    QVERIFY(rig.switchOn());
    KrvTestProbe::setIdleBoundMs(*rig.w, 500);
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 60; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, rig.pushPort);
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(idle.begin(), idle.end(), [](const auto &s) {
        return s->state() == QAbstractSocket::ConnectedState || s->state() == QAbstractSocket::UnconnectedState;
    }), kBoundMs);
    QVERIFY(KrvTestProbe::connections(*rig.w) <= 4);
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(4, "Viele")));
    QTRY_COMPARE_WITH_TIMEOUT(txtFiles(rig.settings.exportDir()).size(), 1, kBoundMs);
    // The idle ones go; the instrument's stays.
    QTRY_COMPARE_WITH_TIMEOUT(KrvTestProbe::connections(*rig.w), 1, kBoundMs);
    QVERIFY(KrvTestProbe::remote(*rig.w));
    const QStringList told = logLines(*rig.w).filter(QStringLiteral("Zu viele Verbindungen"));
    QCOMPARE(told.size(), 1);
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(5, "Weiter")));
    QTRY_COMPARE_WITH_TIMEOUT(txtFiles(rig.settings.exportDir()).size(), 2, kBoundMs);
}

// A push while a file chooser is open shows its series without switching
// the tab under the dialog; the file goes to the tab it was chosen for.
void TestRemote::pushDuringFileChooser_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("file");
    QTest::addRow("image button") << 2 << QStringLiteral("fw10305.bin");
    QTest::addRow("File > Open on the configuration tab") << 0 << QStringLiteral("config.jsn");
}

void TestRemote::pushDuringFileChooser()
{
    QFETCH(int, tab);
    QFETCH(QString, file);
    Rig rig;
    QVERIFY(rig.switchOn());
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QByteArray bytes = KrvSimulator::sampleConfigDocument();
    if (tab == 2) {
        bytes = QByteArray(3000, '\0');
        for (int i = 20; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        bytes.replace(0, 4, "KRV1");
        qToLittleEndian<quint32>(quint32(bytes.size() - 20), bytes.data() + 8);
        qToLittleEndian<quint32>(krv::imageChecksum(bytes.constData() + 20, bytes.size() - 20), bytes.data() + 12);
    }
    QVERIFY(krvtest::writeFile(path, bytes));
    auto *tabs = rig.get<QTabWidget>("tabWidget");
    tabs->setCurrentIndex(tab);
    QVERIFY(krvtest::settle(*rig.w));
    const QString seriesTitle = tabs->tabText(1);

    bool pushedMeanwhile = false;
    krvtest::onNextModal([&](QWidget *dialog) {
        pushedMeanwhile = rig.pushAndWait(KrvPushClient::sampleOneSerie(6, "Unterdessen"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.get<QLabel>("label_SerName")->text(), QStringLiteral("Unterdessen"), kBoundMs);
        QCOMPARE(tabs->currentIndex(), tab);
        QCOMPARE(tabs->tabText(1), seriesTitle + QStringLiteral(" (1)"));
        auto *fd = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(fd);
        if (auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            fd->selectFile(path);
        static_cast<QDialog *>(fd)->accept();
    });
    if (tab == 2)
        rig.get<QPushButton>("pushButtonFw1")->click();
    else
        rig.w->onActionOpenTriggered();
    QVERIFY(pushedMeanwhile);
    QCOMPARE(tabs->currentIndex(), tab);
    if (tab == 2)
        QVERIFY(rig.get<QPlainTextEdit>("plainTextFwFile_1")->toPlainText().startsWith(file));
    else
        QVERIFY(rig.get<QCheckBox>("checkBoxSettingsLoaded_2")->isChecked());
    QVERIFY(rig.w->statusBar()->currentMessage().isEmpty()
            || !rig.w->statusBar()->currentMessage().contains(QStringLiteral("läuft noch")));
    // Seen once the operator goes there.
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->tabText(1), seriesTitle);
}

// The lamps and the serial number say what the last exchange said: they go
// out when the instrument is gone or another address is typed, and remote
// mode is announced again once the instrument is back.
void TestRemote::lampsFollowTheInstrument()
{
    Rig rig(false);
    auto *connection = rig.get<QLabel>("labelConnectOnOff");
    auto *serial = rig.get<QLabel>("label_snbr");
    const QString serialText = serial->text();
    QVERIFY(serialText != QStringLiteral("?"));
    QSignalSpy announced(&rig.sim, &KrvSimulator::remoteModeRequested);
    rig.clickRemote();
    QTRY_COMPARE_WITH_TIMEOUT(rig.lamp(), KrvTestProbe::lampOn(*rig.w), kBoundMs);
    QCOMPARE(announced.size(), 1);

    rig.sim.setFault(KrvSimulator::Fault::CloseWithoutReply);
    rig.get<QPushButton>("pushButtonConnect")->click();
    QVERIFY(krvtest::settle(*rig.w));
    QCOMPARE(connection->pixmap().toImage(), KrvTestProbe::lampOff(*rig.w));
    QCOMPARE(rig.lamp(), KrvTestProbe::lampOff(*rig.w));
    QCOMPARE(serial->text(), QStringLiteral("?"));

    rig.sim.setFault(KrvSimulator::Fault::None);
    rig.get<QPushButton>("pushButtonConnect")->click();
    QTRY_COMPARE_WITH_TIMEOUT(announced.size(), 2, kBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.lamp(), KrvTestProbe::lampOn(*rig.w), kBoundMs);
    QCOMPARE(connection->pixmap().toImage(), KrvTestProbe::lampOn(*rig.w));
    QCOMPARE(serial->text(), serialText);

    // An address typed, not yet confirmed: nothing shown is about it.
    auto *ip = rig.get<QPlainTextEdit>("plainTextIp");
    ip->moveCursor(QTextCursor::End);
    QTest::keyClick(ip, Qt::Key_5);
    QCOMPARE(connection->pixmap().toImage(), KrvTestProbe::lampOff(*rig.w));
    QCOMPARE(serial->text(), QStringLiteral("?"));
}

void TestRemote::pushedNameInFileName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("time and dot") << QByteArray("12:30.A") << "12_30_A";
    QTest::newRow("path") << QByteArray("../../x/y") << "______x_y";
    QTest::newRow("quotes and slash") << QByteArray("Lot 12:30.A/7 \"B\"") << "Lot 12_30_A_7 _B_";
}

void TestRemote::pushedNameInFileName()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, fileName);
    Rig rig;
    QVERIFY(rig.switchOn());
    QVERIFY(rig.pushAndWait(KrvPushClient::sampleOneSerie(0, name)));
    QTRY_COMPARE_WITH_TIMEOUT(rig.get<QLabel>("label_SerName")->text(), QString::fromUtf8(name), kBoundMs);

    // Only the file name is made safe, and it lands in the remote folder and
    // nowhere else; the file keeps the series' own name.
    const QStringList files = txtFiles(rig.settings.exportDir());
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith("-" + fileName + ".txt"), qPrintable(files.first()));
    QVERIFY(readAll(files.first()).contains("\r\nJob name=" + name + "\r\n"));
    QDirIterator it(rig.settings.path(), {QStringLiteral("vaskKRV_Series_*")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList everywhere;
    while (it.hasNext())
        everywhere << it.next();
    QCOMPARE(everywhere, files);
}

void TestRemote::panelOnTheBareForm()
{
    // The panel alone on the form, its frame a fake: switched on, it tells
    // the instrument, lights its lamp, and hands each pushed series on read
    // once, after the file is written.
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    QVERIFY(sim.start());
    KrvPushClient instrument;
    const quint16 pushPort = krvtest::freePortOnAllAddresses();
    instrument.setPushPort(pushPort);
    instrument.attach(&sim);
    QMainWindow bare;
    Ui::MainWindow form;
    form.setupUi(&bare);
    DeviceLinkSettings ls;
    ls.port = sim.devicePort();
    ls.connectTimeoutMs = kBoundMs;
    ls.replyTimeoutMs = kBoundMs;
    DeviceLink link(ls);
    RecordingHost host;
    host.deviceLink = &link;
    host.version = QStringLiteral("2.1.25");
    host.serial = "KRV-SIM-0001";
    PushServer push;
    RemotePanel panel(&host);
    panel.attach(form.tab_network, &push, pushPort);
    connect(&panel, &RemotePanel::commandWanted, &panel, &RemotePanel::sendCommand);
    QSignalSpy pushed(&panel, &RemotePanel::seriesPushed);

    // Not while the instrument is being updated, nor without a folder.
    host.updating = true;
    panel.switchPressed();
    QVERIFY(host.status.startsWith(QStringLiteral("Das Firmware-Update")));
    QVERIFY(!push.isListening());
    host.updating = false;
    panel.setFolder(QString());
    panel.switchPressed();
    QVERIFY(!panel.isOn());
    QVERIFY(!push.isListening());
    QVERIFY(!host.status.isEmpty());
    QCOMPARE(form.textEdit->toPlainText().split(QLatin1Char('\n')).last(), host.status);

    panel.setFolder(settings.exportDir());
    QCOMPARE(form.label_path->text(), settings.exportDir());
    QSignalSpy ready(&instrument, &KrvPushClient::ready);
    panel.switchPressed();
    QVERIFY(instrument.isReady() || ready.wait(kBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(form.labelRemoteOn->pixmap().toImage(), KrvTestProbe::panelLampOn(panel), kBoundMs);
    QCOMPARE(form.label_pcip->text(), QStringLiteral("127.0.0.1"));

    QSignalSpy done(&instrument, &KrvPushClient::seriesPushed);
    instrument.pushSeries(KrvPushClient::sampleOneSerie(4, "Allein"));
    QVERIFY(done.wait(kBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(pushed.size(), 1, kBoundMs);
    const auto doc = pushed.first().first().value<krv::OneSerieDocument>();
    QVERIFY(doc.lastSerie());
    QCOMPARE(krv::fieldBytes(doc.lastSerie()->serName), QByteArray("Allein"));
    const QStringList files = txtFiles(settings.exportDir());
    QCOMPARE(files.size(), 1);
    QVERIFY(form.textEdit->toPlainText().endsWith(QStringLiteral(" gespeichert: ") + QFileInfo(files.first()).fileName()));

    panel.stop();
    QCOMPARE(form.labelRemoteOn->pixmap().toImage(), KrvTestProbe::panelLampOff(panel));
    QVERIFY(!push.isListening());
    QVERIFY(form.textEdit->toPlainText().endsWith(QStringLiteral("Fernzugang beendet")));
}

QTEST_MAIN(TestRemote)
#include "tst_remote.moc"
