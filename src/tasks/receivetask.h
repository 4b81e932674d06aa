#pragma once
// Remote mode: the folder checked, the push server listening, the
// instrument told this PC's address (command 21), every pushed series
// written as a TXT file into the folder and reported as one log line, until
// stop() says "off" to the instrument.

#include <QHostAddress>
#include <QPointer>
#include <functional>
#include <memory>

#include "instrumenttask.h"
#include "pushserver.h"
#include "records.h"

namespace krv {
// "hh:mm:ss gespeichert: FILE" or "hh:mm:ss NICHT gespeichert: REASON".
QString pushedSeriesLogLine(PushServer::Saved saved, const QString &path, const QTime &when);
// Why remote mode cannot start with this folder (none, missing or not
// writable); empty when it can. The default folder is made on first use.
QString remoteFolderRefusal(const QString &folder);
// "Fernzugang nicht möglich: Port <port> ist belegt."
QString pushPortTakenText(quint16 port);
// The address this PC announces to the instrument: its own address on the
// connection that carries the command.
QString announcedPcAddress(const QHostAddress &local);
// Sends "remote mode on" (command 21) to host, announcing this PC's address.
// The instrument is the peer of that connection: push expects it from then
// on and lets it push once confirmInstrument() says it answered; nobody
// pushes before. built(pcAddress, header, payload) sees the frame as sent.
using RemoteFrameSeen = std::function<void(const QString &, const ipheader_t &, const QByteArray &)>;
LinkOperation *requestRemoteMode(DeviceLink *link, const QString &host, PushServer *push,
                                 const RemoteFrameSeen &built = nullptr);
// "Fernzugang nicht eingeschaltet: vask KRV (<host>) hat nicht geantwortet."
QString remoteUnansweredText(const QString &host);
}

class ReceiveTask : public InstrumentTask
{
    Q_OBJECT

public:
    ReceiveTask(DeviceLink *link, const QString &host, const QString &folder, quint16 pushPort,
                QObject *parent = nullptr);
    ~ReceiveTask() override;
    void start() override;
    // Switches remote mode off ("off" to the instrument, connections closed)
    // and ends the task as done. A series being received is dropped whole.
    void stop();

    PushServer *server() const { return m_push; }
    quint16 listeningPort() const;
    int seriesWritten() const { return m_written; }

signals:
    // Listening, and the remote-mode command has gone out.
    void ready();
    // One line per pushed series.
    void logLine(const QString &line);

private:
    void identified();
    void sendRemoteCommand();
    void takeSeries(const krv::OneSerieDocument &document, PushServer::Saved saved, const QString &path);

    DeviceLink *m_link;
    const QString m_host;
    const QString m_folder;
    const quint16 m_port;
    PushServer *m_push = nullptr;
    QPointer<InstrumentTask> m_info;
    krv::SeriesExportInfo m_exportInfo;
    std::unique_ptr<sSerieBlock> m_block;   // units of the series received so far
    int m_written = 0;
};
