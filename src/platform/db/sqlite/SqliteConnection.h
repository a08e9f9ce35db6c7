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

// One embedded connection: the schemas of a development database folder attached to an in-memory
// main database, the Oracle dialect translated on the way in, answers typed on the way out.
class SqliteConnection : public DriverConnection
{
public:
    SqliteConnection();
    ~SqliteConnection() override;

    ResultSet execute(const QString &sql, const Bindings &bindings) override;

    sqlite3 *handle() const { return m_connection.get(); }
    OracleSession &session() { return m_session; }

private:
    using TableColumns = std::vector<std::pair<QString, FieldType>>;
    // Runs every statement of one translated text; the last gives the answer.
    void runText(const QString &text, const Bindings &bindings, const std::vector<oracle::ColumnHint> *hints,
        ResultSet &result);
    ResultSet runStatement(Statement &statement, const Bindings &bindings, const std::vector<oracle::ColumnHint> *hints);
    // Columns of a table in order with their declared types, cached until the schema changes.
    const TableColumns &tableColumns(const QString &schema, const QString &table);
    FieldType declaredType(const QString &schema, const QString &table, const QString &column);
    void forgetSchema();

    Connection m_connection;
    OracleSession m_session;
    std::unique_ptr<oracle::Translator> m_translator;
    QHash<QString, TableColumns> m_tableColumns; // by upper-case "schema.table"
};

FieldType typeFromDeclaration(const QString &declaredType);

} // namespace db::sqlite
