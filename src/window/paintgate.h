#pragma once
// Keeps the window's paints off the way between one block's reply and the
// next block's request during a block transfer. While a block's request
// connects or waits for its reply, the window's paint request is held. Where
// the replies take long enough for a paint (krv::ReplyPace), the held
// paint runs once the next request is out, so it overlaps the round trip
// instead of adding to it. Where they come back quicker than that (an
// instrument on the same host, a fast LAN), no moment is free, and the held
// paint runs when it has waited kPaintHoldMaxMs. No paint is ever held longer
// than that, so the window never freezes behind the gate. Single questions to
// the instrument (the start-up ones, a delete) do not close the gate.

#include <QObject>

#include "replypace.h"

class QTimer;
class QWidget;

class PaintGate : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPaintHoldMaxMs = 20;

    explicit PaintGate(QWidget *window, int holdMaxMs = kPaintHoldMaxMs,
                       qint64 paintWhileWaitingNs = krv::ReplyPace::kRoomNs);

    // A block's request is connecting (and the last one's reply is in):
    // paints asked for from now on wait.
    void hold();
    // The block's request is out: a paint that waited runs with the event
    // loop's next pass, while the reply is on its way, if the replies so far
    // left time for one; paints asked for after it wait for the next request.
    void requestOut();
    // The transfers ended (or an exchange failed): paints run as they come
    // again, a paint that waited with the event loop's next pass.
    void release();
    bool holding() const { return m_holding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void letHeldPaintThrough();

    QWidget *m_window;
    QTimer *m_bound;   // since a paint is held
    bool m_holding = false;
    bool m_held = false;      // a paint request of the window waits
    bool m_passOne = false;   // the paint asked for again passes
    krv::ReplyPace m_pace;   // of the running transfer
};
