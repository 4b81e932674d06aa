#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "preferences.h"

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void emptyStoreGivesDefaults()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath("prefs.ini"), QSettings::IniFormat);
        const krv::Preferences p = krv::readPreferences(store);
        QCOMPARE(p.workingDir, QDir::currentPath());
        QVERIFY(!p.hasWindowState);
        QCOMPARE(p.ipAddr, QStringLiteral("192.168.178.33"));
        QCOMPARE(p.csvPath, QStringLiteral("/home"));
        QCOMPARE(p.fwVersion, 256);
        QCOMPARE(p.dummy, 10);
    }

    void valuesSurviveWriteAndRead()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("prefs.ini");
        krv::Preferences out;
        out.workingDir = QStringLiteral("/data/krv");
        out.windowState = QByteArray("\x00\x01state", 7);
        out.fwVersion = 0x2119;
        out.ipAddr = QStringLiteral("127.0.0.1");
        out.dummy = 3;
        out.csvPath = QStringLiteral("/data/series");
        {
            QSettings store(file, QSettings::IniFormat);
            krv::writePreferencesHead(store, out);
            krv::writePreferencesTail(store, out);
        }
        QSettings store(file, QSettings::IniFormat);
        // The keys are the stored names other installations read.
        QCOMPARE(store.value("WorkingDir").toString(), out.workingDir);
        QCOMPARE(store.value("ip_addr").toString(), out.ipAddr);
        QCOMPARE(store.value("csv_path").toString(), out.csvPath);
        QCOMPARE(store.value("fw_version").toInt(), 0x2119);
        QCOMPARE(store.value("dummy").toInt(), 3);
        const krv::Preferences in = krv::readPreferences(store);
        QVERIFY(in.hasWindowState);
        QCOMPARE(in.windowState, out.windowState);
        QCOMPARE(in.workingDir, out.workingDir);
        QCOMPARE(in.fwVersion, out.fwVersion);
        QCOMPARE(in.ipAddr, out.ipAddr);
        QCOMPARE(in.dummy, out.dummy);
        QCOMPARE(in.csvPath, out.csvPath);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
