// The recent-files list: order, limits, dropped entries and the exact
// signals each change emits, plus its menu and its stored layout.

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "krvtestenv.h"
#include "recentfilemenu.h"
#include "recentfiles.h"

class TestRecentFiles : public QObject
{
    Q_OBJECT

private:
    // One temporary folder holds the files of every test in this class; sequences() empties and
    // recreates it after each row, so a name used in one row does not already exist on disk in the
    // next.
    QTemporaryDir m_dir;

    // Returns the path of a file with that name in m_dir, creating it with one byte only when
    // absent, so the list sees an existing, readable file.
    QString file(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        // An existing file is left as it is, so asking for the same name twice, as in "add a"
        // after "a" was added before, gives the same file untouched.
        if (!QFile::exists(path)) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        return path;
    }

    // Records the signals in the order they come.
    static QStringList *record(RecentFiles &list)
    {
        // The log lives on the heap and is deleted when the list is destroyed; the caller reads it
        // through the returned pointer while the list lives and never deletes it.
        auto *log = new QStringList;
        // The list is the context object of both connections, so these lambdas are dropped with
        // the list and cannot touch the log after it is deleted.
        QObject::connect(&list, &RecentFiles::changed, &list, [log]() { log->append("changed"); });
        QObject::connect(&list, &RecentFiles::countChanged, &list,
                         [log](int n) { log->append(QStringLiteral("count:%1").arg(n)); });
        QObject::connect(&list, &QObject::destroyed, [log]() { delete log; });
        return log;
    }

private slots:
    void sequences_data()
    {
        QTest::addColumn<QStringList>("before");   // files added, oldest first, before recording
        QTest::addColumn<QString>("step");         // what happens then
        QTest::addColumn<QStringList>("expected"); // list afterwards, names only
        // The expected signal order: "changed" for each change to the entries, "count:n" whenever
        // countChanged fires with n.
        QTest::addColumn<QStringList>("emitted");

        QTest::newRow("first file") << QStringList{} << "add a" << QStringList{"a"}
                                    << QStringList{"changed", "count:1"};
        // Added oldest first, a b c is held as c b a; adding a again brings it to the front,
        // giving a c b, and the count stays 3, so only "changed" is seen.
        QTest::newRow("re-add moves to front, count unchanged")
            << QStringList{"a", "b", "c"} << "add a" << QStringList{"a", "c", "b"} << QStringList{"changed"};
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("f%1").arg(i);
        // With ten entries, adding f10 drops f0, the oldest, leaving f10 then f9 down to f1; the
        // count stays 10, so no "count:" entry is expected.
        QStringList afterEleventh{"f10"};
        for (int i = 9; i >= 1; --i)
            afterEleventh << QStringLiteral("f%1").arg(i);
        QTest::newRow("eleventh drops the oldest")
            << ten << "add f10" << afterEleventh << QStringList{"changed", "changed"};
        // The list c b a loses b on disk; adding d gives d c a, with two "changed" and no count
        // signal, since the count is 3 before and after.
        QTest::newRow("unreadable entry dropped on add")
            << QStringList{"a", "b", "c"} << "delete b; add d" << QStringList{"d", "c", "a"}
            << QStringList{"changed", "changed"};
        // The path is built without file(), so the file never exists; the list stays as it was and
        // nothing is emitted.
        QTest::newRow("missing file is ignored") << QStringList{"a"} << "add-missing zz" << QStringList{"a"}
                                                 << QStringList{};
        // Clearing emits only "count:0", and nothing at all when the list is already empty.
        QTest::newRow("clear") << QStringList{"a", "b"} << "clear" << QStringList{} << QStringList{"count:0"};
        QTest::newRow("clear of empty list") << QStringList{} << "clear" << QStringList{} << QStringList{};
        // Files given together are added in order, so c, given last, ends first; this costs one
        // "changed" and one "count:3".
        QTest::newRow("several at once, last ends first")
            << QStringList{} << "addFiles a b c" << QStringList{"c", "b", "a"}
            << QStringList{"changed", "count:3"};
        QTest::newRow("remove by name") << QStringList{"a", "b"} << "remove a" << QStringList{"b"}
                                        << QStringList{"changed"};
    }

    void sequences()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, emitted);

        RecentFiles list;
        for (const QString &name : before)
            list.addFile(file(name));
        QStringList *log = record(list);

        // Splitting on runs of spaces and semicolons turns "delete b; add d" into delete, b, add,
        // d.
        const QStringList words = step.split(QRegularExpression("[ ;]+"), Qt::SkipEmptyParts);
        for (int i = 0; i < words.size(); ++i) {
            const QString &w = words.at(i);
            // Each command word takes the next word as its argument by advancing i.
            if (w == "add")
                list.addFile(file(words.at(++i)));
            else if (w == "add-missing")
                list.addFile(m_dir.filePath(words.at(++i)));
            else if (w == "delete")
                QFile::remove(m_dir.filePath(words.at(++i)));
            else if (w == "remove")
                list.removeFile(m_dir.filePath(words.at(++i)));
            else if (w == "clear")
                list.clear();
            else if (w == "addFiles") {
                QStringList names;
                // addFiles takes every word left in the step.
                while (i + 1 < words.size())
                    names << file(words.at(++i));
                list.addFiles(names);
            }
        }

        QStringList names;
        for (const QString &path : list.recentFiles())
            names << QFileInfo(path).fileName();
        QCOMPARE(names, expected);
        QCOMPARE(*log, emitted);
        QVERIFY(list.recentFiles().size() <= list.maxFiles());
        // each row starts from an empty folder
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void storedLayoutAndRestoreOrder()
    {
        const QString store = m_dir.filePath("store.ini");
        {
            RecentFiles list;
            // Added x2, x1, x0 in that order, the list holds x0, x1, x2, newest first.
            list.addFile(file("x2"));
            list.addFile(file("x1"));
            list.addFile(file("x0"));
            QSettings s(store, QSettings::IniFormat);
            list.saveSettings(s, "RecentFiles");
        }
        {
            QSettings s(store, QSettings::IniFormat);
            // The INI layout numbers array entries from 1: entry 1 is the newest, x0, and entry 3
            // the oldest, x2.
            QCOMPARE(s.value("RecentFiles/maxFiles").toLongLong(), 10);
            QCOMPARE(s.value("RecentFiles/fileNames/size").toInt(), 3);
            QCOMPARE(s.value("RecentFiles/fileNames/1/file").toString(), m_dir.filePath("x0"));
            QCOMPARE(s.value("RecentFiles/fileNames/3/file").toString(), m_dir.filePath("x2"));
        }
        // The first stored element vanished from disk: the others come back in order.
        QFile::remove(m_dir.filePath("x0"));
        RecentFiles restored;
        QStringList *log = record(restored);
        QSettings s(store, QSettings::IniFormat);
        // With x0 gone from disk, restoring keeps x1 and x2 in their stored order and emits a
        // single "changed".
        QVERIFY(restored.restoreFromSettings(s, "RecentFiles"));
        QCOMPARE(restored.recentFiles(), (QStringList{m_dir.filePath("x1"), m_dir.filePath("x2")}));
        QCOMPARE(*log, QStringList{"changed"});
    }

    void restoreKeepsMaximumAndDropsOlder()
    {
        const QString store = m_dir.filePath("max.ini");
        {
            QSettings s(store, QSettings::IniFormat);
            s.beginGroup("RecentFiles");
            // The stored maximum of 2 is below the three stored entries: restoring keeps that
            // maximum and the first two entries, m0 and m1.
            s.setValue("maxFiles", 2);
            s.beginWriteArray("fileNames", 3);
            for (int i = 0; i < 3; ++i) {
                s.setArrayIndex(i);
                s.setValue("file", file(QStringLiteral("m%1").arg(i)));
            }
            s.endArray();
            s.endGroup();
        }
        RecentFiles list;
        QSettings s(store, QSettings::IniFormat);
        list.restoreFromSettings(s, "RecentFiles");
        QCOMPARE(list.maxFiles(), 2);
        QCOMPARE(list.recentFiles(), (QStringList{m_dir.filePath("m0"), m_dir.filePath("m1")}));
    }

    // Whatever the store holds, the window starts and the list takes files.
    void storedLimitsCannotStopStartUp_data()
    {
        QTest::addColumn<qlonglong>("maxFiles");   // stored, or absent when 10
        QTest::addColumn<int>("storedSize");        // "fileNames/size" as stored
        QTest::addColumn<qlonglong>("expectedMax");
        // Stored maxima are brought into the range 1 to 100: -1 and 0 become 1, 2^40 becomes 100.
        QTest::newRow("maximum -1") << qlonglong(-1) << 2 << qlonglong(1);
        QTest::newRow("maximum 0") << qlonglong(0) << 2 << qlonglong(1);
        QTest::newRow("maximum 2^40") << (qlonglong(1) << 40) << 2 << qlonglong(100);
        QTest::newRow("array of two billion") << qlonglong(10) << 2000000000 << qlonglong(10);
    }

    void storedLimitsCannotStopStartUp()
    {
        QFETCH(qlonglong, maxFiles);
        QFETCH(int, storedSize);
        QFETCH(qlonglong, expectedMax);
        krvtest::IsolatedSettings env;
        const QString a = file("old_a.jsn");
        const QString b = file("old_b.jsn");
        {
            QSettings s;
            s.beginGroup("RecentFiles");
            s.setValue("maxFiles", maxFiles);
            s.beginWriteArray("fileNames", 2);
            s.setArrayIndex(0);
            s.setValue("file", a);
            s.setArrayIndex(1);
            s.setValue("file", b);
            s.endArray();
            // Overwrites the size written by endArray, so the stored count (up to two billion) no
            // longer matches the two entries present.
            s.setValue("fileNames/size", storedSize);
            s.endGroup();
            s.sync();
        }
        {
            MainWindow w(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
            QVERIFY(krvtest::waitForStartup(w));
            auto *list = w.findChild<RecentFiles *>();
            QVERIFY(list);
            QCOMPARE(list->maxFiles(), expectedMax);
            // The first stored entry, a, comes back at the front even when the maximum is 1.
            QCOMPARE(list->recentFiles().value(0), a);
            QVERIFY(list->recentFiles().size() <= expectedMax);
            const QString c = file("new_c.jsn");
            list->addFile(c);
            QCOMPARE(list->recentFiles().value(0), c);
            QVERIFY(list->recentFiles().size() <= expectedMax);
        }
        QSettings s;
        QCOMPARE(s.value("RecentFiles/maxFiles").toLongLong(), expectedMax);
        QCOMPARE(s.value("RecentFiles/fileNames/1/file").toString(), m_dir.filePath("new_c.jsn"));
    }

    void menuShowsEntriesAndOpensThem()
    {
        RecentFiles list;
        RecentFileMenu menu(nullptr, &list);
        // An empty list still shows one disabled-looking placeholder action rather than none.
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("<no recent files>"));

        list.addFile(file("one.jsn"));
        list.addFile(file("two.jsn"));
        QCOMPARE(menu.actions().size(), 2);
        // Entries are listed newest first, so two.jsn comes before one.jsn.
        QCOMPARE(menu.actions().at(0)->text(), m_dir.filePath("two.jsn"));

        QSignalSpy opened(&menu, &RecentFileMenu::fileOpened);
        // Triggering the second action opens the older file, one.jsn, and fileOpened carries its
        // full path.
        menu.actions().at(1)->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), m_dir.filePath("one.jsn"));
    }
};

// QTEST_MAIN, not the GUI-less variant, because these tests build a MainWindow and a menu.
QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
