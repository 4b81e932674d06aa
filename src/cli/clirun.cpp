/*
 * Drives one krv command line from start to exit status. It builds either a plain Core application
 * or, when --pdf appears, one made by the report module, then installs the message catalogue and
 * parses the line. A usage error, a bad address, an unusable module or an unwritable output is
 * refused before the instrument is contacted. After that it creates the one InstrumentTask for the
 * command on a DeviceLink, connects progress, log lines and the signal pipe to it, and runs the
 * event loop until the task's finished handler calls QCoreApplication::exit. Results go to stdout
 * or to files only after the task succeeds.
 */
#include "clirun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstring>
#include <memory>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "address.h"
#include "cliargs.h"
#include "configdoc.h"
#include "configtasks.h"
#include "devicelink.h"
#include "filewrite.h"
#include "firmwaretask.h"
#include "infotask.h"
#include "preferences.h"
#include "receivetask.h"
#include "reportloader.h"
#include "seriesreport.h"
#include "seriestasks.h"
#include "translation.h"

namespace krvcli {
namespace {

// The exit codes krv uses itself; statusOf returns a task outcome's integer value unchanged as the
// exit code.
enum Status { Ok = 0, Refused = 1, Usage = 2, Unreachable = 3 };


void printErr(const QString &line)
{
    // The newline is appended and stderr is flushed at once, so each error line arrives whole, in
    // the local 8-bit encoding.
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void printOut(const QString &text)
{
    // Unlike printErr this adds no newline: help text and result lines carry their own.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The tool's own diagnostics stay out of a script's streams: krv speaks
// only in the lines it prints itself.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // Debug, info and warning messages are dropped; only critical and fatal messages reach stderr.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        printErr(msg);
}

// SIGINT and SIGTERM are written into a pipe that the event loop watches,
// so that the command ends from its loop, never inside the handler.
int g_signalPipe[2] = {-1, -1};

void onSignal(int signo)
{
    // Only write() is called here, since it is async-signal-safe; the signal number becomes the
    // single byte. On a full pipe the non-blocking write fails, which is harmless because the
    // reader needs only one pending byte to wake up.
    const char c = char(signo);
    const ssize_t ignored = ::write(g_signalPipe[1], &c, 1);
    (void)ignored;
}

bool watchSignals()
{
    // False when the pipe or either handler cannot be set up; the caller then runs without a
    // signal watch.
    if (::pipe(g_signalPipe) != 0)
        return false;
    // Close-on-exec keeps both pipe ends out of any child process.
    for (int fd : g_signalPipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Non-blocking on both ends: the handler must never block, and the reader drains the pipe
    // until read() returns nothing.
    for (int fd : g_signalPipe)
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &sa, nullptr) == 0 && sigaction(SIGTERM, &sa, nullptr) == 0;
}

// A file the command will write: refused before anything is asked of the
// instrument when it cannot be written at that place.
QString unwritableReason(const QString &path)
{
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    // Refused when the path is a folder, its folder is missing or not writable, or an existing
    // file is read-only. A new file in a writable folder passes: for example, /tmp/out.csv that
    // does not exist yet passes when /tmp is writable.
    if (info.isDir() || !dir.isDir() || !dir.isWritable() || (info.exists() && !info.isWritable()))
        return QCoreApplication::translate("MainWindow", "Datei %1 konnte nicht geschrieben werden!")
            .arg(QDir::toNativeSeparators(path));
    return QString();
}

// Shows long work on a terminal only: a pipe or a log gets no progress lines.
class ProgressLine
{
public:
    // Decided once: progress is drawn only when stderr is a terminal.
    ProgressLine() : m_terminal(::isatty(STDERR_FILENO) == 1) {}
    void show(const QString &text)
    {
        if (!m_terminal)
            return;
        // A carriage return plus the erase-line escape overwrites the previous progress text in
        // place instead of adding a line.
        const QByteArray bytes = "\r\033[K" + text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
        m_shown = true;
    }
    void end()
    {
        // The line is cleared only if something was drawn, so no stale percentage is left in front
        // of the result or error that follows.
        if (m_shown) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
        m_shown = false;
    }

private:
    bool m_terminal;
    bool m_shown = false;
};

int statusOf(krv::TaskOutcome outcome) { return int(outcome); }

// The report needs fonts and a painter, that is a Gui application from the
// report module; every other command stays a plain Core application that
// never loads Qt Gui. The arguments are parsed properly later.
bool wantsReport(int argc, char **argv)
{
    // argv is scanned raw because the kind of application depends on the answer and no application
    // exists yet. "--" ends the options, so "series get --pdf r.pdf" and "--pdf=r.pdf" return
    // true, while "-- --pdf" returns false.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0)
            return true;
    }
    return false;
}

} // namespace

int run(int argc, char **argv, const Endpoints &endpoints)
{
    // Before the application: a Gui application warns while it starts.
    qInstallMessageHandler(quietMessages);
    // Must be known before the application object is built: the report module creates its own Gui
    // application, and only one application may exist.
    const bool wantsPdf = wantsReport(argc, argv);
    ReportModule reportModule;
    std::unique_ptr<QCoreApplication> application;
    // If loading fails, a Core application is made anyway; the failure is reported later,
    // translated, at the module check.
    if (wantsPdf && reportModule.load(ReportModule::candidates(ReportModule::executableDir())))
        application.reset(reportModule.createApplication(argc, argv));
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    // These names decide where QSettings finds the preferences read below, so they are set before
    // the first QSettings is created.
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));
    QCoreApplication::setApplicationVersion(QStringLiteral(" - 2.2.25 de"));

    QStringList arguments = QCoreApplication::arguments();
    // parse expects only the words after the program name.
    arguments.removeFirst();

    // The messages speak the language asked for, else the window's.
    QString language = languageOf(arguments);
    // An unknown or absent --lang falls back to the preferred language. The catalogue is installed
    // before parse because parse translates its error texts.
    if (!supportedLanguages().contains(language))
        language = preferredLanguage();
    installTranslations(app, catalogueFolders(QCoreApplication::applicationDirPath()), qtTranslationsDir(), language);

    const Args args = parse(arguments);
    if (!args.error.isEmpty()) {
        printErr(args.error);
        return Usage;
    }
    if (args.help) {
        printOut(helpText(args.command));
        return Ok;
    }
    // Deleting series requires --yes; without it the command stops here, before any address check
    // or connection.
    if (args.command == Command::SeriesDelete && !args.yes) {
        printErr(QCoreApplication::translate("krv", "Serien auf vask KRV werden nur mit --yes gelöscht."));
        return Usage;
    }

    // The instrument: as given, else the window's address.
    krv::Preferences prefs;
    {
        // Scoped so that the QSettings object is released as soon as the preferences are read.
        QSettings settings;
        prefs = krv::readPreferences(settings);
    }
    QString host = args.host.trimmed();
    // A --host given on the line, even an empty one, replaces the stored address.
    if (!args.hostGiven)
        host = prefs.ipAddr.trimmed();
    if (!krv::isValidInstrumentAddress(host)) {
        printErr(QCoreApplication::translate("MainWindow", "Ungültige Adresse: %1").arg(host));
        return Usage;
    }

    // The module and the files are checked before anything is sent.
    if (wantsPdf && !args.help && !reportModule.isLoaded()) {
        // The reason was recorded by load() and is only now rendered, in the installed language.
        printErr(reportModule.why());
        return Usage;
    }
    QByteArray configText;
    QStringList outputs;
    if (args.command == Command::ConfigGet)
        outputs << args.files.first();
    if (args.command == Command::SeriesGet) {
        // isNull tells an option that was not given apart from one given with an empty value; only
        // the options that were given are checked.
        if (!args.csv.isNull())
            outputs << args.csv;
        if (!args.jsn.isNull())
            outputs << args.jsn;
        if (!args.pdf.isNull())
            outputs << args.pdf;
    }
    // Every output path is checked before connecting, so a bad path costs no instrument time.
    for (const QString &path : std::as_const(outputs)) {
        const QString reason = unwritableReason(path);
        if (!reason.isEmpty()) {
            printErr(reason);
            return Usage;
        }
    }
    if (args.command == Command::ConfigPut) {
        const QString path = args.files.first();
        QFile file(path);
        // A folder or an unreadable path is refused before anything is sent.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            printErr(QCoreApplication::translate("MainWindow", "File %1 could not be opened")
                         .arg(QDir::toNativeSeparators(path)));
            return Usage;
        }
        // One byte past the limit is enough to know the document is refused.
        configText = file.read(krv::kMaxConfigBytes + 1);
    }

    // Ports and timeouts come from Endpoints, so the test build runs the same code against
    // loopback ports.
    DeviceLinkSettings ls;
    ls.port = endpoints.devicePort;
    ls.connectTimeoutMs = endpoints.connectTimeoutMs;
    ls.replyTimeoutMs = endpoints.replyTimeoutMs;
    DeviceLink link(ls);

    // Every task is parented to the application but deleted explicitly once the loop returns.
    InstrumentTask *task = nullptr;
    switch (args.command) {
    case Command::Info:
        task = new InfoTask(&link, host, &app);
        break;
    case Command::ConfigGet:
        task = new ConfigGetTask(&link, host, &app);
        break;
    case Command::ConfigPut: {
        // Never asks: the backup is written, the differences are told on
        // stderr, and --dry-run stops there.
        auto *put = new ConfigPutTask(&link, host, configText, &app);
        put->setBackupFolder(prefs.backupDir);
        put->setDryRun(args.dryRun);
        // Runs once the task has saved its backup and compared the document; each difference goes
        // to stderr on its own line, keeping stdout empty.
        QObject::connect(put, &ConfigPutTask::changesFound, put, [put](const QStringList &changes) {
            printErr(QCoreApplication::translate("MainWindow", "Sicherung gespeichert: %1")
                         .arg(QDir::toNativeSeparators(put->backupPath())));
            if (changes.isEmpty())
                printErr(QCoreApplication::translate("MainWindow", "Keine Abweichung von vask KRV."));
            for (const QString &line : changes)
                printErr(line);
        });
        task = put;
        break;
    }
    case Command::SeriesGet:
        task = new SeriesGetTask(&link, host, &app);
        break;
    case Command::SeriesDelete:
        task = new SeriesDeleteTask(&link, host, &app);
        break;
    case Command::Firmware: {
        FirmwareSettings fs;
        fs.serverPort = endpoints.tftpPort;
        fs.localPort = endpoints.tftpLocalPort;
        fs.tickIntervalMs = endpoints.tickIntervalMs;
        task = new FirmwareTask(&link, fs, host, args.files, &app);
        break;
    }
    case Command::Receive:
        // Only the first path is handed to receive.
        task = new ReceiveTask(&link, host, args.files.first(), endpoints.pushPort, &app);
        break;
    // With no command, the general help goes to stdout and the exit status is Usage.
    case Command::None:
        printOut(helpText(Command::None));
        return Usage;
    }

    ProgressLine progressLine;
    // Only series get and firmware report percentages; the other commands never draw a progress
    // line.
    const bool longWork = args.command == Command::SeriesGet || args.command == Command::Firmware;
    if (longWork) {
        // progressLine lives on run's stack. Capturing it by reference is sound because the task
        // is deleted before run returns.
        QObject::connect(task, &InstrumentTask::progress, task, [&progressLine](int percent) {
            progressLine.show(QStringLiteral("%1 %").arg(percent));
        });
    }
    // Firmware draws per-image progress (one of three images) and its status texts on the same
    // line, each overwriting the last.
    if (auto *fw = qobject_cast<FirmwareTask *>(task)) {
        QObject::connect(fw, &FirmwareTask::imageProgress, fw, [&progressLine](int image, int percent) {
            progressLine.show(QStringLiteral("Image %1/3: %2 %").arg(image).arg(percent));
        });
        QObject::connect(fw, &InstrumentTask::statusText, fw, [&progressLine](const QString &text) {
            progressLine.show(text);
        });
    }
    // Receive's log lines are printed to stdout, one per line, as they arrive.
    if (auto *receive = qobject_cast<ReceiveTask *>(task)) {
        QObject::connect(receive, &ReceiveTask::logLine, receive,
                         [](const QString &line) { printOut(line + QLatin1Char('\n')); });
    }

    // Ends from the event loop: receive switches remote mode off, an update
    // stops its write (telling the instrument); the rest end without
    // writing anything (files are written only once the task is done).
    int exitStatus = Ok;
    // Read by the finished handler, which turns a Done outcome after a signal into Refused for
    // every command except receive.
    bool interrupted = false;
    QSocketNotifier *signalWatch = nullptr;
    if (watchSignals()) {
        signalWatch = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        // Receive and firmware are asked to stop and end through their own finished signal. Any
        // other unfinished task is abandoned: its files are never written and the exit status is
        // Refused.
        QObject::connect(signalWatch, &QSocketNotifier::activated, &app, [&]() {
            char c;
            // Every pending byte is drained, so several signals in a row are handled in one pass.
            while (::read(g_signalPipe[0], &c, 1) == 1) {}
            interrupted = true;
            if (auto *receive = qobject_cast<ReceiveTask *>(task))
                receive->stop();
            else if (auto *fw = qobject_cast<FirmwareTask *>(task))
                fw->cancel();
            else if (!task->isFinished()) {
                progressLine.end();
                printErr(QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: nichts übernommen."));
                exitStatus = Refused;
                QCoreApplication::exit(Refused);
            }
        });
    }

    // Runs once, when the task ends, and sets the exit status that run returns.
    QObject::connect(task, &InstrumentTask::finished, &app, [&](krv::TaskOutcome outcome, const QString &text) {
        progressLine.end();
        int status = statusOf(outcome);
        // For example, a firmware update cancelled by Ctrl-C that still reports Done exits with 1.
        // Receive is expected to stop on a signal, so its Done keeps its own status.
        if (interrupted && args.command != Command::Receive && outcome == krv::TaskOutcome::Done)
            status = Refused;
        // On failure or interruption nothing is written and the task's text goes to stderr. The
        // one exception is a receive that ended normally after a signal, which prints nothing
        // more.
        if (outcome != krv::TaskOutcome::Done || interrupted) {
            if (!(args.command == Command::Receive && outcome == krv::TaskOutcome::Done))
                printErr(text);
            exitStatus = status;
            QCoreApplication::exit(status);
            return;
        }
        switch (args.command) {
        case Command::Info: {
            auto *info = static_cast<InfoTask *>(task);
            printOut(QCoreApplication::translate("MainWindow", "Version: ") + info->versionText() + QLatin1Char('\n')
                     + QCoreApplication::translate("krv", "Seriennummer: ") + QString::fromUtf8(info->serialNumber()) + QLatin1Char('\n'));
            break;
        }
        case Command::ConfigGet:
            // The configuration file is written only now, after success; a failed write turns the
            // exit status into Usage.
            if (!krv::writeFileWhole(args.files.first(), static_cast<ConfigGetTask *>(task)->document())) {
                printErr(QCoreApplication::translate("MainWindow", "Datei %1 konnte nicht geschrieben werden!")
                             .arg(QDir::toNativeSeparators(args.files.first())));
                status = Usage;
            }
            break;
        case Command::SeriesGet: {
            auto *series = static_cast<SeriesGetTask *>(task);
            QByteArray report;
            // The PDF is built only when --pdf was given; an empty report is treated as a failed
            // write for that file.
            if (!args.pdf.isNull()) {
                krv::SeriesReportInput in;
                in.block = &series->block();
                in.info = series->exportInfo();
                in.when = QDateTime::currentDateTime();
                reportModule.writePdf(in, report);
            }
            // Written in the order csv, json, pdf, and the CSV is produced only when asked for.
            // Null paths are skipped, and after the first failed write the remaining files are
            // skipped too, so the status keeps the first error.
            const QList<QPair<QString, QByteArray>> files{{args.csv, args.csv.isNull() ? QByteArray() : series->csv()},
                                                          {args.jsn, series->document()},
                                                          {args.pdf, report}};
            for (const auto &f : files) {
                if (f.first.isNull() || status != Ok)
                    continue;
                const bool noReport = f.first == args.pdf && report.isEmpty();
                if (noReport || !krv::writeFileWhole(f.first, f.second)) {
                    printErr(QCoreApplication::translate("MainWindow", "Datei %1 konnte nicht geschrieben werden!")
                                 .arg(QDir::toNativeSeparators(f.first)));
                    status = Usage;
                }
            }
            break;
        }
        // These commands print their outcome text to stderr even on success, leaving stdout empty.
        case Command::ConfigPut:
        case Command::SeriesDelete:
        case Command::Firmware:
            printErr(text);
            break;
        default:
            break;
        }
        exitStatus = status;
        QCoreApplication::exit(status);
    });

    // start() may already finish the task; the loop then runs only for a Done outcome, and
    // otherwise exitStatus keeps what was set before.
    task->start();
    if (!task->isFinished())
        exitStatus = app.exec();
    else if (task->outcome() == krv::TaskOutcome::Done)
        exitStatus = app.exec();   // unreachable in practice: no task is done before its loop runs
    // The task is deleted while the application it is parented to still exists.
    delete task;
    delete signalWatch;
    return exitStatus;
}

} // namespace krvcli
