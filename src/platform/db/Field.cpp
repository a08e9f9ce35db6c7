#include "Field.h"

#include "DatabaseError.h"
#include "Query.h"
#include "platform/format/FormatSettings.h"

#include <cmath>

namespace db {

Field::Field(Query &query, int index, QString name, FieldType type)
    : m_query(query), m_index(index), m_name(std::move(name)), m_type(type)
{ }

QVariant Field::value() const
{
    const QVariant v = m_query.valueAt(m_query.recNo(), m_index);
    return v.isNull() ? QVariant() : v;
}

bool Field::isNull() const
{
    const QVariant v = m_query.valueAt(m_query.recNo(), m_index);
    return !v.isValid() || v.isNull();
}

namespace {
[[noreturn]] void notConvertible(const QString &text, const char *what)
{
    throw DatabaseError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

QDateTime parseDate(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"}) {
        QDateTime value = QDateTime::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    const QDate shortDate = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return shortDate.isValid() ? shortDate.startOfDay() : QDateTime();
}

// Keeps a field's values in the one representation its type reads back.
QVariant coerce(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Float:
        if (value.typeId() == QMetaType::QString) {
            if (const auto number = format::strToFloat(value.toString()))
                return *number;
            notConvertible(value.toString(), "floating point value");
        }
        return value.toDouble();
    case FieldType::Integer:
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 number = value.toString().toLongLong(&ok);
            if (!ok)
                notConvertible(value.toString(), "integer value");
            return number;
        }
        return qint64(std::nearbyint(value.toDouble()));
    case FieldType::Date:
    case FieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().startOfDay();
        if (value.typeId() == QMetaType::QString) {
            const QDateTime parsed = parseDate(value.toString());
            if (!parsed.isValid())
                notConvertible(value.toString(), "date");
            return parsed;
        }
        return format::fromDays(value.toDouble());
    case FieldType::Text:
    case FieldType::Unknown:
        return value.toString();
    }
    return value;
}
} // namespace

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float:
        return format::floatToStr(v.toDouble());
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Date:
        return format::formatDateTime(format::current().shortDateFormat, v.toDateTime());
    case FieldType::DateTime:
        return format::formatDateTime(QString(), v.toDateTime());
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    return v.toString();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QDateTime)
        return format::toDays(v.toDateTime());
    return coerce(v, FieldType::Float).toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return qint64(std::nearbyint(coerce(v, FieldType::Float).toDouble()));
    return coerce(v, FieldType::Integer).toLongLong();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    return coerce(v, FieldType::DateTime).toDateTime();
}

QString Field::displayText() const
{
    if (isNull())
        return {};
    if (m_displayFormat.isEmpty())
        return asString();
    switch (m_type) {
    case FieldType::Float:
    case FieldType::Integer:
        return format::formatFloat(m_displayFormat, asFloat());
    case FieldType::Date:
    case FieldType::DateTime:
        return format::formatDateTime(m_displayFormat, asDateTime());
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    return asString();
}

void Field::setValue(const QVariant &value)
{
    m_query.setValueAt(m_query.recNo(), m_index, coerce(value, m_type));
}

} // namespace db
