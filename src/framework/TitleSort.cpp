#include "TitleSort.h"

namespace framework {

QString quotedIdentifier(const QString &name)
{
    const QChar quote(u'"');
    QString inner = name;
    inner.replace(quote, QStringLiteral("\"\""));
    return quote + inner + quote;
}

void orderStatementBy(QStringList &lines, const QString &fieldName)
{
    const QString orderBy = QString::fromUtf16(orderByMarker);
    qsizetype marker = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(orderBy))
            marker = i;
    if (marker >= 0)
        lines.erase(lines.begin() + marker, lines.end());
    else
        lines.append(QString::fromUtf16(whereMarker));
    lines.append(orderBy);
    lines.append(QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName));
}

} // namespace framework
