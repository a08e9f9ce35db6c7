#pragma once

#include "../DbExport.h"
#include "../FieldType.h"

#include <QString>
#include <vector>

struct sqlite3_context;
struct sqlite3_value;

namespace db::sqlite {

// How a routine may be called: a pure one gives the same answer for the same arguments; a procedure
// has side effects and runs only when a statement calls it directly.
enum class RoutineKind { Pure, SessionBound, Procedure };

// A routine of the database built on the engine, called by its full dotted name in lower case.
// Its user data (sqlite3_user_data) is the connection's OracleSession.
struct Routine
{
    const char *name = nullptr; // a literal: registered once, kept for the process
    int argumentCount = 0;      // -1: any number
    RoutineKind kind = RoutineKind::SessionBound;
    FieldType resultType = FieldType::Unknown; // Oracle NUMBER is Float; Unknown for procedures
    void (*function)(sqlite3_context *, int, sqlite3_value **) = nullptr;
};

// What the database built on the engine adds to the dialect: its schemas, whose dotted names are
// routine calls unless they name a table, and its routines. Filled once at start-up, read after.
class DB_EXPORT Catalog
{
public:
    static void addSchema(const QString &name);
    static void addRoutine(const Routine &routine);

    static bool isSchema(const QString &name);
    // Unknown when no routine of that name is registered.
    static FieldType routineResultType(const QString &dottedName);
    static const std::vector<Routine> &routines();
};

} // namespace db::sqlite
