#include "ValueText.h"

#include "platform/format/FormatSettings.h"

#include <QDateTime>

namespace report {

QString valueText(const QVariant &value, const QString &displayFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return displayFormat.isEmpty() ? format::floatToStr(value.toDouble())
                                       : format::formatFloat(displayFormat, value.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime when = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        const QString pattern = displayFormat.isEmpty() ? format::current().shortDateFormat : displayFormat;
        return format::formatDateTime(pattern, when);
    }
    default:
        return value.toString();
    }
}

} // namespace report
