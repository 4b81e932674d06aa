// The four catalogues built into the window library: what a user reads with
// each of them installed, the CSV rendered under a catalogue, and the
// catalogue files themselves (placeholders, blanks, file names).

#include <QtTest>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <memory>

#include "seriesexport.h"

namespace {

// Installs one catalogue from the resources for the lifetime of the object.
class Catalogue
{
public:
    explicit Catalogue(const QString &code)
    {
        m_ok = m_translator.load(QStringLiteral(":/lang/qml_%1.qm").arg(code));
        if (m_ok)
            QCoreApplication::installTranslator(&m_translator);
    }
    ~Catalogue() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded() const { return m_ok; }

private:
    QTranslator m_translator;
    bool m_ok = false;
};

QString shown(const char *source, int n = -1)
{
    return QCoreApplication::translate("MainWindow", source, nullptr, n);
}

const char *const kCodes[] = {"de", "en", "fr", "it"};

// Texts that become parts of file names or are date/time formats: a change
// with the language would change where and how files are written.
const char *const kVerbatim[] = {"yyyyMMdd_hhmmss", "yyyy_MM_dd-hh_mm_ss-", "yyyy/MM/dd", "hh:mm:ss", "/series_",
                                 ".csv", "/config_", ".jsn", "/vaskKRV_Series_", ".txt",
                                 "QWidget{ background-color: rgb(210,220,220)}"};

// Texts that no catalogue translates.
const char *const kUntranslated[] = {"%n recent files", "Save File %1 written"};

struct Entry {
    QString context, source, translation;
    bool unfinished = false;
};

QList<Entry> readTs(const QString &path)
{
    QList<Entry> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    QString context;
    Entry e;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            e = Entry{context, {}, {}, false};
        else if (xml.name() == QLatin1String("source"))
            e.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // Plural entries hold their forms in <numerusform> children.
            e.unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            QString direct;
            while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                if (xml.isCharacters())
                    direct += xml.text();
                else if (xml.isStartElement())
                    e.translation += xml.readElementText();
                if (xml.atEnd())
                    break;
            }
            if (e.translation.isEmpty() && !direct.trimmed().isEmpty())
                e.translation = direct;
            out.append(e);
        }
    }
    return xml.hasError() ? QList<Entry>() : out;
}

QStringList placeholders(const QString &text)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("%(n|\\d+)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    out.sort();
    return out;
}

QString leading(const QString &t) { return t.left(t.size() - QString(t).remove(QRegularExpression("^\\s+")).size()); }
QString trailing(const QString &t) { return t.right(t.size() - QString(t).remove(QRegularExpression("\\s+$")).size()); }

} // namespace

class TstCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void shownText_data();
    void shownText();
    void frenchAndItalianTranslate_data();
    void frenchAndItalianTranslate();
    void verbatimInEveryLanguage();
    void csvUnderCatalogue_data();
    void csvUnderCatalogue();
    void catalogueFiles_data();
    void catalogueFiles();
};

void TstCatalogues::shownText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *tag, const char *code, const char *source, const QString &expected, int n = -1) {
        QTest::newRow(tag) << QString::fromLatin1(code) << QString::fromUtf8(source) << n << expected;
    };
    // German: a handful of replaced texts, everything else as the source.
    row("de replaced: directory chooser", "de", "Choose Directory", QStringLiteral("Verzeichnis auswählen"));
    row("de replaced: series count item", "de", "5  pro Serie", QStringLiteral("5 pro Serie"));
    row("de replaced: deviation", "de", "St.Abw.", QStringLiteral("Std.Abw."));
    row("de replaced: remote hint", "de", "Remote Verbindung",
        QStringLiteral("Bei einer Verbindung kann das vask KRV Seriendaten im Ordner 'Serie' ablegen und als Text in "
                       "den Remote- Order speichern."));
    row("de replaced: firmware restarted", "de", "KRV is rebooted", QStringLiteral("vask KRV wird neu gestartet."));
    row("de replaced: firmware flashing", "de", "Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...",
        QStringLiteral("Update komplett, vask KRV wird geflasht und neu gestartet. Bitte warten..."));
    row("de unchanged: firmware stage done", "de", "File Übertragung %d komplett", QStringLiteral("File Übertragung %d komplett"));
    row("de unchanged: tab caption", "de", "Konfiguration", QStringLiteral("Konfiguration"));
    row("de unchanged: search tab", "de", "Search Results", QStringLiteral("Search Results"));
    // English.
    row("en tab caption", "en", "Konfiguration", QStringLiteral("Configuration"));
    row("en serial number head", "en", "Serien Nr KRV", QStringLiteral("Series no KRV"));
    row("en directory chooser", "en", "Choose Directory", QStringLiteral("Choose directory"));
    row("en about title", "en", "About KRV_User Tool", QStringLiteral("About vask KRV_User Tool"));
    row("en firmware check failed", "en", "Kein Firmware File gefunden", QStringLiteral("No firmware file found"));
    row("en firmware set incomplete", "en", "Update Files müssen erst geladen werden.",
        QStringLiteral("Update files must be downloaded first."));
    row("en firmware transfer failed", "en", "Fehler bei Übertragung, bitte wiederholen.",
        QStringLiteral("Error during transfer, please repeat."));
    // Texts no catalogue translates, with the plural count filled in.
    for (const char *code : kCodes) {
        row(qPrintable(QStringLiteral("%1 recent files").arg(code)), code, "%n recent files",
            QStringLiteral("3 recent files"), 3);
        row(qPrintable(QStringLiteral("%1 save message").arg(code)), code, "Save File %1 written",
            QStringLiteral("Save File %1 written"));
    }
}

void TstCatalogues::shownText()
{
    QFETCH(QString, code);
    QFETCH(QString, source);
    QFETCH(int, n);
    QFETCH(QString, expected);

    Catalogue catalogue(code);
    QVERIFY(catalogue.loaded());
    const QByteArray src = source.toUtf8();
    QCOMPARE(shown(src.constData(), n), expected);
}

void TstCatalogues::frenchAndItalianTranslate_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    for (const char *code : {"fr", "it"}) {
        for (const char *source : {"Konfiguration über Netzwerk laden", "Wollen Sie wirklich alle Serien löschen?",
                                   "Serien als .csv Datei speichern"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(code, QString::fromUtf8(source))))
                << QString::fromLatin1(code) << QString::fromUtf8(source);
    }
}

void TstCatalogues::frenchAndItalianTranslate()
{
    QFETCH(QString, code);
    QFETCH(QString, source);

    Catalogue catalogue(code);
    QVERIFY(catalogue.loaded());
    const QByteArray src = source.toUtf8();
    const QString text = shown(src.constData());
    QVERIFY(!text.trimmed().isEmpty());
    QVERIFY2(text != source, qPrintable(text));
}

void TstCatalogues::verbatimInEveryLanguage()
{
    for (const char *code : kCodes) {
        Catalogue catalogue(QString::fromLatin1(code));
        QVERIFY(catalogue.loaded());
        for (const char *text : kVerbatim)
            QCOMPARE(shown(text), QString::fromUtf8(text));
        const QDateTime when(QDate(2024, 1, 31), QTime(14, 5, 9));
        QCOMPARE(krv::seriesCsvPath(QStringLiteral("/tmp/x"), when), QStringLiteral("/tmp/x/series_20240131_140509.csv"));
    }
}

// The CSV of one empty series: head line and deviation row follow the
// installed catalogue.
void TstCatalogues::csvUnderCatalogue_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("deviation");
    QTest::newRow("de") << "de" << QByteArray("Serien Nr KRV:; ; ;") << QByteArray("1 Std.Abw.;");
    QTest::newRow("en") << "en" << QByteArray("Series no KRV:; ; ;") << QByteArray("1 Std.Dev.;");
}

void TstCatalogues::csvUnderCatalogue()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, deviation);

    Catalogue catalogue(code);
    QVERIFY(catalogue.loaded());
    auto block = std::make_unique<sSerieBlock>();
    std::memset(block.get(), 0, sizeof(sSerieBlock));
    block->nbSeries = 1;
    const QList<QByteArray> lines = krv::seriesCsv(*block, krv::SeriesExportInfo()).split('\n');
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.at(0).left(head.size()) + " | " + lines.at(5).left(deviation.size()), head + " | " + deviation);
}

void TstCatalogues::catalogueFiles_data()
{
    QTest::addColumn<QString>("code");
    for (const char *code : kCodes)
        QTest::newRow(code) << QString::fromLatin1(code);
}

// Every translation keeps the source's placeholders, surrounding blanks and
// line breaks; file-name parts stay as they are; English, French and
// Italian leave nothing untranslated but the texts no catalogue holds.
void TstCatalogues::catalogueFiles()
{
    QFETCH(QString, code);

    const QString path = QDir(QStringLiteral(KRV_TESTDATA)).absoluteFilePath(QStringLiteral("../../lang/qml_%1.ts").arg(code));
    const QList<Entry> entries = readTs(path);
    QVERIFY2(!entries.isEmpty(), qPrintable(path));

    QStringList faults;
    for (const Entry &e : entries) {
        const bool untranslatable = std::any_of(std::begin(kUntranslated), std::end(kUntranslated),
                                                [&](const char *t) { return e.source == QString::fromUtf8(t); });
        if (untranslatable) {
            if (!e.translation.isEmpty())
                faults << QStringLiteral("translated: ") + e.source;
            continue;
        }
        if (code != QLatin1String("de") && (e.translation.isEmpty() || e.unfinished))
            faults << QStringLiteral("untranslated: ") + e.source;
        if (e.translation.isEmpty())
            continue;
        const bool verbatim = std::any_of(std::begin(kVerbatim), std::end(kVerbatim),
                                          [&](const char *t) { return e.source == QString::fromUtf8(t); });
        if (verbatim && e.translation != e.source)
            faults << QStringLiteral("changed: ") + e.source;
        if (placeholders(e.translation) != placeholders(e.source))
            faults << QStringLiteral("placeholders: ") + e.source;
        if (leading(e.translation) != leading(e.source) || trailing(e.translation) != trailing(e.source))
            faults << QStringLiteral("blanks: ") + e.source;
        if (e.translation.count(QLatin1Char('\n')) != e.source.count(QLatin1Char('\n')))
            faults << QStringLiteral("line breaks: ") + e.source;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n"))));
}

QTEST_MAIN(TstCatalogues)
#include "tst_catalogues.moc"
