/*
 * Builds and reads the device-link frames: a 9-byte header set by setRequest and setLengthField,
 * an optional nibble-encoded payload, and buildFrame, which cuts the frame at its first zero byte
 * for the wire. An upload passes the same remain to buildUploadBlock for each block, and each call
 * lowers it by the bytes taken. Received bytes are checked with replyComplete, or with
 * replyTruncated after the peer closed, and are then split by decodeReply.
 */
#include "protocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace krv {

void setRequest(ipheader_t &hdr, uint8_t cmd, uint8_t device, uint8_t value)
{
    hdr.cmd = cmd;
    hdr.device = device;
    hdr.value = value;
}

void setLengthField(ipheader_t &hdr, int n)
{
    // Sixteen characters hold any int with its sign and terminator, so snprintf never cuts here;
    // only the first six are copied, e.g. 1023 gives "001023".
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", n);
    // The field is six characters wide; larger numbers never occur (size <= 1023).
    std::memcpy(hdr.len, digits, sizeof hdr.len);
}

int buildFrame(char (&tx)[kTxBufSize], const ipheader_t &hdr, const char *payload)
{
    std::memcpy(tx, &hdr, kHeaderSize);
    int n = 0;
    if (payload) {
        while (n < kMaxPayload && payload[n] != 0) {
            tx[kHeaderSize + n] = payload[n];
            ++n;
        }
    }
    tx[kHeaderSize + n] = 0;
    // memchr always finds the zero written just above, but a zero in the header comes first: with
    // cmd 18, device 1 and value 0 the result is 2.
    const void *firstZero = std::memchr(tx, 0, kHeaderSize + n + 1);
    return static_cast<int>(static_cast<const char *>(firstZero) - tx);
}

QByteArray frameBytes(const ipheader_t &hdr, const char *payload)
{
    char tx[kTxBufSize];
    const int n = buildFrame(tx, hdr, payload);
    return QByteArray(tx, n);
}

void encodeByte(uint8_t b, char out[2])
{
    // Arithmetic shift of the signed byte: 0x1h below 0x80, 0xFh from 0x80 up.
    const int8_t s = static_cast<int8_t>(b);
    // Example 0xA5: the signed byte -91 shifts to -6 (0xFA), giving 0xFA then 0x15; decodePair
    // takes the low nibbles back to 0xA5.
    out[0] = static_cast<char>((s >> 4) | 0x10);
    out[1] = static_cast<char>((b & 0x0F) | 0x10);
}

uint8_t decodePair(char first, char second)
{
    return static_cast<uint8_t>(((static_cast<uint8_t>(first) & 0x0F) << 4)
                                | (static_cast<uint8_t>(second) & 0x0F));
}

QByteArray encodePayload(const QByteArray &bytes)
{
    QByteArray out(bytes.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        encodeByte(static_cast<uint8_t>(bytes[i]), out.data() + 2 * i);
    return out;
}

QByteArray decodePayload(const QByteArray &chars)
{
    QByteArray out;
    out.reserve(chars.size() / 2);
    for (qsizetype i = 0; i + 1 < chars.size(); i += 2)
        out.append(static_cast<char>(decodePair(chars[i], chars[i + 1])));
    return out;
}

int buildUploadBlock(const char *text, qint64 textLen, qint64 total, qint64 &remain,
                     ipheader_t &hdr, char (&payload)[kPayloadBufSize])
{
    remain = std::clamp<qint64>(remain, 0, total);
    // Example with total 1000: the first block has size 1023 yet carries 512 bytes, since a pair
    // is written whenever i < size (i ends at 1024, inside the 1025-byte buffer); remain falls to
    // 488, the next size is 976, and remain 0 gives "000000" with an empty payload.
    const int size = static_cast<int>(std::min<qint64>(2 * remain, kMaxBlockSize));
    setLengthField(hdr, size);
    qint64 pos = total - remain;
    int i = 0;
    while (i < size) {
        // The stream's tail beyond the text is zero bytes; never read past the text.
        const uint8_t b = (text && pos < textLen) ? static_cast<uint8_t>(text[pos]) : 0;
        encodeByte(b, payload + i);
        i += 2;
        ++pos;
    }
    payload[i] = 0;
    remain = total - pos;
    return size;
}

int buildTextPayload(const QByteArray &text, ipheader_t &hdr, char (&payload)[kPayloadBufSize])
{
    // Only one block is built and the lowered remain is dropped, so at most the first 512 bytes of
    // text go in.
    qint64 remain = text.size();
    return buildUploadBlock(text.constData(), text.size(), text.size(), remain, hdr, payload);
}

long readLengthField(const char len[6])
{
    int i = 0;
    // At most six characters are read, so the value cannot overflow; " -12ab" gives -12 and six
    // zero bytes give 0.
    while (i < 6 && (len[i] == ' ' || (len[i] >= '\t' && len[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < 6 && (len[i] == '+' || len[i] == '-')) {
        negative = len[i] == '-';
        ++i;
    }
    long v = 0;
    while (i < 6 && len[i] >= '0' && len[i] <= '9') {
        v = v * 10 + (len[i] - '0');
        ++i;
    }
    return negative ? -v : v;
}

long Reply::lengthValue() const
{
    return readLengthField(len);
}

Reply decodeReply(const QByteArray &raw)
{
    Reply r;
    // Bytes beyond the end of raw read as zero, so a two-byte reply still yields cmd and device.
    const auto byteAt = [&raw](int i) -> uint8_t {
        return i < raw.size() ? static_cast<uint8_t>(raw[i]) : 0;
    };
    r.cmd = byteAt(0);
    r.device = byteAt(1);
    r.value = byteAt(2);
    for (int i = 0; i < 6; ++i)
        r.len[i] = static_cast<char>(byteAt(3 + i));
    if (raw.size() > kHeaderSize) {
        const qsizetype end = raw.indexOf('\0', kHeaderSize);
        r.payload = raw.mid(kHeaderSize, end < 0 ? -1 : end - kHeaderSize);
    }
    return r;
}

QString versionText(long v)
{
    // Example: the default 256 gives "0.1.0"; 4660 gives "1.2.52" (4660 % 4096 = 564, 564 / 256 =
    // 2, remainder 52).
    return QStringLiteral("%1.%2.%3").arg(v / 4096).arg((v % 4096) / 256).arg(v % 256);
}

QByteArray serialFromPayload(const QByteArray &payload)
{
    return payload.left(kSerialMax);
}

static qint64 announcedPayload(const QByteArray &received)
{
    // The version reply carries the version number in its length field.
    if (received.size() < kHeaderSize || static_cast<uint8_t>(received[0]) == CMD_VERSION)
        return 0;
    return std::max<long>(0, readLengthField(received.constData() + 3));
}

bool replyComplete(const QByteArray &received)
{
    if (received.size() < kHeaderSize)
        return false;
    // Example: a length field of "000010" with four payload bytes is incomplete unless one of
    // those bytes is zero.
    if (received.size() - kHeaderSize >= announcedPayload(received))
        return true;
    // The payload ends at its first zero byte; nothing after it is read.
    return received.indexOf('\0', kHeaderSize) >= 0;
}

bool replyTruncated(const QByteArray &received)
{
    if (received.size() >= kHeaderSize)
        return !replyComplete(received);
    // A download block whose length field never arrived cannot be used; other
    // short replies count with their missing bytes as zero.
    if (received.size() < 3 || static_cast<uint8_t>(received[0]) != CMD_DOWNLOAD)
        return false;
    // Once the value byte is present, only values that map to End (anything but 1, 3 and 100) keep
    // the short reply usable.
    return downloadStep(static_cast<uint8_t>(received[2])) != DownloadStep::End;
}

DownloadStep downloadStep(uint8_t value)
{
    switch (value) {
    case IP_VALUE_ON: return DownloadStep::First;
    case IP_VALUE_TOGGLE: return DownloadStep::Next;
    case IP_VALUE_MAX: return DownloadStep::Last;
    default: return DownloadStep::End;
    }
}

UploadAck uploadAck(uint8_t value)
{
    switch (value) {
    case IP_VALUE_TOGGLE: return UploadAck::SendNext;
    case IP_VALUE_ON: return UploadAck::Started;
    default: return UploadAck::End;
    }
}

int seriesProgressAfterNext(int current)
{
    // 98 becomes 100, 99 becomes 101, and from 100 up the value stays.
    return current <= 99 ? current + 2 : current;
}

} // namespace krv
