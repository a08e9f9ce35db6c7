#include "AutomationValue.h"

#include "platform/db/Field.h"
#include "platform/format/FormatSettings.h"

#include <QRegularExpression>

namespace framework {

std::optional<QDateTime> readDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})(?:/(\d{4}|\d{2}))?(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int year = QDate::currentDate().year();
    if (const QString y = match.captured(3); !y.isEmpty()) {
        year = y.toInt();
        if (y.size() == 2)
            year += year < 50 ? 2000 : 1900;
    }
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    QTime time(0, 0);
    if (match.hasCaptured(4) && !match.captured(4).isEmpty())
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QVariant automationCellValue(const db::Field &field)
{
    const QString text = field.asString();
    if (format::strToFloat(text))
        return field.asFloat();
    if (const std::optional<QDateTime> date = readDate(text)) {
        const bool dateField = field.dataType() == db::FieldType::Date || field.dataType() == db::FieldType::DateTime;
        return dateField ? field.asDateTime() : *date;
    }
    return text;
}

} // namespace framework
