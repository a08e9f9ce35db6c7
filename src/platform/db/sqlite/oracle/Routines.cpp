#include "Routines.h"

#include "../Catalog.h"

namespace db::sqlite::oracle {

bool isKnownSchema(const QString &name)
{
    // SET ROLE runs as SYS.SET_ROLE, whoever implements it.
    return name.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0 || Catalog::isSchema(name);
}

FieldType routineResultType(const QString &dottedName)
{
    return Catalog::routineResultType(dottedName);
}

} // namespace db::sqlite::oracle
