#include "seriestasks.h"

#include <QCoreApplication>

#include "infotask.h"
#include "protocol.h"

namespace krv {

QString seriesRefusalText(const SeriesReadResult &r)
{
    switch (r.status) {
    case SeriesDocStatus::Accepted:
        return QString();
    case SeriesDocStatus::NotJson:
        return QCoreApplication::translate("MainWindow", "Fehler beim Einlesen der Daten!");
    case SeriesDocStatus::NoKind:
        return QCoreApplication::translate("MainWindow", "Keine Seriendatei: der Eintrag \"series\" fehlt!");
    case SeriesDocStatus::TooLarge:
        return QCoreApplication::translate("MainWindow", "Serien nicht geladen: das Dokument ist zu groß.");
    case SeriesDocStatus::OtherKind:
        break;
    }
    return QCoreApplication::translate("MainWindow", "Serienversion \"%1\" wird nicht unterstützt!")
        .arg(QString::fromUtf8(r.kind));
}

QString seriesStatusText(const SeriesReadResult &r, bool network, const QString &source)
{
    QString status = network ? QCoreApplication::translate("MainWindow", "Serien über Netzwerk geladen: %1").arg(r.stored)
                             : QCoreApplication::translate("MainWindow", "Serien von") + source;
    if (r.dropped > 0)
        status += QStringLiteral(" - ")
                  + QCoreApplication::translate("MainWindow", "%1 weitere Serien nicht geladen, Platz für %2 Serien")
                        .arg(r.dropped)
                        .arg(kMaxSeries);
    return status;
}

Verdict seriesDeleteVerdict(const DeviceLink::Result &r, const QString &host)
{
    // The loaded copy stays: it may not have been saved yet.
    if (r.answered && r.reply.cmd == CMD_DELETE_SERIES)
        return {TaskOutcome::Done,
                QCoreApplication::translate("MainWindow",
                                            "Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.")};
    if (r.answered)
        return {TaskOutcome::Refused,
                QCoreApplication::translate("MainWindow", "Serien auf vask KRV nicht gelöscht: unerwartete Antwort.")};
    return {outcomeOf(r.failure),
            QCoreApplication::translate("MainWindow", "Serien auf vask KRV nicht gelöscht: ") + noConnectionText(host)};
}

} // namespace krv

// ---- fetching -------------------------------------------------------------

SeriesGetTask::SeriesGetTask(DeviceLink *link, const QString &host, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_host(host), m_block(std::make_unique<sSerieBlock>())   // zeroed
{
    krv::setRequest(m_first, krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON);
}

SeriesGetTask::~SeriesGetTask() = default;

void SeriesGetTask::setIdentity(const QByteArray &serialNumber, const QString &fwVersion)
{
    m_identityKnown = true;
    // Kept as the window keeps it: at most 15 characters, up to the first NUL.
    QByteArray serial = serialNumber.left(15);
    if (const qsizetype nul = serial.indexOf('\0'); nul >= 0)
        serial.truncate(nul);
    m_info.serialNumber = serial;
    m_info.fwVersion = fwVersion.toUtf8();
}

void SeriesGetTask::setStartBlock(const sSerieBlock &block)
{
    *m_block = block;
}

void SeriesGetTask::setRequest(const ipheader_t &first, const QByteArray &payload)
{
    m_first = first;
    m_firstPayload = payload;
}

void SeriesGetTask::start()
{
    if (m_identityKnown) {
        startDownload();
        return;
    }
    // The exports name the instrument's serial number and version: asked
    // first, as the window does at start.
    m_info_task = new InfoTask(m_link, m_host, this);
    connect(m_info_task, &InstrumentTask::finished, this, &SeriesGetTask::identified);
    m_info_task->start();
}

void SeriesGetTask::cancel()
{
    m_cancelled = true;
    if (m_op && !m_op->isFinished())
        m_op->cancel();
    else if (!m_op)
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: nichts übernommen."));
}

void SeriesGetTask::identified()
{
    if (isFinished())
        return;
    if (m_info_task->outcome() != krv::TaskOutcome::Done) {
        finish(m_info_task->outcome(), m_info_task->text());
        return;
    }
    setIdentity(m_info_task->serialNumber(), m_info_task->versionText());
    startDownload();
}

void SeriesGetTask::startDownload()
{
    connect(m_link, &DeviceLink::downloadBlock, this, &SeriesGetTask::blockArrived);
    m_op = m_link->download(m_host, m_first, m_firstPayload);
    connect(m_op, &LinkOperation::finished, this, &SeriesGetTask::downloaded);
    connect(m_op, &LinkOperation::requestSent, this, &SeriesGetTask::requestOut);
}

void SeriesGetTask::blockArrived(uint8_t device, uint8_t value, int blocks)
{
    // The link tells every series block; only a transfer of this task's own
    // counts (one refused while another runs never gets any).
    if (device != krv::DEV_SERIES || !m_op || m_op->isFinished()
        || m_op->downloadResult().failure == DeviceLink::Failure::Busy)
        return;
    const krv::DownloadStep step = krv::downloadStep(value);
    const QByteArray &payload = m_link->lastReply().payload;
    if (step == krv::DownloadStep::First) {
        m_seriesSeen = 0;
        m_tail.clear();
        m_reader.reset();
        m_fed = 0;
    }
    const QByteArray text = m_tail + payload;
    m_seriesSeen += int(text.count("\"name\""));
    m_tail = text.right(5);   // shorter than the key: never counted twice
    if (step == krv::DownloadStep::Next) {
        m_progress = krv::seriesProgressAfterNext(m_progress);
        emit progress(m_progress);
    }
    emit blocksReceived(blocks, m_seriesSeen);
}

void SeriesGetTask::requestOut()
{
    // A block's series take some tens of microseconds to read. Where the
    // replies leave room for that, they are read while the next one is on
    // the way; where replies can come at once (loopback, where only a busy
    // machine delays some), reading them now would hold back the next reply,
    // and they are read at the end.
    if (m_op && m_op->repliesLeaveRoom())
        readArrived(m_op->documentSoFar());
}

void SeriesGetTask::readArrived(const QByteArray &document)
{
    // What arrived since the last read, from the link's document. The part
    // is copied: the link's next block is appended to a document nobody
    // else holds. The reader starts with the first read while waiting; a
    // download whose replies never leave time for one is read at the end
    // in one go.
    if (document.size() <= m_fed)
        return;
    if (!m_reader)
        m_reader = std::make_unique<krv::SeriesDocStream>(*m_block);
    m_reader->feed(document.sliced(m_fed));
    m_fed = document.size();
}

void SeriesGetTask::downloaded()
{
    disconnect(m_link, &DeviceLink::downloadBlock, this, &SeriesGetTask::blockArrived);
    m_download = m_op->downloadResult();
    const DeviceLink::Download &d = m_download;
    if (d.end == DeviceLink::DownloadEnd::Empty) {
        finish(krv::TaskOutcome::Refused, QCoreApplication::translate("MainWindow", "Keine Serien verfügbar!"));
        return;
    }
    if (d.end == DeviceLink::DownloadEnd::Failed) {
        finish(krv::outcomeOf(d.failure), krv::downloadFailureText(d, m_host));
        return;
    }
    emit progress(100);
    if (m_reader)
        readArrived(d.document);
    m_read = m_reader ? m_reader->finish(d.document, *m_block)
                      : krv::readSeriesDocument(d.document.constData(), *m_block);
    m_reader.reset();
    if (m_read.status != krv::SeriesDocStatus::Accepted) {
        finish(krv::TaskOutcome::Refused, krv::seriesRefusalText(m_read));
        return;
    }
    m_document = d.document;
    // A tab that has shown no series document yet starts in the first units.
    m_read.units.applyTo(m_info.unitE, m_info.unitT, m_info.unitP);
    finish(krv::TaskOutcome::Done, krv::seriesStatusText(m_read, true));
}

QByteArray SeriesGetTask::csv() const
{
    return krv::seriesCsv(*m_block, m_info);
}

// ---- deleting ---------------------------------------------------------------

SeriesDeleteTask::SeriesDeleteTask(DeviceLink *link, const QString &host, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_host(host)
{
}

void SeriesDeleteTask::start()
{
    ipheader_t hdr{};
    krv::setRequest(hdr, krv::CMD_DELETE_SERIES, krv::DEV_NONE, IP_VALUE_NONE);
    LinkOperation *op = m_link->exchange(m_host, hdr, QByteArray());
    connect(op, &LinkOperation::finished, this, [this, op]() {
        const DeviceLink::Result &r = op->result();
        if (!r.answered && r.failure == DeviceLink::Failure::BadAddress) {
            finish(krv::TaskOutcome::BadInput, krv::linkFailureText(r.failure, m_host));
            return;
        }
        const krv::Verdict v = krv::seriesDeleteVerdict(r, m_host);
        finish(v.outcome, v.text);
    });
}
