#pragma once
// How quickly the instrument answers the requests of one block transfer, and
// whether that leaves room for some work of the tool's own (reading series,
// a paint of the window) while a reply is on its way. The first reply is not
// counted: it also waits for the instrument to put the document together.
// Where any counted reply came back sooner than the room asked for, work
// done while waiting would hold back the next reply, and none is.

#include <QElapsedTimer>
#include <algorithm>

namespace krv {

class ReplyPace
{
public:
    // Room for a block's series, or a paint of the window, with a margin.
    static constexpr qint64 kRoomNs = 800'000;

    explicit ReplyPace(qint64 roomNs = kRoomNs) : m_roomNs(roomNs) {}

    // A request is out: the wait for its reply starts.
    void requestOut() { m_sinceRequestOut.start(); }
    // Its reply is in; nothing happens unless a request was out.
    void replyIn()
    {
        if (!m_sinceRequestOut.isValid())
            return;
        const qint64 wait = m_sinceRequestOut.nsecsElapsed();
        m_sinceRequestOut.invalidate();
        if (m_replies++ > 0)
            m_shortestNs = m_shortestNs < 0 ? wait : std::min(m_shortestNs, wait);
    }
    // Every reply counted so far took at least the room; false before one is.
    bool leavesRoom() const { return m_shortestNs >= 0 && m_shortestNs >= m_roomNs; }
    // A new transfer: nothing known.
    void reset() { *this = ReplyPace(m_roomNs); }

private:
    qint64 m_roomNs;
    QElapsedTimer m_sinceRequestOut;
    int m_replies = 0;
    qint64 m_shortestNs = -1;   // the quickest counted reply
};

} // namespace krv
