// The command krv as a process against krv-sim on free loopback ports:
// every command of its table with its exit status and messages, the bytes
// of "config get" and "series get --csv" against what the window writes for
// the same instrument, remote mode ended by SIGTERM, and an absent or silent
// instrument within the window's bounds.
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QPushButton>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <csignal>

#include "clitestenv.h"
#include "firmware.h"
#include "krvsimulator.h"
#include "krvtestenv.h"
#include "mainwindow.h"
#include "pdftext.h"

namespace {

// Returns an empty array when the file cannot be opened. The callers then compare against empty
// bytes, so a missing file shows up as a mismatch instead of an error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The one file in dir whose name matches pattern.
QString onlyFile(const QString &dir, const QString &pattern)
{
    // Lists only regular files matching the wildcard pattern, for example "series_*.csv" matches
    // "series_anything.csv".
    const QStringList names = QDir(dir).entryList({pattern}, QDir::Files);
    // Zero matches and two or more matches both give an empty string. A caller polling for a saved
    // file therefore waits until exactly one match exists.
    return names.size() == 1 ? QDir(dir).filePath(names.first()) : QString();
}

// A firmware image whose header sum matches its payload.
QByteArray image(int payloadSize, int seed, bool goodSum = true)
{
    // The buffer skips zero-filling because the loop below writes every byte.
    QByteArray payload(payloadSize, Qt::Uninitialized);
    // Each byte is (i*7 + seed*13) & 0xff. For seed 1 and i 2 that is 14 + 13 = 27. Different
    // seeds give different payloads, so the files of one set are not identical.
    for (int i = 0; i < payloadSize; ++i)
        payload[i] = char((i * 7 + seed * 13) & 0xff);
    // Value-initialised, so any header member not assigned below is zero.
    update_header h{};
    std::memcpy(h.sign, "KRV1", 4);
    h.size = quint32(payloadSize);
    // With goodSum false the stored sum is one more than the payload's, so the header and payload
    // disagree.
    h.crc = krv::imageChecksum(payload) + (goodSum ? 0 : 1);
    h.version = 0x2126;
    // The header is copied as its raw in-memory bytes, padding and byte order included, and the
    // payload follows directly after it.
    return QByteArray(reinterpret_cast<const char *>(&h), int(sizeof h)) + payload;
}

// What the window writes for an instrument serving these documents: the
// configuration saved with "Konfiguration speichern" after loading it over
// the network, or the series saved as CSV after loading them.
QByteArray windowWrites(bool series, const QByteArray &document)
{
    krvtest::IsolatedSettings settings;
    // The in-process simulator gets the same serial and version that the separate simulator
    // process receives in the series checks. Only then can the window's bytes and krv's bytes be
    // equal; the series CSV, for one, is expected to contain "KRV-0042".
    KrvSimulator sim;
    sim.setSerialNumber("KRV-0042");
    sim.setVersion(0x2126);
    if (series)
        sim.setSeriesDocument(document);
    else
        sim.setConfigDocument(document);
    // Each early return yields a readable message instead of a document. The callers' checks
    // (starts with '{', contains the serial, starts with "%PDF") then fail and print that message.
    if (!sim.start())
        return QByteArray("simulator did not start");
    // The window is pointed at the simulator's device port on loopback.
    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
    if (!krvtest::waitForStartup(w))
        return QByteArray("no start-up answer");
    // The widgets are looked up by object name for the tab being exercised. Configuration is saved
    // through "pushButtonSetSettings_3", and series through "pushButtonSaveSeries".
    auto *get = w.findChild<QPushButton *>(series ? "pushButtonGetSeries_2" : "pushButtonGetSettings_2");
    auto *loaded = w.findChild<QCheckBox *>(series ? "checkBoxSeriesLoaded_2" : "checkBoxSettingsLoaded_2");
    auto *save = w.findChild<QPushButton *>(series ? "pushButtonSaveSeries" : "pushButtonSetSettings_3");
    // Clicking starts the network load. The ticked "loaded" check box is the signal that it
    // finished.
    get->click();
    // Waits up to 20 s for the check box. Because of short-circuiting, settle runs only once
    // loading has finished.
    if (!QTest::qWaitFor([&]() { return loaded->isChecked(); }, 20000) || !krvtest::settle(w))
        return QByteArray("not loaded");
    // A fresh folder, so that onlyFile sees nothing but this save.
    QTemporaryDir out;
    // The dialog answer must be armed before the click, because the dialog opens during the click.
    // Only the folder is given here; the window chooses the file name.
    krvtest::acceptNextFileDialog(out.path());
    save->click();
    const QString pattern = series ? QStringLiteral("series_*.csv") : QStringLiteral("config_*.jsn");
    // Polls until exactly one file with the expected prefix and suffix exists, or gives up after
    // 20 s.
    if (!QTest::qWaitFor([&]() { return !onlyFile(out.path(), pattern).isEmpty(); }, 20000))
        return QByteArray("nothing saved");
    return readAll(onlyFile(out.path(), pattern));
}

// The report the series tab's button writes after loading the series over
// the network.
QByteArray windowReport(const QByteArray &document)
{
    krvtest::IsolatedSettings settings;
    KrvSimulator sim;
    sim.setSerialNumber("KRV-0042");
    sim.setVersion(0x2126);
    sim.setSeriesDocument(document);
    if (!sim.start())
        return QByteArray("simulator did not start");
    // The same start-up as windowWrites. Here only the series are loaded and then turned into a
    // PDF report.
    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
    if (!krvtest::waitForStartup(w))
        return QByteArray("no start-up answer");
    auto *loaded = w.findChild<QCheckBox *>("checkBoxSeriesLoaded_2");
    w.findChild<QPushButton *>("pushButtonGetSeries_2")->click();
    // Waits for the series to finish loading before the report is asked for. Otherwise the report
    // would be made from nothing.
    if (!QTest::qWaitFor([&]() { return loaded->isChecked(); }, 20000) || !krvtest::settle(w))
        return QByteArray("not loaded");
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("report.pdf"));
    // Unlike the CSV save, the dialog is answered with a full file path, so the report's name is
    // known in advance.
    krvtest::acceptNextFileDialog(path);
    w.findChild<QPushButton *>("pushButtonSerieReport")->click();
    // The wait ends as soon as the file exists.
    if (!QTest::qWaitFor([&]() { return QFile::exists(path); }, 20000))
        return QByteArray("nothing saved");
    return readAll(path);
}

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data supplies the rows its namesake
// is run with, once per row.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before every other slot.
    void initTestCase()
    {
        krvtest::setIdentity();
        // The window speaks through its German catalogue, as the tool
        // installs it at start; krv loads the same one.
        QVERIFY(m_german.load(QStringLiteral(":/lang/qml_de.qm")));
        // Installed application-wide, so the in-process window produces German texts. That is why
        // the expected strings below are German unless a row passes --lang.
        QCoreApplication::installTranslator(&m_german);
    }

    // ---- the same bytes as the window ----------------------------------------

    void configGetWritesWhatTheWindowSaves_data()
    {
        // Each row is a document served by both simulators. The window's saved file and krv's file
        // must then be equal byte for byte.
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("sample") << KrvSimulator::sampleConfigDocument();
        // The smallest document: nothing but the "settings" member.
        QTest::newRow("only the version") << QByteArray("{\"settings\":\"KRV2023\"}");
        // Wrongly typed and out-of-range values, and templates that are partial, with a bare
        // number 5 as the last entry. Whatever the window makes of these, krv must make the same.
        QTest::newRow("mistyped, clamped, partial templates")
            << QByteArray("{\"settings\":\"KRV2023\",\"language\":\"x\",\"bright\":150,\"kbdType\":9,"
                          "\"ipAddr\":\"10.0.0.5\",\"u2name\":\"Eva\",\"l1glue\":7,\"timeO\":3,"
                          "\"templ\":[{\"name\":\"A\",\"pressP\":3000},{\"sorte\":\"S\",\"m4serie\":10},5]}");
        // An unknown leading member, a time given as a string, and unit, zone and wild-card
        // members together.
        QTest::newRow("units, zone, wild cards, unknown members")
            << QByteArray("{\"extra\":[1,2],\"settings\":\"KRV2023\",\"unitP\":2,\"pressP\":2500,\"timeO\":\"2.0\","
                          "\"wcS\":3,\"wcN1\":\"Lot\",\"m4serie\":5,\"pressT\":7000,\"actMB\":3}");
    }
    void configGetWritesWhatTheWindowSaves()
    {
        QFETCH(QByteArray, document);
        // The window's bytes come first, from its own in-process simulator. The startsWith check
        // tells a JSON document apart from windowWrites' error strings.
        const QByteArray window = windowWrites(false, document);
        QVERIFY2(window.startsWith('{'), window.constData());

        QTemporaryDir dir;
        const QString served = dir.filePath(QStringLiteral("served.jsn"));
        QVERIFY(krvtest::writeFile(served, document));
        clitest::SimProcess sim;
        // A separate simulator process serves the same document file via --config.
        QVERIFY(sim.start({QStringLiteral("--config"), served}));
        clitest::Krv krv(sim.port());
        const QString file = dir.filePath(QStringLiteral("got.jsn"));
        const clitest::KrvRun r = krv.run({QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                           QStringLiteral("config"), QStringLiteral("get"), file});
        // On failure, krv's stderr is printed.
        QVERIFY2(r.finished && r.status == 0, r.err.constData());
        QCOMPARE(readAll(file), window);
        // Only served.jsn and got.jsn may remain in the folder. Any temporary file krv used while
        // writing must be gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no temporary left behind
    }

    void seriesCsvIsTheWindowsCsv_data()
    {
        QTest::addColumn<QByteArray>("document");
        // The second row adds the optional measurement count argument, with 100 series instead of
        // 12.
        QTest::newRow("twelve series") << KrvSimulator::sampleSeriesDocument(12);
        QTest::newRow("a hundred, five measurements") << KrvSimulator::sampleSeriesDocument(100, 5);
    }
    void seriesCsvIsTheWindowsCsv()
    {
        QFETCH(QByteArray, document);
        // The serial check separates a real CSV from windowWrites' error strings, none of which
        // contains it. Only the first 200 bytes are printed.
        const QByteArray window = windowWrites(true, document);
        QVERIFY2(window.contains("KRV-0042"), window.left(200).constData());

        QTemporaryDir dir;
        const QString served = dir.filePath(QStringLiteral("served.jsn"));
        QVERIFY(krvtest::writeFile(served, document));
        clitest::SimProcess sim;
        // The serial and version must match the values the in-process simulator got in
        // windowWrites, or the CSVs could differ.
        QVERIFY(sim.start({QStringLiteral("--series"), served, QStringLiteral("--serial"), QStringLiteral("KRV-0042"),
                           QStringLiteral("--version"), QStringLiteral("0x2126")}));
        clitest::Krv krv(sim.port());
        const QString csv = dir.filePath(QStringLiteral("s.csv"));
        const QString jsn = dir.filePath(QStringLiteral("s.jsn"));
        // One run writes both the CSV and the raw series document.
        const clitest::KrvRun r = krv.run({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("series"),
                                           QStringLiteral("get"), QStringLiteral("--csv"), csv, QStringLiteral("--jsn"), jsn});
        QVERIFY2(r.finished && r.status == 0, r.err.constData());
        QCOMPARE(readAll(csv), window);
        // The --jsn file is expected to be the served document, unchanged.
        QCOMPARE(readAll(jsn), document);
        QVERIFY(r.err.isEmpty());   // not a terminal: no progress line
    }

    // The same report from the command as from the window, but for the time
    // it was made; krv needs no display for it.
    void seriesReportIsTheWindowsReport()
    {
        const QByteArray document = KrvSimulator::sampleSeriesDocument(12);
        const QByteArray window = windowReport(document);
        // The PDF magic bytes show that windowReport returned a report and not one of its
        // messages.
        QVERIFY2(window.startsWith("%PDF"), window.left(200).constData());

        QTemporaryDir dir;
        const QString served = dir.filePath(QStringLiteral("served.jsn"));
        QVERIFY(krvtest::writeFile(served, document));
        clitest::SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--series"), served, QStringLiteral("--serial"), QStringLiteral("KRV-0042"),
                           QStringLiteral("--version"), QStringLiteral("0x2126")}));
        clitest::Krv krv(sim.port());
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        const clitest::KrvRun r = krv.run({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("series"),
                                           QStringLiteral("get"), QStringLiteral("--pdf"), pdf});
        QVERIFY2(r.finished && r.status == 0, r.err.constData());
        QVERIFY(r.err.isEmpty());
        // The report's extracted text, as a list of entries.
        const QStringList fromKrv = pdftext::read(readAll(pdf)).text;
        // Twelve series give 13 entries. With three series, reportModule expects 4, so the one
        // extra entry is the trend.
        QCOMPARE(fromKrv.size(), 13);
        QVERIFY(fromKrv.first().contains(QStringLiteral("KRV-0042")));
        // The report time is removed from both sides before comparing, since the two reports are
        // made at different moments.
        QCOMPARE(pdftext::withoutReportTime(fromKrv), pdftext::withoutReportTime(pdftext::read(window).text));
    }

    // krv finds the report module beside its executable and refuses one it
    // cannot trust or use, in one line, before contacting the instrument.
    void reportModule_data()
    {
        // An empty value means no module is placed, and "garbage" means a text file is written in
        // its place.
        QTest::addColumn<QString>("module");   // what lies beside the copy of krv as its module
        QTest::addColumn<bool>("othersMayWrite");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");

        // The module from the build, copied beside the copied executable in the rows that use it.
        const QString built = clitest::binary("krv-report.so");
        QTest::newRow("beside the executable") << built << false << 0 << QString();
        QTest::newRow("none") << QString() << false << 2 << QStringLiteral("krv-report.so fehlt.");
        // Same module, but with write permission for others added by the slot below.
        QTest::newRow("anyone may write it") << built << true << 2 << QStringLiteral("für alle beschreibbar");
        QTest::newRow("not a library") << QStringLiteral("garbage") << false << 2
                                       << QStringLiteral("lässt sich nicht laden");
        // A real shared library from Qt's plugin folder that can be loaded but does not carry the
        // entry points krv looks for.
        QTest::newRow("a library without the entry points")
            << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so") << false << 2
            << QStringLiteral("gehört zu einer anderen Version von krv");
    }
    // Every refusal must exit with status 2, write one stderr line and leave no PDF.
    void reportModule()
    {
        QFETCH(QString, module);
        QFETCH(bool, othersMayWrite);
        QFETCH(int, status);
        QFETCH(QString, err);

        // The executable is copied into a fresh bin folder. The module found beside it is then the
        // one this row prepared, not the one next to the build.
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString program = bin + QStringLiteral("/krv-testseam");
        QVERIFY(QFile::copy(clitest::binary("krv-testseam"), program));
        const QString copied = bin + QStringLiteral("/krv-report.so");
        if (module == QLatin1String("garbage"))
            QVERIFY(krvtest::writeFile(copied, "not an ELF file"));
        else if (!module.isEmpty())
            QVERIFY(QFile::copy(module, copied));
        // Adds only the write-for-others bit and keeps the existing permissions.
        if (othersMayWrite)
            QVERIFY(QFile::setPermissions(copied, QFile::permissions(copied) | QFile::WriteOther));

        clitest::SimProcess sim;
        // Three sample series, so a successful report has three series entries and the trend.
        QVERIFY(sim.start({QStringLiteral("--sample-series"), QStringLiteral("3")}));
        clitest::Krv krv(sim.port());
        // Runs the copy in the scratch bin folder instead of krv's default program.
        krv.setProgram(program);
        const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
        const clitest::KrvRun r = krv.run({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("series"),
                                           QStringLiteral("get"), QStringLiteral("--pdf"), pdf});
        QVERIFY(r.finished);
        QCOMPARE(r.status, status);
        // Status 0 needs empty stderr, a PDF header and four text entries.
        if (status == 0) {
            QVERIFY2(r.err.isEmpty(), r.err.constData());
            QVERIFY(readAll(pdf).startsWith("%PDF-"));
            QCOMPARE(pdftext::read(readAll(pdf)).text.size(), 4);   // three series and the trend
        } else {
            const QString text = QString::fromUtf8(r.err);
            // The message starts with the fixed prefix, followed by a path inside the scratch
            // folder.
            QVERIFY2(text.startsWith(QStringLiteral("PDF-Bericht nicht möglich: ") + dir.path()), r.err.constData());
            QVERIFY2(text.contains(err), r.err.constData());
            // Exactly one newline, so the refusal is a single line.
            QCOMPARE(text.count(QLatin1Char('\n')), 1);
            // The refusal comes before any PDF is written.
            QVERIFY(!QFile::exists(pdf));
        }
    }

    // ---- the table of commands --------------------------------------------------

    void commands_data()
    {
        // The simulator is started with these arguments in every row.
        QTest::addColumn<QStringList>("simArgs");      // empty: no simulator
        QTest::addColumn<QString>("preferredHost");    // written into krv's settings store
        QTest::addColumn<QStringList>("args");         // "@" stands for a scratch folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");              // part of stderr (empty: stderr empty)
        QTest::addColumn<QString>("out");              // stdout exactly

        // In these rows status 0 is success, 1 is a result the instrument did not confirm, 2 is
        // bad input or a local file problem, and 3 is no connection.
        const QStringList sim{QStringLiteral("--serial"), QStringLiteral("KRV-0042"), QStringLiteral("--version"),
                              QStringLiteral("0x2126"), QStringLiteral("--sample-series"), QStringLiteral("3")};
        const QStringList host{QStringLiteral("--host"), QStringLiteral("127.0.0.1")};
        // Splits on single spaces, so an argument cannot contain a space. For example, a("config
        // put @/c.jsn") gives {"config", "put", "@/c.jsn"}.
        auto a = [](const char *line) { return QString::fromUtf8(line).split(QLatin1Char(' ')); };

        QTest::newRow("info") << sim << QString() << host + a("info") << 0 << QString()
                              << QStringLiteral("Version: 2.1.38\nSeriennummer: KRV-0042\n");
        QTest::newRow("info, English") << sim << QString() << host + a("--lang en info") << 0 << QString()
                                       << QStringLiteral("Version: 2.1.38\nSerial number: KRV-0042\n");
        // No --host here: the address comes from the "ip_addr" preference that the slot writes
        // into krv's settings store.
        QTest::newRow("info, address from the preferences") << sim << QStringLiteral("127.0.0.1") << a("info") << 0
                                                            << QString()
                                                            << QStringLiteral("Version: 2.1.38\nSeriennummer: KRV-0042\n");
        // A malformed preferred address is refused with status 2, just like one given on the
        // command line.
        QTest::newRow("info, invalid preferred address") << sim << QStringLiteral("192.168.1.300x") << a("info") << 2
                                                         << QStringLiteral("Ungültige Adresse: 192.168.1.300x") << QString();
        QTest::newRow("invalid address") << sim << QString() << a("--host 10.0.0.256 info") << 2
                                         << QStringLiteral("Ungültige Adresse: 10.0.0.256") << QString();
        QTest::newRow("invalid address, French") << sim << QString() << a("--lang fr --host a..b info") << 2
                                                 << QStringLiteral("Adresse non valide") << QString();
        QTest::newRow("config put") << sim << QString() << host + a("config put @/c.jsn") << 0
                                    << QStringLiteral("Konfiguration gesendet und geprüft") << QString();
        // The simulator keeps other values than those uploaded, and krv names each differing field
        // by its German label. Here pressP shows as "Pressdruck" and u0name as "Bediener Nr. 1".
        QTest::newRow("config put, instrument keeps other values")
            << sim + a("--alter-upload pressP=4100,u0name=Zoe") << QString() << host + a("config put @/c.jsn") << 1
            << QStringLiteral("abweichende Werte: Pressdruck, Bediener Nr. 1") << QString();
        // The simulator does not confirm the first closing frame, and the send fails with status
        // 1.
        QTest::newRow("config put, closing frame unanswered") << sim + a("--refuse-upload 1") << QString()
                                                              << host + a("config put @/c.jsn") << 1
                                                              << QStringLiteral("hat die Übertragung nicht bestätigt")
                                                              << QString();
        // broken.jsn is a truncated document that the slot writes.
        QTest::newRow("config put, no JSON") << sim << QString() << host + a("config put @/broken.jsn") << 2
                                             << QStringLiteral("der Text ist kein gültiges JSON") << QString();
        QTest::newRow("config put, missing file") << sim << QString() << host + a("config put @/none.jsn") << 2
                                                  << QStringLiteral("konnte nicht geöffnet werden") << QString();
        QTest::newRow("config get into a missing folder") << sim << QString() << host + a("config get @/no/c.jsn") << 2
                                                          << QStringLiteral("konnte nicht geschrieben werden")
                                                          << QString();
        // The simulator gets no arguments here, so none of the sample-series arguments. The
        // expected result is status 1 with the window's message.
        QTest::newRow("series get, no series") << QStringList{} << QString() << host + a("series get --csv @/s.csv") << 1
                                               << QStringLiteral("Keine Serien verfügbar!") << QString();
        QTest::newRow("series report into a missing folder") << sim << QString() << host + a("series get --pdf @/no/s.pdf")
                                                             << 2 << QStringLiteral("konnte nicht geschrieben werden")
                                                             << QString();
        // Neither --csv nor another output is given. The message names the missing option.
        QTest::newRow("series get without a file") << sim << QString() << host + a("series get") << 2
                                                   << QStringLiteral("--csv FILE") << QString();
        QTest::newRow("series delete") << sim << QString() << host + a("series delete --yes") << 0
                                       << QStringLiteral("Serien auf vask KRV gelöscht") << QString();
        // Deleting without --yes is refused as bad input.
        QTest::newRow("series delete without --yes") << sim << QString() << host + a("series delete") << 2
                                                     << QStringLiteral("--yes") << QString();
        QTest::newRow("unknown command") << sim << QString() << host + a("frobnicate") << 2
                                         << QStringLiteral("Unbekannter Befehl: frobnicate") << QString();
        QTest::newRow("unknown option") << sim << QString() << host + a("info --fast") << 2
                                        << QStringLiteral("Unbekannte Option: --fast") << QString();
        QTest::newRow("unknown language") << sim << QString() << host + a("--lang xx info") << 2
                                          << QStringLiteral("Unbekannte Sprache: xx") << QString();
        QTest::newRow("config put, dry run") << sim << QString() << host + a("config put --dry-run @/c.jsn") << 0
                                             << QStringLiteral("Probelauf: Konfiguration nicht gesendet.") << QString();
        // --dry-run is not accepted on info; it counts as an unknown option.
        QTest::newRow("dry run is for config put only") << sim << QString() << host + a("info --dry-run") << 2
                                                        << QStringLiteral("Unbekannte Option: --dry-run") << QString();
        // A silent simulator and one that closes the connection both end with status 3.
        QTest::newRow("silent instrument") << sim + a("--fault no-reply") << QString() << host + a("info") << 3
                                           << QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!")
                                           << QString();
        QTest::newRow("instrument closes") << sim + a("--fault close") << QString() << host + a("series delete --yes")
                                           << 3 << QStringLiteral("nicht gelöscht: IP 127.0.0.1 keine Verbindung")
                                           << QString();
    }
    void commands()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, preferredHost);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QString, out);

        QTemporaryDir dir;
        // Fixture files for the rows: a valid configuration and a document cut off after its first
        // key.
        QVERIFY(krvtest::writeFile(dir.filePath(QStringLiteral("c.jsn")), KrvSimulator::sampleConfigDocument()));
        QVERIFY(krvtest::writeFile(dir.filePath(QStringLiteral("broken.jsn")), "{\"settings\":"));
        // Each "@" becomes the scratch folder's path, for example "@/c.jsn" becomes "<tmp>/c.jsn".
        for (QString &arg : args)
            arg.replace(QLatin1Char('@'), dir.path());
        // A snapshot taken before the run, so that a failing run can be checked for leaving the
        // folder untouched.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);

        clitest::SimProcess sim;
        QVERIFY(sim.start(simArgs));
        clitest::Krv krv(sim.port());
        if (!preferredHost.isEmpty())
            krv.setPreference(QStringLiteral("ip_addr"), preferredHost);
        // A fresh backup folder per row, so that the backedUp check sees only backups made by this
        // run.
        QTemporaryDir backups;
        krv.setPreference(QStringLiteral("BackupDir"), backups.path());
        const clitest::KrvRun r = krv.run(args);
        QVERIFY(r.finished);
        QCOMPARE(r.status, status);
        QCOMPARE(QString::fromUtf8(r.out), out);
        // An empty expectation means stderr must be empty too.
        if (err.isEmpty()) {
            QCOMPARE(r.err, QByteArray());
        } else {
            // One line; a send that got as far as its backup tells the
            // backup and the differences before it.
            const QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // The expected text must appear in the last line. Any lines about the backup and
            // differences come before it.
            QVERIFY2(lines.last().contains(err), r.err.constData());
            // A backup file is present only if the send got as far as its backup. Only then may
            // stderr have more than one line.
            const bool backedUp = !QDir(backups.path()).entryList(QDir::Files).isEmpty();
            if (backedUp)
                QVERIFY2(lines.first().startsWith(QStringLiteral("Sicherung gespeichert: ")), r.err.constData());
            else
                QCOMPARE(lines.size(), 1);
        }
        // A failed run must not have created, removed or renamed files in the scratch folder.
        if (status != 0)   // a failure leaves the folder as it was
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    // config put keeps what the instrument held and tells the changes on
    // stderr; --dry-run stops there without an upload frame.
    void configPutBacksUpAndTells_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("send") << false;
        QTest::newRow("dry run") << true;
    }
    void configPutBacksUpAndTells()
    {
        QFETCH(bool, dryRun);
        QTemporaryDir dir;
        // The sample configuration with two edits, so that exactly two differences are reported.
        QJsonObject edited = QJsonDocument::fromJson(KrvSimulator::sampleConfigDocument()).object();
        edited.insert(QStringLiteral("pressT"), 4000);
        edited.insert(QStringLiteral("u6name"), QStringLiteral("Gerda"));
        const QString file = dir.filePath(QStringLiteral("c.jsn"));
        QVERIFY(krvtest::writeFile(file, QJsonDocument(edited).toJson()));
        clitest::SimProcess sim;
        // The simulator's log is captured so that the upload frames can be checked at the end.
        sim.setQuiet(false);
        // Only the serial is set; it is the prefix of the backup's file name.
        QVERIFY(sim.start({QStringLiteral("--serial"), QStringLiteral("KRV-0042")}));
        clitest::Krv krv(sim.port());
        // This folder does not exist yet, and krv is expected to create it for the backup.
        const QString backups = dir.filePath(QStringLiteral("Sicherungen"));
        krv.setPreference(QStringLiteral("BackupDir"), backups);
        QStringList args{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("config"), QStringLiteral("put")};
        if (dryRun)
            args << QStringLiteral("--dry-run");
        // Appends the file as the last argument.
        const clitest::KrvRun r = krv.run(args << file);
        QVERIFY2(r.finished && r.status == 0, r.err.constData());
        // Everything, success message included, goes to stderr.
        QVERIFY(r.out.isEmpty());

        const QStringList kept = QDir(backups).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        // The backup name is serial, eight digits, underscore, six digits, ".jsn", for example
        // "KRV-0042_12345678_123456.jsn".
        QVERIFY2(QRegularExpression(QStringLiteral("^KRV-0042_\\d{8}_\\d{6}\\.jsn$")).match(kept.first()).hasMatch(),
                 qPrintable(kept.first()));
        const QString backup = QDir(backups).filePath(kept.first());
        // The backup holds what the instrument held before the send, which is the unedited sample.
        QCOMPARE(readAll(backup), KrvSimulator::sampleConfigDocument());
        QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // pressT 4000 appears as "3 → 4 s", so the value is shown divided by 1000, with the sample
        // at 3. u6name appears as "Bediener Nr. 7": the key's index plus one.
        QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("Sicherung gespeichert: ") + backup,
                                                QStringLiteral("Presszeit: 3 → 4 s"),
                                                QStringLiteral("Bediener Nr. 7: \"\" → \"Gerda\"")}));
        // Backup, two differences and the closing line. No other line is allowed.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines.last().contains(dryRun ? QStringLiteral("Probelauf: Konfiguration nicht gesendet.")
                                              : QStringLiteral("Konfiguration gesendet und geprüft")),
                 r.err.constData());
        // Every line the simulator printed was written before krv ended.
        QVERIFY(sim.waitForOutput("[0e 02 01"));
        const QByteArray seen = sim.output();
        QCOMPARE(seen.contains("configuration stored"), !dryRun);
        // A dry run must leave no trace of an upload in the simulator's log.
        QCOMPARE(seen.contains("[0f 02 01"), !dryRun);   // the upload's first frame
    }

    void absentInstrumentWithinTheBounds_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("info") << QStringList{QStringLiteral("info")};
        QTest::newRow("config get") << QStringList{QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("@/c.jsn")};
        QTest::newRow("receive") << QStringList{QStringLiteral("receive"), QStringLiteral("@")};
    }
    void absentInstrumentWithinTheBounds()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        for (QString &arg : args)
            arg.replace(QLatin1Char('@'), dir.path());
        // No simulator is started. krv is given a free port on which nothing listens.
        clitest::Krv krv(0, 0, clitest::freePort(QHostAddress::Any));   // nobody listens on its device port
        // The 15 s timeout bounds the whole run. Every command must give up by then.
        const clitest::KrvRun r = krv.run(QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1")} + args, 15000);
        QVERIFY(r.finished);
        QCOMPARE(r.status, 3);
        // Exactly one line on stderr, and nothing else.
        QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!\n"));
        // No file was created in the scratch folder, including the receive target.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // ---- firmware -------------------------------------------------------------

    void firmware_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("goodSums");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // A set of three files. The row with two fw1 images reuses the name pattern with different
        // case.
        const QStringList names{QStringLiteral("lvg0105.bin"), QStringLiteral("fw12126.bin"), QStringLiteral("fw22126.bin")};
        // A 200 ms restart keeps each row well inside the 60 s limit.
        const QStringList fast{QStringLiteral("--restart-ms"), QStringLiteral("200")};
        QTest::newRow("new version") << fast << names << true << 0
                                     << QStringLiteral("Update erfolgreich: vask KRV meldet Version 2.1.38.");
        QTest::newRow("old version after the restart") << fast + QStringList{QStringLiteral("--restart-old-version")}
                                                       << names << true << 1
                                                       << QStringLiteral("Update fehlgeschlagen: vask KRV meldet Version");
        // The simulator answers the write of image 2 with TFTP error 3 and the given text. krv
        // repeats that text, naming the image's position and file name.
        QTest::newRow("image refused by the instrument")
            << fast + QStringList{QStringLiteral("--tftp-fault"), QStringLiteral("error:0"), QStringLiteral("--tftp-fault-write"),
                                  QStringLiteral("1"), QStringLiteral("--tftp-error"), QStringLiteral("3:Flash voll")}
            << names << true << 1 << QStringLiteral("Fehler bei Image 2 (fw22126.bin): vask KRV meldet 3 Flash voll.");
        // Images whose header sum disagrees with the payload are refused before anything is sent.
        QTest::newRow("bad checksum") << fast << names << false << 2 << QStringLiteral("Firmware-Datei fehlerhaft");
        // Two images of the fw1 kind in one set are refused with status 2.
        QTest::newRow("two fw1 images") << fast
                                        << QStringList{QStringLiteral("fw12126.bin"), QStringLiteral("FW12126b.bin"),
                                                       QStringLiteral("lvg0105.bin")}
                                        << true << 2 << QStringLiteral("Update Files müssen erst geladen werden.");
    }
    void firmware()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, names);
        QFETCH(bool, goodSums);
        QFETCH(int, status);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < names.size(); ++i) {
            files << dir.filePath(names.at(i));
            // Payload sizes grow by 300 per file: 1500, 1800 and 2100 bytes. Each file gets its
            // own seed.
            QVERIFY(krvtest::writeFile(files.last(), image(1500 + 300 * i, i, goodSums)));
        }
        clitest::SimProcess sim;
        sim.setQuiet(false);   // its log tells whether a write request came
        // The simulator starts with a version different from the 0x2126 the images carry. Only the
        // restart can make it report the new one.
        QVERIFY(sim.start(simArgs + QStringList{QStringLiteral("--version"), QStringLiteral("0x0200")}));
        // The TFTP port is passed as well, so the images go to the simulator.
        clitest::Krv krv(sim.port(), sim.tftpPort());
        const clitest::KrvRun r = krv.run(QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                                      QStringLiteral("firmware")} + files, 60000);
        QVERIFY(r.finished);
        // Stderr is checked before the status, so a mismatch prints what krv said.
        QVERIFY2(QString::fromUtf8(r.err).contains(err), r.err.constData());
        QCOMPARE(r.status, status);
        // Status 2 rows must be refused before any TFTP write request. Every other row must reach
        // at least one.
        if (status == 2)   // a refused set sends nothing
            QVERIFY(!sim.output().contains("tftp write request"));
        else
            QVERIFY(sim.waitForOutput("tftp write request"));
    }

    // ---- remote mode -------------------------------------------------------------

    void receiveTwoSeriesThenSigterm()
    {
        QTemporaryDir dir;
        // The push connection uses its own free port, which both the simulator and krv are given.
        const quint16 pushPort = clitest::freePort(QHostAddress::Any);
        clitest::SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--push-port"), QString::number(pushPort), QStringLiteral("--serial"),
                           QStringLiteral("KRV-0042")}));
        clitest::Krv krv(sim.port(), 0, pushPort);
        QProcess p;
        // Started asynchronously, because receive keeps running until it is signalled.
        krv.start(p, {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("receive"), dir.path()});
        // No push is sent until krv is connected, so none is lost.
        QVERIFY(sim.waitForOutput("push: connected"));
        QByteArray out;
        for (int n = 1; n <= 2; ++n) {
            // Each push must produce one more stdout line before the next push is sent. After push
            // n, stdout holds exactly n lines.
            sim.command("push");
            QVERIFY(QTest::qWaitFor([&]() {
                // Reads in 50 ms steps and keeps what has arrived in out between polls.
                p.waitForReadyRead(50);
                out += p.readAllStandardOutput();
                return out.count('\n') == n;
            }, 10000));
        }
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(10000));
        out += p.readAllStandardOutput();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardError(), QByteArray());
        // On its way out, krv tells the simulator to switch remote mode off.
        QVERIFY(sim.waitForOutput("push: off received"));

        const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("vaskKRV_Series_*.txt")}, QDir::Files);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(files.size(), 2);
        // Each line is a time HH:MM:SS, "gespeichert: " and the name of a file that exists in the
        // folder.
        static const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d gespeichert: (vaskKRV_Series_.*\\.txt)$"));
        for (const QString &l : lines) {
            const QRegularExpressionMatch m = line.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            QVERIFY(files.contains(m.captured(1)));
            // Each saved file carries the simulator's serial.
            QVERIFY(readAll(dir.filePath(m.captured(1))).contains("KRV-0042"));
        }
    }

    void receiveRefusals_data()
    {
        QTest::addColumn<bool>("portTaken");
        QTest::addColumn<QString>("err");
        QTest::newRow("push port taken") << true << QStringLiteral("Fernzugang nicht möglich: Port %1 ist belegt.");
        QTest::newRow("folder missing") << false
                                        << QStringLiteral("Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.");
    }
    void receiveRefusals()
    {
        QFETCH(bool, portTaken);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // Holds a port the system chose while the slot runs. In the "port taken" row that port is
        // given to krv, so krv cannot listen there.
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        const quint16 port = portTaken ? holder.serverPort() : clitest::freePort(QHostAddress::Any);
        clitest::SimProcess sim;
        QVERIFY(sim.start({}));
        clitest::Krv krv(sim.port(), 0, port);
        // Only one reason per row: the folder is missing only when the port is free.
        const QString folder = portTaken ? dir.path() : dir.filePath(QStringLiteral("missing"));
        const clitest::KrvRun r = krv.run({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("receive"), folder});
        QVERIFY(r.finished);
        QCOMPARE(r.status, 2);
        // %1 is filled with the port or the folder, and the message must be the whole of stderr.
        QCOMPARE(QString::fromUtf8(r.err), (portTaken ? err.arg(port) : err.arg(folder)) + QLatin1Char('\n'));
        // Both refusals happen before krv asks the instrument for remote mode.
        QVERIFY(!sim.output().contains("remote mode requested"));
    }


private:
    // A member, so the translator installed in initTestCase stays alive for every test.
    QTranslator m_german;
};

// Creates the application object and runs every private slot, calling each _data slot before its
// namesake.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
