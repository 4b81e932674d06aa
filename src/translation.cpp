#include "translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

TranslationResult installTranslations(QCoreApplication &app, const QString &appDir, const QString &qtDir)
{
    TranslationResult r;
    r.catalogue = appDir + QStringLiteral("/src/qml_de.qm");
    auto *tool = new QTranslator(&app);
    if (!tool->load(r.catalogue)) {
        delete tool;
        qDebug() << "Translation not loaded !" << r.catalogue;
        return r;
    }
    QCoreApplication::installTranslator(tool);
    r.catalogueLoaded = true;
    qDebug() << "Translation loaded " << r.catalogue;

    // Installed after the tool's catalogue, so Qt's texts are looked up
    // first; the two never share a context.
    auto *qt = new QTranslator(&app);
    r.qtCatalogue = qtDir + QStringLiteral("/qtbase_de.qm");
    if (qt->load(QStringLiteral("qtbase_de"), qtDir)) {
        QCoreApplication::installTranslator(qt);
        r.qtLoaded = true;
        qDebug() << "Qt translation loaded " << r.qtCatalogue;
    } else {
        delete qt;
        qDebug() << "Qt translation not loaded !" << r.qtCatalogue;
    }
    return r;
}

QString qtTranslationsDir()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
