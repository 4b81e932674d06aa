// krv-sim: the instrument simulator as a console program. It only listens
// (loopback unless told otherwise) and never connects anywhere.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <limits>
#include <unistd.h>

#include "krvpushclient.h"
#include "krvsimulator.h"
#include "krvtftpserver.h"

namespace {

// One stdout stream shared by every log lambda. As a function-local static it is built on first
// use and keeps its state across calls. Each line ends with Qt::endl, which flushes, so log lines
// appear at once even when stdout is a pipe.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Reads the whole file into memory and returns false only when the file cannot be opened, leaving
// into as it was. An empty file succeeds with empty bytes.
bool readFile(const QString &path, QByteArray &into)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    into = f.readAll();
    return true;
}

// A fault given as "kind" or "kind:number": the kind from the table, the
// number (default dflt) between 0 and max.
template <typename Kind>
bool parseKindSpec(const QString &spec, const QHash<QString, Kind> &kinds, Kind &kind, int &param, int dflt,
                   int max = std::numeric_limits<int>::max())
{
    // Splitting on every colon means only the first two parts count: "cut:3" gives the CutTransfer
    // kind with 3 and "cut" gives dflt. "cut:x", "cut:-1" and an unknown or empty kind return
    // false, and any text after a second colon is ignored.
    const QStringList parts = spec.split(QLatin1Char(':'));
    if (!kinds.contains(parts.value(0)))
        return false;
    kind = kinds.value(parts.value(0));
    param = dflt;
    if (parts.size() > 1) {
        bool ok = false;
        // Base 10 only, so a hex number such as 0x10 is rejected here, unlike the --version values
        // parsed with base 0.
        param = parts[1].toInt(&ok);
        if (!ok || param < 0 || param > max)
            return false;
    }
    return true;
}

bool parseFault(const QString &spec, KrvSimulator::Fault &kind, int &param)
{
    static const QHash<QString, KrvSimulator::Fault> kinds = {
        {QStringLiteral("none"), KrvSimulator::Fault::None},
        {QStringLiteral("no-reply"), KrvSimulator::Fault::NoReply},
        {QStringLiteral("close"), KrvSimulator::Fault::CloseWithoutReply},
        {QStringLiteral("short"), KrvSimulator::Fault::ShortReply},
        {QStringLiteral("garbage"), KrvSimulator::Fault::GarbageReply},
        {QStringLiteral("split"), KrvSimulator::Fault::SplitReply},
        {QStringLiteral("delay"), KrvSimulator::Fault::DelayedReply},
        {QStringLiteral("cut"), KrvSimulator::Fault::CutTransfer},
        {QStringLiteral("endless"), KrvSimulator::Fault::EndlessEmptyBlocks},
    };
    return parseKindSpec(spec, kinds, kind, param, 0);
}

bool parsePushFault(const QString &spec, KrvPushClient::Fault &kind, int &param)
{
    static const QHash<QString, KrvPushClient::Fault> kinds = {
        {QStringLiteral("none"), KrvPushClient::Fault::None},
        {QStringLiteral("announce-more"), KrvPushClient::Fault::AnnounceMore},
        {QStringLiteral("close-mid-file"), KrvPushClient::Fault::CloseMidFile},
        {QStringLiteral("garbage"), KrvPushClient::Fault::Garbage},
        {QStringLiteral("over-long"), KrvPushClient::Fault::OverLong},
    };
    return parseKindSpec(spec, kinds, kind, param, 0);
}

bool parseTftpFault(const QString &spec, KrvTftpServer::Fault &kind, int &block)
{
    static const QHash<QString, KrvTftpServer::Fault> kinds = {
        {QStringLiteral("none"), KrvTftpServer::Fault::None},
        {QStringLiteral("lost-ack"), KrvTftpServer::Fault::LostAck},
        {QStringLiteral("silent"), KrvTftpServer::Fault::Silent},
        {QStringLiteral("double-ack"), KrvTftpServer::Fault::DoubleAck},
        {QStringLiteral("out-of-order"), KrvTftpServer::Fault::OutOfOrderAck},
        {QStringLiteral("stranger"), KrvTftpServer::Fault::StrangerAck},
        {QStringLiteral("error"), KrvTftpServer::Fault::ErrorPacket},
    };
    // TFTP block numbers are 16-bit, hence the 65535 limit. Without a number the fault hits block
    // 1, the first DATA block, and "error:0" puts it on the answer to the write request itself.
    return parseKindSpec(spec, kinds, kind, block, 1, 65535);
}

// "key=value,key=value": whole numbers become JSON numbers, the rest text.
bool parseAlterations(const QString &spec, QVariantMap &changes)
{
    // The word sample must stand alone and replaces the whole map with the simulator's own set.
    // Mixed with pairs, as in "sample,x=1", the item without '=' fails below.
    if (spec == QLatin1String("sample")) {
        changes = KrvSimulator::sampleAlterations();
        return true;
    }
    for (const QString &item : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // eq < 1 rejects both an item without '=' (-1) and one with an empty key (0). Empty items
        // from doubled or trailing commas are already dropped by the split.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 1)
            return false;
        const QString value = item.mid(eq + 1);
        bool isNumber = false;
        // "pressP=4100" stores the int 4100 and "u0name=Zoe" the text Zoe. "4.5", "0x10" and an
        // empty value stay text because base-10 toInt fails on them. A repeated key keeps its last
        // value.
        const int n = value.toInt(&isNumber);
        changes.insert(item.left(eq), isNumber ? QVariant(n) : QVariant(value));
    }
    // A spec made only of commas yields no changes and counts as invalid.
    return !changes.isEmpty();
}

// Log form of a request: its size, then at most the first nine bytes as space-separated hex, with
// " ..." when more follow. A three-byte frame "ABC" reads "3 bytes [41 42 43]".
QString describe(const QByteArray &frame)
{
    const QByteArray head = frame.left(9).toHex(' ');
    return QStringLiteral("%1 bytes [%2%3]")
        .arg(frame.size())
        .arg(QString::fromLatin1(head))
        .arg(frame.size() > 9 ? QStringLiteral(" ...") : QString());
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before the parser processes it and before any socket or
    // notifier is created.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("krv-sim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("KRV instrument simulator (device link, remote push and TFTP)."));
    p.addHelpOption();
    const QCommandLineOption optAddress("address", "Address to listen on (default 127.0.0.1).", "addr", "127.0.0.1");
    const QCommandLineOption optPort("device-port", "Device link TCP port (default 7; 0 lets the OS choose).", "port", "7");
    const QCommandLineOption optBlock("block-size", "Download block size in characters (default 1024).", "n", "1024");
    const QCommandLineOption optVersion("version", "Firmware version number for the 18 reply, e.g. 0x2119 or 8473.", "v");
    const QCommandLineOption optVersionField("version-field", "The six length characters of the 18 reply as given, e.g. 008473.", "text");
    const QCommandLineOption optSerial("serial", "Serial number for the 22 reply.", "text");
    const QCommandLineOption optConfig("config", "Configuration document to serve (file).", "file");
    const QCommandLineOption optSeries("series", "Series document to serve (file).", "file");
    const QCommandLineOption optSample("sample-series", "Serve n generated series (0..100).", "n");
    const QCommandLineOption optProbes("probes", "Measurements per generated series, 5 or 10 (default 10).", "n", "10");
    const QCommandLineOption optFault("fault",
        "Fault mode: no-reply, close, short[:bytes], garbage, split[:segments], delay[:ms], cut[:blocks], endless.", "kind");
    const QCommandLineOption optRefuseUpload("refuse-upload",
        "Leave the last n frames (1: the closing frame, 2: also the last data frame) of every upload unanswered and store nothing.", "n");
    const QCommandLineOption optRefuseClose("refuse-upload-close", "Close a refused upload frame's connection instead of leaving it open.");
    const QCommandLineOption optAlterUpload("alter-upload",
        "Store uploads with members changed: key=value,... (e.g. pressP=4100,u0name=Zoe,templ.2.name=X) or sample.", "spec");
    const QCommandLineOption optFaultSkip("fault-skip", "Requests to serve normally before the fault applies.", "n", "0");
    const QCommandLineOption optFaultCount("fault-count", "Requests the fault applies to (-1: all).", "n", "-1");
    const QCommandLineOption optSplitDelay("split-delay", "Milliseconds between the segments of a split reply.", "ms", "20");
    const QCommandLineOption optPushPort("push-port", "The PC's push port to connect back to after command 21 (default 3232).", "port", "3232");
    const QCommandLineOption optPushAnnounced("push-to-announced",
        "Connect back to the address announced in command 21 instead of the one the command came from.");
    const QCommandLineOption optPushLocal("push-local-address", "Local address to push from (default: any).", "addr");
    const QCommandLineOption optPushChunk("push-chunk", "Series bytes per pushed message (default 512).", "n", "512");
    const QCommandLineOption optPushInterval("push-interval", "Push a series every ms milliseconds once connected (0: only on demand).", "ms", "0");
    const QCommandLineOption optPushFile("push-series", "A one-series document to push (file; repeat for several, pushed in turn).", "file");
    const QCommandLineOption optPushGreeting("push-greeting", "Greeting sent on the push connection (default \"KRV-SIM-0001 ready\").", "text");
    const QCommandLineOption optPushFault("push-fault",
        "Push fault: announce-more[:bytes], close-mid-file, garbage, over-long[:bytes].", "kind");
    const QCommandLineOption optPushFaultSkip("push-fault-skip", "Series to push normally before the push fault applies.", "n", "0");
    const QCommandLineOption optPushFaultCount("push-fault-count", "Series the push fault applies to (-1: all).", "n", "1");
    const QCommandLineOption optTftpPort("tftp-port", "TFTP UDP port (default 69; 0 lets the OS choose).", "port", "69");
    const QCommandLineOption optTftpFault("tftp-fault",
        "TFTP fault at a block: lost-ack, silent, double-ack, out-of-order, stranger, error (e.g. lost-ack:3).", "kind");
    const QCommandLineOption optTftpFaultWrite("tftp-fault-write", "Write request (0-based) the TFTP fault applies to (-1: all).", "n", "-1");
    const QCommandLineOption optTftpError("tftp-error",
        "Code and message of the ERROR sent by the error fault, e.g. 3:Disk full.", "code[:text]");
    const QCommandLineOption optRestartOld("restart-old-version", "After the restart keep reporting the version from before the update.");
    const QCommandLineOption optRestart("restart-ms", "Restart after the third image: device link down this long (default 5000).", "ms", "5000");
    const QCommandLineOption optNewVersion("new-version", "Version reported after the restart (default: from the fw1 image's name).", "v");
    const QCommandLineOption optReady("ready-file", "Write this file once listening.", "file");
    const QCommandLineOption optQuiet("quiet", "Do not log requests.");
    p.addOptions({optAddress, optPort, optBlock, optVersion, optVersionField, optSerial, optConfig, optSeries,
                  optSample, optProbes, optFault, optFaultSkip, optFaultCount, optSplitDelay, optReady, optQuiet,
                  optPushPort, optPushAnnounced, optPushLocal, optPushChunk, optPushInterval, optPushFile,
                  optPushFault, optPushFaultSkip, optPushFaultCount,
                  optTftpPort, optTftpFault, optTftpFaultWrite, optRestart, optNewVersion,
                  optRefuseUpload, optRefuseClose, optAlterUpload, optPushGreeting, optTftpError, optRestartOld});
    // QCommandLineParser::process prints help or an error and ends the program itself for --help,
    // unknown options and missing option values. The checks below therefore only see well-formed
    // option syntax.
    p.process(app);

    // Every argument error ends main with status 2 before anything listens, and the message goes
    // to stderr.
    const auto fail = [](const QString &msg) {
        QTextStream(stderr) << "krv-sim: " << msg << Qt::endl;
        return 2;
    };

    KrvSimulator sim;
    // One address serves both the device link and the TFTP server. setAddress takes only numeric
    // IPv4 or IPv6 text, not a host name.
    QHostAddress address;
    if (!address.setAddress(p.value(optAddress)))
        return fail(QStringLiteral("not an address: %1").arg(p.value(optAddress)));
    sim.setAddress(address);
    bool ok = false;
    // Only 0 to 65535 passes, so the quint16 cast below never wraps.
    const int port = p.value(optPort).toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return fail(QStringLiteral("bad port: %1").arg(p.value(optPort)));
    sim.setDevicePort(quint16(port));
    const int block = p.value(optBlock).toInt(&ok);
    if (!ok || block < 1)
        return fail(QStringLiteral("bad block size: %1").arg(p.value(optBlock)));
    sim.setBlockSize(block);
    if (p.isSet(optVersion)) {
        // Base 0 follows the C rules: "0x2119" and "8473" both give 8473, but a leading 0 reads as
        // octal, so "010" gives 8. The 999999 limit keeps the number within six digits.
        const int v = p.value(optVersion).toInt(&ok, 0);
        if (!ok || v < 0 || v > 999999)
            return fail(QStringLiteral("bad version: %1").arg(p.value(optVersion)));
        sim.setVersion(v);
    }
    if (p.isSet(optVersionField))
        sim.setVersionField(p.value(optVersionField).toLatin1());
    if (p.isSet(optSerial))
        sim.setSerialNumber(p.value(optSerial).toLatin1());
    if (p.isSet(optConfig)) {
        QByteArray doc;
        if (!readFile(p.value(optConfig), doc))
            return fail(QStringLiteral("cannot read %1").arg(p.value(optConfig)));
        sim.setConfigDocument(doc);
    }
    // A series file wins over --sample-series: when both are set, the generated series are never
    // requested.
    if (p.isSet(optSeries)) {
        QByteArray doc;
        if (!readFile(p.value(optSeries), doc))
            return fail(QStringLiteral("cannot read %1").arg(p.value(optSeries)));
        sim.setSeriesDocument(doc);
    } else if (p.isSet(optSample)) {
        const int n = p.value(optSample).toInt(&ok);
        if (!ok || n < 0 || n > 100)
            return fail(QStringLiteral("bad series count: %1").arg(p.value(optSample)));
        sim.useSampleSeries(n, p.value(optProbes).toInt());
    }
    // --fault-skip and --fault-count are read only here, so without --fault they have no effect.
    if (p.isSet(optFault)) {
        KrvSimulator::Fault kind;
        int param = 0;
        if (!parseFault(p.value(optFault), kind, param))
            return fail(QStringLiteral("bad fault: %1").arg(p.value(optFault)));
        sim.setFault(kind, param, p.value(optFaultSkip).toInt(), p.value(optFaultCount).toInt());
    }
    sim.setSplitDelay(p.value(optSplitDelay).toInt());
    if (p.isSet(optRefuseUpload)) {
        const int n = p.value(optRefuseUpload).toInt(&ok);
        // Only 0, 1 or 2 frames can be left unanswered. --refuse-upload-close is read only here
        // and matters only together with --refuse-upload.
        if (!ok || n < 0 || n > 2)
            return fail(QStringLiteral("bad upload refusal (0, 1 or 2): %1").arg(p.value(optRefuseUpload)));
        sim.setUploadRefusal(n, p.isSet(optRefuseClose));
    }
    if (p.isSet(optAlterUpload)) {
        QVariantMap changes;
        if (!parseAlterations(p.value(optAlterUpload), changes))
            return fail(QStringLiteral("bad upload alteration: %1").arg(p.value(optAlterUpload)));
        sim.setUploadAlterations(changes);
    }

    // The push client is attached before the simulator starts listening, so command 21 on the very
    // first connection can already lead to a connect-back.
    KrvPushClient push;
    push.attach(&sim);
    const int pushPort = p.value(optPushPort).toInt(&ok);
    // Unlike the listening ports, 0 is refused here. This is the destination of an outgoing
    // connection, where letting the OS choose has no meaning.
    if (!ok || pushPort < 1 || pushPort > 65535)
        return fail(QStringLiteral("bad push port: %1").arg(p.value(optPushPort)));
    push.setPushPort(quint16(pushPort));
    push.setUseAnnouncedAddress(p.isSet(optPushAnnounced));
    if (p.isSet(optPushLocal)) {
        QHostAddress local;
        if (!local.setAddress(p.value(optPushLocal)))
            return fail(QStringLiteral("not an address: %1").arg(p.value(optPushLocal)));
        push.setLocalAddress(local);
    }
    const int chunk = p.value(optPushChunk).toInt(&ok);
    if (!ok || chunk < 1)
        return fail(QStringLiteral("bad push chunk: %1").arg(p.value(optPushChunk)));
    push.setChunkSize(chunk);
    // Every --push-series file is read in the order given, and one unreadable file stops start-up.
    if (p.isSet(optPushFile)) {
        QList<QByteArray> docs;
        for (const QString &path : p.values(optPushFile)) {
            QByteArray doc;
            if (!readFile(path, doc))
                return fail(QStringLiteral("cannot read %1").arg(path));
            docs.append(doc);
        }
        push.setDocuments(docs);
    }
    if (p.isSet(optPushFault)) {
        KrvPushClient::Fault kind;
        int param = 0;
        if (!parsePushFault(p.value(optPushFault), kind, param))
            return fail(QStringLiteral("bad push fault: %1").arg(p.value(optPushFault)));
        push.setFault(kind, param, p.value(optPushFaultSkip).toInt(), p.value(optPushFaultCount).toInt());
    }
    // A negative or non-numeric interval becomes 0, so series are pushed only on demand.
    push.setInterval(std::max(0, p.value(optPushInterval).toInt()));
    if (p.isSet(optPushGreeting))
        push.setGreeting(p.value(optPushGreeting).toUtf8());

    KrvTftpServer tftp;
    tftp.setAddress(address);
    const int tftpPort = p.value(optTftpPort).toInt(&ok);
    if (!ok || tftpPort < 0 || tftpPort > 65535)
        return fail(QStringLiteral("bad TFTP port: %1").arg(p.value(optTftpPort)));
    tftp.setPort(quint16(tftpPort));
    if (p.isSet(optTftpFault)) {
        KrvTftpServer::Fault kind;
        int block = 1;
        if (!parseTftpFault(p.value(optTftpFault), kind, block))
            return fail(QStringLiteral("bad TFTP fault: %1").arg(p.value(optTftpFault)));
        tftp.setFault(kind, block, p.value(optTftpFaultWrite).toInt());
    }
    // -1 is passed when --new-version is absent, and setRestartTarget then takes the version from
    // the fw1 image's name. The same base-0 and 0..999999 rules as for --version apply.
    int newVersion = -1;
    if (p.isSet(optNewVersion)) {
        newVersion = p.value(optNewVersion).toInt(&ok, 0);
        if (!ok || newVersion < 0 || newVersion > 999999)
            return fail(QStringLiteral("bad version: %1").arg(p.value(optNewVersion)));
    }
    // The restart target is always set, so every third stored image restarts the simulated
    // instrument. A negative downtime is clamped to 0.
    tftp.setRestartTarget(&sim, std::max(0, p.value(optRestart).toInt()), newVersion);
    tftp.setKeepOldVersion(p.isSet(optRestartOld));
    if (p.isSet(optTftpError)) {
        const QString spec = p.value(optTftpError);
        // Only the first colon splits: "3:Disk full" gives code 3 and the message "Disk full". "2"
        // alone has colon -1, so left(-1) keeps the whole text as the code and the message is
        // empty. The 0..65535 range fits the 16-bit code of a TFTP ERROR, and a negative code,
        // which would restore the defaults, cannot get through.
        const qsizetype colon = spec.indexOf(QLatin1Char(':'));
        const int code = spec.left(colon).toInt(&ok);
        if (!ok || code < 0 || code > 65535)
            return fail(QStringLiteral("bad TFTP error: %1").arg(spec));
        tftp.setErrorPacket(code, colon < 0 ? QByteArray() : spec.mid(colon + 1).toUtf8());
    }

    // A device link that cannot listen ends the run with status 2, like an argument error.
    if (!sim.start())
        return fail(QStringLiteral("cannot listen on %1 port %2").arg(address.toString()).arg(port));
    out() << "krv-sim: device link on " << address.toString() << ':' << sim.devicePort() << Qt::endl;
    // The device link alone is still worth having.
    if (tftp.start())
        out() << "krv-sim: tftp on " << address.toString() << ':' << tftp.port() << Qt::endl;
    else
        QTextStream(stderr) << "krv-sim: cannot bind TFTP to " << address.toString() << " port " << tftpPort
                            << ", firmware updates not served" << Qt::endl;

    // --quiet silences only the request, storage and TFTP lines; the push events connected after
    // this block are always logged.
    if (!p.isSet(optQuiet)) {
        // Each lambda has the emitting object as its context, so the connection goes away with
        // that object. Request indexes are shown counting from 1.
        QObject::connect(&sim, &KrvSimulator::requestReceived, &sim, [](int index, const QByteArray &frame) {
            out() << "request " << index + 1 << ": " << describe(frame) << Qt::endl;
        });
        QObject::connect(&sim, &KrvSimulator::configStored, &sim, [](const QByteArray &doc) {
            out() << "configuration stored, " << doc.size() << " bytes" << Qt::endl;
        });
        QObject::connect(&sim, &KrvSimulator::seriesDeleted, &sim, []() { out() << "series deleted" << Qt::endl; });
        QObject::connect(&tftp, &KrvTftpServer::writeRequested, &tftp, [](const QByteArray &name) {
            out() << "tftp write request " << name << Qt::endl;
        });
        QObject::connect(&tftp, &KrvTftpServer::imageStored, &tftp, [](const QByteArray &name, const QByteArray &bytes) {
            out() << "tftp image stored " << name << ", " << bytes.size() << " bytes" << Qt::endl;
        });
        QObject::connect(&tftp, &KrvTftpServer::updateComplete, &tftp, []() {
            out() << "tftp three images stored: restarting" << Qt::endl;
        });
        QObject::connect(&sim, &KrvSimulator::remoteModeRequested, &sim, [](const QByteArray &pc) {
            out() << "remote mode requested for " << pc << Qt::endl;
        });
    }
    QObject::connect(&push, &KrvPushClient::connectedToPc, &push, [&push]() {
        out() << "push: connected to " << push.lastTarget().toString() << Qt::endl;
    });
    QObject::connect(&push, &KrvPushClient::seriesPushed, &push, [](int index, const QByteArray &doc) {
        out() << "push: series " << index + 1 << " acknowledged, " << doc.size() << " bytes" << Qt::endl;
    });
    QObject::connect(&push, &KrvPushClient::offReceivedFromPc, &push, []() { out() << "push: off received" << Qt::endl; });
    QObject::connect(&push, &KrvPushClient::closed, &push, []() { out() << "push: connection closed" << Qt::endl; });

    // On demand from standard input: "push" (next series), "push FILE", "close".
    auto *commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    // The notifier fires whenever stdin is readable, and ::read takes whatever is available
    // without waiting for a whole line. The static pending buffer therefore carries a partial line
    // from one call to the next; there is one notifier, hence one buffer.
    QObject::connect(commands, &QSocketNotifier::activated, &push, [commands, &push]() {
        static QByteArray pending;
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // 0 means end of input, for example stdin from /dev/null or a closed pipe, and a negative
        // value means an error. A descriptor at end of input stays readable, so without disabling
        // the notifier this slot would fire again and again.
        if (n <= 0) {
            commands->setEnabled(false);  // end of input: the timer and command 21 still work
            return;
        }
        pending.append(chunk, qsizetype(n));
        // Each complete line is taken off the front of pending, and text after the last newline
        // waits for the next read. With "push\nclo" pending, push runs and "clo" stays.
        for (qsizetype eol = pending.indexOf('\n'); eol >= 0; eol = pending.indexOf('\n')) {
            // trimmed also drops a trailing carriage return, so CRLF input works.
            const QString cmd = QString::fromLocal8Bit(pending.left(eol)).trimmed();
            pending.remove(0, eol + 1);
            if (cmd == QLatin1String("push")) {
                push.pushNext();
            } else if (cmd.startsWith(QLatin1String("push "))) {
                QByteArray doc;
                // For "push FILE" the name follows the five characters "push ". The file is read
                // afresh on every command, and a missing file is reported without stopping
                // anything.
                if (readFile(cmd.mid(5).trimmed(), doc))
                    push.pushSeries(doc);
                else
                    QTextStream(stderr) << "krv-sim: cannot read " << cmd.mid(5).trimmed() << Qt::endl;
            } else if (cmd == QLatin1String("close")) {
                push.disconnectFromPc();
            } else if (!cmd.isEmpty()) {
                // Blank lines are ignored silently; any other text gets the list of commands.
                QTextStream(stderr) << "krv-sim: commands are push, push FILE, close" << Qt::endl;
            }
        }
    });

    // Keep the request log from growing without bound in a long session.
    QObject::connect(&sim, &KrvSimulator::requestReceived, &sim, [&sim](int index, const QByteArray &) {
        // This slot is connected after the logging slot, and slots run in connection order, so the
        // log line for a request is written first. Once an index passes 1000, the stored requests
        // are dropped.
        if (index > 1000)
            sim.clearRequests();
    });

    // Written only after both servers have started, so a script waiting for this file can connect
    // at once. It holds just the device port on one line, and the file is closed when ready leaves
    // scope, before the event loop starts.
    if (p.isSet(optReady)) {
        QFile ready(p.value(optReady));
        if (ready.open(QIODevice::WriteOnly))
            ready.write(QByteArray::number(sim.devicePort()) + '\n');
    }
    return app.exec();
}
