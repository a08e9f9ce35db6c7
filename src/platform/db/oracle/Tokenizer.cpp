/*
 * Cuts SQL text into tokens in one pass from left to right, raising an ORA error on text it cannot
 * read. Each token carries its kind, its text and the offsets of its start and of the character
 * after its end, so callers can get back to the source. Comments are kept as tokens, and an End
 * token closes the list. Those offsets also let withPlainBlanks normalise the blanks between
 * tokens without touching what is inside them.
 */
#include "Tokenizer.h"

#include "OraError.h"

namespace db::oracle {

// Ignores case, but matches unquoted words only: a quoted "select" is a name and never a keyword.
bool Token::isWord(const char *upperWord) const
{
    return kind == Kind::Word && text.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char *symbol) const
{
    return kind == Kind::Symbol && text == QLatin1String(symbol);
}

namespace {
// $ and # may continue a word but not start one: v$x is a single word, while a leading $ is
// refused with ORA-00911.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// SQLite reads '#' after a bind name as the start of another one.
bool isBindChar(QChar c)
{
    return isWordChar(c) && c != QLatin1Char('#');
}

// Numbers are ASCII digits only: SQLite reads any other digit as part of a name.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Narrower than isBlank, which accepts any Unicode space; withPlainBlanks closes that difference.
bool isSqliteBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}
} // namespace

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Replaces other blanks, such as a no-break space, with plain spaces, but only in the gaps between
// tokens, so string literals keep theirs. The tokens must belong to this sql and still include the
// comments, since a comment left out would count as a gap and be overwritten with spaces.
// Replacement is one for one, so token offsets stay valid.
QString withPlainBlanks(const QString &sql, const std::vector<Token> &tokens)
{
    QString out = sql;
    qsizetype gapStart = 0;
    auto plain = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < out.size(); ++i)
            if (!isSqliteBlank(out[i]))
                out[i] = QLatin1Char(' ');
    };
    for (const Token &t : tokens) {
        plain(gapStart, t.pos);
        gapStart = t.end;
    }
    plain(gapStart, out.size());
    return out;
}

std::vector<Token> tokenize(const QString &sql)
{
    // SQLite ends a statement at a NUL, wherever it stands.
    if (sql.contains(QChar(0)))
        raiseOra(911, QStringLiteral("invalid character"));
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Takes the token's end from i, so i has to be moved past the token before each call.
    auto push = [&](Token::Kind kind, QString text, qsizetype pos) {
        tokens.push_back(Token{kind, std::move(text), int(pos), int(i)});
    };
    while (i < n) {
        const QChar c = sql[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            push(Token::Kind::Comment, sql.mid(start, i - start), start);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                raiseOra(1742, QStringLiteral("comment not terminated properly"));
            i = end + 2;
            push(Token::Kind::Comment, sql.mid(start, i - start), start);
            continue;
        }
        // The text is stored without its quotes and with doubled ones reduced, while the offsets
        // cover the source: 'it''s' has a text of 4 characters and a span of 7.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) { // doubled quote stands for itself
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += sql[i++];
            }
            if (!closed) {
                if (c == QLatin1Char('\''))
                    raiseOra(1756, QStringLiteral("quoted string not properly terminated"));
                raiseOra(1740, QStringLiteral("missing double quote in identifier"));
            }
            if (c == QLatin1Char('"') && text.isEmpty())
                raiseOra(1741, QStringLiteral("illegal zero-length identifier"));
            push(c == QLatin1Char('\'') ? Token::Kind::String : Token::Kind::QuotedIdent, text, start);
            continue;
        }
        // The bind's text leaves out the colon. A colon followed by = fails this test and becomes
        // the := symbol further down.
        if (c == QLatin1Char(':') && i + 1 < n && isBindChar(sql[i + 1])) {
            ++i;
            while (i < n && isBindChar(sql[i]))
                ++i;
            push(Token::Kind::Bind, sql.mid(start + 1, i - start - 1), start);
            continue;
        }
        if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(sql[i + 1]))) {
            while (i < n && isDigit(sql[i]))
                ++i;
            // A dot followed by another dot is left alone, so 1..5 gives 1, the range symbol and
            // 5.
            if (i < n && sql[i] == QLatin1Char('.') && !(i + 1 < n && sql[i + 1] == QLatin1Char('.'))) {
                ++i;
                while (i < n && isDigit(sql[i]))
                    ++i;
            }
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')))
                    ++j;
                // An exponent counts only if a digit follows: 1e5 is one number, but 1em is the
                // number 1 and the word em.
                if (j < n && isDigit(sql[j])) {
                    i = j;
                    while (i < n && isDigit(sql[i]))
                        ++i;
                }
            }
            push(Token::Kind::Number, sql.mid(start, i - start), start);
            continue;
        }
        if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(Token::Kind::Word, sql.mid(start, i - start), start);
            continue;
        }
        // Pairs are tried before single characters, otherwise <= would split into < and =.
        static const char *const twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", ".."};
        bool matched = false;
        if (i + 1 < n) {
            const QString pair = sql.mid(i, 2);
            for (const char *op : twoChar) {
                if (pair == QLatin1String(op)) {
                    i += 2;
                    push(Token::Kind::Symbol, pair, start);
                    matched = true;
                    break;
                }
            }
        }
        if (matched)
            continue;
        if (QStringLiteral("(),.;+-*/=<>%@").contains(c)) {
            ++i;
            push(Token::Kind::Symbol, QString(c), start);
            continue;
        }
        raiseOra(911, QStringLiteral("invalid character"));
    }
    // Present even for empty input, so a reader can stop on the kind End.
    tokens.push_back(Token{Token::Kind::End, QString(), int(n), int(n)});
    return tokens;
}

} // namespace db::oracle
