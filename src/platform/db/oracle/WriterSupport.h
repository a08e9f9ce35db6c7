/*
 * Stateless helpers for building function calls from written arguments, for checking argument
 * counts and for finding the type a result takes from its arguments.
 */
#pragma once

#include "OraError.h"
#include "Writer.h"

#include <QStringList>

// Small pieces the writers share: calls written from their arguments, argument counts.
namespace db::oracle::writing {

// Oracle's limit on a function's arguments.
inline constexpr size_t manyArgs = 255;

// Both limits are inclusive: with min 2 and max 3, one argument raises ORA-00938 and four raise
// ORA-00939.
inline void requireArguments(const QString &name, size_t count, size_t min, size_t max)
{
    if (count < min)
        raiseOra(938, QStringLiteral("not enough arguments for function %1").arg(name));
    if (count > max)
        raiseOra(939, QStringLiteral("too many arguments for function %1").arg(name));
}

inline QString call(const char *name, const QStringList &args)
{
    return QLatin1String(name) + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

inline QStringList sqlOf(const std::vector<TypedSql> &args)
{
    QStringList out;
    for (const TypedSql &a : args)
        out << a.sql;
    return out;
}

inline TypedSql typed(const QString &sql, FieldType type)
{
    TypedSql out;
    out.sql = sql;
    out.type = type;
    return out;
}

// With from 1 and step 2 it looks at arguments 1, 3, 5 and so on. step must not be 0, or an
// unknown type would keep the loop from ending.
inline FieldType firstKnown(const std::vector<TypedSql> &args, size_t from = 0, size_t step = 1)
{
    for (size_t i = from; i < args.size(); i += step)
        if (args[i].type != FieldType::Unknown)
            return args[i].type;
    return FieldType::Unknown;
}

} // namespace db::oracle::writing
