/*
 * Reads and writes the tool's settings through QSettings and supplies defaults for missing keys.
 * The writes are split into three groups. The head group writes the working folder and window
 * state without syncing. The tail group writes the firmware version, address, dummy value and
 * series folder, then syncs. The send group writes the backup folder and the diff switch, then
 * syncs.
 */
#include "preferences.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace krv {

const char *const kDefaultInstrumentAddress = "192.168.178.33";

namespace {
const QString kWorkingDir = QStringLiteral("WorkingDir");
const QString kMainWindow = QStringLiteral("MainWindow");
const QString kFwVersion = QStringLiteral("fw_version");
const QString kIpAddr = QStringLiteral("ip_addr");
const QString kDummy = QStringLiteral("dummy");
const QString kCsvPath = QStringLiteral("csv_path");
const QString kBackupDir = QStringLiteral("BackupDir");
const QString kShowSendDiff = QStringLiteral("ShowSendDiff");

QString inDocuments(const QString &name)
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    // Falls back to the home folder when the platform reports no documents folder.
    return QDir(docs).filePath(name);
}
} // namespace

QString defaultRemoteFolder()
{
    return inDocuments(QStringLiteral("KRV-Serien"));
}

QString defaultBackupFolder()
{
    return inDocuments(QStringLiteral("KRV-Sicherungen"));
}

Preferences readPreferences(QSettings &settings)
{
    Preferences p;
    // The current folder at the time of reading is the default, so it is not fixed at the first
    // start.
    p.workingDir = settings.contains(kWorkingDir) ? settings.value(kWorkingDir).toString() : QDir::currentPath();
    // Tells an absent window state apart from a stored empty one.
    p.hasWindowState = settings.contains(kMainWindow);
    if (p.hasWindowState)
        p.windowState = settings.value(kMainWindow).toByteArray();
    p.fwVersion = settings.value(kFwVersion, 256).toInt();
    p.dummy = settings.value(kDummy, 10).toInt();
    p.ipAddr = settings.value(kIpAddr, QString::fromLatin1(kDefaultInstrumentAddress)).toString();
    p.csvPath = settings.value(kCsvPath, defaultRemoteFolder()).toString();
    // A stored empty value also falls back to the default folder, the same as a missing key.
    p.backupDir = settings.value(kBackupDir).toString();
    if (p.backupDir.isEmpty())
        p.backupDir = defaultBackupFolder();
    p.showSendDiff = settings.value(kShowSendDiff, true).toBool();
    return p;
}

void writePreferencesHead(QSettings &settings, const Preferences &prefs)
{
    settings.setValue(kWorkingDir, prefs.workingDir);
    // The window state is always written, even when it is empty.
    settings.setValue(kMainWindow, prefs.windowState);
}

void writePreferencesTail(QSettings &settings, const Preferences &prefs)
{
    settings.setValue(kFwVersion, prefs.fwVersion);
    settings.setValue(kIpAddr, prefs.ipAddr);
    settings.setValue(kDummy, prefs.dummy);
    settings.setValue(kCsvPath, prefs.csvPath);
    settings.sync();
}

void writeSendPreferences(QSettings &settings, const Preferences &prefs)
{
    // The default folder is not stored, so that it follows the platform's
    // documents folder.
    if (prefs.backupDir.isEmpty() || prefs.backupDir == defaultBackupFolder())
        settings.remove(kBackupDir);
    else
        settings.setValue(kBackupDir, prefs.backupDir);
    settings.setValue(kShowSendDiff, prefs.showSendDiff);
    settings.sync();
}

} // namespace krv
