#pragma once

#include "DbExport.h"

#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the data layer and of the database engine, carrying the text to show.
class DB_EXPORT DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message);
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace db
