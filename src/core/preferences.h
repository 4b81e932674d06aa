#pragma once
// The tool's own preferences as kept in the platform's settings store
// (organisation "vask", application "KRV_User_Tools").

#include <QByteArray>
#include <QString>

class QSettings;

namespace krv {

struct Preferences {
    QString workingDir;          // "WorkingDir": start folder of the open dialogs
    QByteArray windowState;      // "MainWindow": saved main-window state (version 0)
    bool hasWindowState = false;
    int fwVersion = 256;         // "fw_version"
    QString ipAddr;              // "ip_addr"
    int dummy = 10;              // "dummy"
    QString csvPath;             // "csv_path": where series files are written (default: defaultRemoteFolder())
    QString backupDir;           // "BackupDir": where a send keeps the instrument's configuration (default: defaultBackupFolder())
    bool showSendDiff = true;    // "ShowSendDiff": ask with the differences before a send
};

extern const char *const kDefaultInstrumentAddress;

// Where pushed series go until the operator chooses: the folder "KRV-Serien"
// in the user's documents folder (the home folder when the platform names
// no documents folder). Not created here; the writer creates it on first use.
QString defaultRemoteFolder();

// Where the configurations an instrument held before a send are kept: the
// folder "KRV-Sicherungen" in the documents folder (the home folder without
// one). Made by the first backup.
QString defaultBackupFolder();

// Reads every key; absent keys take their defaults (the working folder is
// the process's current folder).
Preferences readPreferences(QSettings &settings);
// Write the window's keys in the store's order, except the recent-files
// group, which its own list writes between "MainWindow" and "fw_version".
void writePreferencesHead(QSettings &settings, const Preferences &prefs);
void writePreferencesTail(QSettings &settings, const Preferences &prefs);
// "BackupDir" and "ShowSendDiff", written only where they are chosen (the
// two above leave them as stored). The default folder is removed from the
// store rather than written.
void writeSendPreferences(QSettings &settings, const Preferences &prefs);

} // namespace krv
