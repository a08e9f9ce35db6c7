#pragma once

#include "DbExport.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// A named parameter of a statement. Every place the name is written receives the one value.
class DB_EXPORT Param
{
public:
    explicit Param(QString name) : m_name(std::move(name)) { }

    const QString &name() const { return m_name; }
    void setAsString(const QString &value) { set(value); }
    void setAsFloat(double value) { set(value); }
    void setAsInteger(qint64 value) { set(value); }
    void setAsDateTime(const QDateTime &value) { set(value); }
    void clear() { set(QVariant()); } // bound, as null
    // Accepts the types above; anything else is bound as its text.
    void setValue(const QVariant &value);
    const QVariant &value() const { return m_value; }
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }
    // A parameter never given a value (not even null) is refused when the statement runs.
    bool isBound() const { return m_bound; }

private:
    void set(const QVariant &value)
    {
        m_value = value;
        m_bound = true;
    }

    QString m_name;
    QVariant m_value;
    bool m_bound = false;
};

} // namespace db
