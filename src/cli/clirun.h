#pragma once
// Runs one krv command line in one event loop and returns its exit status.

#include <QtGlobal>

namespace krvcli {

// Where krv reaches the instrument and listens for it. The shipped command
// always uses the defaults (the window's ports and bounds); the test build
// hands in free loopback ports.
struct Endpoints {
    quint16 devicePort = 7;
    quint16 pushPort = 3232;
    quint16 tftpPort = 69;
    quint16 tftpLocalPort = 7755;
    int connectTimeoutMs = 5000;
    int replyTimeoutMs = 5000;
    int tickIntervalMs = 1000;
};

int run(int argc, char **argv, const Endpoints &endpoints);

} // namespace krvcli
