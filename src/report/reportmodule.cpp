// The module krv loads for `series get --pdf` (reportmodule.h).
#include "reportmodule.h"

#include <QGuiApplication>

#include "seriesreport.h"

extern "C" {

Q_DECL_EXPORT const char *krvReportModuleIdentity(quint32 *inputSize)
{
    *inputSize = quint32(sizeof(krv::SeriesReportInput));
    return KRV_REPORT_MODULE_VERSION;
}

Q_DECL_EXPORT QCoreApplication *krvReportCreateApplication(int *argc, char **argv)
{
    // Fonts and the painter without a display: a report from a cron job or
    // over ssh must not depend on one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(*argc, argv);
}

Q_DECL_EXPORT bool krvReportWritePdf(const krv::SeriesReportInput *in, QByteArray *pdf)
{
    *pdf = krv::seriesReportPdf(*in);
    return !pdf->isEmpty();
}

} // extern "C"
