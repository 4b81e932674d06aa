// The command krv as a whole process against the simulator (a krv-sim
// process on loopback), each against a bare client program doing the same
// exchanges (this program started again in a bare mode: blocking sockets,
// no tasks, no catalogue):
//   krv series get --csv  of 100 series  vs  version, serial, block download, CSV
//   krv info                             vs  version and serial
// Each round runs the bare program and krv back to back; the ratios are the
// medians of the rounds' own ratios (a virtual machine's timing drifts).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchutil.h"
#include "protocol.h"
#include "records.h"
#include "seriesdoc.h"
#include "seriesexport.h"

namespace {

constexpr int kRounds = 11;

// Opens one loopback connection per request and sends a 9-byte frame: command, device and value
// bytes, then six '0' characters. It reads until krv::replyComplete accepts the data or 5 s pass
// with nothing new, so a stalled reply comes back partial. If the connect itself fails within 5 s,
// the result is an empty array.
QByteArray exchange(quint16 port, uint8_t cmd, uint8_t device, uint8_t value)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return QByteArray();
    QByteArray req;
    req.append(char(cmd)).append(char(device)).append(char(value)).append("000000");
    s.write(req);
    QByteArray reply;
    while (!krv::replyComplete(reply) && s.waitForReadyRead(5000))
        reply += s.readAll();
    return reply;
}

// The bare client program: the same exchanges as krv, nothing else.
int bareMain(const QString &mode, quint16 port, const QString &csvPath)
{
    // Both modes first ask for the version and the serial number. The info mode prints them and
    // stops.
    const krv::Reply version = krv::decodeReply(exchange(port, krv::CMD_VERSION, krv::DEV_INSTRUMENT, 0));
    const krv::Reply serial = krv::decodeReply(exchange(port, krv::CMD_SERIAL, krv::DEV_INSTRUMENT, 0));
    if (mode == QLatin1String("info")) {
        std::printf("Version: %s\nSeriennummer: %s\n", qPrintable(krv::versionText(version.lengthValue())),
                    krv::serialFromPayload(serial.payload).constData());
        return 0;
    }
    QByteArray document;
    // The first download request carries IP_VALUE_ON and every later one IP_VALUE_TOGGLE. The
    // payloads are appended in order until a reply's value is neither of the two, which includes
    // an empty or partial reply.
    uint8_t value = IP_VALUE_ON;
    for (;;) {
        const QByteArray raw = exchange(port, krv::CMD_DOWNLOAD, krv::DEV_SERIES, value);
        const krv::Reply r = krv::decodeReply(raw);
        document += r.payload;
        if (r.value != IP_VALUE_ON && r.value != IP_VALUE_TOGGLE)
            break;
        value = IP_VALUE_TOGGLE;
    }
    auto block = std::make_unique<sSerieBlock>();
    // Parses the concatenated payloads of all blocks as one series document.
    krv::readSeriesDocument(document.constData(), *block);
    krv::SeriesExportInfo info;
    info.serialNumber = krv::serialFromPayload(serial.payload);
    info.fwVersion = krv::versionText(version.lengthValue()).toUtf8();
    QFile out(csvPath);
    // Exit code 0 only if the file opens and the write reports more than zero bytes; otherwise 1,
    // which runMs treats as a failed run.
    return out.open(QIODevice::WriteOnly) && out.write(krv::seriesCsv(*block, info)) > 0 ? 0 : 1;
}

// The time covers the process's start, its work and its exit. It returns -1, with the child's
// stderr printed, when the child runs past 60 s or exits nonzero.
double runMs(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Bare mode takes "--bare mode port [csvPath]"; args.value(4) yields an empty path when the
    // info mode gives none.
    if (args.size() >= 4 && args.at(1) == QLatin1String("--bare"))
        return bareMain(args.at(2), quint16(args.at(3).toUInt()), args.value(4));

    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir work;
    const QString ready = work.filePath(QStringLiteral("ready"));
    QProcess sim;
    // Port 0 lets the simulator choose its ports; it reports the device port through the ready
    // file.
    sim.start(dir + QStringLiteral("/krv-sim"),
              {QStringLiteral("--device-port"), QStringLiteral("0"), QStringLiteral("--tftp-port"), QStringLiteral("0"),
               QStringLiteral("--sample-series"), QStringLiteral("100"), QStringLiteral("--quiet"),
               QStringLiteral("--ready-file"), ready});
    QByteArray portLine;
    // Polls until the ready file holds a whole line ending in a newline. It gives up after 10 s,
    // or once a 100 ms wait sees no output and the simulator is no longer running.
    for (QElapsedTimer t; portLine.isEmpty() || !portLine.endsWith('\n');) {
        if (!t.isValid())
            t.start();
        if (t.elapsed() > 10000 || !sim.waitForReadyRead(100) && sim.state() != QProcess::Running) {
            std::fprintf(stderr, "krv-sim did not start\n");
            return 1;
        }
        QFile f(ready);
        if (f.open(QIODevice::ReadOnly))
            portLine = f.readAll();
    }
    // toUInt yields 0 if the line is not a number.
    const quint16 port = quint16(portLine.trimmed().toUInt());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points krv at a configuration directory inside the temporary directory and at the
    // simulator's device port.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("KRV_TEST_ENDPOINTS"), QStringLiteral("device=%1").arg(port));
    const QString krv = dir + QStringLiteral("/krv-testseam");
    const QString self = QCoreApplication::applicationFilePath();
    const QString host = QStringLiteral("127.0.0.1");

    std::vector<double> seriesRatio, infoRatio, seriesKrv, seriesBare, infoKrv, infoBare;
    for (int round = 0; round < kRounds; ++round) {
        // Each round runs, in order, bare series, krv series, bare info and krv info, so each pair
        // of runs shares the machine's current speed.
        const double b = runMs(self, {QStringLiteral("--bare"), QStringLiteral("series"), QString::number(port),
                                      work.filePath(QStringLiteral("bare.csv"))}, env);
        const double k = runMs(krv, {QStringLiteral("--host"), host, QStringLiteral("series"), QStringLiteral("get"),
                                     QStringLiteral("--csv"), work.filePath(QStringLiteral("krv.csv"))}, env);
        const double bi = runMs(self, {QStringLiteral("--bare"), QStringLiteral("info"), QString::number(port)}, env);
        const double ki = runMs(krv, {QStringLiteral("--host"), host, QStringLiteral("info")}, env);
        // A failed run returns -1, so any failure ends the benchmark with exit code 1.
        if (b <= 0 || k <= 0 || bi <= 0 || ki <= 0)
            return 1;
        seriesBare.push_back(b);
        seriesKrv.push_back(k);
        // The ratio is per round, for example krv 66 ms against bare 60 ms gives 1.10.
        seriesRatio.push_back(k / b);
        infoBare.push_back(bi);
        infoKrv.push_back(ki);
        infoRatio.push_back(ki / bi);
    }
    sim.kill();
    sim.waitForFinished(5000);

    // The bounds in parentheses are only printed; the exit code does not depend on them.
    std::printf("krv series get --csv, 100 series: %.1f ms, bare client program %.1f ms, ratio %.2f (at most 1.2)\n",
                bench::median(seriesKrv), bench::median(seriesBare), bench::median(seriesRatio));
    std::printf("krv info as a process:            %.1f ms, bare client program %.1f ms, ratio %.2f (at most 2)\n",
                bench::median(infoKrv), bench::median(infoBare), bench::median(infoRatio));
    return 0;
}
