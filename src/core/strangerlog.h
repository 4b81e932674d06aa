#pragma once
// Throttles the log line written when the push port refuses a connection
// from an address other than the instrument's: at most one line per address
// per minute, which then tells how many connections were refused since the
// last line. A flood from one address costs a line a minute, not one each.
//
//   krv::StrangerLog log;
//   const auto v = log.refused(peer.toString(), clock.elapsed());
//   if (v.logNow)
//       qDebug() << "Server refused" << peer << v.count << "connection(s)";

#include <QHash>
#include <QString>

namespace krv {

class StrangerLog
{
public:
    static constexpr qint64 kIntervalMs = 60000;
    static constexpr int kMaxAddresses = 1024;   // addresses remembered at once

    struct Verdict {
        bool logNow = false;
        int count = 0;   // refused connections this line covers (this one included); 0 when not logging
    };

    // One refused connection from address at nowMs (a monotonic clock).
    // The first from an address is logged at once with count 1; later ones
    // within a minute of that address's last line are counted, and the
    // first one a minute or more after it is logged with everything counted
    // since. nowMs going backwards is taken as no time passing.
    Verdict refused(const QString &address, qint64 nowMs);

    int addressCount() const { return int(m_entries.size()); }

private:
    struct Entry {
        qint64 lastLineMs = 0;
        int pending = 0;   // counted since the last line
    };
    void forgetQuiet(qint64 nowMs);

    QHash<QString, Entry> m_entries;
};

} // namespace krv
