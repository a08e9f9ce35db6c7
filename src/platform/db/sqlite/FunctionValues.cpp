#include "FunctionValues.h"

#include <charconv>
#include <limits>

namespace db::sqlite {

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips digits from `i`; returns how many.
int skipDigits(QByteArrayView text, qsizetype &i)
{
    int count = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++count;
    return count;
}

// Whether a well-formed number that a double cannot hold is too large rather than too small:
// where its first significant digit stands, counted from the decimal point, plus its exponent.
bool beyondLargest(QByteArrayView text)
{
    long long order = 0;
    bool significant = false;
    bool fraction = false;
    qsizetype i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            fraction = true;
        } else if (isDigit(c)) {
            significant = significant || c != '0';
            if (!fraction && significant)
                ++order; // a digit before the point, from the first significant one
            else if (fraction && !significant)
                --order; // a zero right after the point
        }
    }
    long long exponent = 0;
    const bool negativeExponent = i + 1 < text.size() && text[i + 1] == '-';
    for (++i; i < text.size(); ++i)
        if (isDigit(text[i]))
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
    return order + (negativeExponent ? -exponent : exponent) > 0;
}
} // namespace

// Read with std::from_chars, which rounds as strtod does in the C locale but follows no locale.
std::optional<double> numberFromText(QByteArrayView raw)
{
    const QByteArrayView text = raw.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digitCount = skipDigits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digitCount += skipDigits(text, i);
    }
    if (digitCount == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (skipDigits(text, i) == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    const bool plus = text[0] == '+'; // from_chars takes no plus sign
    const char *begin = text.data() + (plus ? 1 : 0);
    double value = 0;
    if (std::from_chars(begin, text.data() + text.size(), value).ec == std::errc())
        return value;
    // Out of range: infinity or zero, with the sign, as strtod gives.
    value = beyondLargest(text) ? std::numeric_limits<double>::infinity() : 0.0;
    return text[0] == '-' ? -value : value;
}

void resultVariant(sqlite3_context *ctx, const QVariant &value)
{
    if (value.isNull())
        sqlite3_result_null(ctx);
    else if (value.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, value.toLongLong());
    else if (value.typeId() == QMetaType::Double)
        sqlite3_result_double(ctx, value.toDouble());
    else
        resultText(ctx, value.toString());
}

void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

} // namespace db::sqlite
