#include "DecimalDigits.h"

#include <charconv>
#include <cmath>

namespace format::detail {

Decimal toDecimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific, significantDigits - 1);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    Decimal decimal;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            decimal.digits += text[i];
    }
    decimal.pointPos = std::stoi(text.substr(e + 1)) + 1;
    return decimal;
}

bool isZero(const std::string &digits)
{
    return digits.find_first_not_of('0') == std::string::npos;
}

bool roundDigits(std::string &digits, int keep)
{
    if (keep < 0) {
        digits.clear();
        return false;
    }
    if (static_cast<std::size_t>(keep) >= digits.size()) {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
        return false;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (!up)
        return false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

} // namespace format::detail
