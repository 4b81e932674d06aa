/*
 * Parses the text messages of the pushed connection: receivePushed advances the state kept in
 * PushReceiverState one message at a time and returns what the window must do, using
 * announcedLength to read the size in a series announcement. buildRemoteRequest builds the command
 * 21 frame, and numberedPath derives numbered variants of a file path.
 */
#include "pushreceiver.h"

#include <limits>

namespace krv {

qint64 announcedLength(const QByteArray &message)
{
    const qsizetype at = message.indexOf("len");
    if (at < 0)
        return 0;
    // The character right after "len" is skipped whatever it is: "len 4096" and "len=4096" give
    // 4096, but "len4096" gives 96.
    qsizetype i = at + 4;  // "len" and one separator character
    const qsizetype n = message.size();
    while (i < n && (message[i] == ' ' || (message[i] >= '\t' && message[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (message[i] == '+' || message[i] == '-')) {
        negative = message[i] == '-';
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 v = 0;
    for (; i < n && message[i] >= '0' && message[i] <= '9'; ++i) {
        const int d = message[i] - '0';
        // The test v > (kMax - d) / 10 holds exactly when v * 10 + d would pass the maximum, so
        // the value saturates before any overflow.
        v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
    }
    return negative ? -v : v;
}

PushActions receivePushed(PushReceiverState &s, const QByteArray &message)
{
    PushActions a;
    const int size = int(std::min<qsizetype>(message.size(), std::numeric_limits<int>::max()));
    switch (s.state) {
    case PUSH_CONNECTED:
        // The greeting is checked first, so a message holding both "KRV" and ".." counts as a
        // greeting and the state does not advance.
        if (message.contains("KRV")) {
            a.log << "Server recv KRV..";
            a.shown = QString::fromUtf8(message);
        } else if (message.contains("..")) {
            a.log << "Server recv ping..";
            a.pingOk = true;
            s.state = PUSH_READY;
        }
        break;
    case PUSH_READY:
        if (!message.contains("serie"))
            break;
        a.log << "Server recv Serie..";
        // An announcement without "len" keeps the previous fileLen, remain and file.
        if (message.contains("len")) {
            const qint64 len = announcedLength(message);
            if (len < 0 || len > kMaxPushedSeriesLen) {
                // Nothing is kept for it; the receiver stays ready for the next one.
                a.log << "Server refused Serie len " + QByteArray::number(len);
                a.refused = true;
                a.refusedLen = len;
                break;
            }
            s.fileLen = s.remain = int(len);
            a.log << "file len " + QByteArray::number(len);
            s.file.clear();
        }
        a.shown = QString::fromUtf8(message);
        s.state = PUSH_RECEIVING;
        break;
    case PUSH_RECEIVING:
        a.log << "Client recv File size " + QByteArray::number(size);
        if (s.remain > 0) {
            // The message that brings remain to zero or below is appended whole; e.g. 5000
            // announced can arrive as 4096 then 904, and the message after those completes the
            // file.
            s.file.append(message);
            s.remain -= size;
        } else {
            // The message after the file completes it and is not part of it.
            a.log << "Client recv File complete len " + QByteArray::number(s.fileLen);
            a.seriesComplete = true;
            a.series = std::move(s.file);
            // Assigning an empty array gives the moved-from buffer a defined state for the next
            // series.
            s.file = QByteArray();
            s.state = PUSH_READY;
        }
        break;
    default:
        a.log << "Client wait..";
        break;
    }
    return a;
}

int buildRemoteRequest(const QByteArray &pcAddress, ipheader_t &hdr, char (&payload)[kPayloadBufSize])
{
    setRequest(hdr, CMD_REMOTE, DEV_INSTRUMENT, IP_VALUE_ON);
    return buildTextPayload(pcAddress, hdr, payload);
}

QString numberedPath(const QString &path, int n)
{
    if (n < 2)
        return path;
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString tag = QLatin1Char('-') + QString::number(n);
    // slash is -1 when there is no separator. "d/serie.csv" with 3 gives "d/serie-3.csv"; "d/.cfg"
    // and "a.b/name" get "-2" appended, because their dot lies at or before the start of the name.
    if (dot <= slash + 1)  // no suffix, or a name that only starts with '.'
        return path + tag;
    return path.left(dot) + tag + path.mid(dot);
}

} // namespace krv
