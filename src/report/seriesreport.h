#pragma once
// The test report of a series block: one PDF, A4 portrait, a page per
// series with its fields, its measurements in the CSV's numbers and its
// chart, and a last page with the trend of all series. Everything from the
// instrument is drawn as plain text, never read as markup.
// Needs a QGuiApplication (fonts); no widgets.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "records.h"
#include "seriesexport.h"

namespace krv {

struct SeriesReportInput {
    const sSerieBlock *block = nullptr;
    SeriesExportInfo info;      // units, serial number and firmware version
    QString sourceFile;         // file the series came from; empty when from the network
    QDateTime when;             // time of the report
};

// The PDF as bytes; empty only when the PDF writer fails.
QByteArray seriesReportPdf(const SeriesReportInput &in);

// <dir>/<prefix>_Bericht_<yyyyMMdd_hhmmss>.pdf, with the prefix of the
// CSV's default name, so both files of one save sort together.
QString seriesReportPath(const QString &dir, const QDateTime &when);

} // namespace krv
