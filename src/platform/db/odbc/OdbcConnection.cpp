#include "OdbcConnection.h"

#include "../DatabaseError.h"
#include "../LongWork.h"
#include "../SqlParams.h"
#include "../sqlite/SqliteConnection.h"
#include "../sqlite/oracle/Translator.h"
#include "OdbcDiagnostics.h"
#include "OdbcValues.h"

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <deque>
#include <sql.h>
#include <sqlext.h>
#include <thread>

namespace db::odbc {

namespace {

// One environment for the process, ODBC 3 behaviour; kept until the process ends.
SQLHENV environment()
{
    static SQLHENV env = [] {
        SQLHENV handle = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
            return SQLHENV(SQL_NULL_HENV);
        SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return handle;
    }();
    if (env == SQL_NULL_HENV)
        throw DatabaseError(QStringLiteral("The ODBC driver manager cannot allocate an environment"));
    return env;
}

const SQLWCHAR *wide(const QString &text)
{
    return reinterpret_cast<const SQLWCHAR *>(text.utf16());
}

// "{value}" with inner closing braces doubled, as connection strings quote values.
QString braced(QString value)
{
    return QLatin1Char('{') + value.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}

constexpr char queryStep[] = "Consultando o banco de dados";

// While work is watched, the statement runs in ODBC's polling mode when the driver offers it: between
// polls the watcher is asked, and a stop cancels the statement in the server (SQLCancel), which then
// ends with an error. A driver without that mode runs the statement to its end; its rows are still
// fetched watched.
SQLRETURN executeWatched(SQLHSTMT statement, bool &cancelled)
{
    if (!workWatched())
        return SQLExecute(statement);
    SQLULEN async = SQL_ASYNC_ENABLE_OFF;
    if (SQL_SUCCEEDED(
            SQLSetStmtAttr(statement, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0)))
        SQLGetStmtAttr(statement, SQL_ATTR_ASYNC_ENABLE, &async, 0, nullptr);
    if (async != SQL_ASYNC_ENABLE_ON)
        return SQLExecute(statement);
    SQLRETURN executed;
    while ((executed = SQLExecute(statement)) == SQL_STILL_EXECUTING) {
        if (!cancelled && !workMayGoOn(queryStep)) {
            cancelled = true;
            SQLCancel(statement);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The rows are fetched in the ordinary way.
    SQLSetStmtAttr(statement, SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF), 0);
    return executed;
}

// Rows fetched between two questions to the watcher.
constexpr size_t rowsBetweenQuestions = 256;

bool namesAttribute(const QString &connectionString, const QString &attribute)
{
    return QRegularExpression(QStringLiteral("(^|;)\\s*%1\\s*=").arg(attribute), QRegularExpression::CaseInsensitiveOption)
        .match(connectionString)
        .hasMatch();
}

// Values of PWD= in a connection string: secrets to mask, whoever wrote them.
QStringList passwordsIn(const QString &connectionString)
{
    QStringList found;
    static const QRegularExpression pwd(
        QStringLiteral("(?:^|;)\\s*PWD\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = pwd.globalMatch(connectionString); it.hasNext();) {
        QString value = it.next().captured(1).trimmed();
        if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
        found << value;
    }
    return found;
}

class StatementHandle
{
public:
    explicit StatementHandle(SQLHDBC dbc)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_handle)))
            m_handle = SQL_NULL_HSTMT;
    }
    ~StatementHandle()
    {
        if (m_handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    StatementHandle(const StatementHandle &) = delete;
    StatementHandle &operator=(const StatementHandle &) = delete;
    SQLHSTMT get() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// True when `sql` holds at most one statement: after a ';' outside quotes and comments only blanks
// and comments may follow. Text that a literal smuggled past the translator never runs on its own.
bool holdsOneStatement(const QString &sql)
{
    bool ended = false;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c.isSpace())
            continue;
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (ended)
            return false;
        if (c == QLatin1Char(';')) {
            ended = true;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < n; ++i) {
                if (sql[i] != close)
                    continue;
                if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close)
                    ++i;
                else
                    break;
            }
        }
    }
    return true;
}

bool changesSchema(const QString &sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"))
        || head.startsWith(QLatin1String("DROP"));
}

} // namespace

OdbcConnection::OdbcConnection(const OdbcDataSource &source, const QString &user, const QString &password)
    : m_source(source)
{
    QString connectionString = source.connectionString.trimmed();
    if (connectionString.isEmpty())
        raiseOracleError(12154, QStringLiteral("TNS:could not resolve the connect identifier specified (the ODBC alias "
                                               "%1 has no connection)")
                                    .arg(source.name));
    const auto append = [&](const QString &attribute, const QString &value) {
        if (value.isEmpty() || namesAttribute(connectionString, attribute))
            return;
        if (!connectionString.endsWith(QLatin1Char(';')))
            connectionString += QLatin1Char(';');
        connectionString += attribute + QLatin1Char('=') + braced(value);
    };
    append(QStringLiteral("UID"), user);
    append(QStringLiteral("PWD"), password);
    m_secrets = passwordsIn(connectionString);
    if (!password.isEmpty())
        m_secrets << password;
    // Longest first, so a secret that holds another is masked whole.
    std::sort(m_secrets.begin(), m_secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });

    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc)))
        throw DatabaseError(QStringLiteral("The ODBC driver manager cannot allocate a connection"));
    m_dbc = dbc;
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR *>(wide(connectionString)), SQL_NTS,
        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    connectionString.fill(QLatin1Char(' '));
    if (!SQL_SUCCEEDED(rc)) {
        const QList<Diagnostic> diagnostics = diagnosticsOf(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        m_dbc = nullptr;
        raiseDiagnostic(diagnostics.value(0), false, QStringLiteral("connecting to the ODBC alias %1").arg(source.name),
            m_secrets);
    }
    if (source.translateDialect)
        m_translator = std::make_unique<sqlite::oracle::Translator>(
            [this](const QString &schema, const QString &table, const QString &column) {
                return declaredType(schema, table, column);
            },
            [this](const QString &schema, const QString &table) { return tableColumns(schema, table); });
}

OdbcConnection::~OdbcConnection()
{
    if (!m_dbc)
        return;
    if (m_inTransaction)
        SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
}

QString OdbcConnection::dbmsName() const
{
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(m_dbc, SQL_DBMS_NAME, name, sizeof(name), &length)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length / qsizetype(sizeof(SQLWCHAR)));
}

void OdbcConnection::raise(short handleType, void *handle, const QString &context)
{
    const QList<Diagnostic> diagnostics = diagnosticsOf(handleType, handle);
    bool linkGone = std::any_of(diagnostics.begin(), diagnostics.end(), isLinkFailure);
    if (!linkGone) {
        SQLUINTEGER dead = SQL_CD_FALSE;
        if (SQL_SUCCEEDED(SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
            linkGone = dead == SQL_CD_TRUE;
    }
    if (linkGone) {
        m_lost = true;
        m_inTransaction = false;
    }
    QString what = context;
    if (linkGone)
        what = QStringLiteral("the connection to the ODBC alias %1 is lost; the next statement connects again")
                   .arg(m_source.name);
    raiseDiagnostic(diagnostics.value(0), m_source.translateDialect, what, m_secrets);
}

void OdbcConnection::startTransaction()
{
    if (m_inTransaction)
        throw DatabaseError(QStringLiteral("A transaction is already active"));
    if (!SQL_SUCCEEDED(
            SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        raise(SQL_HANDLE_DBC, m_dbc, QStringLiteral("starting a transaction"));
    m_inTransaction = true;
}

void OdbcConnection::endTransaction(short completion)
{
    if (!m_inTransaction)
        throw DatabaseError(QStringLiteral("No transaction is active"));
    m_inTransaction = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, completion);
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (!SQL_SUCCEEDED(rc))
        raise(SQL_HANDLE_DBC, m_dbc, completion == SQL_COMMIT ? QStringLiteral("commit") : QStringLiteral("rollback"));
}

void OdbcConnection::commit()
{
    endTransaction(SQL_COMMIT);
}

void OdbcConnection::rollback()
{
    endTransaction(SQL_ROLLBACK);
}

ResultSet OdbcConnection::execute(const QString &sql, const Bindings &bindings)
{
    if (m_translator)
        return runTranslated(sql, bindings);
    return run(sql, bindings, nullptr);
}

ResultSet OdbcConnection::executeNative(const QString &sql, const Bindings &bindings)
{
    return run(sql, bindings, nullptr);
}

ResultSet OdbcConnection::runTranslated(const QString &sql, const Bindings &bindings)
{
    const auto translation = m_translator->translate(sql);
    const std::vector<QString> &statements = translation->statements;
    for (const QString &text : statements)
        if (!holdsOneStatement(text)) {
            if (!translation->untranslated)
                raiseOracleError(600, QStringLiteral("internal error code, arguments: [translator], [not one statement]"));
            raiseOracleError(933, QStringLiteral("SQL command not properly ended (one statement at a time)"));
        }
    if (statements.size() == 1)
        return run(statements.front(), bindings, &translation->columns);

    // Several statements from one text succeed or fail together, as one block does.
    const bool ownTransaction = !m_inTransaction;
    if (ownTransaction)
        startTransaction();
    else
        run(QStringLiteral("SAVEPOINT r206_block"), {}, nullptr);
    ResultSet result;
    try {
        for (size_t s = 0; s < statements.size(); ++s)
            if (!statements[s].trimmed().isEmpty())
                result = run(statements[s], bindings, s + 1 == statements.size() ? &translation->columns : nullptr);
    } catch (...) {
        if (!m_lost) {
            try {
                if (ownTransaction)
                    rollback();
                else
                    run(QStringLiteral("ROLLBACK TO r206_block"), {}, nullptr);
            } catch (const DatabaseError &) {
                // The statement's own error is the one to report.
            }
        }
        throw;
    }
    if (ownTransaction)
        commit();
    else
        run(QStringLiteral("RELEASE r206_block"), {}, nullptr);
    return result;
}

ResultSet OdbcConnection::run(
    const QString &sql, const Bindings &bindings, const std::vector<sqlite::oracle::ColumnHint> *hints)
{
    if (m_lost)
        throw DatabaseError(QStringLiteral("The connection to the ODBC alias %1 is lost").arg(m_source.name));
    // The watcher may let the user interface run while this statement does: no other one meanwhile.
    if (m_busy)
        raiseOracleError(3127, QStringLiteral("no new operations allowed until the active operation ends"));
    struct Busy
    {
        bool &flag;
        ~Busy() { flag = false; }
    } busy{m_busy};
    m_busy = workWatched();
    // ODBC knows positional parameters only: each place a name is written becomes one '?'.
    const std::vector<ParameterOccurrence> occurrences = parameterOccurrences(sql);
    QString text;
    text.reserve(sql.size());
    qsizetype from = 0;
    std::deque<BoundValue> values;
    for (const ParameterOccurrence &occurrence : occurrences) {
        text += QStringView(sql).mid(from, occurrence.position - from);
        text += QLatin1Char('?');
        from = occurrence.position + occurrence.length;
        const auto it = std::find_if(bindings.begin(), bindings.end(),
            [&](const auto &binding) { return binding.first.compare(occurrence.name, Qt::CaseInsensitive) == 0; });
        if (it == bindings.end())
            raiseOracleError(1008, QStringLiteral("not all variables bound"));
        values.push_back(boundValue(it->second, m_source.translateDialect));
    }
    text += QStringView(sql).mid(from);

    StatementHandle statement(m_dbc);
    if (statement.get() == SQL_NULL_HSTMT)
        raise(SQL_HANDLE_DBC, m_dbc, QString());
    // Exactly as written: no ODBC escape clause ({fn ...}, {d ...}) is rewritten by the driver.
    SQLSetStmtAttr(statement.get(), SQL_ATTR_NOSCAN, reinterpret_cast<SQLPOINTER>(SQL_NOSCAN_ON), 0);
    if (!SQL_SUCCEEDED(SQLPrepareW(statement.get(), const_cast<SQLWCHAR *>(wide(text)), SQL_NTS)))
        raise(SQL_HANDLE_STMT, statement.get(), QString());
    SQLUSMALLINT position = 1;
    for (BoundValue &value : values) {
        if (!SQL_SUCCEEDED(bindParameter(statement.get(), position, value)))
            raise(SQL_HANDLE_STMT, statement.get(), QStringLiteral("parameter %1").arg(position));
        ++position;
    }
    bool cancelled = false;
    const SQLRETURN executed = executeWatched(statement.get(), cancelled);
    if (cancelled && !SQL_SUCCEEDED(executed))
        raiseCancelled();
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA)
        raise(SQL_HANDLE_STMT, statement.get(), QString());
    if (m_translator && changesSchema(text)) {
        m_tableColumns.clear();
        m_translator->clearCache();
    }

    ResultSet result;
    std::vector<ColumnReader> readers = describeColumns(statement.get(), hints, m_source.translateDialect);
    if (readers.empty()) {
        SQLLEN count = 0;
        if (executed != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(statement.get(), &count)))
            result.rowsAffected = std::max<SQLLEN>(count, 0);
        return result;
    }
    result.returnsRows = true;
    for (const ColumnReader &reader : readers)
        result.columns.push_back(reader.column);
    for (;;) {
        if (result.rows.size() % rowsBetweenQuestions == 0 && !workMayGoOn(queryStep)) {
            SQLCancel(statement.get());
            raiseCancelled();
        }
        const SQLRETURN fetched = SQLFetch(statement.get());
        if (fetched == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(fetched))
            raise(SQL_HANDLE_STMT, statement.get(), QStringLiteral("row %1").arg(result.rows.size() + 1));
        std::vector<QVariant> row(readers.size());
        for (size_t c = 0; c < readers.size(); ++c)
            if (!readValue(statement.get(), SQLUSMALLINT(c + 1), readers[c], row[c]))
                raise(SQL_HANDLE_STMT, statement.get(), QStringLiteral("column %1").arg(readers[c].column.name));
        result.rows.push_back(std::move(row));
    }
    finishColumns(readers, result);
    result.rowsAffected = qint64(result.rows.size());
    return result;
}

const OdbcConnection::TableColumns &OdbcConnection::tableColumns(const QString &schema, const QString &table)
{
    const QString key = (schema + QLatin1Char('.') + table).toUpper();
    if (const auto it = m_tableColumns.constFind(key); it != m_tableColumns.constEnd())
        return *it;
    QStringList schemas;
    if (!schema.isEmpty()) {
        schemas << schema.toLower();
    } else {
        for (const auto &row : executeNative(QStringLiteral("SELECT name FROM pragma_database_list")).rows)
            schemas << row.at(0).toString();
    }
    TableColumns columns;
    for (const QString &candidate : schemas) {
        const ResultSet info = executeNative(QStringLiteral("SELECT name, type FROM pragma_table_info(:t, :s)"),
            {{QStringLiteral("t"), table.toLower()}, {QStringLiteral("s"), candidate}});
        for (const auto &row : info.rows)
            columns.emplace_back(row.at(0).toString(), sqlite::typeFromDeclaration(row.at(1).toString()));
        if (!columns.empty())
            break;
    }
    static const TableColumns none;
    if (columns.empty())
        return none; // a table made later must still be found
    return *m_tableColumns.insert(key, std::move(columns));
}

FieldType OdbcConnection::declaredType(const QString &schema, const QString &table, const QString &column)
{
    for (const auto &[name, type] : tableColumns(schema, table))
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return type;
    return FieldType::Unknown;
}

} // namespace db::odbc
