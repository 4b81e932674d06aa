// Access keys of captions that share the Alt key: one per caption, none
// twice, those a caption brings kept.
#include <QTest>

#include "accesskeys.h"

class TestAccessKeys : public QObject
{
    Q_OBJECT

private slots:
    // Captions take letters in list order, compared without case. The second "Hilfe" gets i
    // because the first took H, and "Status" gets t because "Serie" took S.
    void keys_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("menu bar and tabs, German")
            << QStringList{"Datei", "Hilfe", "Konfiguration", "Serie", "Status", "Hilfe"}
            << QStringList{"&Datei", "&Hilfe", "&Konfiguration", "&Serie", "S&tatus", "H&ilfe"};
        QTest::newRow("taken letters in either case")
            << QStringList{"File", "Help", "Configuration", "Series", "Status", "Help"}
            << QStringList{"&File", "&Help", "&Configuration", "&Series", "S&tatus", "H&elp"};
        QTest::newRow("digits and blanks are passed over")
            << QStringList{"1 zuletzt geöffnete Datei", "Öffnen", "Beenden"}
            << QStringList{"1 &zuletzt geöffnete Datei", "&Öffnen", "&Beenden"};
        // A key the caption brings is reserved before the others are handed out, so "Datei",
        // though earlier in the list, takes a.
        QTest::newRow("a key of its own is kept and taken")
            << QStringList{"Datei", "&Drucken"} << QStringList{"D&atei", "&Drucken"};
        QTest::newRow("a literal ampersand is no key")
            << QStringList{"Q&&A"} << QStringList{"&Q&&A"};
        // The third "ab" finds a and b both taken and stays unmarked.
        QTest::newRow("every letter taken") << QStringList{"ab", "ba", "ab"} << QStringList{"&ab", "&ba", "ab"};
    }
    // Each marked caption must also read like its caption once the marks are stripped, so marking
    // never changes the shown text.
    void keys()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, marked);
        QCOMPARE(krv::withAccessKeys(captions), marked);
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(krv::withoutAccessKey(marked.at(i)), krv::withoutAccessKey(captions.at(i)));
    }

    // A doubled ampersand reads as one, and a trailing ampersand, with nothing after it to mark,
    // stays.
    void readAsShown()
    {
        QCOMPARE(krv::withoutAccessKey(QStringLiteral("S&tatus")), QStringLiteral("Status"));
        QCOMPARE(krv::withoutAccessKey(QStringLiteral("Q&&A")), QStringLiteral("Q&A"));
        QCOMPARE(krv::withoutAccessKey(QStringLiteral("Ende&")), QStringLiteral("Ende&"));
    }
};

QTEST_APPLESS_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
