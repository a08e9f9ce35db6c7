#include "Paging.h"

#include <algorithm>

namespace report {

namespace {

// Rounding noise of millimetre sums must not push a band that fits exactly onto the next page.
constexpr double tolerance = 1e-6;

} // namespace

double fittedBandHeight(double designed, bool grows, const std::vector<double> &stretchedBottoms)
{
    if (!grows)
        return designed;
    double height = designed;
    for (const double bottom : stretchedBottoms)
        height = std::max(height, bottom);
    return height;
}

bool bandFits(double y, double height, double limit, bool pageHasContent)
{
    return !pageHasContent || y + height <= limit + tolerance;
}

int firstChangedGroup(const std::vector<QVariant> &previous, const std::vector<QVariant> &current)
{
    const std::size_t n = std::min(previous.size(), current.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (previous[i] != current[i])
            return int(i);
    }
    return -1;
}

} // namespace report
