#include "OdbcValues.h"

#include "../sqlite/Statement.h"
#include "../oracle/Translator.h"

#include <QDateTime>
#include <cstring>
#include <sql.h>
#include <sqlext.h>

namespace db::odbc {

namespace {

QByteArray utf16Bytes(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(SQLWCHAR)));
}

// A value of fixed size, copied into the buffer ODBC reads at execution.
template <typename T> void setFixed(BoundValue &bound, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size, const T &value)
{
    bound.cType = cType;
    bound.sqlType = sqlType;
    bound.columnSize = size;
    bound.buffer = QByteArray(reinterpret_cast<const char *>(&value), sizeof(value));
    bound.indicator = sizeof(value);
}

void setText(BoundValue &bound, const QString &text)
{
    bound.cType = SQL_C_WCHAR;
    bound.sqlType = text.size() > 2000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
    bound.columnSize = SQLULEN(std::max<qsizetype>(text.size(), 1));
    bound.buffer = utf16Bytes(text);
    bound.buffer.append(char(0)).append(char(0));
    bound.indicator = SQLLEN(text.size() * qsizetype(sizeof(SQLWCHAR)));
}

FieldType typeOfSqlType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
        return FieldType::Integer;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        return FieldType::Float;
    default:
        return FieldType::Text;
    }
}

bool readText(SQLHSTMT statement, SQLUSMALLINT column, QVariant &value)
{
    QString text;
    SQLWCHAR buffer[1024];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_WCHAR, buffer, sizeof(buffer), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            return false;
        if (indicator == SQL_NULL_DATA) {
            value = QVariant();
            return true;
        }
        const qsizetype capacity = qsizetype(std::size(buffer)) - 1;
        const qsizetype got = indicator == SQL_NO_TOTAL || indicator / qsizetype(sizeof(SQLWCHAR)) > capacity
            ? capacity
            : indicator / qsizetype(sizeof(SQLWCHAR));
        text += QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), got);
        if (rc == SQL_SUCCESS)
            break;
    }
    value = text;
    return true;
}

} // namespace

BoundValue boundValue(const QVariant &value, bool translated)
{
    BoundValue bound;
    if (value.isNull() || !value.isValid()) {
        setText(bound, QString());
        bound.indicator = SQL_NULL_DATA;
        return bound;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        setFixed(bound, SQL_C_SBIGINT, SQL_BIGINT, 19, value.toLongLong());
        return bound;
    case QMetaType::Double:
    case QMetaType::Float:
        setFixed(bound, SQL_C_DOUBLE, SQL_DOUBLE, 15, value.toDouble());
        return bound;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime moment = value.toDateTime();
        if (translated) {
            setText(bound, sqlite::storedDateText(moment));
            return bound;
        }
        SQL_TIMESTAMP_STRUCT stamp{};
        stamp.year = SQLSMALLINT(moment.date().year());
        stamp.month = SQLUSMALLINT(moment.date().month());
        stamp.day = SQLUSMALLINT(moment.date().day());
        stamp.hour = SQLUSMALLINT(moment.time().hour());
        stamp.minute = SQLUSMALLINT(moment.time().minute());
        stamp.second = SQLUSMALLINT(moment.time().second());
        setFixed(bound, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, stamp);
        return bound;
    }
    default:
        setText(bound, value.toString());
        return bound;
    }
}

SQLRETURN bindParameter(SQLHSTMT statement, SQLUSMALLINT position, BoundValue &value)
{
    return SQLBindParameter(statement, position, SQL_PARAM_INPUT, value.cType, value.sqlType, value.columnSize,
        value.decimalDigits, value.buffer.data(), SQLLEN(value.buffer.size()), &value.indicator);
}

std::vector<ColumnReader> describeColumns(
    SQLHSTMT statement, const std::vector<db::oracle::ColumnHint> *hints, bool translated)
{
    SQLSMALLINT count = 0;
    std::vector<ColumnReader> readers;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &count)) || count <= 0)
        return readers;
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        SQLDescribeColW(statement, SQLUSMALLINT(c), name, SQLSMALLINT(std::size(name)), &nameLength, &sqlType, &size,
            &digits, &nullable);
        ColumnReader reader;
        reader.sqlType = sqlType;
        reader.column.name = QString::fromUtf16(reinterpret_cast<const char16_t *>(name),
            std::min<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
        const db::oracle::ColumnHint *hint
            = hints && size_t(c - 1) < hints->size() ? &(*hints)[size_t(c - 1)] : nullptr;
        if (hint && !hint->name.isEmpty())
            reader.column.name = hint->name;
        if (hint && hint->type != FieldType::Unknown) {
            reader.column.type = hint->type;
        } else if (translated && typeOfSqlType(sqlType) == FieldType::Integer) {
            // SQLite's ODBC driver types an expression by its first row's value; later rows may
            // hold fractions, so the values tell, as the embedded driver widens.
            reader.column.type = FieldType::Unknown;
            reader.inferred = true;
        } else {
            reader.column.type = typeOfSqlType(sqlType);
        }
        readers.push_back(reader);
    }
    return readers;
}

bool readValue(SQLHSTMT statement, SQLUSMALLINT column, ColumnReader &reader, QVariant &value)
{
    SQLLEN indicator = 0;
    switch (reader.column.type) {
    case FieldType::Integer: {
        qint64 number = 0;
        if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_SBIGINT, &number, sizeof(number), &indicator)))
            return false;
        value = indicator == SQL_NULL_DATA ? QVariant() : QVariant(number);
        return true;
    }
    case FieldType::Float: {
        double number = 0;
        if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_DOUBLE, &number, sizeof(number), &indicator)))
            return false;
        value = indicator == SQL_NULL_DATA ? QVariant() : QVariant(number);
        return true;
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        if (reader.inferred || reader.sqlType == SQL_VARCHAR || reader.sqlType == SQL_WVARCHAR) {
            QVariant text;
            if (!readText(statement, column, text))
                return false;
            const QDateTime moment = text.isNull() ? QDateTime() : reader.dates.fromStoredText(text.toString());
            value = moment.isValid() ? QVariant(moment) : QVariant();
            return true;
        }
        SQL_TIMESTAMP_STRUCT stamp{};
        if (!SQL_SUCCEEDED(
                SQLGetData(statement, column, SQL_C_TYPE_TIMESTAMP, &stamp, sizeof(stamp), &indicator)))
            return false;
        if (indicator == SQL_NULL_DATA) {
            value = QVariant();
            return true;
        }
        value = reader.dates.at(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
        return true;
    }
    case FieldType::Unknown: {
        if (!readText(statement, column, value))
            return false;
        return true;
    }
    case FieldType::Text:
        break;
    }
    return readText(statement, column, value);
}

void finishColumns(std::vector<ColumnReader> &readers, ResultSet &result)
{
    for (size_t c = 0; c < readers.size(); ++c) {
        ColumnReader &reader = readers[c];
        if (reader.column.type == FieldType::Unknown) {
            // Only text arrived; numbers written as SQLite writes them are typed as it typed them.
            FieldType type = FieldType::Unknown;
            for (const auto &row : result.rows) {
                if (row[c].isNull())
                    continue;
                const QString text = row[c].toString();
                bool isInteger = false;
                text.toLongLong(&isInteger);
                bool isNumber = false;
                text.toDouble(&isNumber);
                const FieldType seen = isInteger ? FieldType::Integer : isNumber ? FieldType::Float : FieldType::Text;
                if (type == FieldType::Unknown || (type == FieldType::Integer && seen == FieldType::Float))
                    type = seen;
                else if (seen == FieldType::Text)
                    type = FieldType::Text;
                if (type == FieldType::Text)
                    break;
            }
            reader.column.type = type == FieldType::Unknown ? FieldType::Text : type;
            for (auto &row : result.rows) {
                if (row[c].isNull())
                    continue;
                if (reader.column.type == FieldType::Integer)
                    row[c] = row[c].toString().toLongLong();
                else if (reader.column.type == FieldType::Float)
                    row[c] = row[c].toString().toDouble();
            }
        }
        result.columns[c].type = reader.column.type;
    }
}

} // namespace db::odbc
