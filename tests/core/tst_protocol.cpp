// Device link frames, payload code, upload blocks and reply reading.
#include <QTest>
#include <cstring>
#include <vector>

#include "protocol.h"

namespace {

// Fills the command, device and value bytes through setRequest. A given len is copied as six raw
// characters with no terminator.
ipheader_t header(uint8_t cmd, uint8_t dev, uint8_t val, const char *len = nullptr)
{
    ipheader_t h{};
    krv::setRequest(h, cmd, dev, val);
    if (len)
        std::memcpy(h.len, len, 6);
    return h;
}

// Runs a whole upload of text through the block builder the way the window
// does (first block, then one per acknowledgement until nothing is left).
struct Block { int size; QByteArray lengthField; QByteArray chars; };
QList<Block> runUpload(const QByteArray &text)
{
    // Exactly the text's bytes, no terminator behind them, so that reading past
    // the text would show up under a sanitizer.
    std::vector<char> exact(text.begin(), text.end());
    // total and remain count two zero bytes after the text, which are encoded and sent along with
    // it.
    const qint64 total = text.size() + 2;
    qint64 remain = total;
    ipheader_t h = header(15, 2, 1);
    char payload[krv::kPayloadBufSize];
    QList<Block> blocks;
    // buildUploadBlock lowers remain itself. The run ends after the first block of size 0, which
    // is still kept in the list, and the guard stops it after 100 blocks if that block never
    // comes.
    for (int guard = 0; guard < 100; ++guard) {
        const int size = krv::buildUploadBlock(exact.data(), text.size(), total, remain, h, payload);
        // QByteArray(payload) takes the chars up to the first zero, so each block's payload must
        // end with one. The encoded chars themselves hold none.
        blocks.append({size, QByteArray(h.len, 6), QByteArray(payload)});
        if (size == 0)
            break;
    }
    return blocks;
}

} // namespace

class TestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void frameIsCutAtFirstZero_data()
    {
        QTest::addColumn<QByteArray>("hdr");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("wire");
        const QByteArray zeros(6, '\0');
        // buildFrame sends the header bytes and then the payload up to the first zero. A zero
        // value byte ends the frame at two bytes, and a zero device byte ends it at one.
        QTest::newRow("version query") << QByteArray("\x12\x01\x00", 3) + zeros << QByteArray() << QByteArray("\x12\x01");
        QTest::newRow("serial query") << QByteArray("\x16\x01\x00", 3) + zeros << QByteArray() << QByteArray("\x16\x01");
        QTest::newRow("delete series") << QByteArray("\x14\x00\x00", 3) + zeros << QByteArray() << QByteArray("\x14");
        // Value 1 is sent, but the length field starts with a zero, so the payload is never
        // reached.
        QTest::newRow("download before any data frame")
            << QByteArray("\x0e\x02\x01", 3) + zeros << QByteArray("ignored") << QByteArray("\x0e\x02\x01");
        // Value 0 cuts the frame before the length digits, so neither the stale length nor the
        // payload goes out.
        QTest::newRow("version query keeps a stale length out")
            << QByteArray("\x12\x01\x00" "001023", 9) << QByteArray("\x11\x12") << QByteArray("\x12\x01");
        // A non-zero length field lets the frame run on into the payload, so the earlier frame's
        // payload is sent up to its zero.
        QTest::newRow("download after a data frame carries the stale payload")
            << QByteArray("\x0e\x03\x03" "000004", 9) << QByteArray("\x17\x1b\xfc\x13")
            << QByteArray("\x0e\x03\x03" "000004" "\x17\x1b\xfc\x13");
        QTest::newRow("last upload frame") << QByteArray("\x0f\x02\x64" "000000", 9) << QByteArray()
                                           << QByteArray("\x0f\x02\x64" "000000");
        // The payload stops at 1024 bytes even without a zero. The header is sent as given, with
        // its 1023.
        QTest::newRow("payload capped at 1024")
            << QByteArray("\x0f\x02\x03" "001023", 9) << QByteArray(1100, '\x15')
            << QByteArray("\x0f\x02\x03" "001023", 9) + QByteArray(1024, '\x15');
    }
    void frameIsCutAtFirstZero()
    {
        QFETCH(QByteArray, hdr);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, wire);
        ipheader_t h;
        std::memcpy(&h, hdr.constData(), 9);
        std::vector<char> pl(payload.begin(), payload.end());
        // Terminates the payload, which buildFrame reads up to its zero.
        pl.push_back(0);
        char tx[krv::kTxBufSize];
        // No byte of tx is zero before the call, so the result cannot rest on zeros left in the
        // buffer.
        std::memset(tx, 0x55, sizeof tx);
        const int n = krv::buildFrame(tx, h, pl.data());
        QCOMPARE(QByteArray(tx, n), wire);
        // frameBytes must give the same bytes as buildFrame.
        QCOMPARE(krv::frameBytes(h, pl.data()), wire);
    }

    void nibbleCode_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QByteArray>("chars");
        // In these rows the low nibble n becomes 0x10 + n. The high nibble becomes 0x10 + n for
        // 0–7 and 0xf0 + n for 8–F, so 0x7B gives 0x17 0x1b and 0xC3 gives 0xfc 0x13. Neither char
        // is zero.
        QTest::newRow("0x7B") << 0x7B << QByteArray("\x17\x1b");
        QTest::newRow("0xC3") << 0xC3 << QByteArray("\xfc\x13");
        QTest::newRow("0x00") << 0x00 << QByteArray("\x10\x10");
        QTest::newRow("0x7F") << 0x7F << QByteArray("\x17\x1f");
        QTest::newRow("0x80") << 0x80 << QByteArray("\xf8\x10");
        QTest::newRow("0xFF") << 0xFF << QByteArray("\xff\x1f");
    }
    void nibbleCode()
    {
        QFETCH(int, byte);
        QFETCH(QByteArray, chars);
        char out[2];
        krv::encodeByte(static_cast<uint8_t>(byte), out);
        QCOMPARE(QByteArray(out, 2), chars);
        QCOMPARE(int(krv::decodePair(chars[0], chars[1])), byte);
    }

    void nibbleCodeRoundTripsEveryByteWithoutZeros()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // Each byte becomes two chars, so 256 bytes give 512, none of them zero. The encoded
        // payload therefore passes through the framing, which cuts at the first zero.
        const QByteArray enc = krv::encodePayload(all);
        QCOMPARE(enc.size(), 512);
        QVERIFY(!enc.contains('\0'));
        QCOMPARE(krv::decodePayload(enc), all);
        // A lone trailing char has no partner and is dropped.
        QCOMPARE(krv::decodePayload(enc + '\x11'), all);  // odd tail dropped
    }

    void uploadBlocks_data()
    {
        QTest::addColumn<int>("textLength");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("charCounts");
        // A block carries up to 512 bytes, or 1024 chars, and its length field tops out at 1023.
        // 509 + 2 zeros = 511 bytes = 1022 chars fit one block. 511 + 2 = 513 bytes leave one
        // byte, 2 chars, for a second block.
        QTest::newRow("509 fits one frame") << 509 << QList<int>{1022, 0} << QList<int>{1022, 0};
        QTest::newRow("510 fills one frame") << 510 << QList<int>{1023, 0} << QList<int>{1024, 0};
        QTest::newRow("511 spills one byte") << 511 << QList<int>{1023, 2, 0} << QList<int>{1024, 2, 0};
        // 1500 + 2 = 1502 bytes = 3004 chars = 1024 + 1024 + 956.
        QTest::newRow("1500 worked example") << 1500 << QList<int>{1023, 1023, 956, 0}
                                             << QList<int>{1024, 1024, 956, 0};
        // Two zero bytes encode to 4 chars.
        QTest::newRow("empty text still sends its two zeros") << 0 << QList<int>{4, 0} << QList<int>{4, 0};
    }
    void uploadBlocks()
    {
        QFETCH(int, textLength);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, charCounts);
        QByteArray text;
        for (int i = 0; i < textLength; ++i)
            text.append(char(0x20 + (i * 7) % 0x5f));
        const QList<Block> blocks = runUpload(text);
        QList<int> gotSizes, gotCounts;
        QByteArray all;
        for (const Block &b : blocks) {
            gotSizes << b.size;
            gotCounts << b.chars.size();
            // The length field holds size as six zero-padded digits, for example 1023 as 001023.
            QCOMPARE(b.lengthField, QByteArray::number(b.size).rightJustified(6, '0'));
            all += b.chars;
        }
        QCOMPARE(gotSizes, sizes);
        QCOMPARE(gotCounts, charCounts);
        // Decoding all blocks together must give back the text and its two zeros.
        QCOMPARE(krv::decodePayload(all), text + QByteArray(2, '\0'));
    }

    void textPayloadForRemoteAddress()
    {
        ipheader_t h = header(21, 1, 1);
        char payload[krv::kPayloadBufSize];
        // Eight characters encode to 16 chars, and the length field says 16.
        const int size = krv::buildTextPayload("10.0.0.7", h, payload);
        QCOMPARE(size, 16);
        QCOMPARE(QByteArray(h.len, 6), QByteArray("000016"));
        QCOMPARE(krv::decodePayload(QByteArray(payload)), QByteArray("10.0.0.7"));
    }

    void decodeReply_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("dev");
        QTest::addColumn<int>("val");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("payload");
        // Missing bytes read as zero: an empty reply gives all fields 0, and two bytes give only
        // command and device.
        QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << 0 << QByteArray();
        QTest::newRow("two bytes") << QByteArray("\x0e\x03") << 14 << 3 << 0 << 0 << QByteArray();
        // The five digits received are read as the length, 12.
        QTest::newRow("eight bytes, length cut") << QByteArray("\x0e\x02\x01" "00012") << 14 << 2 << 1 << 12 << QByteArray();
        QTest::newRow("header only") << QByteArray("\x12\x01\x00" "008473", 9) << 18 << 1 << 0 << 8473 << QByteArray();
        // The payload stops at its first zero even though the length says 9.
        QTest::newRow("payload ends at zero")
            << QByteArray("\x16\x01\x00" "000009" "SN-1\0tail", 18) << 22 << 1 << 0 << 9 << QByteArray("SN-1");
        // With no zero in it, the payload runs to the end of what was received.
        QTest::newRow("payload to the end") << QByteArray("\x0e\x02\x64" "000003" "}\r\n") << 14 << 2 << 100 << 3
                                            << QByteArray("}\r\n");
    }
    void decodeReply()
    {
        QFETCH(QByteArray, raw);
        const krv::Reply r = krv::decodeReply(raw);
        QTEST(int(r.cmd), "cmd");
        QTEST(int(r.device), "dev");
        QTEST(int(r.value), "val");
        QTEST(int(r.lengthValue()), "length");
        QTEST(r.payload, "payload");
    }

    void lengthField_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("value");
        // The field is read as a leading integer: blanks are skipped, one sign is taken, and
        // digits are read up to the first other byte. A field with no digits gives 0.
        QTest::newRow("digits") << QByteArray("008473") << 8473;
        QTest::newRow("blanks and sign") << QByteArray("  -012") << -12;
        QTest::newRow("plus") << QByteArray("+00005") << 5;
        QTest::newRow("stops at non-digit") << QByteArray("12ab34") << 12;
        QTest::newRow("no digits") << QByteArray("abcdef") << 0;
        QTest::newRow("zero bytes") << QByteArray(6, '\0') << 0;
    }
    void lengthField()
    {
        QFETCH(QByteArray, field);
        QTEST(int(krv::readLengthField(field.constData())), "value");
    }

    void versionAndSerial()
    {
        // The value splits into the bits above the low 12, the next nibble and the low byte.
        // 0x2119, which is 8473, gives 2, 1 and 0x19 = 25. 0x10FFF gives 16, 15 and 255.
        QCOMPARE(krv::versionText(8473), QStringLiteral("2.1.25"));
        QCOMPARE(krv::versionText(0x2119), QStringLiteral("2.1.25"));
        QCOMPARE(krv::versionText(0), QStringLiteral("0.0.0"));
        QCOMPARE(krv::versionText(0x10FFF), QStringLiteral("16.15.255"));
        // The serial is the first 15 characters, and a shorter payload comes back whole.
        QCOMPARE(krv::serialFromPayload("KRV-2023-0001234567"), QByteArray("KRV-2023-000123"));
        QCOMPARE(krv::serialFromPayload("K7"), QByteArray("K7"));
    }

    void replyCollection_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("nothing") << QByteArray() << false << false;
        QTest::newRow("short header") << QByteArray("\x12\x01\x00" "00", 5) << false << false;
        // Command 0x12 is complete once its nine header bytes are in. Its length field holds the
        // version number, 8473 or even 999999, not a payload size.
        QTest::newRow("version header") << QByteArray("\x12\x01\x00" "008473", 9) << true << false;
        QTest::newRow("version number is no length") << QByteArray("\x12\x01\x00" "999999", 9) << true << false;
        // Command 0x16 waits for as many payload bytes as its length says and counts as truncated
        // until then, unless a zero ends the payload first.
        QTest::newRow("serial waits for its payload") << QByteArray("\x16\x01\x00" "000012" "KRV-S", 14) << false << true;
        QTest::newRow("serial with its payload") << QByteArray("\x16\x01\x00" "000012" "KRV-SIM-0001", 21) << true << false;
        // The length says 16, but the zero after 12 chars ends the reply.
        QTest::newRow("serial ended by its zero") << QByteArray("\x16\x01\x00" "000016" "KRV-SIM-0001\0", 22) << true << false;
        QTest::newRow("lamp without payload") << QByteArray("\x0b\x01\x01" "000000", 9) << true << false;
        // Block replies are truncated while they hold fewer bytes than announced or the length
        // field is cut. Holding more than announced still counts as complete.
        QTest::newRow("block missing payload") << QByteArray("\x0e\x02\x03" "000004" "ab") << false << true;
        QTest::newRow("block with its payload") << QByteArray("\x0e\x02\x03" "000004" "abcd") << true << false;
        QTest::newRow("block with more than announced") << QByteArray("\x0e\x02\x03" "000002" "abcd") << true << false;
        QTest::newRow("block without its length") << QByteArray("\x0e\x02\x03" "00", 5) << false << true;
        // Three bytes of this reply are neither complete nor truncated, unlike the five-byte block
        // row above.
        QTest::newRow("short no-series reply") << QByteArray("\x0e\x03\x00", 3) << false << false;
        QTest::newRow("no-series block") << QByteArray("\x0e\x03\x00" "000000", 9) << true << false;
        // A length field with no digits reads as 0, so the header alone completes the reply.
        QTest::newRow("garbage length") << QByteArray("\x0e\x03\x03" "xyzxyz") << true << false;
    }
    void replyCollection()
    {
        QFETCH(QByteArray, received);
        QTEST(krv::replyComplete(received), "complete");
        QTEST(krv::replyTruncated(received), "truncated");
    }

    void transferSteps()
    {
        // Value 1 starts a download, 3 continues it and 100 marks the last block. The values 0 and
        // 2 give End.
        QCOMPARE(krv::downloadStep(1), krv::DownloadStep::First);
        QCOMPARE(krv::downloadStep(3), krv::DownloadStep::Next);
        QCOMPARE(krv::downloadStep(100), krv::DownloadStep::Last);
        QCOMPARE(krv::downloadStep(0), krv::DownloadStep::End);
        QCOMPARE(krv::downloadStep(2), krv::DownloadStep::End);
        QCOMPARE(krv::uploadAck(3), krv::UploadAck::SendNext);
        QCOMPARE(krv::uploadAck(1), krv::UploadAck::Started);
        QCOMPARE(krv::uploadAck(100), krv::UploadAck::End);
        // Each next block adds 2: 49 steps give 98, the 50th gives 100, and further steps stay at
        // 100.
        int p = 0;
        for (int i = 0; i < 49; ++i)
            p = krv::seriesProgressAfterNext(p);
        QCOMPARE(p, 98);
        p = krv::seriesProgressAfterNext(p);
        QCOMPARE(p, 100);
        QCOMPARE(krv::seriesProgressAfterNext(p), 100);
    }
};

QTEST_APPLESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
