/*
 * Turns the krv program's argument words into an Args record and builds its help text. parse works
 * in two passes. First it sorts every word into options and plain words, stopping at the first
 * error; some options take a value as "--opt value" or "--opt=value". Then the first one or two
 * plain words choose the command, the rest become its file arguments, and counts and
 * option-command pairings are checked in a fixed order, so only the first problem is reported.
 * languageOf looks only for --lang in the raw words and validates nothing. Messages are German
 * source texts translated in the "krv" context.
 */
#include "cliargs.h"

#include <QCoreApplication>

namespace krvcli {
namespace {


// For "--csv=out.csv" the value is the text after '=' and i stays put. For "--csv out.csv" i moves
// on to the value, which is taken whatever it is, even a word such as "--yes". With no word left,
// the error is set, value is untouched and false is returned.
bool takeValue(const QStringList &a, int &i, const QString &name, QString &value, QString &error)
{
    const QString &word = a.at(i);
    if (word.startsWith(name + QLatin1Char('='))) {
        value = word.mid(name.size() + 1);
        return true;
    }
    if (i + 1 >= a.size()) {
        error = QCoreApplication::translate("krv", "Die Option %1 braucht einen Wert.").arg(name);
        return false;
    }
    value = a.at(++i);
    return true;
}

// Matches the bare name or the name followed by '=', so a word like "--hostname" is not taken for
// --host.
bool isOption(const QString &word, const char *name)
{
    const QString n = QLatin1String(name);
    return word == n || word.startsWith(n + QLatin1Char('='));
}

} // namespace

// Returns the first --lang value found before a "--", in either form, unchecked. A "--lang" that
// is the last word is skipped, and the result is a null string when none is found. Words after
// "--" are never looked at, since they may be file names.
QString languageOf(const QStringList &a)
{
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--"))
            break;
        if (a.at(i) == QLatin1String("--lang") && i + 1 < a.size())
            return a.at(i + 1);
        if (a.at(i).startsWith(QLatin1String("--lang=")))
            return a.at(i).mid(7);
    }
    return QString();
}

Args parse(const QStringList &a)
{
    Args r;
    QStringList words;   // command words and their plain arguments, in order
    bool onlyWords = false;
    // The loop ends at the first error, and that error is returned unchanged.
    for (int i = 0; i < a.size() && r.error.isEmpty(); ++i) {
        const QString &w = a.at(i);
        // A lone "-" counts as a plain word, not an option.
        if (onlyWords || !w.startsWith(QLatin1Char('-')) || w == QLatin1String("-")) {
            words << w;
        } else if (w == QLatin1String("--")) {
            onlyWords = true;   // a file name may begin with a dash after this
        } else if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            r.help = true;
        } else if (isOption(w, "--host")) {
            // hostGiven is true whenever a value was found, even an empty one as in "--host=".
            r.hostGiven = takeValue(a, i, QStringLiteral("--host"), r.host, r.error);
        } else if (isOption(w, "--lang")) {
            takeValue(a, i, QStringLiteral("--lang"), r.lang, r.error);
            if (r.error.isEmpty()
                && !QStringList{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("it")}
                        .contains(r.lang))
                r.error = QCoreApplication::translate("krv", "Unbekannte Sprache: %1 (de, en, fr, it)").arg(r.lang);
        } else if (isOption(w, "--csv")) {
            // A repeated option keeps its last value. An option not given stays a null string,
            // while one given with an empty value is empty but not null; the check at the end
            // relies on that difference.
            takeValue(a, i, QStringLiteral("--csv"), r.csv, r.error);
        } else if (isOption(w, "--jsn")) {
            takeValue(a, i, QStringLiteral("--jsn"), r.jsn, r.error);
        } else if (isOption(w, "--pdf")) {
            takeValue(a, i, QStringLiteral("--pdf"), r.pdf, r.error);
        } else if (w == QLatin1String("--dry-run")) {
            r.dryRun = true;
        } else if (w == QLatin1String("--yes")) {
            r.yes = true;
        } else {
            r.error = QCoreApplication::translate("krv", "Unbekannte Option: %1").arg(w);
        }
    }
    if (!r.error.isEmpty())
        return r;

    // The command: one or two words.
    const QString first = words.value(0);
    const QString second = words.value(1);
    int used = 1;
    if (first == QLatin1String("info")) {
        r.command = Command::Info;
    } else if (first == QLatin1String("config") && second == QLatin1String("get")) {
        r.command = Command::ConfigGet;
        used = 2;
    } else if (first == QLatin1String("config") && second == QLatin1String("put")) {
        r.command = Command::ConfigPut;
        used = 2;
    } else if (first == QLatin1String("series") && second == QLatin1String("get")) {
        r.command = Command::SeriesGet;
        used = 2;
    } else if (first == QLatin1String("series") && second == QLatin1String("delete")) {
        r.command = Command::SeriesDelete;
        used = 2;
    } else if (first == QLatin1String("firmware")) {
        r.command = Command::Firmware;
    } else if (first == QLatin1String("receive")) {
        r.command = Command::Receive;
    } else if (first.isEmpty()) {
        // A bare --help is not an error: the record comes back with help set and no command
        // chosen.
        if (!r.help)
            r.error = QCoreApplication::translate("krv", "Kein Befehl angegeben. Hilfe: krv --help");
        return r;
    } else {
        // The message shows the word pair for the two-word commands: "config set" stays "config
        // set", while "config" alone trims to "config".
        const QString typed = (first == QLatin1String("config") || first == QLatin1String("series"))
                                  ? (first + QLatin1Char(' ') + second).trimmed()
                                  : first;
        r.error = QCoreApplication::translate("krv", "Unbekannter Befehl: %1").arg(typed);
        return r;
    }
    // For "firmware a b c" one word names the command and a, b and c become files. For "series
    // get" used is 2 and no files remain.
    r.commandName = words.mid(0, used).join(QLatin1Char(' '));
    r.files = words.mid(used);
    // With --help and a command the counts are not checked, so "krv firmware --help" needs no
    // files.
    if (r.help)
        return r;

    // What each command takes.
    int wanted = 0;
    switch (r.command) {
    case Command::ConfigGet:
    case Command::ConfigPut:
    case Command::Receive:
        wanted = 1;
        break;
    case Command::Firmware:
        wanted = 3;
        break;
    default:
        wanted = 0;
        break;
    }
    // Misplaced options are reported with the same text as unknown ones. Only the first failing
    // check sets the error, and the series options are checked before --dry-run and --yes.
    const bool seriesOptions = !r.csv.isNull() || !r.jsn.isNull() || !r.pdf.isNull();
    if (seriesOptions && r.command != Command::SeriesGet)
        r.error = QCoreApplication::translate("krv", "Unbekannte Option: %1")
                      .arg(!r.csv.isNull() ? QStringLiteral("--csv")
                           : !r.jsn.isNull() ? QStringLiteral("--jsn") : QStringLiteral("--pdf"));
    else if (r.dryRun && r.command != Command::ConfigPut)
        r.error = QCoreApplication::translate("krv", "Unbekannte Option: %1").arg(QStringLiteral("--dry-run"));
    else if (r.yes && r.command != Command::SeriesDelete)
        r.error = QCoreApplication::translate("krv", "Unbekannte Option: %1").arg(QStringLiteral("--yes"));
    else if (r.files.size() < wanted)
        r.error = QCoreApplication::translate("krv", "Zu wenige Angaben für \"%1\". Hilfe: krv %1 --help").arg(r.commandName);
    else if (r.files.size() > wanted)
        r.error = QCoreApplication::translate("krv", "Zu viele Angaben für \"%1\": %2").arg(r.commandName, r.files.mid(wanted).join(QLatin1Char(' ')));
    else if (r.command == Command::SeriesGet && r.csv.isNull() && r.jsn.isNull() && r.pdf.isNull())
        r.error = QCoreApplication::translate("krv", "\"series get\" braucht --csv FILE, --jsn FILE oder --pdf FILE.");
    // Options not given are null and pass. A file or option value that was given but is empty is
    // rejected, unless an earlier error is already set.
    for (const QString &f : r.files + QStringList{r.csv, r.jsn, r.pdf})
        if (r.error.isEmpty() && !f.isNull() && f.isEmpty())
            r.error = QCoreApplication::translate("krv", "Leerer Dateiname.");
    return r;
}

// With Command::None every command is listed, otherwise only the matching one, and the footer on
// options and exit codes is always added. The descriptions are only marked with QT_TRANSLATE_NOOP
// and are translated at output in the same "krv" context.
QString helpText(Command command)
{
    const QString usage = QStringLiteral("krv [--host ADDRESS] [--lang de|en|fr|it] ");
    struct Line {
        Command command;
        const char *synopsis;
        const char *what;
    };
    static const Line lines[] = {
        {Command::Info, "info", QT_TRANSLATE_NOOP("krv", "Fragt Version und Seriennummer von vask KRV ab.")},
        {Command::ConfigGet, "config get FILE",
         QT_TRANSLATE_NOOP("krv", "Lädt die Konfiguration und schreibt sie nach FILE, wie \"Konfiguration speichern\".")},
        {Command::ConfigPut, "config put [--dry-run] FILE",
         QT_TRANSLATE_NOOP("krv", "Sichert die Konfiguration von vask KRV, nennt die Änderungen, sendet die "
                                  "Konfiguration aus FILE, liest sie zurück und vergleicht (--dry-run: nur sichern "
                                  "und Änderungen nennen).")},
        {Command::SeriesGet, "series get [--csv FILE] [--jsn FILE] [--pdf FILE]",
         QT_TRANSLATE_NOOP("krv", "Lädt die Serien: CSV-Tabelle wie im Fenster, JSN wie empfangen, PDF als Prüfbericht.")},
        {Command::SeriesDelete, "series delete --yes",
         QT_TRANSLATE_NOOP("krv", "Löscht alle Serien auf vask KRV (nur mit --yes).")},
        {Command::Firmware, "firmware FILE FILE FILE",
         QT_TRANSLATE_NOOP("krv", "Prüft die drei Images (fw1, fw2, lvg), sendet sie und wartet auf den Neustart.")},
        {Command::Receive, "receive DIR",
         QT_TRANSLATE_NOOP("krv", "Fernzugang: schreibt jede gesendete Serie als TXT nach DIR, bis SIGINT oder SIGTERM.")},
    };
    QString out;
    for (const Line &l : lines) {
        if (command != Command::None && l.command != command)
            continue;
        out += usage + QLatin1String(l.synopsis) + QLatin1Char('\n') + QStringLiteral("    ")
               + QCoreApplication::translate("krv", l.what) + QLatin1Char('\n');
    }
    out += QLatin1Char('\n') + QCoreApplication::translate("krv", "--host: Adresse von vask KRV (sonst die des Fensters). "
                                    "--lang: Sprache der Meldungen.")
           + QLatin1Char('\n')
           + QCoreApplication::translate("krv", "Rückgabe: 0 erledigt, 1 abgelehnt oder abweichend, 2 Aufruf- oder Dateifehler, "
                  "3 vask KRV nicht erreichbar.")
           + QLatin1Char('\n');
    return out;
}

} // namespace krvcli
