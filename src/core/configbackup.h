#pragma once
// Copies of an instrument's configuration taken before a send replaces it:
// one file per send, named by the instrument's serial number and the time,
// written byte for byte as received and never overwritten or pruned.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace krv {

// The serial number as it appears in a file name: characters other than
// letters, digits, "-" and "." become "_"; empty (or only dots) is "KRV".
QString backupSerialName(const QByteArray &serial);

// "<serial>_<yyyyMMdd_hhmmss>.jsn" (local time as given).
QString backupFileName(const QByteArray &serial, const QDateTime &when);

enum class BackupFailure {
    None,
    FolderNotCreated,   // the folder is not there and cannot be made
    FileNotWritten      // the folder is there but takes no new file
};

struct BackupResult {
    BackupFailure failure = BackupFailure::None;
    QString path;   // the file written; on failure the folder or file that failed
};

// Writes document into folder (made with its parents when missing) under
// backupFileName(); a file of that name stays as it is and the backup gets a
// counter before its suffix ("-2", "-3", ...).
BackupResult writeConfigBackup(const QString &folder, const QByteArray &serial, const QDateTime &when,
                               const QByteArray &document);

// The backups of one serial number in folder (full paths), newest first:
// by the time in the name, then the later of two within one second first.
QStringList listConfigBackups(const QString &folder, const QByteArray &serial);

} // namespace krv
