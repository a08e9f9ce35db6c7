#include "SqliteConnection.h"

#include "../DatabaseError.h"
#include "ResultReader.h"
#include "Statement.h"
#include "oracle/Translator.h"

#include <algorithm>
#include <sqlite3.h>

namespace db::sqlite {

namespace {
QString quoted(QString identifier)
{
    return QLatin1Char('"') + identifier.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void bindAll(Statement &statement, const Bindings &bindings)
{
    const int count = statement.parameterCount();
    for (int i = 1; i <= count; ++i) {
        const QString name = statement.parameterName(i);
        const auto it = std::find_if(bindings.begin(), bindings.end(),
            [&](const auto &binding) { return binding.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == bindings.end())
            raiseOracleError(1008, QStringLiteral("not all variables bound"));
        statement.bind(i, it->second);
    }
}

bool changesSchema(const Statement &statement)
{
    const char *text = statement.sql();
    while (text && *text && QChar::isSpace(uchar(*text)))
        ++text;
    const QByteArray head = QByteArray(text).left(6).toUpper();
    return head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("DROP");
}

bool onlyBlanks(const char *text)
{
    return QByteArray(text).trimmed().isEmpty();
}

// Several statements from one text succeed or fail together, as one block does.
class BlockScope
{
public:
    BlockScope(sqlite3 *db, bool active) : m_db(db), m_active(active)
    {
        if (m_active)
            sqlite3_exec(m_db, "SAVEPOINT r206_block", nullptr, nullptr, nullptr);
    }
    ~BlockScope()
    {
        if (m_active)
            sqlite3_exec(m_db, "ROLLBACK TO r206_block; RELEASE r206_block", nullptr, nullptr, nullptr);
    }
    BlockScope(const BlockScope &) = delete;
    BlockScope &operator=(const BlockScope &) = delete;
    void commit()
    {
        if (m_active)
            sqlite3_exec(m_db, "RELEASE r206_block", nullptr, nullptr, nullptr);
        m_active = false;
    }

private:
    sqlite3 *m_db;
    bool m_active;
};
} // namespace

FieldType typeFromDeclaration(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.isEmpty())
        return FieldType::Unknown;
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    if (t.contains(QLatin1String("DATE")))
        return FieldType::Date;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    for (const char *numeric : {"NUMBER", "NUMERIC", "REAL", "FLOA", "DOUB", "DEC"})
        if (t.contains(QLatin1String(numeric)))
            return FieldType::Float;
    return FieldType::Text;
}

SqliteConnection::SqliteConnection()
    : m_translator(std::make_unique<oracle::Translator>(
          [this](const QString &schema, const QString &table, const QString &column) {
              return declaredType(schema, table, column);
          },
          [this](const QString &schema, const QString &table) { return tableColumns(schema, table); }))
{
}

SqliteConnection::~SqliteConnection() = default;

const SqliteConnection::TableColumns &SqliteConnection::tableColumns(const QString &schema, const QString &table)
{
    const QString key = (schema + QLatin1Char('.') + table).toUpper();
    if (const auto it = m_tableColumns.constFind(key); it != m_tableColumns.constEnd())
        return *it;
    QStringList schemas;
    if (!schema.isEmpty()) {
        schemas << schema.toLower();
    } else {
        Statement list(handle(), QStringLiteral("PRAGMA database_list"));
        while (list.step())
            schemas << list.text(1);
    }
    TableColumns columns;
    for (const QString &candidate : schemas) {
        if (!schema.isEmpty() && !hasSchema(handle(), candidate))
            continue;
        Statement info(handle(),
            QStringLiteral("PRAGMA ") + quoted(candidate) + QStringLiteral(".table_info(") + quoted(table.toLower())
                + QLatin1Char(')'));
        while (info.step())
            columns.emplace_back(info.text(1), typeFromDeclaration(info.text(2)));
        if (!columns.empty())
            break;
    }
    static const TableColumns none;
    if (columns.empty())
        return none; // a table made later must still be found
    return *m_tableColumns.insert(key, std::move(columns));
}

void SqliteConnection::forgetSchema()
{
    m_tableColumns.clear();
    m_translator->clearCache();
}

FieldType SqliteConnection::declaredType(const QString &schema, const QString &table, const QString &column)
{
    for (const auto &[name, type] : tableColumns(schema, table))
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return type;
    return FieldType::Unknown;
}

ResultSet SqliteConnection::execute(const QString &sql, const Bindings &bindings)
{
    const auto translation = m_translator->translate(sql);
    const std::vector<QString> &statements = translation->statements;
    BlockScope block(handle(), statements.size() > 1);
    ResultSet result;
    for (size_t s = 0; s < statements.size(); ++s)
        runText(statements[s], bindings, s + 1 == statements.size() ? &translation->columns : nullptr, result);
    block.commit();
    return result;
}

void SqliteConnection::runText(
    const QString &text, const Bindings &bindings, const std::vector<oracle::ColumnHint> *hints, ResultSet &result)
{
    const QByteArray utf8 = text.toUtf8();
    const char *tail = utf8.constData();
    const char *end = tail + utf8.size();
    while (tail < end) {
        Statement statement(handle(), tail, int(end - tail));
        tail = statement.tail();
        if (statement.isEmpty())
            continue; // only whitespace or a comment was left
        result = runStatement(statement, bindings, onlyBlanks(tail) ? hints : nullptr);
    }
}

ResultSet SqliteConnection::runStatement(
    Statement &statement, const Bindings &bindings, const std::vector<oracle::ColumnHint> *hints)
{
    bindAll(statement, bindings);
    if (changesSchema(statement))
        forgetSchema();
    ResultReader reader(statement, hints);
    while (statement.step())
        reader.readRow();
    ResultSet result = reader.finish();
    result.rowsAffected = result.returnsRows ? qint64(result.rows.size()) : sqlite3_changes64(handle());
    return result;
}

} // namespace db::sqlite
