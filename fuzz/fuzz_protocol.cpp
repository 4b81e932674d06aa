// Device link frames: the reply decoder and the frame reader on whatever a
// peer sends, and the nibble code and upload blocks on whatever is sent.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));

    // What the window does with a reply: decode, read the length, the
    // version and serial texts, the step of a chain.
    const krv::Reply r = krv::decodeReply(raw);
    const long len = r.lengthValue();
    KRV_FUZZ_CHECK(len > -100000 && len < 1000000);
    KRV_FUZZ_CHECK(!r.payload.contains('\0'));
    KRV_FUZZ_CHECK(r.payload.size() <= qMax<qsizetype>(0, raw.size() - krv::kHeaderSize));
    (void)krv::versionText(len);
    KRV_FUZZ_CHECK(krv::serialFromPayload(r.payload).size() <= krv::kSerialMax);
    (void)krv::downloadStep(r.value);
    (void)krv::uploadAck(r.value);

    // The frame reader as segments arrive: once complete, a reply stays
    // complete however much more comes, and never is complete and cut at once.
    bool wasComplete = false;
    const qsizetype step = qMax<qsizetype>(1, raw.size() / 64);
    for (qsizetype n = 0; n <= raw.size(); n += step) {
        const QByteArray part = raw.left(n);
        const bool complete = krv::replyComplete(part);
        KRV_FUZZ_CHECK(!(complete && krv::replyTruncated(part)));
        KRV_FUZZ_CHECK(!wasComplete || complete);
        wasComplete = complete;
    }

    // Nibble code: never a zero character, and back to the same bytes.
    const QByteArray encoded = krv::encodePayload(raw);
    KRV_FUZZ_CHECK(!encoded.contains('\0'));
    KRV_FUZZ_CHECK(krv::decodePayload(encoded) == raw);
    (void)krv::decodePayload(raw);

    // Upload of the input as a document (two zero bytes appended): the blocks
    // decode to exactly that stream and each fits its frame.
    const qint64 total = raw.size() + 2;
    qint64 remain = total;
    QByteArray stream;
    ipheader_t hdr{};
    for (int blocks = 0; remain > 0; ++blocks) {
        KRV_FUZZ_CHECK(blocks <= total);
        char payload[krv::kPayloadBufSize];
        std::memset(payload, 0x55, sizeof payload);
        const qint64 before = remain;
        const int n = krv::buildUploadBlock(raw.constData(), raw.size(), total, remain, hdr, payload);
        KRV_FUZZ_CHECK(n > 0 && n <= krv::kMaxBlockSize);
        KRV_FUZZ_CHECK(krv::readLengthField(hdr.len) == n);
        KRV_FUZZ_CHECK(remain < before);
        const qsizetype chars = qsizetype(2 * (before - remain));
        KRV_FUZZ_CHECK(qsizetype(std::strlen(payload)) == chars);
        stream += krv::decodePayload(QByteArray(payload, chars));
    }
    KRV_FUZZ_CHECK(stream == raw + QByteArray(2, '\0'));
    return 0;
}
