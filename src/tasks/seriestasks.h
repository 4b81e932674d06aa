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
    void start() override;
    void cancel();

    // After Done: the document as received, the block read from it, the
    // units and identity the exports name, and the CSV table of the series.
    QByteArray document() const { return m_document; }
    const sSerieBlock &block() const { return *m_block; }
    const krv::SeriesReadResult &readResult() const { return m_read; }
    krv::SeriesExportInfo exportInfo() const { return m_info; }
    QByteArray csv() const;

private:
    void identified();
    void downloaded();

    DeviceLink *m_link;
    const QString m_host;
    InfoTask *m_info_task = nullptr;
    QPointer<LinkOperation> m_op;
    int m_progress = 0;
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
