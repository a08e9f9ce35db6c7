#include "ParamList.h"

#include <QRegularExpression>

namespace db {

namespace {
QString nameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).trimmed();
}
} // namespace

ParamList ParamList::fromText(const QString &text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return ParamList(lines);
}

std::optional<QString> ParamList::value(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (const QString &line : m_lines) {
        if (nameOf(line).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return std::nullopt;
}

QString ParamList::valueOr(const QString &name, const QString &fallback) const
{
    return value(name).value_or(fallback);
}

QStringList ParamList::names() const
{
    QStringList names;
    names.reserve(m_lines.size());
    for (const QString &line : m_lines)
        names << nameOf(line);
    return names;
}

} // namespace db
