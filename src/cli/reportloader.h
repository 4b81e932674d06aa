#pragma once
// Finds and loads the report module (reportmodule.h) for `series get --pdf`,
// before krv makes its application object: the module makes it instead.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include "reportmodule.h"

namespace krvcli {

class ReportModule
{
public:
    // Where krv looks, first to last: beside its executable (a build tree),
    // then the package's private library folder relative to it. Nothing
    // from the environment or the working directory is searched.
    static QStringList candidates(const QString &executableDir);
    // The running executable's folder, known before any application object.
    static QString executableDir();

    // Loads the first candidate that exists; false when there is none or
    // it cannot be used (why() tells).
    bool load(const QStringList &candidates);
    bool isLoaded() const { return m_failure == Failure::None && m_writePdf; }
    // One line, translated: call it once the catalogue is installed.
    QString why() const;

    QCoreApplication *createApplication(int &argc, char **argv) const { return m_createApplication(&argc, argv); }
    bool writePdf(const krv::SeriesReportInput &in, QByteArray &pdf) const { return m_writePdf(&in, &pdf); }

private:
    enum class Failure { NotTried, None, Missing, Untrusted, Unloadable, OtherBuild };
    Failure m_failure = Failure::NotTried;
    QString m_path;
    QString m_detail;
    QLibrary m_library;   // never unloaded: the application it made lives to the end
    krv::ReportCreateApplicationFn m_createApplication = nullptr;
    krv::ReportWritePdfFn m_writePdf = nullptr;
};

} // namespace krvcli
