/*
 * Builds backup file names from a serial number and a time, writes one backup per call and lists
 * the backups of a serial. writeConfigBackup makes sure the folder exists and then leaves naming
 * clashes to writeFileNew, which returns the path it actually wrote or an empty text on failure.
 * listConfigBackups finds files by matching the same sanitized serial, stamp and optional "-n"
 * counter that writing produces.
 */
#include "configbackup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "filewrite.h"

namespace krv {

QString backupSerialName(const QByteArray &serial)
{
    QString name;
    for (const char c : serial) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.';
        // Works byte by byte, so each byte of a non-ASCII serial becomes its own "_": "AB/1" gives
        // "AB_1".
        name += plain ? QLatin1Char(c) : QLatin1Char('_');
    }
    // A name of dots would be a folder ("." or "..") once joined.
    if (name.count(QLatin1Char('.')) == name.size())
        return QStringLiteral("KRV");
    return name;
}

QString backupFileName(const QByteArray &serial, const QDateTime &when)
{
    return backupSerialName(serial) + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd_hhmmss"))
           + QStringLiteral(".jsn");
}

BackupResult writeConfigBackup(const QString &folder, const QByteArray &serial, const QDateTime &when,
                               const QByteArray &document)
{
    BackupResult r;
    const QFileInfo dir(folder);
    // An empty folder fails at once. An existing directory is used as is; otherwise it is created
    // with its parents.
    if (folder.isEmpty() || (!dir.isDir() && !QDir().mkpath(folder))) {
        r.failure = BackupFailure::FolderNotCreated;
        r.path = folder;
        return r;
    }
    const QString first = QDir(folder).filePath(backupFileName(serial, when));
    r.path = writeFileNew(first, document);
    if (r.path.isEmpty()) {
        r.failure = BackupFailure::FileNotWritten;
        // writeFileNew gave no path, so the name that was tried is reported instead.
        r.path = first;
    }
    return r;
}

QStringList listConfigBackups(const QString &folder, const QByteArray &serial)
{
    // The serial is escaped, so a "." in it matches only a dot. Group 1 is the "yyyyMMdd_hhmmss"
    // stamp and group 2 the optional counter.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(backupSerialName(serial))
                                     + QStringLiteral("_(\\d{8}_\\d{6})(?:-(\\d+))?\\.jsn$"));
    struct Entry {
        QString stamp;
        int counter;
        QString path;
    };
    QList<Entry> found;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch())
            found.append({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), dir.filePath(name)});
    }
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        // Stamps are fixed-width digit strings, so text order is time order: "20240101_120000"
        // sorts before "20231231_235959" in this newest-first list.
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.counter > b.counter;
    });
    QStringList paths;
    for (const Entry &e : found)
        paths.append(e.path);
    return paths;
}

} // namespace krv
