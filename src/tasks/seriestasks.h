#pragma once
// The series over the network: fetching them with the instrument's identity
// (which the CSV names) and rendering the CSV as the series tab saves it;
// deleting them on the instrument.

#include <QByteArray>
#include <QPointer>
#include <memory>

#include "instrumenttask.h"
#include "records.h"
#include "seriesdoc.h"
#include "seriesexport.h"

class InfoTask;

namespace krv {
// Why a series document is not taken, in the series tab's words; empty when accepted.
QString seriesRefusalText(const SeriesReadResult &r);
// What the series tab says of an accepted document: loaded over the network,
// or from the file source, with the series the block had no room for.
QString seriesStatusText(const SeriesReadResult &r, bool network, const QString &source = QString());
// What became of the request to delete all series on the instrument at host
// (a cancelled request tells nothing and is not asked about).
Verdict seriesDeleteVerdict(const DeviceLink::Result &r, const QString &host);
}

class SeriesGetTask : public InstrumentTask
{
    Q_OBJECT

public:
    SeriesGetTask(DeviceLink *link, const QString &host, QObject *parent = nullptr);
    ~SeriesGetTask() override;

    // Before start(), each optional. The identity the exports name when the
    // caller knows it already (the window from its connection panel): then
    // nothing but the series is asked. The block the series are read over:
    // fields a series leaves out keep what it held there. The first frame as
    // the caller built it (by default 14/3/1 with an empty payload).
    void setIdentity(const QByteArray &serialNumber, const QString &fwVersion);
    void setStartBlock(const sSerieBlock &block);
    void setRequest(const ipheader_t &first, const QByteArray &payload);

    void start() override;
    void cancel();

    QString host() const { return m_host; }
    // The block transfer once it runs (null while the identity is asked).
    LinkOperation *operation() const { return m_op; }

    // After finished: how the transfer ended and every byte it brought,
    // whether or not the document was taken.
    const DeviceLink::Download &downloadResult() const { return m_download; }
    // After Done: the document as received, the block read from it, the
    // units and identity the exports name, and the CSV table of the series.
    // readResult() also tells why a received document was refused.
    QByteArray document() const { return m_document; }
    const sSerieBlock &block() const { return *m_block; }
    const krv::SeriesReadResult &readResult() const { return m_read; }
    krv::SeriesExportInfo exportInfo() const { return m_info; }
    QByteArray csv() const;

signals:
    // A block arrived: blocks so far, and the series begun in them (the
    // instrument never says how many blocks follow).
    void blocksReceived(int blocks, int series);

private:
    void identified();
    void startDownload();
    void blockArrived(uint8_t device, uint8_t value, int blocks);
    void requestOut();
    void readArrived(const QByteArray &document);
    void downloaded();

    DeviceLink *m_link;
    const QString m_host;
    InfoTask *m_info_task = nullptr;
    QPointer<LinkOperation> m_op;
    bool m_identityKnown = false;
    ipheader_t m_first{};
    QByteArray m_firstPayload;
    int m_progress = 0;
    int m_seriesSeen = 0;
    QByteArray m_tail;   // end of the last block, where a name may be cut
    std::unique_ptr<krv::SeriesDocStream> m_reader;   // from the first read while waiting
    qsizetype m_fed = 0;   // of the link's document, given to m_reader
    DeviceLink::Download m_download;
    QByteArray m_document;
    std::unique_ptr<sSerieBlock> m_block;
    krv::SeriesReadResult m_read;
    krv::SeriesExportInfo m_info;
    bool m_cancelled = false;
};

class SeriesDeleteTask : public InstrumentTask
{
    Q_OBJECT

public:
    SeriesDeleteTask(DeviceLink *link, const QString &host, QObject *parent = nullptr);
    void start() override;

private:
    DeviceLink *m_link;
    const QString m_host;
};
