#pragma once

#include <QString>
#include <stdexcept>

namespace files {

// Why an output file was refused or could not be written; the text names the file and the reason.
class OutputError : public std::runtime_error
{
public:
    explicit OutputError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace files
