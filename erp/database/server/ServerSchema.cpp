#include "ServerSql.h"

#include "../Schema.h"

#include <QRegularExpression>

// The embedded database's table definitions, written for PostgreSQL.
namespace erp::server {

namespace {
QString forPostgres(QString ddl, const QString &schema)
{
    // The per-session table is the routines' view over a temporary table.
    static const QRegularExpression virtualTable(QStringLiteral("CREATE VIRTUAL TABLE [^;]*;"));
    ddl.remove(virtualTable);
    static const QRegularExpression index(QStringLiteral("CREATE INDEX \\$S\\.(\\w+) ON (\\w+)"));
    ddl.replace(index, QStringLiteral("CREATE INDEX \\1 ON $S.\\2"));
    ddl.replace(QStringLiteral("$S."), schema + QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("\\bNUMBER\\b"));
    static const QRegularExpression text(QStringLiteral("\\bVARCHAR2\\b"));
    static const QRegularExpression date(QStringLiteral("\\bDATE\\b"));
    ddl.replace(number, QStringLiteral("numeric"));
    ddl.replace(text, QStringLiteral("varchar"));
    ddl.replace(date, QStringLiteral("oracle.date"));
    return ddl;
}
} // namespace

QString schemaSql()
{
    QString sql;
    for (const QString &schema : schemaNames())
        sql += QStringLiteral("CREATE SCHEMA %1;\n").arg(schema) + forPostgres(schemaDefinition(schema), schema);
    sql += QStringLiteral("CREATE SCHEMA sys;\n"
                          "CREATE TABLE sys.senha_papel (nome text PRIMARY KEY, digest text NOT NULL);\n");
    return sql;
}

QStringList statementsOf(const QString &script)
{
    QStringList statements;
    QString current;
    qsizetype i = 0;
    const qsizetype n = script.size();
    auto flush = [&] {
        if (!current.trimmed().isEmpty())
            statements << current.trimmed();
        current.clear();
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\'')) {
            qsizetype end = i + 1;
            while (end < n) {
                if (script[end] == QLatin1Char('\'')) {
                    if (end + 1 < n && script[end + 1] == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            current += script.mid(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('$')) {
            static const QRegularExpression tag(QStringLiteral("\\G\\$[A-Za-z_]*\\$"));
            const QRegularExpressionMatch match = tag.match(script, i);
            if (match.hasMatch()) {
                const qsizetype close = script.indexOf(match.captured(), match.capturedEnd());
                const qsizetype end = close < 0 ? n : close + match.capturedLength();
                current += script.mid(i, end - i);
                i = end;
                continue;
            }
        }
        if (c == QLatin1Char(';')) {
            flush();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return statements;
}

} // namespace erp::server
