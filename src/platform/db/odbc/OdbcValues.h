#pragma once

#include "../Driver.h"
#include "../LocalDateTimes.h"

#include <QByteArray>
#include <sqltypes.h>
#include <QVariant>
#include <vector>

namespace db::oracle {
struct ColumnHint;
}

namespace db::odbc {

// A parameter's value in the buffer ODBC reads it from at execution.
struct BoundValue
{
    SQLSMALLINT cType = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimalDigits = 0;
    QByteArray buffer;
    SQLLEN indicator = 0;
};

// `translated`: dates travel as the embedded database stores them (ISO-8601 text).
BoundValue boundValue(const QVariant &value, bool translated);
// SQLBindParameter of `value` at `position`; the ODBC return code.
SQLRETURN bindParameter(SQLHSTMT statement, SQLUSMALLINT position, BoundValue &value);

// How one result column is read.
struct ColumnReader
{
    ColumnInfo column;
    SQLSMALLINT sqlType = 0;
    bool inferred = false; // typed by the values read, as the embedded driver types expressions
    LocalDateTimes dates;
};

// The executed statement's result columns, typed by the translation's hint, else by what the
// driver reports. Empty when the statement returns no rows.
std::vector<ColumnReader> describeColumns(
    SQLHSTMT statement, const std::vector<db::oracle::ColumnHint> *hints, bool translated);
// Reads the current row's column into `value` (null QVariant for NULL); false on an ODBC failure.
bool readValue(SQLHSTMT statement, SQLUSMALLINT column, ColumnReader &reader, QVariant &value);
// Columns whose type the values told get it; numbers read as whole ones widen when one was not.
void finishColumns(std::vector<ColumnReader> &readers, ResultSet &result);

} // namespace db::odbc
