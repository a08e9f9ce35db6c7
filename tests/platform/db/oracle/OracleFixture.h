#pragma once

#include "platform/db/sqlite/OracleSession.h"
#include "platform/db/oracle/Translator.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;

// A raw SQLite connection dressed as the embedded Oracle database: the ERP schemas attached in
// memory, the dialect's functions and small stand-ins for the ERP routines registered.
class OracleFixture
{
public:
    using Params = QList<QPair<QString, QVariant>>;
    struct Result
    {
        std::vector<db::oracle::ColumnHint> columns;
        std::vector<std::vector<QVariant>> rows;
    };

    OracleFixture();
    ~OracleFixture();

    // Runs SQLite text as it is (fixture DDL and data); fails the test on an error.
    void exec(const QString &sqliteSql);
    // Runs a fixture file of SQLite text from the fixtures folder.
    void execFile(const QString &name);
    // The text of a fixture file.
    static QString fixtureText(const QString &name);
    // Translates and runs Oracle text; throws db::DatabaseError like the driver does.
    Result run(const QString &oracleSql, const Params &params = {});
    // Runs `SELECT <expression> FROM DUAL` and gives the one value, as text ("<null>" for null).
    QString value(const QString &expression, const Params &params = {});

    db::sqlite::OracleSession &session() { return m_session; }
    db::oracle::Translator &translator() { return *m_translator; }
    sqlite3 *handle() const { return m_db; }
    // Calls of the stand-in routines, as "name(arguments)".
    QStringList routineCalls;

private:
    sqlite3 *m_db = nullptr;
    db::sqlite::OracleSession m_session;
    std::unique_ptr<db::oracle::Translator> m_translator;
};

QString display(const QVariant &value);
