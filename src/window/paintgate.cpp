/*
 * Filters the window's UpdateRequest events: while holding, one is swallowed and remembered, and
 * it is re-posted after requestOut if the reply pace leaves room, on release, or when the
 * single-shot bound timer fires.
 */
#include "paintgate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

// The gate is a child of the window, so it is destroyed with it and needs no separate owner.
PaintGate::PaintGate(QWidget *window, int holdMaxMs, qint64 paintWhileWaitingNs)
    : QObject(window), m_window(window), m_bound(new QTimer(this)), m_pace(paintWhileWaitingNs)
{
    m_bound->setSingleShot(true);
    m_bound->setInterval(holdMaxMs);
    connect(m_bound, &QTimer::timeout, this, &PaintGate::letHeldPaintThrough);
    window->installEventFilter(this);
}

void PaintGate::hold()
{
    m_pace.replyIn();
    m_holding = true;
}

void PaintGate::requestOut()
{
    m_holding = true;
    m_pace.requestOut();
    if (m_held && m_pace.leavesRoom())
        letHeldPaintThrough();
}

void PaintGate::letHeldPaintThrough()
{
    m_bound->stop();
    // The window's paint request was taken out of the queue; Qt asks for a
    // window's paint once until it has painted, so it is asked again here.
    if (std::exchange(m_held, false)) {
        // The re-posted request must pass the filter once even while holding; otherwise it would
        // be held again.
        m_passOne = m_holding;
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

void PaintGate::release()
{
    m_holding = false;
    m_pace.reset();
    letHeldPaintThrough();
}

bool PaintGate::eventFilter(QObject *watched, QEvent *event)
{
    if (m_holding && watched == m_window && event->type() == QEvent::UpdateRequest) {
        if (std::exchange(m_passOne, false))
            return false;
        m_held = true;
        // The bound is counted from the first held paint, and later requests do not restart it.
        if (!m_bound->isActive())
            m_bound->start();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
