// Series download through the device link: the window's block transfer
// against a bare client doing the same connect / request / reply / close
// cycles, both against one simulator on loopback (in its own thread, like a
// real instrument). Prints per block the cycle time (first to last request as
// the simulator sees them, so the one-off parsing and display at the end are
// left out), the whole download's time and CPU, the ratios and peak memory.
// A virtual machine's timing drifts by a third from one download to the next,
// so each round runs the bare client and the window back to back and the
// ratios are the medians of the rounds' own ratios.
//
// An event-driven bare client runs in the same rounds: the least a client
// that may not block does per block. Its cycle beside the blocking client's
// is the event loop's own share; the tool's beside it is what the tool adds.
//
// With --rtt-us N (repeatable, or N,M,...) the same downloads run through a
// delay relay with a round trip of N microseconds instead, where the bare
// client's time through the same relay is the lock-step limit: one request
// and one reply per block, nothing the tool adds to them. Ends with one line
// per round trip, "rtt-ratio <round trip in us> <tool / bare client>".
//
// With --lan-host A as well, the relay listens on A, another address of this
// host than loopback, and both clients reach it there, as they would reach
// an instrument on the LAN (Qt treats loopback connections differently, for
// one by never asking the system's proxy settings about them). bench/lan.sh
// runs a benchmark in a private network namespace that has such an address.
#include <QApplication>
#include <QNetworkProxy>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <cstdio>
#include <sys/resource.h>

#include "benchutil.h"
#include "delayrelay.h"
#include "krvsimulator.h"
#include "mainwindow.h"
#include "protocol.h"

namespace {

// Runs the event loop until every request the window started has ended
// (the window's requests no longer wait inside the click).
void untilIdle(MainWindow &w)
{
    while (w.linkBusy()) {
        QEventLoop loop;
        QObject::connect(&w, &MainWindow::linkIdle, &loop, &QEventLoop::quit);
        if (w.linkBusy())
            loop.exec();
    }
}

// Runs the event loop for a while: what earlier work left for later (an
// expose after show, a progress bar's paced paint, a deferred delete) is
// done before the next download, not inside it. The bare client's blocking
// waits never run the loop, so without this such leftovers pile up.
void settleWindow()
{
    QEventLoop loop;
    QTimer::singleShot(60, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr int kSeries = 100;
constexpr int kBlock = 1024;
constexpr int kRounds = 21;
// A download takes a round trip per block: at 5 ms about half a second. A
// delayed round's ratio depends on a few late replies on either side (a
// virtual machine's wake-ups): here the rounds of one run spread from 0.85
// to 1.26, so that the median of 21 of them moved by about 0.02 from one
// run to the next. 51 rounds halve that at some 40 s a run at 1 ms and two
// minutes at 5 ms.
constexpr int kRelayRounds = 51;

// Arrival times of requests at the simulator (its thread), for the cycle time.
struct Arrivals {
    QElapsedTimer clock;
    std::atomic<qint64> first{-1};
    std::atomic<qint64> last{-1};
    std::atomic<int> count{0};
    void reset()
    {
        first = -1;
        last = -1;
        count = 0;
    }
    void note()
    {
        const qint64 t = clock.nsecsElapsed();
        qint64 none = -1;
        first.compare_exchange_strong(none, t);
        last = t;
        ++count;
    }
    // Nanoseconds per block between the first and the last block request.
    double cycleUs(int blocks) const { return blocks > 1 ? (last - first) / 1e3 / (blocks - 1) : 0; }
    // From the start of a download to its first request at the instrument,
    // and from its last request there to the end of the download.
    double headUs(qint64 start) const { return (first - start) / 1e3; }
    double tailUs(qint64 end) const { return (end - last) / 1e3; }
};

// Where the clients reach the instrument (the relay's listening address).
QHostAddress g_host(QHostAddress::LocalHost);

// A bare client's request for the block after a reply of value (the first:
// IP_VALUE_ON), 9 bytes.
QByteArray blockRequest(uint8_t value)
{
    QByteArray req;
    req.append(char(krv::CMD_DOWNLOAD)).append(char(krv::DEV_SERIES)).append(char(value)).append("000000");
    return req;
}

// Whether a download goes on after this reply; if not, done says whether it
// was complete.
bool moreBlocks(const QByteArray &reply, bool &done)
{
    const krv::Reply r = krv::decodeReply(reply);
    done = r.value == IP_VALUE_MAX;
    return r.value == IP_VALUE_ON || r.value == IP_VALUE_TOGGLE;
}

// The bare client: one blocking connection per block, a 9-byte request, the
// reply read until complete, close.
bool bareDownload(quint16 port, int &blocks)
{
    blocks = 0;
    uint8_t value = IP_VALUE_ON;
    for (;;) {
        QTcpSocket s;
        s.setProxy(QNetworkProxy::NoProxy);
        s.connectToHost(g_host, port);
        if (!s.waitForConnected(5000))
            return false;
        s.write(blockRequest(value));
        QByteArray reply;
        while (!krv::replyComplete(reply)) {
            if (!s.waitForReadyRead(5000))
                break;
            reply += s.readAll();
        }
        s.close();
        ++blocks;
        bool done = false;
        if (!moreBlocks(reply, done))
            return done;
        value = IP_VALUE_TOGGLE;
    }
}

// The same exchanges without blocking: the least a client driven by the
// event loop does, as the tool's must be (connect, write once connected,
// read the reply as it comes, close), on two sockets taking turns as the
// tool's do, nothing else. What it takes beyond the blocking client is the
// event loop's own share of a cycle, which no client built that way avoids.
class EventClient : public QObject
{
public:
    explicit EventClient(quint16 port)
        : m_port(port)
    {
        for (QTcpSocket *&s : m_sockets) {
            s = new QTcpSocket(this);
            s->setProxy(QNetworkProxy::NoProxy);
            QTcpSocket *socket = s;
            connect(socket, &QTcpSocket::connected, this, [this, socket]() {
                if (socket == current())
                    socket->write(m_request);
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() {
                if (socket == current())
                    replyIn(socket);
            });
            connect(socket, &QTcpSocket::errorOccurred, this, [this, socket]() {
                if (socket == current())
                    m_loop.quit();
            });
        }
    }

    bool download(int &blocks)
    {
        m_blocks = 0;
        m_ok = false;
        m_value = IP_VALUE_ON;
        next();
        m_loop.exec();
        blocks = m_blocks;
        return m_ok;
    }

private:
    QTcpSocket *current() const { return m_sockets[m_turn]; }

    void next()
    {
        m_turn ^= 1;
        m_reply.clear();
        m_request = blockRequest(m_value);
        current()->connectToHost(g_host, m_port);
    }

    void replyIn(QTcpSocket *socket)
    {
        m_reply += socket->readAll();
        if (!krv::replyComplete(m_reply))
            return;
        {
            const QSignalBlocker quiet(socket);
            socket->abort();
        }
        ++m_blocks;
        if (!moreBlocks(m_reply, m_ok)) {
            m_loop.quit();
            return;
        }
        m_value = IP_VALUE_TOGGLE;
        next();
    }

    const quint16 m_port;
    QTcpSocket *m_sockets[2] = {};
    int m_turn = 0;
    QEventLoop m_loop;
    QByteArray m_request;
    QByteArray m_reply;
    uint8_t m_value = IP_VALUE_ON;
    int m_blocks = 0;
    bool m_ok = false;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));

    // A private settings store whose instrument address is loopback.
    QTemporaryDir settingsDir;
    bench::isolateSettings(settingsDir.path(), settingsDir.path());

    QThread simThread;
    auto *sim = new KrvSimulator;
    sim->useSampleSeries(kSeries, 10);
    sim->setBlockSize(kBlock);
    sim->moveToThread(&simThread);
    QObject::connect(&simThread, &QThread::finished, sim, &QObject::deleteLater);
    simThread.start();
    bool started = false;
    QMetaObject::invokeMethod(sim, "start", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, started));
    if (!started) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    const quint16 port = sim->devicePort();
    Arrivals arrivals;
    arrivals.clock.start();
    QObject::connect(sim, &KrvSimulator::requestReceived, sim, [&arrivals](int, const QByteArray &frame) {
        if (!frame.isEmpty() && static_cast<uint8_t>(frame[0]) == krv::CMD_DOWNLOAD)
            arrivals.note();
    }, Qt::DirectConnection);
    const qsizetype docSize = sim->seriesDocument().size();

    // Through the relay the window and the bare client both reach the
    // simulator over the delayed path.
    const std::vector<int64_t> rtts = bench::rttArguments(argc, argv);
    const std::string lanHost = bench::lanHostArgument(argc, argv);
    if (!lanHost.empty() && rtts.empty()) {
        std::fprintf(stderr, "--lan-host needs --rtt-us: the relay listens there\n");
        return 1;
    }
    std::unique_ptr<bench::DelayRelay> relay;
    quint16 linkPort = port;
    if (!rtts.empty()) {
        relay = std::make_unique<bench::DelayRelay>(rtts.front() / 2);
        if (!lanHost.empty()) {
            if (!relay->setListenAddress(lanHost)) {
                std::fprintf(stderr, "--lan-host %s is no IPv4 address\n", lanHost.c_str());
                return 1;
            }
            g_host = QHostAddress(QString::fromStdString(lanHost));
            QSettings().setValue(QStringLiteral("ip_addr"), g_host.toString());
            std::printf("instrument reached at %s, the relay's address\n", lanHost.c_str());
        }
        linkPort = relay->addTcp(port);
        if (!linkPort) {
            std::fprintf(stderr, "relay did not start\n");
            return 1;
        }
    }

    KrvEndpoints ep;
    ep.devicePort = linkPort;
    ep.pushPort = 0;
    ep.tftpPort = 0;
    ep.tftpLocalPort = 0;
    MainWindow w(nullptr, ep);
    w.show();
    while (w.startupQueriesPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto *getSeries = w.findChild<QPushButton *>(QStringLiteral("pushButtonGetSeries_2"));
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    if (!getSeries || !tabs) {
        std::fprintf(stderr, "series button not found\n");
        return 1;
    }
    // Warm-up: the first download switches to the series tab (which asks for
    // the serial number); the measured ones stay there.
    getSeries->click();
    untilIdle(w);
    QCoreApplication::processEvents();
    int blocks = 0;
    bareDownload(linkPort, blocks);

    std::vector<double> bareCycle, bareWall, bareCpu, toolCycle, toolWall, toolCpu, barPaint, hiddenCycle, eventCycle;
    std::vector<double> cycleRatio, wallRatio, cpuRatio, hiddenRatio, eventRatio, toolEventRatio;
    EventClient eventClient(linkPort);
    std::vector<double> bareHead, bareTail, toolHead, toolTail;
    auto *bar = w.findChild<QProgressBar *>(QStringLiteral("progressBarNetLoad"));
    // The relay's thread shares the process; its time is nobody's here.
    const auto ownCpu = [&]() { return bench::cpuSeconds() - (relay ? relay->cpuSeconds() : 0.0); };
    // The three downloads of a round run in an order that turns with the
    // round, so that none of them always follows the same one.
    const auto runBare = [&]() {
        QElapsedTimer t;
        arrivals.reset();
        const double c0 = ownCpu();
        const qint64 start = arrivals.clock.nsecsElapsed();
        t.start();
        if (!bareDownload(linkPort, blocks))
            return false;
        bareHead.push_back(arrivals.headUs(start));
        bareTail.push_back(arrivals.tailUs(arrivals.clock.nsecsElapsed()));
        bareWall.push_back(t.nsecsElapsed() / 1e3 / blocks);
        bareCpu.push_back((ownCpu() - c0) * 1e6 / blocks);
        bareCycle.push_back(arrivals.cycleUs(blocks));
        return true;
    };
    const auto runShown = [&]() {
        QElapsedTimer t;
        arrivals.reset();
        const double c0 = ownCpu();
        const qint64 start = arrivals.clock.nsecsElapsed();
        t.start();
        getSeries->click();
        untilIdle(w);
        // What the download left to paint belongs to it, not to the next one.
        QCoreApplication::processEvents();
        toolHead.push_back(arrivals.headUs(start));
        toolTail.push_back(arrivals.tailUs(arrivals.clock.nsecsElapsed()));
        toolWall.push_back(t.nsecsElapsed() / 1e3 / blocks);
        toolCpu.push_back((ownCpu() - c0) * 1e6 / blocks);
        toolCycle.push_back(arrivals.cycleUs(blocks));
        return tabs->currentIndex() == 1 && arrivals.count == blocks;
    };
    // The same download with the window hidden: the exchange machinery
    // alone, nothing to paint.
    const auto runHidden = [&]() {
        w.hide();
        arrivals.reset();
        getSeries->click();
        untilIdle(w);
        hiddenCycle.push_back(arrivals.cycleUs(blocks));
        w.show();
        return arrivals.count == blocks;
    };
    const auto runEvent = [&]() {
        arrivals.reset();
        if (!eventClient.download(blocks))
            return false;
        eventCycle.push_back(arrivals.cycleUs(blocks));
        return arrivals.count == blocks;
    };
    const std::function<bool()> runs[] = {runBare, runShown, runHidden, runEvent};
    constexpr int kRuns = int(std::size(runs));
    const auto runRounds = [&](int rounds) {
        for (auto *v : {&bareCycle, &bareWall, &bareCpu, &toolCycle, &toolWall, &toolCpu, &hiddenCycle, &eventCycle,
                        &cycleRatio, &wallRatio, &cpuRatio, &hiddenRatio, &eventRatio, &toolEventRatio, &bareHead,
                        &bareTail, &toolHead, &toolTail})
            v->clear();
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < kRuns; ++i) {
                settleWindow();
                if (!runs[(round + i) % kRuns]()) {
                    std::fprintf(stderr, "a download did not finish (%d of %d blocks)\n", int(arrivals.count), blocks);
                    return false;
                }
            }
            cycleRatio.push_back(toolCycle.back() / bareCycle.back());
            wallRatio.push_back(toolWall.back() / bareWall.back());
            cpuRatio.push_back(toolCpu.back() / bareCpu.back());
            hiddenRatio.push_back(hiddenCycle.back() / bareCycle.back());
            eventRatio.push_back(eventCycle.back() / bareCycle.back());
            toolEventRatio.push_back(toolCycle.back() / eventCycle.back());
        }
        return true;
    };
    const auto printEventClient = [&]() {
        std::printf("event-driven bare client: cycle %.1f us, ratio %.2f; tool window / event-driven client %.2f\n",
                    bench::median(eventCycle), bench::median(eventRatio), bench::median(toolEventRatio));
    };

    // Where the whole download's time beyond the cycles goes: before the
    // first request reaches the instrument, and after its last one.
    const auto printEnds = [&]() {
        std::printf("whole download, not per block: click to first request  bare %8.1f us  tool %8.1f us\n",
                    bench::median(bareHead), bench::median(toolHead));
        std::printf("                               last request to shown   bare %8.1f us  tool %8.1f us\n",
                    bench::median(bareTail), bench::median(toolTail));
    };

    if (relay) {
        std::printf("series document: %d series, %lld characters, %d blocks of %d\n", kSeries,
                    static_cast<long long>(docSize), blocks, kBlock);
        std::printf("through the delay relay; %d rounds, medians; all figures per block\n", kRelayRounds);
        std::vector<double> rttRatio;
        for (const int64_t rtt : rtts) {
            relay->prepareRoundTrip(rtt);
            bench::DelayRelay::print("TCP", relay->measureTcp(400));
            relay->resetStats();
            if (!runRounds(kRelayRounds))
                return 1;
            const double lateness = relay->meanLatenessUs();
            const double bw = bench::median(bareWall), tw = bench::median(toolWall);
            std::printf("                 cycle      whole download   CPU\n");
            std::printf("bare client  %8.1f us   %8.1f us      %8.1f us   (the lock-step limit)\n",
                        bench::median(bareCycle), bw, bench::median(bareCpu));
            std::printf("tool window  %8.1f us   %8.1f us      %8.1f us\n", bench::median(toolCycle), tw,
                        bench::median(toolCpu));
            std::printf("ratio        %8.2f      %8.2f         %8.2f   (median of the rounds' ratios)\n",
                        bench::median(cycleRatio), bench::median(wallRatio), bench::median(cpuRatio));
            std::printf("tool window hidden (no painting): cycle %.1f us, ratio %.2f\n", bench::median(hiddenCycle),
                        bench::median(hiddenRatio));
            printEventClient();
            printEnds();
            std::printf("relay during the downloads: each chunk left %.1f us after its due time (mean)\n", lateness);
            rttRatio.push_back(bench::median(wallRatio));
        }
        std::printf("\ngoal: whole download (click to the series shown) at most 1.05x the bare client\n"
                    "through the same relay\n");
        std::printf("peak memory (max RSS): %ld KiB\n", bench::peakRssKb());
        for (size_t i = 0; i < rtts.size(); ++i)
            std::printf("rtt-ratio %lld %.3f\n", static_cast<long long>(rtts[i]), rttRatio[i]);
        simThread.quit();
        simThread.wait();
        return 0;
    }

    if (!runRounds(kRounds))
        return 1;

    // What painting the progress bar on every one of its 50 steps of 2 would
    // cost (Qt repaints a progress bar at once); the tool paints it at most
    // 20 times a second instead. Measured after the rounds: the paints it
    // leaves pending must not fall into a download.
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        for (int v = 2; v <= 100; v += 2) {
            bar->setValue(v);
            QCoreApplication::processEvents();
        }
        barPaint.push_back(t.nsecsElapsed() / 1e3 / (blocks - 1));
    }

    const double bcy = bench::median(bareCycle), bw = bench::median(bareWall), bc = bench::median(bareCpu);
    const double tcy = bench::median(toolCycle), tw = bench::median(toolWall), tc = bench::median(toolCpu);
    const double bp = bench::median(barPaint);
    const double hcy = bench::median(hiddenCycle);
    std::printf("series document: %d series, %lld characters, %d blocks of %d\n", kSeries,
                static_cast<long long>(docSize), blocks, kBlock);
    std::printf("rounds: %d, medians; all figures per block\n", kRounds);
    std::printf("                 cycle      whole download   CPU\n");
    std::printf("bare client  %8.1f us   %8.1f us      %8.1f us\n", bcy, bw, bc);
    std::printf("tool window  %8.1f us   %8.1f us      %8.1f us\n", tcy, tw, tc);
    std::printf("ratio        %8.2f      %8.2f         %8.2f   (median of the rounds' ratios)\n",
                bench::median(cycleRatio), bench::median(wallRatio), bench::median(cpuRatio));
    std::printf("for comparison, a progress-bar repaint on every step would cost %.1f us/block\n", bp);
    std::printf("tool window hidden (no painting): cycle %.1f us, ratio %.2f\n", hcy, bench::median(hiddenRatio));
    printEventClient();
    printEnds();
    std::printf("goal: cycle ratio <= 1.2; the whole download also includes parsing and\n"
                "displaying the 100 series once at the end\n");
    std::printf("peak memory (max RSS): %ld KiB\n", bench::peakRssKb());

    simThread.quit();
    simThread.wait();
    return 0;
}
