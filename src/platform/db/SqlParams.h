#pragma once

#include "DbExport.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// Names of the `:NAME` bind variables of a statement, in order of first appearance, each once
// (without regard to case). Quoted text, quoted identifiers and comments are skipped, and so are
// PL/SQL assignments (`:=`).
DB_EXPORT QStringList parameterNames(const QString &sql);

// Every place a `:NAME` bind variable is written, in order, repeated names included, skipping what
// parameterNames() skips. `position` is the index of the colon; the variable runs to position + length.
struct ParameterOccurrence
{
    QString name;
    qsizetype position = 0;
    qsizetype length = 0;
};
DB_EXPORT std::vector<ParameterOccurrence> parameterOccurrences(const QString &sql);

} // namespace db
