#pragma once
// A delay relay for benchmarks: a network path with a round trip, without
// root or a kernel module. It listens on loopback ports and forwards TCP
// streams and UDP datagrams to targets on 127.0.0.1, holding each chunk read
// and each datagram for a one-way delay before passing it on, in both
// directions, so a request and its reply cost one round trip of twice that
// delay on top of what loopback costs.
//
// One thread of its own does all of it with raw non-blocking sockets, a
// monotonic clock and ppoll() with nanosecond timeouts (timer slack of the
// thread set to 1 ns), so what it adds to the round trip it claims is its own
// wake-up latency only; measureUdp() and measureTcp() show how much that is.
//
// UDP is forwarded as a NAT would: each client gets an upstream socket of its
// own towards the target, and a reply from another port of the target (a
// TFTP server's transfer port, new for every write) is passed to the client
// from a new relay port of its own, to which the client then sends.
//
// A TCP connection's handshake is not delayed (the kernel completes it on
// loopback before the relay sees it), so a connection per request costs one
// round trip here where a real path costs two. Both the tool and the bare
// client it is compared with pay the same, so the comparison is only made
// the stricter by it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

class DelayRelay
{
public:
    // oneWayDelayUs: how long each chunk or datagram is held (500: 1 ms round trip).
    explicit DelayRelay(int64_t oneWayDelayUs = 500);
    ~DelayRelay();
    DelayRelay(const DelayRelay &) = delete;
    DelayRelay &operator=(const DelayRelay &) = delete;

    // Where clients reach the relay: 127.0.0.1 unless set, before adding
    // routes, to another IPv4 address of this host (false: not an address).
    // Qt consults the system's proxy settings for a connection to any
    // address but loopback, as for an instrument on the LAN; through such
    // an address a benchmark sees that cost too (bench/lan.sh gives it one
    // in a private network namespace).
    bool setListenAddress(const std::string &ipv4);

    // Routes to 127.0.0.1:targetPort; the result is the relay's port to use
    // instead, on its listening address (0: could not listen).
    uint16_t addTcp(uint16_t targetPort);
    uint16_t addUdp(uint16_t targetPort);

    // Takes effect for what arrives from now on.
    void setOneWayDelayUs(int64_t us);
    int64_t oneWayDelayUs() const;

    struct Accuracy {
        double nominalUs = 0;   // twice the one-way delay
        double meanUs = 0;      // ping-pong through the relay
        double medianUs = 0;
        double maxUs = 0;
        double directUs = 0;    // the same ping-pong on loopback without the relay (mean)
        int count = 0;
        double addedPercent() const { return nominalUs > 0 ? (meanUs / nominalUs - 1.0) * 100.0 : 0; }
    };
    // Waking a sleeping thread costs tens of microseconds in this virtual
    // machine, twice per round trip (the two ends). calibrate() measures a
    // ping-pong and shortens each hold by half its typical excess, so a
    // round trip through the relay, ends included, is the nominal one, as a
    // ping over a real path shows it. Returns the uncalibrated measurement;
    // setOneWayDelayUs() drops the trim.
    Accuracy calibrate(int pings);
    double trimUs() const;
    // Ping-pong of small messages with an echo server through this relay.
    Accuracy measureUdp(int pings);
    Accuracy measureTcp(int pings);
    // One line: what, nominal and measured round trips, what the relay adds.
    static void print(const char *what, const Accuracy &a);
    // Sets the round trip, calibrates and prints the relay's own figures:
    // the heading every benchmark prints before its rounds at that trip.
    void prepareRoundTrip(int64_t rttUs);

    // Whether the relay's thread runs with real-time priority (allowed for
    // root): it then keeps its times on a machine busy with other work.
    bool realtime() const;

    // CPU time of the relay's thread: a benchmark takes it off its process's.
    double cpuSeconds() const;

    // Chunks and datagrams passed on since the last reset, and how late they
    // left on average (microseconds past their due time: the thread's
    // wake-up latency).
    uint64_t forwarded() const;
    double meanLatenessUs() const;
    void resetStats();
    // UDP since the last reset: how long the client and the target took, on
    // average, from a datagram handed to them to their next one reaching
    // the relay (their share of a lock-step round trip).
    double clientTurnaroundUs() const;
    double targetTurnaroundUs() const;

private:
    struct Impl;
    uint16_t addRoute(bool tcp, uint16_t targetPort);
    std::unique_ptr<Impl> d;
};

// Parses "--rtt-us N" (repeatable, or N,M,...) out of argv; round trips in
// microseconds in the order given.
std::vector<int64_t> rttArguments(int argc, char **argv);
// "--lan-host A" out of argv, or empty: the relay's listening address.
std::string lanHostArgument(int argc, char **argv);

} // namespace bench
