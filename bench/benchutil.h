#pragma once
// What every benchmark measures the same way: medians, CPU time and peak
// memory of this process.
#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace bench {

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
