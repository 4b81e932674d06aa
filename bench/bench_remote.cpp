// Remote mode as the instrument drives it: 200 series pushed back to back
// into the window, each timed from the moment its last data bytes go out to
// the moment its TXT file is on disk (the window answers the completing
// message only after writing it). The baseline, measured in the same run, is
// a bare loopback echo of the same messages: the last data chunk and the
// completing message, each waiting for its echo as the instrument waits for
// "ok.". Prints medians, the ratio and the peak memory.
//
// Runs offscreen on loopback with a private settings store.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "benchutil.h"
#include "krvpushclient.h"
#include "krvsimulator.h"
#include "mainwindow.h"

namespace {

constexpr int kSeries = 200;
constexpr int kChunk = 512;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Runs the event loop until done() holds or the bound passes.
template <typename F>
bool runUntil(F done, int boundMs)
{
    QEventLoop loop;
    QTimer poll, bound;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (done())
            loop.quit();
    });
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(20);  // only ends the wait; the timings are taken in the slots
    bound.start(boundMs);
    if (!done())
        loop.exec();
    return done();
}

// The messages that end one pushed series: its last data chunk and the
// completing message.
QList<QByteArray> tailMessages(const QByteArray &doc)
{
    const qsizetype lastStart = ((doc.size() - 1) / kChunk) * kChunk;
    return {doc.mid(lastStart), QByteArray("end")};
}

std::vector<double> echoBaseline(const QList<QByteArray> &docs)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server]() {
        while (QTcpSocket *peer = server.nextPendingConnection())
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer]() { peer->write(peer->readAll()); });
    });
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    client.waitForConnected(5000);

    std::vector<double> ms;
    QEventLoop loop;
    QByteArray got;
    qsizetype want = 0;
    QObject::connect(&client, &QTcpSocket::readyRead, &loop, [&]() {
        got += client.readAll();
        if (got.size() >= want)
            loop.quit();
    });
    for (const QByteArray &doc : docs) {
        QElapsedTimer t;
        bool started = false;
        for (const QByteArray &m : tailMessages(doc)) {
            if (!started) {
                t.start();
                started = true;
            }
            got.clear();
            want = m.size();
            client.write(m);
            client.flush();
            loop.exec();
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QTemporaryDir remoteDir;
    bench::isolateSettings(settingsDir.path(), remoteDir.path());

    QList<QByteArray> docs;
    for (int i = 0; i < kSeries; ++i)
        docs << KrvPushClient::sampleOneSerie(i, i % 3 ? QByteArray() : QByteArray("Gleich"));

    KrvSimulator sim;
    if (!sim.start()) {
        std::fprintf(stderr, "bench_remote: simulator does not listen\n");
        return 1;
    }
    KrvPushClient push;
    push.attach(&sim);
    push.setChunkSize(kChunk);
    KrvEndpoints e;
    e.devicePort = sim.devicePort();
    e.pushPort = freePort();
    e.tftpPort = 0;
    e.tftpLocalPort = 0;
    e.connectTimeoutMs = 1500;
    e.replyTimeoutMs = 1500;
    push.setPushPort(e.pushPort);
    MainWindow w(nullptr, e);
    runUntil([&]() { return !w.startupQueriesPending(); }, 10000);
    w.findChild<QPushButton *>(QStringLiteral("pushButtonSetRemote"))->click();
    if (!runUntil([&]() { return push.isReady(); }, 10000)) {
        std::fprintf(stderr, "bench_remote: the instrument did not connect back\n");
        return 1;
    }

    std::vector<double> pushMs;
    QElapsedTimer t;
    int missing = 0;
    QObject::connect(&push, &KrvPushClient::lastDataSent, &push, [&]() { t.start(); });
    QObject::connect(&push, &KrvPushClient::seriesPushed, &push, [&](int index, const QByteArray &) {
        pushMs.push_back(t.nsecsElapsed() / 1e6);
        // Answered only after the write: the file must be there now.
        if (QDir(remoteDir.path()).entryList(QDir::Files).size() != index + 1)
            ++missing;
    });
    QElapsedTimer all;
    all.start();
    for (const QByteArray &doc : docs)
        push.pushSeries(doc);
    if (!runUntil([&]() { return push.pushedCount() == kSeries; }, 120000)) {
        std::fprintf(stderr, "bench_remote: only %d of %d series pushed\n", push.pushedCount(), kSeries);
        return 1;
    }
    const double allMs = all.nsecsElapsed() / 1e6;

    const std::vector<double> echoMs = echoBaseline(docs);
    const double p = bench::median(pushMs), b = bench::median(echoMs);
    std::printf("series pushed:                 %d (%d bytes each on average, chunks of %d)\n", kSeries,
                int(std::accumulate(docs.begin(), docs.end(), qsizetype(0),
                                    [](qsizetype s, const QByteArray &d) { return s + d.size(); }) / kSeries),
                kChunk);
    std::printf("TXT files on disk:             %d (missing at the answer: %d)\n",
                int(QDir(remoteDir.path()).entryList(QDir::Files).size()), missing);
    std::printf("last data byte to TXT on disk: median %.3f ms (max %.3f ms)\n", p,
                *std::max_element(pushMs.begin(), pushMs.end()));
    std::printf("bare loopback echo, same msgs: median %.3f ms\n", b);
    std::printf("ratio receiver / echo:         %.1f\n", p / b);
    std::printf("all 200 series, whole path:    %.1f ms\n", allMs);
    std::printf("peak memory:                   %ld KiB\n", bench::peakRssKb());
    return missing == 0 ? 0 : 1;
}
