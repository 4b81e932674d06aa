#pragma once
// The instrument's TFTP server as the firmware transfer meets it: write
// requests in octet mode, each answered from a fresh transfer port, an
// acknowledgement per DATA block, images stored by name. After every third
// stored image the instrument flashes and restarts: the device link (a
// KrvSimulator given to setRestartTarget) refuses connections for a while
// and then reports the new version.
//
//   KrvSimulator sim;  KrvTftpServer tftp;
//   tftp.setRestartTarget(&sim, 300);
//   QVERIFY(sim.start() && tftp.start());
//   endpoints.tftpPort = tftp.port();

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

class QUdpSocket;
class KrvSimulator;

class KrvTftpServer : public QObject
{
    Q_OBJECT

public:
    // Misbehaviour at one block of a write (block 0 answers the request).
    enum class Fault {
        None,
        LostAck,       // the acknowledgement of the block is not sent, once
        Silent,        // nothing is acknowledged from the block on
        DoubleAck,     // every acknowledgement goes out twice
        OutOfOrderAck, // before the block's acknowledgement: those of the next and the previous block
        StrangerAck,   // before the block's acknowledgement: the same one from another port
        ErrorPacket    // an ERROR instead of the acknowledgement; the write ends.
                       // Code and message: setErrorPacket, else 2 "Access violation"
                       // at block 0 (the request), 3 "Disk full or allocation
                       // exceeded" later.
    };
    Q_ENUM(Fault)

    explicit KrvTftpServer(QObject *parent = nullptr);
    ~KrvTftpServer() override;

    void setAddress(const QHostAddress &address);  // default 127.0.0.1
    void setPort(quint16 port);                    // default 0: the OS chooses
    // The fault applies at block of the write request number transfer
    // (0-based, counted from start; -1: every write).
    void setFault(Fault kind, int block = 1, int transfer = -1);
    // Code and message of the ErrorPacket fault's ERROR; code < 0 restores the defaults.
    void setErrorPacket(int code, const QByteArray &message);
    void setDallyMs(int ms);                       // transfer port kept after the last block, default 2000
    void setIdleMs(int ms);                        // an idle write is dropped after this, default 10000
    // After every third stored image: sim refuses connections for downMs,
    // then answers with newVersion (-1: the version in the fw1 image's name).
    void setRestartTarget(KrvSimulator *sim, int downMs, int newVersion = -1);
    // A failed flash: the instrument restarts as usual but keeps reporting
    // the version it had before (newVersion is then not used).
    void setKeepOldVersion(bool on);

    bool start();
    void stop();
    quint16 port() const;

    // ---- what it saw ----
    QHash<QByteArray, QByteArray> images() const { return m_images; }
    QList<QByteArray> storedNames() const { return m_storedNames; }   // in the order completed
    QList<QByteArray> requestedNames() const { return m_requestedNames; }
    int datagramsReceived() const { return m_datagrams; }
    // DATA blocks received, per write, in arrival order (repeats included).
    QList<QList<quint16>> blocksReceived() const { return m_blocks; }
    // ERROR packets the client sent to any of the server's ports, as received.
    QList<QByteArray> errorsReceived() const { return m_errors; }
    void clear();

signals:
    void writeRequested(const QByteArray &name);
    void imageStored(const QByteArray &name, const QByteArray &bytes);
    void updateComplete();

private:
    struct Transfer;
    void onRequest();
    void onTransferDatagram(Transfer *t);
    void acknowledge(Transfer *t, quint16 block);
    void finish(Transfer *t);
    void release(Transfer *t);
    bool faultAt(const Transfer *t, Fault kind, quint16 block) const;
    void restartInstrument();

    QUdpSocket *m_socket = nullptr;
    QHostAddress m_address{QHostAddress::LocalHost};
    quint16 m_port = 0;
    Fault m_fault = Fault::None;
    int m_faultBlock = 1;
    int m_faultTransfer = -1;
    int m_dallyMs = 2000;
    int m_idleMs = 10000;
    QPointer<KrvSimulator> m_restartSim;
    int m_restartDownMs = 0;
    int m_restartVersion = -1;
    bool m_keepOldVersion = false;
    int m_errorCode = -1;
    QByteArray m_errorMessage;

    int m_writeCount = 0;
    int m_datagrams = 0;
    QHash<QByteArray, QByteArray> m_images;
    QList<QByteArray> m_storedNames;
    QList<QByteArray> m_requestedNames;
    QList<QList<quint16>> m_blocks;
    QList<QByteArray> m_errors;
    QList<Transfer *> m_transfers;
};
