#include "configtasks.h"

#include <QCoreApplication>

#include "configcheck.h"
#include "configsave.h"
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
    if (r.status != krv::ConfigStatus::Ok) {
        finish(krv::TaskOutcome::BadInput, krv::configRefusalText(r.status, r.doc));
        return;
    }
    if (m_link->uploadRunning() || !m_link->prepareUpload(r.text)) {
        finish(krv::TaskOutcome::Refused,
               krv::stillRunningText(QCoreApplication::translate("MainWindow", "Das Senden der Konfiguration")));
        return;
    }
    m_sent = r.text;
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

void ConfigPutTask::cancel()
{
    if (m_op && !m_op->isFinished())
        m_op->cancel();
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
    const krv::ConfigReadBack v = krv::configReadBack(op->downloadResult(), m_sent, m_host);
    m_differences = v.differences;
    finish(v.outcome, v.text);
}
