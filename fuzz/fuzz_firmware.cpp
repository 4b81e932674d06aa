// Firmware image files: the header and checksum check on any file, the image
// a path names and the version a file name carries.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QtEndian>

#include "firmware.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    quint32 sum = 0;
    const krv::ImageCheck check = krv::checkImage(file, &sum);
    const updateheader_t header = krv::decodeImageHeader(file);
    if (file.size() < krv::kImageHeaderSize) {
        KRV_FUZZ_CHECK(check == krv::ImageCheck::TooShort);
    } else {
        KRV_FUZZ_CHECK(check == (sum == header.crc ? krv::ImageCheck::Ok : krv::ImageCheck::ChecksumMismatch));
        // The same payload under a header carrying its sum is accepted.
        QByteArray fixed = file;
        const quint32 le = qToLittleEndian(sum);
        std::memcpy(fixed.data() + offsetof(updateheader_t, crc), &le, sizeof le);
        KRV_FUZZ_CHECK(krv::checkImage(fixed) == krv::ImageCheck::Ok);
        KRV_FUZZ_CHECK(krv::fingerprint(fixed) == krv::fingerprint(QByteArray(fixed)));
    }

    const int number = krv::imageNumberForPath(file);
    KRV_FUZZ_CHECK(number >= krv::IMAGE_NONE && number <= krv::IMAGE_LVGL);
    const int version = krv::versionFromBaseName(QString::fromUtf8(file));
    KRV_FUZZ_CHECK(version >= 0 && version <= 0xFFFF);
    (void)krv::convertVersion(version);
    (void)krv::convertVersion(header.version);
    return 0;
}
