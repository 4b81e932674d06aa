#include "strangerlog.h"

#include <QList>
#include <algorithm>

namespace krv {

StrangerLog::Verdict StrangerLog::refused(const QString &address, qint64 nowMs)
{
    auto it = m_entries.find(address);
    if (it == m_entries.end()) {
        if (m_entries.size() >= kMaxAddresses)
            forgetQuiet(nowMs);
        m_entries.insert(address, Entry{nowMs, 0});
        return {true, 1};
    }
    Entry &e = it.value();
    ++e.pending;
    if (nowMs - e.lastLineMs < kIntervalMs)
        return {};
    const Verdict v{true, e.pending};
    e.lastLineMs = nowMs;
    e.pending = 0;
    return v;
}

// Makes room: addresses whose last line is a minute old and that have
// nothing counted since would be logged at once anyway when they return.
// Should every address still be busy, the oldest half goes, counts and all.
void StrangerLog::forgetQuiet(qint64 nowMs)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->pending == 0 && nowMs - it->lastLineMs >= kIntervalMs)
            it = m_entries.erase(it);
        else
            ++it;
    }
    if (m_entries.size() < kMaxAddresses)
        return;
    QList<qint64> times;
    for (const Entry &e : std::as_const(m_entries))
        times.append(e.lastLineMs);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const qint64 median = times[times.size() / 2];
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->lastLineMs <= median)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

} // namespace krv
