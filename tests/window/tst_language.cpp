// The language an operator chooses in the File menu: kept in the settings
// store, loaded at the next start with Qt's own texts of that language, and
// the manual of that language on the help tab.

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include "accesskeys.h"
#include "krvtestenv.h"
#include "translation.h"

namespace {

// The catalogues built into the window library, as the entry function would
// find them beside the executable.
const QStringList kBuiltCatalogues{QStringLiteral(":/lang")};

// What the entry function does at start: the preferred language's catalogue.
TranslationResult startInPreferredLanguage()
{
    return installTranslations(*qApp, kBuiltCatalogues, qtTranslationsDir(), preferredLanguage());
}

std::unique_ptr<MainWindow> makeWindow()
{
    auto w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    if (!krvtest::waitForStartup(*w))
        qWarning("start-up queries did not end");
    return w;
}

QMenu *languageMenu(MainWindow &w)
{
    return w.findChild<QMenu *>(QStringLiteral("menuLanguage"));
}

QString checkedLanguage(MainWindow &w)
{
    QMenu *menu = languageMenu(w);
    if (!menu)
        return QStringLiteral("<no menu>");
    QStringList checked;
    for (QAction *a : menu->actions())
        if (a->isChecked())
            checked << a->objectName().section(QLatin1Char('_'), 1);
    return checked.join(QLatin1Char(','));
}

// A one-page PDF whose title tells which manual the viewer opened.
bool writeStandInManual(const QString &path, const QString &title)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    painter.drawText(QPointF(100, 100), title);
    return painter.end();
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        qDeleteAll(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly));
    }

    void storedPreference_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("language");
        QTest::newRow("absent") << QVariant() << "de";
        QTest::newRow("de") << QVariant("de") << "de";
        QTest::newRow("en") << QVariant("en") << "en";
        QTest::newRow("fr") << QVariant("fr") << "fr";
        QTest::newRow("it") << QVariant("it") << "it";
        QTest::newRow("unknown") << QVariant("es") << "de";
        QTest::newRow("upper case") << QVariant("EN") << "de";
    }

    // The preference "Language" decides the catalogue loaded at start.
    void storedPreference()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, language);
        krvtest::IsolatedSettings settings;
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("Language"), stored);
        QCOMPARE(preferredLanguage(), language);
        const TranslationResult r = startInPreferredLanguage();
        QVERIFY2(r.catalogueLoaded, qPrintable(r.tried.join(QLatin1Char(' '))));
        QCOMPARE(r.catalogue, QStringLiteral(":/lang/qml_%1.qm").arg(language));
        QCOMPARE(currentLanguage(), language);
    }

    // German first, then English, French and back to German through the
    // menu, each taking effect at the next start.
    void switchThroughTheMenu()
    {
        krvtest::IsolatedSettings settings;
        struct Step {
            const char *choose;     // entry chosen in the running window
            const char *message;    // what its status bar says then
            const char *language;   // catalogue at the next start
            const char *tab0, *tab3, *fileMenu, *bookmarks, *languageMenuTitle;
        };
        const Step steps[] = {
            {"en", "Sprache English wird beim nächsten Start geladen.", "en", "Configuration", "Help", "File",
             "Bookmarks", "Language"},
            {"fr", "Language Français will be loaded at the next start.", "fr", "Configuration", "Aide", "Fichier",
             "Signets", "Langue"},
            {"de", "La langue Deutsch sera chargée au prochain démarrage.", "de", "Konfiguration", "Hilfe", "Datei",
             "Lesezeichen", "Sprache"},
        };

        startInPreferredLanguage();
        auto w = makeWindow();
        QCOMPARE(checkedLanguage(*w), QStringLiteral("de"));
        QCOMPARE(krv::withoutAccessKey(languageMenu(*w)->title()), QStringLiteral("Sprache"));
        QCOMPARE(languageMenu(*w)->actions().size(), 4);
        for (const Step &step : steps) {
            auto *entry = w->findChild<QAction *>(QStringLiteral("actionLanguage_") + QLatin1String(step.choose));
            QVERIFY(entry);
            entry->trigger();
            QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QLatin1String(step.choose));
            QCOMPARE(w->statusBar()->currentMessage(), QString::fromUtf8(step.message));
            QCOMPARE(checkedLanguage(*w), QLatin1String(step.choose));

            // Restart.
            w.reset();
            const TranslationResult r = startInPreferredLanguage();
            QCOMPARE(r.language, QLatin1String(step.language));
            w = makeWindow();
            auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            auto *helpTabs = w->findChild<QTabWidget *>(QStringLiteral("tabWidget_help"));
            QVERIFY(tabs && helpTabs);
            QCOMPARE(krv::withoutAccessKey(tabs->tabText(0)), QString::fromUtf8(step.tab0));
            QCOMPARE(krv::withoutAccessKey(tabs->tabText(3)), QString::fromUtf8(step.tab3));
            QCOMPARE(krv::withoutAccessKey(w->menuBar()->actions().first()->text()), QString::fromUtf8(step.fileMenu));
            QCOMPARE(helpTabs->tabText(0), QString::fromUtf8(step.bookmarks));
            QCOMPARE(krv::withoutAccessKey(languageMenu(*w)->title()), QString::fromUtf8(step.languageMenuTitle));
            QCOMPARE(checkedLanguage(*w), QLatin1String(step.language));
        }
    }

    // Choosing the language already running only marks it.
    void chooseRunningLanguage()
    {
        krvtest::IsolatedSettings settings;
        QSettings().setValue(QStringLiteral("Language"), QStringLiteral("it"));
        startInPreferredLanguage();
        auto w = makeWindow();
        w->statusBar()->showMessage(QStringLiteral("before"));
        w->findChild<QAction *>(QStringLiteral("actionLanguage_it"))->trigger();
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("before"));
        w->findChild<QAction *>(QStringLiteral("actionLanguage_en"))->trigger();
        w->findChild<QAction *>(QStringLiteral("actionLanguage_it"))->trigger();
        QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("it"));
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Lingua: Italiano"));
    }

    void manualOfLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("englishManual");
        QTest::addColumn<QString>("shown");
        QTest::newRow("de") << "de" << true << "Handbuch";
        QTest::newRow("en") << "en" << true << "Manual";
        QTest::newRow("fr reads English") << "fr" << true << "Manual";
        QTest::newRow("it reads English") << "it" << true << "Manual";
        QTest::newRow("en without English manual") << "en" << false << "Handbuch";
    }

    // The help tab opens Help.pdf in German and Help_en.pdf otherwise.
    void manualOfLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, englishManual);
        QFETCH(QString, shown);

        QTemporaryDir folder;
        QVERIFY(writeStandInManual(folder.filePath(QStringLiteral("Help.pdf")), QStringLiteral("Handbuch")));
        if (englishManual)
            QVERIFY(writeStandInManual(folder.filePath(QStringLiteral("Help_en.pdf")), QStringLiteral("Manual")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));

        krvtest::IsolatedSettings settings;
        QSettings().setValue(QStringLiteral("Language"), language);
        startInPreferredLanguage();
        auto w = makeWindow();
        // The manual is read when the help tab is first shown.
        w->findChild<QTabWidget *>(QStringLiteral("tabWidget"))
            ->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("tab_help")));
        QDir::setCurrent(before);
        QPdfDocument *doc = w->findChild<QPdfView *>(QStringLiteral("pdfView"))->document();
        QVERIFY(doc);
        const QString title = doc->metaData(QPdfDocument::MetaDataField::Title).toString();
        if (englishManual || language == QLatin1String("de"))
            QCOMPARE(title, shown);
        else   // the German stand-in, unless the build's own English manual is found first
            QVERIFY2(title == shown || title.contains(QStringLiteral("Manual")), qPrintable(title));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
