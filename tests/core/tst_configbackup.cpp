// Backups of an instrument's configuration: their names, their bytes, the
// suffix for a second one within a second, a folder that takes nothing, and
// the list of one instrument's backups.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "configbackup.h"

namespace {

// An unreadable or missing file gives an empty array, so it can never equal a non-empty expected
// content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or truncates the file and writes two bytes. The result is true only when both the open
// and the full write succeed.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("{}") == 2;
}

// A fixed moment shared by every test here. Its date and time become the two digit groups that
// follow the serial in each expected name.
const QDateTime kWhen(QDate(2024, 1, 5), QTime(10, 15, 0));

} // namespace

class TestConfigBackup : public QObject
{
    Q_OBJECT

private slots:
    // The serial becomes the name's prefix. Slashes, blanks and backslashes turn into underscores,
    // and so does each byte of a multi-byte character, which is why the umlaut gives two. Dots
    // stay. An empty or dots-only serial falls back to "KRV".
    void names_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QByteArray("KRV-0042") << QStringLiteral("KRV-0042_20240105_101500.jsn");
        QTest::newRow("slashes and blanks") << QByteArray("A/B C\\..") << QStringLiteral("A_B_C_.._20240105_101500.jsn");
        QTest::newRow("umlaut") << QByteArray("Prüf1") << QStringLiteral("Pr__f1_20240105_101500.jsn");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("KRV_20240105_101500.jsn");
        QTest::newRow("only dots") << QByteArray("..") << QStringLiteral("KRV_20240105_101500.jsn");
    }
    void names()
    {
        QFETCH(QByteArray, serial);
        QTEST(krv::backupFileName(serial, kWhen), "name");
    }

    // The folder is made on first use; a second backup within the same
    // second keeps the first; the bytes are the document as received.
    void writesWithoutReplacing()
    {
        // The temporary tree is removed when root leaves scope. "docs/KRV-Sicherungen" does not
        // exist yet, so writeConfigBackup must create both levels.
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("docs/KRV-Sicherungen"));
        // The explicit length of 27 keeps the zero byte and the '}' after it. The content is
        // therefore checked as raw bytes, not as a C string cut at the zero.
        const QByteArray first("{\r\n\t\"settings\":\t\"KRV2023\"\x00}", 27);
        const QByteArray second("{\"settings\":\"KRV2023\",\"pressP\":1}");
        const krv::BackupResult a = krv::writeConfigBackup(folder, "KRV-0042", kWhen, first);
        QCOMPARE(a.failure, krv::BackupFailure::None);
        QCOMPARE(a.path, folder + QStringLiteral("/KRV-0042_20240105_101500.jsn"));
        // The same serial and moment would give the same name, so the second backup gets "-2"
        // before the extension instead of replacing the first.
        const krv::BackupResult b = krv::writeConfigBackup(folder, "KRV-0042", kWhen, second);
        QCOMPARE(b.failure, krv::BackupFailure::None);
        QCOMPARE(b.path, folder + QStringLiteral("/KRV-0042_20240105_101500-2.jsn"));
        // Each file holds only its own bytes, which proves the second write did not touch the
        // first file.
        QCOMPARE(readAll(a.path), first);
        QCOMPARE(readAll(b.path), second);
    }

    void unwritableFolder()
    {
        QTemporaryDir root;
        // A file where the folder should be: nothing can be made below it.
        const QString blocker = root.filePath(QStringLiteral("file"));
        QVERIFY(touch(blocker));
        // For FolderNotCreated, path carries the folder that could not be made, not a file name.
        const krv::BackupResult r = krv::writeConfigBackup(blocker + QStringLiteral("/backups"), "KRV-1", kWhen, "{}");
        QCOMPARE(r.failure, krv::BackupFailure::FolderNotCreated);
        QCOMPARE(r.path, blocker + QStringLiteral("/backups"));

        const QString locked = root.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        // Read and execute only: the folder can be listed and entered, but no file can be created
        // in it.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        // If the probe can still be created, the account's rights override folder permissions, and
        // the failure path cannot be reached.
        if (QFile(locked + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
            QSKIP("running with rights that ignore folder permissions");
        const krv::BackupResult l = krv::writeConfigBackup(locked, "KRV-1", kWhen, "{}");
        // For FileNotWritten, path is the intended file, and the check after it shows that no
        // partial file was left behind.
        QCOMPARE(l.failure, krv::BackupFailure::FileNotWritten);
        QCOMPARE(l.path, locked + QStringLiteral("/KRV-1_20240105_101500.jsn"));
        QVERIFY(QDir(locked).entryList(QDir::Files).isEmpty());
        // Write permission is given back so that QTemporaryDir can delete the folder on cleanup.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void listNewestFirst()
    {
        QTemporaryDir dir;
        // Alongside the five real backups are decoys: another serial, a ".bak" extension, another
        // prefix, and "KRV-0042-1", which begins with the wanted serial but belongs to another
        // instrument.
        const QStringList names{
            "KRV-0042_20240105_101500.jsn",   "KRV-0042_20231231_235959.jsn", "KRV-0042_20240105_101500-2.jsn",
            "KRV-0042_20240105_101500-10.jsn", "KRV-0042_20240201_080000.jsn", "KRV-0043_20250101_000000.jsn",
            "KRV-0042_20240301_000000.bak",    "config_20240105_101500.jsn",   "KRV-0042-1_20240401_000000.jsn"};
        for (const QString &n : names)
            QVERIFY(touch(dir.filePath(n)));
        QStringList listed = krv::listConfigBackups(dir.path(), "KRV-0042");
        for (QString &p : listed)
            p = QFileInfo(p).fileName();
        // Newest time first. Within one second, the higher suffix comes first and suffixes compare
        // as numbers, so "-10" comes before "-2", and the unsuffixed first backup comes last.
        QCOMPARE(listed, (QStringList{"KRV-0042_20240201_080000.jsn", "KRV-0042_20240105_101500-10.jsn",
                                      "KRV-0042_20240105_101500-2.jsn", "KRV-0042_20240105_101500.jsn",
                                      "KRV-0042_20231231_235959.jsn"}));
        // A folder that does not exist yields an empty list, not an error.
        QVERIFY(krv::listConfigBackups(dir.filePath(QStringLiteral("none")), "KRV-0042").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConfigBackup)
#include "tst_configbackup.moc"
