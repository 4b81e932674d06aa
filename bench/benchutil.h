#pragma once
// What every benchmark does the same way: a private settings store whose
// instrument address is loopback, medians, CPU time and peak memory.
#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace bench {

// Points the settings store at dir with the instrument on 127.0.0.1, so that
// no window a benchmark builds reads the user's preferences or queries the
// default instrument address.
inline void isolateSettings(const QString &dir, const QString &csvPath)
{
    QCoreApplication::setOrganizationName(QStringLiteral("vask"));
    QCoreApplication::setApplicationName(QStringLiteral("KRV_User_Tools"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
    QSettings s;
    s.clear();
    s.setValue(QStringLiteral("ip_addr"), QStringLiteral("127.0.0.1"));
    s.setValue(QStringLiteral("csv_path"), csvPath);
    s.sync();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

inline double seconds(const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; }

// User and system time of this process (RUSAGE_SELF) or its waited-for children.
inline double cpuSeconds(int who = RUSAGE_SELF)
{
    rusage ru{};
    getrusage(who, &ru);
    return seconds(ru.ru_utime) + seconds(ru.ru_stime);
}

inline long peakRssKb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

} // namespace bench
