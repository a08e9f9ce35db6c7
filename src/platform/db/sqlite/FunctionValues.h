#pragma once

#include "../DbExport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <cmath>
#include <cstring>
#include <optional>
#include <sqlite3.h>

// Reading the arguments of SQL functions written in C++ and setting their results, for every
// function registered on the embedded engine. Those used once per row are inline.
namespace db::sqlite {

inline bool isNull(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

// The value as UTF-8 text, as SQLite converts it; empty for null.
inline QByteArray textOf(sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value)); // before the size: it converts
    return QByteArray(data, sqlite3_value_bytes(value));
}

// The same as a QString; null for null.
inline QString stringOf(sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return data ? QString::fromUtf8(data, sqlite3_value_bytes(value)) : QString();
}

// Reads text as a number: optional sign, digits with an optional decimal point, optional exponent,
// blanks around; nullopt for anything else (no thousands separators, no "inf" or "nan"). The point
// is a point whatever the process's locale.
DB_EXPORT std::optional<double> numberFromText(QByteArrayView text);

// An integer or a real as it is; text, and a blob's bytes, read by numberFromText; nullopt for
// null and for text that is no number.
inline std::optional<double> numberOf(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_value_double(value);
    const unsigned char *data = sqlite3_value_text(value);
    return numberFromText(QByteArrayView(data, sqlite3_value_bytes(value)));
}

// UTF-8 text of `size` bytes followed by a NUL as the result. SQLite marks a text result as ending
// in a NUL only when given no length, and copies an unmarked one anew whenever it is read as C text
// (LIKE does so for every row): the length is left to SQLite unless the text holds a NUL itself.
inline void resultTerminatedText(sqlite3_context *ctx, const char *utf8, int size, void (*destructor)(void *))
{
    const bool innerNul = std::memchr(utf8, 0, size_t(size)) != nullptr;
    sqlite3_result_text(ctx, utf8, innerNul ? size : -1, destructor);
}

// UTF-8 text as the result. Empty text gives null: the ERP's database has no empty string, so a
// function that builds an empty text answers null, as the database's own functions do.
inline void resultText(sqlite3_context *ctx, const QByteArray &utf8)
{
    if (utf8.isEmpty())
        sqlite3_result_null(ctx);
    else // a QByteArray's data always ends in a NUL
        resultTerminatedText(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

inline void resultText(sqlite3_context *ctx, const QString &text)
{
    resultText(ctx, text.toUtf8());
}

// Whole numbers (below 9e15) as integers, so codes print without a decimal part; others as reals.
inline void resultNumber(sqlite3_context *ctx, double value)
{
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

// Null, an integer (LongLong), a real (Double), else the value's text through resultText.
DB_EXPORT void resultVariant(sqlite3_context *ctx, const QVariant &value);

// Fails the call with `message` (worded "ORA-nnnnn: ..." by the callers).
DB_EXPORT void resultError(sqlite3_context *ctx, const QString &message);

} // namespace db::sqlite
