#include "ValueText.h"

#include "platform/format/FormatSettings.h"

#include <QDateTime>
#include <cstring>

namespace report {

namespace {

// The values printed as numbers, read as a double.
bool isNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

constexpr qsizetype maxRememberedTexts = 4096;

} // namespace

QString valueText(const QVariant &value, const QString &displayFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumber(value.typeId()))
        return displayFormat.isEmpty() ? format::floatToStr(value.toDouble())
                                       : format::formatFloat(displayFormat, value.toDouble());
    switch (value.typeId()) {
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

QString ValueTexts::text(const QVariant &value, const QString &displayFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    Key key;
    if (isNumber(value.typeId())) {
        const double number = value.toDouble();
        key.type = 1;
        std::memcpy(&key.bits, &number, sizeof number);
    } else if (value.typeId() == QMetaType::QDate && value.toDate().isValid()) {
        key.type = 2;
        key.bits = quint64(value.toDate().toJulianDay());
    } else {
        return valueText(value, displayFormat);
    }
    key.format = displayFormat;
    const auto it = m_texts.constFind(key);
    if (it != m_texts.cend())
        return *it;
    if (m_texts.size() >= maxRememberedTexts)
        m_texts.clear();
    const QString text = valueText(value, displayFormat);
    m_texts.insert(std::move(key), text);
    return text;
}

} // namespace report
