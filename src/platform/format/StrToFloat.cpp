#include "FormatSettings.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace format {

namespace {

bool readIntegerPart(const QString &text, qsizetype &i, QChar thousands, std::string &out)
{
    std::vector<qsizetype> groupSizes{0};
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            out += static_cast<char>(c.unicode());
            ++groupSizes.back();
        } else if (!thousands.isNull() && c == thousands) {
            groupSizes.push_back(0);
        } else {
            break;
        }
    }
    if (groupSizes.size() == 1)
        return true;
    if (groupSizes.front() < 1 || groupSizes.front() > 3)
        return false;
    for (std::size_t g = 1; g < groupSizes.size(); ++g) {
        if (groupSizes[g] != 3)
            return false;
    }
    return true;
}

qsizetype readDigits(const QString &text, qsizetype &i, std::string &out)
{
    const auto start = i;
    for (; i < text.size() && text[i].unicode() < 128 && text[i].isDigit(); ++i)
        out += static_cast<char>(text[i].unicode());
    return i - start;
}

} // namespace

std::optional<double> strToFloat(const QString &input, const FormatSettings &s)
{
    const QString text = input.trimmed();
    std::string number;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    const QChar thousands = s.thousandSeparator == s.decimalSeparator ? QChar() : s.thousandSeparator;
    std::string intDigits;
    if (!readIntegerPart(text, i, thousands, intDigits))
        return std::nullopt;
    std::string decDigits;
    if (i < text.size() && text[i] == s.decimalSeparator) {
        ++i;
        readDigits(text, i, decDigits);
    }
    if (intDigits.empty() && decDigits.empty())
        return std::nullopt;
    number += (intDigits.empty() ? std::string("0") : intDigits) + '.'
        + (decDigits.empty() ? std::string("0") : decDigits);
    if (i < text.size() && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        number += 'e';
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            number += static_cast<char>(text[i++].unicode());
        if (readDigits(text, i, number) == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace format
