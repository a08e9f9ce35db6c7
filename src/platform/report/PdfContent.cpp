#include "PdfContent.h"

#include <cmath>

namespace report::pdf {

long long toThousandths(double value)
{
    return std::llround(value * 1000.0);
}

Content &Content::number(double value)
{
    return thousandths(toThousandths(value));
}

Content &Content::thousandths(long long value)
{
    char buffer[32];
    char *end = buffer + sizeof buffer;
    char *p = end;
    const bool negative = value < 0;
    unsigned long long v
        = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    unsigned fraction = unsigned(v % 1000);
    v /= 1000;
    if (fraction != 0) {
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i) {
            *--p = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        *--p = '-';
    m_bytes.append(p, std::size_t(end - p));
    m_bytes.push_back(' ');
    return *this;
}

Content &Content::op(std::string_view name)
{
    m_bytes.append(name);
    m_bytes.push_back('\n');
    return *this;
}

Content &Content::string(std::string_view bytes)
{
    m_bytes.push_back('(');
    for (const char c : bytes) {
        switch (c) {
        case '(':
        case ')':
        case '\\':
            m_bytes.push_back('\\');
            m_bytes.push_back(c);
            break;
        case '\n':
            m_bytes.append("\\012");
            break;
        case '\r':
            m_bytes.append("\\015");
            break;
        default:
            m_bytes.push_back(c);
        }
    }
    m_bytes.append(") ");
    return *this;
}

Content &Content::raw(std::string_view bytes)
{
    m_bytes.append(bytes);
    return *this;
}

} // namespace report::pdf
