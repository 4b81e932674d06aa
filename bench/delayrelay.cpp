/*
 * Delays TCP and UDP traffic between loopback ports by a set one-way hold, and measures how
 * closely round trips through it match the nominal delay. Public calls bind a listening socket,
 * queue it as a route under the mutex and write to an eventfd. One background thread (Impl::run)
 * takes those routes, polls every socket, and stamps each chunk or datagram with its kernel
 * arrival time plus the hold. It writes each one out once it is due. Counters shared with the
 * public getters are atomics. The constructor starts the thread and the destructor stops and joins
 * it; echo threads for measuring start on first use.
 */
#include "delayrelay.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <utility>
#include <time.h>
#include <unistd.h>

namespace bench {

namespace {

// Monotonic clock in nanoseconds; every due time, arrival and lateness in the relay is on this
// clock.
int64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Takes address and port in host byte order and converts both for the socket API.
sockaddr_in loopback(uint16_t port, uint32_t address = INADDR_LOOPBACK)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

// Gives 0 when getsockname fails; used to learn the port the kernel chose after binding to port 0.
uint16_t localPort(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    return getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0 ? ntohs(a.sin_port) : 0;
}

void setNonBlocking(int fd)
{
    // Adds O_NONBLOCK while keeping the other status flags.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void setNoDelay(int fd)
{
    const int one = 1;
    // Small chunks leave at once instead of being held back for batching, which would add to the
    // relay's own hold.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void setTimeout(int fd, int ms)
{
    // Splits milliseconds into seconds and microseconds, e.g. 1500 ms gives {1, 500000}; a
    // blocking receive then fails after that long without data.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Reads one chunk or datagram with the kernel's time of its arrival
// (monotonic nanoseconds; now when the kernel gives none). The relay's
// thread wakes some tens of microseconds after data arrives when its
// processor was idle, and the hold counts from the arrival, not the wake-up.
ssize_t receive(int fd, char *buf, size_t size, sockaddr_in *from, int64_t &arrival)
{
    iovec iov{buf, size};
    // Room for exactly one timestamp control message, aligned so the CMSG macros can read it in
    // place.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr m{};
    m.msg_name = from;
    m.msg_namelen = from ? sizeof *from : 0;
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(fd, &m, 0);
    // Taken right after the receive, so the fallback arrival is as close to the data as this
    // thread can see.
    const int64_t now = nowNs();
    arrival = now;
    // On end of stream or error, n goes back unchanged and the caller reads errno.
    if (n <= 0)
        return n;
    for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec ts{};
            std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
            timespec real{};
            clock_gettime(CLOCK_REALTIME, &real);
            // The kernel stamp is wall-clock time, so its age is measured on CLOCK_REALTIME and
            // subtracted from the monotonic now, e.g. a stamp 40 us old gives arrival = now -
            // 40000.
            const int64_t age = (int64_t(real.tv_sec) - ts.tv_sec) * 1000000000 + (real.tv_nsec - ts.tv_nsec);
            // Ages that are not positive or reach 100 ms, such as after a clock step, are ignored
            // and arrival stays at now.
            if (age > 0 && age < 100000000)
                arrival = now - age;
        }
    return n;
}

void stampArrivals(int fd)
{
    const int one = 1;
    // Asks the kernel to attach each receive's arrival time, which receive() reads back as
    // SCM_TIMESTAMPNS.
    setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
}

// A socket bound to 127.0.0.1:port, or to another address of this host
// (host byte order), port 0 for any free one; or -1.
int boundSocket(int type, uint16_t port, bool nonBlocking, uint32_t address = INADDR_LOOPBACK)
{
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in a = loopback(port, address);
    if (bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    // Only the relay thread's sockets are non-blocking and want arrival stamps; the blocking ones
    // serve the pingers and echo servers.
    if (nonBlocking) {
        setNonBlocking(fd);
        stampArrivals(fd);
    }
    return fd;
}

// Closes with a reset, as a peer that aborts its connection does.
void resetClose(int fd)
{
    // Linger on with a zero timeout makes close send a reset instead of an orderly end.
    const linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
}

bool sameAddress(const sockaddr_in &a, const sockaddr_in &b)
{
    // Compares address and port only; every address here is IPv4.
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// How much earlier than a timed wake-up usually comes late the relay stops
// sleeping before a due time.
constexpr int64_t kSpinMarginNs = 20000;

} // namespace

// State shared between the public methods and the relay thread, plus the thread's own bookkeeping.
struct DelayRelay::Impl {
    // One-way hold in nanoseconds, 500 us until the constructor sets it; atomic because
    // setOneWayDelayUs can change it while the thread reads it.
    std::atomic<int64_t> delayNs{500000};
    std::atomic<int64_t> trimNs{0};   // taken off each hold by calibrate()
    // Never below zero; e.g. delay 500000 with trim 30000 holds each chunk 470000 ns.
    int64_t hold() const { return std::max<int64_t>(0, delayNs.load(std::memory_order_relaxed) - trimNs.load(std::memory_order_relaxed)); }
    // Set by the destructor; checked on each loop pass and by both echo threads.
    std::atomic<bool> stop{false};
    // One count per chunk, end, abort or datagram, taken when it is first sent.
    std::atomic<uint64_t> forwarded{0};
    // Sum of how far past its due time each counted send went out.
    std::atomic<int64_t> latenessNs{0};
    // An eventfd; writing to it makes ppoll return, so new routes and stop are seen without
    // waiting for a timeout of up to a second.
    int wakeFd = -1;
    std::thread thread;
    // Whether the thread was granted SCHED_FIFO.
    std::atomic<bool> realtime{false};
    // Host byte order; read when a listening or down socket is bound, so it applies to routes and
    // sockets made after it is set.
    uint32_t listenAddress = INADDR_LOOPBACK;   // where clients reach the relay

    // Routes handed to the thread.
    struct Route {
        bool tcp = false;
        // The relay's listening socket; target is the loopback port it forwards to.
        int fd = -1;
        uint16_t target = 0;
    };
    // Guards newRoutes only; everything below is touched by the thread alone.
    std::mutex mutex;
    // Filled by addRoute and emptied by takeNewRoutes on the relay thread.
    std::vector<Route> newRoutes;

    // ---- the thread's own state ----
    struct Chunk {
        // Monotonic time at which the chunk may be written.
        int64_t due = 0;
        std::string bytes;
        bool eof = false;     // pass the end of the stream on
        bool reset = false;   // pass an abort on
    };
    struct Direction {
        // from is read, to is written; for a pair, up.from is down.to and up.to is down.from.
        int from = -1;
        int to = -1;
        std::deque<Chunk> queue;
        size_t offset = 0;        // of the front chunk, already written
        // Set once end or abort has been read; the run loop then stops asking this side for input.
        bool readDone = false;
        // Set once shutdown(SHUT_WR) has passed the end on.
        bool writeDone = false;
        bool blocked = false;     // waiting for room to write
    };
    struct TcpPair {
        // True until the non-blocking connect to the target completes; nothing is flushed
        // meanwhile.
        bool connecting = true;
        // Set when the sockets are closed; reap frees the pair later.
        bool dead = false;
        Direction up;     // client to target
        Direction down;   // target to client
    };
    struct UdpSession {
        // Points into routes, whose entries are never removed while the relay runs.
        const Route *route = nullptr;
        sockaddr_in client{};
        int upFd = -1;                        // towards the target
        std::map<uint16_t, int> downByPort;   // target's other ports: relay socket towards the client
        // Refreshed by traffic in either direction; reap closes sessions idle too long.
        int64_t lastUse = 0;
        // When the last datagram went to either end, until it answers.
        int64_t toClientAt = 0, toTargetAt = 0;
    };
    struct Datagram {
        int64_t due = 0;
        // Socket to send from and address to send to; session and toClient say which turnaround
        // stamp the send sets.
        int fd = -1;
        sockaddr_in to{};
        std::string bytes;
        UdpSession *session = nullptr;
        bool toClient = false;
    };
    // How long the ends of UDP exchanges take to answer: from a datagram
    // handed to one end to that end's next datagram reaching the relay.
    std::atomic<int64_t> statsSince{0};   // what was handed over before is not counted
    struct Turnaround {
        std::atomic<int64_t> ns{0};
        std::atomic<uint64_t> count{0};
        const std::atomic<int64_t> *since = nullptr;
        // Counts an answer only when a send was stamped, not before the last resetStats, and not
        // later than the arrival; e.g. sentAt 1000, arrival 1800 adds 800 ns and one to count.
        void add(int64_t sentAt, int64_t arrival)
        {
            if (sentAt > 0 && sentAt >= since->load(std::memory_order_relaxed) && arrival >= sentAt) {
                ns.fetch_add(arrival - sentAt, std::memory_order_relaxed);
                count.fetch_add(1, std::memory_order_relaxed);
            }
        }
    };
    // Both measure against the same start set by resetStats.
    Turnaround clientTurn{0, 0, &statsSince}, targetTurn{0, 0, &statsSince};
    // The role of a watched socket, which decides how its input is read and where it goes.
    enum class Kind { TcpListen, TcpSide, UdpListen, UdpUp, UdpDown };
    struct Handler {
        Kind kind = Kind::TcpListen;
        const Route *route = nullptr;
        TcpPair *pair = nullptr;
        UdpSession *session = nullptr;
        uint16_t targetPort = 0;   // UdpDown: the target's port it stands for
    };

    // Held by unique_ptr so Route, TcpPair and UdpSession pointers in handlers stay valid as the
    // vectors grow.
    std::vector<std::unique_ptr<Route>> routes;
    std::vector<std::unique_ptr<TcpPair>> pairs;
    std::vector<std::unique_ptr<UdpSession>> sessions;
    // Every socket the thread watches, keyed by descriptor; the poll list is rebuilt from it on
    // each pass.
    std::map<int, Handler> handlers;
    std::deque<Datagram> datagrams;   // one delay for all: due times in arrival order
    // One scratch area for every receive, 64 KiB.
    std::string buffer = std::string(65536, '\0');

    // Echo servers for the accuracy measurement, made on first use.
    std::thread udpEcho, tcpEcho;
    // -1 until the first measurement; the route ports are the relay's listening ports leading to
    // each echo server.
    int udpEchoFd = -1, tcpEchoFd = -1;
    uint16_t udpEchoRoute = 0, tcpEchoRoute = 0;

    void run();
    void takeNewRoutes();
    void flush(int64_t now);
    bool flushDirection(Direction &d, int64_t now);
    void noteSent(int64_t due, int64_t now)
    {
        forwarded.fetch_add(1, std::memory_order_relaxed);
        // Early sends count as zero lateness; e.g. due 1000 sent at 1200 adds 200 ns.
        latenessNs.fetch_add(std::max<int64_t>(0, now - due), std::memory_order_relaxed);
    }
    void onReadable(int fd, Handler h, int64_t now);
    void acceptTcp(const Route &r);
    void readTcp(TcpPair &p, int fd, int64_t now);
    void closePair(TcpPair &p);
    void reap(int64_t now);
    UdpSession &sessionFor(const Route &r, const sockaddr_in &client, int64_t now);
};

void DelayRelay::Impl::takeNewRoutes()
{
    // Runs on each loop pass: copies each queued route into stable storage and watches its
    // listening socket.
    std::lock_guard<std::mutex> lock(mutex);
    for (const Route &r : newRoutes) {
        routes.push_back(std::make_unique<Route>(r));
        Handler h;
        h.kind = r.tcp ? Kind::TcpListen : Kind::UdpListen;
        h.route = routes.back().get();
        handlers[r.fd] = h;
    }
    newRoutes.clear();
}

void DelayRelay::Impl::acceptTcp(const Route &r)
{
    // The listener is non-blocking, so this accepts until the backlog is empty.
    for (;;) {
        const int client = accept4(r.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const sockaddr_in target = loopback(r.target);
        // EINPROGRESS is the normal answer of a non-blocking connect; run finishes it when the
        // socket reports POLLOUT. A failed connect resets the client as a refused target would.
        if (upstream < 0
            || (connect(upstream, reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0
                && errno != EINPROGRESS)) {
            if (upstream >= 0)
                close(upstream);
            resetClose(client);
            continue;
        }
        setNoDelay(client);
        setNoDelay(upstream);
        // These sockets were not made by boundSocket, so arrival stamps are asked for here.
        stampArrivals(client);
        stampArrivals(upstream);
        auto p = std::make_unique<TcpPair>();
        p->up.from = client;
        p->up.to = upstream;
        p->down.from = upstream;
        p->down.to = client;
        Handler h;
        h.kind = Kind::TcpSide;
        h.pair = p.get();
        // Both sides share one handler; readTcp tells the directions apart by descriptor.
        handlers[client] = h;
        handlers[upstream] = h;
        pairs.push_back(std::move(p));
    }
}

void DelayRelay::Impl::readTcp(TcpPair &p, int fd, int64_t now)
{
    // The direction is the one whose source is fd.
    Direction &d = fd == p.up.from ? p.up : p.down;
    if (d.readDone)
        return;
    const int64_t delay = hold();
    for (;;) {
        int64_t arrival = now;
        const ssize_t n = receive(fd, buffer.data(), buffer.size(), nullptr, arrival);
        // Chunks leave in order, so none is due before the one ahead of it.
        const int64_t due = std::max(arrival + delay, d.queue.empty() ? 0 : d.queue.back().due);
        if (n > 0) {
            Chunk c;
            c.due = due;
            c.bytes.assign(buffer.data(), size_t(n));
            d.queue.push_back(std::move(c));
            continue;
        }
        // Nothing more to read for now.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        // End (n == 0) or an error is queued like data, so it reaches the other side after earlier
        // chunks and the same hold; any error other than would-block is passed on as an abort.
        Chunk c;
        c.due = due;
        (n == 0 ? c.eof : c.reset) = true;
        d.queue.push_back(std::move(c));
        d.readDone = true;
        return;
    }
}

void DelayRelay::Impl::closePair(TcpPair &p)
{
    // Calling it twice does nothing; the pair stays in pairs until reap, so handler copies still
    // pointing at it only see dead.
    if (p.dead)
        return;
    p.dead = true;
    handlers.erase(p.up.from);
    handlers.erase(p.down.from);
    close(p.up.from);
    close(p.down.from);
}

// Writes what is due in one direction; false when the pair is to go.
bool DelayRelay::Impl::flushDirection(Direction &d, int64_t now)
{
    // Stops at the first chunk not yet due, since due times never go down along the queue.
    while (!d.queue.empty() && d.queue.front().due <= now) {
        Chunk &c = d.queue.front();
        if (c.reset) {
            // The abort is not popped; false makes flush close the pair with resets.
            noteSent(c.due, now);
            return false;
        }
        if (c.eof) {
            noteSent(c.due, now);
            shutdown(d.to, SHUT_WR);
            d.writeDone = true;
            d.queue.pop_front();
            continue;
        }
        // Offset zero marks the first try at this chunk, so lateness is counted once even when it
        // takes several sends.
        if (d.offset == 0)
            noteSent(c.due, now);
        // MSG_NOSIGNAL turns a write to a gone peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t n = send(d.to, c.bytes.data() + d.offset, c.bytes.size() - d.offset, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                // The run loop then waits for POLLOUT, and flush skips this direction until then.
                d.blocked = true;
                return true;
            }
            // Any other error ends the pair.
            return false;
        }
        d.offset += size_t(n);
        // E.g. a 10000-byte chunk with 6000 accepted keeps offset 6000, and the next flush sends
        // the last 4000.
        if (d.offset < c.bytes.size()) {
            d.blocked = true;
            return true;
        }
        d.offset = 0;
        d.queue.pop_front();
    }
    d.blocked = false;
    return true;
}

void DelayRelay::Impl::flush(int64_t now)
{
    // Datagrams go first, in due order.
    while (!datagrams.empty() && datagrams.front().due <= now) {
        Datagram &g = datagrams.front();
        noteSent(g.due, now);
        sendto(g.fd, g.bytes.data(), g.bytes.size(), 0, reinterpret_cast<const sockaddr *>(&g.to), sizeof g.to);
        if (g.session)
            (g.toClient ? g.session->toClientAt : g.session->toTargetAt) = nowNs();
        datagrams.pop_front();
    }
    for (auto &p : pairs) {
        if (p->dead || p->connecting)
            continue;
        // A blocked direction is not flushed and counts as alive; && skips the down direction once
        // the up one says to close.
        bool keep = (p->up.blocked || flushDirection(p->up, now)) && (p->down.blocked || flushDirection(p->down, now));
        // Ends passed on in both directions also retire the pair.
        if (keep && p->up.writeDone && p->down.writeDone)
            keep = false;
        if (!keep) {
            // An abort is passed on as one; an orderly end in both
            // directions closes quietly.
            const bool orderly = p->up.writeDone && p->down.writeDone;
            if (!orderly) {
                // Zero linger so closing both sockets sends resets.
                const linger l{1, 0};
                setsockopt(p->up.from, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                setsockopt(p->down.from, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            }
            closePair(*p);
        }
    }
}

DelayRelay::Impl::UdpSession &DelayRelay::Impl::sessionFor(const Route &r, const sockaddr_in &client, int64_t now)
{
    // Linear search by route and client address; a match also refreshes lastUse.
    for (auto &s : sessions)
        if (s->route == &r && sameAddress(s->client, client)) {
            s->lastUse = now;
            return *s;
        }
    auto s = std::make_unique<UdpSession>();
    s->route = &r;
    s->client = client;
    // Each client gets its own socket towards the target, so the target sees one source port per
    // client and its answers map back to that client.
    s->upFd = boundSocket(SOCK_DGRAM, 0, true);
    s->lastUse = now;
    Handler h;
    h.kind = Kind::UdpUp;
    h.session = s.get();
    handlers[s->upFd] = h;
    sessions.push_back(std::move(s));
    return *sessions.back();
}

void DelayRelay::Impl::onReadable(int fd, Handler h, int64_t now)
{
    // TCP listeners and sides are handed off; the rest reads datagrams until the socket has no
    // more.
    if (h.kind == Kind::TcpListen) {
        acceptTcp(*h.route);
        return;
    }
    if (h.kind == Kind::TcpSide) {
        readTcp(*h.pair, fd, now);
        return;
    }
    const int64_t delay = hold();
    for (;;) {
        sockaddr_in from{};
        int64_t arrival = now;
        const ssize_t n = receive(fd, buffer.data(), buffer.size(), &from, arrival);
        // Would-block or another error ends the drain; a zero-length datagram is still forwarded.
        if (n < 0)
            return;
        Datagram g;
        // One queue for every datagram: none is due before the one ahead.
        g.due = std::max(arrival + delay, datagrams.empty() ? 0 : datagrams.back().due);
        g.bytes.assign(buffer.data(), size_t(n));
        switch (h.kind) {
        case Kind::UdpListen: {
            UdpSession &s = sessionFor(*h.route, from, now);
            // exchange clears the stamp, so one send pairs with at most one answer.
            clientTurn.add(std::exchange(s.toClientAt, 0), arrival);
            g.fd = s.upFd;
            g.to = loopback(h.route->target);
            g.session = &s;
            break;
        }
        case Kind::UdpUp: {
            UdpSession &s = *h.session;
            s.lastUse = now;
            targetTurn.add(std::exchange(s.toTargetAt, 0), arrival);
            const uint16_t port = ntohs(from.sin_port);
            g.to = s.client;
            g.session = &s;
            g.toClient = true;
            // Answers from the target's own port leave from the route's listening socket, where
            // the client sent.
            if (port == s.route->target) {
                g.fd = s.route->fd;
            } else {
                // Answers from another target port go through a relay socket of their own; a new
                // map entry starts at 0, so <= 0 means none made yet.
                int &down = s.downByPort[port];
                if (down <= 0) {
                    // Bound where clients reach the relay, so the client can send back to it.
                    down = boundSocket(SOCK_DGRAM, 0, true, listenAddress);
                    Handler dh;
                    dh.kind = Kind::UdpDown;
                    dh.session = &s;
                    dh.targetPort = port;
                    handlers[down] = dh;
                }
                g.fd = down;
            }
            break;
        }
        // A client sending to a socket that stands for another target port; it goes on from the
        // session's socket to that port.
        case Kind::UdpDown:
            h.session->lastUse = now;
            clientTurn.add(std::exchange(h.session->toClientAt, 0), arrival);
            g.fd = h.session->upFd;
            g.to = loopback(h.targetPort);
            g.session = h.session;
            break;
        default:
            return;
        }
        datagrams.push_back(std::move(g));
    }
}

void DelayRelay::Impl::reap(int64_t now)
{
    // Dead pairs have no handlers left, so they are freed here.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const auto &p) { return p->dead; }), pairs.end());
    // A UDP mapping idle for half a minute is forgotten, as a NAT does.
    constexpr int64_t kIdleNs = int64_t(30) * 1000000000;
    for (auto &s : sessions) {
        if (now - s->lastUse < kIdleNs)
            continue;
        for (const auto &[port, fd] : s->downByPort) {
            handlers.erase(fd);
            close(fd);
        }
        handlers.erase(s->upFd);
        close(s->upFd);
        // -1 marks the session for removal below, after the queued datagrams are checked.
        s->upFd = -1;
    }
    // Datagrams still queued for a closed socket go nowhere.
    datagrams.erase(std::remove_if(datagrams.begin(), datagrams.end(),
                                   [this](const Datagram &g) {
                                       return handlers.find(g.fd) == handlers.end();
                                   }),
                    datagrams.end());
    // Removes the sessions whose sockets were closed above.
    sessions.erase(std::remove_if(sessions.begin(), sessions.end(), [](const auto &s) { return s->upFd < 0; }),
                   sessions.end());
}

void DelayRelay::Impl::run()
{
    // Wake-ups as close to the due time as the kernel can: the default slack
    // of 50 us would be 10 % of a 1 ms round trip.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // Where allowed, the relay also goes before ordinary threads, so that a
    // busy machine (a build beside the benchmark) does not make it late. It
    // sleeps between due times, so it takes next to nothing from the others.
    sched_param sp{};
    // SCHED_FIFO at priority 10; without the privilege the call fails, realtime stays false and
    // the thread runs as usual.
    sp.sched_priority = 10;
    realtime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) == 0;
    std::vector<pollfd> fds;
    std::vector<Handler> fdHandlers;
    int64_t lastReap = nowNs();
    int64_t wakeLateNs = 50000;   // how late a timed wake-up comes, lately
    while (!stop.load()) {
        takeNewRoutes();
        int64_t now = nowNs();
        flush(now);
        if (now - lastReap > 1000000000) {
            reap(now);
            lastReap = now;
        }

        // The datagram queue's front is its earliest due time; TCP directions are added below.
        int64_t next = INT64_MAX;
        if (!datagrams.empty())
            next = datagrams.front().due;
        fds.clear();
        fdHandlers.clear();
        // Slot 0 is the eventfd; fdHandlers runs parallel to fds, so index i in one matches index
        // i in the other.
        fds.push_back({wakeFd, POLLIN, 0});
        fdHandlers.push_back(Handler());
        for (const auto &[fd, h] : handlers) {
            short events = POLLIN;
            if (h.kind == Kind::TcpSide) {
                TcpPair &p = *h.pair;
                Direction &reading = fd == p.up.from ? p.up : p.down;
                Direction &writing = fd == p.up.from ? p.down : p.up;
                if (reading.readDone)
                    events = 0;
                // Writable interest when a write is blocked, or on the target side to learn when
                // the connect completes.
                if (writing.blocked || (p.connecting && fd == p.up.to))
                    events |= POLLOUT;
                // Only directions free to write add a due time; blocked ones wait for POLLOUT
                // instead.
                if (!p.connecting && !writing.blocked && !writing.queue.empty())
                    next = std::min(next, writing.queue.front().due);
                // A side that has ended is not watched (it would report
                // its hang-up without end) unless it is written to.
                if (!events)
                    continue;
            }
            fds.push_back({fd, events, 0});
            fdHandlers.push_back(h);
        }

        // A timed wake-up in this virtual machine comes tens of
        // microseconds late, by an amount that stays much the same: the
        // relay sleeps until that much (as seen lately) and a margin before
        // a due time, then watches its sockets without sleeping until it.
        timespec timeout{1, 0};
        // With nothing due the timeout stays at one second, so reaping still happens.
        int64_t sleep = -1;
        const int64_t before = nowNs();
        if (next != INT64_MAX) {
            const int64_t wait = std::max<int64_t>(0, next - before);
            const int64_t early = wakeLateNs + kSpinMarginNs;
            // E.g. next due in 500 us, wake lateness 50 us, margin 20 us: sleep 430 us; a wait of
            // 70 us or less gives zero, and ppoll returns at once so the loop spins.
            sleep = wait > early ? wait - early : 0;
            timeout = {time_t(sleep / 1000000000), long(sleep % 1000000000)};
        }
        const int ready = ppoll(fds.data(), fds.size(), &timeout, nullptr);
        // Only a timeout after a real sleep updates the estimate, clamped to 0..1 ms and moved an
        // eighth of the way: 50000 with 58000 seen gives 51000.
        if (ready == 0 && sleep > 0) {
            const int64_t late = std::clamp<int64_t>(nowNs() - before - sleep, 0, 1000000);
            wakeLateNs += (late - wakeLateNs) / 8;
        }
        // On timeout or error the loop starts over, and flush sends anything now due.
        if (ready <= 0)
            continue;
        now = nowNs();
        if (fds[0].revents) {
            uint64_t v = 0;
            // Reading empties the eventfd's counter so it stops reporting readable.
            [[maybe_unused]] const ssize_t n = read(wakeFd, &v, sizeof v);
        }
        // Handlers may be erased during this loop; fdHandlers holds copies, so the loop is not
        // disturbed.
        for (size_t i = 1; i < fds.size(); ++i) {
            const short re = fds[i].revents;
            if (!re)
                continue;
            const int fd = fds[i].fd;
            const Handler &h = fdHandlers[i];
            if (h.kind == Kind::TcpSide) {
                TcpPair &p = *h.pair;
                if (p.dead)
                    continue;
                // SO_ERROR gives the connect's result; on failure the client is reset, the target
                // socket closed and the pair marked dead.
                if (p.connecting && fd == p.up.to && (re & (POLLOUT | POLLERR | POLLHUP))) {
                    int err = 0;
                    socklen_t len = sizeof err;
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                    if (err != 0) {
                        resetClose(p.up.from);
                        handlers.erase(p.up.from);
                        handlers.erase(p.up.to);
                        close(p.up.to);
                        p.dead = true;
                        continue;
                    }
                    p.connecting = false;
                }
                // Room to write clears blocked so the next flush writes again.
                if (re & POLLOUT) {
                    if (fd == p.up.to)
                        p.up.blocked = false;
                    if (fd == p.down.to)
                        p.down.blocked = false;
                }
                // Hang-up and error also read, so readTcp sees the end or the error and queues it.
                if (re & (POLLIN | POLLHUP | POLLERR))
                    readTcp(p, fd, now);
                continue;
            }
            if (re & POLLIN)
                onReadable(fd, h, now);
        }
    }
}

// ---- the public face ---------------------------------------------------------

DelayRelay::DelayRelay(int64_t oneWayDelayUs)
    : d(std::make_unique<Impl>())
{
    // Microseconds to nanoseconds; the thread starts last, after wakeFd exists.
    d->delayNs = oneWayDelayUs * 1000;
    d->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    d->thread = std::thread([this]() { d->run(); });
}

DelayRelay::~DelayRelay()
{
    // Stop first, then the eventfd write wakes ppoll; the echo threads notice stop within their
    // 100 ms receive timeouts.
    d->stop = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(d->wakeFd, &one, sizeof one);
    d->thread.join();
    if (d->udpEcho.joinable())
        d->udpEcho.join();
    if (d->tcpEcho.joinable())
        d->tcpEcho.join();
    // Every watched socket, listeners included; routes never taken by the thread are closed next.
    for (const auto &[fd, h] : d->handlers)
        close(fd);
    for (const Impl::Route &r : d->newRoutes)
        close(r.fd);
    if (d->udpEchoFd >= 0)
        close(d->udpEchoFd);
    if (d->tcpEchoFd >= 0)
        close(d->tcpEchoFd);
    close(d->wakeFd);
}

uint16_t DelayRelay::addRoute(bool tcp, uint16_t targetPort)
{
    Impl &d = *this->d;
    // Any free port on the listen address; TCP listens with a backlog of 64. Gives 0 on failure.
    const int fd = boundSocket(tcp ? SOCK_STREAM : SOCK_DGRAM, 0, true, d.listenAddress);
    if (fd < 0 || (tcp && listen(fd, 64) != 0)) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    const uint16_t port = localPort(fd);
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.newRoutes.push_back({tcp, fd, targetPort});
    }
    const uint64_t one = 1;
    // Wakes the thread so it takes the route on its next pass.
    [[maybe_unused]] const ssize_t n = write(d.wakeFd, &one, sizeof one);
    return port;
}

bool DelayRelay::setListenAddress(const std::string &ipv4)
{
    in_addr a{};
    // Only dotted IPv4 text is accepted; stored in host byte order.
    if (inet_pton(AF_INET, ipv4.c_str(), &a) != 1)
        return false;
    d->listenAddress = ntohl(a.s_addr);
    return true;
}

uint16_t DelayRelay::addTcp(uint16_t targetPort)
{
    return addRoute(true, targetPort);
}

uint16_t DelayRelay::addUdp(uint16_t targetPort)
{
    return addRoute(false, targetPort);
}

void DelayRelay::setOneWayDelayUs(int64_t us)
{
    // The trim belongs to the old delay, so it is cleared; the new hold applies to data arriving
    // after this.
    d->delayNs = us * 1000;
    d->trimNs = 0;
}

double DelayRelay::trimUs() const
{
    return d->trimNs / 1e3;
}

DelayRelay::Accuracy DelayRelay::calibrate(int pings)
{
    // Measures with no trim, then takes half the median's excess off each direction, as a round
    // trip crosses the relay twice.
    d->trimNs = 0;
    const Accuracy raw = measureUdp(pings);
    // Half the typical excess off each direction's hold; outliers (the
    // machine busy with something else) are left to show in the mean.
    const double excessNs = (raw.medianUs - raw.nominalUs) * 1e3 / 2;
    // E.g. delay 500 us, nominal 1000, median 1060: excess 30000 ns, trim 30 us, clamped to
    // 0..delayNs/2; the uncalibrated figures are returned.
    d->trimNs = std::clamp<int64_t>(int64_t(excessNs), 0, d->delayNs / 2);
    return raw;
}

int64_t DelayRelay::oneWayDelayUs() const
{
    return d->delayNs / 1000;
}

double DelayRelay::cpuSeconds() const
{
    // CPU time of the relay thread alone, through its per-thread clock; 0 if either call fails.
    clockid_t id;
    timespec t{};
    if (pthread_getcpuclockid(d->thread.native_handle(), &id) != 0 || clock_gettime(id, &t) != 0)
        return 0;
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

bool DelayRelay::realtime() const
{
    return d->realtime;
}

uint64_t DelayRelay::forwarded() const
{
    return d->forwarded;
}

double DelayRelay::meanLatenessUs() const
{
    // Total lateness over the count of sends, in microseconds; 0 before anything is sent.
    const uint64_t n = d->forwarded;
    return n ? double(d->latenessNs) / 1e3 / double(n) : 0;
}

void DelayRelay::resetStats()
{
    d->forwarded = 0;
    d->latenessNs = 0;
    // Sends stamped before this moment are not counted as turnarounds.
    d->statsSince = nowNs();
    for (Impl::Turnaround *t : {&d->clientTurn, &d->targetTurn}) {
        t->ns = 0;
        t->count = 0;
    }
}

double DelayRelay::clientTurnaroundUs() const
{
    // Mean time per answered exchange in microseconds, 0 when none was counted.
    return d->clientTurn.count ? double(d->clientTurn.ns) / 1e3 / double(d->clientTurn.count) : 0;
}

double DelayRelay::targetTurnaroundUs() const
{
    return d->targetTurn.count ? double(d->targetTurn.ns) / 1e3 / double(d->targetTurn.count) : 0;
}

namespace {

// The median is the upper middle for even counts: [1,2,3,9] gives median 3, mean 3.75, max 9. With
// no round trips the statistics keep the values Accuracy starts with.
DelayRelay::Accuracy summarise(std::vector<double> rtts, double nominalUs, double directUs)
{
    DelayRelay::Accuracy a;
    a.nominalUs = nominalUs;
    a.directUs = directUs;
    a.count = int(rtts.size());
    if (rtts.empty())
        return a;
    double sum = 0;
    for (double r : rtts)
        sum += r;
    std::sort(rtts.begin(), rtts.end());
    a.meanUs = sum / double(rtts.size());
    a.medianUs = rtts[rtts.size() / 2];
    a.maxUs = rtts.back();
    return a;
}

// Round trips of a 32-byte datagram to port (on address, host byte order),
// in microseconds (lost ones left out).
std::vector<double> udpPings(uint16_t port, int count, uint32_t address = INADDR_LOOPBACK)
{
    std::vector<double> out;
    // Blocking socket with a one-second timeout; lost or wrong-sized replies are skipped, so fewer
    // than count values can come back.
    const int fd = boundSocket(SOCK_DGRAM, 0, false);
    if (fd < 0)
        return out;
    setTimeout(fd, 1000);
    const sockaddr_in to = loopback(port, address);
    // 32 bytes: the text, then zero padding.
    char msg[32] = "relay ping";
    char back[64];
    // Five extra pings up front are sent but not recorded.
    for (int i = 0; i < count + 5; ++i) {
        const int64_t t0 = nowNs();
        sendto(fd, msg, sizeof msg, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        if (recv(fd, back, sizeof back, 0) != ssize_t(sizeof msg))
            continue;
        if (i >= 5)   // the first few warm the path up
            out.push_back((nowNs() - t0) / 1e3);
    }
    close(fd);
    return out;
}

// One connection for all pings; each waits for all 32 bytes back, since TCP may split them, and
// the first failure ends the series.
std::vector<double> tcpPings(uint16_t port, int count, uint32_t address = INADDR_LOOPBACK)
{
    std::vector<double> out;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in to = loopback(port, address);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
        if (fd >= 0)
            close(fd);
        return out;
    }
    setNoDelay(fd);
    setTimeout(fd, 1000);
    char msg[32] = "relay ping";
    char back[32];
    for (int i = 0; i < count + 5; ++i) {
        const int64_t t0 = nowNs();
        if (send(fd, msg, sizeof msg, MSG_NOSIGNAL) != ssize_t(sizeof msg))
            break;
        size_t got = 0;
        while (got < sizeof back) {
            const ssize_t n = recv(fd, back + got, sizeof back - got, 0);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        if (got < sizeof back)
            break;
        if (i >= 5)
            out.push_back((nowNs() - t0) / 1e3);
    }
    close(fd);
    return out;
}

double mean(const std::vector<double> &v)
{
    double s = 0;
    for (double x : v)
        s += x;
    // 0 for an empty vector.
    return v.empty() ? 0 : s / double(v.size());
}

} // namespace

DelayRelay::Accuracy DelayRelay::measureUdp(int pings)
{
    // First call: an echo server on a blocking loopback socket whose 100 ms timeout lets its
    // thread see stop, and a relay route to it.
    if (d->udpEchoFd < 0) {
        d->udpEchoFd = boundSocket(SOCK_DGRAM, 0, false);
        setTimeout(d->udpEchoFd, 100);
        const int fd = d->udpEchoFd;
        d->udpEcho = std::thread([this, fd]() {
            char buf[2048];
            while (!d->stop) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
                if (n > 0)
                    sendto(fd, buf, size_t(n), 0, reinterpret_cast<sockaddr *>(&from), len);
            }
        });
        d->udpEchoRoute = addUdp(localPort(fd));
    }
    // Direct round trips to the echo server use a quarter of the pings, at least 20; the relayed
    // ones go to the relay's listen address, with a nominal of twice the one-way delay.
    const double direct = mean(udpPings(localPort(d->udpEchoFd), std::max(20, pings / 4)));
    return summarise(udpPings(d->udpEchoRoute, pings, d->listenAddress), 2.0 * double(oneWayDelayUs()), direct);
}

DelayRelay::Accuracy DelayRelay::measureTcp(int pings)
{
    // Same pattern over TCP; the echo thread serves one connection at a time.
    if (d->tcpEchoFd < 0) {
        d->tcpEchoFd = boundSocket(SOCK_STREAM, 0, false);
        listen(d->tcpEchoFd, 8);
        setTimeout(d->tcpEchoFd, 100);
        const int fd = d->tcpEchoFd;
        d->tcpEcho = std::thread([this, fd]() {
            char buf[2048];
            while (!d->stop) {
                const int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0)
                    continue;
                setNoDelay(c);
                setTimeout(c, 100);
                while (!d->stop) {
                    const ssize_t n = recv(c, buf, sizeof buf, 0);
                    // End or a real error closes the connection; a timeout only rechecks stop.
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                        break;
                    if (n > 0)
                        send(c, buf, size_t(n), MSG_NOSIGNAL);
                }
                close(c);
            }
        });
        d->tcpEchoRoute = addTcp(localPort(fd));
    }
    const double direct = mean(tcpPings(localPort(d->tcpEchoFd), std::max(20, pings / 4)));
    return summarise(tcpPings(d->tcpEchoRoute, pings, d->listenAddress), 2.0 * double(oneWayDelayUs()), direct);
}

void DelayRelay::print(const char *what, const Accuracy &a)
{
    // Prints one line per measurement, with the relayed and the direct round trip.
    std::printf("relay %s: nominal round trip %.0f us, measured mean %.1f us (%+.1f %%), median %.1f us, "
                "max %.1f us, %d pings; loopback without relay %.1f us\n",
                what, a.nominalUs, a.meanUs, a.addedPercent(), a.medianUs, a.maxUs, a.count, a.directUs);
}

namespace {

// Every value of "--name V" or "--name=V" in argv, in the order given.
std::vector<std::string> optionValues(int argc, char **argv, const std::string &name)
{
    // "--name" takes the next argument only if there is one; e.g. "--rtt-us 1000
    // --rtt-us=2000,5000" gives "1000" and "2000,5000".
    std::vector<std::string> out;
    const std::string joined = name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == name && i + 1 < argc)
            out.push_back(argv[++i]);
        else if (arg.rfind(joined, 0) == 0)
            out.push_back(arg.substr(joined.size()));
    }
    return out;
}

} // namespace

std::string lanHostArgument(int argc, char **argv)
{
    const std::vector<std::string> hosts = optionValues(argc, argv, "--lan-host");
    // The first --lan-host value, or an empty string.
    return hosts.empty() ? std::string() : hosts.front();
}

std::vector<int64_t> rttArguments(int argc, char **argv)
{
    std::vector<int64_t> out;
    for (const std::string &list : optionValues(argc, argv, "--rtt-us")) {
        size_t start = 0;
        // <= so the item after the last comma, or the whole value when there is none, is parsed;
        // find's npos is cut to the size.
        while (start <= list.size()) {
            const size_t comma = std::min(list.find(',', start), list.size());
            const std::string item = list.substr(start, comma - start);
            char *end = nullptr;
            const long long v = std::strtoll(item.c_str(), &end, 10);
            // Keeps only whole positive decimals; "1000,abc,,2000" gives 1000 and 2000.
            if (!item.empty() && end && *end == '\0' && v > 0)
                out.push_back(v);
            start = comma + 1;
        }
    }
    return out;
}

} // namespace bench

void bench::DelayRelay::prepareRoundTrip(int64_t rttUs)
{
    // Half each way, by integer division: 1001 us gives 500.
    setOneWayDelayUs(rttUs / 2);
    std::printf("\n--- round trip %lld us ---\n", static_cast<long long>(rttUs));
    // Calibrates with 400 UDP pings, which also sets the trim printed next.
    print("UDP uncalibrated", calibrate(400));
    std::printf("relay hold per direction: %.1f us (%.1f us taken off for waking the ends)\n",
                rttUs / 2.0 - trimUs(), trimUs());
}
