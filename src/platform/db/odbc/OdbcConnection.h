#pragma once

#include "../Driver.h"
#include "OdbcDataSource.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace db::sqlite::oracle {
class Translator;
struct ColumnHint;
} // namespace db::sqlite::oracle

namespace db::odbc {

// One connection through the ODBC driver manager. Statements arrive in the Oracle dialect: an
// Oracle server receives them exactly as written; a data source with dialect translation (SQLite
// through its ODBC driver) receives their SQLite translation, as the embedded driver runs it.
// Named parameters become ODBC's positional ones, one value per place a name is written.
// Failures raise db::DatabaseError; no text of it ever holds the password.
class DB_EXPORT OdbcConnection : public DriverConnection
{
public:
    // Connects with the data source's connection string plus UID and PWD from `user` and
    // `password` when it names none. Throws DatabaseError.
    OdbcConnection(const OdbcDataSource &source, const QString &user, const QString &password);
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection &) = delete;
    OdbcConnection &operator=(const OdbcConnection &) = delete;

    ResultSet execute(const QString &sql, const Bindings &bindings) override;
    // Runs `sql` in the data source's own dialect, never translated.
    ResultSet executeNative(const QString &sql, const Bindings &bindings = {});
    bool lost() const override { return m_lost; }

    bool translatesDialect() const { return m_source.translateDialect; }
    const OdbcDataSource &dataSource() const { return m_source; }
    // The DBMS the driver reports ("Oracle", "SQLite", ...).
    QString dbmsName() const;

    // Statements run in one transaction until commit() or rollback(); outside one each commits.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // The ODBC connection handle (SQLHDBC), for what the data layer does not cover.
    void *nativeHandle() const { return m_dbc; }

private:
    using TableColumns = std::vector<std::pair<QString, FieldType>>;
    ResultSet run(const QString &sql, const Bindings &bindings, const std::vector<sqlite::oracle::ColumnHint> *hints);
    ResultSet runTranslated(const QString &sql, const Bindings &bindings);
    void endTransaction(short completion);
    [[noreturn]] void raise(short handleType, void *handle, const QString &context);
    const TableColumns &tableColumns(const QString &schema, const QString &table);
    FieldType declaredType(const QString &schema, const QString &table, const QString &column);

    OdbcDataSource m_source;
    QStringList m_secrets;
    void *m_dbc = nullptr;
    bool m_lost = false;
    bool m_inTransaction = false;
    bool m_busy = false; // a watched statement is running
    std::unique_ptr<sqlite::oracle::Translator> m_translator;
    QHash<QString, TableColumns> m_tableColumns; // by upper-case "schema.table"
};

} // namespace db::odbc
