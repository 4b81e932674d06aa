// The throttled log of connections refused on the push port.
#include <QTest>

#include "strangerlog.h"

class TestStrangerLog : public QObject
{
    Q_OBJECT

private slots:
    // 1,000 connections from one address, spaced evenly over the span:
    // the lines written and the counts they carry.
    void flood_data()
    {
        QTest::addColumn<qint64>("spacingMs");
        QTest::addColumn<QList<int>>("counts");
        // All within a minute: the first line only; the rest wait.
        QTest::newRow("burst") << qint64(1) << QList<int>{1};
        // 1,000 over 99.9 s: a line at 0 s and at 60 s (connection 601).
        QTest::newRow("one every 100 ms") << qint64(100) << QList<int>{1, 600};
        // One a second: a line every 60 connections.
        QList<int> everySecond{1};
        for (int i = 0; i < 16; ++i)
            everySecond << 60;
        QTest::newRow("one a second") << qint64(1000) << everySecond;
        // Slower than one a minute: every connection is told.
        QTest::newRow("one every 61 s") << qint64(61000) << QList<int>(1000, 1);
    }
    void flood()
    {
        QFETCH(qint64, spacingMs);
        krv::StrangerLog log;
        QList<int> counts;
        int lines = 0;
        qint64 lastLine = -krv::StrangerLog::kIntervalMs;
        for (int i = 0; i < 1000; ++i) {
            const qint64 now = 5000 + i * spacingMs;
            const krv::StrangerLog::Verdict v = log.refused(QStringLiteral("10.0.0.66"), now);
            if (v.logNow) {
                QVERIFY(now - lastLine >= krv::StrangerLog::kIntervalMs);
                lastLine = now;
                counts << v.count;
                ++lines;
            } else {
                QCOMPARE(v.count, 0);
            }
        }
        QTEST(counts, "counts");
    }

    void addressesAreCountedApart()
    {
        krv::StrangerLog log;
        QVERIFY(log.refused("10.0.0.1", 0).logNow);
        QVERIFY(log.refused("10.0.0.2", 10).logNow);
        QVERIFY(!log.refused("10.0.0.1", 20).logNow);
        QVERIFY(!log.refused("10.0.0.1", 30).logNow);
        QVERIFY(!log.refused("10.0.0.2", 40).logNow);
        const krv::StrangerLog::Verdict a = log.refused("10.0.0.1", 60000);
        QVERIFY(a.logNow);
        QCOMPARE(a.count, 3);
        QVERIFY(!log.refused("10.0.0.2", 60000).logNow);   // its minute ends at 60010
        QCOMPARE(log.refused("10.0.0.2", 60010).count, 3);
        // A clock going back is no minute passing.
        QVERIFY(!log.refused("10.0.0.1", 100).logNow);
    }

    // A flood from ever new addresses keeps the memory bounded and still
    // tells each new address at once.
    void manyAddresses()
    {
        krv::StrangerLog log;
        for (int i = 0; i < 5000; ++i) {
            const QString a = QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg((i / 256) % 256).arg(i % 256);
            QVERIFY(log.refused(a, qint64(i) * 10).logNow);
            QVERIFY(log.addressCount() <= krv::StrangerLog::kMaxAddresses);
        }
    }
};

QTEST_GUILESS_MAIN(TestStrangerLog)
#include "tst_strangerlog.moc"
