#pragma once
// Paints the window while a block transfer's request to the instrument is on
// its way, not between one block's reply and the next block's request. While
// a block's request connects or waits for its reply, the window's paint
// request is held; once the next request is out, the held paint runs (it then
// overlaps the round trip instead of adding to it). A paint held longer than
// kPaintHoldMaxMs (an instrument slow to accept or to answer) is let through
// anyway, so the window never freezes behind the gate. Single questions to
// the instrument (the start-up ones, a delete) do not close the gate.

#include <QObject>

class QTimer;
class QWidget;

class PaintGate : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPaintHoldMaxMs = 20;

    explicit PaintGate(QWidget *window, int holdMaxMs = kPaintHoldMaxMs);

    // A block's request is connecting: paints asked for from now on wait.
    void hold();
    // The block's request is out: a paint that waited runs with the event
    // loop's next pass, while the reply is on its way; paints asked for after
    // it wait for the next request.
    void requestOut();
    // The transfers ended (or an exchange failed): paints run as they come
    // again, a paint that waited with the event loop's next pass.
    void release();
    bool holding() const { return m_holding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QTimer *m_bound;
    bool m_holding = false;
    bool m_held = false;      // a paint request of the window waits
    bool m_passOne = false;   // the paint asked for again at requestOut() passes
};
