#pragma once

#include <QString>
#include <stdexcept>

namespace sheet {

// Why a workbook could not be built or written; the text names the file or the cell.
class SheetError : public std::runtime_error
{
public:
    explicit SheetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace sheet
