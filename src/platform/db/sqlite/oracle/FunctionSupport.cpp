#include "FunctionSupport.h"

#include "../../DatabaseError.h"
#include "../../oracle/NumberText.h"

#include <QHash>
#include <memory>

namespace db::sqlite::oracle::support {

bool dateArgument(sqlite3_context *ctx, sqlite3_value *v, DateParts &out)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_TEXT) {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        if (parseIsoDate(text, sqlite3_value_bytes(v), out))
            return true;
        // Text that is not a stored date: read it with the session's format, as Oracle would.
        QString message;
        if (sessionDateFormat(ctx).parse(textOf(v), out, message, sessionDateLanguage(ctx)) == 0)
            return true;
        resultError(ctx, message);
        return false;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"));
        return false;
    }
    resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got BLOB"));
    return false;
}

bool textArgument(sqlite3_context *ctx, sqlite3_value *v, QByteArray &out, bool isDate)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = oracleNumberText((long long)sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = oracleNumberText(sqlite3_value_double(v));
        return true;
    default:
        if (isDate) {
            DateParts date;
            if (!dateArgument(ctx, v, date))
                return false;
            out = sessionDateFormat(ctx).format(date, sessionDateLanguage(ctx));
            return true;
        }
        out = textOf(v);
        return true;
    }
}

const DateFormat &sessionDateFormat(sqlite3_context *ctx)
{
    // Few distinct formats ever exist in a process; keep them compiled.
    thread_local QHash<QString, std::shared_ptr<DateFormat>> formats;
    const QString &model = session(ctx)->nlsDateFormat;
    auto it = formats.find(model);
    if (it == formats.end()) {
        std::shared_ptr<DateFormat> format;
        try {
            format = std::make_shared<DateFormat>(model);
        } catch (const DatabaseError &) {
            format = std::make_shared<DateFormat>(QStringLiteral("DD-MON-RR"));
        }
        it = formats.insert(model, format);
    }
    return **it;
}

const DateLanguage &sessionDateLanguage(sqlite3_context *ctx)
{
    thread_local QString lastParameter = QStringLiteral("AMERICAN");
    thread_local const DateLanguage *last = &englishDates();
    const QString &parameter = session(ctx)->nlsDateLanguage;
    if (parameter != lastParameter) {
        last = &dateLanguage(parameter);
        lastParameter = parameter;
    }
    return *last;
}

const NumericCharacters &sessionNumericCharacters(sqlite3_context *ctx)
{
    thread_local QString lastParameter = QStringLiteral(".,");
    thread_local NumericCharacters last;
    const QString &parameter = session(ctx)->nlsNumericCharacters;
    if (parameter != lastParameter) {
        last = NumericCharacters::of(parameter);
        lastParameter = parameter;
    }
    return last;
}

template <typename Format> const Format *cachedFormat(sqlite3_context *ctx, int argument, sqlite3_value *model)
{
    if (auto *cached = static_cast<Format *>(sqlite3_get_auxdata(ctx, argument)))
        return cached;
    const QString modelText = QString::fromUtf8(textOf(model));
    Format *format = nullptr;
    try {
        format = new Format(modelText);
    } catch (const DatabaseError &error) {
        resultError(ctx, error.message());
        return nullptr;
    }
    sqlite3_set_auxdata(ctx, argument, format, [](void *p) { delete static_cast<Format *>(p); });
    // SQLite may drop the data at once (a non-constant argument): ask again for what it kept.
    if (auto *kept = static_cast<Format *>(sqlite3_get_auxdata(ctx, argument)))
        return kept;
    thread_local std::unique_ptr<Format> lastUncached;
    lastUncached = std::make_unique<Format>(modelText);
    return lastUncached.get();
}

template const DateFormat *cachedFormat<DateFormat>(sqlite3_context *, int, sqlite3_value *);
template const NumberFormat *cachedFormat<NumberFormat>(sqlite3_context *, int, sqlite3_value *);

} // namespace db::sqlite::oracle::support
