#include "FormatSettings.h"

#include <cmath>

namespace format {

namespace {

const QDate &dayZero()
{
    static const QDate date(1899, 12, 30);
    return date;
}

constexpr double msecsPerDay = 86400000.0;

QChar firstCharOr(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.front();
}

} // namespace

FormatSettings FormatSettings::fromLocale(const QLocale &locale)
{
    FormatSettings settings;
    settings.decimalSeparator = firstCharOr(locale.decimalPoint(), settings.decimalSeparator);
    settings.thousandSeparator = firstCharOr(locale.groupSeparator(), settings.thousandSeparator);
    return settings;
}

FormatSettings &current()
{
    static FormatSettings settings = FormatSettings::fromLocale(QLocale::system());
    return settings;
}

double toDays(const QDateTime &value)
{
    if (!value.isValid())
        return 0.0;
    const auto days = static_cast<double>(dayZero().daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / msecsPerDay;
    // Before day zero the time of day still counts forwards: -1.25 is 29/12/1899 06:00.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromDays(double days)
{
    if (!std::isfinite(days) || std::abs(days) > 3.0e6)
        return {};
    const double whole = std::trunc(days);
    auto msecs = std::llround(std::abs(days - whole) * msecsPerDay);
    auto date = dayZero().addDays(static_cast<qint64>(whole));
    if (msecs >= static_cast<qint64>(msecsPerDay)) {
        msecs -= static_cast<qint64>(msecsPerDay);
        date = date.addDays(days < 0 ? -1 : 1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)), Qt::LocalTime);
}

} // namespace format
