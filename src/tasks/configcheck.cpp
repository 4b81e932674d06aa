/*
 * Turns the end of a configuration send into a task verdict and a shown text. downloadConfig
 * starts the read-back download, and configReadBack judges that download against the sent bytes.
 * The two upload helpers decide how a failed upload is told: as a link failure when no frame was
 * answered and the link failed, otherwise as a refusal.
 */
#include "configcheck.h"

#include <QCoreApplication>

#include "configverify.h"
#include "protocol.h"

namespace krv {

LinkOperation *downloadConfig(DeviceLink *link, const QString &host)
{
    ipheader_t hdr{};
    // This is the same request as the load path: the download command for the configuration
    // device, with the value flag on and an empty payload.
    setRequest(hdr, CMD_DOWNLOAD, DEV_CONFIG, IP_VALUE_ON);
    return link->download(host, hdr, QByteArray());
}

ConfigReadBack configReadBack(const DeviceLink::Download &d, const QByteArray &sent, const QString &host)
{
    ConfigReadBack v;
    const QString unchecked = QCoreApplication::translate("MainWindow", "Konfiguration gesendet, Prüfung nicht möglich: ");
    // An incomplete read-back comes after the upload was taken, so it is only unverified. Only a
    // failure other than Busy, on a download that is not Empty, counts as Unreachable.
    if (d.end != DeviceLink::DownloadEnd::Complete) {
        v.outcome = TaskOutcome::Refused;
        if (d.failure == DeviceLink::Failure::Busy) {
            v.text = unchecked + QCoreApplication::translate("MainWindow", "die Konfiguration wird gerade geladen.");
        } else if (d.end == DeviceLink::DownloadEnd::Empty) {
            v.text = unchecked + QCoreApplication::translate("MainWindow", "vask KRV liefert keine Konfiguration.");
        } else {
            v.outcome = TaskOutcome::Unreachable;
            v.text = unchecked + QCoreApplication::translate("MainWindow", "keine Verbindung zu %1.").arg(host);
        }
        return v;
    }
    QString error;
    v.differences = configDifferences(sent, d.document, &error);
    // Each caption is used as a source text in the MainWindow context, which turns it into the
    // shown language.
    for (QString &caption : v.differences)
        caption = QCoreApplication::translate("MainWindow", caption.toUtf8().constData());
    // A parse error wins over any differences found.
    if (!error.isEmpty()) {
        v.outcome = TaskOutcome::Refused;
        v.text = unchecked + QCoreApplication::translate("MainWindow", "das Dokument ist keine Konfiguration.");
    } else if (v.differences.isEmpty()) {
        v.outcome = TaskOutcome::Done;
        v.text = QCoreApplication::translate("MainWindow",
                                             "Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.");
    } else {
        v.outcome = TaskOutcome::Refused;
        v.text = QCoreApplication::translate("MainWindow", "Konfiguration gesendet, aber vask KRV meldet abweichende Werte: ")
                 + joinDifferences(v.differences);
    }
    return v;
}

bool uploadFailedOnLink(const DeviceLink::Upload &u)
{
    // True only when no frame got an answer and the failure is neither None, Cancelled nor Busy. A
    // cancel, a busy link or any answered frame leads to uploadRefusedText instead.
    return u.framesAnswered == 0 && u.failure != DeviceLink::Failure::None
           && u.failure != DeviceLink::Failure::Cancelled && u.failure != DeviceLink::Failure::Busy;
}

QString uploadRefusedText(const DeviceLink::Upload &u)
{
    // Anything short of the instrument's answer to the closing frame is no
    // success: the instrument stores the document only then.
    return u.failure == DeviceLink::Failure::Cancelled
               ? QCoreApplication::translate("MainWindow",
                                             "Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.")
               : QCoreApplication::translate("MainWindow",
                                             "Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.");
}

} // namespace krv
