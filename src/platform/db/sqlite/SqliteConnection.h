#pragma once

#include "../Driver.h"
#include "OracleSession.h"

#include <QHash>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

namespace db::sqlite {

namespace oracle {
class Translator;
}

// One embedded connection: the schemas of a development database folder attached to an in-memory
// main database, the Oracle dialect translated on the way in, answers typed on the way out.
class SqliteConnection : public DriverConnection
{
public:
    // Takes ownership of `db`.
    SqliteConnection(sqlite3 *db, std::unique_ptr<OracleSession> session);
    ~SqliteConnection() override;

    ResultSet execute(const QString &sql, const Bindings &bindings) override;

    sqlite3 *handle() const { return m_db; }
    OracleSession &session() { return *m_session; }

private:
    using TableColumns = std::vector<std::pair<QString, FieldType>>;
    // Columns of a table in order with their declared types, cached until the schema changes.
    const TableColumns &tableColumns(const QString &schema, const QString &table);
    FieldType declaredType(const QString &schema, const QString &table, const QString &column);
    void forgetSchema();

    sqlite3 *m_db;
    std::unique_ptr<OracleSession> m_session;
    std::unique_ptr<oracle::Translator> m_translator;
    QHash<QString, TableColumns> m_tableColumns; // by upper-case "schema.table"
};

// An engine message in Oracle's wording ("ORA-nnnnn: ...").
QString oracleMessage(const QString &engineMessage);
FieldType typeFromDeclaration(const QString &declaredType);

} // namespace db::sqlite
