// The test report of a full block: 100 series of ten measurements each made
// into a PDF, set against the CSV of the same series rendered in the same
// run. Prints the median times, their ratio, the file size per series and
// the peak memory. No window: the report is what krv makes without a display.

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <vector>

#include "benchutil.h"
#include "krvsimulator.h"
#include "seriesdoc.h"
#include "seriesexport.h"
#include "seriesreport.h"

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const int seriesCount = 100;
    const QByteArray document = KrvSimulator::sampleSeriesDocument(seriesCount, 10);
    auto block = std::make_unique<sSerieBlock>();
    const krv::SeriesReadResult read = krv::readSeriesDocument(document.constData(), *block);
    if (read.status != krv::SeriesDocStatus::Accepted || read.stored != seriesCount) {
        std::fprintf(stderr, "sample document not read\n");
        return 1;
    }
    krv::SeriesExportInfo info;
    read.units.applyTo(info.unitE, info.unitT, info.unitP);
    info.serialNumber = "KRV-0042";
    info.fwVersion = "2.1.38";
    krv::SeriesReportInput in;
    in.block = block.get();
    in.info = info;
    in.when = QDateTime::currentDateTime();

    // The first report loads the fonts; it is timed on its own.
    QElapsedTimer first;
    first.start();
    QByteArray pdf = krv::seriesReportPdf(in);
    const double firstMs = first.nsecsElapsed() / 1e6;

    const int runs = 5;
    std::vector<double> csvMs, pdfMs;
    QByteArray csv;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        csv = krv::seriesCsv(*block, info);
        csvMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        pdf = krv::seriesReportPdf(in);
        pdfMs.push_back(t.nsecsElapsed() / 1e6);
    }
    const double csvMedian = bench::median(csvMs);
    const double pdfMedian = bench::median(pdfMs);
    std::printf("series: %d, 10 measurements each, %d runs\n", seriesCount, runs);
    std::printf("csv:    median %.3f ms, %lld bytes\n", csvMedian, static_cast<long long>(csv.size()));
    std::printf("report: median %.1f ms (first %.1f ms), %lld bytes, %.1f kB per series\n", pdfMedian, firstMs,
                static_cast<long long>(pdf.size()), pdf.size() / 1024.0 / seriesCount);
    std::printf("ratio report/csv: time %.0fx, size %.1fx\n", csvMedian > 0 ? pdfMedian / csvMedian : 0.0,
                csv.isEmpty() ? 0.0 : double(pdf.size()) / csv.size());
    std::printf("peak memory: %ld kB\n", bench::peakRssKb());
    return pdf.isEmpty() ? 1 : 0;
}
