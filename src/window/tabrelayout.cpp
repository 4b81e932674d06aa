#include "tabrelayout.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

TabRelayout::TabRelayout(QTabWidget *tabs) : QObject(tabs), m_tabs(tabs)
{
    tabs->installEventFilter(this);
}

TabRelayout::Hints TabRelayout::hints() const
{
    const QTabBar *bar = m_tabs->tabBar();
    const QWidget *left = m_tabs->cornerWidget(Qt::TopLeftCorner);
    const QWidget *right = m_tabs->cornerWidget(Qt::TopRightCorner);
    return {bar->sizeHint(),
            bar->minimumSizeHint(),
            m_tabs->sizeHint(),
            m_tabs->minimumSizeHint(),
            left ? left->sizeHint() : QSize(),
            right ? right->sizeHint() : QSize(),
            QSize(bar->count(), bar->currentIndex()),
            m_tabs->size()};
}

bool TabRelayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_tabs)
        return false;
    if (event->type() == QEvent::Show) {
        // Shown, the tab widget lays itself out as it stands.
        m_laidOut = hints();
        return false;
    }
    if (event->type() != QEvent::LayoutRequest)
        return false;
    // A hidden tab widget lays itself out when shown: nothing is held back.
    if (!m_tabs->isVisible()) {
        m_laidOut.reset();
        return false;
    }
    const Hints now = hints();
    if (m_laidOut == now)
        return true;   // laid out as it stands: no repaint of the page
    m_laidOut = now;
    return false;
}
