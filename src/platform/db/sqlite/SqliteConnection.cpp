#include "SqliteConnection.h"

#include "../DatabaseError.h"
#include "../LongWork.h"
#include "Connection.h"
#include "ResultReader.h"
#include "Statement.h"
#include "oracle/Translator.h"

#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace db::sqlite {

namespace {
QString quoted(QString identifier)
{
    return QLatin1Char('"') + identifier.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void bindAll(Statement &statement, const Bindings &bindings)
{
    const int count = statement.parameterCount();
    for (int i = 1; i <= count; ++i) {
        const QString name = statement.parameterName(i);
        const auto it = std::find_if(bindings.begin(), bindings.end(),
            [&](const auto &binding) { return binding.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == bindings.end())
            raiseOracleError(1008, QStringLiteral("not all variables bound"));
        statement.bind(i, it->second);
    }
}

// While work is watched, SQLite asks every so many virtual machine steps whether the statement may
// go on; a stop interrupts it (SQLITE_INTERRUPT, raised as the cancel error). The watcher may let the
// user interface run meanwhile, so the connection refuses other statements until this one ends.
class WatchedSteps
{
public:
    WatchedSteps(sqlite3 *db, bool &busy) : m_db(db), m_busy(busy), m_active(workWatched())
    {
        if (!m_active)
            return;
        m_busy = true;
        sqlite3_progress_handler(m_db, stepsBetweenQuestions, &WatchedSteps::ask, this);
    }
    ~WatchedSteps()
    {
        if (!m_active)
            return;
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        m_busy = false;
    }
    WatchedSteps(const WatchedSteps &) = delete;
    WatchedSteps &operator=(const WatchedSteps &) = delete;

    // Whether the watcher said stop: a routine whose own statement was interrupted may have reported
    // that in its own words.
    bool stopped() const { return m_stopped; }

private:
    // About a tenth of a millisecond of work between two questions.
    static constexpr int stepsBetweenQuestions = 10000;
    static int ask(void *context)
    {
        auto *self = static_cast<WatchedSteps *>(context);
        if (!self->m_stopped && !workMayGoOn("Consultando o banco de dados"))
            self->m_stopped = true;
        return self->m_stopped ? 1 : 0;
    }

    sqlite3 *m_db;
    bool &m_busy;
    bool m_active;
    bool m_stopped = false;
};

// Oracle's refusal of a call on a session that is still running one.
[[noreturn]] void raiseBusy()
{
    raiseOracleError(3127, QStringLiteral("no new operations allowed until the active operation ends"));
}

bool changesSchema(const Statement &statement)
{
    const char *text = statement.sql();
    while (text && *text && QChar::isSpace(uchar(*text)))
        ++text;
    const QByteArray head = QByteArray(text).left(6).toUpper();
    return head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("DROP");
}

// True when [text, end) holds only what SQLite skips between statements: blanks and comments.
bool onlyBlanksAndComments(const char *text, const char *end)
{
    while (text < end) {
        const char c = *text;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++text;
        } else if (c == '-' && end - text >= 2 && text[1] == '-') {
            while (text < end && *text != '\n')
                ++text;
        } else if (c == '/' && end - text >= 2 && text[1] == '*') {
            text += 2;
            while (text < end && !(*text == '*' && end - text >= 2 && text[1] == '/'))
                ++text;
            text = std::min(end, text + 2);
        } else {
            return false;
        }
    }
    return true;
}

// Several statements from one text succeed or fail together, as one block does. Outside a
// transaction the block takes the write lock when it begins, so a concurrent writer waits out the
// busy timeout instead of failing halfway.
class BlockScope
{
public:
    BlockScope(sqlite3 *db, bool active) : m_db(db), m_active(active), m_ownTransaction(active && sqlite3_get_autocommit(db))
    {
        if (m_active)
            exec(m_db, m_ownTransaction ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT r206_block"));
    }
    ~BlockScope()
    {
        if (m_active)
            sqlite3_exec(m_db, m_ownTransaction ? "ROLLBACK" : "ROLLBACK TO r206_block; RELEASE r206_block", nullptr,
                nullptr, nullptr);
    }
    BlockScope(const BlockScope &) = delete;
    BlockScope &operator=(const BlockScope &) = delete;
    void commit()
    {
        if (m_active)
            exec(m_db, m_ownTransaction ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE r206_block"));
        m_active = false;
    }

private:
    sqlite3 *m_db;
    bool m_active;
    bool m_ownTransaction;
};
} // namespace

FieldType typeFromDeclaration(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.isEmpty())
        return FieldType::Unknown;
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    if (t.contains(QLatin1String("DATE")))
        return FieldType::Date;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    for (const char *numeric : {"NUMBER", "NUMERIC", "REAL", "FLOA", "DOUB", "DEC"})
        if (t.contains(QLatin1String(numeric)))
            return FieldType::Float;
    return FieldType::Text;
}

SqliteConnection::SqliteConnection(const QString &mainFile)
    : m_connection(mainFile.isEmpty() ? std::make_unique<Connection>() : std::make_unique<Connection>(mainFile)),
      m_translator(std::make_unique<oracle::Translator>(
          [this](const QString &schema, const QString &table, const QString &column) {
              return declaredType(schema, table, column);
          },
          [this](const QString &schema, const QString &table) { return tableColumns(schema, table); }))
{
}

SqliteConnection::~SqliteConnection() = default;

const SqliteConnection::TableColumns &SqliteConnection::tableColumns(const QString &schema, const QString &table)
{
    const QString key = (schema + QLatin1Char('.') + table).toUpper();
    if (const auto it = m_tableColumns.constFind(key); it != m_tableColumns.constEnd())
        return *it;
    QStringList schemas;
    if (!schema.isEmpty()) {
        schemas << schema.toLower();
    } else {
        Statement list(handle(), QStringLiteral("PRAGMA database_list"));
        while (list.step())
            schemas << list.text(1);
    }
    TableColumns columns;
    for (const QString &candidate : schemas) {
        if (!schema.isEmpty() && !hasSchema(handle(), candidate))
            continue;
        Statement info(handle(),
            QStringLiteral("PRAGMA ") + quoted(candidate) + QStringLiteral(".table_info(") + quoted(table.toLower())
                + QLatin1Char(')'));
        while (info.step())
            columns.emplace_back(info.text(1), typeFromDeclaration(info.text(2)));
        if (!columns.empty())
            break;
    }
    static const TableColumns none;
    if (columns.empty())
        return none; // a table made later must still be found
    return *m_tableColumns.insert(key, std::move(columns));
}

void SqliteConnection::forgetSchema()
{
    m_tableColumns.clear();
    m_translator->clearCache();
}

FieldType SqliteConnection::declaredType(const QString &schema, const QString &table, const QString &column)
{
    for (const auto &[name, type] : tableColumns(schema, table))
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return type;
    return FieldType::Unknown;
}

namespace {
// Prepares the first statement of `text`; `whole` tells whether nothing but blanks and comments
// follows it (SQLite stops at the end of the first statement, or at a NUL).
std::unique_ptr<Statement> prepareFirst(sqlite3 *db, const QString &text, bool &whole)
{
    const QByteArray utf8 = text.toUtf8();
    const char *end = utf8.constData() + utf8.size();
    auto statement = std::make_unique<Statement>(db, utf8.constData(), int(utf8.size()));
    whole = onlyBlanksAndComments(statement->tail() ? statement->tail() : end, end);
    return statement;
}

[[noreturn]] void raiseNotOneStatement()
{
    raiseOracleError(933, QStringLiteral("SQL command not properly ended (one statement at a time)"));
}
} // namespace

std::unique_ptr<Statement> prepareWhole(sqlite3 *db, const QString &text)
{
    bool whole = false;
    auto statement = prepareFirst(db, text, whole);
    if (!whole)
        raiseNotOneStatement();
    return statement;
}

std::unique_ptr<Statement> SqliteConnection::prepareStatement(const QString &text, bool untranslated)
{
    bool whole = false;
    auto statement = prepareFirst(handle(), text, whole);
    if (whole)
        return statement;
    // The translator writes whole statements: one that is not is its fault, and says so.
    if (!untranslated)
        raiseOracleError(600, QStringLiteral("internal error code, arguments: [translator], [not one statement]"));
    raiseNotOneStatement();
}

ResultSet SqliteConnection::execute(const QString &sql, const Bindings &bindings)
{
    if (m_busy)
        raiseBusy();
    const auto translation = m_translator->translate(sql);
    const std::vector<QString> &statements = translation->statements;
    // Every statement is prepared, and so checked, before the first one runs.
    std::vector<std::unique_ptr<Statement>> prepared;
    for (const QString &text : statements)
        prepared.push_back(prepareStatement(text, translation->untranslated));
    BlockScope block(handle(), statements.size() > 1);
    ResultSet result;
    for (size_t s = 0; s < prepared.size(); ++s) {
        if (prepared[s]->isEmpty())
            continue; // only blanks or comments
        result = runStatement(*prepared[s], bindings, s + 1 == prepared.size() ? &translation->columns : nullptr);
    }
    block.commit();
    return result;
}

void SqliteConnection::prepare(const QString &sql)
{
    if (m_busy)
        raiseBusy();
    const auto translation = m_translator->translate(sql);
    for (const QString &text : translation->statements)
        prepareStatement(text, translation->untranslated);
}

ResultSet SqliteConnection::runStatement(
    Statement &statement, const Bindings &bindings, const std::vector<oracle::ColumnHint> *hints)
{
    bindAll(statement, bindings);
    if (changesSchema(statement))
        forgetSchema();
    ResultReader reader(statement, hints);
    {
        const WatchedSteps watched(handle(), m_busy);
        try {
            while (statement.step())
                reader.readRow();
        } catch (const DatabaseError &) {
            if (watched.stopped())
                raiseCancelled();
            throw;
        }
    }
    ResultSet result = reader.finish();
    result.rowsAffected = result.returnsRows ? qint64(result.rows.size()) : sqlite3_changes64(handle());
    return result;
}

} // namespace db::sqlite
