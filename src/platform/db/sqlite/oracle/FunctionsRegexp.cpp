#include "FunctionSupport.h"

#include <QRegularExpression>
#include <cmath>
#include <memory>

// REGEXP_LIKE, REGEXP_SUBSTR, REGEXP_INSTR, REGEXP_REPLACE and REGEXP_COUNT on Qt's regular
// expressions (PCRE2). Oracle's POSIX classes ([[:alpha:]], [[:digit:]], ...) and its Perl
// extensions (\d, \w, \s, lazy quantifiers) mean the same there; the classes take Unicode letters.
namespace db::sqlite::oracle::support {

namespace {
// A pattern compiled with a match parameter; kept per statement as SQLite's auxiliary data.
struct CompiledPattern
{
    QString pattern;
    QString parameter;
    QRegularExpression expression;
};

// Oracle's error for a pattern PCRE2 refuses, chosen by what PCRE2 says is wrong.
QString patternError(const QRegularExpression &re)
{
    const QString why = re.errorString();
    auto has = [&](const char *text) { return why.contains(QLatin1String(text), Qt::CaseInsensitive); };
    if (has("missing terminating ]"))
        return QStringLiteral("ORA-12726: unmatched bracket in regular expression");
    if (has("parenthes") || has("missing closing") || has("unmatched closing"))
        return QStringLiteral("ORA-12725: unmatched parentheses in regular expression");
    if (has("non-existent subpattern") || has("reference"))
        return QStringLiteral("ORA-12727: invalid back reference in regular expression");
    if (has("range out of order"))
        return QStringLiteral("ORA-12728: invalid range in regular expression");
    if (has("POSIX") || has("class"))
        return QStringLiteral("ORA-12729: invalid character class in regular expression");
    if (has("{}") || has("quantifier"))
        return QStringLiteral("ORA-12732: invalid interval value in regular expression");
    return QStringLiteral("ORA-01760: illegal argument for function");
}

// The options of a match parameter: i and c set the case (the last one counts), n lets . match a
// line break, m makes ^ and $ match at every line, x ignores blanks in the pattern.
bool optionsOf(const QString &parameter, QRegularExpression::PatternOptions &options)
{
    options = QRegularExpression::UseUnicodePropertiesOption;
    for (const QChar c : parameter) {
        switch (c.unicode()) {
        case 'i':
            options |= QRegularExpression::CaseInsensitiveOption;
            break;
        case 'c':
            options &= ~QRegularExpression::PatternOptions(QRegularExpression::CaseInsensitiveOption);
            break;
        case 'n':
            options |= QRegularExpression::DotMatchesEverythingOption;
            break;
        case 'm':
            options |= QRegularExpression::MultilineOption;
            break;
        case 'x':
            options |= QRegularExpression::ExtendedPatternSyntaxOption;
            break;
        default:
            return false;
        }
    }
    return true;
}

// The pattern argument compiled with the match parameter (null: none); null when failed, with
// the error set.
const QRegularExpression *patternOf(sqlite3_context *ctx, int argument, sqlite3_value *pattern, sqlite3_value *parameter)
{
    const QString text = stringOf(pattern);
    const QString flags = parameter ? stringOf(parameter) : QString();
    auto *cached = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, argument));
    if (cached && cached->pattern == text && cached->parameter == flags)
        return &cached->expression;
    QRegularExpression::PatternOptions options;
    if (!optionsOf(flags, options)) {
        resultError(ctx, QStringLiteral("ORA-01760: illegal argument for function"));
        return nullptr;
    }
    auto *compiled = new CompiledPattern{text, flags, QRegularExpression(text, options)};
    if (!compiled->expression.isValid()) {
        resultError(ctx, patternError(compiled->expression));
        delete compiled;
        return nullptr;
    }
    compiled->expression.optimize();
    sqlite3_set_auxdata(ctx, argument, compiled, [](void *p) { delete static_cast<CompiledPattern *>(p); });
    if (auto *kept = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, argument)))
        return &kept->expression;
    // Not kept (a pattern that changes per row): keep the last one here instead.
    thread_local std::unique_ptr<CompiledPattern> last;
    last = std::make_unique<CompiledPattern>(CompiledPattern{text, flags, QRegularExpression(text, options)});
    return &last->expression;
}

// Character positions (1-based, as Oracle counts) and UTF-16 indexes of a QString.
qsizetype indexOfCharacter(const QString &s, long long position)
{
    qsizetype index = 0;
    for (long long n = 1; n < position && index < s.size(); ++n)
        index += s[index].isHighSurrogate() && index + 1 < s.size() ? 2 : 1;
    return index;
}

long long characterAt(const QString &s, qsizetype index)
{
    long long position = 1;
    for (qsizetype i = 0; i < index; ++i)
        if (!s[i].isLowSurrogate())
            ++position;
    return position;
}

// A positive whole-number argument (position, occurrence); false with ORA-01428 otherwise.
bool countArgument(sqlite3_context *ctx, sqlite3_value *v, long long minimum, long long &out)
{
    const double value = std::trunc(sqlite3_value_double(v));
    if (!(value >= double(minimum))) {
        resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(stringOf(v)));
        return false;
    }
    out = value > 1e15 ? (long long)1e15 : (long long)value;
    return true;
}

// The occurrence-th match in `text` from character `position`; invalid when there is none.
QRegularExpressionMatch nthMatch(const QRegularExpression &re, const QString &text, long long position, long long occurrence)
{
    if (position > 1 && position > characterAt(text, text.size()) - 1)
        return {}; // beyond the last character
    QRegularExpressionMatchIterator it = re.globalMatch(text, indexOfCharacter(text, position));
    QRegularExpressionMatch match;
    for (long long n = 0; n < occurrence; ++n) {
        if (!it.hasNext())
            return {};
        match = it.next();
    }
    return match;
}

// The source text of argument 0; false (result set) when it is null or unreadable.
bool sourceText(sqlite3_context *ctx, sqlite3_value *v, QString &out)
{
    QByteArray utf8;
    if (!textArgument(ctx, v, utf8))
        return false;
    out = QString::fromUtf8(utf8);
    return true;
}

// REGEXP_LIKE(source, pattern [, match parameter]): 1 or 0, a condition.
void regexpLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QRegularExpression *re = patternOf(ctx, 1, argv[1], argc > 2 && !isNull(argv[2]) ? argv[2] : nullptr);
    QString text;
    if (!re || !sourceText(ctx, argv[0], text))
        return;
    sqlite3_result_int(ctx, re->match(text).hasMatch() ? 1 : 0);
}

// REGEXP_SUBSTR(source, pattern [, position [, occurrence [, match parameter [, subexpression]]]]).
void regexpSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A null match parameter is the default one; any other null argument gives null.
    for (int i = 0; i < argc; ++i)
        if (i != 4 && isNull(argv[i]))
            return sqlite3_result_null(ctx);
    long long position = 1, occurrence = 1, group = 0;
    if ((argc > 2 && !countArgument(ctx, argv[2], 1, position)) || (argc > 3 && !countArgument(ctx, argv[3], 1, occurrence))
        || (argc > 5 && !countArgument(ctx, argv[5], 0, group)))
        return;
    const QRegularExpression *re = patternOf(ctx, 1, argv[1], argc > 4 && !isNull(argv[4]) ? argv[4] : nullptr);
    QString text;
    if (!re || !sourceText(ctx, argv[0], text))
        return;
    if (group > re->captureCount())
        return sqlite3_result_null(ctx);
    const QRegularExpressionMatch match = nthMatch(*re, text, position, occurrence);
    if (!match.hasMatch())
        return sqlite3_result_null(ctx);
    resultText(ctx, match.captured(int(group)));
}

// REGEXP_INSTR(source, pattern [, position [, occurrence [, return option [, match parameter
// [, subexpression]]]]]): where the match starts, or (return option 1) the position after it.
void regexpInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (i != 5 && isNull(argv[i]))
            return sqlite3_result_null(ctx);
    long long position = 1, occurrence = 1, after = 0, group = 0;
    if ((argc > 2 && !countArgument(ctx, argv[2], 1, position)) || (argc > 3 && !countArgument(ctx, argv[3], 1, occurrence))
        || (argc > 4 && !countArgument(ctx, argv[4], 0, after)) || (argc > 6 && !countArgument(ctx, argv[6], 0, group)))
        return;
    const QRegularExpression *re = patternOf(ctx, 1, argv[1], argc > 5 && !isNull(argv[5]) ? argv[5] : nullptr);
    QString text;
    if (!re || !sourceText(ctx, argv[0], text))
        return;
    if (group > re->captureCount())
        return sqlite3_result_int(ctx, 0);
    const QRegularExpressionMatch match = nthMatch(*re, text, position, occurrence);
    if (!match.hasMatch() || match.capturedStart(int(group)) < 0)
        return sqlite3_result_int(ctx, 0);
    const qsizetype at = after > 0 ? match.capturedEnd(int(group)) : match.capturedStart(int(group));
    sqlite3_result_int64(ctx, characterAt(text, at));
}

// The replacement with \1 to \9 standing for the match's groups and \\ for a backslash.
QString expanded(const QString &replacement, const QRegularExpressionMatch &match)
{
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c == QLatin1Char('\\') && i + 1 < replacement.size()) {
            const QChar n = replacement[i + 1];
            if (n >= QLatin1Char('1') && n <= QLatin1Char('9')) {
                out += match.captured(n.digitValue());
                ++i;
                continue;
            }
            if (n == QLatin1Char('\\')) {
                out += n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// REGEXP_REPLACE(source, pattern [, replacement [, position [, occurrence [, match parameter]]]]):
// occurrence 0 replaces every match. A null pattern leaves the source as it is.
void regexpReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (isNull(argv[1]))
        return sqlite3_result_value(ctx, argv[0]);
    if ((argc > 3 && isNull(argv[3])) || (argc > 4 && isNull(argv[4])))
        return sqlite3_result_null(ctx);
    long long position = 1, occurrence = 0;
    if ((argc > 3 && !countArgument(ctx, argv[3], 1, position)) || (argc > 4 && !countArgument(ctx, argv[4], 0, occurrence)))
        return;
    const QRegularExpression *re = patternOf(ctx, 1, argv[1], argc > 5 && !isNull(argv[5]) ? argv[5] : nullptr);
    QString text;
    if (!re || !sourceText(ctx, argv[0], text))
        return;
    const QString replacement = argc > 2 ? stringOf(argv[2]) : QString();
    const qsizetype from = indexOfCharacter(text, position);
    QString out = text.left(from);
    qsizetype done = from;
    long long n = 0;
    QRegularExpressionMatchIterator it = re->globalMatch(text, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        ++n;
        if (occurrence != 0 && n != occurrence)
            continue;
        out += QStringView(text).sliced(done, match.capturedStart() - done);
        out += expanded(replacement, match);
        done = match.capturedEnd();
        if (occurrence != 0)
            break;
        if (out.size() > maxTextBytes * 4)
            break;
    }
    out += QStringView(text).sliced(done);
    const QByteArray utf8 = out.toUtf8();
    if (utf8.size() > maxTextBytes)
        return resultError(ctx, QStringLiteral("ORA-01489: result of string concatenation is too long"));
    resultText(ctx, utf8);
}

// REGEXP_COUNT(source, pattern [, position [, match parameter]]).
void regexpCount(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    long long position = 1;
    if (argc > 2 && !countArgument(ctx, argv[2], 1, position))
        return;
    const QRegularExpression *re = patternOf(ctx, 1, argv[1], argc > 3 && !isNull(argv[3]) ? argv[3] : nullptr);
    QString text;
    if (!re || !sourceText(ctx, argv[0], text))
        return;
    long long count = 0;
    const qsizetype from = indexOfCharacter(text, position);
    for (QRegularExpressionMatchIterator it = re->globalMatch(text, from); it.hasNext(); it.next())
        ++count;
    sqlite3_result_int64(ctx, count);
}
} // namespace

void registerRegexpFunctions(sqlite3 *db, OracleSession *s)
{
    struct Entry
    {
        const char *name;
        int minArgs, maxArgs;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    static const Entry entries[] = {
        {"ora_regexp_like", 2, 3, regexpLike},
        {"ora_regexp_substr", 2, 6, regexpSubstr},
        {"ora_regexp_instr", 2, 7, regexpInstr},
        {"ora_regexp_replace", 2, 6, regexpReplace},
        {"ora_regexp_count", 2, 4, regexpCount},
    };
    for (const Entry &e : entries)
        for (int argc = e.minArgs; argc <= e.maxArgs; ++argc)
            sqlite3_create_function_v2(
                db, e.name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, e.fn, nullptr, nullptr, nullptr);
}

} // namespace db::sqlite::oracle::support
