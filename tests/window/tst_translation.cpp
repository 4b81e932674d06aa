// The catalogues loaded at start, by the same call the entry function makes:
// with the tool's catalogue come Qt's own texts of the language, so the file
// and folder choosers and standard buttons match the window; without Qt's
// catalogue the tool's texts stay translated; without the tool's catalogue
// nothing is translated. The tool's folder is KRV_APP_DIR when the test runs
// against an installed tree (catalogues in its data folder), else the build
// folder (catalogues in <appdir>/src).

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "translation.h"

class TestTranslation : public QObject
{
    Q_OBJECT

    static QString appDir()
    {
        const QString installed = qEnvironmentVariable("KRV_APP_DIR");
        return installed.isEmpty() ? QCoreApplication::applicationDirPath() : installed;
    }

    static QString buttonText(QDialogButtonBox *box, QDialogButtonBox::StandardButton which)
    {
        QPushButton *b = box->button(which);
        return b ? b->text().remove(QLatin1Char('&')) : QStringLiteral("<none>");
    }

    struct Seen {
        QString lookIn, fileName, accept, cancel, yes, no, tool;
    };

    static Seen seen(QFileDialog::FileMode mode = QFileDialog::ExistingFile)
    {
        Seen s;
        QFileDialog dialog(nullptr, QStringLiteral("x"), QDir::tempPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(mode);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (auto *l = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel")))
            s.lookIn = l->text();
        if (auto *l = dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel")))
            s.fileName = l->text().remove(QLatin1Char('&'));
        if (auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))) {
            s.accept = buttonText(box, QDialogButtonBox::Open);
            s.cancel = buttonText(box, QDialogButtonBox::Cancel);
        }
        QDialogButtonBox question(QDialogButtonBox::Yes | QDialogButtonBox::No);
        s.yes = buttonText(&question, QDialogButtonBox::Yes);
        s.no = buttonText(&question, QDialogButtonBox::No);
        s.tool = QCoreApplication::translate("MainWindow", "Open Document");
        return s;
    }

private slots:
    void cleanup()
    {
        // Deleting a translator takes it out of the application.
        qDeleteAll(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly));
    }

    void germanEverywhere()
    {
        const TranslationResult r = installTranslations(*qApp, appDir(), qtTranslationsDir());
        QVERIFY2(r.catalogueLoaded, qPrintable(r.tried.join(QLatin1Char(' '))));
        QVERIFY2(r.qtLoaded, qPrintable(r.qtCatalogue));
        // The build tree's own path first; an installed tree has its
        // catalogues in the data folder beside bin.
        const bool installed = !qEnvironmentVariableIsEmpty("KRV_APP_DIR");
        QCOMPARE(r.catalogue, installed ? QDir::cleanPath(appDir() + QStringLiteral("/../share/krv-user-tools/qml_de.qm"))
                                        : appDir() + QStringLiteral("/src/qml_de.qm"));
        QCOMPARE(r.tried.first(), appDir() + QStringLiteral("/src/qml_de.qm"));
        const Seen s = seen();
        QCOMPARE(s.tool, QStringLiteral("Dokument öffnen"));
        QCOMPARE(s.lookIn, QStringLiteral("Suchen in:"));
        QCOMPARE(s.fileName, QStringLiteral("Dateiname:"));
        QCOMPARE(s.accept, QStringLiteral("Öffnen"));
        QCOMPARE(s.cancel, QStringLiteral("Abbrechen"));
        QCOMPARE(s.yes, QStringLiteral("Ja"));
        QCOMPARE(s.no, QStringLiteral("Nein"));

        // The folder chooser the remote and export paths use.
        QFileDialog folder(nullptr, QStringLiteral("x"), QDir::tempPath());
        folder.setOption(QFileDialog::DontUseNativeDialog);
        folder.setFileMode(QFileDialog::Directory);
        auto *name = folder.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
        QVERIFY(name);
        QCOMPARE(name->text().remove(QLatin1Char('&')), QStringLiteral("Verzeichnis:"));
    }

    void chosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("de") << "de" << "Dokument öffnen" << "Abbrechen" << "Suchen in:";
        QTest::newRow("en") << "en" << "Open Document" << "Cancel" << "Look in:";
        QTest::newRow("fr") << "fr" << "Ouvrir un document" << "Annuler" << "Voir dans :";
        QTest::newRow("it") << "it" << "Apri documento" << "Annulla" << "Cerca in:";
    }

    // The tool's catalogue and Qt's own of the chosen language.
    void chosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, tool);
        QFETCH(QString, cancel);
        QFETCH(QString, lookIn);
        const TranslationResult r = installTranslations(*qApp, catalogueFolders(appDir()), qtTranslationsDir(), language);
        QVERIFY2(r.catalogueLoaded, qPrintable(r.tried.join(QLatin1Char(' '))));
        QVERIFY(r.catalogue.endsWith(QStringLiteral("/qml_%1.qm").arg(language)));
        QCOMPARE(currentLanguage(), language);
        const Seen s = seen();
        QCOMPARE(s.tool, tool);
        QCOMPARE(s.cancel, cancel);
        QCOMPARE(s.lookIn, lookIn);
    }

    // A second call replaces the catalogues of the first.
    void replacesEarlierLanguage()
    {
        installTranslations(*qApp, catalogueFolders(appDir()), qtTranslationsDir(), QStringLiteral("fr"));
        installTranslations(*qApp, catalogueFolders(appDir()), qtTranslationsDir(), QStringLiteral("de"));
        QCOMPARE(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
        const Seen s = seen();
        QCOMPARE(s.tool, QStringLiteral("Dokument öffnen"));
        QCOMPARE(s.cancel, QStringLiteral("Abbrechen"));
    }

    void withoutQtCatalogue()
    {
        QTemporaryDir empty;
        const TranslationResult r = installTranslations(*qApp, appDir(), empty.path());
        QVERIFY(r.catalogueLoaded);
        QVERIFY(!r.qtLoaded);
        const Seen s = seen();
        QCOMPARE(s.tool, QStringLiteral("Dokument öffnen"));
        QCOMPARE(s.lookIn, QStringLiteral("Look in:"));
        QCOMPARE(s.cancel, QStringLiteral("Cancel"));
    }

    void withoutToolCatalogue()
    {
        QTemporaryDir empty;
        const TranslationResult r = installTranslations(*qApp, empty.path(), qtTranslationsDir());
        QVERIFY(!r.catalogueLoaded);
        QCOMPARE(r.catalogue, empty.path() + QStringLiteral("/src/qml_de.qm"));
        QVERIFY(!r.qtLoaded);
        const Seen s = seen();
        QCOMPARE(s.tool, QStringLiteral("Open Document"));
        QCOMPARE(s.cancel, QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
