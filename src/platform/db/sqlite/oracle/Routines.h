#pragma once

#include "../../FieldType.h"

#include <QString>

namespace db::sqlite::oracle {

// A schema of the database (registered with the driver's catalog) or Oracle's own SYS; a dotted
// name starting with one of them and not naming a table of the query is a routine call.
bool isKnownSchema(const QString &name);

// Result type of a registered routine, by its full dotted name in lower case; Unknown when not
// registered.
FieldType routineResultType(const QString &dottedName);

} // namespace db::sqlite::oracle
