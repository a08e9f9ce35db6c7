#pragma once

#include "DbExport.h"

#include <QString>
#include <QStringList>

namespace db {

// Names of the `:NAME` bind variables of a statement, in order of first appearance, each once
// (without regard to case). Quoted text, quoted identifiers and comments are skipped, and so are
// PL/SQL assignments (`:=`).
DB_EXPORT QStringList parameterNames(const QString &sql);

} // namespace db
