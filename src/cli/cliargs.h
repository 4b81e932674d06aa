#pragma once
// The command line of krv: global options, the command and its arguments.
// Nothing here touches a file or the network; the words are only sorted.

#include <QString>
#include <QStringList>

namespace krvcli {

enum class Command { None, Info, ConfigGet, ConfigPut, SeriesGet, SeriesDelete, Firmware, Receive };

struct Args {
    bool help = false;              // --help (for the command when one is given)
    QString host;                   // --host, empty: the preference
    bool hostGiven = false;
    QString lang;                   // --lang, empty: the preference
    Command command = Command::None;
    QString commandName;            // "config get", as typed
    QStringList files;              // FILE, DIR or the three images
    QString csv, jsn, pdf;          // series get
    bool dryRun = false;            // config put --dry-run: backup and differences, nothing sent
    bool yes = false;               // series delete --yes
    QString error;                  // why the line is refused (already translated); empty when it is fine
};

// argv without the program name. Error texts are looked up when parsing,
// so install the catalogue first (languageOf() finds the --lang value).
Args parse(const QStringList &arguments);
// The value of --lang in the arguments, empty when absent.
QString languageOf(const QStringList &arguments);

// The help text of krv, or of one command.
QString helpText(Command command);

} // namespace krvcli
