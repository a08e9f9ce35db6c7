#pragma once

#include "platform/format/FormatSettings.h"

#include <QChar>
#include <QString>

// The numeric edit's text and its value: the text is the only store of the number, so every read goes
// through textToValue and every write through plainForm.
namespace numedit {

inline bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Largest count of decimal places the edit keeps.
inline constexpr int maxDecimals = 255;

// The number in a text that may hold anything (typed, pasted): its digits and its first decimal
// separator are read, everything else is skipped; a "-" as the first character makes it negative.
// "" and "-" give 0; "1.234,56" gives 1234.56 and "12,3,4" 12.34 with ","; a number beyond a double's
// range gives the largest finite double (with its sign), one too small for it 0.
double textToValue(const QString &text, QChar decimalSeparator);

// The value with exactly `decimals` places, the settings' decimal separator, no thousands separators
// and a leading "-" when negative: 1234.5 gives "1234,50" with 2 places. Rounds half away from zero
// from 15 significant digits, as the display formats do; never an exponent, however large the value.
// NaN is written as 0 and the infinities as the largest finite double.
QString plainForm(double value, int decimals, const format::FormatSettings &settings);

// The plain form with thousands separators: "1.234,50".
QString numberForm(double value, int decimals, const format::FormatSettings &settings);

} // namespace numedit
