#include "Catalog.h"

#include <QStringList>

namespace db::sqlite {

namespace {
struct Entries
{
    QStringList schemas; // lower case
    std::vector<Routine> routines;
};

Entries &entries()
{
    static Entries instance;
    return instance;
}
} // namespace

void Catalog::addSchema(const QString &name)
{
    const QString lower = name.toLower();
    if (!entries().schemas.contains(lower))
        entries().schemas << lower;
}

void Catalog::addRoutine(const Routine &routine)
{
    std::vector<Routine> &list = entries().routines;
    for (Routine &existing : list)
        if (qstrcmp(existing.name, routine.name) == 0 && existing.argumentCount == routine.argumentCount) {
            existing = routine;
            return;
        }
    list.push_back(routine);
}

bool Catalog::isSchema(const QString &name)
{
    return entries().schemas.contains(name.toLower());
}

FieldType Catalog::routineResultType(const QString &dottedName)
{
    for (const Routine &routine : entries().routines)
        if (dottedName == QLatin1String(routine.name))
            return routine.resultType;
    return FieldType::Unknown;
}

const std::vector<Routine> &Catalog::routines()
{
    return entries().routines;
}

} // namespace db::sqlite
