#include <QApplication>
#include <QDebug>
#include <QTranslator>

#include "mainwindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));
    QCoreApplication::setApplicationVersion(QStringLiteral(" - 2.2.25 de"));

    QTranslator translator;
    const QString catalogue = QCoreApplication::applicationDirPath() + QStringLiteral("/src/qml_de.qm");
    if (translator.load(catalogue)) {
        QCoreApplication::installTranslator(&translator);
        qDebug() << "Translation loaded " << catalogue;
    } else {
        qDebug() << "Translation not loaded !" << catalogue;
    }

    MainWindow window;
    applyWindowIdentity(window);
    window.show();
    return app.exec();
}
