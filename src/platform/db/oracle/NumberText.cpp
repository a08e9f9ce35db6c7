#include "NumberText.h"

#include "OraError.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>

namespace db::oracle {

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
    // Whole numbers a double holds exactly, as they are.
    if (value == std::floor(value) && std::fabs(value) <= 9007199254740992.0)
        return QByteArray::number((long long)value);
    // Otherwise the 15 significant digits a double holds for sure: 0.1 + 0.2 is .3, as in Oracle's
    // decimal arithmetic, and no digit beyond them is made up.
    const QByteArray text = written(value, std::chars_format::scientific, 14);
    const bool negative = text.startsWith('-');
    const qsizetype e = text.indexOf('e');
    const int exponent = text.mid(e + 1).toInt();
    if (exponent < -30 || exponent >= 30) {
        // Oracle spells out what fits in its 40 digits; keep the exponent only beyond that.
        QByteArray mantissa = text.left(e);
        while (mantissa.endsWith('0'))
            mantissa.chop(1);
        if (mantissa.endsWith('.'))
            mantissa.chop(1);
        return mantissa + (exponent < 0 ? "E-" : "E+") + QByteArray::number(std::abs(exponent)).rightJustified(2, '0');
    }
    QByteArray digits;
    for (qsizetype i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QByteArray out;
    if (exponent < 0) {
        out = '.' + QByteArray(-exponent - 1, '0') + digits;
    } else if (exponent + 1 >= digits.size()) {
        out = digits + QByteArray(exponent + 1 - digits.size(), '0');
    } else {
        out = digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
    }
    return negative ? '-' + out : out;
}

double roundDecimal(double value, long long places, bool truncate)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // d.ddddde±x: the shortest digits that read back as the same double.
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const QByteArrayView text(buffer, end - buffer);
    const bool negative = text.front() == '-';
    const qsizetype e = text.indexOf('e');
    QByteArray digits;
    for (qsizetype i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    const long long exponent = text.sliced(e + 1).toByteArray().toLongLong();
    // Digits kept: those left of the point plus `places`.
    const long long keep = exponent + 1 + places;
    if (keep >= digits.size())
        return value;
    if (keep < 0)
        return negative ? -0.0 : 0.0;
    unsigned long long kept = keep == 0 ? 0 : digits.left(keep).toULongLong();
    if (!truncate && digits[keep] >= '5')
        ++kept;
    char result[64];
    const int length = std::snprintf(result, sizeof result, "%s%llue%lld", negative ? "-" : "", kept, -places);
    double out = 0;
    std::from_chars(result, result + length, out);
    return out;
}

bool roundInteger(long long value, long long places, bool truncate, long long &out)
{
    if (places >= 0) {
        out = value;
        return true;
    }
    if (places < -19) {
        out = 0;
        return true;
    }
    if (places == -19) {
        // 10^19 is beyond 64 bits: only what rounds down to 0 fits.
        out = 0;
        return truncate || (value < 5'000'000'000'000'000'000LL && value > -5'000'000'000'000'000'000LL);
    }
    long long unit = 1;
    for (long long i = 0; i < -places; ++i)
        unit *= 10;
    long long quotient = value / unit;
    const long long rest = value % unit;
    const long long magnitude = rest >= 0 ? rest : -rest;
    if (!truncate && magnitude >= unit - magnitude)
        quotient += value < 0 ? -1 : 1;
    if (quotient > LLONG_MAX / unit || quotient < LLONG_MIN / unit)
        return false;
    out = quotient * unit;
    return true;
}

NumericCharacters NumericCharacters::of(const QString &parameter)
{
    if (parameter.size() != 2 || parameter[0] == parameter[1])
        return {};
    for (const QChar c : parameter)
        if (c.isDigit() || QStringLiteral("+-<>").contains(c))
            return {};
    return NumericCharacters{QString(parameter[0]).toUtf8(), QString(parameter[1]).toUtf8()};
}

bool NumberFormat::parse(QByteArrayView text, const NumericCharacters &characters, QByteArray &plain) const
{
    const QByteArrayView trimmed = text.trimmed();
    const QByteArray group = characters.group;
    const QByteArray decimal = characters.decimal;
    const bool groups = m_integer.contains(',') || m_integer.contains('G');
    const QByteArray groupMark = m_integer.contains('G') ? group : QByteArray(",");
    const QByteArray pointMark = m_point == 'D' ? decimal : QByteArray(".");
    qsizetype i = 0;
    plain.clear();
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+'))
        plain += trimmed[i++] == '-' ? "-" : "";
    int integerDigits = 0, fractionDigits = 0;
    bool inFraction = false;
    while (i < trimmed.size()) {
        const char c = trimmed[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++(inFraction ? fractionDigits : integerDigits);
            ++i;
        } else if (!inFraction && m_hasPoint && trimmed.sliced(i).startsWith(pointMark)) {
            plain += '.';
            inFraction = true;
            i += pointMark.size();
        } else if (!inFraction && groups && integerDigits > 0 && trimmed.sliced(i).startsWith(groupMark)) {
            i += groupMark.size();
        } else {
            return false;
        }
    }
    const int slots = int(m_integer.count('9') + m_integer.count('0'));
    return integerDigits + fractionDigits > 0 && integerDigits <= slots && fractionDigits <= m_fraction.size();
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
            m_point = ch;
        } else if ((ch == ',' || ch == 'G') && !m_hasPoint) {
            m_integer += ch;
        } else {
            raiseOra(1481, QStringLiteral("invalid number format model"));
        }
    }
    m_width = int(m_integer.size() + (m_hasPoint ? 1 + m_fraction.size() : 0));
}

QByteArray NumberFormat::format(double value, const NumericCharacters &characters) const
{
    const bool negative = value < 0;
    // Rounded on the decimal digits first: 1.005 with two decimals is 1.01, as Oracle has it.
    const int decimals = int(m_fraction.size());
    value = roundDecimal(value, decimals, false);
    // A double has at most 309 integer digits; the model sets the decimals.
    QByteArray digits(310 + 1 + decimals, Qt::Uninitialized);
    const auto end = std::to_chars(
        digits.data(), digits.data() + digits.size(), std::fabs(value), std::chars_format::fixed, decimals)
                         .ptr;
    digits.truncate(end - digits.data());
    return formatDigits(digits, negative, characters);
}

QByteArray NumberFormat::format(long long value, const NumericCharacters &characters) const
{
    // Every digit of a 64-bit number, without a trip through a double.
    const unsigned long long magnitude = value < 0 ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    QByteArray digits = QByteArray::number(magnitude);
    if (!m_fraction.isEmpty())
        digits += '.' + QByteArray(m_fraction.size(), '0');
    return formatDigits(digits, value < 0, characters);
}

QByteArray NumberFormat::formatDigits(const QByteArray &digits, bool negative, const NumericCharacters &characters) const
{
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
        if (c == ',' || c == 'G') {
            if (started)
                out += c == 'G' ? characters.group : QByteArray(1, ',');
            else
                out += ' ';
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
        out += m_point == 'D' ? characters.decimal : QByteArray(1, '.');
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

} // namespace db::oracle
