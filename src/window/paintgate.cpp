#include "paintgate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

PaintGate::PaintGate(QWidget *window, int holdMaxMs)
    : QObject(window), m_window(window), m_bound(new QTimer(this))
{
    m_bound->setSingleShot(true);
    m_bound->setInterval(holdMaxMs);
    connect(m_bound, &QTimer::timeout, this, &PaintGate::release);
    window->installEventFilter(this);
}

void PaintGate::hold()
{
    m_holding = true;
    if (!m_bound->isActive())
        m_bound->start();
}

void PaintGate::requestOut()
{
    m_holding = true;
    m_bound->start();
    if (std::exchange(m_held, false)) {
        m_passOne = true;
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

void PaintGate::release()
{
    m_holding = false;
    m_bound->stop();
    // The window's paint request was taken out of the queue; Qt asks for a
    // window's paint once until it has painted, so it is asked again here.
    if (std::exchange(m_held, false))
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool PaintGate::eventFilter(QObject *watched, QEvent *event)
{
    if (m_holding && watched == m_window && event->type() == QEvent::UpdateRequest) {
        if (std::exchange(m_passOne, false))
            return false;
        m_held = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}
