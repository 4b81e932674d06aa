#include "transferbutton.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <utility>

namespace {
// A bar moving 20 times a second reads as smooth; a block of a transfer
// takes far less time than painting the visible window.
constexpr int kProgressPaceMs = 50;
} // namespace

TransferButton::TransferButton(QPushButton *button, QObject *parent) : QObject(parent), m_button(button) {}

void TransferButton::showRunning(bool running)
{
    if (running) {
        if (m_running)
            return;
        m_running = true;
        const int run = ++m_run;
        // A transfer over within a double click's time keeps its label: no
        // flicker, and its page is not laid out and repainted whole (a tab
        // page repaints itself whenever a button's text changes).
        QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this, [this, run]() {
            if (run == m_run)
                showCancelOffered(true);
        });
    } else {
        showCancelOffered(false);
        m_running = false;
    }
}

void TransferButton::showCancelOffered(bool offered)
{
    if (!m_button)
        return;
    if (offered && m_running && !m_offered) {
        if (m_cancellable && !m_cancellable())
            return;
        m_offered = true;
        m_label = m_button->text();
        m_button->setText(QCoreApplication::translate("MainWindow", "Abbrechen"));
    } else if (!offered && m_offered) {
        m_offered = false;
        m_button->setText(m_label);
    }
}

void setBarLater(QProgressBar *bar, int minimum, int maximum, int value)
{
    // A visible bar repaints itself at once on every new value; with its
    // updates off it does not, and turning them on again asks for one paint.
    const bool updates = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setUpdatesEnabled(updates);
}

ProgressPacer::ProgressPacer(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kProgressPaceMs);
    connect(m_timer, &QTimer::timeout, this, &ProgressPacer::flush);
}

void ProgressPacer::pace(QProgressBar *bar, int value)
{
    m_pending[bar] = value;
    if (!m_timer->isActive())
        m_timer->start();
}

void ProgressPacer::flush()
{
    const auto pending = std::exchange(m_pending, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const auto show = m_show.constFind(it.key());
        if (show != m_show.cend() && *show)
            (*show)(it.value());
        else
            setBarLater(it.key(), it.key()->minimum(), it.key()->maximum(), it.value());
    }
}

void ProgressPacer::drop(QProgressBar *bar)
{
    m_pending.remove(bar);
}

void ProgressPacer::setShow(QProgressBar *bar, std::function<void(int)> show)
{
    if (show)
        m_show.insert(bar, std::move(show));
    else
        m_show.remove(bar);
}
