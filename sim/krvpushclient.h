#pragma once
// The instrument's side of remote mode: after command 21 it connects to the
// PC's push port and pushes finished series. On the connection it sends the
// greeting (containing "KRV"), a ping (".."), and per series an announcement
// "serie len=N", the N bytes of the document in chunks, and one completing
// message; after every message it waits for the PC's "ok.". "off" from the
// PC ends the connection.
//
// Typical use in a test:
//   KrvSimulator sim;  KrvPushClient push;
//   push.attach(&sim);             // connect back when 21 arrives
//   push.setPushPort(port);        // the window's push port
//   ... switch remote mode on in the window ...
//   push.pushSeries(doc);          // or pushNext() for generated ones

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpSocket;
class QTimer;
class KrvSimulator;

class KrvPushClient : public QObject
{
    Q_OBJECT

public:
    // Misbehaviour applied to pushed series chosen by setFault's skip and count.
    enum class Fault {
        None,
        AnnounceMore,      // announces param bytes (default 100) more than it sends
        CloseMidFile,      // closes the connection after half of the data
        Garbage,           // the announced bytes are no series document
        OverLong           // announces param bytes (default 2 MiB) and sends the real data
    };
    Q_ENUM(Fault)

    explicit KrvPushClient(QObject *parent = nullptr);
    ~KrvPushClient() override;

    // Connects back whenever sim takes a command 21: to the address that
    // request came from, or to the announced one with useAnnouncedAddress.
    void attach(KrvSimulator *sim);

    // ---- options ----
    void setPushPort(quint16 port);                 // default 3232
    void setUseAnnouncedAddress(bool on);           // default off
    void setLocalAddress(const QHostAddress &a);    // bind here before connecting (default: any)
    void setChunkSize(int bytes);                   // data bytes per message, default 512
    void setInterval(int ms);                       // push a series every ms once ready; 0 (default): on demand
    void setGreeting(const QByteArray &text);       // default "KRV-SIM-0001 ready"
    void setCompletion(const QByteArray &text);     // default "end"
    void setAckTimeout(int ms);                     // without "ok." the connection is dropped; default 5000
    // Documents that pushNext() and the timer push in turn; none: generated ones.
    void setDocuments(const QList<QByteArray> &documents);
    // Applies kind to count series (-1: all) after skipping skip series.
    void setFault(Fault kind, int param = 0, int skip = 0, int count = 1);

    // A one-series document as the instrument pushes it; name empty: "Serie <index+1>".
    static QByteArray sampleOneSerie(int index, const QByteArray &name = {});

    // ---- actions ----
    void connectTo(const QHostAddress &address);    // greeting and ping follow
    void pushSeries(const QByteArray &document);    // queued until the connection is ready
    void pushNext();                                // the next given or generated document
    void sendRaw(const QByteArray &message);        // one message of any content, queued
    void disconnectFromPc();

    // ---- what happened ----
    bool isConnected() const;
    bool isReady() const;                           // greeting and ping acknowledged
    int pushedCount() const;                        // series whose completion was acknowledged
    int acksReceived() const;
    bool offReceived() const;
    QList<QByteArray> pushedDocuments() const;      // completed, in order (as sent)
    QHostAddress lastTarget() const;

signals:
    void connectedToPc();
    void ready();
    void messageSent(const QByteArray &message);
    void seriesPushed(int index, const QByteArray &document);
    void lastDataSent();                            // the last data bytes of a series were handed to the socket
    void offReceivedFromPc();
    void ackMissing();
    void closed();

private:
    struct Step {
        QByteArray bytes;
        bool close = false;
        int series = -1;          // completes this series when acknowledged
        bool lastData = false;    // the last data bytes of a series
        QByteArray document;
    };
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void pump();
    void queueSeries(const QByteArray &document);
    bool faultApplies();

    QTcpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QTimer *m_ackTimer = nullptr;
    quint16 m_port = 3232;
    bool m_useAnnounced = false;
    QHostAddress m_local;
    int m_chunk = 512;
    QByteArray m_greeting = "KRV-SIM-0001 ready";
    QByteArray m_completion = "end";
    QList<QByteArray> m_documents;
    int m_nextDocument = 0;
    Fault m_fault = Fault::None;
    int m_faultParam = 0;
    int m_faultSkip = 0;
    int m_faultCount = 1;
    int m_seriesQueued = 0;

    QList<Step> m_queue;
    bool m_waiting = false;
    Step m_current;
    QByteArray m_inbox;
    bool m_ready = false;
    int m_pushed = 0;
    int m_acks = 0;
    bool m_off = false;
    QList<QByteArray> m_pushedDocs;
    QHostAddress m_target;
};
