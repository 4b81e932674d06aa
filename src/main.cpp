/*
 * Starts the Qt application, gives it the organization and application names that QSettings uses
 * by default, installs the translations for the chosen language, then shows the main window and
 * runs the event loop until it closes.
 */
#include <QApplication>
#include <QDebug>

#include "mainwindow.h"
#include "translation.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));
    QCoreApplication::setApplicationVersion(QStringLiteral(" - 2.2.25 de"));

    // German unless the operator chose another language in the menu.
    installTranslations(app, catalogueFolders(QCoreApplication::applicationDirPath()), qtTranslationsDir(),
                        preferredLanguage());

    // The window is built only after the translators are installed, so texts it creates with tr()
    // while being constructed already come out translated.
    MainWindow window;
    applyWindowIdentity(window);
    window.show();
    return app.exec();
}
