// The pushed connection's state machine fed with message sequences as the
// instrument sends them, the reading of the announced length, and the names
// of TXT files that must not overwrite one another.

#include <QtTest>

#include <cstring>

#include "pushreceiver.h"

namespace {

// Marker added to Run::shown whenever an action reports pingOk, so that a ping reply lands in the
// same ordered list as the instrument texts and its position can be compared.
const QString kPing = QStringLiteral("<ping ok>");

// Result of feeding a whole message sequence: each field gathers one kind of PushActions output
// over all messages, in arrival order.
struct Run {
    QStringList shown;            // instrument texts and kPing, in order
    QList<QByteArray> series;     // completed files
    QList<QByteArray> log;
    // The announced length of each refused announcement, as reported in refusedLen.
    QList<qint64> refused;
    // Counts the messages whose action set answer; sequences() requires this to equal the number
    // of messages fed.
    int answers = 0;
};

// Passes each message to krv::receivePushed in order, with the same state s each time, so every
// message sees the transitions the earlier ones made. The actions are folded into one Run. When a
// single action carries both shown text and pingOk, the text is recorded before kPing.
Run feedAll(krv::PushReceiverState &s, const QList<QByteArray> &messages)
{
    Run r;
    for (const QByteArray &m : messages) {
        const krv::PushActions a = krv::receivePushed(s, m);
        if (a.answer)
            ++r.answers;
        if (!a.shown.isEmpty())
            r.shown << a.shown;
        if (a.pingOk)
            r.shown << kPing;
        if (a.seriesComplete)
            r.series << a.series;
        if (a.refused)
            r.refused << a.refusedLen;
        // Log lines are appended in message order, so logLines() can compare the whole sequence at
        // once.
        r.log += a.log;
    }
    return r;
}

} // namespace

class TestPushReceiver : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a start state, the messages as they arrive, the state expected afterwards,
    // and the expected shown texts, completed files and refused lengths. In the rows a file is
    // completed by the message after its announced bytes have arrived, and that message is not
    // part of the file. For example, "serie len=10" then "abcdef" (6) and "ghij" (4) reach 10, and
    // "end" completes "abcdefghij".
    void sequences_data()
    {
        QTest::addColumn<int>("startState");
        QTest::addColumn<QList<QByteArray>>("messages");
        QTest::addColumn<int>("endState");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<QByteArray>>("series");
        QTest::addColumn<QList<qint64>>("refused");
        using L = QList<QByteArray>;
        using S = QStringList;
        using R = QList<qint64>;

        // In state 1 a greeting text is shown and keeps the state, while "ping.." or a bare "..."
        // is shown as kPing and moves the state to 2.
        QTest::newRow("greeting then ping")
            << 1 << L{"KRV-2 hello", "ping.."} << 2 << S{"KRV-2 hello", kPing} << L{} << R{};
        QTest::newRow("ping alone is enough") << 1 << L{"..."} << 2 << S{kPing} << L{} << R{};
        // "hello" is neither shown nor a ping, so the state stays 1. "KRV.." counts as a greeting
        // and not a ping, even though it contains dots.
        QTest::newRow("greeting waits for its ping")
            << 1 << L{"KRV", "hello", "KRV again"} << 1 << S{"KRV", "KRV again"} << L{} << R{};
        QTest::newRow("greeting with dots is a greeting") << 1 << L{"KRV.."} << 1 << S{"KRV.."} << L{} << R{};
        // In state 0 nothing is shown, completed or refused, whatever arrives. The messages only
        // produce log lines.
        QTest::newRow("no client: only logged")
            << 0 << L{"KRV", "..", "serie len=3", "abc", "x"} << 0 << S{} << L{} << R{};
        QTest::newRow("10 bytes as 6 and 4, then one more")
            << 2 << L{"serie len=10", "abcdef", "ghij", "end"} << 2 << S{"serie len=10"} << L{"abcdefghij"} << R{};
        // The announced length is not a cap: all 8 bytes of the longer message are kept, and "x"
        // then completes the file.
        QTest::newRow("more bytes than announced")
            << 2 << L{"serie len=4", "abcdefgh", "x"} << 2 << S{"serie len=4"} << L{"abcdefgh"} << R{};
        // Once a length is announced, the incoming bytes are data even when they look like an
        // announcement or a greeting. The 14 bytes of "serie len=99.." fill the file, and "KRV"
        // completes it.
        QTest::newRow("markers inside the file are data")
            << 2 << L{"serie len=14", "serie len=99..", "KRV"} << 2 << S{"serie len=14"} << L{"serie len=99.."} << R{};
        QTest::newRow("announced 0: the next message completes an empty file")
            << 2 << L{"serie len=0", "end"} << 2 << S{"serie len=0"} << L{""} << R{};
        // The second announcement uses ':' as separator, and each "." completes the file before
        // it.
        QTest::newRow("two series back to back")
            << 2 << L{"serie len=3", "abc", ".", "serie len:2", "de", "."} << 2 << S{"serie len=3", "serie len:2"}
            << L{"abc", "de"} << R{};
        // When the announced bytes have not all arrived, the row ends in state 3 with nothing
        // completed.
        QTest::newRow("file still open") << 2 << L{"serie len=5", "abc"} << 3 << S{"serie len=5"} << L{} << R{};
        // In state 2 a greeting, a ping and a capitalised "Serie" are all ignored for display.
        QTest::newRow("other messages while ready") << 2 << L{"KRV", "..", "Serie len=3"} << 2 << S{} << L{} << R{};
        QTest::newRow("negative length refused")
            << 2 << L{"serie len=-5", "x"} << 2 << S{} << L{} << R{-5};
        // The accepted maximum is 1048576 bytes: one more is refused, and the state stays 2.
        QTest::newRow("one past the bound refused")
            << 2 << L{"serie len=1048577"} << 2 << S{} << L{} << R{1048577};
        QTest::newRow("the bound itself accepted")
            << 2 << L{"serie len=1048576"} << 3 << S{"serie len=1048576"} << L{} << R{};
        // A length too large for any integer is reported as the saturated qint64 maximum,
        // following announcedLength's rows.
        QTest::newRow("beyond every integer refused")
            << 2 << L{"serie len=99999999999999999999999"} << 2 << S{} << L{} << R{std::numeric_limits<qint64>::max()};
        // A refusal leaves the receiver ready, so the next valid announcement is taken up
        // normally.
        QTest::newRow("refused, then the next announcement works")
            << 2 << L{"serie len=2000000", "serie len=2", "ab", "."} << 2 << S{"serie len=2"} << L{"ab"}
            << R{2000000};
    }

    void sequences()
    {
        QFETCH(int, startState);
        QFETCH(QList<QByteArray>, messages);
        QFETCH(int, endState);
        QFETCH(QStringList, shown);
        QFETCH(QList<QByteArray>, series);
        QFETCH(QList<qint64>, refused);

        krv::PushReceiverState s;
        // The state is set directly, so a row can start in the middle of a conversation without
        // replaying the messages that lead there.
        s.state = startState;
        const Run r = feedAll(s, messages);
        QCOMPARE(s.state, endState);
        QCOMPARE(r.shown, shown);
        QCOMPARE(r.series, series);
        QCOMPARE(r.refused, refused);
        // Every message is answered, in every state.
        QCOMPARE(r.answers, messages.size());
        // A refused announcement keeps nothing.
        if (!refused.isEmpty() && endState == krv::PUSH_READY)
            QVERIFY(s.file.isEmpty());
    }

    // A default-constructed state logs "Client wait.." for a greeting. After that, the full log of
    // a 10-byte transfer is checked line by line, including the size of the completing "end"
    // message (3).
    void logLines()
    {
        krv::PushReceiverState s;
        QCOMPARE(feedAll(s, {"KRV"}).log, QList<QByteArray>{"Client wait.."});
        s.state = krv::PUSH_CONNECTED;
        const Run r = feedAll(s, {"KRV", "..", "serie len=10", "abcdef", "ghij", "end"});
        QCOMPARE(r.log, (QList<QByteArray>{"Server recv KRV..", "Server recv ping..", "Server recv Serie..",
                                           "file len 10", "Client recv File size 6", "Client recv File size 4",
                                           "Client recv File size 3", "Client recv File complete len 10"}));
    }

    // "serie" with no len field still starts a file: the next message, "cd", completes it empty,
    // and fileLen keeps the 2 from the earlier announcement.
    void announcementWithoutLengthKeepsTheLastOne()
    {
        krv::PushReceiverState s;
        s.state = krv::PUSH_READY;
        const Run r = feedAll(s, {"serie len=2", "ab", ".", "serie", "cd", "."});
        QCOMPARE(r.series, (QList<QByteArray>{"ab", ""}));
        QCOMPARE(s.fileLen, 2);
    }

    // The rows show the parse: find the first "len", skip exactly one separator character, skip
    // blanks, accept an optional sign, then read digits up to the first non-digit. Thus "len==5"
    // gives 0, because the second '=' is where digits must start, and "length=50" gives 0, because
    // 'g' is skipped and "th" follows.
    void announcedLength_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<qint64>("length");
        QTest::newRow("equals") << QByteArray("serie len=1234") << qint64(1234);
        QTest::newRow("colon") << QByteArray("serie len:1234") << qint64(1234);
        QTest::newRow("any separator") << QByteArray("len#77") << qint64(77);
        QTest::newRow("blanks first") << QByteArray("len= \t 42") << qint64(42);
        QTest::newRow("plus") << QByteArray("len=+42") << qint64(42);
        QTest::newRow("minus") << QByteArray("len=-42") << qint64(-42);
        QTest::newRow("stops at a non-digit") << QByteArray("len=12ab34") << qint64(12);
        // The explicit size of 9 keeps the zero byte and "34" inside the array, so the row checks
        // that parsing stops at the zero byte.
        QTest::newRow("stops at a zero byte") << QByteArray("len=12\0" "34", 9) << qint64(12);
        QTest::newRow("no digits") << QByteArray("len=abc") << qint64(0);
        QTest::newRow("sign alone") << QByteArray("len=- 5") << qint64(0);
        QTest::newRow("nothing after") << QByteArray("serie len") << qint64(0);
        QTest::newRow("separator only") << QByteArray("serie len=") << qint64(0);
        QTest::newRow("second character after len is skipped") << QByteArray("len==5") << qint64(0);
        QTest::newRow("first len counts") << QByteArray("len=7 len=9") << qint64(7);
        QTest::newRow("length word") << QByteArray("length=50") << qint64(0);
        QTest::newRow("no len") << QByteArray("serie 50") << qint64(0);
        QTest::newRow("saturates") << QByteArray("len=123456789012345678901234567890") << std::numeric_limits<qint64>::max();
        // Negative overflow saturates to minus the maximum, not to the qint64 minimum.
        QTest::newRow("saturates negative") << QByteArray("len=-123456789012345678901234567890")
                                            << -std::numeric_limits<qint64>::max();
    }

    void announcedLength()
    {
        QFETCH(QByteArray, message);
        QFETCH(qint64, length);
        QCOMPARE(krv::announcedLength(message), length);
    }

    // The expected wire bytes are compared whole. With an 8-character address the header length
    // reads "000016", which is twice the address size.
    void remoteRequest_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("no address") << QByteArray() << QByteArray("\x15\x01\x01" "000000");
        QTest::newRow("address") << QByteArray("10.1.2.3")
                                 << QByteArray("\x15\x01\x01" "000016"
                                               "\x13\x11\x13\x10\x12\x1e\x13\x11\x12\x1e\x13\x12\x12\x1e\x13\x13");
    }

    void remoteRequest()
    {
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, wire);
        // Both the header length and the payload are filled with stale content first, so the test
        // checks that buildRemoteRequest overwrites them: frameBytes must match exactly.
        ipheader_t h{};
        std::memcpy(h.len, "001023", 6);  // left by an earlier data frame
        char payload[krv::kPayloadBufSize] = "stale";
        const int n = krv::buildRemoteRequest(address, h, payload);
        QCOMPARE(n, 2 * address.size());
        QCOMPARE(krv::frameBytes(h, payload), wire);
    }

    // The counter "-n" goes before the last dot of the file name. n of 1 leaves the path
    // unchanged, dots in folder names (after '/' or '\') are ignored, and a name that starts with
    // its only dot gets the counter at the end.
    void numberedPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first keeps its name") << "/d/vaskKRV_Series_2024-Job.txt" << 1 << "/d/vaskKRV_Series_2024-Job.txt";
        QTest::newRow("counter before the suffix") << "/d/vaskKRV_Series_2024-Job.txt" << 2 << "/d/vaskKRV_Series_2024-Job-2.txt";
        QTest::newRow("only the last dot") << "/d/a.b.txt" << 12 << "/d/a.b-12.txt";
        QTest::newRow("dot in a folder only") << "/d.e/name" << 3 << "/d.e/name-3";
        QTest::newRow("backslash folder") << "C:\\d.e\\name" << 3 << "C:\\d.e\\name-3";
        QTest::newRow("hidden name") << "/d/.txt" << 2 << "/d/.txt-2";
    }

    void numberedPath()
    {
        QFETCH(QString, path);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(krv::numberedPath(path, n), expected);
    }
};

// No QApplication is created, because the tests need no event loop.
QTEST_APPLESS_MAIN(TestPushReceiver)
#include "tst_pushreceiver.moc"
