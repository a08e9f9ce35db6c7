#include "DecimalDigits.h"
#include "FormatSettings.h"

#include <cmath>

namespace format {

using detail::Decimal;
using detail::significantDigits;
using detail::toDecimal;

namespace {

QString specialText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString generalText(double value, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        return specialText(value);
    if (value == 0)
        return QStringLiteral("0");
    const Decimal decimal = toDecimal(value);
    std::string digits = decimal.digits;
    digits.erase(digits.find_last_not_of('0') + 1);
    QString text = value < 0 ? QStringLiteral("-") : QString();
    const int pointPos = decimal.pointPos;
    if (pointPos > significantDigits || pointPos < -3) {
        text += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            text += decimalSeparator + QString::fromLatin1(digits.substr(1));
        return text + QLatin1Char('E') + QString::number(pointPos - 1);
    }
    if (pointPos <= 0)
        return text + QLatin1Char('0') + decimalSeparator + QString(-pointPos, QLatin1Char('0'))
            + QString::fromLatin1(digits);
    const auto intCount = static_cast<std::size_t>(pointPos);
    if (digits.size() <= intCount)
        return text + QString::fromLatin1(digits)
            + QString(static_cast<qsizetype>(intCount - digits.size()), QLatin1Char('0'));
    return text + QString::fromLatin1(digits.substr(0, intCount)) + decimalSeparator
        + QString::fromLatin1(digits.substr(intCount));
}

} // namespace

QString floatToStr(double value, const FormatSettings &s)
{
    return generalText(value, s.decimalSeparator);
}

} // namespace format
