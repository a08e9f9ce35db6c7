#pragma once

#include "erp/database/DevDatabase.h"
#include "erp/database/Routines.h"
#include "erp/database/Schema.h"
#include "erp/database/Seed.h"
#include "erp/database/SessionTable.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Catalog.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/OracleSession.h"
#include "platform/db/sqlite/Statement.h"

#include <QVariant>
#include <QVariantList>
#include <sqlite3.h>

// A connection set up the way the development database's initializer does it, without the data
// layer: the six schemas attached (in memory, or the files of a folder) and the ERP's routines
// registered, with the session state in reach of the test.
struct RawConnection
{
    struct Outcome
    {
        QVariant value; // first column of the first row
        QString error;  // empty when the statement succeeded
        bool failed() const { return !error.isEmpty(); }
    };

    explicit RawConnection(const QString &user = QStringLiteral("ORVEL"), const QString &dir = QString())
    {
        erp::installDevelopmentDatabase();
        erp::attachSchemas(db, dir);
        erp::registerSessionTables(db);
        if (dir.isEmpty()) {
            erp::createSchema(db);
            erp::loadErrorWordings(db);
        }
        erp::startRoutineSession(session, user.toUpper());
        for (const db::sqlite::Routine &routine : db::sqlite::Catalog::routines())
            sqlite3_create_function_v2(db, routine.name, routine.argumentCount, SQLITE_UTF8, &session, routine.function,
                nullptr, nullptr, nullptr);
    }

    erp::RoutineSession &state() { return *std::any_cast<erp::RoutineSession>(&session.routineState); }

    Outcome run(const QString &sql, const QVariantList &values = {})
    {
        Outcome outcome;
        try {
            db::sqlite::Statement statement(db, sql);
            for (int i = 0; i < values.size(); ++i)
                statement.bind(i + 1, values.at(i));
            if (statement.step() && sqlite3_column_count(statement.handle()) > 0 && !statement.isNull(0)) {
                switch (sqlite3_column_type(statement.handle(), 0)) {
                case SQLITE_INTEGER:
                    outcome.value = statement.integer(0);
                    break;
                case SQLITE_FLOAT:
                    outcome.value = statement.real(0);
                    break;
                default:
                    outcome.value = statement.text(0);
                }
            }
        } catch (const db::DatabaseError &error) {
            outcome.error = error.message();
        }
        return outcome;
    }

    // Declared first so that it outlives the connection, whose routines point at it.
    db::sqlite::OracleSession session;
    db::sqlite::Connection db;
};
