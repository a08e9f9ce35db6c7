#pragma once

#include <QString>

namespace webservices {

// What one module registered, by kind of entry.
struct ModuleCounts
{
    int interfaces = 0;
    int methods = 0;
    int parameters = 0;
    int classes = 0;
    int arrays = 0;
    int enumerations = 0;
    int stringTypes = 0;
    int arrayItemNames = 0;

    friend bool operator==(const ModuleCounts &, const ModuleCounts &) = default;
};

ModuleCounts countsOf(const QString &module);

} // namespace webservices
