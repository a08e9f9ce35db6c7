#pragma once

#include <QStringList>
#include <algorithm>

// A rough picture of a result, to tell whether two runs gave the same rows: the row count, the
// summed box count and weights, and one key line per row (product, traceability code, boning
// date, lot as dd/mm/yyyy, boxes), sorted, since rows with equal lots come in no set order.
struct RowDigest
{
    int rows = 0;
    qint64 boxes = 0;
    double gross = 0;
    double net = 0;
    QStringList keys;

    void add(const QString &product, const QString &traceability, const QString &boning, const QString &lot,
        qint64 boxCount, double grossWeight, double netWeight)
    {
        ++rows;
        boxes += boxCount;
        gross += grossWeight;
        net += netWeight;
        keys << QStringList{product, traceability, boning, lot, QString::number(boxCount)}.join(QLatin1Char('|'));
    }
    void finish() { std::sort(keys.begin(), keys.end()); }
};
