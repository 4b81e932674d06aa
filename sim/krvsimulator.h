#pragma once
// Stand-in for the KRV instrument, for tests, benchmarks and trying the tool
// without hardware. Embedded in a test it runs in the test's thread (or in a
// worker thread after moveToThread; call start() there). The console program
// krv-sim wraps it.
//
// Device link (TCP, one request per connection):
//   11        lamp state reply 11/1/<lamp>
//   14/2, 14/3 configuration / series download in blocks of blockSize
//             characters: value 1 first, 3 next, 100 last; a document that
//             fits one block is followed by an empty 100 block. 14/3 answers
//             value 0 when the simulator holds no series.
//   15/2      configuration upload: nibble payload decoded, acknowledged with
//             15/2/3 until the frame with value 100, then stored (and served
//             by later 14/2 downloads). Only that closing frame stores: an
//             upload that stops earlier leaves the stored document as it
//             was, which is what lets the tool cancel an upload by not
//             sending the closing frame. A new 15/2/1 starts over.
//   18        version reply, the version number in the length field
//   20        deletes the series (later 14/3 answer "no series")
//   21        remote mode: the decoded PC address is recorded
//   22        serial number reply
// Every reply is followed by closing the connection from this side.
//
// Typical use in a test:
//   KrvSimulator sim;
//   sim.setVersion(0x2119);
//   sim.useSampleSeries(12);
//   QVERIFY(sim.start());
//   MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
//   ... sim.requests() holds the raw bytes of every connection.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include "records.h"

class QTcpServer;
class QTcpSocket;

class KrvSimulator : public QObject
{
    Q_OBJECT

public:
    // Misbehaviour for the tests. A fault applies to a request (connection)
    // chosen by setFault's skip and count.
    enum class Fault {
        None,
        NoReply,            // read the request, never answer, keep the connection open
        CloseWithoutReply,  // read the request, close
        ShortReply,         // the first param bytes (default 5) of the reply, then close
        GarbageReply,       // bytes that are no frame of this protocol, then close
        SplitReply,         // the reply in param segments (default 3), splitDelayMs apart
        DelayedReply,       // the reply after param milliseconds
        CutTransfer,        // download: after param full blocks of a transfer, half a
                            // block under the full block's length, then close
        EndlessEmptyBlocks  // download: value 1 (first request) or 3, never a last
                            // block, and no payload; the transfer goes on as long
                            // as the client asks
    };
    Q_ENUM(Fault)

    explicit KrvSimulator(QObject *parent = nullptr);
    ~KrvSimulator() override;

    // ---- options; address and port before start(), the rest at any time ----
    void setAddress(const QHostAddress &address);   // default 127.0.0.1
    void setDevicePort(quint16 port);               // default 0: the OS chooses
    void setBlockSize(int characters);              // download block, default 1024
    void setVersion(int version);                   // e.g. 0x2119, sent as "008473"
    void setVersionField(const QByteArray &field);  // the six length characters as given
    void setSerialNumber(const QByteArray &serial); // default "KRV-SIM-0001"
    void setLampState(int value);                   // value of the 11 reply, default 1
    void setClosingAckValue(int value);             // answer to the upload's 15/2/100, default 100
    void setConfigDocument(const QByteArray &document);  // default sampleConfigDocument()
    void setSeriesDocument(const QByteArray &document);  // empty: "no series" (default)
    void useSampleSeries(int count, int probesPerSeries = 10);

    // Upload refusal: the last frames of every configuration upload get no
    // acknowledgement and nothing is stored. frames 1: the closing frame
    // (value 100); 2: also the data frame that completes the stream (the one
    // after which the received bytes end in the two closing zero bytes).
    // From the refused frame on, the upload's frames go unanswered until a
    // new upload starts. closeConnection: the refused connection is closed
    // at once; otherwise it stays open without a reply. 0 switches it off.
    void setUploadRefusal(int frames, bool closeConnection = false);
    // Members changed in the stored document after an upload, as an
    // instrument that corrects or mangles values would: key "pressP",
    // "u1name" or, inside the template array, "templ.2.name"; an int or
    // double value becomes a JSON number, anything else a string. The
    // closing acknowledgement is the usual one; a read-back shows the changes.
    // Empty (default): stored as received.
    void setUploadAlterations(const QVariantMap &changes);
    static QVariantMap sampleAlterations();         // pressP 4100, u0name "Zoe"

    // Realistic documents: the configuration with six templates, and count
    // series (0..100) of probesPerSeries measurements (5 or 10).
    static QByteArray sampleConfigDocument();
    static QByteArray sampleSeriesDocument(int count, int probesPerSeries = 10);

    // Applies kind to count requests (-1: all) after skipping the next skip
    // requests. Replaces an earlier fault. Fault::None clears it.
    void setFault(Fault kind, int param = 0, int skip = 0, int count = -1);
    void setSplitDelay(int ms);                     // default 20

    Q_INVOKABLE bool start();                       // listen; false if that fails
    Q_INVOKABLE void stop();
    // The instrument restarts (after a firmware update): connections are
    // refused for downMs, then it listens again on the same port and, when
    // newVersion >= 0, reports that version.
    void restart(int downMs, int newVersion = -1);
    bool isListening() const;
    quint16 devicePort() const;                     // the bound port after start()
    QHostAddress address() const;

    // ---- what the simulator saw ----
    // Raw bytes received on each connection, in connection order (a request
    // never spans connections).
    QList<QByteArray> requests() const;
    void clearRequests();
    QByteArray storedConfig() const;                // last completed upload, as stored
    QByteArray receivedConfig() const;              // the same as it arrived (before any alteration)
    QByteArray configDocument() const;
    QByteArray seriesDocument() const;
    int deleteCount() const;
    QList<QByteArray> remoteAddresses() const;      // PC addresses sent with 21
    int openConnections() const;                    // accepted and not yet closed

    // Remote push: KrvPushClient (attach it) connects back after a 21 request.
    // TFTP: KrvTftpServer takes the images and calls restart() after the third.

signals:
    // A complete request arrived on connection number index (0-based, as in
    // requests()); emitted before the reply goes out.
    void requestReceived(int index, const QByteArray &frame);
    void configStored(const QByteArray &document);
    void seriesDeleted();
    void remoteModeRequested(const QByteArray &pcAddress);
    // The same, with the address the request came from (KrvPushClient connects back there).
    void remoteModeRequestedFrom(const QHostAddress &peer, const QByteArray &pcAddress);

private:
    struct Connection;
    struct Transfer {
        QByteArray document;
        int nextBlock = -1;    // -1: no transfer running
        int blockCount = 0;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handleRequest(Connection *c);
    QByteArray replyFor(Connection *c, const QByteArray &frame);
    QByteArray downloadReply(Connection *c, uint8_t device, uint8_t value);
    QByteArray uploadReply(uint8_t device, uint8_t value, const QByteArray &chars);
    void sendReply(Connection *c, const QByteArray &reply);
    void sendSegments(QTcpSocket *socket, QList<QByteArray> segments);
    Fault faultForNextConnection(int *param);

    QTcpServer *m_server = nullptr;
    QHostAddress m_address{QHostAddress::LocalHost};
    quint16 m_port = 0;
    int m_blockSize = 1024;
    QByteArray m_versionField = "008473";
    QByteArray m_serial = "KRV-SIM-0001";
    int m_lamp = 1;
    int m_closingAck = IP_VALUE_MAX;
    QByteArray m_configDoc;
    QByteArray m_seriesDoc;
    Transfer m_transfer[2];    // devices 2 and 3
    QByteArray m_upload;
    bool m_uploading = false;
    QByteArray m_storedConfig;
    QByteArray m_receivedConfig;
    int m_refuseFrames = 0;
    bool m_refuseClose = false;
    bool m_refusing = false;      // the running upload is being refused
    bool m_refuseThis = false;    // set by uploadReply for the request at hand
    QVariantMap m_alterations;
    int m_deleteCount = 0;
    QList<QByteArray> m_remoteAddresses;

    Fault m_fault = Fault::None;
    int m_faultParam = 0;
    int m_faultSkip = 0;
    int m_faultCount = -1;
    int m_splitDelayMs = 20;

    QList<QByteArray> m_requests;
    QHash<QTcpSocket *, Connection *> m_connections;
};
