// Time from process start to the main window's first paint: the tool against
// a bare Qt widgets window, each started as a fresh process, with the
// instrument answering, silent (accepts, never answers), absent (a listener
// whose accept queue is full drops new connection attempts, like a switched
// off instrument) and refusing (nobody listens). Prints medians and ratios.
//
// Measured on an X server (a private Xvfb, as a desktop has one) and on Qt's
// offscreen platform, which has no display server at all: there the bare
// window costs next to nothing, so the same tool reads a higher ratio. The
// goal is judged on the X server. Bare and tool runs alternate, so that a
// drift of the machine falls on both.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "benchutil.h"
#include "krvsimulator.h"
#include "mainwindow.h"
#include "translation.h"

namespace {

constexpr int kRuns = 11;

// Prints "shown" and ends the process at the window's first paint.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            std::printf("shown\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

int child(int argc, char *argv[])
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const QByteArray kind = argv[2];
    FirstPaint watch;
    if (kind == "bare") {
        QMainWindow w;
        w.resize(1080, 755);
        w.installEventFilter(&watch);
        w.show();
        return app.exec();
    }
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));
    QCoreApplication::setApplicationVersion(QStringLiteral(" - 2.2.25 de"));
    const QString settingsDir = QString::fromLocal8Bit(argv[4]);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir);
    KrvEndpoints ep;   // the shipped bounds (5 s), other ports free
    ep.devicePort = quint16(QByteArray(argv[3]).toUInt());
    ep.pushPort = 0;
    ep.tftpPort = 0;
    ep.tftpLocalPort = 0;
    // What the tool's entry function does before its window.
    installTranslations(app, catalogueFolders(QCoreApplication::applicationDirPath()), qtTranslationsDir(),
                        preferredLanguage());
    MainWindow w(nullptr, ep);
    applyWindowIdentity(w);
    w.installEventFilter(&watch);
    w.show();
    return app.exec();
}

double runChild(const QString &self, const QStringList &args)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(self, args);
    if (!p.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains("shown")) {
        if (!p.waitForReadyRead(20000))
            break;
        out += p.readAllStandardOutput();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(5000);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return out.contains("shown") ? ms : -1;
}

// A loopback listener that accepts nothing: its queue is filled, so further
// connection attempts get no answer at all.
struct Blackhole {
    int listener = -1;
    std::vector<int> fillers;
    quint16 port = 0;
    bool open()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener, 0) != 0)
            return false;
        socklen_t len = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(s, F_SETFL, O_NONBLOCK);
            ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
            fillers.push_back(s);
        }
        return true;
    }
    ~Blackhole()
    {
        for (int s : fillers)
            ::close(s);
        if (listener >= 0)
            ::close(listener);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();

    QTemporaryDir settingsDir;
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("vask"));
        QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));
        QSettings s;
        s.setValue(QStringLiteral("ip_addr"), QStringLiteral("127.0.0.1"));
        s.setValue(QStringLiteral("csv_path"), settingsDir.path());
        s.sync();
    }

    // The simulator answers from its own thread, like an instrument.
    QThread simThread;
    auto *sim = new KrvSimulator;
    sim->moveToThread(&simThread);
    QObject::connect(&simThread, &QThread::finished, sim, &QObject::deleteLater);
    simThread.start();
    bool started = false;
    QMetaObject::invokeMethod(sim, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, started));
    Blackhole hole;
    if (!started || !hole.open()) {
        std::fprintf(stderr, "could not set up the peers\n");
        return 1;
    }
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closedPort = probe.serverPort();
    probe.close();

    struct Case {
        const char *name;
        quint16 port;
        bool silent;
    };
    const Case cases[] = {{"answering", sim->devicePort(), false},
                          {"silent", sim->devicePort(), true},
                          {"absent", hole.port, false},
                          {"refusing", closedPort, false}};

    // One platform: each case's tool runs alternate with bare runs.
    const auto measure = [&](const char *platform) {
        qputenv("QT_QPA_PLATFORM", platform);
        bool met = true;
        std::printf("process start to first paint, medians of %d runs (%s)\n", kRuns, platform);
        for (const Case &c : cases) {
            QMetaObject::invokeMethod(sim, [sim, c]() {
                sim->setFault(c.silent ? KrvSimulator::Fault::NoReply : KrvSimulator::Fault::None);
            }, Qt::BlockingQueuedConnection);
            std::vector<double> bare, tool;
            for (int i = 0; i < kRuns; ++i) {
                bare.push_back(runChild(self, {QStringLiteral("--child"), QStringLiteral("bare")}));
                tool.push_back(runChild(self, {QStringLiteral("--child"), QStringLiteral("tool"),
                                               QString::number(c.port), settingsDir.path()}));
            }
            const double b = bench::median(bare);
            const double t = bench::median(tool);
            if (t < 0 || b < 0) {
                std::printf("  instrument %-10s  no window within 20 s\n", c.name);
                met = false;
                continue;
            }
            std::printf("  instrument %-10s  bare %7.1f ms  tool %7.1f ms  ratio %.2f\n", c.name, b, t, t / b);
            met = met && t / b <= 1.5;
        }
        return met;
    };

    bool allMet = false;
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    QByteArray display;
    if (xvfb.waitForStarted(5000)) {
        while (!display.contains('\n') && xvfb.waitForReadyRead(10000))
            display += xvfb.readAllStandardOutput();
    }
    if (display.trimmed().isEmpty()) {
        std::printf("no Xvfb here: the goal cannot be judged, offscreen figures only\n");
    } else {
        qputenv("DISPLAY", ":" + display.trimmed());
        allMet = measure("xcb");
    }
    measure("offscreen");
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
    std::printf("goal (X server): ratio <= 1.5 in every case: %s\n", allMet ? "met" : "not met");
    QMetaObject::invokeMethod(sim, [sim]() { sim->stop(); }, Qt::BlockingQueuedConnection);
    simThread.quit();
    simThread.wait();
    return 0;
}
