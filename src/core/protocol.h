#pragma once
// Device link frames: the 9-byte header, the nibble payload code the PC uses
// upward, the block builder of the configuration upload and the reader of
// the instrument's replies. Pure functions; the window does the sockets.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "records.h"

namespace krv {

constexpr int kHeaderSize = 9;
constexpr int kMaxPayload = 1024;            // characters after the header
constexpr int kPayloadBufSize = kMaxPayload + 1;
constexpr int kTxBufSize = kHeaderSize + kMaxPayload + 1;
constexpr int kMaxBlockSize = 1023;          // what the length field of a full block says
constexpr int kSerialMax = 15;

// Command codes.
enum : uint8_t {
    CMD_LAMP = 11,
    CMD_DOWNLOAD = 14,
    CMD_UPLOAD = 15,
    CMD_VERSION = 18,
    CMD_DELETE_SERIES = 20,
    CMD_REMOTE = 21,
    CMD_SERIAL = 22
};

// Device codes.
enum : uint8_t { DEV_NONE = 0, DEV_INSTRUMENT = 1, DEV_CONFIG = 2, DEV_SERIES = 3 };

// Sets cmd, device and value and leaves the length field alone: it persists
// from the last data frame.
void setRequest(ipheader_t &hdr, uint8_t cmd, uint8_t device, uint8_t value);

// Writes "%06d" of n into the six-character length field (no terminator).
void setLengthField(ipheader_t &hdr, int n);

// Copies header and payload (up to its zero, at most 1024 characters) plus a
// terminating zero into tx and returns how many bytes go on the wire: those
// before the first zero byte. So 18/1/0 sends two bytes and 20/0/0 one.
int buildFrame(char (&tx)[kTxBufSize], const ipheader_t &hdr, const char *payload);
// The same as bytes.
QByteArray frameBytes(const ipheader_t &hdr, const char *payload);

// Nibble code: two characters per byte, never a zero character.
void encodeByte(uint8_t b, char out[2]);
uint8_t decodePair(char first, char second);
QByteArray encodePayload(const QByteArray &bytes);
// Pairs decoded in order; a trailing odd character is dropped.
QByteArray decodePayload(const QByteArray &chars);

// Builds the next upload block. The stream is text[0..textLen) followed by
// zero bytes up to total (the upload appends two); remain bytes of it are
// still to send. size = min(2 * remain, 1023); pairs are written while the
// write index is below size, so a full block carries 512 bytes as 1024
// characters under the length "001023". Writes the length field and the
// zero-terminated payload, lowers remain by the bytes taken and returns size.
int buildUploadBlock(const char *text, qint64 textLen, qint64 total, qint64 &remain,
                     ipheader_t &hdr, char (&payload)[kPayloadBufSize]);

// Builds a single data frame's payload from a short text (command 21): the
// same size rule and pair writing as a block, from the start of the text.
int buildTextPayload(const QByteArray &text, ipheader_t &hdr, char (&payload)[kPayloadBufSize]);

// A decoded reply. Missing bytes of a short reply read as zero.
struct Reply {
    uint8_t cmd = 0;
    uint8_t device = 0;
    uint8_t value = 0;
    char len[6] = {0, 0, 0, 0, 0, 0};
    QByteArray payload;   // bytes 9.. up to the first zero or the end
    long lengthValue() const;
};
Reply decodeReply(const QByteArray &raw);

// The length field as atoi reads it: leading blanks, a sign, digits up to the
// first non-digit; 0 when there are none.
long readLengthField(const char len[6]);

// "major.minor.patch" of a version number: v/4096, (v%4096)/256, v%256.
QString versionText(long v);

// The serial number as kept: the payload cut to 15 characters.
QByteArray serialFromPayload(const QByteArray &payload);

// Whether the bytes collected on an exchange form a complete reply: the
// 9-byte header and the payload its length field announces (the version
// reply, whose length field holds the version, needs the header only), or a
// payload ended by its zero byte. The peer closing ends collection earlier.
bool replyComplete(const QByteArray &received);
// After the peer closed: whether what arrived is a reply cut short
// of its announced payload (then it must not be used).
bool replyTruncated(const QByteArray &received);

// What a download reply's value means for the chain.
enum class DownloadStep { First, Next, Last, End };
DownloadStep downloadStep(uint8_t value);

// What an upload acknowledgement means.
enum class UploadAck { SendNext, Started, End };
UploadAck uploadAck(uint8_t value);

// Series download progress after one more next block: +2 while at most 99.
int seriesProgressAfterNext(int current);

} // namespace krv
