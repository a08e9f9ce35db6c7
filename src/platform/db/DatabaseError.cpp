#include "DatabaseError.h"

namespace db {

DatabaseError::DatabaseError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }

} // namespace db
