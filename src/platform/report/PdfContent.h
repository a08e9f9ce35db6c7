#pragma once

// A page's content stream written as PDF operators into memory: numbers to a thousandth of a point
// (finer than any device resolves), literal strings escaped. Knows nothing of the document around it.

#include <string>
#include <string_view>

namespace report::pdf {

class Content
{
public:
    // A number then a space: at most three decimals, no trailing zeros, "0" for anything that rounds to 0.
    Content &number(double value);
    // A number given in thousandths, written as number() writes value / 1000.
    Content &thousandths(long long value);
    // An operator then a line feed.
    Content &op(std::string_view name);
    // A literal string then a space; bytes as given, with ( ) \ escaped and line ends as octal.
    Content &string(std::string_view bytes);
    Content &raw(std::string_view bytes);

    const std::string &bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); } // keeps the capacity for the next page

private:
    std::string m_bytes;
};

// value in thousandths, rounded half away from zero.
long long toThousandths(double value);

} // namespace report::pdf
