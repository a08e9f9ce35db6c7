#pragma once

// What every benchmark reports of its runs.

#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace bench {

// The middle value (the upper one of an even count); 0 for no runs.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median and minimum of the runs after the first, which pays for cold caches. On a busy machine the
// minimum is the steadier of the two.
inline double warmMedian(std::vector<double> values)
{
    if (values.size() > 1)
        values.erase(values.begin());
    return median(std::move(values));
}
inline double warmMinimum(const std::vector<double> &values)
{
    if (values.empty())
        return 0;
    return *std::min_element(values.begin() + (values.size() > 1 ? 1 : 0), values.end());
}

// The process's peak resident memory so far, in KiB.
inline long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace bench
