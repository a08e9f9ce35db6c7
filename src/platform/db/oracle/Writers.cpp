/*
 * Creates the writer for the target database; every target other than PostgreSql gets the SQLite
 * writer, so a new one needs its own branch.
 */
#include "Writer.h"
#include "postgresql/PostgresWriter.h"
#include "sqlite/SqliteWriter.h"

namespace db::oracle {

std::unique_ptr<Writer> makeWriter(
    Target target, const QString &sql, const std::vector<Token> &tokens, const Dictionary &dictionary)
{
    if (target == Target::PostgreSql)
        return std::make_unique<PostgresWriter>(sql, tokens, dictionary);
    return std::make_unique<SqliteWriter>(sql, tokens, dictionary);
}

} // namespace db::oracle
