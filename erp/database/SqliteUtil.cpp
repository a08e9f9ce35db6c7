#include "SqliteUtil.h"

#include "platform/db/DatabaseError.h"

namespace erp::sqlite {

namespace {
QString oracleLike(const QString &message)
{
    if (message.startsWith(QLatin1String("ORA-")))
        return message;
    if (message.startsWith(QLatin1String("no such table")))
        return QStringLiteral("ORA-00942: table or view does not exist (%1)").arg(message);
    if (message.startsWith(QLatin1String("UNIQUE constraint failed")))
        return QStringLiteral("ORA-00001: unique constraint violated (%1)").arg(message);
    return QStringLiteral("ORA-20000: %1").arg(message);
}
} // namespace

void throwError(sqlite3 *db, const QString &context)
{
    const QString message = oracleLike(QString::fromUtf8(sqlite3_errmsg(db)));
    throw db::DatabaseError(context.isEmpty() ? message : message + QStringLiteral(" (") + context + QLatin1Char(')'));
}

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw db::DatabaseError(oracleLike(message));
    }
}

Transaction::Transaction(sqlite3 *db) : m_db(db)
{
    exec(db, QStringLiteral("SAVEPOINT erp_work"));
}

Transaction::~Transaction()
{
    if (!m_done)
        sqlite3_exec(m_db, "ROLLBACK TO erp_work; RELEASE erp_work", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    exec(m_db, QStringLiteral("RELEASE erp_work"));
    m_done = true;
}

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        throwError(db);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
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

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    throwError(m_db);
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

QVariant scalar(sqlite3 *db, const QString &sql)
{
    Statement statement(db, sql);
    if (!statement.step() || statement.isNull(0))
        return {};
    switch (sqlite3_column_type(statement.handle(), 0)) {
    case SQLITE_INTEGER:
        return statement.integer(0);
    case SQLITE_FLOAT:
        return statement.real(0);
    default:
        return statement.text(0);
    }
}

bool hasSchema(sqlite3 *db, const QString &schema)
{
    Statement list(db, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?1"));
    list.bind(1, schema);
    return list.step();
}

Connection::Connection()
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw db::DatabaseError(oracleLike(message));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
}

Connection::~Connection()
{
    sqlite3_close(m_db);
}

} // namespace erp::sqlite
