#pragma once

// Running sums and counts of the calculated fields.

#include "Design.h"

#include <QHash>
#include <QVariant>
#include <functional>

namespace report {

class Sums
{
public:
    // Gets ready for every calculated field of the design; identical ones share one value.
    explicit Sums(const Design &design);

    // Adds the current row (value of a column by name) to every sum and count.
    void addRow(const std::function<QVariant(const QString &column)> &value);
    // Group `group` starts: its sums and those of the groups inside it start over.
    void restartFrom(int group);
    // The value so far: a double for sums, an integer for counts.
    QVariant value(const Element &calc) const;

private:
    struct Accumulator
    {
        CalcKind kind;
        QString column;
        int resetGroup;
        double sum = 0;
        qint64 count = 0;
    };
    static QString key(const Element &calc);

    QHash<QString, Accumulator> m_accumulators;
};

} // namespace report
