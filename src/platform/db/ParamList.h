#pragma once

#include "DbExport.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {

// A database component's parameter list: NAME=value lines. Names match without regard to case and
// the first line carrying a name wins, so later duplicates stay in the list but are never read.
class DB_EXPORT ParamList
{
public:
    ParamList() = default;
    explicit ParamList(QStringList lines) : m_lines(std::move(lines)) { }
    // Splits on CR LF or LF; an empty trailing line is dropped.
    static ParamList fromText(const QString &text);

    const QStringList &lines() const { return m_lines; }
    QStringList &lines() { return m_lines; }
    std::optional<QString> value(const QString &name) const;
    QString valueOr(const QString &name, const QString &fallback = {}) const;
    // Names of the lines in order, duplicates included; never the values.
    QStringList names() const;
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
};

} // namespace db
