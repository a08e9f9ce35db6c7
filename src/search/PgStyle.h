#pragma once

#include <QObject>

namespace search {
Q_NAMESPACE

// Whether a search dialog shows its search row.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
Q_ENUM_NS(pgStyle)

} // namespace search
