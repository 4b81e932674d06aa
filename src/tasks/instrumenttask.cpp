/*
 * Holds the shared texts and the outcome mapping for link failures, plus the single exit point of
 * every task. Tasks turn a DeviceLink failure into an outcome with outcomeOf() and into a text
 * with linkFailureText(), or, for block downloads, with downloadFailureText(), and then call
 * finish().
 */
#include "instrumenttask.h"

#include <QCoreApplication>

namespace krv {

QString noConnectionText(const QString &host)
{
    return QCoreApplication::translate("MainWindow", "IP ") + host
           + QCoreApplication::translate("MainWindow", " keine Verbindung, prüfe IP Adresse!");
}

QString linkFailureText(DeviceLink::Failure failure, const QString &host)
{
    // Failures without their own text, such as no reply or a closed connection, all read as no
    // connection.
    switch (failure) {
    case DeviceLink::Failure::BadAddress:
        return QCoreApplication::translate("MainWindow", "Ungültige Adresse: %1").arg(host);
    case DeviceLink::Failure::TooLarge:
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: das Dokument ist zu groß!");
    case DeviceLink::Failure::Cancelled:
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: nichts übernommen.");
    default:
        return noConnectionText(host);
    }
}

TaskOutcome outcomeOf(DeviceLink::Failure failure)
{
    switch (failure) {
    case DeviceLink::Failure::None:
        return TaskOutcome::Done;
    case DeviceLink::Failure::BadAddress:
        return TaskOutcome::BadInput;
    case DeviceLink::Failure::NotConnected:
    case DeviceLink::Failure::NoReply:
    case DeviceLink::Failure::Closed:
    case DeviceLink::Failure::Truncated:
        return TaskOutcome::Unreachable;
    // Cancelled, TooLarge, Stalled and any other failure not listed count as Refused.
    default:
        return TaskOutcome::Refused;
    }
}

QString stillRunningText(const QString &what)
{
    return QCoreApplication::translate("MainWindow", "%1 läuft noch: bitte warten, bis es beendet ist.").arg(what);
}

QString transferAbortText(const DeviceLink::Download &d)
{
    if (d.failure == DeviceLink::Failure::Cancelled)
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: nichts übernommen.");
    if (d.failure == DeviceLink::Failure::TooLarge)
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: das Dokument ist zu groß!");
    // Stalled gives the block count even at zero ("nach 0 Blöcken"); any other failure before the
    // first block returns empty, leaving the text to linkFailureText().
    if (d.blocks > 0 || d.failure == DeviceLink::Failure::Stalled)
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.")
            .arg(d.blocks);
    return QString();
}

QString downloadFailureText(const DeviceLink::Download &d, const QString &host)
{
    const QString cut = transferAbortText(d);
    return cut.isEmpty() ? linkFailureText(d.failure, host) : cut;
}

} // namespace krv

void InstrumentTask::finish(krv::TaskOutcome outcome, const QString &text)
{
    // This guard makes finished() fire at most once, even when a late signal from a device object
    // calls finish() again.
    if (m_finished)
        return;
    m_finished = true;
    m_outcome = outcome;
    m_text = text;
    emit finished(outcome, text);
}
