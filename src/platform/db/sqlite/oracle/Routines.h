#pragma once

#include "../../FieldType.h"

#include <QString>

namespace db::sqlite::oracle {

// The ERP's schemas, attached under their own names; a dotted name starting with one of them and
// not naming a table of the query is a routine of the ERP.
bool isKnownSchema(const QString &name);

// Result type of an ERP routine, by its full dotted name in lower case; Unknown when not listed.
FieldType routineResultType(const QString &dottedName);

} // namespace db::sqlite::oracle
