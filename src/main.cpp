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

    installTranslations(app, QCoreApplication::applicationDirPath(), qtTranslationsDir());

    MainWindow window;
    applyWindowIdentity(window);
    window.show();
    return app.exec();
}
