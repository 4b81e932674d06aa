#pragma once
// The catalogues loaded at start: the tool's catalogue of the chosen
// language and, with it, Qt's own texts of that language so that file
// dialogs, folder choosers and standard buttons speak the same language.
// German is the default; the operator's choice is kept in the settings store.

#include <QString>
#include <QStringList>

class QCoreApplication;

struct TranslationResult {
    QString language;        // "de", "en", "fr" or "it"
    QString catalogue;       // the tool's catalogue loaded, else the first path tried
    QStringList tried;       // every path tried for the tool's catalogue, in order
    bool catalogueLoaded = false;
    QString qtCatalogue;     // Qt's catalogue tried (empty when not tried)
    bool qtLoaded = false;
};

// The languages the tool has catalogues for; the first is the default.
QStringList supportedLanguages();

// The name of a language in that language ("Deutsch", "English", ...).
QString languageDisplayName(const QString &language);

// The preference "Language" of the settings store; anything unknown or
// absent gives German.
QString preferredLanguage();
void setPreferredLanguage(const QString &language);

// Where the tool's catalogue qml_<language>.qm is looked for, in order: the
// folder "src" beside the executable (where a build tree has it), then the
// data folder of an installation relative to the executable, then the data
// folder of the configured prefix.
QStringList catalogueFolders(const QString &appDir);

// Loads qml_<language>.qm from the first of folders that has it and, when that
// succeeds, qtbase_<language> from qtDir; installs what loaded on app (the
// translators belong to app; those of an earlier call are removed) and logs
// each outcome. A missing Qt catalogue leaves the tool's texts in place.
TranslationResult installTranslations(QCoreApplication &app, const QStringList &folders, const QString &qtDir,
                                      const QString &language);

// The German catalogue from <appDir>/src, else the installed data folders.
TranslationResult installTranslations(QCoreApplication &app, const QString &appDir, const QString &qtDir);

// The language whose catalogue is installed now; German when none is.
QString currentLanguage();

// The manual of a language: Help.pdf in German, Help_en.pdf otherwise (the
// English manual serves French and Italian as well).
QString manualFileName(const QString &language);

// Qt's own catalogue folder as this Qt was built to find it.
QString qtTranslationsDir();
