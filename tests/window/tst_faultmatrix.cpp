// Every exchange the window makes with the instrument under every fault the
// simulator injects: the window keeps running its event loop, a failure is
// told in the status bar, the model holds what it held before (or the whole
// new document), and no file is left behind. The pushed connection and the
// TFTP write have their own fault tables in tst_remote and tst_firmware.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cjson/cJSON.h>

#include "krvsimulator.h"
#include "krvtestenv.h"
#include "seriespage.h"
#include "mainwindow.h"
#include "protocol.h"

class KrvTestProbe
{
public:
    static void send(MainWindow &w, uint8_t cmd, uint8_t dev, uint8_t val)
    {
        krv::setRequest(w.m_iphdr, cmd, dev, val);
        w.getServer(&w.m_iphdr, w.m_payload);
    }
    static QByteArray document(MainWindow &w)
    {
        char *t = w.settingsCreateJson();
        const QByteArray r(t ? t : "");
        cJSON_free(t);
        return r;
    }
    static int seriesCount(const MainWindow &w) { return w.m_seriesPage->m_series.nbSeries; }
};

namespace {

enum Kind { Version, Serial, ConfigDownload, ConfigUpload, SeriesDownload, Delete, Remote };
enum Outcome { Done, Failed, Ignored };   // Ignored: answered with nothing the request can use

const QString kFailure = QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!");
const QString kCutAfterOne = QStringLiteral("Übertragung abgebrochen nach 1 Blöcken: nichts übernommen.");

} // namespace

class TestFaultMatrix : public QObject
{
    Q_OBJECT

private slots:
    void matrix_data()
    {
        using F = KrvSimulator::Fault;
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("outcome");
        const char *kinds[] = {"version", "serial", "configuration download", "configuration upload",
                               "series download", "delete series", "remote mode"};
        for (int k = Version; k <= Remote; ++k) {
            const bool download = k == ConfigDownload || k == SeriesDownload;
            const auto row = [&](const char *f) -> QTestData & { return QTest::addRow("%s, %s", kinds[k], f); };
            row("no fault") << k << int(F::None) << 0 << int(Done);
            row("split reply") << k << int(F::SplitReply) << 3 << int(Done);
            row("delayed reply") << k << int(F::DelayedReply) << 150 << int(Done);
            row("no reply") << k << int(F::NoReply) << 0 << int(Failed);
            row("closed") << k << int(F::CloseWithoutReply) << 0 << int(Failed);
            row("short reply") << k << int(F::ShortReply) << 5 << int(download ? Failed : k == ConfigUpload ? Done : Ignored);
            row("garbage") << k << int(F::GarbageReply) << 0 << int(Ignored);
            row("cut transfer") << k << int(F::CutTransfer) << 1 << int(download ? Failed : Done);
        }
    }

    void matrix()
    {
        QFETCH(int, kind);
        QFETCH(int, fault);
        QFETCH(int, param);
        QFETCH(int, outcome);
        krvtest::IsolatedSettings settings;
        KrvSimulator sim;
        sim.setBlockSize(600);
        sim.useSampleSeries(4);
        QVERIFY(sim.start());
        MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort(), 400));
        QVERIFY(krvtest::waitForStartup(w));
        const auto button = [&](const char *name) { return w.findChild<QPushButton *>(QLatin1String(name)); };
        if (kind == ConfigUpload) {
            button("pushButtonGetSettings_2")->click();   // a configuration to send
            QVERIFY(krvtest::settle(w));
            QVERIFY(w.findChild<QCheckBox *>("checkBoxSettingsLoaded_2")->isChecked());
        }
        const QByteArray modelBefore = KrvTestProbe::document(w);
        const int seriesBefore = KrvTestProbe::seriesCount(w);
        const QByteArray storedBefore = sim.storedConfig();
        const QStringList filesBefore = QDir(settings.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        w.statusBar()->clearMessage();
        // A send first keeps what the instrument holds and asks; the fault
        // is the upload's, armed once the operator answers "Senden".
        const auto arm = [&]() { sim.setFault(KrvSimulator::Fault(fault), param); };
        krvtest::SendAnswerer answerer(true, arm);
        if (kind != ConfigUpload)
            arm();

        // The handler only starts the request: the instrument has not
        // answered when it returns, and the window goes on meanwhile.
        switch (kind) {
        case Version: KrvTestProbe::send(w, krv::CMD_VERSION, krv::DEV_INSTRUMENT, IP_VALUE_NONE); break;
        case Serial: button("pushButtonConnect")->click(); break;
        case ConfigDownload: button("pushButtonGetSettings_2")->click(); break;
        case ConfigUpload: button("pushButtonSetSettings_2")->click(); break;
        case SeriesDownload: button("pushButtonGetSeries_2")->click(); break;
        case Delete: KrvTestProbe::send(w, krv::CMD_DELETE_SERIES, krv::DEV_NONE, IP_VALUE_NONE); break;
        case Remote: button("pushButtonSetRemote")->click(); break;
        }
        QVERIFY(w.linkBusy());
        QVERIFY(krvtest::settle(w));

        const QString status = w.statusBar()->currentMessage();
        // A download cut after its first block says so; nothing else is
        // reported as an instrument never reached.
        if (outcome == Failed && kind == Remote)   // reached, not answered: remote mode stays off
            QCOMPARE(status, QStringLiteral("Fernzugang nicht eingeschaltet: vask KRV (127.0.0.1) hat nicht geantwortet."));
        else if (outcome == Failed)
            QCOMPARE(status, fault == int(KrvSimulator::Fault::CutTransfer) ? kCutAfterOne : kFailure);
        else
            QVERIFY2(status != kFailure && status != kCutAfterOne, qPrintable(status));

        // The model: the whole new document after a good download, else as before.
        if (kind == ConfigDownload && outcome == Done)
            QCOMPARE(w.findChild<QLabel *>("label_status")->text(), QStringLiteral("Konfiguration geladen. "));
        else
            QCOMPARE(KrvTestProbe::document(w), modelBefore);
        QCOMPARE(KrvTestProbe::seriesCount(w), kind == SeriesDownload && outcome == Done ? 4 : seriesBefore);
        // The instrument stores an upload whole or not at all.
        if (kind == ConfigUpload)
            QCOMPARE(sim.storedConfig(), outcome == Done ? modelBefore : storedBefore);
        // No file written by any exchange.
        QCOMPARE(QDir(settings.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), filesBefore);
    }
};

QTEST_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
