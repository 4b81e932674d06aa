// How the pace of an instrument's replies is judged: which replies count,
// and when they leave room for work while the next one is on its way.
#include <QtTest>
#include <limits>

#include "replypace.h"

class TestReplyPace : public QObject
{
    Q_OBJECT

private slots:
    void leavesRoom_data()
    {
        // steps: o = a request goes out, i = a reply comes in, r = a new
        // transfer. Room 0: any counted reply leaves it; room "never": none.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("roomNever");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("nothing yet") << "" << false << false;
        QTest::newRow("the first reply is not counted") << "oi" << false << false;
        QTest::newRow("the second reply is") << "oioi" << false << true;
        QTest::newRow("a reply with no request out is no reply") << "oiioi" << false << true;
        QTest::newRow("only a reply with a request out counts") << "oii" << false << false;
        QTest::newRow("a request still out counts nothing") << "oio" << false << false;
        QTest::newRow("a new transfer knows nothing") << "oioir" << false << false;
        QTest::newRow("a new transfer starts counting again") << "oioiroi" << false << false;
        QTest::newRow("replies quicker than the room") << "oioioi" << true << false;
    }
    void leavesRoom()
    {
        QFETCH(QString, steps);
        QFETCH(bool, roomNever);
        QFETCH(bool, leaves);
        krv::ReplyPace pace(roomNever ? std::numeric_limits<qint64>::max() : 0);
        for (const QChar step : steps) {
            if (step == u'o')
                pace.requestOut();
            else if (step == u'i')
                pace.replyIn();
            else
                pace.reset();
        }
        QCOMPARE(pace.leavesRoom(), leaves);
    }
};

QTEST_APPLESS_MAIN(TestReplyPace)
#include "tst_replypace.moc"
