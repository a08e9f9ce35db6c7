#pragma once

#include "../Driver.h"
#include "OracleSession.h"

#include <QHash>
#include <map>
#include <memory>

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
    FieldType declaredType(const QString &schema, const QString &table, const QString &column);

    sqlite3 *m_db;
    std::unique_ptr<OracleSession> m_session;
    std::unique_ptr<oracle::Translator> m_translator;
    // schema.table -> column (upper case) -> type
    QHash<QString, QHash<QString, FieldType>> m_tableTypes;
};

// An engine message in Oracle's wording ("ORA-nnnnn: ...").
QString oracleMessage(const QString &engineMessage);
FieldType typeFromDeclaration(const QString &declaredType);

} // namespace db::sqlite
