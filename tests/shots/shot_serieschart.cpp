// Takes the pictures of the series charts for the documentation from the
// real window: a series file is opened on the series tab, the chart window
// is opened with its button, and both of its pages are grabbed.
//   shot_serieschart <series file> <measurements.png> <trend.png>
// Run on the offscreen platform; the window never leaves loopback.

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "krvtestenv.h"
#include "serieschartwindow.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        qWarning("usage: shot_serieschart <series file> <measurements.png> <trend.png>");
        return 2;
    }
    krvtest::IsolatedSettings settings;
    MainWindow w(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
    w.resize(1080, 755);
    w.show();
    w.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentWidget(w.findChild<QWidget *>(QStringLiteral("tab_serie")));
    if (!w.openFile(QString::fromLocal8Bit(argv[1]))) {
        qWarning("cannot open %s", argv[1]);
        return 1;
    }
    w.findChild<QSpinBox *>(QStringLiteral("spinBoxSerie"))->setValue(3);
    w.findChild<QPushButton *>(QStringLiteral("pushButtonSeriesChart"))->click();
    auto *charts = w.findChild<SeriesChartWindow *>();
    charts->resize(1000, 720);
    auto *tabs = charts->findChild<QTabWidget *>(QStringLiteral("tabWidgetSeriesCharts"));
    for (int page = 0; page < 2; ++page) {
        tabs->setCurrentIndex(page);
        QTest::qWait(200);  // lets the layout settle before the grab
        if (!charts->grab().save(QString::fromLocal8Bit(argv[2 + page]))) {
            qWarning("cannot write %s", argv[2 + page]);
            return 1;
        }
    }
    return 0;
}
