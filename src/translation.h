#pragma once
// The catalogues loaded at start: the tool's German catalogue beside the
// executable and, with it, Qt's own German texts so that file dialogs,
// folder choosers and standard buttons speak the same language.

#include <QString>

class QCoreApplication;

struct TranslationResult {
    QString catalogue;       // the tool's catalogue path tried
    bool catalogueLoaded = false;
    QString qtCatalogue;     // Qt's catalogue tried (empty when not tried)
    bool qtLoaded = false;
};

// Loads <appDir>/src/qml_de.qm and, when that succeeds, qtbase_de from
// qtDir; installs what loaded on app (the translators belong to app) and
// logs each outcome. A missing Qt catalogue leaves the tool's texts in place.
TranslationResult installTranslations(QCoreApplication &app, const QString &appDir, const QString &qtDir);

// Qt's own catalogue folder as this Qt was built to find it.
QString qtTranslationsDir();
