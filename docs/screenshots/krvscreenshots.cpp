// krv-screenshots: draws the four tabs of the main window and the series
// charts as an operator sees them and writes them as PNG pictures for the
// manuals and the README.
//
//   krv-screenshots [--language en] <folder>
//
// Without --language the window speaks German and the help tab shows the
// German manual Help.pdf; with --language en it loads the English catalogue
// and shows Help_en.pdf, both taken from the working directory (the build
// folder, where the manuals are built).
//
// The window runs offscreen with its own temporary settings store (instrument
// address 127.0.0.1) against the built-in instrument simulator with sample
// data on free loopback ports, so nothing outside this machine is contacted
// and the user's own preferences stay untouched.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>
#include <QTranslator>
#include <QUrl>

#include "krvsimulator.h"
#include "krvtestenv.h"
#include "mainwindow.h"
#include "serieschartwindow.h"

namespace {

template<typename T>
T *widget(MainWindow &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("widget %s missing", name);
    return found;
}

// Runs the event loop until done() holds or timeoutMs passes.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// A moment of event processing for pictures that arrive from worker threads.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QString language = QStringLiteral("de");
    if (args.size() == 3 && args.at(0) == QLatin1String("--language")) {
        language = args.at(1);
        args = args.mid(2);
    }
    if (args.size() != 1 || (language != QLatin1String("de") && language != QLatin1String("en"))) {
        QTextStream(stderr) << "usage: krv-screenshots [--language en] <folder>\n";
        return 2;
    }
    const bool english = language == QLatin1String("en");
    const QDir out(args.at(0));
    if (!QDir().mkpath(out.absolutePath())) {
        QTextStream(stderr) << "krv-screenshots: cannot create " << out.absolutePath() << "\n";
        return 1;
    }

    krvtest::IsolatedSettings settings;  // loopback address, temporary store
    {
        // The remote folder as an operator on the instrument's PC would have it;
        // the pictures take nothing from series pushes, so it is never written.
        QSettings s;
        s.setValue(QStringLiteral("csv_path"), QStringLiteral("C:/KRV/Serien"));
    }
    // The catalogue built with the tool (the .qm files of <build>/src, embedded
    // as resources); the window must be built after it is installed.
    QTranslator catalogue;
    if (!catalogue.load(QStringLiteral(":/lang/qml_%1.qm").arg(language))) {
        QTextStream(stderr) << "krv-screenshots: no catalogue for " << language << "\n";
        return 1;
    }
    QCoreApplication::installTranslator(&catalogue);

    KrvSimulator sim;
    sim.setVersion(0x2119);
    sim.setSerialNumber("KRV-0815");
    sim.useSampleSeries(12, 10);
    {
        // The instrument's document names the address the window reaches it on.
        QJsonObject config = QJsonDocument::fromJson(KrvSimulator::sampleConfigDocument()).object();
        config.insert(QStringLiteral("ipAddr"), QStringLiteral("127.0.0.1"));
        sim.setConfigDocument(QJsonDocument(config).toJson(QJsonDocument::Compact));
    }
    if (!sim.start()) {
        QTextStream(stderr) << "krv-screenshots: the simulator did not start\n";
        return 1;
    }

    MainWindow w(nullptr, krvtest::loopbackEndpoints(sim.devicePort(), 3000));
    applyWindowIdentity(w);
    w.resize(1080, 755);
    w.show();
    settle(200);

    auto *tabs = widget<QTabWidget>(w, "tabWidget");

    // Configuration tab with the instrument's configuration downloaded.
    tabs->setCurrentIndex(0);
    widget<QPushButton>(w, "pushButtonGetSettings_2")->click();
    waitFor([&]() { return widget<QCheckBox>(w, "checkBoxSettingsLoaded_2")->isChecked(); });
    tabs->setCurrentIndex(0);
    settle(200);
    const QString shots[4] = {QStringLiteral("tab_config.png"), QStringLiteral("tab_series.png"),
                              QStringLiteral("tab_network.png"), QStringLiteral("tab_help.png")};
    bool ok = w.grab().save(out.filePath(shots[0]));


    // Series tab with the stored series downloaded, the third one shown.
    tabs->setCurrentIndex(1);
    widget<QPushButton>(w, "pushButtonGetSeries_2")->click();
    waitFor([&]() { return widget<QCheckBox>(w, "checkBoxSeriesLoaded_2")->isChecked(); });
    tabs->setCurrentIndex(1);
    widget<QSpinBox>(w, "spinBoxSerie")->setValue(3);
    settle(200);
    ok = w.grab().save(out.filePath(shots[1])) && ok;

    // Network tab as it looks after the version query.
    tabs->setCurrentIndex(2);
    settle(800);
    ok = w.grab().save(out.filePath(shots[2])) && ok;

    // Help tab with the manual of the window's language and a search for a word.
    tabs->setCurrentIndex(3);
    if (english) {
        const QString manual = QDir::current().absoluteFilePath(QStringLiteral("Help_en.pdf"));
        if (!QFile::exists(manual)) {
            QTextStream(stderr) << "krv-screenshots: " << manual << " is missing; build the target manual\n";
            return 1;
        }
        QMetaObject::invokeMethod(&w, "open", Q_ARG(QUrl, QUrl::fromLocalFile(manual)));
        settle(500);
    }
    auto *search = widget<QLineEdit>(w, "searchLineEdit");
    search->setFocus();
    QTest::keyClicks(search, english ? QStringLiteral("connection lamp") : QStringLiteral("Verbindungslampe"));
    settle(1500);
    // The first hit of the chapter on getting started, chosen in the list.
    auto *hits = widget<QListView>(w, "searchResultsView");
    for (int row = 0; row < hits->model()->rowCount(); ++row) {
        if (hits->model()->index(row, 0).data(256).toInt() >= 3) {  // page role
            hits->setCurrentIndex(hits->model()->index(row, 0));
            break;
        }
    }
    settle(1500);
    ok = w.grab().save(out.filePath(shots[3])) && ok;

    // The chart window over the loaded series, the third one shown: its two
    // pages, the measurements of that series and the trend across all.
    tabs->setCurrentIndex(1);
    widget<QPushButton>(w, "pushButtonSeriesChart")->click();
    auto *charts = w.findChild<SeriesChartWindow *>();
    if (!charts)
        qFatal("chart window missing");
    charts->resize(1000, 720);
    auto *chartTabs = charts->findChild<QTabWidget *>(QStringLiteral("tabWidgetSeriesCharts"));
    if (!chartTabs)
        qFatal("chart pages missing");
    const QString chartShots[2] = {QStringLiteral("series_chart.png"), QStringLiteral("series_trend.png")};
    for (int page = 0; page < 2; ++page) {
        chartTabs->setCurrentIndex(page);
        settle(300);
        ok = charts->grab().save(out.filePath(chartShots[page])) && ok;
    }

    // The question before a send, last because its answer stays on the
    // status tab: a template renamed and the pressure unit switched on the
    // tab, the instrument's own configuration kept first.
    tabs->setCurrentIndex(0);
    const QString sendShot = QStringLiteral("send_dialog.png");
    widget<QPlainTextEdit>(w, "plainTextTemplName")->setPlainText(english ? QStringLiteral("Corrugated")
                                                                           : QStringLiteral("Wellpappe"));
    widget<QComboBox>(w, "comboBox_unitPress")->setCurrentIndex(1);
    widget<QPushButton>(w, "pushButtonSetSettings_2")->click();
    QWidget *question = nullptr;
    waitFor([&]() {
        question = w.findChild<QWidget *>(QStringLiteral("sendChangesDialog"));
        return question && question->isVisible();
    });
    if (!question)
        qFatal("send question missing");
    settle(200);
    ok = question->grab().save(out.filePath(sendShot)) && ok;
    if (auto *cancel = question->findChild<QPushButton *>(QStringLiteral("pushButtonCancel")))
        cancel->click();
    waitFor([&]() { return !w.linkBusy(); });

    for (const QString &name : shots)
        QTextStream(stdout) << out.filePath(name) << "\n";
    QTextStream(stdout) << out.filePath(sendShot) << "\n";
    for (const QString &name : chartShots)
        QTextStream(stdout) << out.filePath(name) << "\n";
    return ok ? 0 : 1;
}
