// Firmware transfer: a TFTP write session fed any sequence of datagrams
// (from the server, its transfer port or a stranger) and timer ticks. Blocks
// go out in order, each at most once except when resent for a missing
// acknowledgement, and each DATA packet carries its slice of the image.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "tftp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray image = QByteArray::fromStdString(in.ConsumeRandomLengthString(4 * krv::kTftpBlockSize + 3));
    const krv::TftpPeer server{QStringLiteral("127.0.0.1"), 69};
    const krv::TftpPeer peers[] = {server, {QStringLiteral("127.0.0.1"), 40001},
                                   {QStringLiteral("127.0.0.1"), 40002}, {QStringLiteral("127.0.0.2"), 40001}};

    krv::TftpWriteSession session;
    const krv::TftpStep first = session.start("fw1_2119.bin", image, server);
    KRV_FUZZ_CHECK(first.send.size() == 1 && first.send[0].to == server);
    quint16 highest = 0;
    while (in.remaining_bytes() > 0) {
        krv::TftpStep step;
        const int what = in.ConsumeIntegralInRange<int>(0, 7);
        if (what == 0) {
            step = session.tick();
        } else if (what == 1) {
            // A well-formed acknowledgement, likely to move the transfer on.
            step = session.datagram(krv::tftpAck(in.ConsumeIntegralInRange<quint16>(0, 6)),
                                    peers[in.ConsumeIntegralInRange<int>(0, 3)]);
        } else {
            const QByteArray bytes = QByteArray::fromStdString(in.ConsumeRandomLengthString(600));
            const krv::TftpPacket p = krv::parseTftp(bytes);
            if (p.opcode == krv::TFTP_ERROR && p.valid)
                KRV_FUZZ_CHECK(krv::tftpErrorText(p.errorMessage).size() <= 120);
            step = session.datagram(bytes, peers[in.ConsumeIntegralInRange<int>(0, 3)]);
        }

        KRV_FUZZ_CHECK(session.lastSent() <= session.blockCount());
        KRV_FUZZ_CHECK(session.bytesSent() <= session.imageSize());
        if (step.event == krv::TftpEvent::Complete)
            KRV_FUZZ_CHECK(session.state() == krv::TftpWriteSession::State::Complete && session.lastBlockSent());
        if (step.dataDue) {
            KRV_FUZZ_CHECK(step.dataBlock == session.lastSent() && step.dataBlock >= 1);
            if (step.event == krv::TftpEvent::BlockSent) {
                KRV_FUZZ_CHECK(step.dataBlock == highest + 1);   // in order, never twice
                highest = step.dataBlock;
            } else {
                KRV_FUZZ_CHECK(step.event == krv::TftpEvent::Resent && step.dataBlock == highest);
            }
            const krv::TftpPacket sent = krv::parseTftp(session.dataPacket(step.dataBlock));
            KRV_FUZZ_CHECK(sent.valid && sent.opcode == krv::TFTP_DATA && sent.block == step.dataBlock);
            KRV_FUZZ_CHECK(sent.data == image.mid(qsizetype(step.dataBlock - 1) * krv::kTftpBlockSize,
                                                  krv::kTftpBlockSize));
        }
        for (const krv::TftpDatagram &d : step.send) {
            const krv::TftpPacket out = krv::parseTftp(d.bytes);
            KRV_FUZZ_CHECK(out.valid);
            // Error 5 goes to strangers only, never to the transfer's own peer.
            if (out.opcode == krv::TFTP_ERROR)
                KRV_FUZZ_CHECK(step.event == krv::TftpEvent::Stranger && d.to != session.transferPeer());
        }
    }
    return 0;
}
