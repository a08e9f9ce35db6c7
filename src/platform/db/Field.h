#pragma once

#include "DbExport.h"
#include "FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class Query;

// One column of a query's current row. Reads go to the row the query stands on; writes edit the
// query's local copy of the rows only.
class DB_EXPORT Field
{
public:
    Field(Query &query, int index, QString name, FieldType type);

    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int index() const { return m_index; }
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    bool isNull() const;
    QVariant value() const;   // null QVariant when null
    QString asString() const; // dates with the short date format, numbers with the current settings
    double asFloat() const;   // null gives 0; text that is no number throws DatabaseError
    qint64 asInteger() const;
    QDateTime asDateTime() const; // null gives an invalid QDateTime
    // The text a grid or report shows: the display format applied, empty for null.
    QString displayText() const;

    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

private:
    Query &m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
    QString m_displayLabel;
    QString m_displayFormat;
};

} // namespace db
