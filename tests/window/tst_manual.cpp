// The two built manuals as a reader finds them: the outline of chapters and
// sections (what the help tab's bookmark list shows), the words that each
// chapter has to carry on its own pages, and the pictures their sources name.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QtPdf/QPdfBookmarkModel>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

namespace {

// Both manual paths and the docs folder are fixed at build time by preprocessor macros; nothing
// here searches for them, so a wrong path shows up as a failed load in initTestCase with that path
// as the message.
const QString kManualDe = QStringLiteral(KRV_MANUAL_DE);
const QString kManualEn = QStringLiteral(KRV_MANUAL_EN);
const QString kDocsDir = QStringLiteral(KRV_DOCS_DIR);

// One bookmark of the outline, flattened into a list so that tests can search it with plain loops
// and std::find_if instead of walking the model.
struct OutlineEntry
{
    QString title;
    // Zero-based page index taken from the bookmark model's Page role; it indexes Manual::pages
    // directly, which sectionsUnderTheirChapter checks before using it.
    int page = -1;
    // Holds the title of the direct parent only, so an entry two levels deep names its section,
    // not its chapter.
    QString parent;  // empty for a chapter
};

// Every entry of the outline, depth first, with the chapter it sits in.
void collect(QAbstractItemModel &model, const QModelIndex &parent, const QString &parentTitle,
             QList<OutlineEntry> &out)
{
    // Each row is appended before its children are collected, giving pre-order: a chapter, then
    // all its sections, then the next chapter. chapters() and chapterText() depend on this to read
    // chapters in document order.
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        OutlineEntry e;
        // Simplified like the page text, so a bookmark title with a line break or doubled blanks
        // still compares equal to the expected strings.
        e.title = i.data(int(QPdfBookmarkModel::Role::Title)).toString().simplified();
        e.page = i.data(int(QPdfBookmarkModel::Role::Page)).toInt();
        e.parent = parentTitle;
        out.append(e);
        // Children get this entry's title as their parent, so only the top-level call, with an
        // empty parentTitle, produces chapters.
        collect(model, i, e.title, out);
    }
}

// A loaded manual: its outline and the text of every page with runs of white
// space made one blank, so that a phrase broken over two lines still matches.
struct Manual
{
    // A QObject, so a Manual cannot be copied; the test keeps two as members and hands them out by
    // reference through manual().
    QPdfDocument document;
    QList<OutlineEntry> outline;
    QStringList pages;

    bool load(const QString &path)
    {
        // On any load error nothing else is read, and outline and pages stay empty.
        if (document.load(path) != QPdfDocument::Error::None)
            return false;
        // The model lives only for this call; collect copies everything needed into OutlineEntry
        // values before it is destroyed.
        QPdfBookmarkModel model;
        model.setDocument(&document);
        collect(model, {}, QString(), outline);
        // One string per page in page order, so the list index is the same page index that
        // bookmarks carry.
        for (int p = 0; p < document.pageCount(); ++p)
            pages.append(document.getAllText(p).text().simplified());
        return true;
    }

    // Top-level entries in pre-order, which is the order the bookmark list shows and
    // chaptersInOrder compares against.
    QStringList chapters() const
    {
        QStringList titles;
        for (const OutlineEntry &e : outline)
            if (e.parent.isEmpty())
                titles.append(e.title);
        return titles;
    }

    // Text of the pages from the chapter's first page up to the next
    // chapter's first page (a chapter may end on the page the next begins).
    QString chapterText(const QString &chapter) const
    {
        // last starts at the final page, so the last chapter, which has no following chapter, runs
        // to the end of the document.
        int first = -1, last = pages.size() - 1;
        for (const OutlineEntry &e : outline) {
            if (!e.parent.isEmpty())
                continue;
            // Once the chapter has been found, the next top-level entry closes the range and its
            // page is included. Example: a chapter starting on page 4 with the next on page 7
            // yields pages 4 to 7, mid(4, 4).
            if (first >= 0) {
                last = e.page;
                break;
            }
            // With duplicate chapter titles the first one wins, since the range is closed by the
            // next chapter after it.
            if (e.title == chapter)
                first = e.page;
        }
        // An unknown chapter gives an empty string, which chapterCarries reports as "no chapter"
        // rather than as a missing phrase.
        if (first < 0)
            return {};
        // Pages are joined with a blank so the last word of one page does not run into the first
        // word of the next.
        return pages.mid(first, last - first + 1).join(QLatin1Char(' '));
    }

    // The whole document, for phrases that must appear nowhere at all.
    QString allText() const { return pages.join(QLatin1Char(' ')); }
};

} // namespace

// Both manuals are loaded once in initTestCase and every test reads them through manual(), so
// tests share those loaded documents and nothing is reloaded per row.
class TestManual : public QObject
{
    Q_OBJECT

    Manual m_de;
    Manual m_en;

    // Any language other than exactly "de" gets the English manual.
    const Manual &manual(const QString &language) const { return language == QLatin1String("de") ? m_de : m_en; }

private slots:
    void initTestCase()
    {
        // If either manual fails to load here, QtTest runs none of the test functions.
        QVERIFY2(m_de.load(kManualDe), qPrintable(kManualDe));
        QVERIFY2(m_en.load(kManualEn), qPrintable(kManualEn));
    }

    // The chapters in reading order, as the bookmark list shows them.
    void chaptersInOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("chapters");
        // The whole list is compared, so a chapter that is added, missing, renamed or moved fails
        // the row.
        QTest::newRow("German") << "de"
                                << QStringList{"Überblick", "Erste Schritte",
                                               "Reiter Konfiguration", "Einheiten und Umrechnungen",
                                               "Reiter Serie", "Reiter Status", "Reiter Hilfe",
                                               "Dateien des Programms", "Fehlersuche",
                                               "Installation und Deinstallation",
                                               "Ausprobieren mit dem Simulator", "Glossar"};
        QTest::newRow("English") << "en"
                                 << QStringList{"Overview", "Getting started",
                                                "The Configuration tab", "Units and conversions",
                                                "The Series tab", "The Status tab", "The Help tab",
                                                "The program's files", "Troubleshooting",
                                                "Installing and uninstalling",
                                                "Trying it with the simulator", "Glossary"};
    }
    void chaptersInOrder()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, chapters);
        QCOMPARE(manual(language).chapters(), chapters);
    }

    // Sections sit under their chapter, so a reader finds them there.
    void sectionsUnderTheirChapter_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("section");
        // Each row names a section that must be a direct child of the named chapter in the
        // outline.
        QTest::newRow("de uninstall") << "de" << "Installation und Deinstallation" << "Deinstallation";
        QTest::newRow("de package") << "de" << "Installation und Deinstallation" << "Installation aus dem Debian-Paket";
        QTest::newRow("de sources") << "de" << "Installation und Deinstallation" << "Installation aus den Quellen";
        QTest::newRow("de fields") << "de" << "Reiter Konfiguration" << "Die Felder im Einzelnen";
        QTest::newRow("de backup") << "de" << "Reiter Konfiguration" << "Sicherung und Wiederherstellung";
        QTest::newRow("de energies") << "de" << "Einheiten und Umrechnungen" << "Energien lesen";
        QTest::newRow("de pressure") << "de" << "Einheiten und Umrechnungen" << "Pressdruck";
        QTest::newRow("de version") << "de" << "Reiter Status" << "Die Version im Dateinamen";
        QTest::newRow("de failed update") << "de" << "Reiter Status" << "Nach einem fehlgeschlagenen oder unvollständigen Update";
        QTest::newRow("de simulator") << "de" << "Ausprobieren mit dem Simulator" << "Simulator starten";
        QTest::newRow("en uninstall") << "en" << "Installing and uninstalling" << "Uninstalling";
        QTest::newRow("en package") << "en" << "Installing and uninstalling" << "Installing the Debian package";
        QTest::newRow("en sources") << "en" << "Installing and uninstalling" << "Installing from the sources";
        QTest::newRow("en fields") << "en" << "The Configuration tab" << "Every field, its range and unit";
        QTest::newRow("en backup") << "en" << "The Configuration tab" << "Backup and restore";
        QTest::newRow("en energies") << "en" << "Units and conversions" << "Reading the energies";
        QTest::newRow("en pressure") << "en" << "Units and conversions" << "Pressure";
        QTest::newRow("en version") << "en" << "The Status tab" << "The version in the file name";
        QTest::newRow("en failed update") << "en" << "The Status tab" << "After a failed or partial update";
        QTest::newRow("en simulator") << "en" << "Trying it with the simulator" << "Starting the simulator";
    }
    void sectionsUnderTheirChapter()
    {
        QFETCH(QString, language);
        QFETCH(QString, chapter);
        QFETCH(QString, section);
        const Manual &m = manual(language);
        // Both title and parent must match, so a section of the same name under another chapter
        // does not count.
        const auto found = std::find_if(m.outline.cbegin(), m.outline.cend(), [&](const OutlineEntry &e) {
            return e.title == section && e.parent == chapter;
        });
        QVERIFY2(found != m.outline.cend(), qPrintable(section + " not under " + chapter));
        // The bookmark leads to the page that carries the section's title.
        QVERIFY(found->page >= 0 && found->page < m.pages.size());
        // The title must appear in that page's simplified text, so a bookmark pointing one page
        // off fails.
        QVERIFY2(m.pages.at(found->page).contains(section), qPrintable(section));
    }

    // What each chapter must tell the reader, found on that chapter's pages.
    void chapterCarries_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("phrase");
        const QString de = QStringLiteral("de"), en = QStringLiteral("en");
        // The comparison is case-sensitive: the German manual writes the placeholder as
        // "<Version>", the English one as "<version>".
        QTest::newRow("de install") << de << "Installation und Deinstallation" << "apt-get install ./krv-user-tools_<Version>_amd64.deb";
        QTest::newRow("de remove") << de << "Installation und Deinstallation" << "apt-get remove krv-user-tools";
        QTest::newRow("de sim package") << de << "Installation und Deinstallation" << "apt-get install ./krv-sim_<Version>_amd64.deb";
        QTest::newRow("de cmake") << de << "Installation und Deinstallation" << "cmake --install build";
        QTest::newRow("de no freeze") << de << "Erste Schritte" << "nach höchstens 5 Sekunden";
        QTest::newRow("de range column") << de << "Reiter Konfiguration" << "Bereich";
        QTest::newRow("de brightness") << de << "Reiter Konfiguration" << "0 bis 100 in Zehnerschritten";
        QTest::newRow("de press time") << de << "Reiter Konfiguration" << "1 bis 60";
        // The minus sign here is a distinct character from the ASCII hyphen, and contains() would
        // not match one with the other.
        QTest::newRow("de time zone") << de << "Reiter Konfiguration" << "−12 bis 14";
        // Numbers use the decimal comma in the German rows and the decimal point in the English
        // rows.
        QTest::newRow("de mJ factor") << de << "Einheiten und Umrechnungen" << "0,64516";
        QTest::newRow("de mft factor") << de << "Einheiten und Umrechnungen" << "0,4758";
        QTest::newRow("de kPa line") << de << "Einheiten und Umrechnungen" << "247,768";
        QTest::newRow("de version") << de << "Reiter Status" << "Version: 2.1.25";
        QTest::newRow("de success") << de << "Reiter Status" << "Update erfolgreich";
        QTest::newRow("de failed") << de << "Reiter Status" << "Update fehlgeschlagen";
        QTest::newRow("de unclear") << de << "Reiter Status" << "Update unklar";
        QTest::newRow("de image error") << de << "Reiter Status" << "Fehler bei Image";
        QTest::newRow("de stopped") << de << "Reiter Status" << "Update abgebrochen bei Image";
        QTest::newRow("de all three") << de << "Reiter Status" << "mit allen drei Dateien";
        QTest::newRow("de sim loopback") << de << "Ausprobieren mit dem Simulator" << "127.0.0.1";
        QTest::newRow("de sim root") << de << "Ausprobieren mit dem Simulator" << "sudo krv-sim";
        QTest::newRow("de glossary") << de << "Glossar" << "Messbereich";
        QTest::newRow("en install") << en << "Installing and uninstalling" << "apt-get install ./krv-user-tools_<version>_amd64.deb";
        QTest::newRow("en remove") << en << "Installing and uninstalling" << "apt-get remove krv-user-tools";
        QTest::newRow("en sim package") << en << "Installing and uninstalling" << "apt-get install ./krv-sim_<version>_amd64.deb";
        QTest::newRow("en cmake") << en << "Installing and uninstalling" << "cmake --install build";
        QTest::newRow("en no freeze") << en << "Getting started" << "after at most 5 seconds";
        QTest::newRow("en range column") << en << "The Configuration tab" << "Range";
        QTest::newRow("en brightness") << en << "The Configuration tab" << "0 to 100 in steps of 10";
        QTest::newRow("en press time") << en << "The Configuration tab" << "1 to 60";
        QTest::newRow("en time zone") << en << "The Configuration tab" << "−12 to 14";
        QTest::newRow("en mJ factor") << en << "Units and conversions" << "0.64516";
        QTest::newRow("en mft factor") << en << "Units and conversions" << "0.4758";
        QTest::newRow("en kPa line") << en << "Units and conversions" << "247.768";
        QTest::newRow("en version") << en << "The Status tab" << "Version: 2.1.25";
        QTest::newRow("en success") << en << "The Status tab" << "Update successful";
        QTest::newRow("en failed") << en << "The Status tab" << "Update failed";
        QTest::newRow("en unclear") << en << "The Status tab" << "Update unclear";
        // The English Status chapter must carry this German message word for word.
        QTest::newRow("en German texts") << en << "The Status tab" << "Update abgebrochen bei Image";
        QTest::newRow("en all three") << en << "The Status tab" << "with all three files";
        QTest::newRow("en sim loopback") << en << "Trying it with the simulator" << "127.0.0.1";
        QTest::newRow("en sim root") << en << "Trying it with the simulator" << "sudo krv-sim";
        QTest::newRow("en glossary") << en << "Glossary" << "Measuring range";
    }
    void chapterCarries()
    {
        QFETCH(QString, language);
        QFETCH(QString, chapter);
        QFETCH(QString, phrase);
        // Checking for empty text first tells a missing chapter apart from a missing phrase.
        const QString text = manual(language).chapterText(chapter);
        QVERIFY2(!text.isEmpty(), qPrintable("no chapter " + chapter));
        QVERIFY2(text.contains(phrase), qPrintable(phrase + " not in " + chapter));
    }

    // Advice the tool no longer bears out: a simulator on a port the tool
    // never uses, and a window that freezes while it waits.
    void staleAdviceGone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("phrase");
        // Each phrase is searched in the whole manual, not in one chapter.
        QTest::newRow("de free port") << "de" << "freien Port";
        QTest::newRow("de frozen") << "de" << "reagiert das Fenster nicht";
        QTest::newRow("en free port") << "en" << "free port";
        QTest::newRow("en frozen") << "en" << "does not react";
    }
    void staleAdviceGone()
    {
        QFETCH(QString, language);
        QFETCH(QString, phrase);
        // Case-insensitive, so the phrase fails the row at any capitalisation and on any page.
        QVERIFY2(!manual(language).allText().contains(phrase, Qt::CaseInsensitive), qPrintable(phrase));
    }

    // rst2pdf only logs a missing picture and leaves a hole in the page, so
    // every figure a source names has to be in the tree; the English manual
    // shows the English window.
    void figuresExist_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("folder");
        // German sources name pictures directly under images/, the English source directly under
        // images/en/.
        QTest::newRow("German") << "handbuch.rst" << "images/";
        QTest::newRow("English") << "manual_en.rst" << "images/en/";
    }
    void figuresExist()
    {
        QFETCH(QString, source);
        QFETCH(QString, folder);
        QFile file(QDir(kDocsDir).filePath(source));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        // Matches a whole line that is just ".. figure:: path" or ".. image:: path";
        // MultilineOption makes ^ and $ match at each line, and a blank after the path stops the
        // line from matching.
        static const QRegularExpression figure(QStringLiteral("^\\.\\. (?:figure|image):: (\\S+)$"),
                                               QRegularExpression::MultilineOption);
        int count = 0;
        for (auto it = figure.globalMatch(text); it.hasNext();) {
            const QString picture = it.next().captured(1);
            // The rest after the folder must hold no slash. Example: with folder "images/",
            // "images/en/a.png" leaves "en/a.png" and fails, so the German source cannot use an
            // English picture.
            QVERIFY2(picture.startsWith(folder) && !picture.mid(folder.size()).contains(QLatin1Char('/')),
                     qPrintable(picture));
            // The path is resolved against the docs folder, the same base the sources are read
            // from.
            QVERIFY2(QFile::exists(QDir(kDocsDir).filePath(picture)), qPrintable(picture));
            ++count;
        }
        // Each source must name exactly seven pictures; adding or removing a figure means changing
        // this count.
        QCOMPARE(count, 7);
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
