// The window frame with the German catalogue: start-up state, tab switching,
// the About box, the Open step and the preferences written on close.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QVBoxLayout>
#include <QTabBar>
#include <limits>

#include "connectbyname.h"
#include "krvsimulator.h"
#include "accesskeys.h"
#include "krvtestenv.h"
#include "paintgate.h"
#include "tabrelayout.h"
#include "recentfiles.h"

// A window that counts its paints.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

class KrvTestProbe
{
public:
    static QStringList recent(MainWindow &w) { return w.m_recentFiles->recentFiles(); }
    static QString currentDir(MainWindow &w) { return w.m_currentDir.absolutePath(); }
    static qint64 fileSize(MainWindow &w) { return w.m_fsize; }
};

// Children named as a form names them and slots named after them, for
// comparing the window's connect-by-name with Qt's own.
class NamedSlots : public QWidget
{
    Q_OBJECT
public:
    explicit NamedSlots(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("NamedSlots"));
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("pushButtonGetSeries_2"));
        auto *box = new QWidget(this);   // found through another child
        auto *spin = new QSpinBox(box);
        spin->setObjectName(QStringLiteral("spinBoxSerie"));
        auto *combo = new QComboBox(box);
        combo->setObjectName(QStringLiteral("comboBox_timeOffset"));
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    }
    QStringList calls;

public slots:
    void on_pushButtonGetSeries_2_clicked() { calls << QStringLiteral("clicked"); }
    void on_pushButtonGetSeries_2_toggled(bool on) { calls << QStringLiteral("toggled %1").arg(on); }
    void on_spinBoxSerie_valueChanged(int v) { calls << QStringLiteral("value %1").arg(v); }
    void on_spinBoxSerie_textChanged(const QString &t) { calls << QStringLiteral("text ") + t; }
    void on_comboBox_timeOffset_currentIndexChanged(int i) { calls << QStringLiteral("index %1").arg(i); }
    void on_comboBox_timeOffset_activated() { calls << QStringLiteral("activated"); }
    void on_NamedSlots_windowTitleChanged(const QString &t) { calls << QStringLiteral("title ") + t; }
};

class TestShell : public QObject
{
    Q_OBJECT

    QTranslator m_german;

    template<typename T>
    static T *widget(MainWindow &w, const char *name)
    {
        T *found = w.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("widget %s missing", name);
        return found;
    }

    static std::unique_ptr<MainWindow> makeWindow()
    {
        auto w = std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
        if (!krvtest::waitForStartup(*w))
            qWarning("start-up queries did not end");
        return w;
    }

private slots:
    void initTestCase()
    {
        krvtest::setIdentity();
        QVERIFY(m_german.load(QStringLiteral(":/lang/qml_de.qm")));
        QCoreApplication::installTranslator(&m_german);
    }

    void frameInGerman()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        applyWindowIdentity(*w);
        QCOMPARE(w->windowTitle(), QStringLiteral("KRV_User_Tools - 2.2.25 de"));

        auto *tabs = widget<QTabWidget>(*w, "tabWidget");
        QCOMPARE(tabs->count(), 4);
        // Each with an access key; the menu "Hilfe" holds Alt+H.
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Konfiguration"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&Serie"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("S&tatus"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("H&ilfe"));
        QCOMPARE(tabs->currentIndex(), 2);

        // Texts the German catalogue words differently from the source.
        QCOMPARE(widget<QLabel>(*w, "label_snr")->text(), QStringLiteral("vask KRV Seriennummer"));
        QCOMPARE(widget<QComboBox>(*w, "comboBox_mess4s")->itemText(0), QStringLiteral("5 pro Serie"));
        QCOMPARE(krv::withoutAccessKey(widget<QAction>(*w, "actionAbout")->text()), QStringLiteral("Über vask KRV PC-Tool"));
        QCOMPARE(QCoreApplication::translate("MainWindow", "St.Abw."), QStringLiteral("Std.Abw."));
        QVERIFY(widget<QTextEdit>(*w, "textEdit")->toPlainText().startsWith(
            QStringLiteral("Bei einer Verbindung kann das vask KRV Seriendaten")));

        // Nobody answers on the loopback port: no serial number, the failure in the status bar.
        QCOMPARE(widget<QLabel>(*w, "label_snbr")->text(), QStringLiteral("?"));
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!"));
    }

    void aboutBoxTitle()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        QString title, text;
        krvtest::onNextModal([&](QWidget *box) {
            title = box->windowTitle();
            if (auto *mb = qobject_cast<QMessageBox *>(box))
                text = mb->text();
            box->close();
        });
        widget<QAction>(*w, "actionAbout")->trigger();
        QCOMPARE(title, QStringLiteral("Über das vask KRV-User-Tool"));
        QVERIFY(text.contains(QStringLiteral("\nVersion: - 2.2.25 de vom ")));
    }

    void configurationTabStartValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("language") << "comboBox_sprache" << QVariant(1);
        QTest::newRow("time offset") << "comboBox_timeOffset" << QVariant(15);
        QTest::newRow("time format") << "comboBox_timeFmt" << QVariant(0);
        QTest::newRow("pressure unit") << "comboBox_unitPress" << QVariant(0);
        QTest::newRow("energy unit") << "comboBox_unitEnergy" << QVariant(0);
        QTest::newRow("per series") << "comboBox_mess4s" << QVariant(0);
        QTest::newRow("template") << "comboBoxTemplate" << QVariant(0);
        QTest::newRow("brightness") << "spinBoxLcdBright" << QVariant(80);
        QTest::newRow("mouse") << "spinBoxMouseRes" << QVariant(80);
        QTest::newRow("press time") << "spinBoxPressTime" << QVariant(5);
        QTest::newRow("template press time") << "spinBoxTemplPressT" << QVariant(5);
        QTest::newRow("user") << "spinBoxUser" << QVariant(1);
        QTest::newRow("tape") << "spinBoxGlue" << QVariant(1);
        QTest::newRow("series selector") << "spinBoxSerie" << QVariant(1);
        QTest::newRow("loaded") << "checkBoxSettingsLoaded_2" << QVariant(false);
        QTest::newRow("saved") << "checkBoxSettingsSaved" << QVariant(false);
        QTest::newRow("series loaded") << "checkBoxSeriesLoaded_2" << QVariant(false);
    }

    void configurationTabStartValues()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        QWidget *field = w->findChild<QWidget *>(name);
        QVERIFY2(field, qPrintable(name));
        QVariant actual;
        if (auto *c = qobject_cast<QComboBox *>(field))
            actual = c->currentIndex();
        else if (auto *s = qobject_cast<QSpinBox *>(field))
            actual = s->value();
        else if (auto *b = qobject_cast<QCheckBox *>(field))
            actual = b->isChecked();
        QCOMPARE(actual, expected);
    }

    void startValuesOfTheOtherTabs()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        QCOMPARE(widget<QComboBox>(*w, "comboBox_timeOffset")->currentText(), QStringLiteral("1"));
        QCOMPARE(widget<QSpinBox>(*w, "spinBoxSerie")->maximum(), 1);
        QCOMPARE(widget<QLabel>(*w, "label_NbSer")->text(), QStringLiteral("0"));
        QCOMPARE(widget<QLabel>(*w, "label_path")->text(), settings.exportDir());
        QCOMPARE(widget<QLabel>(*w, "label_status")->text(), QStringLiteral(" "));
        QCOMPARE(widget<QPlainTextEdit>(*w, "plainTextIp")->toPlainText(), QStringLiteral("127.0.0.1"));
        QCOMPARE(krv::withoutAccessKey(widget<QAction>(*w, "actionRecent")->text()), QStringLiteral("Zuletzt geöffnet"));
        // Each page has its background once shown.
        auto *tabs = widget<QTabWidget>(*w, "tabWidget");
        for (const char *page : {"tab_network", "tab_conf", "tab_serie", "tab_help"}) {
            tabs->setCurrentWidget(widget<QWidget>(*w, page));
            QCOMPARE(widget<QWidget>(*w, page)->styleSheet(),
                     QStringLiteral("QWidget{ background-color: rgb(240,240,244)}"));
        }
    }

    // Each page shows the look the form gives it once it is first shown.
    void pageStylesOnFirstShow_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("sheet");
        const QString caption = QStringLiteral("QLabel { background-color: rgb(230, 246, 255)}");
        const QString field = QStringLiteral("background-color: rgb(255, 255, 255); color : black;");
        const QString box = QStringLiteral("background-color: transparent; border: 1px solid grey;border-radius: 5px;");
        const QString blue = QStringLiteral("QPushButton { background-color: rgb(31, 90, 153);color: rgb(255, 255, 255)}");
        QTest::newRow("configuration caption") << "tab_conf" << "label_ip_addr" << caption;
        QTest::newRow("configuration template caption") << "tab_conf" << "label_templ_wild3" << caption;
        QTest::newRow("configuration field") << "tab_conf" << "plainTextTemplWc2" << field;
        QTest::newRow("configuration spin box") << "tab_conf" << "spinBoxLcdBright" << field;
        QTest::newRow("configuration box") << "tab_conf" << "frameTemplate" << box;
        QTest::newRow("configuration group") << "tab_conf" << "widgetMeasure"
                                             << "#widgetMeasure { background-color: transparent; }";
        QTest::newRow("open button") << "tab_conf" << "pushButtonGetSettings_2" << blue;
        QTest::newRow("send button") << "tab_conf" << "pushButtonSetSettings_2"
                                     << "QPushButton { background-color: rgb(95,107,120);color: rgb(255, 255, 255)}";
        QTest::newRow("series caption") << "tab_serie" << "label_Max" << caption;
        QTest::newRow("series box") << "tab_serie" << "frame_8" << box;
        QTest::newRow("series number") << "tab_serie" << "spinBoxSerie"
                                       << "QSpinBox { background-color: rgb(255, 255, 255)}\n";
        QTest::newRow("series download") << "tab_serie" << "pushButtonGetSeries_2" << blue;
        QTest::newRow("series save") << "tab_serie" << "pushButtonSaveSeries"
                                     << "QPushButton { background-color: rgb(47,133,90);color: rgb(255, 255,  255)}\n";
        QTest::newRow("series delete") << "tab_serie" << "pushButtonClearSeries_2"
                                       << "QPushButton { background-color: rgb(95,107,120);color: rgb(255, 255, 255)}\n";
        QTest::newRow("network caption") << "tab_network" << "label_ip" << caption;
    }

    void pageStylesOnFirstShow()
    {
        QFETCH(QString, page);
        QFETCH(QString, widget);
        QFETCH(QString, sheet);
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        w->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentWidget(this->widget<QWidget>(*w, qPrintable(page)));
        QCOMPARE(this->widget<QWidget>(*w, qPrintable(widget))->styleSheet(), sheet);
    }

    // A button the tool turned green before its page was first shown stays
    // green: the configuration downloaded from the network tab is taken over
    // before the window switches to its page.
    void loadedButtonStaysGreenOnFirstShow()
    {
        krvtest::IsolatedSettings settings;
        KrvSimulator sim;
        sim.setConfigDocument(KrvSimulator::sampleConfigDocument());
        QVERIFY(sim.start());
        MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort()));
        QVERIFY(krvtest::waitForStartup(w));
        auto *tabs = widget<QTabWidget>(w, "tabWidget");
        QCOMPARE(tabs->currentWidget(), widget<QWidget>(w, "tab_network"));
        widget<QPushButton>(w, "pushButtonGetSettings_2")->click();
        QVERIFY(krvtest::settle(w));
        QCOMPARE(tabs->currentWidget(), widget<QWidget>(w, "tab_conf"));
        QCOMPARE(widget<QPushButton>(w, "pushButtonSetSettings_2")->styleSheet(),
                 QStringLiteral("background-color: rgb(47, 133, 90); color: rgb(255,255,255)"));
        QCOMPARE(widget<QLabel>(w, "label_ip_addr")->styleSheet(),
                 QStringLiteral("QLabel { background-color: rgb(230, 246, 255)}"));
    }

    // The menu icons are there when a menu opens: the theme's, or the
    // tool's own picture where the theme has none.
    void menuIconsWhenAMenuOpens()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        auto *help = widget<QMenu>(*w, "menuHelp");
        help->popup(QPoint(0, 0));
        QTRY_VERIFY(help->isVisible());
        QVERIFY(!widget<QAction>(*w, "actionAbout")->icon().isNull());
        QVERIFY(!widget<QAction>(*w, "actionAboutQt")->icon().isNull());
        QCOMPARE(widget<QAction>(*w, "actionOpen")->icon().name(),
                 QIcon::fromTheme(QStringLiteral("document-save-as")).name());
        help->close();
    }

    // The window's connect-by-name connects what Qt's own would: the same
    // slots to the same signals, each once.
    void connectByNameAsQtDoes()
    {
        NamedSlots ours;
        NamedSlots qts;
        QCOMPARE(connectSlotsByObjectName(&ours), 7);
        QMetaObject::connectSlotsByName(&qts);
        for (NamedSlots *r : {&ours, &qts}) {
            auto *button = r->findChild<QPushButton *>(QStringLiteral("pushButtonGetSeries_2"));
            button->setCheckable(true);
            button->click();
            r->findChild<QSpinBox *>(QStringLiteral("spinBoxSerie"))->setValue(5);
            auto *combo = r->findChild<QComboBox *>(QStringLiteral("comboBox_timeOffset"));
            combo->setCurrentIndex(1);
            emit combo->activated(1);
            r->setWindowTitle(QStringLiteral("t"));
        }
        QCOMPARE(ours.calls, qts.calls);
        QCOMPARE(ours.calls, (QStringList{QStringLiteral("toggled 1"), QStringLiteral("clicked"),
                                          QStringLiteral("text 5"), QStringLiteral("value 5"),
                                          QStringLiteral("index 1"), QStringLiteral("activated"),
                                          QStringLiteral("title t")}));
    }

    // Every slot of the window named after a child finds its signal.
    void everyFormSlotConnected()
    {
        krvtest::IsolatedSettings settings;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No matching signal")));
        auto w = makeWindow();
        int formSlots = 0;
        const QMetaObject *mo = w->metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            formSlots += mo->method(i).name().startsWith("on_") ? 1 : 0;
        QCOMPARE(formSlots, 56);
    }

    // Tab and Backtab leave the address field; neither lands in it as a
    // character that would make the address unreadable.
    void addressFieldPassesTab()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *ip = widget<QPlainTextEdit>(*w, "plainTextIp");
        const QString before = ip->toPlainText();
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
            ip->setFocus();
            QCOMPARE(w->focusWidget(), ip);
            QTest::keyClick(ip, key, modifiers);
            QVERIFY2(w->focusWidget() != ip, "focus stayed in the address field");
            QCOMPARE(ip->toPlainText(), before);
        }
    }

    // "geladen" and "gespeichert" say what the tool did: a click does not
    // change them and the keyboard passes them by, yet a screen reader reads
    // them as the check boxes they are.
    void indicatorsAreReadOnly()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *tabs = widget<QTabWidget>(*w, "tabWidget");
        for (const char *name : {"checkBoxSettingsLoaded_2", "checkBoxSettingsSaved", "checkBoxSeriesLoaded_2",
                                 "checkBoxSeriesSaved", "checkBoxUpdateLoaded"}) {
            auto *box = widget<QCheckBox>(*w, name);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(box))
                    tabs->setCurrentIndex(i);
            QVERIFY2(box->isVisible(), name);
            const bool state = box->isChecked();
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, box->mapTo(w.get(), box->rect().center()));
            QCOMPARE(box->isChecked(), state);
            QVERIFY2(!(box->focusPolicy() & Qt::TabFocus), name);
            QCOMPARE(box->accessibleName(), box->text());
        }
        QVERIFY(krvtest::settle(*w));
    }

    // A transfer's button reads "Abbrechen" while the transfer runs; the row
    // keeps its width when the label changes.
    void transferButtonsKeepTheirWidth()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        w->resize(1080, 755);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *tabs = widget<QTabWidget>(*w, "tabWidget");
        for (const char *name : {"pushButtonGetSettings_2", "pushButtonSetSettings_2", "pushButtonGetSeries_2",
                                 "pushButtonUpdate"}) {
            auto *button = widget<QPushButton>(*w, name);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(button))
                    tabs->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString label = button->text();
            const int width = button->width();
            button->setText(QStringLiteral("Abbrechen"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCOMPARE(button->width(), width);
            QVERIFY2(button->minimumWidth() >= button->sizeHint().width(), name);
            button->setText(label);
        }
        QVERIFY(krvtest::settle(*w));
    }

    void switchingToTheNetworkTabResetsTheUpdateBox()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        auto *tabs = widget<QTabWidget>(*w, "tabWidget");
        widget<QPlainTextEdit>(*w, "plainTextFwFile_1")->setPlainText("fw10203.bin");
        widget<QPlainTextEdit>(*w, "plainTextFwFile_3")->setPlainText("lvg0105.bin");
        widget<QCheckBox>(*w, "checkBoxUpdateLoaded")->setChecked(true);
        widget<QProgressBar>(*w, "progressBarNet")->setValue(40);
        w->statusBar()->showMessage(QStringLiteral("before"));

        tabs->setCurrentIndex(0);
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("before")); // nothing sent
        tabs->setCurrentIndex(2);
        QVERIFY(widget<QPlainTextEdit>(*w, "plainTextFwFile_1")->toPlainText().isEmpty());
        QVERIFY(widget<QPlainTextEdit>(*w, "plainTextFwFile_3")->toPlainText().isEmpty());
        QVERIFY(!widget<QCheckBox>(*w, "checkBoxUpdateLoaded")->isChecked());
        QCOMPARE(widget<QProgressBar>(*w, "progressBarNet")->value(), 0);
        // The version query went out and failed on the closed port.
        QVERIFY(krvtest::settle(*w));
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("IP 127.0.0.1 keine Verbindung, prüfe IP Adresse!"));
    }

    // A new text in a label of a page repaints the label, not its page: a
    // status line counting bytes during a transfer costs no repaint of
    // every widget beside it. A page asking for more room is still heard.
    void labelTextRepaintsTheLabelAlone()
    {
        QWidget window;
        auto *tabs = new QTabWidget;
        (new QVBoxLayout(&window))->addWidget(tabs);
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *label = new QLabel(QStringLiteral("file 1 --- SendBytes : 0 ---"));
        // Wider than any of the texts: the label does not set the page's width.
        auto *beside = new PaintCounter;
        beside->setMinimumSize(320, 40);
        layout->addWidget(label);
        layout->addWidget(beside);
        tabs->addTab(page, QStringLiteral("Netzwerk"));
        tabs->addTab(new QWidget, QStringLiteral("Serien"));
        new TabRelayout(tabs);
        window.resize(440, 220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(beside->paints > 0);
        QTest::qWait(0);
        const int painted = beside->paints;
        for (const int sent : {512, 99991, 1999820, 10000000}) {
            label->setText(QStringLiteral("file 1 --- SendBytes : %1 ---").arg(sent));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(label->text(), QStringLiteral("file 1 --- SendBytes : 10000000 ---"));
        QCOMPARE(beside->paints, painted);
        beside->setMinimumSize(600, 300);
        QTRY_VERIFY(window.minimumSize().width() >= 600);
        QTRY_VERIFY(window.width() >= 600);
    }

    void tabBarChangesAreLaidOut_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("a tab renamed longer") << 0;
        QTest::newRow("a tab renamed longer on the tab bar") << 1;
        QTest::newRow("a tab added") << 2;
    }
    void tabBarChangesAreLaidOut()
    {
        QFETCH(int, change);
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("Netzwerk"));
        tabs.addTab(new QWidget, QStringLiteral("Serien"));
        new TabRelayout(&tabs);
        tabs.resize(700, 200);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QCoreApplication::processEvents();
        const QString longer = QStringLiteral("Serien (12 neue, noch nicht gesehen)");
        if (change == 0)
            tabs.setTabText(1, longer);
        else if (change == 1)
            tabs.tabBar()->setTabText(1, longer);
        else
            tabs.addTab(new QWidget, QStringLiteral("Einstellungen und Vorlagen"));
        // The tab bar is given the width its tabs now ask for.
        const QTabBar *bar = tabs.tabBar();
        QTRY_VERIFY(bar->width() >= bar->sizeHint().width());
        QVERIFY(bar->tabRect(bar->count() - 1).right() < bar->width());
    }

    void paintWaitsForTheRequest()
    {
        PaintCounter window;
        window.resize(120, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);
        int painted = window.paints;
        // Two passes of the event loop: a paint let through would be done.
        const auto paintsAfterTwoPasses = [&window]() {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            return window.paints;
        };
        PaintGate *gate = nullptr;
        const auto exchange = [&gate]() {
            gate->hold();
            gate->requestOut();
        };

        // Replies that leave time for a paint (any wait is enough here).
        // While a request connects, a paint asked for waits; the event loop
        // goes on meanwhile.
        gate = new PaintGate(&window, 60000, 0);
        gate->hold();
        window.update();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        // How long replies take is not known from the first reply, which
        // also waits for the instrument to put its document together: the
        // paint waits through two requests, and runs at the third, while
        // that reply is on its way.
        gate->requestOut();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        exchange();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        exchange();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        // A paint asked for during that wait waits for the next request.
        window.update();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        gate->hold();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        gate->requestOut();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        // With the exchanges over, paints run as they come.
        gate->release();
        window.update();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        // A paint held when the exchanges end runs then.
        gate->hold();
        window.update();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        gate->release();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        // The next transfer learns its replies anew.
        gate->hold();
        window.update();
        gate->requestOut();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        gate->release();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        delete gate;

        // Replies quicker than a paint: no request lets a held paint through.
        constexpr qint64 kNever = std::numeric_limits<qint64>::max();
        gate = new PaintGate(&window, 60000, kNever);
        for (int i = 0; i < 4; ++i)
            exchange();
        window.update();
        for (int i = 0; i < 4; ++i)
            exchange();
        QCOMPARE(paintsAfterTwoPasses(), painted);
        gate->release();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        delete gate;
        // It runs when it has waited the gate's bound, and the gate goes on
        // holding.
        gate = new PaintGate(&window, 1, kNever);
        for (int i = 0; i < 4; ++i)
            exchange();
        window.update();
        QTRY_COMPARE(window.paints, painted + 1);
        QVERIFY(gate->holding());
        painted = window.paints;
        window.update();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        // A request that never goes out, or a reply that never comes, holds
        // the window's paint no longer than that either.
        gate->hold();
        window.update();
        QTRY_COMPARE(window.paints, painted + 1);
        painted = window.paints;
        gate->requestOut();
        window.update();
        QTRY_COMPARE(window.paints, painted + 1);
        delete gate;
    }

    void openStep_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");     // relative to the test folder; empty = empty path
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("recorded");    // lands in the recent list

        QTest::newRow("missing file") << 0 << "absent.jsn" << false << false;
        QTest::newRow("configuration tab, capitalised suffix") << 0 << "config.Jsn" << true << true;
        QTest::newRow("help tab records only") << 3 << "manual.jsn" << true << true;
        QTest::newRow("network tab, not an image") << 2 << "notes.txt" << true << true;
    }

    void openStep()
    {
        QFETCH(int, tab);
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(bool, recorded);
        krvtest::IsolatedSettings settings;
        // The loaders test the whole path for "jsn" and "bin": a folder whose
        // random name holds one of them would pick a loader of its own.
        std::unique_ptr<QTemporaryDir> folder;
        do
            folder = std::make_unique<QTemporaryDir>();
        while (folder->path().contains(QRegularExpression(QStringLiteral("jsn|JSN|bin|BIN"))));
        const QString path = folder->path() + QLatin1Char('/') + name;
        if (create)
            QVERIFY(krvtest::writeFile(path, "{\"settings\": \"KRV2023\"}"));
        auto w = makeWindow();
        widget<QTabWidget>(*w, "tabWidget")->setCurrentIndex(tab);
        w->statusBar()->showMessage(QStringLiteral("before"));

        QVERIFY(!w->openFile(path));
        QCOMPARE(KrvTestProbe::recent(*w).contains(path), recorded);
        if (create) {
            QCOMPARE(KrvTestProbe::currentDir(*w), folder->path());
            QCOMPARE(KrvTestProbe::fileSize(*w), QFileInfo(path).size());
            QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("before"));
            QCOMPARE(krv::withoutAccessKey(widget<QAction>(*w, "actionRecent")->text()), QStringLiteral("1 zuletzt geöffnete Datei"));
        } else {
            QCOMPARE(w->statusBar()->currentMessage(),
                     QStringLiteral("Die Datei %1 konnte nicht geöffnet werden.").arg(path));
        }
    }

    // Which loader takes an existing file depends on the tab and on plain
    // substring tests of the whole path.
    void loaderChosenByTabAndPath()
    {
        krvtest::IsolatedSettings settings;
        QDir(settings.path()).mkpath("jsnfiles");
        const QString readme = settings.path() + "/jsnfiles/readme.txt";
        const QString seriesNamedConfig = settings.path() + "/config_20240105_101500.jsn";
        {
            QFile f(readme);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("plain notes, no document");
            QFile g(seriesNamedConfig);
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write("{\"series\":\"KRV2023\",\"seriex\":[{\"name\":\"Job\",\"nbprobes\":0}]}");
        }
        auto w = makeWindow();
        auto *tabs = widget<QTabWidget>(*w, "tabWidget");

        // A folder named "jsnfiles" passes the test: the configuration loader
        // gets the text and reports that it is no document.
        tabs->setCurrentIndex(0);
        QVERIFY(!w->openFile(readme));
        QCOMPARE(widget<QLabel>(*w, "label_status")->text(), QStringLiteral("Fehler beim Einlesen der Daten!"));

        // On the series tab a file named config_... goes to the series loader.
        tabs->setCurrentIndex(1);
        QVERIFY(w->openFile(seriesNamedConfig));
        QCOMPARE(widget<QPlainTextEdit>(*w, "plainTextSerieFile")->toPlainText(), seriesNamedConfig);
        QCOMPARE(widget<QLabel>(*w, "label_SerName")->text(), QStringLiteral("Job"));
    }

    void openStepWithEmptyName()
    {
        krvtest::IsolatedSettings settings;
        auto w = makeWindow();
        QVERIFY(!w->openFile(QString()));
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Die Datei  konnte nicht geöffnet werden."));
    }

    void preferencesWrittenOnClose()
    {
        krvtest::IsolatedSettings settings;
        const QString path = settings.path() + QStringLiteral("/kept.jsn");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        {
            auto w = makeWindow();
            widget<QTabWidget>(*w, "tabWidget")->setCurrentIndex(3);
            w->openFile(path);
        }
        QSettings store;
        QCOMPARE(store.value("WorkingDir").toString(), settings.path());
        QCOMPARE(store.value("RecentFiles/maxFiles").toInt(), 10);
        QCOMPARE(store.value("RecentFiles/fileNames/size").toInt(), 1);
        QCOMPARE(store.value("RecentFiles/fileNames/1/file").toString(), path);
        QCOMPARE(store.value("ip_addr").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(store.value("csv_path").toString(), settings.exportDir());
        QCOMPARE(store.value("fw_version").toInt(), 256);
        QCOMPARE(store.value("dummy").toInt(), 10);
        QVERIFY(store.contains("MainWindow"));

        // The next start shows the same recent file.
        auto again = makeWindow();
        QCOMPARE(KrvTestProbe::recent(*again), QStringList{path});
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
