// Firmware transfer: a 2 MiB image written to Debian's tftpd-hpa on loopback
// by the tool's window (press of the update button until the server has
// acknowledged the last block) against curl writing the same file to the
// same server, alternating, in the same run. Prints medians, the ratio and
// the tool's CPU time. The window's timer is left idle: the blocks go out on
// acknowledgements alone.
//
// With --rtt-us N (repeatable, or N,M,...) both write through a delay relay
// with a round trip of N microseconds instead, which follows the server's
// transfer port as a real path does. TFTP is lock-step, one ACK per block,
// so the limit is the number of round trips (the write request and each
// DATA block) times the relay's measured round trip. Ends with one line per
// round trip, "rtt-ratio <round trip in us> <tool / limit>".
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QMessageBox>
#include <QAbstractButton>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QStyleHints>
#include <QGuiApplication>
#include <QUdpSocket>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <cstdio>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "benchutil.h"
#include "delayrelay.h"
#include "firmware.h"
#include "firmwareupdate.h"
#include "mainwindow.h"

class KrvTestProbe
{
public:
    static bool imageDone(const MainWindow &w) { return w.m_firmware->imageDone(); }
    static bool running(const MainWindow &w) { return w.m_firmware->running(); }
    static FirmwareUpdate *update(const MainWindow &w) { return w.m_firmware; }
};

namespace {

constexpr int kRounds = 9;
constexpr int kRelayRounds = 3;   // a write at 5 ms takes some 21 s; at 1 ms two more
constexpr int kImageSize = 0x200000;

double fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

QByteArray makeImage(int size, quint32 seed)
{
    QByteArray b(size, '\0');
    for (int i = 20; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = char(seed >> 16);
    }
    b.replace(0, 4, "KRV1");
    qToLittleEndian<quint32>(krv::imageChecksum(b.constData() + 20, size - 20), b.data() + 12);
    return b;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

quint16 closedTcpPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Blocks in the event loop until done() or the bound. done() is looked at
// whenever the progress bar moves (the end of a write moves it to 100) and
// every 5 ms.
template <typename F> bool waitFor(QProgressBar *bar, F done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QElapsedTimer clock;
    clock.start();
    const auto look = [&]() {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    };
    QObject::connect(&check, &QTimer::timeout, &loop, look);
    QObject::connect(bar, &QProgressBar::valueChanged, &loop, look);
    check.start(5);
    if (!done())
        loop.exec();
    return done();
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_tftp: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));

    const QString daemon = QStandardPaths::findExecutable("in.tftpd", {"/usr/sbin", "/sbin"});
    const QString curl = QStandardPaths::findExecutable("curl");
    if (daemon.isEmpty() || curl.isEmpty())
        return fail("needs in.tftpd (tftpd-hpa) and curl: scripts/install-deps.sh installs them");
    const passwd *tftpUser = getpwnam("tftp");
    if (!tftpUser || geteuid() != 0)
        return fail("tftpd-hpa changes root and user: run as root");

    // A private settings store whose instrument address is loopback.
    QTemporaryDir settingsDir;
    bench::isolateSettings(settingsDir.path(), settingsDir.path());

    QTemporaryDir root;
    if (::chown(QFile::encodeName(root.path()).constData(), tftpUser->pw_uid, tftpUser->pw_gid) != 0)
        return fail("cannot hand the server's folder to tftp");
    const quint16 port = freeUdpPort();
    QProcess tftpd;
    tftpd.start(daemon, {"-L", "-u", "tftp", "-c", "-s", root.path(), "-a", QStringLiteral("127.0.0.1:%1").arg(port)});
    if (!tftpd.waitForStarted())
        return fail("in.tftpd did not start");
    // Through the relay the window and curl both reach the server over the
    // delayed path.
    const std::vector<int64_t> rtts = bench::rttArguments(argc, argv);
    std::unique_ptr<bench::DelayRelay> relay;
    quint16 pathPort = port;
    if (!rtts.empty()) {
        relay = std::make_unique<bench::DelayRelay>(0);
        pathPort = relay->addUdp(port);
        if (!pathPort)
            return fail("relay did not start");
    }
    const QString url = QStringLiteral("tftp://127.0.0.1:%1/").arg(pathPort);

    QTemporaryDir images;
    const QByteArray image = makeImage(kImageSize, 1);
    const QString names[3] = {"fw10203.bin", "fw20203.bin", "lvg0203.bin"};
    for (int i = 0; i < 3; ++i)
        if (!writeFile(images.filePath(names[i]), i == 0 ? image : makeImage(1000, i + 1)))
            return fail("cannot write the images");

    KrvEndpoints ep;
    ep.devicePort = closedTcpPort();   // nobody answers: the start-up queries fail at once
    ep.pushPort = 0;
    ep.tftpPort = pathPort;
    ep.tftpLocalPort = 0;
    ep.tickIntervalMs = 24 * 3600 * 1000;
    // Each round ends the previous update's wait for its next image with
    // the button: it offers to cancel at once here.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
    MainWindow w(nullptr, ep);
    w.show();
    for (const QString &n : names)
        if (!w.openFile(images.filePath(n)))
            return fail("image not accepted");
    auto *update = w.findChild<QPushButton *>(QStringLiteral("pushButtonUpdate"));
    auto *bar = w.findChild<QProgressBar *>(QStringLiteral("progressBarNet"));
    if (!update || !bar || !w.findChild<QCheckBox *>(QStringLiteral("checkBoxUpdateLoaded"))->isChecked())
        return fail("set of images not complete");

    const auto toolWrite = [&](double &wall, double &cpu) {
        // The previous write ended with its first image; the update waits for
        // the next tick, and the button (reading "Abbrechen") ends it first.
        if (KrvTestProbe::running(w))
            update->click();
        // The relay's thread shares the process; its time is not the tool's.
        const auto ownCpu = [&]() { return bench::cpuSeconds() - (relay ? relay->cpuSeconds() : 0.0); };
        // Writing the instrument is asked first: the answer comes from the
        // box's own loop, and the write is timed from the answer on.
        double c0 = 0;
        QElapsedTimer t;
        QTimer::singleShot(0, &w, [&]() {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QStringLiteral("Update starten")) {
                        c0 = ownCpu();
                        t.start();
                        b->click();
                    }
        });
        update->click();
        if (!t.isValid() || !waitFor(bar, [&]() { return KrvTestProbe::imageDone(w); }, 60000))
            return false;
        wall = t.nsecsElapsed() / 1e6;
        cpu = (ownCpu() - c0) * 1e3;
        QCoreApplication::processEvents();   // what is left to paint belongs to this write
        return readFile(root.filePath(names[0])) == image;
    };
    const auto curlWrite = [&](int round, double &wall, double &cpu) {
        const QString name = QStringLiteral("curl%1.bin").arg(round);
        const double c0 = bench::cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer t;
        t.start();
        QProcess c;
        c.start(curl, {"-s", "-S", "-T", images.filePath(names[0]), url + name});
        if (!c.waitForFinished(60000) || c.exitCode() != 0)
            return false;
        wall = t.nsecsElapsed() / 1e6;
        cpu = (bench::cpuSeconds(RUSAGE_CHILDREN) - c0) * 1e3;
        return readFile(root.filePath(name)) == image;
    };

    double wall = 0, cpu = 0;
    if (!toolWrite(wall, cpu) || !curlWrite(-1, wall, cpu))   // warm-up
        return fail("warm-up write failed");
    std::vector<double> toolWall, toolCpu, curlWall, curlCpu;
    if (relay) {
        const int roundTrips = kImageSize / 512 + 2;   // the write request and every DATA block
        std::printf("image: %d bytes, %d DATA blocks, tftpd-hpa on 127.0.0.1, through the delay relay;\n"
                    "curl and the tool alternating; lock-step limit: %d round trips (write request and DATA\n"
                    "blocks) times the relay's measured round trip (mean of a ping-pong through it)\n",
                    kImageSize, kImageSize / 512 + 1, roundTrips);
        std::vector<double> rttRatio;
        for (const int64_t rtt : rtts) {
            relay->prepareRoundTrip(rtt);
            bench::DelayRelay::print("UDP", relay->measureUdp(400));
            // The machine's load drifts, so each write has its own limit,
            // from the relay's round trip measured just before it.
            const int pings = int(std::clamp<int64_t>(200000 / rtt, 100, 300));
            std::vector<double> rttUs, limits, toolRatio, curlRatio, toolCurl;
            const auto limitNow = [&]() {
                const double us = relay->measureUdp(pings).meanUs;
                rttUs.push_back(us);
                limits.push_back(roundTrips * us / 1e3);
                return limits.back();
            };
            toolWall.clear();
            toolCpu.clear();
            curlWall.clear();
            curlCpu.clear();
            // Each end's share of a round trip, as the relay sees it.
            std::vector<double> toolTurn, curlTurn, serverTurn, lateness;
            const int rounds = rtt <= 2000 ? kRelayRounds + 2 : kRelayRounds;
            for (int round = 0; round < rounds; ++round) {
                double limit = limitNow();
                relay->resetStats();
                if (!curlWrite(1000 + round, wall, cpu))
                    return fail("curl write through the relay failed");
                curlWall.push_back(wall);
                curlCpu.push_back(cpu);
                curlRatio.push_back(wall / limit);
                curlTurn.push_back(relay->clientTurnaroundUs());
                serverTurn.push_back(relay->targetTurnaroundUs());
                lateness.push_back(relay->meanLatenessUs());
                limit = limitNow();
                relay->resetStats();
                if (!toolWrite(wall, cpu))
                    return fail("tool write through the relay failed or stored other bytes");
                toolWall.push_back(wall);
                toolCpu.push_back(cpu);
                toolRatio.push_back(wall / limit);
                toolCurl.push_back(wall / curlWall.back());
                toolTurn.push_back(relay->clientTurnaroundUs());
                serverTurn.push_back(relay->targetTurnaroundUs());
                lateness.push_back(relay->meanLatenessUs());
            }
            // One write with the window hidden: what painting the progress
            // adds to the round trips.
            w.hide();
            const double hiddenLimit = limitNow();
            relay->resetStats();
            double hiddenWall = 0;
            if (!toolWrite(hiddenWall, cpu))
                return fail("tool write through the relay failed or stored other bytes");
            const double hiddenTurn = relay->clientTurnaroundUs();
            w.show();
            std::printf("%d rounds; before each write the relay's round trip was measured (%d pings):\n"
                        "mean %.1f us (median of the measurements), from %.1f to %.1f us\n",
                        rounds, pings, bench::median(rttUs), *std::min_element(rttUs.begin(), rttUs.end()),
                        *std::max_element(rttUs.begin(), rttUs.end()));
            std::printf("                       median      fastest    CPU (median)   / its limit (median)\n");
            std::printf("lock-step limit      %8.1f ms                             (%d x the round trip)\n",
                        bench::median(limits), roundTrips);
            std::printf("curl -T              %8.1f ms  %8.1f ms  %8.1f ms      %6.3f\n", bench::median(curlWall),
                        fastest(curlWall), bench::median(curlCpu), bench::median(curlRatio));
            std::printf("tool, window shown   %8.1f ms  %8.1f ms  %8.1f ms      %6.3f\n", bench::median(toolWall),
                        fastest(toolWall), bench::median(toolCpu), bench::median(toolRatio));
            std::printf("tool, window hidden  %8.1f ms  (one write)                     %6.3f\n", hiddenWall,
                        hiddenWall / hiddenLimit);
            std::printf("ratio tool/curl      %.3f (median of the rounds' ratios)\n", bench::median(toolCurl));
            std::printf("per block, from a datagram handed over to the answer reaching the relay (medians):\n"
                        "  tool %.1f us (window hidden %.1f us), curl %.1f us, tftpd-hpa %.1f us\n",
                        bench::median(toolTurn), hiddenTurn, bench::median(curlTurn), bench::median(serverTurn));
            std::printf("relay during the writes: each datagram left %.1f us after its due time (median)\n",
                        bench::median(lateness));
            rttRatio.push_back(bench::median(toolRatio));
        }
        // What one progress report costs the window (its paint included):
        // the next acknowledgement waits for it when it outlasts a round trip.
        std::vector<double> reportMs;
        for (int i = 1; i <= 15; ++i) {
            QElapsedTimer t;
            t.start();
            emit KrvTestProbe::update(w)->imageProgress(1, qint64(i) * 99991, kImageSize);
            QCoreApplication::processEvents();
            reportMs.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("\none progress report, shown in the window: %.2f ms (median; reported once a second)\n",
                    bench::median(reportMs));
        std::printf("goal: tool at most 1.05x the lock-step limit and no slower than curl\n");
        for (size_t i = 0; i < rtts.size(); ++i)
            std::printf("rtt-ratio %lld %.3f\n", static_cast<long long>(rtts[i]), rttRatio[i]);
        tftpd.terminate();
        if (!tftpd.waitForFinished(3000))
            tftpd.kill();
        return 0;
    }
    for (int round = 0; round < kRounds; ++round) {
        if (!curlWrite(round, wall, cpu))
            return fail("curl write failed");
        curlWall.push_back(wall);
        curlCpu.push_back(cpu);
        if (!toolWrite(wall, cpu))
            return fail("tool write failed or stored other bytes");
        toolWall.push_back(wall);
        toolCpu.push_back(cpu);
    }
    w.hide();
    std::vector<double> hiddenWall;
    for (int round = 0; round < kRounds; ++round) {
        if (!toolWrite(wall, cpu))
            return fail("tool write failed");
        hiddenWall.push_back(wall);
    }

    const double tw = bench::median(toolWall), cw = bench::median(curlWall), hw = bench::median(hiddenWall);
    const double tf = fastest(toolWall), cf = fastest(curlWall), hf = fastest(hiddenWall);
    std::printf("image: %d bytes, %d DATA blocks, tftpd-hpa on 127.0.0.1; %d rounds alternating\n", kImageSize,
                kImageSize / 512 + 1, kRounds);
    std::printf("                       median      fastest    CPU (median)\n");
    std::printf("curl -T              %8.1f ms  %8.1f ms  %8.1f ms\n", cw, cf, bench::median(curlCpu));
    std::printf("tool, window shown   %8.1f ms  %8.1f ms  %8.1f ms\n", tw, tf, bench::median(toolCpu));
    std::printf("tool, window hidden  %8.1f ms  %8.1f ms\n", hw, hf);
    std::printf("ratio tool/curl, shown   %.2f (median)  %.2f (fastest)\n", tw / cw, tf / cf);
    std::printf("ratio tool/curl, hidden  %.2f (median)  %.2f (fastest)\n", hw / cw, hf / cf);
    std::printf("goal: ratio <= 1.1. curl's time includes starting its process; on a busy machine\n"
                "each of the 4,097 round trips waits for both processes to be scheduled, so the\n"
                "fastest round is the steadier figure there.\n");

    tftpd.terminate();
    if (!tftpd.waitForFinished(3000))
        tftpd.kill();
    return 0;
}
