#pragma once

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <functional>
#include <memory>

// An empty embedded database, opened by its own component.
inline std::unique_ptr<db::Database> openMemoryDatabase(const QString &name,
                                                        db::Session &session = db::Session::defaultSession())
{
    db::sqlite::registerSqliteDriver();
    auto database = std::make_unique<db::Database>(nullptr, session);
    database->setDatabaseName(name);
    database->params().lines() << QStringLiteral("SERVER NAME=:memory:");
    database->open();
    return database;
}

inline void exec(db::Database &database, const QString &sql)
{
    db::Query query;
    query.setDatabase(&database);
    query.setSql(sql);
    query.execSql();
}

// The message of the database error an action raises, or "<no error>".
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const db::DatabaseError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}
