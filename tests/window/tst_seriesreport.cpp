// The test report of a series block as a reader sees it: the text a PDF
// reader extracts holds every name, measurement, mean and deviation exactly
// as the CSV of the same series prints them, the instrument's identity and
// the page count on every page, on A4 pages; texts from the instrument stay
// literal; the series tab's button writes the same report.

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "krvsimulator.h"
#include "krvtestenv.h"
#include "pdftext.h"
#include "seriesdoc.h"
#include "seriesexport.h"
#include "seriesreport.h"

namespace {

// Reads a series document into a block, as the window does.
std::unique_ptr<sSerieBlock> blockOf(const QByteArray &document, krv::SeriesExportInfo &info)
{
    // Reads the document into a block held on the heap. A fixture the reader does not accept stops
    // the run with qFatal, so a broken fixture cannot turn into wrong expectations further down.
    auto block = std::make_unique<sSerieBlock>();
    const krv::SeriesReadResult r = krv::readSeriesDocument(document.constData(), *block);
    if (r.status != krv::SeriesDocStatus::Accepted)
        qFatal("fixture not accepted");
    // Copies the units the document declares into info. The CSV used as the reference and the
    // report under test are both built from this info, so they print the same units.
    r.units.applyTo(info.unitE, info.unitT, info.unitP);
    return block;
}

// Builds one series object. The probe values are passed as raw byte strings, so texts such as
// "1e3", "1e39" or "-5" reach the reader exactly as written. Whatever is in more is pasted in
// before the closing brace, which lets callers add averages and deviations.
QByteArray serie(const QByteArray &name, const QList<QPair<QByteArray, QByteArray>> &probes, const QByteArray &more = {})
{
    // Each probe after the first is preceded by a comma, so the array never starts or ends with a
    // separator.
    QByteArray probex;
    for (const auto &p : probes)
        probex += QByteArray(probex.isEmpty() ? "" : ",") + "{\"epota\":\"" + p.first + "\",\"ekina\":\"" + p.second + "\"}";
    // The date, time, pressures, climate, user and glue are fixed, so every series from this
    // helper carries the same header data, including the non-ASCII user name.
    return "{\"name\":\"" + name + "\",\"date\":\"31.01.2024\",\"time\":\"14:05\",\"mb\":2,\"md\":1,\"pressT\":30000,"
           "\"pressP\":4000,\"temp\":\"20\",\"hum\":\"45.5\",\"uname\":\"Müller\",\"glue\":\"Tape 7\","
           "\"nbprobes\":" + QByteArray::number(probes.size()) + ",\"probex\":[" + probex + "]" + more + "}";
}

// The units text is pasted in as it is and must end with a comma, because it sits directly before
// "seriex". An empty text leaves the units out altogether.
QByteArray document(const QByteArray &units, const QList<QByteArray> &series)
{
    QByteArray list;
    for (const QByteArray &s : series)
        list += (list.isEmpty() ? "" : ",") + s;
    // The version string KRV2023 is the one the reader accepts in these tests.
    return "{\"series\":\"KRV2023\"," + units + "\"seriex\":[" + list + "]}";
}

// A name with markup characters, a name filling its field, odd values, a
// series without measurements, units other than the defaults.
QByteArray edgeCaseDocument()
{
    // The three series are a marked-up name with five measurements, including 0.4 and 1e3, then a
    // name with no measurements and an epot average of "nan", then a quoted name holding ';' with
    // 1e39 and -5. The energy and pressure units are not the defaults.
    return document("\"unitE\":2,\"unitT\":1,\"unitP\":1,",
                    {serie("<b>Fett</b> & &amp; Co", {{"100", "50"}, {"101.5", "49.4"}, {"0.4", "1e3"}, {"98", "52"}, {"103", "47"}},
                           ",\"epotav\":\"100.5\",\"ekinav\":\"49.5\",\"epotdev\":\"1.9\",\"ekindev\":\"2.1\""),
                     serie("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", {}, ",\"epotav\":\"nan\",\"ekinav\":\"0\""),
                     serie("Probe 1.2; \\\"zitiert\\\"", {{"1e39", "12"}, {"-5", "7"}},
                           ",\"epotav\":\"1e39\",\"ekinav\":\"9.5\",\"epotdev\":\"3\",\"ekindev\":\"2.5\"")});
}

// What one report page must show for a series: its stored name and the rows of its table.
struct Expected {
    QString name;
    QList<QStringList> rows;  // label, epot, ekin, as the CSV prints them
};

// Splits a CSV row into cells (the CSV quotes cells holding ';' or '"').
QStringList csvCells(const QString &row)
{
    // Inside quotes, a doubled quote gives one quote character and ';' is kept as text; outside
    // quotes, ';' ends a cell. For example, a;"b;""c""";d gives the cells a, b;"c" and d.
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < row.size(); ++i) {
        const QChar c = row.at(i);
        if (quoted) {
            // The second quote of a doubled pair is skipped by ++i, so it is not read again as the
            // closing quote.
            if (c == QLatin1Char('"') && i + 1 < row.size() && row.at(i + 1) == QLatin1Char('"'))
                cell += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                cell += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell is added after the loop. A row ending in ';' therefore gets a final empty
    // cell, and an empty row gives one empty cell.
    cells << cell;
    return cells;
}

// What the CSV of the block prints per series: its rows of means,
// deviations and measurements with their energies.
QList<Expected> fromCsv(const sSerieBlock &block, const krv::SeriesExportInfo &info)
{
    QList<Expected> out;
    // The rows are split on CRLF and empty rows are dropped, so the trailing line break does not
    // add a row.
    const QStringList lines = QString::fromUtf8(krv::seriesCsv(block, info)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The first three lines are skipped without being read. Rows whose first cell starts with a
    // space are skipped further down.
    for (int l = 3; l < lines.size(); ++l) {
        const QStringList cells = csvCells(lines[l]);
        if (cells.size() < 3)
            continue;
        // Each row ending in " MW" opens the entry for the next series. The name is taken from
        // block.serie[n] by position, because the CSV can rewrite a name; the tab tests show '.'
        // printed as ','.
        if (cells[0].endsWith(QLatin1String(" MW"))) {
            Expected e;
            // out.size() is the number of MW rows read so far, so the n-th MW row is paired with
            // the n-th series in the block.
            e.name = QString::fromUtf8(krv::fieldBytes(block.serie[out.size()].serName));
            e.rows << QStringList{QStringLiteral("Mittelwert"), cells[1], cells[2]};
            out << e;
        } else if (cells[0].endsWith(QLatin1String(" St.Abw."))) {
            // A deviation row is added to the series opened by the MW row before it.
            out.last().rows << QStringList{QStringLiteral("Standardabw."), cells[1], cells[2]};
        } else if (!cells[0].startsWith(QLatin1Char(' '))) {
            // Any other row whose first cell does not start with a space is a measurement, and its
            // own label is kept for the match.
            out.last().rows << QStringList{cells[0], cells[1], cells[2]};
        }
    }
    return out;
}

// A row of the table: its label, then its two numbers, in this order. A value
// the series does not hold is an empty CSV cell and a dash in the report.
QRegularExpression rowPattern(const QStringList &row)
{
    // An empty cell is expected as an en dash in the report. Any other value is regex-escaped, so
    // "100.5" matches only the literal text.
    auto number = [](const QString &n) {
        return n.isEmpty() ? QStringLiteral("\u2013") : QRegularExpression::escape(n);
    };
    // The match is label, whitespace, number, whitespace, number, then whitespace or the end of
    // the text, so "100" does not match the start of "1005". For example,
    // {"Mittelwert","100.5","49.5"} becomes Mittelwert\s+100\.5\s+49\.5(\s|$).
    return QRegularExpression(QRegularExpression::escape(row[0]) + QStringLiteral("\\s+") + number(row[1])
                              + QStringLiteral("\\s+") + number(row[2]) + QStringLiteral("(\\s|$)"));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives empty bytes, so the comparison that follows fails instead
    // of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSeriesReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { krvtest::setIdentity(); }

    void reportHoldsTheCsvNumbers_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("one series") << document("\"unitE\":0,\"unitT\":0,\"unitP\":0,",
                                               {serie("Eins", {{"523.4", "612.5"}, {"530", "600"}, {"518", "611"}},
                                                      ",\"epotav\":\"523.8\",\"ekinav\":\"607.8\",\"epotdev\":\"6\","
                                                      "\"ekindev\":\"6.6\"")});
        QTest::newRow("edge cases") << edgeCaseDocument();
        // Only unitE is given, with 7, and the temperature and pressure units are left out.
        QTest::newRow("energy unit without caption") << document("\"unitE\":7,", {serie("Sieben", {{"200", "100"}})});
        QTest::newRow("100 series") << KrvSimulator::sampleSeriesDocument(100, 10);
    }
    void reportHoldsTheCsvNumbers()
    {
        QFETCH(QByteArray, document);
        krv::SeriesExportInfo info;
        info.serialNumber = "KRV-0042";
        info.fwVersion = "2.1.38";
        // The serial number and firmware version are set before the read, so info carries both the
        // identity and the document's units.
        const auto block = blockOf(document, info);
        const QList<Expected> expected = fromCsv(*block, info);
        // The CSV must have given one entry per series, or the pages checked below would be paired
        // with the wrong series.
        QCOMPARE(expected.size(), int(block->nbSeries));

        krv::SeriesReportInput in;
        in.block = block.get();
        in.info = info;
        // The time is fixed so that the printed stamp "14.12.2026 05:10:11" can be searched for on
        // every page.
        in.when = QDateTime(QDate(2026, 12, 14), QTime(5, 10, 11));
        const pdftext::Pages pdf = pdftext::read(krv::seriesReportPdf(in));
        // One page per series plus a final page, which the last check expects to hold the trend
        // over all series.
        const int pages = expected.size() + 1;
        QCOMPARE(pdf.text.size(), pages);
        for (int p = 0; p < pages; ++p) {
            const QString &text = pdf.text[p];
            // The page must be A4 portrait, 595.3 by 841.9 points, within one point either way.
            QVERIFY2(qAbs(pdf.size[p].width() - 595.3) < 1 && qAbs(pdf.size[p].height() - 841.9) < 1, "not A4 portrait");
            QVERIFY2(text.contains(QStringLiteral("Prüfbericht vask KRV")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Seite %1 von %2").arg(p + 1).arg(pages)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("KRV-0042")));
            QVERIFY(text.contains(QStringLiteral("2.1.38")));
            QVERIFY(text.contains(QStringLiteral("14.12.2026 05:10:11")));
        }
        // Page i is expected to hold series i.
        for (int i = 0; i < expected.size(); ++i) {
            const QString &text = pdf.text[i];
            QVERIFY2(text.contains(expected[i].name), qPrintable(expected[i].name + QStringLiteral(" not in: ") + text));
            for (const QStringList &row : expected[i].rows)
                QVERIFY2(rowPattern(row).match(text).hasMatch(), qPrintable(row.join(QLatin1Char(' ')) + QStringLiteral(" not in: ") + text));
        }
        QVERIFY(pdf.text.last().contains(QStringLiteral("Trend über alle Serien")));
    }

    // Nothing is set in info here, so only the literal text of the fields from the document is
    // checked.
    void markupStaysLiteral()
    {
        krv::SeriesExportInfo info;
        const auto block = blockOf(edgeCaseDocument(), info);
        krv::SeriesReportInput in;
        in.block = block.get();
        in.info = info;
        // value(0) gives an empty string when no page could be read, so the check below fails
        // cleanly instead of reading past the list.
        const QString first = pdftext::read(krv::seriesReportPdf(in)).text.value(0);
        // The name must show with its tags and its entity exactly as stored, neither interpreted
        // nor decoded.
        QVERIFY2(first.contains(QStringLiteral("Serie 1 von 3: <b>Fett</b> & &amp; Co")), qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Müller")));
    }

    // Series from the network name the instrument; series from a file name
    // the file instead of whichever instrument happens to be connected.
    void originOfTheSeries_data()
    {
        // shown must appear on every page and notShown on none, and the origin decides which
        // identity applies.
        QTest::addColumn<QString>("sourceFile");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        QTest::newRow("network") << QString() << QStringList{QStringLiteral("Seriennummer: KRV-0042"), QStringLiteral("Version: 2.1.38")}
                                 << QStringList{QStringLiteral("Datei:")};
        QTest::newRow("file") << QStringLiteral("lab_&_<1>.jsn") << QStringList{QStringLiteral("Datei: lab_&_<1>.jsn")}
                              << QStringList{QStringLiteral("KRV-0042"), QStringLiteral("2.1.38")};
    }
    // With a source file set, the file's name replaces the instrument's serial number and version
    // even though info still holds both.
    void originOfTheSeries()
    {
        QFETCH(QString, sourceFile);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        krv::SeriesExportInfo info;
        info.serialNumber = "KRV-0042";
        info.fwVersion = "2.1.38";
        const auto block = blockOf(KrvSimulator::sampleSeriesDocument(2), info);
        krv::SeriesReportInput in;
        in.block = block.get();
        in.info = info;
        in.sourceFile = sourceFile;
        const QStringList pages = pdftext::read(krv::seriesReportPdf(in)).text;
        // Two series plus the trend page give three pages.
        QCOMPARE(pages.size(), 3);
        for (const QString &page : pages) {
            for (const QString &s : shown)
                QVERIFY2(page.contains(s), qPrintable(page));
            for (const QString &s : notShown)
                QVERIFY2(!page.contains(s), qPrintable(page));
        }
    }

    // The button proposes <prefix>_Bericht_<stamp>.pdf in the CSV's folder
    // and writes the report of the loaded series there.
    void buttonWritesTheReport()
    {
        krvtest::IsolatedSettings settings;
        QTemporaryDir data;
        auto w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
        QVERIFY(krvtest::waitForStartup(*w));
        w->findChild<QTabWidget *>("tabWidget")->setCurrentWidget(w->findChild<QWidget *>("tab_serie"));
        auto *button = w->findChild<QPushButton *>("pushButtonSerieReport");
        QVERIFY(button);
        // Before anything is loaded, the report button cannot be pressed.
        QVERIFY(!button->isEnabled());

        const QByteArray doc = edgeCaseDocument();
        const QString jsn = data.filePath(QStringLiteral("lab.jsn"));
        QVERIFY(krvtest::writeFile(jsn, doc));
        // Loading the file is what arms the button.
        QVERIFY(w->openFile(jsn));
        QVERIFY(button->isEnabled());

        QString proposed;
        const QString target = data.filePath(QStringLiteral("out.pdf"));
        // The handler is registered before the click because the dialog is modal. It records the
        // name the dialog proposes, types the target path and accepts, so the click returns only
        // after the report has been written there.
        krvtest::onNextModal([&proposed, target](QWidget *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            QVERIFY2(fd, "expected a file dialog");
            proposed = fd->selectedFiles().value(0);
            fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target);
            static_cast<QDialog *>(fd)->accept();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // The proposed name is expected to end in series_Bericht_, then eight digits, '_', six
        // digits and .pdf.
        QVERIFY2(QRegularExpression(QStringLiteral("/series_Bericht_\\d{8}_\\d{6}\\.pdf$")).match(proposed).hasMatch(),
                 qPrintable(proposed));
        // The status bar names the written file with native separators.
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Bericht %1 geschrieben").arg(QDir::toNativeSeparators(target)));

        krv::SeriesExportInfo info;
        // The reference is rebuilt from the same document. It has lab.jsn as its source file, so,
        // as originOfTheSeries shows, it names the file and not the instrument.
        info.serialNumber = "?";
        const auto block = blockOf(doc, info);
        krv::SeriesReportInput in;
        in.block = block.get();
        in.info = info;
        in.sourceFile = QStringLiteral("lab.jsn");
        // The reference is made later than the written report, so the two differ only in the
        // report time, which withoutReportTime removes before they are compared.
        in.when = QDateTime::currentDateTime();
        const QStringList written = pdftext::read(readAll(target)).text;
        // Three series plus the trend page give four pages.
        QCOMPARE(written.size(), 4);
        QCOMPARE(pdftext::withoutReportTime(written), pdftext::withoutReportTime(pdftext::read(krv::seriesReportPdf(in)).text));
    }
};

QTEST_MAIN(TestSeriesReport)
#include "tst_seriesreport.moc"
