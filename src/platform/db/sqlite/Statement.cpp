#include "Statement.h"

#include "../DatabaseError.h"
#include "EngineError.h"

#include <QDateTime>
#include <sqlite3.h>

namespace db::sqlite {

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        raiseEngineError(db);
}

Statement::Statement(sqlite3 *db, const char *utf8, int length) : m_db(db)
{
    if (sqlite3_prepare_v2(db, utf8, length, &m_stmt, &m_tail) != SQLITE_OK)
        raiseEngineError(db);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

QString storedDateText(const QDateTime &value)
{
    return value.time() == QTime(0, 0) ? value.date().toString(Qt::ISODate)
                                       : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime parseStoredDate(const QString &text)
{
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate).startOfDay();
    QDateTime value = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime::fromString(text.left(19), Qt::ISODate);
    return value;
}

Statement &Statement::bind(int position, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return bindNull(position);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return bind(position, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(position, value.toDouble());
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // Qt writes no ISO text for a date it cannot hold or for years beyond 1 to 9999: an empty
        // text would be stored as a date that is neither a date nor null.
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            return bindNull(position);
        if (moment.date().year() < 1 || moment.date().year() > 9999)
            raiseOracleError(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
        return bind(position, storedDateText(moment));
    }
    default:
        return bind(position, value.toString());
    }
}

Statement &Statement::bindNull(int position)
{
    sqlite3_bind_null(m_stmt, position);
    return *this;
}

Statement &Statement::bind(int position, qint64 value)
{
    sqlite3_bind_int64(m_stmt, position, value);
    return *this;
}

Statement &Statement::bind(int position, double value)
{
    sqlite3_bind_double(m_stmt, position, value);
    return *this;
}

Statement &Statement::bind(int position, const QString &value)
{
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(m_stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

QString Statement::parameterName(int position) const
{
    const char *name = sqlite3_bind_parameter_name(m_stmt, position);
    if (!name)
        return QString::number(position);
    return QString::fromUtf8(name + 1); // drop the ':', '@' or '$'
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    raiseEngineError(m_db);
}

void Statement::run()
{
    while (step()) { }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::declaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

int Statement::storageClass(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

const char *Statement::sql() const
{
    return sqlite3_sql(m_stmt);
}

QVariant scalar(sqlite3 *db, const QString &sql)
{
    Statement statement(db, sql);
    if (!statement.step() || statement.isNull(0))
        return {};
    switch (statement.storageClass(0)) {
    case SQLITE_INTEGER:
        return statement.integer(0);
    case SQLITE_FLOAT:
        return statement.real(0);
    default:
        return statement.text(0);
    }
}

} // namespace db::sqlite
