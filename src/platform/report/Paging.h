#pragma once

// The pure rules of band fitting, page breaks and group breaks.

#include <QVariant>
#include <vector>

namespace report {

// A growing band is as tall as its designed height or its lowest stretched element, whichever is more;
// any other band keeps its designed height.
double fittedBandHeight(double designed, bool grows, const std::vector<double> &stretchedBottoms);

// Whether a band of the given height still fits between y and the limit (the top of the page footer).
// A band that does not fit on an empty page is placed all the same (it is clipped): otherwise no page
// could ever take it.
bool bandFits(double y, double height, double limit, bool pageHasContent);

// The outermost group whose break value changed between two rows (keys outermost first), or -1.
int firstChangedGroup(const std::vector<QVariant> &previous, const std::vector<QVariant> &current);

} // namespace report
