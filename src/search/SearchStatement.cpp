#include "SearchStatement.h"

#include "framework/TitleSort.h"

namespace search {

namespace {

// Blanks and control characters, as the system's trimming takes them.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

qsizetype lastLineWith(const QStringList &lines, const QString &marker)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(marker))
            found = i;
    return found;
}

} // namespace

QString predicado(const QString &operador, const QString &valor)
{
    QString v = trimmed(valor);
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (operador == u"Contendo")
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == u"Iniciado")
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == u"Finalizado")
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString caseValue(CaseMode mode, const QString &text)
{
    switch (mode) {
    // As the database raises or lowers the column (Unicode, every letter): "gaúcho" finds "GAÚCHO".
    case CaseMode::Upper:
        return text.toUpper();
    case CaseMode::Lower:
        return text.toLower();
    case CaseMode::Identical:
        break;
    }
    return text;
}

QString columnExpression(CaseMode mode, const QString &columnName)
{
    const QString quoted = framework::quotedIdentifier(columnName);
    switch (mode) {
    case CaseMode::Upper:
        return QStringLiteral("Upper(") + quoted + QLatin1Char(')');
    case CaseMode::Lower:
        return QStringLiteral("Lower(") + quoted + QLatin1Char(')');
    case CaseMode::Identical:
        break;
    }
    return quoted;
}

QStringList wrappedStatement(const QString &callerSql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"),
        QString::fromUtf16(framework::whereMarker), QString::fromUtf16(framework::orderByMarker)};
    if (!orderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + framework::quotedIdentifier(trimmed(orderField));
    return lines;
}

void setSearchCondition(QStringList &lines, const QString &condition)
{
    const QString where = QString::fromUtf16(framework::whereMarker);
    const qsizetype w = qMax<qsizetype>(0, lastLineWith(lines, where));
    const qsizetype o = qMax<qsizetype>(0, lastLineWith(lines, QString::fromUtf16(framework::orderByMarker)));
    if (o > w)
        lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(w, where);
    lines.insert(w + 1, QStringLiteral("WHERE ") + condition);
}

} // namespace search
