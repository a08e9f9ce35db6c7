#include "NumEditText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace numedit {

namespace {

constexpr double largest = std::numeric_limits<double>::max();

double finiteOrSaturated(double value)
{
    if (std::isnan(value))
        return 0.0;
    if (std::isinf(value))
        return value < 0 ? -largest : largest;
    return value;
}

QString zeros(int count)
{
    return QString(count, u'0');
}

// The display formats give up fixed notation beyond 18 integer digits; the edit must not, or the
// text it writes would read back as another number. Such values have no places left among their 15
// significant digits, so they are those digits followed by zeros.
QString wholeNumberForm(double value, int decimals, QChar decimalSeparator)
{
    char buffer[40];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    QString digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            digits += QLatin1Char(text[i]);
    }
    const int exponent = std::stoi(text.substr(e + 1));
    digits += zeros(std::max(0, exponent + 1 - static_cast<int>(digits.size())));
    if (decimals > 0)
        digits += decimalSeparator + zeros(decimals);
    return value < 0 ? u'-' + digits : digits;
}

} // namespace

double textToValue(const QString &text, QChar decimalSeparator)
{
    std::string accumulator = "0";
    bool separatorSeen = false;
    bool wholePartNonZero = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            accumulator += static_cast<char>(c.unicode());
            wholePartNonZero = wholePartNonZero || (!separatorSeen && c != u'0');
        } else if (c == decimalSeparator && !separatorSeen) {
            accumulator += '.';
            separatorSeen = true;
        }
    }
    if (accumulator == "0")
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(accumulator.data(), accumulator.data() + accumulator.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = wholePartNonZero ? largest : 0.0;
    if (text.startsWith(u'-'))
        value = -value;
    return value == 0.0 ? 0.0 : value; // no negative zero
}

QString plainForm(double value, int decimals, const format::FormatSettings &settings)
{
    value = finiteOrSaturated(value);
    QString format = QStringLiteral("0");
    if (decimals > 0)
        format += u'.' + zeros(decimals);
    const QString text = format::formatFloat(format, value, settings);
    if (!text.contains(u'E'))
        return text;
    return wholeNumberForm(value, decimals, settings.decimalSeparator);
}

QString numberForm(double value, int decimals, const format::FormatSettings &settings)
{
    QString text = plainForm(value, decimals, settings);
    const int begin = text.startsWith(u'-') ? 1 : 0;
    int end = decimals > 0 ? text.lastIndexOf(settings.decimalSeparator) : text.size();
    for (end -= 3; end > begin; end -= 3)
        text.insert(end, settings.thousandSeparator);
    return text;
}

} // namespace numedit
