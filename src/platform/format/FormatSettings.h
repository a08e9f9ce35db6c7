#pragma once

#include "FormatExport.h"

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace format {

// The run time's format settings: what dates and numbers look like as text.
struct FORMAT_EXPORT FormatSettings
{
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy"); // in the system's own notation
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');

    // Separators of the given locale; the short date format stays "dd/mm/yyyy".
    static FormatSettings fromLocale(const QLocale &locale);
};

// The process's current settings (the user's locale until someone sets them).
FORMAT_EXPORT FormatSettings &current();

// Number display formats such as "##,###,##0.00", "#,##0.000", "0", "#.##". '0' is a digit always
// shown, '#' a digit shown when significant, '.' the decimal point, ',' before the point asks for
// thousands separators, "E+00"/"E-00" an exponent; up to three sections "positive;negative;zero"
// (an empty one falls back to the first); quoted text is copied. Rounds half away from zero at the
// shown decimals, from the value's 15 significant digits; a value that rounds to zero takes the zero
// section and no sign. An empty format, NaN, infinities and more than 18 integer digits give floatToStr.
FORMAT_EXPORT QString formatFloat(const QString &format, double value, const FormatSettings &s = current());
// Shortest text with up to 15 significant digits, e.g. 1200.5 -> "1200,5" under Brazilian settings;
// exponent form beyond 15 integer digits or below 0,0001 ("1,5E20", "1E-5"); "NAN", "INF", "-INF".
FORMAT_EXPORT QString floatToStr(double value, const FormatSettings &s = current());
// Date formats such as "DD/MM/YYYY", "dd/mm/yyyy hh:nn:ss" (letters without regard to case): d dd
// ddd dddd (day, names in Portuguese), ddddd (short date), m mm mmm mmmm (month; minutes right after
// an hour), yy yyyy, h hh, n nn (minutes), s ss, z zzz (milliseconds), c (as an empty format); '/' and
// ':' are copied, quoted text too. An empty format gives the short date format, plus " hh:nn:ss" when
// the time is not midnight. Fields are taken as they stand (no time zone conversion); invalid -> "".
FORMAT_EXPORT QString formatDateTime(
    const QString &format, const QDateTime &value, const FormatSettings &s = current());
// Reads a number typed with the settings' decimal separator, optional sign and exponent; thousands
// separators are accepted only where they group three digits ("1.234,5", not "1.23,4"). Surrounding
// blanks are ignored; nullopt when it is no (finite) number.
FORMAT_EXPORT std::optional<double> strToFloat(const QString &text, const FormatSettings &s = current());

// Date-times as days since 30/12/1899 00:00, the fraction being the time of day (before that day
// the fraction still counts forwards: -1.25 is 29/12/1899 06:00). Wall-clock fields as they stand, no
// time zone conversion; fromDays gives local time (Qt::LocalTime). An invalid date-time gives 0;
// a non-finite or absurd day number gives an invalid QDateTime. Exact to the millisecond.
FORMAT_EXPORT double toDays(const QDateTime &value);
FORMAT_EXPORT QDateTime fromDays(double days);

} // namespace format
