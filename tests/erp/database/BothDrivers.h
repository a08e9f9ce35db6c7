#pragma once

// What the suites that run one table of statements through two drivers share: the statements the
// plug-in sends (and a few that probe types, nulls, binds and errors), running one on a component,
// and comparing two answers.
#include "erp/database/Generator.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace bothdrivers {

using Bindings = QList<std::pair<QString, QVariant>>;

struct Answer
{
    QStringList columns;
    QList<int> types;
    QList<QVariantList> rows;
    qint64 affected = -1;
    QString error;
    int code = -1;
};

// Opens (`opens`) or executes `sql` on `database` with `bindings`; an error is part of the answer.
Answer run(db::Database &database, const QString &sql, const Bindings &bindings, bool opens);

// Equal values of equal types; doubles equal to 15 digits.
bool sameValue(const QVariant &a, const QVariant &b);

// Columns "sql" (QString), "bindings" (Bindings) and "opens" (bool), and the rows: the R206 main
// query on `shipment`, the company box, the lookups, a search, nulls, dates, binds, DML, a block
// and errors. `departureWithTime` is a shipment date with a time of day present in the database.
void addStatementColumns();
void addStatementRows(const erp::ShipmentRef &shipment, const QDateTime &departureWithTime);

// Compares with QCOMPARE; the caller checks QTest::currentTestFailed(). Errors compare by Oracle's
// number, and by their text too when `sameErrorText`.
void compareAnswers(const Answer &actual, const Answer &expected, bool sameErrorText);

} // namespace bothdrivers
