// The window's font where the family it asks for ("Segoe UI") is not
// installed: every widget shows one sans family, none a fixed-pitch one, and
// a button that turns green on a loaded configuration keeps its size.

#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "krvtestenv.h"

namespace {

std::unique_ptr<MainWindow> makeWindow()
{
    auto w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    if (!krvtest::waitForStartup(*w))
        qWarning("start-up queries did not end");
    return w;
}

QString describe(const QWidget *w)
{
    const QFontInfo info(w->font());
    return QStringLiteral("%1 (%2): %3 (asked %4)%5")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), info.family(), w->font().family(),
             info.fixedPitch() ? QStringLiteral(" fixed-pitch") : QString());
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QFontInfo(QFont(QStringLiteral("Segoe UI"))).family() == QLatin1String("Segoe UI"))
            QSKIP("Segoe UI is installed here: the window uses it as asked");
    }

    // Labels, buttons, tabs, menus, the status bar: one family, not fixed-pitch.
    void oneSansFamilyEverywhere()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        // Every page once, so that each is polished with its style sheet.
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setCurrentIndex(i);

        QList<QWidget *> widgets = w->findChildren<QWidget *>();
        widgets << w.get();
        QMap<QString, QStringList> byFamily;
        QStringList fixed;
        for (QWidget *widget : std::as_const(widgets)) {
            widget->ensurePolished();
            const QFontInfo info(widget->font());
            byFamily[info.family()] << describe(widget);
            if (info.fixedPitch())
                fixed << describe(widget);
        }
        QString report;
        for (auto it = byFamily.cbegin(); it != byFamily.cend(); ++it)
            report += QStringLiteral("\n%1: %2 widgets, e.g. %3").arg(it.key()).arg(it.value().size()).arg(it.value().mid(0, 10).join(QLatin1String(", ")));
        QVERIFY2(byFamily.size() == 1, qPrintable(report));
        QVERIFY2(fixed.isEmpty(), qPrintable(fixed.join(QLatin1Char('\n'))));
        const QString family = byFamily.firstKey();
        QVERIFY2(family == QLatin1String("Liberation Sans") || family == QLatin1String("DejaVu Sans"), qPrintable(family));
    }

    // Loading a configuration turns the send and save buttons green; their
    // font and size stay, so the layout does not jump.
    void buttonKeepsSizeWhenGreen()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        tabs->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("tab_conf")));

        const QStringList names{QStringLiteral("pushButtonSetSettings_2"), QStringLiteral("pushButtonSetSettings_3")};
        QList<QSize> before;
        QStringList familiesBefore;
        for (const QString &name : names) {
            auto *b = w->findChild<QPushButton *>(name);
            QVERIFY2(b, qPrintable(name));
            b->ensurePolished();
            before << b->sizeHint();
            familiesBefore << QFontInfo(b->font()).family();
        }
        const QString styleBefore = w->findChild<QPushButton *>(names.first())->styleSheet();

        // A copy: opening a configuration writes a backup beside it.
        const QString config = settings.path() + QStringLiteral("/full.jsn");
        QVERIFY(QFile::copy(QStringLiteral(KRV_TESTDATA "/config/full.jsn"), config));
        QVERIFY(w->openFile(config));
        QVERIFY(w->findChild<QPushButton *>(names.first())->styleSheet() != styleBefore);  // it did turn green
        for (int i = 0; i < names.size(); ++i) {
            auto *b = w->findChild<QPushButton *>(names.at(i));
            b->ensurePolished();
            QCOMPARE(QFontInfo(b->font()).family(), familiesBefore.at(i));
            QCOMPARE(b->sizeHint(), before.at(i));
        }
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
