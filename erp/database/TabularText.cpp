#include "TabularText.h"

#include "platform/db/Query.h"

#include <QDateTime>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace erp {

namespace {

QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QChar(u'\0'), QStringLiteral("\\0"));
    return text;
}

QString dateTimeText(const QDateTime &value)
{
    QString text = value.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (value.time().isValid() && value.time() != QTime(0, 0))
        text += value.time().toString(QStringLiteral(" HH:mm:ss"));
    return text;
}

} // namespace

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    const int exponent = int(std::floor(std::log10(std::abs(value))));
    const int decimals = std::clamp(14 - exponent, 0, 330);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString valueText(const QVariant &value, db::FieldType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return dateTimeText(value.toDate().startOfDay());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        if (type == db::FieldType::Integer)
            return QString::number(qint64(std::llround(value.toDouble())));
        return numberText(value.toDouble());
    default:
        return escaped(value.toString());
    }
}

void writeTabular(QTextStream &out, db::Query &query)
{
    QStringList header;
    for (int i = 0; i < query.fieldCount(); ++i)
        header << escaped(query.field(i).fieldName());
    out << header.join(QLatin1Char('\t')) << '\n';
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int i = 0; i < query.fieldCount(); ++i) {
            db::Field &field = query.field(i);
            cells << valueText(field.value(), field.dataType());
        }
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
}

} // namespace erp
