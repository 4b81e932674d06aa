// Series path as the operator meets it: read a 100-series document of ten
// measurements each, show every series once, write the CSV. Each step is
// timed and the whole is set against parsing the same text with cJSON alone,
// measured in the same run. Prints the peak memory as well.
//
// Runs offscreen against a closed loopback port with a private settings store.

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include <cjson/cJSON.h>

#include "benchutil.h"
#include "krvsimulator.h"
#include "mainwindow.h"
#include "seriesexport.h"
#include "seriespage.h"

class KrvTestProbe
{
public:
    static bool parse(MainWindow &w, const QByteArray &doc)
    {
        w.m_seriesPage->m_ipFileSer = doc;
        return w.parseSeries(SOURCE_NET);
    }
    static bool csv(MainWindow &w, const QString &path) { return w.seriesCreateCsv(path); }
    static QByteArray csvBytes(MainWindow &w)
    {
        krv::SeriesExportInfo info;
        info.unitE = w.m_unite;
        return krv::seriesCsv(w.m_seriesPage->m_series, info);
    }
};

namespace {

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Endpoints on a loopback port nobody listens on.
KrvEndpoints closedEndpoints()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    KrvEndpoints e;
    e.devicePort = probe.serverPort();
    probe.close();
    e.pushPort = 0;
    e.tftpPort = 0;
    e.tftpLocalPort = 0;
    e.connectTimeoutMs = 1500;
    e.replyTimeoutMs = 1500;
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    QTemporaryDir settingsDir, out;
    bench::isolateSettings(settingsDir.path(), settingsDir.path());
    MainWindow window(nullptr, closedEndpoints());
    window.show();
    auto *spin = window.findChild<QSpinBox *>(QStringLiteral("spinBoxSerie"));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    if (tabs)
        tabs->setCurrentIndex(1);  // the operator looks at the series tab
    QCoreApplication::processEvents();
    if (!spin || !tabs || !settingsDir.isValid() || !out.isValid()) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }

    const QByteArray doc = KrvSimulator::sampleSeriesDocument(100, 10);
    const int rounds = 30;
    std::vector<double> bare, parse, show, paint, render, csv, whole;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        cJSON *root = cJSON_Parse(doc.constData());
        cJSON_Delete(root);
        bare.push_back(msSince(t));

        t.restart();
        if (!KrvTestProbe::parse(window, doc)) {
            std::fprintf(stderr, "document not read\n");
            return 1;
        }
        const double p = msSince(t);

        t.restart();
        for (int n = 2; n <= spin->maximum(); ++n)  // series 1 is shown by the read
            spin->setValue(n);
        const double s = msSince(t);
        t.restart();
        QCoreApplication::processEvents();  // one repaint of the tab with the last series
        paint.push_back(msSince(t));

        t.restart();
        const QByteArray bytes = KrvTestProbe::csvBytes(window);
        render.push_back(msSince(t));
        if (bytes.isEmpty())
            return 1;

        t.restart();
        if (!KrvTestProbe::csv(window, out.filePath(QStringLiteral("series_%1.csv").arg(r)))) {
            std::fprintf(stderr, "CSV not written\n");
            return 1;
        }
        const double c = msSince(t);
        parse.push_back(p);
        show.push_back(s);
        csv.push_back(c);
        whole.push_back(p + s + c);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double base = bench::median(bare);
    std::printf("series bench: document %lld bytes, 100 series x 10 measurements, %d rounds (medians)\n",
                static_cast<long long>(doc.size()), rounds);
    std::printf("  cJSON parse alone   %8.3f ms  (baseline)\n", base);
    std::printf("  read document       %8.3f ms  ratio %6.2f\n", bench::median(parse), bench::median(parse) / base);
    std::printf("  show every series   %8.3f ms  ratio %6.2f  (the labels of 99 more series)\n", bench::median(show),
                bench::median(show) / base);
    std::printf("  repaint once        %8.3f ms  ratio %6.2f  (offscreen raster of the window; not in the whole)\n",
                bench::median(paint), bench::median(paint) / base);
    std::printf("  write CSV           %8.3f ms  ratio %6.2f  (of which rendering the bytes %.3f ms;\n"
                "                                           the rest is the file, synced to disk)\n",
                bench::median(csv), bench::median(csv) / base, bench::median(render));
    std::printf("  whole               %8.3f ms  ratio %6.2f  (goal <= 3)\n", bench::median(whole), bench::median(whole) / base);
    std::printf("  peak memory         %ld KiB\n", usage.ru_maxrss);
    return 0;
}
