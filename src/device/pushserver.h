#pragma once
// The server the instrument pushes finished series to in remote mode.
//
// It owns the listening socket and the connections, runs every message
// through krv::receivePushed, accepts only the instrument (the address the
// remote-mode command went to), and writes each completed series as a TXT
// file from the pushed document itself before it answers "ok.". What the
// window shows of it arrives by signals queued after the socket handler has
// returned.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

#include "pushreceiver.h"
#include "strangerlog.h"
#include "seriesexport.h"

class QTcpServer;
class QTcpSocket;

class PushServer : public QObject
{
    Q_OBJECT

public:
    enum class Saved {
        Written,       // the TXT file is on disk (path)
        Unreadable,    // the pushed text is no series: nothing written
        NoFolder,      // no remote folder chosen: nothing written
        WriteFailed    // the folder refused the file
    };
    Q_ENUM(Saved)

    explicit PushServer(QObject *parent = nullptr);
    ~PushServer() override;

    // Listens on port (any address). False when the port cannot be had.
    bool start(quint16 port);
    // Says "off" to a connected instrument and lets every connection go.
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }

    // Only this address may push (the one the remote-mode command went to).
    void setInstrument(const QHostAddress &address) { m_instrument = address; }
    QHostAddress instrument() const { return m_instrument; }
    void setFolder(const QString &dir) { m_folder = dir; }
    QString folder() const { return m_folder; }
    // Units and identity written into each TXT, asked for when a series is
    // complete (the pushed document's own units take precedence).
    void setExportInfoSource(std::function<krv::SeriesExportInfo()> source) { m_infoSource = std::move(source); }

    // The pending connections taken (accepted or refused), one adopted, one
    // connection's bytes read: the steps the listening socket drives.
    void acceptPending();
    void adopt(QTcpSocket *socket);
    void receive(QTcpSocket *socket);

    int state() const { return m_state.state; }
    int connectionCount() const { return int(m_connections.size()); }
    qsizetype fileCapacity() const { return m_state.file.capacity(); }

signals:
    void instrumentConnected(const QHostAddress &peer);
    // Another host tried to push. Told at most once a minute per address,
    // with the connections refused since the last time.
    void strangerRefused(const QHostAddress &peer, int refused);
    void textShown(const QString &text);         // the instrument's greeting or announcement
    void pingAnswered();
    void seriesRefused(qint64 announcedLength);
    // A completed series: the document as pushed, and what became of its file.
    void seriesReceived(const QByteArray &document, PushServer::Saved saved, const QString &path);
    // The instrument's connection closed.
    void instrumentDisconnected();

private:
    void release(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void writeSeries(const QByteArray &document, Saved &saved, QString &path) const;

    QTcpServer *m_server = nullptr;
    QString m_error;
    QHostAddress m_instrument;
    QString m_folder;
    std::function<krv::SeriesExportInfo()> m_infoSource;
    krv::StrangerLog m_strangers;
    QElapsedTimer m_clock;
    QSet<QTcpSocket *> m_connections;
    QTcpSocket *m_current = nullptr;
    krv::PushReceiverState m_state;
};
