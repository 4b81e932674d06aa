#pragma once
// Two small pieces every page with a transfer shares.
//
// TransferButton: the button that starts a transfer with the instrument and,
// while it runs, offers to cancel it. It reads "Abbrechen" once the transfer
// has run longer than a double click takes (the second click of a double
// click lands on its own label and cancels nothing), and never while the
// transfer can no longer be stopped. It owns the button's own label while
// the button reads "Abbrechen"; it never talks to the instrument.
//
// ProgressPacer: progress bars repaint at once on every new value; values
// are shown 50 ms after the first of them, then every 50 ms, so a transfer
// over within that time paints its bar once, at its end.
//
// setBarLater(): a bar's range and value, painted with the window's next
// paint instead of at once, so that a click or a reply that changes a bar
// does not wait for it to be painted before its request goes out.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>

class QProgressBar;
class QTimer;

class TransferButton : public QObject
{
    Q_OBJECT

public:
    explicit TransferButton(QPushButton *button, QObject *parent = nullptr);

    QPushButton *button() const { return m_button; }
    // Asked before the button offers to cancel; false: the transfer is past
    // the point where it can be stopped (default: always true).
    void setCancellable(std::function<bool()> stillCancellable) { m_cancellable = std::move(stillCancellable); }

    // The transfer started (the offer follows after a double click's time)
    // or ended (the button's own label again).
    void showRunning(bool running);
    // Offers to cancel now, or takes the offer back (the label returns).
    void showCancelOffered(bool offered);
    bool isRunning() const { return m_running; }
    // A press now is a cancel: the button reads "Abbrechen".
    bool offersCancel() const { return m_offered; }

private:
    QPointer<QPushButton> m_button;
    std::function<bool()> m_cancellable;
    QString m_label;
    bool m_running = false;
    bool m_offered = false;
    int m_run = 0;   // which run a pending offer belongs to
};

void setBarLater(QProgressBar *bar, int minimum, int maximum, int value);

class ProgressPacer : public QObject
{
    Q_OBJECT

public:
    explicit ProgressPacer(QObject *parent = nullptr);

    void pace(QProgressBar *bar, int value);
    // Shows what is pending now.
    void flush();
    // Forgets what is pending for bar (a transfer that failed shows its own end).
    void drop(QProgressBar *bar);
    // bar's pending values are shown by show instead of setValue() while it
    // is set (e.g. a busy bar whose count is told in a text field).
    void setShow(QProgressBar *bar, std::function<void(int)> show);

private:
    QTimer *m_timer;
    QHash<QProgressBar *, int> m_pending;
    QHash<QProgressBar *, std::function<void(int)>> m_show;
};
