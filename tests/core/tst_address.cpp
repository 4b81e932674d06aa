// What the address field accepts as the instrument's address.
#include <QTest>

#include "address.h"

// Each row pairs an input text with whether krv::isValidInstrumentAddress must accept it. Together
// the rows pin down both forms the check takes and every kind of refusal.
class TestAddress : public QObject
{
    Q_OBJECT

private slots:
    // Going by the rows, dotted IPv4 needs exactly four octets of 0 to 255 with no leading zeros,
    // and the all-zero and all-255 addresses are refused. Host names need labels of 1 to 63
    // letters, digits or inner hyphens and a last label that is not all digits. Blanks, ports,
    // IPv6 and non-ASCII letters fail either way.
    void address_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("private address") << "192.168.1.20" << true;
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("edges of the octets") << "10.0.255.1" << true;
        QTest::newRow("host name") << "krv" << true;
        QTest::newRow("host name with digits and hyphen") << "krv-02" << true;
        QTest::newRow("fully qualified") << "krv.lab.example.com" << true;
        QTest::newRow("label starting with a digit") << "3krv.lab" << true;
        QTest::newRow("63-character label") << QString(63, u'a') + ".de" << true;

        QTest::newRow("octet above 255") << "192.168.1.300" << false;
        QTest::newRow("octet with a letter") << "192.168.1.300x" << false;
        QTest::newRow("numeric top label") << "krv.123" << false;
        QTest::newRow("three octets") << "192.168.1" << false;
        QTest::newRow("five octets") << "1.2.3.4.5" << false;
        QTest::newRow("leading zero") << "192.168.01.20" << false;
        QTest::newRow("any address") << "0.0.0.0" << false;
        QTest::newRow("broadcast") << "255.255.255.255" << false;
        // A single all-digit label is neither a dotted address nor a host name with a non-numeric
        // last label.
        QTest::newRow("bare number") << "3232235796" << false;
        QTest::newRow("blank inside") << "a b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("trailing blank") << "192.168.1.20 " << false;
        QTest::newRow("line break") << "192.168.1.20\n" << false;
        QTest::newRow("empty label") << "krv..lab" << false;
        QTest::newRow("trailing dot") << "krv.lab." << false;
        QTest::newRow("hyphen at the start") << "-krv" << false;
        QTest::newRow("hyphen at the end") << "krv-.lab" << false;
        QTest::newRow("underscore") << "krv_02" << false;
        QTest::newRow("64-character label") << QString(64, u'a') + ".de" << false;
        // Four groups of 61 characters (60 'a' and a dot) make 244, and the ten letters bring it
        // to 254. That is one past the 253 limit, while each label stays at 60 characters, within
        // 63.
        QTest::newRow("longer than 253") << (QString(60, u'a') + u'.').repeated(4) + "abcdefghij" << false;
        QTest::newRow("IPv6") << "::1" << false;
        QTest::newRow("with port") << "192.168.1.20:7" << false;
        QTest::newRow("umlaut") << QString::fromUtf8("krv-prüfung") << false;
    }
    // QFETCH takes the text column, and QTEST compares the call's result with the current row's
    // "valid" column.
    void address()
    {
        QFETCH(QString, text);
        QTEST(krv::isValidInstrumentAddress(text), "valid");
    }
};

QTEST_GUILESS_MAIN(TestAddress)
#include "tst_address.moc"
