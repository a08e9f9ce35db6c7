#include "FunctionValues.h"

#include <cctype>
#include <cstdlib>

namespace db::sqlite {

namespace {
bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c));
}

// Skips digits from `i`; returns how many.
int skipDigits(QByteArrayView text, qsizetype &i)
{
    int count = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++count;
    return count;
}
} // namespace

std::optional<double> numberFromText(QByteArrayView raw)
{
    const QByteArray text = raw.trimmed().toByteArray(); // strtod wants the terminating nul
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
    return std::strtod(text.constData(), nullptr);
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
