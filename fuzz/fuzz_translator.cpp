// Oracle SQL as a caller could send it: tokenized, parsed, outer joins rewritten, written as
// SQLite's and prepared (never run) on an embedded connection with the ERP's six schemas attached,
// their tables empty. Any error the database raises is an answer; a crash, a sanitizer report or an
// ORA-00600 (the translator wrote something that is not exactly one statement) is a finding.
#include "erp/database/DevDatabase.h"
#include "erp/database/Routines.h"
#include "erp/database/Schema.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/ParamList.h"
#include "platform/db/sqlite/Catalog.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <cstdio>
#include <cstdlib>

namespace {
db::sqlite::SqliteConnection &connection()
{
    static std::unique_ptr<db::DriverConnection> connection = [] {
        for (const QString &schema : erp::schemaNames())
            db::sqlite::Catalog::addSchema(schema);
        erp::registerRoutines();
        db::ParamList params;
        params.lines() << QStringLiteral("SERVER NAME=:memory:");
        auto made = db::sqlite::SqliteDriver().connect(params);
        auto &sqlite = static_cast<db::sqlite::SqliteConnection &>(*made);
        erp::attachSchemas(sqlite.handle(), QString());
        erp::createSchema(sqlite.handle());
        return made;
    }();
    return static_cast<db::sqlite::SqliteConnection &>(*connection);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        connection().prepare(sql);
    } catch (const db::DatabaseError &error) {
        if (error.oracleCode() == 600) {
            std::fprintf(stderr, "%s\n", error.message().toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
