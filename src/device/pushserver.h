#pragma once
// The server the instrument pushes finished series to in remote mode.
//
// It owns the listening socket and the connections, runs every message
// through krv::receivePushed, accepts only the instrument (the address that
// answered the remote-mode command), and writes each completed series as a
// TXT file from the pushed document itself before it answers "ok.". What the
// window shows of it arrives by signals queued after the socket handler has
// returned.
//
// Every connection has its own receive state, so a second connection from
// the instrument's address never disturbs a series on the first. A few
// connections at a time are kept; one more pushes out the one idle longest,
// and a connection idle past the bound is closed, unless it is the only one.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

#include "pushreceiver.h"
#include "seriesdoc.h"
#include "strangerlog.h"
#include "seriesexport.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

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

    // Writes one series as a new TXT file in folder, named by the series and
    // now, never over an existing file. Returns the path written, or empty
    // with *wanted the path that could not be written.
    static QString writeSerieTxt(const QString &folder, const sSerie &rec, const krv::SeriesExportInfo &info,
                                 QString *wanted = nullptr);

    // Listens on port (any address). False when the port cannot be had.
    bool start(quint16 port);
    // Says "off" to a connected instrument, lets every connection go and
    // forgets the instrument.
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }

    // Only this address may push: the one that answered the remote-mode
    // command.
    void setInstrument(const QHostAddress &address);
    QHostAddress instrument() const { return m_instrument; }
    // The remote-mode command reached peer and waits for its answer: nobody
    // pushes meanwhile, connections from peer are held unread until
    // confirmInstrument() takes them or forgetInstrument() drops them.
    void expectInstrument(const QHostAddress &peer);
    void confirmInstrument();
    void forgetInstrument();
    // Bounds on the instrument's connections (tests shorten them).
    void setConnectionLimit(int connections) { m_limit = connections; }
    void setIdleBoundMs(int ms);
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

    // The receive state of the connection that spoke last.
    int state() const;
    int connectionCount() const { return int(m_connections.size()); }
    qsizetype fileCapacity() const;

signals:
    void instrumentConnected(const QHostAddress &peer);
    // Another host tried to push. Told at most once a minute per address,
    // with the connections refused since the last time.
    void strangerRefused(const QHostAddress &peer, int refused);
    void textShown(const QString &text);         // the instrument's greeting or announcement
    void pingAnswered();
    void seriesRefused(qint64 announcedLength);
    // A completed series: the document as pushed, read once, and what
    // became of its file.
    void seriesReceived(const krv::OneSerieDocument &document, PushServer::Saved saved, const QString &path);
    // The instrument's connection closed (the last one that had greeted).
    void instrumentDisconnected();
    // Connections of the instrument were closed for the bounds: told once
    // per start of the server.
    void connectionsLimited(int limit, int idleSeconds);

private:
    struct Connection {
        krv::PushReceiverState state;
        qint64 lastActive = 0;   // m_clock's time of its last message
    };
    void closeAll();
    void release(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, const QHostAddress &peer);
    void makeRoom();
    void closeIdle();
    void toldLimited();
    qint64 now();
    void writeSeries(const krv::OneSerieDocument &doc, Saved &saved, QString &path) const;

    QTcpServer *m_server = nullptr;
    QString m_error;
    QHostAddress m_instrument;
    QHostAddress m_expected;
    QList<QTcpSocket *> m_held;    // from m_expected, waiting for the answer
    QString m_folder;
    std::function<krv::SeriesExportInfo()> m_infoSource;
    krv::StrangerLog m_strangers;
    QElapsedTimer m_clock;
    QHash<QTcpSocket *, Connection> m_connections;
    QTcpSocket *m_current = nullptr;   // the connection that spoke last
    QTimer *m_idleTimer = nullptr;
    int m_limit = 4;
    int m_idleBoundMs = 30000;
    bool m_limitTold = false;
};
