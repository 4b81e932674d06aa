#pragma once
// Holds a window's paints while a request to the instrument waits for its
// connection: the request goes out first, and the paint follows while the
// reply is on its way, instead of in the gap between one block's reply and
// the next block's request. A paint held longer than kPaintHoldMaxMs (an
// instrument slow to accept) is let through anyway, so the window never
// freezes behind the gate.

#include <QObject>

class QTimer;
class QWidget;

class PaintGate : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPaintHoldMaxMs = 20;

    explicit PaintGate(QWidget *window, int holdMaxMs = kPaintHoldMaxMs);

    // A request is connecting: paints asked for from now on wait.
    void hold();
    // The request is out, or the exchange ended: a paint that waited runs
    // with the event loop's next pass.
    void release();
    bool holding() const { return m_holding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QTimer *m_bound;
    bool m_holding = false;
    bool m_held = false;   // a paint request of the window waits
};
