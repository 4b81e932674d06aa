// The command krv: the instrument's workflows for scripts, without a window.
#include "clirun.h"

#ifdef KRV_CLI_TEST_SEAM
#include <QByteArray>
#include <QList>
#include <cstdlib>

// Test build only: "device=P,push=P,tftp=P,tftplocal=P,connect=MS,reply=MS,tick=MS".
static krvcli::Endpoints testEndpoints()
{
    // Starts from the defaults, so any key missing from KRV_TEST_ENDPOINTS keeps its shipped
    // value.
    krvcli::Endpoints e;
    const QByteArray spec = qgetenv("KRV_TEST_ENDPOINTS");
    for (const QByteArray &item : spec.split(',')) {
        const int eq = item.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = item.left(eq);
        // Items without '=' and unknown keys are skipped, and a value that is not a number becomes
        // 0. For example, "device=40007,reply=200" sets those two fields and keeps the rest.
        const int v = item.mid(eq + 1).toInt();
        if (key == "device") e.devicePort = quint16(v);
        else if (key == "push") e.pushPort = quint16(v);
        else if (key == "tftp") e.tftpPort = quint16(v);
        else if (key == "tftplocal") e.tftpLocalPort = quint16(v);
        else if (key == "connect") e.connectTimeoutMs = v;
        else if (key == "reply") e.replyTimeoutMs = v;
        else if (key == "tick") e.tickIntervalMs = v;
    }
    return e;
}
#endif

int main(int argc, char *argv[])
{
#ifdef KRV_CLI_TEST_SEAM
    // Only the test build reads endpoints from the environment; the shipped build always passes
    // the defaults.
    return krvcli::run(argc, argv, testEndpoints());
#else
    return krvcli::run(argc, argv, krvcli::Endpoints());
#endif
}
