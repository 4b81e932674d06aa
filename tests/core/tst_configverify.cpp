// Reading a configuration back after an upload: which fields differ, under
// which captions, and how many of them are told.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

#include "configverify.h"

namespace {

// Reads the full configuration from the test data folder. An unreadable file gives an empty array,
// which differences_data checks before building any row.
QByteArray sentDocument()
{
    QFile f(QStringLiteral(KRV_TESTDATA "/config/full.jsn"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sent document as the instrument might give it back: reformatted, with
// change applied.
QByteArray readBack(const std::function<void(QJsonObject &)> &change)
{
    // The document is parsed, changed and then written back compactly. Every row built here
    // therefore differs from the file in layout, even when change does nothing.
    QJsonObject o = QJsonDocument::fromJson(sentDocument()).object();
    change(o);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void setTemplate(QJsonObject &o, int index, const QString &key, const QJsonValue &value)
{
    // QJsonArray and QJsonObject hold values, so the template is changed in a copy and the copy is
    // written back at each level. Inserting into t alone would leave o as it was.
    QJsonArray templ = o.value("templ").toArray();
    QJsonObject t = templ[index].toObject();
    t.insert(key, value);
    templ[index] = t;
    o.insert("templ", templ);
}

} // namespace

class TestConfigVerify : public QObject
{
    Q_OBJECT

private slots:
    void differences_data()
    {
        // Guards every row below: with no sent document, each comparison would run on empty input.
        QVERIFY(!sentDocument().isEmpty());
        QTest::addColumn<QByteArray>("back");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same text") << sentDocument() << QStringList();
        // Only the layout differs here, so an empty list shows that the comparison goes by parsed
        // values, not by text.
        QTest::newRow("same values, other layout") << readBack([](QJsonObject &) {}) << QStringList();
        QTest::newRow("pressure and operator") << readBack([](QJsonObject &o) {
            o.insert("pressP", 4100);
            o.insert("u0name", "Zoe");
        }) << QStringList{"Pressdruck", "Bediener Nr. 1"};
        // The keys are inserted in one order but expected in another, because captions follow the
        // sent document, not the order of the changes. Indexed names count from one, so u1name
        // reads as operator 2 and l2glue as tape 3.
        QTest::newRow("in document order") << readBack([](QJsonObject &o) {
            o.insert("u1name", "X");
            o.insert("language", 3);
            o.insert("l2glue", "tesa 1");
            o.insert("actT", 0);
        }) << QStringList{"Sprache", "akt. Vorlage", "Bediener Nr. 2", "Klebeband Nr. 3"};
        // A change inside a template is captioned with the template's number, counted from one,
        // ahead of the member's caption.
        QTest::newRow("template member") << readBack([](QJsonObject &o) { setTemplate(o, 2, "pressP", 100); })
                                         << QStringList{"Vorlage Nr. 3: Pressdruck"};
        QTest::newRow("template name and grade") << readBack([](QJsonObject &o) {
            setTemplate(o, 0, "name", "Neu");
            setTemplate(o, 0, "sorte", "GD3");
        }) << QStringList{"Vorlage Nr. 1: Vorlagenname", "Vorlage Nr. 1: Sorte"};
        // None of these members yields a caption, and neither does a template's user. This holds
        // even for the array mb, which is added whole.
        QTest::newRow("fields the instrument keeps") << readBack([](QJsonObject &o) {
            o.insert("crc", 48879);
            o.insert("ledOn", 1);
            o.insert("nbtem", 8);
            o.insert("mb", QJsonArray{QJsonObject{{"mPotE", "1.5"}, {"din", 3}, {"dinmax", 9}}});
            setTemplate(o, 1, "user", 7);
            o.insert("serial", "KRV-0001");
        }) << QStringList();
        // The sent offset shows as 1.0 under changes below, so the text "1" is taken as the same
        // number, while "2,0" counts as a change.
        QTest::newRow("offset written as a whole number") << readBack([](QJsonObject &o) { o.insert("timeO", "1"); })
                                                          << QStringList();
        QTest::newRow("offset changed") << readBack([](QJsonObject &o) { o.insert("timeO", "2,0"); })
                                        << QStringList{"Zeit Offset / Zone"};
        // This row, the next one and the check-box row under changes show that bit 0 of wcS goes
        // with caption 1 and bit 1 with caption 2. A value of 3 keeps bit 0 as sent and only adds
        // bit 1.
        QTest::newRow("second wild-card switched on") << readBack([](QJsonObject &o) { o.insert("wcS", 3); })
                                                      << QStringList{"Zusatzbezeichnung 2"};
        // The switch and the name belong under one caption, which is told once.
        QTest::newRow("wild-card switch and name, told once") << readBack([](QJsonObject &o) {
            o.insert("wcS", 0);
            o.insert("wcN1", "Los");
        }) << QStringList{"Zusatzbezeichnung 1"};
        // A member removed from the read-back counts as a difference.
        QTest::newRow("member missing") << readBack([](QJsonObject &o) { o.remove("ipGw"); })
                                        << QStringList{"IP Gateway"};
        // Renaming the key only in letter case is no difference, so keys are matched regardless of
        // case.
        QTest::newRow("name in other letter case") << readBack([](QJsonObject &o) {
            o.insert("BRIGHT", o.take("bright"));
        }) << QStringList();
        // The same number sent back as a string is reported, so the value's JSON type is compared
        // too.
        QTest::newRow("number given as text") << readBack([](QJsonObject &o) { o.insert("bright", "70"); })
                                              << QStringList{"LCD Helligkeit"};
        // A key that has no caption is told by its own name.
        QTest::newRow("version tag") << readBack([](QJsonObject &o) { o.insert("settings", "KRV2024"); })
                                     << QStringList{"settings"};
        // Dropping the last template reports every compared member of template 6 in turn; user is
        // not among them.
        QTest::newRow("last template missing") << readBack([](QJsonObject &o) {
            QJsonArray templ = o.value("templ").toArray();
            templ.removeLast();
            o.insert("templ", templ);
        }) << QStringList{"Vorlage Nr. 6: Vorlagenname", "Vorlage Nr. 6: Bezeichnung 1", "Vorlage Nr. 6: Bezeichnung 2",
                          "Vorlage Nr. 6: Sorte", "Vorlage Nr. 6: Messg. pro Serie", "Vorlage Nr. 6: Presszeit",
                          "Vorlage Nr. 6: Pressdruck", "Vorlage Nr. 6: Klebeband", "Vorlage Nr. 6: Messbereich",
                          "Vorlage Nr. 6: Ausrichtung"};
    }
    void differences()
    {
        QFETCH(QByteArray, back);
        // Preset so that the test sees a successful comparison clear the error rather than leave
        // it untouched.
        QString error = QStringLiteral("stale");
        QTEST(krv::configDifferences(sentDocument(), back, &error), "expected");
        QVERIFY(error.isEmpty());
    }

    void notADocument_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("back");
        // A document cut after 200 bytes no longer parses. Each row must give no captions and a
        // non-empty error.
        QTest::newRow("sent is cut") << sentDocument().left(200) << sentDocument();
        QTest::newRow("read-back empty") << sentDocument() << QByteArray();
        QTest::newRow("read-back an array") << sentDocument() << QByteArray("[1, 2]");
    }
    void notADocument()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, back);
        QString error;
        QVERIFY(krv::configDifferences(sent, back, &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    // The captions are the form's source texts, so the window can look
    // them up in its catalogue.
    void captionsTranslate()
    {
        // Changes the fifth template and operator 8 at once, to check both the key and the split
        // between fixed text and number.
        const QByteArray back = readBack([](QJsonObject &o) {
            setTemplate(o, 4, "md", 2);
            o.insert("u7name", "Y");
        });
        // Template members are keyed as templ[i].member with i counted from zero, while their
        // captions count from one.
        const QList<krv::ConfigDifference> d = krv::compareConfigDocuments(sentDocument(), back);
        QCOMPARE(d.size(), 2);
        // u7name comes first although it sorts after templ, so the order is that of the sent file.
        QCOMPARE(d[0].key, QStringLiteral("u7name"));
        QCOMPARE(d[1].key, QStringLiteral("templ[4].md"));
        // Marks each part that goes through the catalogue. As the expected texts show, numbers and
        // separators stay outside the marks.
        const auto mark = [](const char *s) { return QStringLiteral("<%1>").arg(QString::fromUtf8(s)); };
        QCOMPARE(d[0].text(mark), QStringLiteral("<Bediener Nr.> 8"));
        QCOMPARE(d[1].text(mark), QStringLiteral("<Vorlage Nr.> 5: <Ausrichtung>"));
    }

    // Before a send: what the instrument holds (old) against what goes out
    // (new), each value as the tab shows it, in the order of the document
    // sent (here reformatted, so its members are sorted by name).
    void changes_data()
    {
        QTest::addColumn<QByteArray>("instrument");
        QTest::addColumn<QByteArray>("toSend");
        QTest::addColumn<QStringList>("expected");
        const QByteArray held = sentDocument();
        QTest::newRow("nothing changed") << held << readBack([](QJsonObject &) {}) << QStringList();
        // The pressure unit of the document sent applies to both sides.
        QTest::newRow("pressure in another unit") << held << readBack([](QJsonObject &o) {
            o.insert("unitP", 1);
            o.insert("pressP", 3000);
        }) << QStringList{"Pressdruck: 129 → 93 [psi]", "Einheit Druck: [bar] → [psi]"};
        // Stored values are thousandths: pressP 3900 shows as 3.9 bar and pressT 7000 as 7 s, and
        // the instrument's values show as 4.0 and 5.
        QTest::newRow("pressure in bar, time in seconds") << held << readBack([](QJsonObject &o) {
            o.insert("pressT", 7000);
            o.insert("pressP", 3900);
        }) << QStringList{"Pressdruck: 4.0 → 3.9 [bar]", "Presszeit: 5 → 7 s"};
        // The caption carries the template's name from the sent document, "Wellpappe", even on the
        // line that shows the old name.
        QTest::newRow("template renamed") << held << readBack([](QJsonObject &o) {
            setTemplate(o, 2, "name", "Wellpappe");
            setTemplate(o, 2, "pressP", 5500);
        }) << QStringList{"Vorlage Nr. 3 \"Wellpappe\": Vorlagenname: \"Karton\" → \"Wellpappe\"",
                          "Vorlage Nr. 3 \"Wellpappe\": Pressdruck: 6.0 → 5.5 [bar]"};
        // A member that is empty on the instrument shows as "". Lines come sorted by key, so
        // l3glue comes before u4name.
        QTest::newRow("operator and tape added") << held << readBack([](QJsonObject &o) {
            o.insert("u4name", "Ada");
            o.insert("l3glue", "tesa 7475");
        }) << QStringList{"Klebeband Nr. 4: \"\" → \"tesa 7475\"", "Bediener Nr. 5: \"\" → \"Ada\""};
        QTest::newRow("check box and offset") << held << readBack([](QJsonObject &o) {
            o.insert("wcS", 2);
            o.insert("timeO", "-3.5");
        }) << QStringList{"Zeit Offset / Zone: 1.0 → -3.5", "Zusatzbezeichnung 1: ☑ → ☐", "Zusatzbezeichnung 2: ☐ → ☑"};
        // Here the instrument's side lacks the member outright, which shows as – rather than "".
        QTest::newRow("member the instrument lacks") << readBack([](QJsonObject &o) { o.remove("ipGw"); }) << held
                                                     << QStringList{"IP Gateway: – → \"192.168.1.1\""};
        QTest::newRow("members the instrument keeps") << held << readBack([](QJsonObject &o) {
            o.insert("crc", 4711);
            o.insert("nbtem", 7);
            setTemplate(o, 0, "user", 5);
        }) << QStringList();
    }
    void changes()
    {
        QFETCH(QByteArray, instrument);
        QFETCH(QByteArray, toSend);
        // Preset as in differences, so a successful call must clear it.
        QString error = QStringLiteral("stale");
        QTEST(krv::configChangeTexts(krv::configChanges(instrument, toSend, &error)), "expected");
        QVERIFY(error.isEmpty());
    }

    void changesOfNoDocument()
    {
        QString error;
        // The message names the instrument's side, which is the first argument.
        QVERIFY(krv::configChanges(QByteArray("no JSON"), sentDocument(), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("instrument's configuration is no JSON object"));
        // Called without an error pointer.
        const QList<krv::ConfigChange> c = krv::configChanges(sentDocument(), readBack([](QJsonObject &o) {
            setTemplate(o, 1, "md", 0);
        }));
        QCOMPARE(c.size(), 1);
        const auto mark = [](const char *s) { return QStringLiteral("<%1>").arg(QString::fromUtf8(s)); };
        // The raw md value is shown, 1 → 0, with no label of its own.
        QCOMPARE(c[0].text(mark), QStringLiteral("<Vorlage Nr.> 2 \"Papier 80 g\": <Ausrichtung>: 1 → 0"));
    }

    void joined_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("joined");
        // Up to five texts are joined with ", ". A sixth or later text is replaced by one trailing
        // ellipsis.
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{"Sprache"} << "Sprache";
        QTest::newRow("five") << QStringList{"a", "b", "c", "d", "e"} << "a, b, c, d, e";
        QTest::newRow("six") << QStringList{"a", "b", "c", "d", "e", "f"} << QString::fromUtf8("a, b, c, d, e, …");
    }
    void joined()
    {
        QFETCH(QStringList, texts);
        QTEST(krv::joinDifferences(texts), "joined");
    }
};

QTEST_GUILESS_MAIN(TestConfigVerify)
#include "tst_configverify.moc"
