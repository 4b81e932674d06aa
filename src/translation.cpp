/*
 * Chooses, stores and installs the translations. installTranslations first removes any translators
 * of an earlier call, then loads qml_<language>.qm from the first folder where it loads, and only
 * then tries Qt's qtbase catalogue of the same language from qtDir. The file-scope g_tool, g_qt
 * and g_language record what is installed, so currentLanguage and the next call see it. Any
 * language code outside supportedLanguages falls back to the first, "de", whether it is stored in
 * settings or passed to the install.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

#ifndef KRV_HELP_DATADIR
// An empty value makes catalogueFolders leave that folder out.
#define KRV_HELP_DATADIR ""
#endif
#ifndef KRV_HELP_RELDIR
#define KRV_HELP_RELDIR ""
#endif

namespace {
const QString kLanguageKey = QStringLiteral("Language");

// The translators of the last call, so that a later call replaces them.
QPointer<QTranslator> g_tool;
QPointer<QTranslator> g_qt;
QString g_language;

void removeInstalled()
{
    // Pointers to the two QPointers, so each can be reset in place; a translator already deleted
    // elsewhere has turned its QPointer null and is skipped.
    for (QPointer<QTranslator> *t : {&g_tool, &g_qt}) {
        if (*t) {
            QCoreApplication::removeTranslator(*t);
            delete t->data();
        }
        *t = nullptr;
    }
    // Until a new catalogue installs, currentLanguage gives the default.
    g_language.clear();
}
} // namespace

QStringList supportedLanguages()
{
    return {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("it")};
}

QString languageDisplayName(const QString &language)
{
    // Each language is offered by its own name, so that an operator who
    // cannot read the current one still finds theirs.
    if (language == QLatin1String("en"))
        return QStringLiteral("English");
    if (language == QLatin1String("fr"))
        return QStringLiteral("Français");
    if (language == QLatin1String("it"))
        return QStringLiteral("Italiano");
    return QStringLiteral("Deutsch");
}

QString preferredLanguage()
{
    const QString stored = QSettings().value(kLanguageKey).toString();
    // For example, a stored "es" or no value at all gives "de".
    return supportedLanguages().contains(stored) ? stored : supportedLanguages().constFirst();
}

void setPreferredLanguage(const QString &language)
{
    QSettings settings;
    // Normalised before it is written, so preferredLanguage never reads back an unknown code; sync
    // writes it out at once.
    settings.setValue(kLanguageKey, supportedLanguages().contains(language) ? language : supportedLanguages().constFirst());
    settings.sync();
}

QStringList catalogueFolders(const QString &appDir)
{
    QStringList folders{appDir + QStringLiteral("/src")};
    const QString relative = QStringLiteral(KRV_HELP_RELDIR);
    if (!relative.isEmpty())
        folders << QDir::cleanPath(appDir + QLatin1Char('/') + relative);
    const QString configured = QStringLiteral(KRV_HELP_DATADIR);
    // Left out when it equals a folder already listed, so one folder is not tried twice.
    if (!configured.isEmpty() && !folders.contains(configured))
        folders << configured;
    return folders;
}

TranslationResult installTranslations(QCoreApplication &app, const QStringList &folders, const QString &qtDir,
                                      const QString &language)
{
    // Runs even if the new load then fails, so a failed call leaves no translator installed and
    // currentLanguage gives "de".
    removeInstalled();
    TranslationResult r;
    r.language = supportedLanguages().contains(language) ? language : supportedLanguages().constFirst();
    const QString file = QStringLiteral("qml_%1.qm").arg(r.language);

    auto *tool = new QTranslator(&app);
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        r.tried << path;
        if (QFileInfo(path).isFile() && tool->load(path)) {
            r.catalogue = path;
            r.catalogueLoaded = true;
            break;
        }
    }
    if (!r.catalogueLoaded) {
        delete tool;
        // value(0) gives an empty path when folders is empty.
        r.catalogue = r.tried.value(0);
        qDebug() << "Translation not loaded !" << r.catalogue;
        return r;
    }
    QCoreApplication::installTranslator(tool);
    g_tool = tool;
    g_language = r.language;
    qDebug() << "Translation loaded " << r.catalogue;

    // Installed after the tool's catalogue, so Qt's texts are looked up
    // first; the two never share a context.
    auto *qt = new QTranslator(&app);
    const QString qtName = QStringLiteral("qtbase_%1").arg(r.language);
    r.qtCatalogue = qtDir + QLatin1Char('/') + qtName + QStringLiteral(".qm");
    // Tried only after the tool's catalogue loaded; if this fails, the tool's translator stays
    // installed.
    if (qt->load(qtName, qtDir)) {
        QCoreApplication::installTranslator(qt);
        g_qt = qt;
        r.qtLoaded = true;
        qDebug() << "Qt translation loaded " << r.qtCatalogue;
    } else {
        delete qt;
        qDebug() << "Qt translation not loaded !" << r.qtCatalogue;
    }
    return r;
}

TranslationResult installTranslations(QCoreApplication &app, const QString &appDir, const QString &qtDir)
{
    // Always German here, whatever preference is stored.
    return installTranslations(app, catalogueFolders(appDir), qtDir, QStringLiteral("de"));
}

QString currentLanguage()
{
    // A tool translator deleted elsewhere nulls g_tool, and this gives "de".
    return (g_tool && !g_language.isEmpty()) ? g_language : supportedLanguages().constFirst();
}

QString manualFileName(const QString &language)
{
    // For example, "fr" and "it" give Help_en.pdf.
    return language == QLatin1String("de") ? QStringLiteral("Help.pdf") : QStringLiteral("Help_en.pdf");
}

QString qtTranslationsDir()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
