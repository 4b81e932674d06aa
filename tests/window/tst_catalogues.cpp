// The four catalogues built into the window library: what a user reads with
// each of them installed, the CSV rendered under a catalogue, and the
// catalogue files themselves (placeholders, blanks, file names).

#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <memory>

#include <QMenuBar>
#include <QKeySequence>
#include <QRegularExpression>
#include "accesskeys.h"
#include "krvtestenv.h"
#include "seriesexport.h"

namespace {

// Installs one catalogue from the resources for the lifetime of the object.
class Catalogue
{
public:
    // Loads the compiled catalogue for a language code from the resources, e.g. "de" gives
    // ":/lang/qml_de.qm", and installs it only when loading worked, so a failed load leaves the
    // running catalogues as they were and the test sees the failure through loaded().
    explicit Catalogue(const QString &code)
    {
        m_ok = m_translator.load(QStringLiteral(":/lang/qml_%1.qm").arg(code));
        if (m_ok)
            QCoreApplication::installTranslator(&m_translator);
    }
    // Removal also runs when nothing was installed; Qt then finds no such translator and changes
    // nothing, so every test can let the object go out of scope without checking loaded() first.
    ~Catalogue() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded() const { return m_ok; }

private:
    QTranslator m_translator;
    // Stays false unless the load succeeded; every test checks it first, so a missing resource
    // fails the test instead of silently comparing against untranslated sources.
    bool m_ok = false;
};

// Looks a text up in the "MainWindow" context of the installed catalogues, the context the
// window's texts are compared under here; with no entry the source itself comes back. With n of -1
// no plural form is chosen; with n of 0 or more the plural form for n is taken and %n replaced,
// e.g. 4 gives "4 zuletzt geöffnete Dateien".
QString shown(const char *source, int n = -1)
{
    return QCoreApplication::translate("MainWindow", source, nullptr, n);
}

// The four languages shipped; the verbatim check and the catalogue file check loop over all of
// them.
const char *const kCodes[] = {"de", "en", "fr", "it"};

// Texts that become parts of file names or are date/time formats: a change
// with the language would change where and how files are written.
const char *const kVerbatim[] = {"yyyyMMdd_hhmmss", "yyyy_MM_dd-hh_mm_ss-", "yyyy/MM/dd", "hh:mm:ss", "/series_",
                                 ".csv", "/config_", ".jsn", "/vaskKRV_Series_", ".txt",
                                 "QWidget{ background-color: rgb(210,220,220)}"};

// Texts a catalogue may join to what follows them without a blank: its
// translation brings the blank the source lacks.
const char *const kGlued[] = {"Config von", "Firmware von"};

// English and misspelt words that once showed in the German window.
const char *const kNotGerman[] = {"Bookmarks", "Pages", "Search Results", "Page ", "Image Files", "recent file",
                                  "Save File", "Config von", "Firmware von/", "serie len", "ready", "ping ok",
                                  "Remote- Order", "Keyboad", "Keine Firmware -Datei", "auf des KRV",
                                  "nutze Datei speichern", "Quit the application", "Show information",
                                  "Show Qt license", "Mouse", "OPCODE ERROR"};

// Every text a widget, an action or a menu of the window shows.
QStringList textsOf(QWidget &window)
{
    // Each entry reads "objectName: text", so a failure message names the widget or action that
    // showed the word.
    QStringList out;
    // Empty texts are skipped, so tooltips, status tips and other fields that were never set add
    // no entries.
    const auto add = [&out](const QObject *o, const QString &text) {
        if (!text.isEmpty())   // read as shown, without access key marks
            out << o->objectName() + QStringLiteral(": ") + krv::withoutAccessKey(text);
    };
    // findChildren searches the whole tree but leaves out the window itself, so it is added by
    // hand for its own tips and actions.
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    widgets << &window;
    for (QWidget *w : std::as_const(widgets)) {
        add(w, w->toolTip());
        add(w, w->statusTip());
        add(w, w->whatsThis());
        if (auto *l = qobject_cast<QLabel *>(w))
            add(w, l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(w, b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            add(w, g->title());
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, c->itemText(i));
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(w, t->tabText(i));
                add(w, t->tabToolTip(i));
            }
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            add(w, e->text());
            add(w, e->placeholderText());
        }
        if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            add(w, e->toPlainText());
            add(w, e->placeholderText());
        }
        if (auto *e = qobject_cast<QTextEdit *>(w))
            add(w, e->toPlainText());
        if (auto *m = qobject_cast<QMenu *>(w))
            add(w, m->title());
        if (auto *s = qobject_cast<QStatusBar *>(w))
            add(w, s->currentMessage());
        // Actions attached to a widget, such as a menu's entries, read with their tooltips and
        // status tips.
        for (QAction *a : w->actions()) {
            add(a, a->text());
            add(a, a->toolTip());
            add(a, a->statusTip());
        }
    }
    // Also every action owned by the window that no widget shows; one already seen above is listed
    // again, which notGerman later folds together.
    for (QAction *a : window.findChildren<QAction *>()) {
        add(a, a->text());
        add(a, a->toolTip());
    }
    return out;
}

// Keeps each entry whose shown part contains one of the listed words as a plain substring, e.g.
// "label: Page 3" is kept because it holds "Page ".
QStringList notGerman(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts) {
        // Every entry from textsOf starts with "name: ", so the text after the first ": " is what
        // the user reads; callers that build an entry by hand add such a prefix too.
        const QString shownText = t.mid(t.indexOf(QLatin1String(": ")) + 2);  // without the object's name
        for (const char *word : kNotGerman)
            if (shownText.contains(QString::fromUtf8(word)))
                out << t;
    }
    // An entry containing several listed words was appended once per word; it is reported only
    // once.
    out.removeDuplicates();
    return out;
}

// One message of a .ts catalogue; unfinished mirrors the translation's type="unfinished"
// attribute.
struct Entry {
    QString context, source, translation;
    bool unfinished = false;
};

// Reads a .ts catalogue with a streaming parser, keeping for each message its context, source and
// translation; an unreadable file yields an empty list.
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
        // The name element inside a context sets the context for the messages that follow; each
        // message element starts a fresh Entry under it.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            e = Entry{context, {}, {}, false};
        else if (xml.name() == QLatin1String("source"))
            e.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // Plural entries hold their forms in <numerusform> children.
            e.unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // Text written directly inside the translation element, gathered apart from the text
            // of child elements.
            QString direct;
            // Reads until the end of this translation element; plural forms in child elements are
            // joined one after another into the translation, while loose text, including the
            // blanks between those children, goes into direct.
            while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                if (xml.isCharacters())
                    direct += xml.text();
                else if (xml.isStartElement())
                    e.translation += xml.readElementText();
                // Stops at the end of input so a truncated file cannot keep the loop running.
                if (xml.atEnd())
                    break;
            }
            // A plain translation has no children and takes its direct text; whitespace between
            // plural forms is ignored because the trimmed text is empty. A translation holding
            // only blanks therefore stays empty.
            if (e.translation.isEmpty() && !direct.trimmed().isEmpty())
                e.translation = direct;
            // The entry is stored when its translation ends, so messages without a translation
            // element are never listed.
            out.append(e);
        }
    }
    // Any XML error discards all entries, and the catalogue test then fails with the file's path.
    return xml.hasError() ? QList<Entry>() : out;
}

// Placeholders of a text, sorted and without repeats, so a translation may reorder them: "%2 of
// %1" and "%1 of %2" both give ["%1", "%2"].
QStringList placeholders(const QString &text)
{
    QStringList out;
    // Matches %n and numbered placeholders only; a printf-style %d is not counted.
    static const QRegularExpression re(QStringLiteral("%(n|\\d+)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    out.sort();
    // Plural forms are joined by readTs, so a two-form "%n file" translation holds %n twice and
    // still equals a source with one %n.
    out.removeDuplicates();  // each plural form of a text has the placeholder once
    return out;
}

// The run of whitespace at the start or end of a text, found by what removing it takes away: "  ab
// " gives "  " leading and " " trailing; a text of blanks only gives all of it for both.
QString leading(const QString &t) { return t.left(t.size() - QString(t).remove(QRegularExpression("^\\s+")).size()); }
QString trailing(const QString &t) { return t.right(t.size() - QString(t).remove(QRegularExpression("\\s+$")).size()); }

} // namespace

// Each slot ending in _data supplies the rows its namesake test runs once per row.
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
    void germanWindow();
    void germanFirmwareDialogs_data();
    void germanFirmwareDialogs();
    void windowTextsThroughCatalogue();
    void accessKeysInEveryLanguage_data();
    void accessKeysInEveryLanguage();
};

void TstCatalogues::shownText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    // A row's n defaults to -1, meaning no plural count; the tag names the language and what the
    // row shows.
    auto row = [](const char *tag, const char *code, const char *source, const QString &expected, int n = -1) {
        QTest::newRow(tag) << QString::fromLatin1(code) << QString::fromUtf8(source) << n << expected;
    };
    // German: a handful of replaced texts, everything else as the source.
    row("de replaced: directory chooser", "de", "Choose Directory", QStringLiteral("Verzeichnis auswählen"));
    // The source holds two blanks; the German catalogue collapses them to one.
    row("de replaced: series count item", "de", "5  pro Serie", QStringLiteral("5 pro Serie"));
    row("de replaced: deviation", "de", "St.Abw.", QStringLiteral("Std.Abw."));
    row("de replaced: remote hint", "de", "Remote Verbindung",
        QStringLiteral("Bei einer Verbindung kann das vask KRV Seriendaten im Ordner 'Serie' ablegen und als Text in "
                       "den Remote-Ordner speichern."));
    row("de replaced: firmware flashing", "de", "Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...",
        QStringLiteral("Update komplett, vask KRV wird geflasht und neu gestartet. Bitte warten..."));
    row("de unchanged: tab caption", "de", "Konfiguration", QStringLiteral("Konfiguration"));
    // German: what was English or misspelt in the German window.
    row("de firmware stage done", "de", "File Übertragung %d komplett", QStringLiteral("Datei Übertragung %d komplett"));
    row("de search tab", "de", "Search Results", QStringLiteral("Suchergebnisse"));
    row("de hit label", "de", "Page %1: ", QStringLiteral("Seite %1: "));
    row("de firmware filter", "de", "Image Files (fw1*.bin)", QStringLiteral("Image-Dateien (fw1*.bin)"));
    // The same plural source read with n of 1 and 4 must give the singular and plural German
    // forms.
    row("de recent files, one", "de", "%n recent files", QStringLiteral("1 zuletzt geöffnete Datei"), 1);
    row("de recent files, four", "de", "%n recent files", QStringLiteral("4 zuletzt geöffnete Dateien"), 4);
    row("de series saved", "de", "Save File %1 written", QStringLiteral("Datei %1 gespeichert"));
    // A glued text gains the trailing blank its source lacks, so what follows it is not run on.
    row("de configuration from", "de", "Config von", QStringLiteral("Konfiguration von "));
    row("de firmware from", "de", "Firmware von", QStringLiteral("Firmware von "));
    row("de ping", "de", ".ping ok.", QStringLiteral("Verbindung geprüft: vask KRV antwortet."));
    row("de checksum failure", "de", "Kein Firmware File gefunden",
        QStringLiteral("Firmware-Datei fehlerhaft: Prüfsumme oder Größe stimmt nicht."));
    row("de saved hint", "de", "Über Netzwerk empfangen, nutze Datei speichern als..",
        QStringLiteral("Über Netzwerk empfangen, zum Sichern als Datei speichern."));
    row("de instrument greets", "de", "vask KRV meldet sich: %1", QStringLiteral("vask KRV meldet sich: %1"));
    row("de update outcome", "de", "Update erfolgreich: vask KRV meldet Version %1.",
        QStringLiteral("Update erfolgreich: vask KRV meldet Version %1."));
    // English.
    row("en tab caption", "en", "Konfiguration", QStringLiteral("Configuration"));
    row("en series counter", "en", "von", QStringLiteral("of"));   // "Series 1 of 12", as the chart says
    row("en open series", "en", "Serien mit Datei öffnen", QStringLiteral("Open series from file"));
    row("en serial number head", "en", "Serien Nr KRV", QStringLiteral("Series no KRV"));
    row("en directory chooser", "en", "Choose Directory", QStringLiteral("Choose directory"));
    row("en about title", "en", "About KRV_User Tool", QStringLiteral("About vask KRV_User Tool"));
    row("en firmware check failed", "en", "Kein Firmware File gefunden",
        QStringLiteral("Firmware file faulty: checksum or size does not match."));
    row("en recent files, one", "en", "%n recent files", QStringLiteral("1 recent file"), 1);
    row("en recent files, three", "en", "%n recent files", QStringLiteral("3 recent files"), 3);
    row("en series saved", "en", "Save File %1 written", QStringLiteral("File %1 saved"));
    row("en announced series", "en", "Serie angekündigt: %1 Bytes", QStringLiteral("Series announced: %1 bytes"));
    row("en update mixed", "en",
        "Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update "
        "wiederholen.",
        QStringLiteral("Update cancelled at image %1. The device may now hold a mix of old and new images, please "
                       "repeat the update."));
    row("fr recent files, two", "fr", "%n recent files", QStringLiteral("2 fichiers récents"), 2);
    row("it cancel", "it", "Abbrechen", QStringLiteral("Annulla"));
    row("en firmware set incomplete", "en", "Update Files müssen erst geladen werden.",
        QStringLiteral("Update files must be downloaded first."));
    row("en firmware transfer failed", "en", "Fehler bei Übertragung, bitte wiederholen.",
        QStringLiteral("Error during transfer, please repeat."));
}

void TstCatalogues::shownText()
{
    QFETCH(QString, code);
    QFETCH(QString, source);
    QFETCH(int, n);
    QFETCH(QString, expected);

    Catalogue catalogue(code);
    QVERIFY(catalogue.loaded());
    // translate takes the source as UTF-8 bytes; the array lives until the comparison, so the
    // pointer stays valid.
    const QByteArray src = source.toUtf8();
    QCOMPARE(shown(src.constData(), n), expected);
}

void TstCatalogues::frenchAndItalianTranslate_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    // Two languages times three sources give six rows, tagged e.g. "fr Serien als .csv Datei
    // speichern".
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
    // A missing translation returns the German source, which the second check catches; an empty or
    // blank one is caught by the first.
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
        // The expected name is this date and time written as yyyyMMdd_hhmmss between "/series_"
        // and ".csv", so the file name stays the same whatever catalogue is installed.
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
    // A zeroed block gives an empty series, and nbSeries of 1 asks for one series in the output.
    auto block = std::make_unique<sSerieBlock>();
    std::memset(block.get(), 0, sizeof(sSerieBlock));
    block->nbSeries = 1;
    const QList<QByteArray> lines = krv::seriesCsv(*block, krv::SeriesExportInfo()).split('\n');
    QVERIFY(lines.size() > 5);
    // Both prefixes are compared as one joined string so a mismatch shows head and deviation side
    // by side.
    QCOMPARE(lines.at(0).left(head.size()) + " | " + lines.at(5).left(deviation.size()), head + " | " + deviation);
}

void TstCatalogues::catalogueFiles_data()
{
    QTest::addColumn<QString>("code");
    for (const char *code : kCodes)
        QTest::newRow(code) << QString::fromLatin1(code);
}

// Every translation keeps the source's placeholders, surrounding blanks and
// line breaks (a text glued to a name gains the blank it lacks); file-name
// parts stay as they are; English, French and Italian leave nothing
// untranslated.
void TstCatalogues::catalogueFiles()
{
    QFETCH(QString, code);

    // The .ts sources are found relative to the test data folder, two levels up and then in lang.
    const QString path = QDir(QStringLiteral(KRV_TESTDATA)).absoluteFilePath(QStringLiteral("../../lang/qml_%1.ts").arg(code));
    const QList<Entry> entries = readTs(path);
    QVERIFY2(!entries.isEmpty(), qPrintable(path));

    QStringList faults;
    for (const Entry &e : entries) {
        // A glued source must end its translation in exactly one blank.
        const bool glued = std::any_of(std::begin(kGlued), std::end(kGlued),
                                       [&](const char *t) { return e.source == QString::fromUtf8(t); });
        // German is exempt from the untranslated check, since its sources are German already and
        // an empty entry falls back to them.
        if (code != QLatin1String("de") && (e.translation.isEmpty() || e.unfinished))
            faults << QStringLiteral("untranslated: ") + e.source;
        // Nothing else can be checked on an empty translation, so such an entry is skipped after
        // the untranslated check.
        if (e.translation.isEmpty())
            continue;
        const bool verbatim = std::any_of(std::begin(kVerbatim), std::end(kVerbatim),
                                          [&](const char *t) { return e.source == QString::fromUtf8(t); });
        if (verbatim && e.translation != e.source)
            faults << QStringLiteral("changed: ") + e.source;
        if (placeholders(e.translation) != placeholders(e.source))
            faults << QStringLiteral("placeholders: ") + e.source;
        // Leading blanks must match the source; trailing blanks must match too, except for glued
        // texts, whose translation must end in a single blank: "Config von" may become
        // "Konfiguration von ".
        if (leading(e.translation) != leading(e.source)
            || trailing(e.translation) != (glued ? QStringLiteral(" ") : trailing(e.source)))
            faults << QStringLiteral("blanks: ") + e.source;
        // Only the number of line breaks is compared, not where they stand.
        if (e.translation.count(QLatin1Char('\n')) != e.source.count(QLatin1Char('\n')))
            faults << QStringLiteral("line breaks: ") + e.source;
    }
    // Every fault of the catalogue is gathered first and reported together, one per line.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n"))));
}

// The German window as an operator sees it at start and after opening a
// configuration file: no English word, no slip from the list above.
void TstCatalogues::germanWindow()
{
    Catalogue catalogue(QStringLiteral("de"));
    QVERIFY(catalogue.loaded());
    krvtest::IsolatedSettings settings;
    // The device port has nobody listening, so start-up queries fail rather than wait on an
    // instrument.
    MainWindow w(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    QVERIFY(krvtest::waitForStartup(w));

    QStringList found = notGerman(textsOf(w));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    auto *helpTabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget_help"));
    QVERIFY(helpTabs);
    // The three help tabs joined with "|" so one comparison shows all captions.
    QCOMPARE(helpTabs->tabText(0) + QLatin1Char('|') + helpTabs->tabText(1) + QLatin1Char('|') + helpTabs->tabText(2),
             QStringLiteral("Lesezeichen|Seiten|Suchergebnisse"));

    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    tabs->setCurrentWidget(w.findChild<QWidget *>(QStringLiteral("tab_conf")));
    // A copy: opening a configuration writes a backup beside it.
    const QString config = settings.path() + QStringLiteral("/full.jsn");
    // The fixture is copied into the temporary settings folder and opened from there, so the
    // backup lands in the temporary folder and not beside the shared test data.
    QVERIFY(QFile::copy(QStringLiteral(KRV_TESTDATA "/config/full.jsn"), config));
    QVERIFY(w.openFile(config));
    // Eighteen characters are "Konfiguration von " with its glued blank, so a missing blank fails
    // here too.
    QCOMPARE(w.statusBar()->currentMessage().left(18), QStringLiteral("Konfiguration von "));
    // After one opened file the recent files action shows the German singular plural form with the
    // count 1.
    QCOMPARE(krv::withoutAccessKey(w.findChild<QAction *>(QStringLiteral("actionRecent"))->text()), QStringLiteral("1 zuletzt geöffnete Datei"));
    found = notGerman(textsOf(w));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));

    // The About box.
    QString about;
    // Armed before the trigger: the About box runs its own modal loop, and the callback reads it
    // and closes it so the trigger returns.
    krvtest::onNextModal([&](QWidget *box) {
        if (auto *m = qobject_cast<QMessageBox *>(box))
            about = m->windowTitle() + QLatin1Char('|') + m->text();
        box->close();
    });
    w.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QVERIFY(about.startsWith(QStringLiteral("Über das vask KRV-User-Tool|Das 'PC Nutzer Tool' dient")));
    QVERIFY2(about.contains(QStringLiteral("auf das vask KRV zurückübertragen")), qPrintable(about));
    // The "about: " prefix gives the entry the name part notGerman strips off.
    found = notGerman({QStringLiteral("about: ") + about});
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TstCatalogues::germanFirmwareDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("filter");
    // Each of the three image buttons opens a chooser filtered to its own image family.
    QTest::newRow("fw1") << "pushButtonFw1" << "Image-Dateien (fw1*.bin)";
    QTest::newRow("fw2") << "pushButtonFw2" << "Image-Dateien (fw2*.bin)";
    QTest::newRow("lvg") << "pushButtonLvgl" << "Image-Dateien (lvg*.bin)";
}

// The filters of the dialogs that choose the firmware images.
void TstCatalogues::germanFirmwareDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, filter);
    Catalogue catalogue(QStringLiteral("de"));
    QVERIFY(catalogue.loaded());
    krvtest::IsolatedSettings settings;
    MainWindow w(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    QVERIFY(krvtest::waitForStartup(w));
    auto *b = w.findChild<QAbstractButton *>(button);
    QVERIFY(b);
    QStringList filters;
    QString caption;
    // The chooser is read and then rejected, so the click that opened it returns without a file.
    krvtest::onNextModal([&](QWidget *dialog) {
        if (auto *fd = qobject_cast<QFileDialog *>(dialog)) {
            filters = fd->nameFilters();
            caption = fd->windowTitle();
        }
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
        else
            dialog->close();
    });
    // Returns only after the armed callback has closed the dialog; if no dialog opens within the
    // wait, caption and filters stay empty and the comparisons fail.
    b->click();
    QCOMPARE(caption, QStringLiteral("Firmware-Image öffnen"));
    // Exactly one filter is expected, in German.
    QCOMPARE(filters, QStringList{filter});
}

// Every text the window's code puts on screen goes through the catalogue:
// a call that sets a literal with a word in it, not wrapped in tr(), shows
// German in every language.
void TstCatalogues::windowTextsThroughCatalogue()
{
    // Scans the window's own source files rather than running the window.
    const QDir src(QStringLiteral(KRV_TESTDATA "/../../src/window"));
    const QStringList files = src.entryList({QStringLiteral("*.cpp")}, QDir::Files);
    // A wrong folder would find no files and pass with nothing checked; the lower bound fails such
    // a run.
    QVERIFY(files.size() >= 8);
    // Group 2 captures the contents of a string literal passed directly to one of these calls,
    // optionally inside QStringLiteral, QLatin1String, QString::fromUtf8 or QString(); a literal
    // inside tr() is not matched because tr( is not among the allowed wrappers. setText("Fertig")
    // is found, setText(tr("Fertig")) is not.
    static const QRegularExpression literalSet(
        QStringLiteral("\\b(setText|setPlainText|showMessage|append|setInformativeText|setWindowTitle|addButton|"
                       "setPlaceholderText|setToolTip)\\(\\s*(?:QStringLiteral\\(|QLatin1String\\(|QString::fromUtf8\\(|"
                       "QString\\()?\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
    // Any letter in any script; a literal of digits or punctuation only, such as ":", passes.
    static const QRegularExpression word(QStringLiteral("\\p{L}"));
    QStringList found;
    for (const QString &name : files) {
        QFile f(src.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Lines are matched one at a time, and each hit is reported as file, line number and the
        // trimmed line.
        for (int i = 0; i < lines.size(); ++i) {
            auto it = literalSet.globalMatch(lines.at(i));
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                if (m.captured(2).contains(word))
                    found << QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(lines.at(i).trimmed());
            }
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TstCatalogues::accessKeysInEveryLanguage_data()
{
    QTest::addColumn<QString>("code");
    for (const char *code : {"de", "en", "fr", "it"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

// The menu bar's menus and the four tabs answer Alt and a letter of their
// caption in each language; no two share one, and the caption reads as the
// catalogue has it.
void TstCatalogues::accessKeysInEveryLanguage()
{
    QFETCH(QString, code);
    Catalogue catalogue(code);
    QVERIFY(catalogue.loaded());
    krvtest::IsolatedSettings settings;
    MainWindow w(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    QVERIFY(krvtest::waitForStartup(w));

    // mnemonic gives the Alt plus letter marked in a caption; a caption without a mark yields an
    // empty key.
    const auto keyOf = [](const QString &caption) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        return key.isEmpty() ? QString() : key.toString();
    };
    QStringList captions;
    QList<QAction *> menus = w.menuBar()->actions();
    for (QAction *a : std::as_const(menus))
        captions << a->text();
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    // Six captions in all, the menu bar's menus followed by the tab captions.
    QCOMPARE(captions.size(), 6);
    QStringList keys;
    for (const QString &c : std::as_const(captions)) {
        const QString key = keyOf(c);
        QVERIFY2(!key.isEmpty(), qPrintable(c));
        // A key may be used by only one menu or tab across the whole set.
        QVERIFY2(!keys.contains(key), qPrintable(c + QStringLiteral(" shares ") + key));
        keys << key;
    }
    // With marks stripped, captions must read exactly as the catalogue translates their sources.
    QCOMPARE(krv::withoutAccessKey(tabs->tabText(0)), shown("Konfiguration"));
    QCOMPARE(krv::withoutAccessKey(tabs->tabText(1)), shown("Serie"));
    QCOMPARE(krv::withoutAccessKey(menus.first()->text()), shown("Datei"));

    // Inside each menu every entry needs its own key, distinct within that menu only; separators
    // carry no text and are skipped.
    for (QAction *a : std::as_const(menus)) {
        QStringList entryKeys;
        for (QAction *e : a->menu()->actions()) {
            if (e->isSeparator())
                continue;
            const QString key = keyOf(e->text());
            QVERIFY2(!key.isEmpty() && !entryKeys.contains(key), qPrintable(e->text()));
            entryKeys << key;
        }
    }
}

// Creates the application object, runs every slot and its data rows, and returns the failure
// count.
QTEST_MAIN(TstCatalogues)
#include "tst_catalogues.moc"
