// Firmware images: header, checksum, size limit, which image a path names,
// and the version a file name carries.
#include <QTest>
#include <QtEndian>

#include "firmware.h"

namespace {

// An image file: header with the given crc (little-endian) and payload.
QByteArray image(const QByteArray &payload, quint32 crc, quint16 version = 0x0203, quint8 dummy = 7)
{
    // The header is 20 bytes with each multi-byte field little-endian. It holds the signature at
    // 0, load address at 4, payload size at 8, crc at 12, version at 16, image type at 18 and
    // dummy at 19, the layout that headerFields reads back.
    QByteArray h(20, '\0');
    h.replace(0, 4, "KRV1");
    qToLittleEndian<quint32>(0x08004000, h.data() + 4);
    qToLittleEndian<quint32>(quint32(payload.size()), h.data() + 8);
    qToLittleEndian<quint32>(crc, h.data() + 12);
    qToLittleEndian<quint16>(version, h.data() + 16);
    h[18] = char(2);
    h[19] = char(dummy);
    return h + payload;
}

QByteArray goodImage(const QByteArray &payload)
{
    // The crc is computed over the payload alone, so the image passes whatever the other header
    // bytes hold.
    return image(payload, krv::imageChecksum(payload));
}

} // namespace

Q_DECLARE_METATYPE(krv::ImageCheck)

class TestFirmware : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<krv::ImageCheck>("expected");
        using C = krv::ImageCheck;
        // kMaxImageSize counts the whole file with its header, so the largest payload leaves 20
        // bytes for the header. One byte more gives TooLarge.
        const qsizetype maxPayload = krv::kMaxImageSize - 20;
        QTest::newRow("exactly 2 MiB") << goodImage(QByteArray(maxPayload, '\xff')) << C::Ok;
        QTest::newRow("one byte more") << goodImage(QByteArray(maxPayload + 1, '\xff')) << C::TooLarge;
        // An empty payload sums to 0, so only crc 0 matches it.
        QTest::newRow("header only, crc 0") << image(QByteArray(), 0) << C::Ok;
        QTest::newRow("header only, crc 1") << image(QByteArray(), 1) << C::ChecksumMismatch;
        // Anything shorter than the 20-byte header is TooShort, down to an empty file, and no sum
        // is taken.
        QTest::newRow("19 bytes") << QByteArray(19, '\0') << C::TooShort;
        QTest::newRow("empty file") << QByteArray() << C::TooShort;
        // Bytes are summed unsigned: 0x80 + 0xff + 0x01 = 128 + 255 + 1 = 0x180. Read as signed
        // chars they would give -128 - 1 + 1 = -128, the crc that the next row refuses.
        QTest::newRow("bytes are unsigned") << image(QByteArray("\x80\xff\x01", 3), 0x180) << C::Ok;
        QTest::newRow("signed sum refused") << image(QByteArray("\x80\xff\x01", 3), quint32(-128)) << C::ChecksumMismatch;
        // 258 bytes of 1 sum to 0x0102: the crc field is little-endian.
        QByteArray bigEndianCrc = image(QByteArray(258, '\x01'), 0);
        // Writes 0x0102 with the most significant byte first, which a little-endian read takes as
        // another number.
        bigEndianCrc.replace(12, 4, QByteArray("\x00\x00\x01\x02", 4));
        QTest::newRow("crc little-endian") << image(QByteArray(258, '\x01'), 0x0102) << C::Ok;
        QTest::newRow("crc read big-endian") << bigEndianCrc << C::ChecksumMismatch;
        // 'a' + 'b' + 'c' is 294, so 295 must fail.
        QTest::newRow("off by one") << image(QByteArray("abc"), 'a' + 'b' + 'c' + 1) << C::ChecksumMismatch;
    }
    void check()
    {
        QFETCH(QByteArray, file);
        QFETCH(krv::ImageCheck, expected);
        QCOMPARE(krv::checkImage(file), expected);
    }

    void checksumWrapsModulo32Bits()
    {
        // 16,843,010 bytes of 0xff sum to 2^32 + 254.
        const QByteArray ff(16843010, '\xff');
        // Only the payload is passed here, and the 32-bit sum keeps just the remainder, 254.
        QCOMPARE(krv::imageChecksum(ff), quint32(254));
    }

    void headerBytesBesideCrcChangeNothing()
    {
        const QByteArray good = goodImage("payload of an image");
        const QByteArray bad = image("payload of an image", 12345);
        // Every header offset except the crc's 12–15 is flipped, including the size field at 8 and
        // 11. The outcome therefore rests on the payload and the crc only.
        for (int at : {0, 1, 2, 3, 4, 7, 8, 11, 16, 17, 18, 19}) {
            QByteArray g = good, b = bad;
            // XOR with 0x5a always changes the byte.
            g[at] = char(g[at] ^ 0x5a);
            b[at] = char(b[at] ^ 0x5a);
            QCOMPARE(krv::checkImage(g), krv::ImageCheck::Ok);
            QCOMPARE(krv::checkImage(b), krv::ImageCheck::ChecksumMismatch);
        }
        // The header is not summed, whatever its bytes.
        quint32 sum = 0;
        // The optional out-parameter receives the sum taken over the payload.
        QCOMPARE(krv::checkImage(good, &sum), krv::ImageCheck::Ok);
        QCOMPARE(sum, krv::imageChecksum(QByteArray("payload of an image")));
    }

    void headerFields()
    {
        // Version 0x1a05 and dummy 10 differ from image's defaults, so each field is seen decoded
        // from its own offset.
        const updateheader_t h = krv::decodeImageHeader(image("x", 0x11223344, 0x1a05, 10));
        QCOMPARE(QByteArray(h.sign, 4), QByteArray("KRV1"));
        QCOMPARE(h.loadAddr, 0x08004000u);
        QCOMPARE(h.size, 1u);
        QCOMPARE(h.crc, 0x11223344u);
        QCOMPARE(h.version, quint16(0x1a05));
        QCOMPARE(h.imgtype, quint8(2));
        QCOMPARE(h.dummy, quint8(10));
    }

    void imageForPath_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("number");
        // The whole path is searched in the order fw1, fw2, lvg, and the first prefix found
        // anywhere decides, not the one nearest the file name. Prefixes match only in all lower or
        // all upper case.
        QTest::newRow("image 1") << QByteArray("/home/op/fw10203.bin") << 1;
        QTest::newRow("image 2 upper case") << QByteArray("C:/Update/FW20203.BIN") << 2;
        QTest::newRow("lvgl") << QByteArray("/u/lvg0105.bin") << 3;
        QTest::newRow("fw1 folder wins over fw2 name") << QByteArray("/tmp/fw1-set/fw20203.bin") << 1;
        QTest::newRow("fw2 before lvg") << QByteArray("/lvg/fw20001.bin") << 2;
        QTest::newRow("mixed case is no prefix") << QByteArray("/u/Fw10203.bin") << 0;
        QTest::newRow("none") << QByteArray("/u/boot.bin") << 0;
    }
    void imageForPath()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, number);
        QCOMPARE(int(krv::imageNumberForPath(path)), number);
    }

    // The slot by the file's own name: folders on the way do not count.
    void slotForPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("slot");
        QTest::newRow("image 1") << "/home/op/fw10203.bin" << 1;
        QTest::newRow("image 2 upper case") << "C:/Update/FW20203.BIN" << 2;
        QTest::newRow("lvgl in a fw2 folder") << "/data/fw2-release/lvg0105.bin" << 3;
        QTest::newRow("fw2 in a fw1 folder") << "/tmp/fw1-set/fw20203.bin" << 2;
        QTest::newRow("windows separators") << "C:\\fw1\\lvg0105.bin" << 3;
        QTest::newRow("prefix inside the name") << "/u/krv_fw20105.bin" << 2;
        QTest::newRow("fw1 before fw2 in one name") << "/u/fw2_fw10105.bin" << 1;
        QTest::newRow("bare name") << "lvg0105.bin" << 3;
        QTest::newRow("only the folder names an image") << "/u/fw1/boot.bin" << 0;
        QTest::newRow("mixed case is no prefix") << "/u/Fw10203.bin" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void slotForPath()
    {
        QFETCH(QString, path);
        QTEST(int(krv::imageSlotForPath(path)), "slot");
    }

    void version_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // The four characters after the three-letter prefix are read as hex in either letter case.
        // Any non-hex character, a 0x prefix, a blank, a sign or a name that is too short gives 0.
        QTest::newRow("0203") << "fw10203.bin" << 0x0203 << "Version: 0.2.3";
        // 0x1a05 shows as 1.10.5: the top nibble 1, the next nibble 0xa = 10, then the low byte
        // 0x05 in decimal.
        QTest::newRow("1A05") << "fw21A05.bin" << 0x1a05 << "Version: 1.10.5";
        QTest::newRow("1a05") << "fw21a05.bin" << 0x1a05 << "Version: 1.10.5";
        QTest::newRow("lvgl 0105") << "lvg0105.bin" << 0x0105 << "Version: 0.1.5";
        QTest::newRow("FFFF") << "fw1FFFF.bin" << 0xffff << "Version: 15.15.255";
        QTest::newRow("not hex") << "fw1zz03.bin" << 0 << "Version: 0.0.0";
        QTest::newRow("hex prefix") << "fw10x1f.bin" << 0 << "Version: 0.0.0";
        QTest::newRow("blank inside") << "fw1 1a2.bin" << 0 << "Version: 0.0.0";
        QTest::newRow("sign") << "fw1+123.bin" << 0 << "Version: 0.0.0";
        QTest::newRow("name too short") << "fw1.bin" << 0 << "Version: 0.0.0";
    }
    void version()
    {
        QFETCH(QString, baseName);
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(krv::versionFromBaseName(baseName), number);
        QCOMPARE(krv::convertVersion(krv::versionFromBaseName(baseName)), text);
    }

    void fingerprintSeesAnyChangedByte()
    {
        // A 5000-byte payload of 'a' with a valid crc.
        const QByteArray a = goodImage(QByteArray(5000, 'a'));
        QByteArray b = a;
        QCOMPARE(krv::fingerprint(a), krv::fingerprint(b));
        // Same size, same payload sum, different bytes: still another image.
        b[100] = char(b[100] + 1);
        b[101] = char(b[101] - 1);
        QCOMPARE(krv::checkImage(b), krv::ImageCheck::Ok);
        QVERIFY(krv::fingerprint(a) != krv::fingerprint(b));
        // Dropping the last byte must change the fingerprint too.
        QVERIFY(krv::fingerprint(a) != krv::fingerprint(a.left(a.size() - 1)));
    }
};

QTEST_APPLESS_MAIN(TestFirmware)
#include "tst_fwimage.moc"
