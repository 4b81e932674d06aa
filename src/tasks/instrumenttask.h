#pragma once
// One workflow of the operator (read the identity, fetch or send the
// configuration, fetch or delete the series, update the firmware, receive
// pushed series), without a window.
//
// A task is started with everything it needs and advanced by the signals of
// the device objects it drives; it never waits. It ends in exactly one
// finished() signal with its outcome and the text to show (the window's own
// texts, translation context "MainWindow"). Connect before start(): a task
// refused before anything is sent (an unreadable file, an invalid address)
// finishes inside start().

#include <QObject>
#include <QString>

#include "devicelink.h"

namespace krv {

// What became of a task, in the order of the command's exit status.
enum class TaskOutcome {
    Done = 0,          // done and confirmed by the instrument
    Refused = 1,       // the instrument refused, answered otherwise, or the verdict is not the expected one
    BadInput = 2,      // a file, document, image or address the task cannot take; nothing sent
    Unreachable = 3    // the instrument did not answer within the bounds
};

// "IP <host> keine Verbindung, prüfe IP Adresse!"
QString noConnectionText(const QString &host);
// What the window shows for a failed exchange.
QString linkFailureText(DeviceLink::Failure failure, const QString &host);
// The outcome a failed exchange stands for.
TaskOutcome outcomeOf(DeviceLink::Failure failure);

// An outcome with the text that tells it.
struct Verdict {
    TaskOutcome outcome = TaskOutcome::Done;
    QString text;
};

// "<what> läuft noch: bitte warten, bis es beendet ist."
QString stillRunningText(const QString &what);
// Why a block download ended without a document when the transfer itself was
// stopped or cut (cancelled, too large, cut after some blocks); empty when the
// link failed before any block, which linkFailureText() tells.
QString transferAbortText(const DeviceLink::Download &d);
// Why a download ended without a document, whichever way it failed.
QString downloadFailureText(const DeviceLink::Download &d, const QString &host);

} // namespace krv

class InstrumentTask : public QObject
{
    Q_OBJECT

public:
    explicit InstrumentTask(QObject *parent = nullptr) : QObject(parent) {}

    virtual void start() = 0;

    bool isFinished() const { return m_finished; }
    krv::TaskOutcome outcome() const { return m_outcome; }
    QString text() const { return m_text; }

signals:
    // Work done so far in percent, for long work (downloads, images).
    void progress(int percent);
    // A step on the way worth showing ("Konfiguration zu KRV gesendet.").
    void statusText(const QString &text);
    void finished(krv::TaskOutcome outcome, const QString &text);

protected:
    // Ends the task; a second call is ignored.
    void finish(krv::TaskOutcome outcome, const QString &text);

private:
    bool m_finished = false;
    krv::TaskOutcome m_outcome = krv::TaskOutcome::Done;
    QString m_text;
};
