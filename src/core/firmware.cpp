/*
 * Reads and checks firmware image files. decodeImageHeader takes the first 20 bytes, and
 * checkImage sums the bytes after them and compares the sum with the header's crc. The path
 * helpers choose the image slot and read the version from a file name. fingerprint tells whether a
 * file changed within one run.
 */
#include "firmware.h"

#include <QHashFunctions>
#include <QtEndian>
#include <cstring>

namespace krv {

namespace {
constexpr size_t kFingerprintSeed = 0x4b5256;   // any fixed value; hashes are only compared in one run
}

updateheader_t decodeImageHeader(const QByteArray &bytes)
{
    unsigned char raw[kImageHeaderSize] = {};
    // Input shorter than the header is copied as far as it goes, and the rest stays zero.
    std::memcpy(raw, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kImageHeaderSize)));
    updateheader_t h{};
    std::memcpy(h.sign, raw, 4);
    // The layout is: sign at bytes 0–3, loadAddr at 4, size at 8, crc at 12, version at 16–17,
    // imgtype at 18 and dummy at 19.
    h.loadAddr = qFromLittleEndian<quint32>(raw + 4);
    h.size = qFromLittleEndian<quint32>(raw + 8);
    h.crc = qFromLittleEndian<quint32>(raw + 12);
    h.version = qFromLittleEndian<quint16>(raw + 16);
    h.imgtype = raw[18];
    h.dummy = raw[19];
    return h;
}

quint32 imageChecksum(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    quint32 sum = 0;
    for (qsizetype i = 0; i < size; ++i)
        sum += p[i];
    return sum;
}

ImageCheck checkImage(const QByteArray &file, quint32 *sum)
{
    // Size is checked first, so an oversized file is never summed.
    if (file.size() > kMaxImageSize)
        return ImageCheck::TooLarge;
    if (file.size() < kImageHeaderSize)
        return ImageCheck::TooShort;
    // Only the payload after the header is summed; the header, with its own crc, is left out.
    const quint32 s = imageChecksum(file.constData() + kImageHeaderSize, file.size() - kImageHeaderSize);
    if (sum)
        *sum = s;
    return s == decodeImageHeader(file).crc ? ImageCheck::Ok : ImageCheck::ChecksumMismatch;
}

ImageNumber imageNumberForPath(const QByteArray &path)
{
    // Order decides ties: "fw1_lvg" gives FW1. Mixed case such as "Fw1" matches none of the tests.
    if (path.contains("fw1") || path.contains("FW1"))
        return IMAGE_FW1;
    if (path.contains("fw2") || path.contains("FW2"))
        return IMAGE_FW2;
    if (path.contains("lvg") || path.contains("LVG"))
        return IMAGE_LVGL;
    return IMAGE_NONE;
}

ImageNumber imageSlotForPath(const QString &path)
{
    // With no separator both searches give -1, so cut + 1 is 0 and the whole path is used.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return imageNumberForPath(path.mid(cut + 1).toUtf8());
}

int versionFromBaseName(const QString &baseName)
{
    // Names shorter than seven characters give fewer than four digits and so version 0. E.g.
    // "fw1010A.bin" gives "010A", which is 0x10A = 266.
    const QString digits = baseName.mid(3, 4);
    if (digits.size() != 4)
        return 0;
    int v = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int d;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            return 0;   // "0x1", " 1a2", "+123" are no version
        v = v * 16 + d;
    }
    return v;
}

QString convertVersion(int v)
{
    // E.g. 266 gives 266 / 4096 = 0, 266 / 256 = 1 and 266 % 256 = 10, so "Version: 0.1.10".
    return QStringLiteral("Version: %1.%2.%3").arg(v / 4096).arg((v % 4096) / 256).arg(v % 256);
}

ImageFingerprint fingerprint(const QByteArray &file)
{
    ImageFingerprint f;
    f.size = file.size();
    // The fixed seed keeps hashes from one run comparable; values are not meant to be stored
    // across runs.
    f.hash = qHash(file, kFingerprintSeed);
    return f;
}

} // namespace krv
