#include "NumberText.h"

#include "OraError.h"

#include <charconv>
#include <cmath>

namespace db::sqlite::oracle {

QByteArray oracleNumberText(long long value)
{
    return QByteArray::number(value);
}

// Numbers are written with std::to_chars, as printf would in the C locale, whatever locale the
// process runs in (Qt applications take the user's, where the decimal point may be a comma).
namespace {
QByteArray written(double value, std::chars_format format, int precision)
{
    char buffer[80]; // a sign, 30 digits, the point and 30 decimals at most
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision).ptr;
    return QByteArray(buffer, end - buffer);
}
} // namespace

QByteArray oracleNumberText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return value < 0 ? QByteArray("-~") : QByteArray("~");
    if (value == std::floor(value) && std::fabs(value) < 1e18)
        return QByteArray::number((long long)value);
    QByteArray text = written(value, std::chars_format::general, 15);
    if (text.contains('e')) {
        // Oracle spells out what fits in its 40 digits; keep the exponent only beyond that.
        if (std::fabs(value) >= 1e-30 && std::fabs(value) < 1e30)
            text = written(value, std::chars_format::fixed, 30);
        else
            return text.toUpper();
    }
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text.startsWith("0."))
        text.remove(0, 1);
    else if (text.startsWith("-0."))
        text.remove(1, 1);
    return text;
}

NumberFormat::NumberFormat(const QString &model)
{
    QString m = model.trimmed().toUpper();
    if (m.startsWith(QLatin1String("FM"))) {
        m_fill = true;
        m = m.mid(2);
    }
    if (m.isEmpty())
        raiseOra(1481, QStringLiteral("invalid number format model"));
    for (const QChar c : m) {
        const char ch = char(c.toLatin1());
        if (ch == '9' || ch == '0') {
            (m_hasPoint ? m_fraction : m_integer) += ch;
        } else if ((ch == '.' || ch == 'D') && !m_hasPoint) {
            m_hasPoint = true;
        } else if ((ch == ',' || ch == 'G') && !m_hasPoint) {
            m_integer += ',';
        } else {
            raiseOra(1481, QStringLiteral("invalid number format model"));
        }
    }
    m_width = int(m_integer.size() + (m_hasPoint ? 1 + m_fraction.size() : 0));
}

QByteArray NumberFormat::format(double value) const
{
    const bool negative = value < 0;
    // A double has at most 309 integer digits; the model sets the decimals.
    const int decimals = int(m_fraction.size());
    QByteArray digits(310 + 1 + decimals, Qt::Uninitialized);
    const auto end = std::to_chars(
        digits.data(), digits.data() + digits.size(), std::fabs(value), std::chars_format::fixed, decimals)
                         .ptr;
    digits.truncate(end - digits.data());
    QByteArray integerDigits = digits;
    QByteArray fractionDigits;
    if (const int point = int(digits.indexOf('.')); point >= 0) {
        integerDigits = digits.left(point);
        fractionDigits = digits.mid(point + 1);
    }
    if (integerDigits == "0")
        integerDigits.clear();
    int slots = 0;
    int firstZero = -1; // digit slot from which zeros are printed
    for (const char c : m_integer) {
        if (c == '9' || c == '0') {
            if (c == '0' && firstZero < 0)
                firstZero = slots;
            ++slots;
        }
    }
    if (int(integerDigits.size()) > slots)
        return QByteArray(m_width + 1, '#');
    const bool zeroValue
        = integerDigits.isEmpty() && (fractionDigits.isEmpty() || fractionDigits.count('0') == fractionDigits.size());
    // Oracle prints a lone 0 for zero when the model has no fraction part and no forced zeros.
    if (zeroValue && firstZero < 0 && m_fraction.isEmpty() && slots > 0)
        firstZero = slots - 1;
    QByteArray out;
    int slot = 0;
    bool started = false;
    const int leading = slots - int(integerDigits.size());
    for (const char c : m_integer) {
        if (c == ',') {
            out += started ? ',' : ' ';
            continue;
        }
        if (slot < leading) {
            if (firstZero >= 0 && slot >= firstZero) {
                out += '0';
                started = true;
            } else {
                out += ' ';
            }
        } else {
            out += integerDigits[slot - leading];
            started = true;
        }
        ++slot;
    }
    if (m_hasPoint) {
        out += '.';
        out += fractionDigits;
    }
    // The sign goes right before the first printed character; a blank for a positive number.
    int first = 0;
    while (first < out.size() && out[first] == ' ')
        ++first;
    const bool showMinus = negative && !(zeroValue);
    out.insert(first, showMinus ? '-' : ' ');
    if (m_fill)
        out = out.trimmed();
    return out;
}

} // namespace db::sqlite::oracle
