#include "CatalogDictionary.h"

#include "../Catalog.h"

namespace db::sqlite::oracle {

db::oracle::Dictionary catalogDictionary(
    db::oracle::ColumnTypeLookup columnType, db::oracle::TableColumnsLookup tableColumns)
{
    db::oracle::Dictionary dictionary;
    dictionary.columnType = std::move(columnType);
    dictionary.tableColumns = std::move(tableColumns);
    dictionary.isSchema = [](const QString &name) { return Catalog::isSchema(name); };
    dictionary.routineType = [](const QString &dottedName) { return Catalog::routineResultType(dottedName); };
    return dictionary;
}

std::unique_ptr<db::oracle::Translator> makeTranslator(
    db::oracle::ColumnTypeLookup columnType, db::oracle::TableColumnsLookup tableColumns)
{
    return std::make_unique<db::oracle::Translator>(
        db::oracle::Target::Sqlite, catalogDictionary(std::move(columnType), std::move(tableColumns)));
}

} // namespace db::sqlite::oracle
