#pragma once

#include "DbExport.h"
#include "Field.h"
#include "Param.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace db {

class Database;
struct ResultSet;

// A short-lived statement on a database component: SQL as a list of lines, named parameters,
// and, once opened, every row of the answer held locally with a current-row cursor.
// With cached updates on, rows may be edited locally; nothing is ever written back.
class DB_EXPORT Query : public QObject
{
    Q_OBJECT
public:
    using Bookmark = qint64;

    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    // The component is found by name in the default session when the query opens.
    void setDatabaseName(const QString &name);
    QString databaseName() const { return m_databaseName; }
    void setDatabase(Database *database);
    Database *database() const;

    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSql(const QString &text); // split into lines
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    // Parameters as written in the current text, in order of first appearance. Values survive a
    // change of text for names that remain.
    const std::deque<Param> &params();
    // Throws DatabaseError "Parameter 'X' not found" for a name the statement does not carry.
    Param &paramByName(const QString &name);

    void open();    // throws DatabaseError; the query stays closed on failure
    void execSql(); // runs a statement that returns no rows (a query's rows are dropped)
    void close();
    bool active() const { return m_active; }
    qint64 rowsAffected() const { return m_rowsAffected; }

    // Navigation over the held rows.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_row; } // 0-based; -1 when empty
    void setRecNo(int row);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark mark) const;
    void gotoBookmark(Bookmark mark);

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index);
    Field *findField(const QString &name);   // without regard to case
    Field &fieldByName(const QString &name); // throws DatabaseError "Field 'X' not found"

    // Local editing; refused unless cached updates are on.
    void setCachedUpdates(bool on) { m_cachedUpdates = on; }
    bool cachedUpdates() const { return m_cachedUpdates; }
    QVariant valueAt(int row, int column) const;
    void setValueAt(int row, int column, const QVariant &value);

    // For the owning component: drop the rows and the reference to it.
    void databaseClosing();

Q_SIGNALS:
    void opened();
    void closed();
    void currentRowChanged(int row);
    void valueChanged(int row, int column);

private:
    friend class Field;
    Database &resolveDatabase();
    void reparseParams();
    void load(ResultSet &&result);
    void moveTo(int row);

    QString m_databaseName;
    QPointer<Database> m_database;
    QStringList m_sql;
    QString m_parsedText;
    bool m_paramsParsed = false;
    std::deque<Param> m_params;
    bool m_active = false;
    bool m_cachedUpdates = false;
    std::vector<Field> m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    qint64 m_rowsAffected = 0;
    Database *m_attachedTo = nullptr;
};

} // namespace db
