#pragma once

#include "../../DbExport.h"
#include "../../oracle/Translator.h"

#include <memory>

namespace db::sqlite::oracle {

// The dialect's dictionary over the engine's catalog: the registered schemas and routines, with
// the given column lookups.
db::oracle::Dictionary catalogDictionary(
    db::oracle::ColumnTypeLookup columnType, db::oracle::TableColumnsLookup tableColumns = {});

// A translator writing SQLite for a database built on the engine.
DB_EXPORT std::unique_ptr<db::oracle::Translator> makeTranslator(
    db::oracle::ColumnTypeLookup columnType, db::oracle::TableColumnsLookup tableColumns = {});

} // namespace db::sqlite::oracle
