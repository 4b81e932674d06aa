#pragma once
// Firmware images: the 20-byte header, the payload checksum, which of the
// three images a path names, and the version its file name carries.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "records.h"

namespace krv {

constexpr qint64 kMaxImageSize = 0x200000;   // 2 MiB, header included
constexpr int kImageHeaderSize = 20;

// Which image a path names: 1 (fw1), 2 (fw2), 3 (LVGL) or 0 (none of them).
enum ImageNumber : int { IMAGE_NONE = 0, IMAGE_FW1 = 1, IMAGE_FW2 = 2, IMAGE_LVGL = 3 };

enum class ImageCheck {
    Ok,
    TooLarge,          // more than 2 MiB
    TooShort,          // fewer bytes than the header
    ChecksumMismatch   // payload sum differs from the header's crc
};

// The header fields from 20 little-endian bytes (fewer: zero-filled).
updateheader_t decodeImageHeader(const QByteArray &bytes);

// Sum of the payload bytes as unsigned 8-bit values, wrapping modulo 2^32.
quint32 imageChecksum(const char *data, qsizetype size);
inline quint32 imageChecksum(const QByteArray &payload) { return imageChecksum(payload.constData(), payload.size()); }

// Checks a whole image file: size limit, header present, payload sum equal to
// the header's crc. sum (if given) receives the payload sum when it was computed.
ImageCheck checkImage(const QByteArray &file, quint32 *sum = nullptr);

// The image a path names: the first of "fw1"/"FW1", "fw2"/"FW2", "lvg"/"LVG"
// found anywhere in the whole path, tested in that order.
ImageNumber imageNumberForPath(const QByteArray &path);

// The slot an image file fills, decided by its base name alone (folders such
// as ".../fw2-release/" do not count): the first of "fw1"/"FW1",
// "fw2"/"FW2", "lvg"/"LVG" found in the name, tested in that order. Both
// "/" and "\\" separate folders.
ImageNumber imageSlotForPath(const QString &path);

// The version number in a base name: the four characters after the
// three-letter prefix as a hexadecimal number; 0 unless all four are hex digits.
int versionFromBaseName(const QString &baseName);

// "Version: major.minor.patch" with major = v / 4096, minor = (v % 4096) / 256,
// patch = v % 256.
QString convertVersion(int v);

// What tells an image apart from a changed copy of itself within one run of
// the tool: its size and a hash of all its bytes, header included. (Meant to
// notice a file replaced or rewritten on disk, not to stand up to forgery.)
struct ImageFingerprint {
    qint64 size = -1;
    size_t hash = 0;
    bool operator==(const ImageFingerprint &o) const { return size == o.size && hash == o.hash; }
    bool operator!=(const ImageFingerprint &o) const { return !(*this == o); }
};
ImageFingerprint fingerprint(const QByteArray &file);

} // namespace krv
