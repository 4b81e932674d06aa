/*
 * Checks how preferences are read from and written to a QSettings store in INI form. The tests
 * cover the defaults an empty store gives and the default series and backup folders taken from the
 * desktop's documents folder. They also cover a full write followed by a read, and that the
 * window's two writers leave the send preferences as stored. Each test keeps its store in its own
 * QTemporaryDir, and the one test that changes HOME and XDG_CONFIG_HOME sets them back before it
 * compares anything.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        // Each field falls back on its default when the store holds no key for it.
        QCOMPARE(p.workingDir, QDir::currentPath());
        QVERIFY(!p.hasWindowState);
        QCOMPARE(p.ipAddr, QStringLiteral("192.168.178.33"));
        QCOMPARE(p.csvPath, krv::defaultRemoteFolder());
        QCOMPARE(p.fwVersion, 256);
        QCOMPARE(p.dummy, 10);
        QCOMPARE(p.backupDir, krv::defaultBackupFolder());
        QVERIFY(p.showSendDiff);
    }

    // The documents folder as the desktop names it (or the home folder's
    // "Documents"), plus "KRV-Serien"; not created by asking.
    void defaultRemoteFolder_data()
    {
        QTest::addColumn<QByteArray>("userDirs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named documents folder") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n")
                                                << "/Dokumente/KRV-Serien";
        QTest::newRow("none named") << QByteArray() << "/Documents/KRV-Serien";
    }
    void defaultRemoteFolder()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, expected);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("config"));
        // With no user-dirs file, the folder falls back to "Documents" under HOME.
        if (!userDirs.isEmpty()) {
            QFile f(home.filePath("config/user-dirs.dirs"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(userDirs);
        }
        // Both variables are restored before any QCOMPARE. A failing comparison returns from the
        // slot and would leave HOME pointing into a deleted temporary folder.
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        const QString folder = krv::defaultRemoteFolder();
        const QString backups = krv::defaultBackupFolder();
        QSettings store(home.filePath("prefs.ini"), QSettings::IniFormat);
        const krv::Preferences read = krv::readPreferences(store);
        qputenv("HOME", oldHome);
        // isNull tells an unset variable from an empty one, so an unset XDG_CONFIG_HOME is unset
        // again rather than set to empty.
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(folder, home.path() + expected);
        QCOMPARE(read.csvPath, folder);
        // The backup folder sits beside the series folder, with KRV-Sicherungen in place of
        // KRV-Serien.
        QCOMPARE(backups, home.path() + QString(expected).replace("KRV-Serien", "KRV-Sicherungen"));
        QCOMPARE(read.backupDir, backups);
        // Asking for the defaults must create neither folder.
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(backups));
    }

    void valuesSurviveWriteAndRead()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("prefs.ini");
        krv::Preferences out;
        out.workingDir = QStringLiteral("/data/krv");
        // The state holds a zero byte, so it must survive as seven raw bytes, not as a C string.
        out.windowState = QByteArray("\x00\x01state", 7);
        out.fwVersion = 0x2119;
        out.ipAddr = QStringLiteral("127.0.0.1");
        out.dummy = 3;
        out.csvPath = QStringLiteral("/data/series");
        out.backupDir = QStringLiteral("/data/backups");
        out.showSendDiff = false;
        {
            QSettings store(file, QSettings::IniFormat);
            // All three writers together store every key checked below.
            krv::writePreferencesHead(store, out);
            krv::writePreferencesTail(store, out);
            krv::writeSendPreferences(store, out);
        }
        QSettings store(file, QSettings::IniFormat);
        // The keys are the stored names other installations read.
        QCOMPARE(store.value("WorkingDir").toString(), out.workingDir);
        QCOMPARE(store.value("ip_addr").toString(), out.ipAddr);
        QCOMPARE(store.value("csv_path").toString(), out.csvPath);
        QCOMPARE(store.value("fw_version").toInt(), 0x2119);
        QCOMPARE(store.value("dummy").toInt(), 3);
        QCOMPARE(store.value("BackupDir").toString(), out.backupDir);
        QCOMPARE(store.value("ShowSendDiff").toBool(), false);
        const krv::Preferences in = krv::readPreferences(store);
        QVERIFY(in.hasWindowState);
        QCOMPARE(in.windowState, out.windowState);
        QCOMPARE(in.workingDir, out.workingDir);
        QCOMPARE(in.fwVersion, out.fwVersion);
        QCOMPARE(in.ipAddr, out.ipAddr);
        QCOMPARE(in.dummy, out.dummy);
        QCOMPARE(in.csvPath, out.csvPath);
        QCOMPARE(in.backupDir, out.backupDir);
        QCOMPARE(in.showSendDiff, false);
    }

    // The window writes its keys on closing from what it holds; the send's
    // preferences, chosen elsewhere, survive that, and the default folder
    // is never stored.
    void sendPreferencesSurviveTheWindowsWrite()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath("prefs.ini"), QSettings::IniFormat);
        krv::Preferences chosen;
        chosen.backupDir = QStringLiteral("/data/backups");
        chosen.showSendDiff = false;
        krv::writeSendPreferences(store, chosen);
        krv::Preferences window;   // knows nothing of them
        // A default Preferences written by head and tail must leave BackupDir and ShowSendDiff as
        // they were stored.
        krv::writePreferencesHead(store, window);
        krv::writePreferencesTail(store, window);
        krv::Preferences in = krv::readPreferences(store);
        QCOMPARE(in.backupDir, QStringLiteral("/data/backups"));
        QCOMPARE(in.showSendDiff, false);

        // Writing the default folder leaves no BackupDir key, and reading then yields the default
        // again.
        chosen.backupDir = krv::defaultBackupFolder();
        krv::writeSendPreferences(store, chosen);
        QVERIFY(!store.contains("BackupDir"));
        QCOMPARE(krv::readPreferences(store).backupDir, krv::defaultBackupFolder());
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
