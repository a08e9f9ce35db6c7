#include "CellValues.h"

#include <cmath>

namespace sheet {

namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_xHHHH_" at position i.
bool looksLikeEscape(std::string_view s, std::size_t i)
{
    return i + 7 <= s.size() && s[i] == '_' && (s[i + 1] == 'x' || s[i + 1] == 'X') && isHex(s[i + 2])
        && isHex(s[i + 3]) && isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == '_';
}

void appendEscape(std::string &out, unsigned code)
{
    static const char digits[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(code >> shift) & 0xF];
    out += '_';
}

std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1; // not a lead byte: taken alone
}

} // namespace

namespace {
// Most texts need neither a cut nor an escape: no control character, no '_', no U+FFFE/U+FFFF.
bool plain(std::string_view utf8)
{
    if (utf8.size() > std::size_t(maxCellTextLength))
        return false;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == '_' || byte == 0xEF)
            return false;
    }
    return true;
}
} // namespace

void prepareCellText(std::string &out, std::string_view utf8)
{
    if (plain(utf8)) {
        out.assign(utf8);
        return;
    }
    out.clear();
    out.reserve(utf8.size());
    int units = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = sequenceLength(lead);
        if (i + length > utf8.size())
            length = utf8.size() - i;
        const int width = length == 4 ? 2 : 1; // outside the BMP: a surrogate pair
        if (units + width > maxCellTextLength)
            break;
        units += width;
        if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') {
            appendEscape(out, lead);
        } else if (length == 3 && lead == 0xEF && static_cast<unsigned char>(utf8[i + 1]) == 0xBF
            && static_cast<unsigned char>(utf8[i + 2]) >= 0xBE) {
            appendEscape(out, 0xFFFE + (static_cast<unsigned char>(utf8[i + 2]) - 0xBE)); // U+FFFE, U+FFFF
        } else if (lead == '_' && looksLikeEscape(utf8, i)) {
            out += "_x005F_";
        } else {
            out.append(utf8.substr(i, length));
        }
        i += length;
    }
}

std::optional<double> excelSerial(double days)
{
    if (!std::isfinite(days))
        return std::nullopt;
    if (days == 0.0)
        return 0.0;
    constexpr double firstOf1900 = 2;    // 1/1/1900
    constexpr double firstMarch1900 = 61; // 1/3/1900
    constexpr double endOf9999 = 2958466; // 1/1/10000
    if (days < firstOf1900 || days >= endOf9999)
        return std::nullopt;
    return days < firstMarch1900 ? days - 1 : days;
}

bool fitsNumberCell(double value)
{
    return std::isfinite(value) && std::fabs(value) <= 9.99999999999999e307;
}

} // namespace sheet
