#include "configtasks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSettings>

#include "configbackup.h"
#include "configsave.h"
#include "configverify.h"
#include "preferences.h"
#include "protocol.h"

namespace krv {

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
        if (tag.size() > 40)
            tag = tag.left(40) + QStringLiteral("...");
        return QCoreApplication::translate("MainWindow", "Konfigurationsversion \"%1\" wird nicht unterstützt.").arg(tag);
    }
    }
    return QString();
}

} // namespace krv

namespace {

// Why a download ended without a document, in the window's words.
QString downloadFailureText(const DeviceLink::Download &d, const QString &host)
{
    if (d.failure == DeviceLink::Failure::Cancelled)
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: nichts übernommen.");
    if (d.failure == DeviceLink::Failure::TooLarge)
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: das Dokument ist zu groß!");
    if (d.blocks > 0 || d.failure == DeviceLink::Failure::Stalled)
        return QCoreApplication::translate("MainWindow", "Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.")
            .arg(d.blocks);
    return krv::linkFailureText(d.failure, host);
}

krv::TaskOutcome downloadFailureOutcome(const DeviceLink::Download &d)
{
    // A transfer cut after some blocks is an instrument that went silent.
    return krv::outcomeOf(d.failure);
}

} // namespace

// ---- fetching -------------------------------------------------------------

ConfigGetTask::ConfigGetTask(DeviceLink *link, const QString &host, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_host(host)
{
}

void ConfigGetTask::start()
{
    ipheader_t hdr{};
    krv::setRequest(hdr, krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    m_op = m_link->download(m_host, hdr, QByteArray());
    connect(m_op, &LinkOperation::finished, this, &ConfigGetTask::downloaded);
}

void ConfigGetTask::cancel()
{
    if (m_op && !m_op->isFinished())
        m_op->cancel();
}

void ConfigGetTask::downloaded()
{
    const DeviceLink::Download &d = m_op->downloadResult();
    switch (d.end) {
    case DeviceLink::DownloadEnd::Complete: {
        m_received = d.document;
        // Loaded over the network, the tab shows the address it came from.
        const krv::ConfigRewrite r = krv::rewriteConfig(d.document, &m_host);
        if (r.status != krv::ConfigStatus::Ok) {
            finish(krv::TaskOutcome::Refused, krv::configRefusalText(r.status, r.doc));
            return;
        }
        m_document = r.text;
        finish(krv::TaskOutcome::Done, QCoreApplication::translate("MainWindow", "Konfiguration über Netzwerk geladen"));
        return;
    }
    case DeviceLink::DownloadEnd::Empty:
        finish(krv::TaskOutcome::Refused, QCoreApplication::translate("MainWindow", "vask KRV liefert keine Konfiguration."));
        return;
    case DeviceLink::DownloadEnd::Failed:
        finish(downloadFailureOutcome(d), downloadFailureText(d, m_host));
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
    if (r.status != krv::ConfigStatus::Ok) {
        finish(krv::TaskOutcome::BadInput, krv::configRefusalText(r.status, r.doc));
        return;
    }
    if (m_link->uploadRunning()) {
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow", "%1 läuft noch: bitte warten, bis es beendet ist.")
                   .arg(QCoreApplication::translate("MainWindow", "Das Senden der Konfiguration")));
        return;
    }
    m_sent = r.text;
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
    connect(op, &LinkOperation::finished, this, [this, op]() { serialAnswered(op); });
}

void ConfigPutTask::cancel()
{
    if (m_waiting)
        answerSend(false);
    else if (m_op && !m_op->isFinished())
        m_op->cancel();
}

void ConfigPutTask::notSent(krv::TaskOutcome outcome, const QString &reason)
{
    finish(outcome, QCoreApplication::translate("MainWindow", "Konfiguration nicht gesendet: Sicherung nicht möglich: %1")
                        .arg(reason));
}

void ConfigPutTask::serialAnswered(LinkOperation *op)
{
    const DeviceLink::Result &r = op->result();
    if (!r.answered) {
        notSent(krv::outcomeOf(r.failure), krv::linkFailureText(r.failure, m_host));
        return;
    }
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
    const DeviceLink::Download &d = op->downloadResult();
    if (d.end == DeviceLink::DownloadEnd::Empty) {
        notSent(krv::TaskOutcome::Refused, QCoreApplication::translate("MainWindow", "vask KRV liefert keine Konfiguration."));
        return;
    }
    if (d.end != DeviceLink::DownloadEnd::Complete) {
        notSent(downloadFailureOutcome(d), downloadFailureText(d, m_host));
        return;
    }
    m_backup = d.document;
    const krv::BackupResult b =
        krv::writeConfigBackup(m_backupFolder, m_serial, QDateTime::currentDateTime(), m_backup);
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
    m_changes = krv::configChanges(m_backup, m_sent, &error);
    QStringList texts =
        krv::configChangeTexts(m_changes, [](const char *s) { return QCoreApplication::translate("MainWindow", s); });
    if (!error.isEmpty())
        texts = QStringList{QCoreApplication::translate("MainWindow", "Die Konfiguration von vask KRV ist nicht lesbar.")};
    m_waiting = m_ask && !m_dryRun;
    emit changesFound(texts);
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
    if (m_link->uploadRunning() || !m_link->prepareUpload(m_sent)) {
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow", "%1 läuft noch: bitte warten, bis es beendet ist.")
                   .arg(QCoreApplication::translate("MainWindow", "Das Senden der Konfiguration")));
        return;
    }
    ipheader_t hdr{};
    char payload[krv::kPayloadBufSize]{};
    krv::setRequest(hdr, krv::CMD_UPLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    if (m_link->nextUploadBlock(hdr, payload) <= 0) {
        m_link->cancelUpload();
        finish(krv::TaskOutcome::BadInput, QCoreApplication::translate("MainWindow", "Fehler im JSN Format!"));
        return;
    }
    auto *link = m_link;
    connect(link, &DeviceLink::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (m_op && total > 0)
            emit progress(int(sent * 100 / total));
    });
    m_op = m_link->upload(m_host, hdr, QByteArray(payload));
    LinkOperation *op = m_op;
    connect(op, &LinkOperation::finished, this, [this, op]() { uploadDone(op); });
}

void ConfigPutTask::uploadDone(LinkOperation *op)
{
    const DeviceLink::Upload &u = op->uploadResult();
    if (u.end == DeviceLink::UploadEnd::Complete && u.closingAnswered) {
        emit statusText(QCoreApplication::translate("MainWindow", "Konfiguration zu KRV gesendet."));
        emit uploaded();
        readBack();
        return;
    }
    // Anything short of the instrument's answer to the closing frame is no
    // success: the instrument stores the document only then.
    if (u.framesAnswered == 0 && u.failure != DeviceLink::Failure::None
        && u.failure != DeviceLink::Failure::Cancelled && u.failure != DeviceLink::Failure::Busy) {
        finish(krv::outcomeOf(u.failure), krv::linkFailureText(u.failure, m_host));
        return;
    }
    const QString text = u.failure == DeviceLink::Failure::Cancelled
        ? QCoreApplication::translate("MainWindow", "Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.")
        : QCoreApplication::translate("MainWindow",
                                      "Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.");
    finish(krv::TaskOutcome::Refused, text);
}

void ConfigPutTask::readBack()
{
    // The instrument has taken the document; reading it back from that
    // instrument shows whether it kept every value.
    ipheader_t hdr{};
    krv::setRequest(hdr, krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    m_op = m_link->download(m_host, hdr, QByteArray());
    LinkOperation *op = m_op;
    connect(op, &LinkOperation::finished, this, [this, op]() { compared(op); });
}

void ConfigPutTask::compared(LinkOperation *op)
{
    const DeviceLink::Download &d = op->downloadResult();
    const QString unchecked = QCoreApplication::translate("MainWindow", "Konfiguration gesendet, Prüfung nicht möglich: ");
    if (d.end != DeviceLink::DownloadEnd::Complete) {
        if (d.failure == DeviceLink::Failure::Busy)
            finish(krv::TaskOutcome::Refused,
                   unchecked + QCoreApplication::translate("MainWindow", "die Konfiguration wird gerade geladen."));
        else if (d.end == DeviceLink::DownloadEnd::Empty)
            finish(krv::TaskOutcome::Refused,
                   unchecked + QCoreApplication::translate("MainWindow", "vask KRV liefert keine Konfiguration."));
        else
            finish(krv::TaskOutcome::Unreachable,
                   unchecked + QCoreApplication::translate("MainWindow", "keine Verbindung zu %1.").arg(m_host));
        return;
    }
    QString error;
    QStringList differing = krv::configDifferences(m_sent, d.document, &error);
    for (QString &caption : differing)
        caption = QCoreApplication::translate("MainWindow", caption.toUtf8().constData());
    m_differences = differing;
    if (!error.isEmpty())
        finish(krv::TaskOutcome::Refused,
               unchecked + QCoreApplication::translate("MainWindow", "das Dokument ist keine Konfiguration."));
    else if (differing.isEmpty())
        finish(krv::TaskOutcome::Done,
               QCoreApplication::translate("MainWindow",
                                           "Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen."));
    else
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow", "Konfiguration gesendet, aber vask KRV meldet abweichende Werte: ")
                   + krv::joinDifferences(differing));
}
