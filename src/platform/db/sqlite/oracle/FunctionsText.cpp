#include "FunctionSupport.h"

#include "../../oracle/NumberText.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cwchar>
#include <locale.h>

// Text functions: Unicode UPPER/LOWER/INITCAP, || with Oracle's nulls, SUBSTR, LPAD/RPAD, REPLACE,
// and TO_CHAR of a value whose type only shows at run time.
namespace db::sqlite::oracle::support {

namespace {
bool isAscii(const QByteArray &text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Text of the Latin-1 letters (ASCII and U+00C0..U+00FF, all Portuguese text) changed straight into
// the result's buffer, byte for byte: UPPER runs once per row in every search. Anything else (and
// the letters whose other case lies outside the range) is left to the general path.
template <bool Upper> bool changeLatinCase(sqlite3_context *ctx, sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const unsigned char *>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (!data)
        return false;
    if (size == 0) {
        sqlite3_result_null(ctx);
        return true;
    }
    auto *out = static_cast<unsigned char *>(sqlite3_malloc(size + 1));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return true;
    }
    for (int i = 0; i < size; ++i) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            if (Upper)
                out[i] = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            else
                out[i] = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
            continue;
        }
        // U+00C0..U+00FF is 0xC3 followed by 0x80..0xBF; the small letters are 0x20 above the capitals,
        // except the signs (U+00D7, U+00F7), sharp s (U+00DF) and y with diaeresis (U+00FF).
        if (c != 0xC3 || i + 1 >= size || data[i + 1] < 0x80 || data[i + 1] > 0xBF) {
            sqlite3_free(out);
            return false;
        }
        const unsigned char low = data[i + 1];
        if (low == 0x9F || (Upper && low == 0xBF)) {
            sqlite3_free(out);
            return false;
        }
        out[i] = c;
        if (Upper)
            out[i + 1] = low >= 0xA0 && low != 0xB7 ? low - 0x20 : low;
        else
            out[i + 1] = low <= 0x9E && low != 0x97 ? low + 0x20 : low;
        ++i;
    }
    out[size] = 0;
    resultTerminatedText(ctx, reinterpret_cast<const char *>(out), size, sqlite3_free);
    return true;
}

template <bool Upper> void changeCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && changeLatinCase<Upper>(ctx, argv[0]))
        return;
    QByteArray text;
    if (!textArgument(ctx, argv[0], text))
        return;
    if (isAscii(text)) // the usual case, without a round trip through UTF-16
        return resultText(ctx, Upper ? text.toUpper() : text.toLower());
    const QString unicode = QString::fromUtf8(text);
    resultText(ctx, (Upper ? unicode.toUpper() : unicode.toLower()).toUtf8());
}

void initcap(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QByteArray text;
    if (!textArgument(ctx, argv[0], text))
        return;
    QString s = QString::fromUtf8(text);
    bool wordStart = true;
    for (QChar &c : s) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = !c.isLetterOrNumber();
    }
    resultText(ctx, s.toUtf8());
}

void resultTooLong(sqlite3_context *ctx)
{
    resultError(ctx, QStringLiteral("ORA-01489: result of string concatenation is too long"));
}

// ora_concat(a, b, ...): Oracle's ||, where a null counts as empty text and numbers read as
// Oracle writes them; an empty result is null; one beyond maxTextBytes is ORA-01489.
void concat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // One allocation for the whole result: this runs for every row of a report.
    qsizetype textBytes = 0;
    int others = 0;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_TEXT)
            textBytes += sqlite3_value_bytes(argv[i]);
        else
            ++others;
    }
    if (textBytes > maxTextBytes)
        return resultTooLong(ctx);
    const qsizetype capacity = textBytes + 32 * others;
    QByteArray out;
    out.reserve(capacity);
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER: {
            // The digits as oracleNumberText gives them, without a temporary array.
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, (long long)sqlite3_value_int64(argv[i]));
            out.append(digits, written.ptr - digits);
            break;
        }
        case SQLITE_FLOAT:
            out += oracleNumberText(sqlite3_value_double(argv[i]));
            break;
        default:
            out.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
        }
    }
    if (out.size() > maxTextBytes) // numbers written out
        return resultTooLong(ctx);
    resultText(ctx, out);
}

// Counts UTF-8 characters and finds byte offsets of character positions.
bool continuesCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

qsizetype characterCount(QByteArrayView text)
{
    qsizetype count = 0;
    for (const char c : text)
        if (!continuesCharacter(c))
            ++count;
    return count;
}

qsizetype byteOffset(QByteArrayView text, qsizetype character)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!continuesCharacter(text[i])) {
            if (count == character)
                return i;
            ++count;
        }
    }
    return text.size();
}

// The most of `text`'s bytes, up to `bytes`, that ends on a character's end.
qsizetype wholeCharacters(QByteArrayView text, qsizetype bytes)
{
    if (text.size() <= bytes)
        return text.size();
    while (bytes > 0 && continuesCharacter(text[bytes]))
        --bytes;
    return bytes;
}

// A position or length as a whole number. Beyond a billion it means the same for any text; the
// clamp keeps the conversion defined for any double.
long long wholeCount(sqlite3_value *v)
{
    return (long long)std::clamp(sqlite3_value_double(v), -1e15, 1e15);
}

// ora_substr(text, position [, length]): position 0 counts as 1, negative counts from the end.
void substr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    QByteArray text;
    if (!textArgument(ctx, argv[0], text))
        return;
    const qsizetype count = characterCount(text);
    long long position = wholeCount(argv[1]);
    if (position == 0)
        position = 1;
    if (position < 0)
        position = count + position + 1;
    if (position < 1 || position > count)
        return sqlite3_result_null(ctx);
    long long length = count - position + 1;
    if (argc > 2) {
        const long long wanted = wholeCount(argv[2]);
        if (wanted < 1)
            return sqlite3_result_null(ctx);
        length = std::min(length, wanted);
    }
    const qsizetype from = byteOffset(text, position - 1);
    const qsizetype to = byteOffset(text, position - 1 + length);
    resultText(ctx, text.mid(from, to - from));
}

// ora_instr(text, sought [, position [, occurrence]]): the character position of the
// occurrence-th match counted from `position`; a negative position counts from the end and searches
// backwards. Matches may overlap, as in Oracle.
void instr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    QByteArray text, sought;
    if (!textArgument(ctx, argv[0], text) || !textArgument(ctx, argv[1], sought))
        return;
    const long long position = argc > 2 ? wholeCount(argv[2]) : 1;
    const long long occurrence = argc > 3 ? wholeCount(argv[3]) : 1;
    if (occurrence < 1)
        return resultError(ctx,
            QStringLiteral("ORA-01428: argument '%1' is out of range").arg(QString::fromUtf8(textOf(argv[3]))));
    const qsizetype count = characterCount(text);
    if (sought.isEmpty() || position == 0 || position > count || -position > count)
        return sqlite3_result_int64(ctx, 0);
    qsizetype at = -1;
    if (position > 0) {
        qsizetype from = byteOffset(text, position - 1);
        for (long long n = 0; n < occurrence; ++n) {
            at = text.indexOf(sought, from);
            if (at < 0)
                return sqlite3_result_int64(ctx, 0);
            from = at + 1;
        }
    } else {
        qsizetype from = byteOffset(text, count + position); // the match starts there at the latest
        for (long long n = 0; n < occurrence; ++n) {
            at = from < 0 ? -1 : text.lastIndexOf(sought, from);
            if (at < 0)
                return sqlite3_result_int64(ctx, 0);
            from = at - 1;
        }
    }
    sqlite3_result_int64(ctx, characterCount(QByteArrayView(text).first(at)) + 1);
}

// The columns a character takes on a display: two for East Asian wide and full-width ones, none for
// combining marks, as the C library's wcwidth has it in its UTF-8 locale.
int displayWidth(char32_t c)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (!utf8)
        return 1;
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(wchar_t(c));
    uselocale(previous);
    return width < 0 ? 1 : width;
}

// LPAD/RPAD by display width: `text` cut to `width` columns, or filled up to them with `filler`.
// A wide character that would cross the width is left out, so the result may fall one short.
// Text wider than `width` gives the part that fits, as Oracle documents.
QByteArray paddedByWidth(const QByteArray &text, const QByteArray &filler, qsizetype width, bool left)
{
    const QList<uint> characters = QString::fromUtf8(text).toUcs4();
    const QList<uint> fill = QString::fromUtf8(filler).toUcs4();
    QList<uint> kept;
    qsizetype used = 0;
    for (const uint c : characters) {
        const int w = displayWidth(c);
        if (used + w > width)
            // Longer than the width: the part that fits, unpadded.
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size()).toUtf8();
        kept << c;
        used += w;
    }
    qsizetype fillWidth = 0; // a filler of combining marks alone never fills anything
    for (const uint c : fill)
        fillWidth += displayWidth(c);
    QList<uint> padding;
    for (qsizetype i = 0; used < width && fillWidth > 0; i = (i + 1) % fill.size()) {
        const int w = displayWidth(fill[i]);
        if (used + w > width)
            break;
        padding << fill[i];
        used += w;
    }
    const QList<uint> all = left ? padding + kept : kept + padding;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(all.constData()), all.size()).toUtf8();
}

// ora_lpad / ora_rpad(text, width [, filler]): `width` display columns; Oracle cuts a result beyond
// maxTextBytes short, without an error. Empty text or filler is null, and so is the result.
template <bool Left> void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    QByteArray text;
    QByteArray filler(1, ' ');
    if (!textArgument(ctx, argv[0], text) || (argc > 2 && !textArgument(ctx, argv[2], filler)))
        return;
    const double wanted = sqlite3_value_double(argv[1]);
    if (text.isEmpty() || filler.isEmpty() || !(wanted >= 1))
        return sqlite3_result_null(ctx);
    // A character takes a byte at least: no wider result survives the cut.
    const qsizetype width = wanted < double(maxTextBytes) ? qsizetype(wanted) : maxTextBytes;
    QByteArray out;
    if (isAscii(text) && isAscii(filler)) {
        // Every character one byte and one column wide.
        if (text.size() >= width) {
            out = text.left(width);
        } else {
            QByteArray padding;
            padding.reserve(width - text.size());
            while (padding.size() < width - text.size())
                padding += filler;
            padding.truncate(width - text.size());
            out = Left ? padding + text : text + padding;
        }
    } else {
        out = paddedByWidth(text, filler, width, Left);
    }
    out.truncate(wholeCharacters(out, maxTextBytes));
    resultText(ctx, out);
}

// REPLACE. The translation calls SQLite's replace() with Oracle's nulls already turned into
// empty text; this takes its place with the same results, failing with ORA-01489 where a
// result would grow beyond maxTextBytes.
void replace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QByteArray pattern = textOf(argv[1]);
    if (pattern.isEmpty())
        return sqlite3_result_value(ctx, argv[0]);
    if (isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const QByteArray text = textOf(argv[0]);
    const QByteArray replacement = textOf(argv[2]);
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, from)) {
        out.append(text.constData() + from, at - from).append(replacement);
        from = at + pattern.size();
        if (out.size() > maxTextBytes)
            return resultTooLong(ctx);
    }
    out.append(text.constData() + from, text.size() - from);
    if (out.size() > maxTextBytes)
        return resultTooLong(ctx);
    resultTerminatedText(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

bool looksLikeDateModel(const QByteArray &model)
{
    const QByteArray upper = model.toUpper();
    for (const char *element : {"DD", "MM", "YY", "RR", "HH", "MI", "SS", "MON", "DY"})
        if (upper.contains(element))
            return true;
    return false;
}

// ora_to_char(value [, model]): TO_CHAR where the translator could not tell the value's type.
void toCharAny(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const bool hasModel = argc > 1 && !isNull(argv[1]);
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_TEXT) {
        DateParts date;
        const QByteArray text = textOf(argv[0]);
        const bool isDate = parseIsoDate(text.constData(), int(text.size()), date);
        if (isDate || (hasModel && looksLikeDateModel(textOf(argv[1])))) {
            if (!isDate && !dateArgument(ctx, argv[0], date))
                return;
            const DateFormat *format = hasModel ? cachedFormat<DateFormat>(ctx, 1, argv[1]) : &sessionDateFormat(ctx);
            if (format)
                resultText(ctx, format->format(date, sessionDateLanguage(ctx)));
            return;
        }
        if (!hasModel)
            return resultText(ctx, text);
    }
    double number = 0;
    if (type == SQLITE_TEXT) {
        const std::optional<double> read = numberOf(argv[0]);
        if (!read)
            return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        number = *read;
    } else {
        number = sqlite3_value_double(argv[0]);
    }
    if (!hasModel) {
        QByteArray text;
        textArgument(ctx, argv[0], text);
        return resultText(ctx, text);
    }
    const NumberFormat *format = cachedFormat<NumberFormat>(ctx, 1, argv[1]);
    if (!format)
        return;
    if (type == SQLITE_INTEGER)
        return resultText(ctx, format->format((long long)sqlite3_value_int64(argv[0]), sessionNumericCharacters(ctx)));
    resultText(ctx, format->format(number, sessionNumericCharacters(ctx)));
}
} // namespace

void registerTextFunctions(sqlite3 *db, OracleSession *s)
{
    struct Entry
    {
        const char *name;
        int argc;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    static const Entry entries[] = {
        {"ora_upper", 1, changeCase<true>},
        {"ora_lower", 1, changeCase<false>},
        {"ora_initcap", 1, initcap},
        {"ora_concat", -1, concat},
        {"ora_instr", 3, instr},
        {"ora_instr", 4, instr},
        {"ora_substr", 2, substr},
        {"ora_substr", 3, substr},
        {"ora_lpad", 2, pad<true>},
        {"ora_lpad", 3, pad<true>},
        {"ora_rpad", 2, pad<false>},
        {"ora_rpad", 3, pad<false>},
        {"ora_to_char", 1, toCharAny},
        {"ora_to_char", 2, toCharAny},
    };
    for (const Entry &e : entries)
        sqlite3_create_function_v2(
            db, e.name, e.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, e.fn, nullptr, nullptr, nullptr);
    // Innocuous like the built-in it replaces, so schema objects may still call it.
    sqlite3_create_function_v2(db, "replace", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
        replace, nullptr, nullptr, nullptr);
}

} // namespace db::sqlite::oracle::support
