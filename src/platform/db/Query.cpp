#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Driver.h"
#include "Session.h"
#include "SqlParams.h"

#include <QRegularExpression>

namespace db {

Query::Query(QObject *parent) : QObject(parent) { }

Query::~Query()
{
    if (m_attachedTo && m_database)
        m_attachedTo->detach(this);
}

void Query::setDatabaseName(const QString &name)
{
    close();
    m_databaseName = name;
    m_database = nullptr;
}

void Query::setDatabase(Database *database)
{
    close();
    m_database = database;
    m_databaseName = database ? database->databaseName() : QString();
}

Database *Query::database() const
{
    if (m_database)
        return m_database;
    return Session::defaultSession().findDatabase(m_databaseName);
}

Database &Query::resolveDatabase()
{
    if (!m_database)
        m_database = Session::defaultSession().findDatabase(m_databaseName);
    if (!m_database)
        throw DatabaseError(QStringLiteral("Database '%1' not found").arg(m_databaseName));
    return *m_database;
}

void Query::setSql(const QString &text)
{
    close();
    m_sql = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

void Query::reparseParams()
{
    const QString text = sqlText();
    if (m_paramsParsed && text == m_parsedText)
        return;
    std::deque<Param> old;
    old.swap(m_params);
    for (const QString &name : parameterNames(text)) {
        Param &param = m_params.emplace_back(name);
        for (const Param &previous : old)
            if (previous.isBound() && previous.name().compare(name, Qt::CaseInsensitive) == 0)
                param.setValue(previous.value());
    }
    m_parsedText = text;
    m_paramsParsed = true;
}

const std::deque<Param> &Query::params()
{
    reparseParams();
    return m_params;
}

Param &Query::paramByName(const QString &name)
{
    reparseParams();
    for (Param &param : m_params)
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return param;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

namespace {
Bindings bindingsOf(const std::deque<Param> &params)
{
    Bindings bindings;
    for (const Param &param : params) {
        if (!param.isBound())
            throw DatabaseError(QStringLiteral("No value for parameter '%1'").arg(param.name()));
        bindings.emplace_back(param.name(), param.value());
    }
    return bindings;
}
} // namespace

void Query::open()
{
    if (m_active)
        return;
    reparseParams();
    Database &database = resolveDatabase();
    const Bindings bindings = bindingsOf(m_params);
    ResultSet result = database.connection().execute(sqlText(), bindings);
    if (!result.returnsRows && result.columns.empty())
        throw DatabaseError(QStringLiteral("The statement returns no rows to open"));
    load(std::move(result));
    database.attach(this);
    m_attachedTo = &database;
    m_active = true;
    Q_EMIT opened();
    Q_EMIT currentRowChanged(m_row);
}

void Query::execSql()
{
    close();
    reparseParams();
    Database &database = resolveDatabase();
    const Bindings bindings = bindingsOf(m_params);
    m_rowsAffected = database.connection().execute(sqlText(), bindings).rowsAffected;
}

void Query::close()
{
    if (!m_active)
        return;
    m_active = false;
    m_fields.clear();
    m_rows.clear();
    m_row = -1;
    m_eof = m_bof = true;
    if (m_attachedTo && m_database)
        m_attachedTo->detach(this);
    m_attachedTo = nullptr;
    Q_EMIT closed();
}

void Query::databaseClosing()
{
    close();
    m_attachedTo = nullptr;
    m_database = nullptr;
}

void Query::load(ResultSet &&result)
{
    m_fields.clear();
    m_fields.reserve(result.columns.size());
    for (int i = 0; i < int(result.columns.size()); ++i)
        m_fields.emplace_back(*this, i, result.columns[i].name, result.columns[i].type);
    m_rows = std::move(result.rows);
    m_rowsAffected = result.rowsAffected;
    m_row = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::moveTo(int row)
{
    m_row = row;
    Q_EMIT currentRowChanged(m_row);
}

void Query::first()
{
    m_bof = true;
    m_eof = m_rows.empty();
    moveTo(m_rows.empty() ? -1 : 0);
}

void Query::last()
{
    m_eof = true;
    m_bof = m_rows.empty();
    moveTo(int(m_rows.size()) - 1);
}

void Query::next()
{
    if (m_row + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    m_bof = false;
    moveTo(m_row + 1);
}

void Query::prior()
{
    if (m_row <= 0) {
        m_bof = true;
        return;
    }
    m_eof = false;
    moveTo(m_row - 1);
}

void Query::setRecNo(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        throw DatabaseError(QStringLiteral("Record %1 out of range").arg(row));
    m_bof = m_eof = false;
    moveTo(row);
}

Query::Bookmark Query::bookmark() const
{
    return m_row;
}

bool Query::bookmarkValid(Bookmark mark) const
{
    return m_active && mark >= 0 && mark < qint64(m_rows.size());
}

void Query::gotoBookmark(Bookmark mark)
{
    if (!bookmarkValid(mark))
        throw DatabaseError(QStringLiteral("Bookmark not found"));
    setRecNo(int(mark));
}

Field &Query::field(int index)
{
    if (index < 0 || index >= int(m_fields.size()))
        throw DatabaseError(QStringLiteral("Field index %1 out of range").arg(index));
    return m_fields[size_t(index)];
}

Field *Query::findField(const QString &name)
{
    for (Field &field : m_fields)
        if (field.fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *field = findField(name))
        return *field;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= int(m_fields.size()))
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

void Query::setValueAt(int row, int column, const QVariant &value)
{
    if (!m_active)
        throw DatabaseError(QStringLiteral("Dataset not open"));
    if (!m_cachedUpdates)
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= int(m_fields.size()))
        throw DatabaseError(QStringLiteral("Record %1 out of range").arg(row));
    m_rows[size_t(row)][size_t(column)] = value;
    Q_EMIT valueChanged(row, column);
}

} // namespace db
