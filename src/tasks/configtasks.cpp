/*
 * Fetches and sends the instrument's configuration as tasks. ConfigGetTask downloads the document,
 * rewrites it with the host as its source and finishes with the text or a refusal. ConfigPutTask
 * chains link operations, each started from the previous one's finished signal. It checks and
 * rewrites the document, asks for the serial number, downloads the current configuration as a
 * backup named by that serial, reports the changes, may wait for answerSend, uploads in blocks and
 * reads the result back to compare. m_op holds the operation running now so cancel reaches it, and
 * each handler returns early once the task has finished.
 */
#include "configtasks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSettings>

#include "configbackup.h"
#include "configcheck.h"
#include "configsave.h"
#include "configverify.h"
#include "preferences.h"
#include "protocol.h"

namespace krv {

// Maps each rewrite status to the refusal line shown to the user. Ok gives an empty string, as
// does any status the switch does not handle.
QString configRefusalText(ConfigStatus status, const ConfigDoc &doc)
{
    switch (status) {
    case ConfigStatus::Ok:
        return QString();
    case ConfigStatus::TooLarge:
        return QCoreApplication::translate("MainWindow", "Konfiguration nicht geladen: das Dokument ist zu groß.");
    case ConfigStatus::TooDeep:
        return QCoreApplication::translate("MainWindow",
                                           "Konfiguration nicht geladen: das Dokument ist zu tief verschachtelt.");
    case ConfigStatus::NotJson:
        return QCoreApplication::translate("MainWindow", "Konfiguration nicht geladen: der Text ist kein gültiges JSON.");
    case ConfigStatus::NoSettings:
        return QCoreApplication::translate("MainWindow",
                                           "Konfiguration nicht geladen: der Eintrag \"settings\" fehlt.");
    case ConfigStatus::SettingsNotString:
        return QCoreApplication::translate("MainWindow",
                                           "Konfiguration nicht geladen: der Eintrag \"settings\" ist kein Text.");
    case ConfigStatus::OtherVersion: {
        QString tag = QString::fromUtf8(doc.version);
        // The version tag comes from the document and is cut to 40 characters plus an ellipsis, so
        // a 100-character tag shows as its first 40 followed by "...".
        if (tag.size() > 40)
            tag = tag.left(40) + QStringLiteral("...");
        return QCoreApplication::translate("MainWindow", "Konfigurationsversion \"%1\" wird nicht unterstützt.").arg(tag);
    }
    }
    return QString();
}

} // namespace krv

// ---- fetching -------------------------------------------------------------

ConfigGetTask::ConfigGetTask(DeviceLink *link, const QString &host, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_host(host)
{
}

void ConfigGetTask::start()
{
    ipheader_t hdr{};
    krv::setRequest(hdr, krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    // The result is read in downloaded through m_op, so m_op must stay the operation that
    // finished.
    m_op = m_link->download(m_host, hdr, QByteArray());
    connect(m_op, &LinkOperation::finished, this, &ConfigGetTask::downloaded);
}

void ConfigGetTask::cancel()
{
    // Before start (m_op null) or after the download ended, cancel does nothing.
    if (m_op && !m_op->isFinished())
        m_op->cancel();
}

void ConfigGetTask::downloaded()
{
    const DeviceLink::Download &d = m_op->downloadResult();
    switch (d.end) {
    case DeviceLink::DownloadEnd::Complete: {
        // The raw bytes are kept in m_received even when the rewrite below refuses them.
        m_received = d.document;
        // Loaded over the network, the tab shows the address it came from.
        const krv::ConfigRewrite r = krv::rewriteConfig(d.document, &m_host);
        if (r.status != krv::ConfigStatus::Ok) {
            finish(krv::TaskOutcome::Refused, krv::configRefusalText(r.status, r.doc));
            return;
        }
        // m_document is set only on success, so it keeps its old value on any refusal.
        m_document = r.text;
        finish(krv::TaskOutcome::Done, QCoreApplication::translate("MainWindow", "Konfiguration über Netzwerk geladen"));
        return;
    }
    case DeviceLink::DownloadEnd::Empty:
        finish(krv::TaskOutcome::Refused, QCoreApplication::translate("MainWindow", "vask KRV liefert keine Konfiguration."));
        return;
    case DeviceLink::DownloadEnd::Failed:
        // The outcome follows the link failure rather than a fixed Refused.
        finish(krv::outcomeOf(d.failure), krv::downloadFailureText(d, m_host));
        return;
    }
}

// ---- sending ----------------------------------------------------------------

ConfigPutTask::ConfigPutTask(DeviceLink *link, const QString &host, const QByteArray &text, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_host(host), m_text(text)
{
}

void ConfigPutTask::start()
{
    // The whole document is checked before anything is sent; what goes out
    // is the document as the tab writes it back after loading the file.
    const krv::ConfigRewrite r = krv::rewriteConfig(m_text);
    // An invalid document finishes as BadInput before any link traffic.
    if (r.status != krv::ConfigStatus::Ok) {
        finish(krv::TaskOutcome::BadInput, krv::configRefusalText(r.status, r.doc));
        return;
    }
    // While another upload runs on this link, the send is refused before the backup exchanges
    // start.
    if (m_link->uploadRunning()) {
        finish(krv::TaskOutcome::Refused,
               krv::stillRunningText(QCoreApplication::translate("MainWindow", "Das Senden der Konfiguration")));
        return;
    }
    // With m_asGiven the caller's bytes go out unchanged, otherwise the rewritten text does. The
    // change list, upload and read-back all use m_sent.
    m_sent = m_asGiven ? m_text : r.text;
    // The backup folder comes from the stored preferences unless it was set before start.
    if (m_backupFolder.isEmpty()) {
        QSettings settings;
        m_backupFolder = krv::readPreferences(settings).backupDir;
    }
    // The backup is named by the instrument that answers now, whatever file
    // the document came from.
    ipheader_t hdr{};
    krv::setRequest(hdr, krv::CMD_SERIAL, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
    m_op = m_link->exchange(m_host, hdr, QByteArray());
    LinkOperation *op = m_op;
    // The lambda captures op rather than reading m_op, so the handler judges the operation that
    // finished even after m_op is replaced.
    connect(op, &LinkOperation::finished, this, [this, op]() { serialAnswered(op); });
}

// Skips the check, serial and backup steps. The given header and payload form the first frame, and
// sent is what the read-back is compared with.
void ConfigPutTask::startPrepared(const ipheader_t &hdr, const QByteArray &payload, const QByteArray &sent)
{
    m_sent = sent;
    watchUpload(m_link->upload(m_host, hdr, payload));
}

void ConfigPutTask::cancel()
{
    if (isFinished())
        return;
    // While waiting for answerSend, cancel acts as a No.
    if (m_waiting) {
        answerSend(false);
    } else if (!m_uploadBegun) {
        // Still before the upload: the backup's exchanges end unused and the
        // instrument is left as it is.
        finish(krv::TaskOutcome::Refused, QCoreApplication::translate("MainWindow", "Konfiguration nicht gesendet: abgebrochen."));
        // finish comes first, so the cancelled exchange's handler stops at its isFinished check
        // and starts nothing more.
        if (m_op)
            m_op->cancel();
    } else if (m_uploadOp->cancellable()) {
        m_uploadOp->cancel();
    }
}

bool ConfigPutTask::cancellable() const
{
    if (isFinished())
        return false;
    // Before the upload every step can be cancelled; after that it depends on the upload
    // operation.
    return !m_uploadBegun || (m_uploadOp && m_uploadOp->cancellable());
}

void ConfigPutTask::notSent(krv::TaskOutcome outcome, const QString &reason)
{
    finish(outcome, QCoreApplication::translate("MainWindow", "Konfiguration nicht gesendet: Sicherung nicht möglich: %1")
                        .arg(reason));
}

void ConfigPutTask::serialAnswered(LinkOperation *op)
{
    if (isFinished())
        return;
    const DeviceLink::Result &r = op->result();
    // Without an answer the link failure is told and nothing is sent.
    if (!r.answered) {
        notSent(krv::outcomeOf(r.failure), krv::linkFailureText(r.failure, m_host));
        return;
    }
    // A reply to another command is refused, and its payload is not read as a serial.
    if (r.reply.cmd != krv::CMD_SERIAL) {
        notSent(krv::TaskOutcome::Refused, QCoreApplication::translate("krv", "vask KRV antwortet unerwartet (Befehl %1 statt %2).")
                                               .arg(r.reply.cmd)
                                               .arg(int(krv::CMD_SERIAL)));
        return;
    }
    m_serial = krv::serialFromPayload(r.reply.payload);
    // The same download as the load button, the tab untouched.
    ipheader_t hdr{};
    krv::setRequest(hdr, krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    m_op = m_link->download(m_host, hdr, QByteArray());
    LinkOperation *next = m_op;
    connect(next, &LinkOperation::finished, this, [this, next]() { backupDownloaded(next); });
}

void ConfigPutTask::backupDownloaded(LinkOperation *op)
{
    if (isFinished())
        return;
    const DeviceLink::Download &d = op->downloadResult();
    // An empty download ends the send, since without a backup there is no upload.
    if (d.end == DeviceLink::DownloadEnd::Empty) {
        notSent(krv::TaskOutcome::Refused, QCoreApplication::translate("MainWindow", "vask KRV liefert keine Konfiguration."));
        return;
    }
    if (d.end != DeviceLink::DownloadEnd::Complete) {
        notSent(krv::outcomeOf(d.failure), krv::downloadFailureText(d, m_host));
        return;
    }
    m_backup = d.document;
    const krv::BackupResult b =
        krv::writeConfigBackup(m_backupFolder, m_serial, QDateTime::currentDateTime(), m_backup);
    // A backup that cannot be written stops the send as BadInput, with the native path in the
    // text.
    if (b.failure != krv::BackupFailure::None) {
        const QString where = QDir::toNativeSeparators(b.path);
        notSent(krv::TaskOutcome::BadInput,
                b.failure == krv::BackupFailure::FolderNotCreated
                    ? QCoreApplication::translate("MainWindow", "Ordner %1 kann nicht angelegt werden.").arg(where)
                    : QCoreApplication::translate("MainWindow", "Datei %1 konnte nicht geschrieben werden!").arg(where));
        return;
    }
    m_backupPath = b.path;
    emit statusText(QCoreApplication::translate("MainWindow", "Sicherung gespeichert: %1")
                        .arg(QDir::toNativeSeparators(m_backupPath)));

    QString error;
    // The instrument's current configuration is compared with what will be sent, and the texts are
    // what changesFound carries.
    m_changes = krv::configChanges(m_backup, m_sent, &error);
    QStringList texts =
        krv::configChangeTexts(m_changes, [](const char *s) { return QCoreApplication::translate("MainWindow", s); });
    // An unreadable backup replaces the list with a single line, while m_changes keeps what
    // configChanges returned.
    if (!error.isEmpty())
        texts = QStringList{QCoreApplication::translate("MainWindow", "Die Konfiguration von vask KRV ist nicht lesbar.")};
    // The task waits only when asking is on and this is not a dry run. A dry run never uploads.
    m_waiting = m_ask && !m_dryRun;
    emit changesFound(texts);
    // A receiver of changesFound can end the task at once, for example through cancel, hence the
    // second check after the emit.
    if (isFinished() || m_waiting)
        return;
    if (m_dryRun) {
        finish(krv::TaskOutcome::Done,
               QCoreApplication::translate("MainWindow", "Probelauf: Konfiguration nicht gesendet."));
        return;
    }
    upload();
}

void ConfigPutTask::answerSend(bool send)
{
    // A late or repeated answer has no effect, since only a waiting task acts on it.
    if (!m_waiting || isFinished())
        return;
    m_waiting = false;
    if (!send) {
        finish(krv::TaskOutcome::Refused, QCoreApplication::translate("MainWindow", "Konfiguration nicht gesendet: abgebrochen."));
        return;
    }
    upload();
}

void ConfigPutTask::upload()
{
    // prepareUpload takes m_sent. A false result from it is told with the same still-running text
    // as a running upload.
    if (m_link->uploadRunning() || !m_link->prepareUpload(m_sent)) {
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow", "%1 läuft noch: bitte warten, bis es beendet ist.")
                   .arg(QCoreApplication::translate("MainWindow", "Das Senden der Konfiguration")));
        return;
    }
    ipheader_t hdr{};
    // The first block is written into a zeroed buffer of kPayloadBufSize bytes.
    // QByteArray(payload) then takes the bytes up to the first zero byte.
    char payload[krv::kPayloadBufSize]{};
    krv::setRequest(hdr, krv::CMD_UPLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    // Without a first block the document cannot be sent, so the prepared upload is dropped before
    // finishing as BadInput.
    if (m_link->nextUploadBlock(hdr, payload) <= 0) {
        m_link->cancelUpload();
        finish(krv::TaskOutcome::BadInput, QCoreApplication::translate("MainWindow", "Fehler im JSN Format!"));
        return;
    }
    watchUpload(m_link->upload(m_host, hdr, QByteArray(payload)));
}

void ConfigPutTask::watchUpload(LinkOperation *op)
{
    m_op = op;
    m_uploadOp = op;
    m_uploadBegun = true;
    // Progress is given in percent, so 512 of 2048 bytes sent gives 25. Updates are dropped after
    // the upload ends or while total is 0.
    connect(m_link, &DeviceLink::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (m_uploadOp && !m_uploadOp->isFinished() && total > 0)
            emit progress(int(sent * 100 / total));
    });
    connect(op, &LinkOperation::closingSent, this, &ConfigPutTask::closingSent);
    connect(op, &LinkOperation::finished, this, [this, op]() { uploadDone(op); });
}

void ConfigPutTask::uploadDone(LinkOperation *op)
{
    const DeviceLink::Upload &u = op->uploadResult();
    m_upload = u;
    m_uploadEnded = true;
    // Only a complete upload whose closing frame was answered counts as taken, and then the
    // read-back decides the final outcome.
    if (u.end == DeviceLink::UploadEnd::Complete && u.closingAnswered) {
        m_confirmed = true;
        emit statusText(QCoreApplication::translate("MainWindow", "Konfiguration zu KRV gesendet."));
        emit uploaded();
        readBack();
        return;
    }
    // The link failure text is shown only for an upload that failed before any frame was answered.
    if (krv::uploadFailedOnLink(u))
        finish(krv::outcomeOf(u.failure), krv::linkFailureText(u.failure, m_host));
    else
        finish(krv::TaskOutcome::Refused, krv::uploadRefusedText(u));
}

void ConfigPutTask::readBack()
{
    // The instrument has taken the document; reading it back from that
    // instrument shows whether it kept every value.
    m_op = krv::downloadConfig(m_link, m_host);
    LinkOperation *op = m_op;
    connect(op, &LinkOperation::finished, this, [this, op]() { compared(op); });
}

void ConfigPutTask::compared(LinkOperation *op)
{
    // The read-back is judged against m_sent, the bytes that were uploaded.
    const krv::ConfigReadBack v = krv::configReadBack(op->downloadResult(), m_sent, m_host);
    m_differences = v.differences;
    finish(v.outcome, v.text);
}
