#pragma once

#include "../Driver.h"
#include "Connection.h"
#include "OracleSession.h"

#include <QHash>
#include <memory>
#include <utility>
#include <vector>

namespace db::sqlite {

namespace oracle {
class Translator;
struct ColumnHint;
} // namespace oracle

class Statement;

// Prepares `text`, which must hold exactly one statement: what follows it may only be blanks and
// comments. Anything more is refused with ORA-00933 before anything runs, so that text that a
// literal or a quoted name smuggled past the translator can never run as a statement of its own.
// Returns an empty statement (isEmpty()) for text without any statement.
DB_EXPORT std::unique_ptr<Statement> prepareWhole(sqlite3 *db, const QString &text);

// One embedded connection: the schemas of a development database folder attached to an in-memory
// main database, the Oracle dialect translated on the way in, answers typed on the way out.
class DB_EXPORT SqliteConnection : public DriverConnection
{
public:
    // `mainFile` empty: the main database is in memory. A file main database is what makes a
    // transaction over several attached files commit all or nothing (SQLite's super-journal).
    explicit SqliteConnection(const QString &mainFile = QString());
    ~SqliteConnection() override;

    ResultSet execute(const QString &sql, const Bindings &bindings) override;
    // Translates and prepares every statement of `sql` without running any: throws what execute()
    // would throw before running anything.
    void prepare(const QString &sql);

    sqlite3 *handle() const { return m_connection->get(); }
    OracleSession &session() { return m_session; }

private:
    using TableColumns = std::vector<std::pair<QString, FieldType>>;
    // Prepares one statement of a translation, refusing text that is not exactly one statement.
    std::unique_ptr<Statement> prepareStatement(const QString &text, bool untranslated);
    ResultSet runStatement(Statement &statement, const Bindings &bindings, const std::vector<oracle::ColumnHint> *hints);
    // Columns of a table in order with their declared types, cached until the schema changes.
    const TableColumns &tableColumns(const QString &schema, const QString &table);
    FieldType declaredType(const QString &schema, const QString &table, const QString &column);
    void forgetSchema();

    std::unique_ptr<Connection> m_connection;
    OracleSession m_session;
    std::unique_ptr<oracle::Translator> m_translator;
    QHash<QString, TableColumns> m_tableColumns; // by upper-case "schema.table"
    bool m_busy = false;                         // a watched statement is running
};

DB_EXPORT FieldType typeFromDeclaration(const QString &declaredType);

} // namespace db::sqlite
