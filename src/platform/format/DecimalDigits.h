#pragma once

// Decimal digits of a double, shared by the number formatting routines.

#include <string>

namespace format::detail {

constexpr int significantDigits = 15;

// |value| as its 15 significant decimal digits: value = 0.digits * 10^pointPos.
struct Decimal
{
    std::string digits;
    int pointPos = 0;
};

Decimal toDecimal(double value);
bool isZero(const std::string &digits);
// Keeps the first `keep` digits (padding with zeros), rounding half away from zero; true when the
// rounding carried into a new leading digit ("999" -> "1000"). A negative `keep` leaves no digits.
bool roundDigits(std::string &digits, int keep);

} // namespace format::detail
