#include "SqliteConnection.h"

#include "../DatabaseError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

#ifdef R206_HAS_ORACLE_DIALECT
#include "oracle/Translator.h"
#else
namespace db::sqlite::oracle {
class Translator
{
};
} // namespace db::sqlite::oracle
#endif

namespace db::sqlite {

namespace {
QString quoted(QString identifier)
{
    return QLatin1Char('"') + identifier.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Prepared statement that finalizes itself on every path.
struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The canonical stored form of dates: the date alone at midnight, else with the time.
QString isoText(const QDateTime &value)
{
    return value.time() == QTime(0, 0) ? value.date().toString(Qt::ISODate)
                                       : value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString parameterName(sqlite3_stmt *stmt, int index)
{
    const char *name = sqlite3_bind_parameter_name(stmt, index);
    if (!name)
        return QString::number(index);
    return QString::fromUtf8(name + 1); // drop the ':', '@' or '$'
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QByteArray text = isoText(value.toDateTime()).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

void bindAll(sqlite3_stmt *stmt, const Bindings &bindings)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const QString name = parameterName(stmt, i);
        const auto it = std::find_if(bindings.begin(), bindings.end(),
            [&](const auto &binding) { return binding.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == bindings.end())
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
        bindValue(stmt, i, it->second);
    }
}

QDateTime parseStoredDate(const QString &text)
{
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate).startOfDay();
    QDateTime value = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime::fromString(text.left(19), Qt::ISODate);
    return value;
}

QVariant readValue(sqlite3_stmt *stmt, int column, FieldType type)
{
    const int storage = sqlite3_column_type(stmt, column);
    if (storage == SQLITE_NULL)
        return {};
    switch (type) {
    case FieldType::Float:
        if (storage == SQLITE_TEXT) {
            bool ok = false;
            const double number
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column))).toDouble(&ok);
            return ok ? QVariant(number) : QVariant();
        }
        return sqlite3_column_double(stmt, column);
    case FieldType::Integer:
        return qint64(sqlite3_column_int64(stmt, column));
    case FieldType::Date:
    case FieldType::DateTime: {
        const QDateTime value
            = parseStoredDate(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column))));
        return value.isValid() ? QVariant(value) : QVariant();
    }
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    return QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
}

bool changesSchema(sqlite3_stmt *stmt)
{
    const char *text = sqlite3_sql(stmt);
    while (text && *text && QChar::isSpace(uchar(*text)))
        ++text;
    const QByteArray head = QByteArray(text).left(6).toUpper();
    return head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("DROP");
}

FieldType typeFromStorage(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return FieldType::Integer;
    case SQLITE_FLOAT:
        return FieldType::Float;
    default:
        return FieldType::Text;
    }
}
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

QString oracleMessage(const QString &engineMessage)
{
    if (engineMessage.startsWith(QLatin1String("ORA-")))
        return engineMessage;
    struct Mapping
    {
        const char *pattern;
        const char *oracle;
    };
    static const Mapping mappings[] = {
        {"^no such table: (.*)$", "ORA-00942: table or view does not exist (%1)"},
        {"^no such column: (.*)$", "ORA-00904: \"%1\": invalid identifier"},
        {"^no such function: (.*)$", "ORA-00904: \"%1\": invalid identifier"},
        {"^UNIQUE constraint failed: (.*)$", "ORA-00001: unique constraint (%1) violated"},
        {"^NOT NULL constraint failed: (.*)$", "ORA-01400: cannot insert NULL into (%1)"},
        {"^unrecognized token: (.*)$", "ORA-00911: invalid character %1"},
        {"^(.*syntax error.*)$", "ORA-00900: invalid SQL statement (%1)"},
        {"^(incomplete input)$", "ORA-00900: invalid SQL statement (%1)"},
    };
    for (const Mapping &mapping : mappings) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(mapping.pattern)).match(engineMessage);
        if (match.hasMatch())
            return QString::fromLatin1(mapping.oracle).arg(match.captured(1));
    }
    return QStringLiteral("ORA-20000: %1").arg(engineMessage);
}

SqliteConnection::SqliteConnection(sqlite3 *db, std::unique_ptr<OracleSession> session)
    : m_db(db), m_session(std::move(session))
{
#ifdef R206_HAS_ORACLE_DIALECT
    m_translator = std::make_unique<oracle::Translator>(
        [this](const QString &schema, const QString &table, const QString &column) {
            return declaredType(schema, table, column);
        },
        [this](const QString &schema, const QString &table) { return tableColumns(schema, table); });
#endif
}

SqliteConnection::~SqliteConnection()
{
    m_translator.reset();
    sqlite3_close_v2(m_db);
}

const SqliteConnection::TableColumns &SqliteConnection::tableColumns(const QString &schema, const QString &table)
{
    const QString key = (schema + QLatin1Char('.') + table).toUpper();
    if (const auto it = m_tableColumns.constFind(key); it != m_tableColumns.constEnd())
        return *it;
    QStringList schemas;
    if (!schema.isEmpty()) {
        schemas << schema.toLower();
    } else {
        Statement list;
        sqlite3_prepare_v2(m_db, "PRAGMA database_list", -1, &list.stmt, nullptr);
        while (sqlite3_step(list.stmt) == SQLITE_ROW)
            schemas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.stmt, 1)));
    }
    TableColumns columns;
    for (const QString &candidate : schemas) {
        Statement info;
        const QByteArray sql = (QStringLiteral("PRAGMA ") + quoted(candidate) + QStringLiteral(".table_info(")
            + quoted(table.toLower()) + QLatin1Char(')'))
                                   .toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &info.stmt, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            const auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.stmt, c)));
            };
            columns.emplace_back(text(1), typeFromDeclaration(text(2)));
        }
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
#ifdef R206_HAS_ORACLE_DIALECT
    m_translator->clearCache();
#endif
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
    std::vector<QString> statements;
    std::vector<FieldType> hintedTypes;
    std::vector<QString> hintedNames;
#ifdef R206_HAS_ORACLE_DIALECT
    const auto translation = m_translator->translate(sql);
    statements = translation->statements;
    for (const auto &hint : translation->columns) {
        hintedNames.push_back(hint.name);
        hintedTypes.push_back(hint.type);
    }
#else
    statements.push_back(sql);
#endif
    // Several statements from one text succeed or fail together, as one block does.
    const bool block = statements.size() > 1;
    if (block)
        sqlite3_exec(m_db, "SAVEPOINT r206_block", nullptr, nullptr, nullptr);
    ResultSet result;
    try {
        for (size_t s = 0; s < statements.size(); ++s) {
            const QByteArray text = statements[s].toUtf8();
            const char *tail = text.constData();
            const char *end = tail + text.size();
            while (tail < end) {
                Statement st;
                if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &st.stmt, &tail) != SQLITE_OK)
                    throw DatabaseError(oracleMessage(QString::fromUtf8(sqlite3_errmsg(m_db))));
                if (!st.stmt)
                    continue; // only whitespace or a comment was left
                bindAll(st.stmt, bindings);
                if (changesSchema(st.stmt))
                    forgetSchema();
                const bool last = s + 1 == statements.size() && QByteArray(tail).trimmed().isEmpty();
                const int columnCount = sqlite3_column_count(st.stmt);
                ResultSet current;
                current.returnsRows = columnCount > 0;
                std::vector<FieldType> types(size_t(columnCount), FieldType::Unknown);
                std::vector<bool> inferred(size_t(columnCount), false);
                for (int c = 0; c < columnCount; ++c) {
                    const bool hinted = last && size_t(c) < hintedTypes.size();
                    if (hinted && hintedTypes[size_t(c)] != FieldType::Unknown)
                        types[size_t(c)] = hintedTypes[size_t(c)];
                    else if (const char *decl = sqlite3_column_decltype(st.stmt, c))
                        types[size_t(c)] = typeFromDeclaration(QString::fromUtf8(decl));
                    QString name = hinted && !hintedNames[size_t(c)].isEmpty()
                        ? hintedNames[size_t(c)]
                        : QString::fromUtf8(sqlite3_column_name(st.stmt, c));
                    current.columns.push_back({name, types[size_t(c)]});
                }
                int rc;
                while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
                    std::vector<QVariant> row;
                    row.resize(size_t(columnCount));
                    for (int c = 0; c < columnCount; ++c) {
                        FieldType &type = types[size_t(c)];
                        const int storage = sqlite3_column_type(st.stmt, c);
                        if (type == FieldType::Unknown && storage != SQLITE_NULL) {
                            type = typeFromStorage(storage);
                            inferred[size_t(c)] = true;
                        } else if (inferred[size_t(c)] && type == FieldType::Integer && storage == SQLITE_FLOAT) {
                            // An expression's first rows were whole numbers: widen what was read.
                            type = FieldType::Float;
                            for (auto &earlier : current.rows)
                                if (!earlier[size_t(c)].isNull())
                                    earlier[size_t(c)] = earlier[size_t(c)].toDouble();
                        }
                        row[size_t(c)] = readValue(st.stmt, c, type);
                    }
                    current.rows.push_back(std::move(row));
                }
                if (rc != SQLITE_DONE)
                    throw DatabaseError(oracleMessage(QString::fromUtf8(sqlite3_errmsg(m_db))));
                for (int c = 0; c < columnCount; ++c) {
                    FieldType type = types[size_t(c)];
                    current.columns[size_t(c)].type = type == FieldType::Unknown ? FieldType::Text : type;
                }
                current.rowsAffected = current.returnsRows ? qint64(current.rows.size()) : sqlite3_changes64(m_db);
                result = std::move(current);
            }
        }
    } catch (...) {
        if (block) {
            sqlite3_exec(m_db, "ROLLBACK TO r206_block", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE r206_block", nullptr, nullptr, nullptr);
        }
        throw;
    }
    if (block)
        sqlite3_exec(m_db, "RELEASE r206_block", nullptr, nullptr, nullptr);
    return result;
}

} // namespace db::sqlite
