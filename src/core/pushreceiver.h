#pragma once
// The pushed connection of remote mode: the instrument connects to the PC and
// speaks a small text protocol without framing (one read is one message).
// This is its state machine, fed one message at a time; the window owns the
// sockets and carries out the actions.

#include <QByteArray>
#include <QList>
#include <QString>

#include "protocol.h"

namespace krv {

// A pushed series is a few kilobytes; anything announced beyond this is
// refused before a byte of it is kept.
constexpr int kMaxPushedSeriesLen = 1 << 20;

// Receiver states.
enum PushState : int {
    PUSH_NO_CLIENT = 0,   // also after a disconnect or a stop
    PUSH_CONNECTED = 1,   // waiting for the greeting and the first ping
    PUSH_READY = 2,       // ready for a series announcement
    PUSH_RECEIVING = 3    // collecting a series file
};

// What the receiver keeps between messages.
struct PushReceiverState {
    int state = PUSH_NO_CLIENT;
    int fileLen = 0;      // length announced for the file being received
    int remain = 0;       // bytes of it still expected
    QByteArray file;      // the file collected so far
};

// What one message asks of the window.
struct PushActions {
    bool answer = true;             // "ok." goes back on the connection
    QList<QByteArray> log;          // diagnostic lines
    QString shown;                  // the instrument's text for the log field (greeting, announcement)
    bool pingOk = false;            // the log field gets ".ping ok."
    bool refused = false;           // the announced length was out of bounds
    qint64 refusedLen = 0;
    bool seriesComplete = false;    // a series file is complete: series holds it
    QByteArray series;
};

// The number after the first "len": it starts four characters after the
// 'l' (one separator character), leading blanks and a sign are accepted,
// reading stops at the first non-digit, no digits read as 0. Values beyond
// the range of qint64 saturate.
qint64 announcedLength(const QByteArray &message);

// Runs one message through the receiver.
PushActions receivePushed(PushReceiverState &s, const QByteArray &message);

// Command 21 telling the instrument where to push: header 21/1/1, the
// address text nibble-encoded with the length field for it ("000000" and no
// payload without an address). Returns the length written.
int buildRemoteRequest(const QByteArray &pcAddress, ipheader_t &hdr, char (&payload)[kPayloadBufSize]);

// path with "-<n>" put before the suffix of its file name (the part from the
// last '.'), or appended when the name has none. n below 2 gives path.
QString numberedPath(const QString &path, int n);

} // namespace krv
