/*
 * Locates the report module, checks who owns it, loads it with QLibrary and resolves its three
 * entry points. Any failure is recorded in m_failure, m_path and m_detail, so why() can describe
 * it later. load runs before any application object exists, so the code here avoids needing one;
 * why() translates and must wait for the catalogue.
 */
#include "reportloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "seriesreport.h"

#ifndef KRV_REPORT_MODULE_RELDIR
// With no relative folder defined, only the executable's own folder is searched.
#define KRV_REPORT_MODULE_RELDIR ""
#endif
#ifndef KRV_REPORT_MODULE_FILE
#define KRV_REPORT_MODULE_FILE "krv-report.so"
#endif
#ifndef KRV_REPORT_MODULE_VERSION
// The module's identity string must match this exactly; it is empty unless the build defines it.
#define KRV_REPORT_MODULE_VERSION ""
#endif

namespace krvcli {
namespace {

// Code that krv runs must not be replaceable by another user: the file and
// its folder belong to root or to whoever runs krv, and others cannot write
// them (a build tree under /tmp would otherwise look into /tmp/lib).
bool trusted(const QString &path)
{
    // The file is checked first, then its folder. Both must belong to root or the effective user
    // and must not be writable by others; a stat failure also refuses.
    for (const QString &p : {path, QFileInfo(path).absolutePath()}) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0)
            return false;
        if ((st.st_uid != 0 && st.st_uid != ::geteuid()) || (st.st_mode & S_IWOTH))
            return false;
    }
    return true;
}

} // namespace

QStringList ReportModule::candidates(const QString &executableDir)
{
    const QString file = QStringLiteral(KRV_REPORT_MODULE_FILE);
    QStringList list{QDir::cleanPath(executableDir + QLatin1Char('/') + file)};
    const QString relative = QStringLiteral(KRV_REPORT_MODULE_RELDIR);
    if (!relative.isEmpty())
        list << QDir::cleanPath(executableDir + QLatin1Char('/') + relative + QLatin1Char('/') + file);
    return list;
}

QString ReportModule::executableDir()
{
    // What QCoreApplication::applicationDirPath() reads, without needing one.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

bool ReportModule::load(const QStringList &candidates)
{
    m_failure = Failure::Missing;
    // If no candidate exists, why() names the last candidate as the missing file.
    m_path = candidates.value(candidates.size() - 1);
    for (const QString &path : candidates) {
        // Non-files are skipped. The first existing candidate decides the result, so no later
        // candidate is tried after it fails.
        if (!QFileInfo(path).isFile())
            continue;
        m_path = path;
        if (!trusted(path)) {
            m_failure = Failure::Untrusted;
            return false;
        }
        m_library.setFileName(path);
        if (!m_library.load()) {
            m_failure = Failure::Unloadable;
            m_detail = m_library.errorString();
            return false;
        }
        const auto identity = reinterpret_cast<krv::ReportModuleIdentityFn>(m_library.resolve(krv::kReportIdentitySymbol));
        m_createApplication = reinterpret_cast<krv::ReportCreateApplicationFn>(
            m_library.resolve(krv::kReportCreateApplicationSymbol));
        m_writePdf = reinterpret_cast<krv::ReportWritePdfFn>(m_library.resolve(krv::kReportWritePdfSymbol));
        quint32 inputSize = 0;
        // All three symbols must resolve, and the version string and the SeriesReportInput size
        // must match this build. Otherwise the function pointers are cleared and neither is ever
        // called.
        if (!identity || !m_createApplication || !m_writePdf
            || qstrcmp(identity(&inputSize), KRV_REPORT_MODULE_VERSION) != 0
            || inputSize != sizeof(krv::SeriesReportInput)) {
            m_failure = Failure::OtherBuild;
            m_createApplication = nullptr;
            m_writePdf = nullptr;
            return false;
        }
        m_failure = Failure::None;
        return true;
    }
    return false;
}

QString ReportModule::why() const
{
    const QString path = QDir::toNativeSeparators(m_path);
    switch (m_failure) {
    case Failure::None:
    case Failure::NotTried:
        return QString();
    case Failure::Missing:
        return QCoreApplication::translate("krv", "PDF-Bericht nicht möglich: %1 fehlt.").arg(path);
    case Failure::Untrusted:
        return QCoreApplication::translate("krv", "PDF-Bericht nicht möglich: %1 gehört einem anderen Benutzer oder ist für alle beschreibbar.")
            .arg(path);
    case Failure::Unloadable:
        return QCoreApplication::translate("krv", "PDF-Bericht nicht möglich: %1 lässt sich nicht laden (%2).")
            .arg(path, m_detail);
    case Failure::OtherBuild:
        return QCoreApplication::translate("krv", "PDF-Bericht nicht möglich: %1 gehört zu einer anderen Version von krv.")
            .arg(path);
    }
    return QString();
}

} // namespace krvcli
