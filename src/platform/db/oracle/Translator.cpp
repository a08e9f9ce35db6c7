#include "Translator.h"

#include "OraError.h"
#include "Parser.h"
#include "Tokenizer.h"
#include "Writer.h"

#include <QHash>
#include <mutex>

namespace db::oracle {

struct Translator::Cache
{
    Target target = Target::Sqlite;
    Dictionary dictionary;
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const Translation>> entries;
};

namespace {
[[noreturn]] void raiseInternal(const char *what)
{
    raiseOra(600, QStringLiteral("internal error code, arguments: [translator], [%1]").arg(QLatin1String(what)));
}

// The written text is read back as the target will read it: text the translator wrote always tokenizes,
// and never holds a line comment, which could only come from two tokens run together ("- -1"
// written "--1") and would hide the rest of the line.
std::vector<Token> readBack(const QString &written)
{
    std::vector<Token> tokens;
    try {
        tokens = tokenize(written);
    } catch (const DatabaseError &) {
        raiseInternal("written text does not tokenize");
    }
    for (const Token &t : tokens)
        if (t.kind == Token::Kind::Comment && t.text.startsWith(QLatin1String("--")))
            raiseInternal("line comment in written text");
    return tokens;
}

bool isPlainAscii(const QString &text, bool firstMayBeDigit)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!letter && !(digit && (i > 0 || firstMayBeDigit)))
            return false;
    }
    return true;
}

// True when the target surely reads the caller's text token for token as this tokenizer did: names
// and bind names plain ASCII, and no name, number or bind run into the token after it (SQLite
// reads x'41' as a blob, 1and as one bad token, :a(...) as one bind name up to the parenthesis).
bool readsAlike(const std::vector<Token> &tokens)
{
    const Token *previous = nullptr;
    for (const Token &t : tokens) {
        if (t.kind == Token::Kind::Comment || t.kind == Token::Kind::End)
            continue;
        if (t.kind == Token::Kind::Word && !isPlainAscii(t.text, false))
            return false;
        if (t.kind == Token::Kind::Bind && !isPlainAscii(t.text, true))
            return false;
        if (previous && previous->end == t.pos
            && (previous->kind == Token::Kind::Word || previous->kind == Token::Kind::Number
                || previous->kind == Token::Kind::Bind)
            && (t.kind != Token::Kind::Symbol || (previous->kind == Token::Kind::Bind && t.isSymbol("("))))
            return false;
        previous = &t;
    }
    return true;
}

// True when the written text says token for token what the Oracle text said, so the statement
// can go to the target as the caller wrote it.
bool sameTokens(const std::vector<Token> &original, const std::vector<Token> &rewritten)
{
    auto next = [](const std::vector<Token> &tokens, size_t &i) -> const Token & {
        while (tokens[i].kind == Token::Kind::Comment)
            ++i;
        return tokens[i];
    };
    size_t i = 0, j = 0;
    for (;;) {
        const Token &a = next(original, i);
        const Token &b = next(rewritten, j);
        if (a.kind != b.kind)
            return false;
        if (a.kind == Token::Kind::End)
            return true;
        const Qt::CaseSensitivity cs = a.kind == Token::Kind::Word ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (a.text.compare(b.text, cs) != 0)
            return false;
        ++i;
        ++j;
    }
}
} // namespace

Translator::Translator(Target target, Dictionary dictionary) : m_cache(std::make_unique<Cache>())
{
    m_cache->target = target;
    m_cache->dictionary = std::move(dictionary);
}

Translator::~Translator() = default;

void Translator::clearCache()
{
    std::lock_guard lock(m_cache->mutex);
    m_cache->entries.clear();
}

std::shared_ptr<const Translation> Translator::translate(const QString &oracleSql)
{
    std::lock_guard lock(m_cache->mutex);
    if (auto it = m_cache->entries.constFind(oracleSql); it != m_cache->entries.constEnd())
        return *it;

    auto translation = std::make_shared<Translation>();
    std::vector<Token> tokens = tokenize(oracleSql);
    bool cacheable = true;
    if (isTargetOnlyStatement(tokens)) {
        translation->statements.push_back(withPlainBlanks(oracleSql, tokens));
        translation->untranslated = true;
    } else {
        Parser parser(oracleSql, tokens);
        const ParsedStatement statement = parser.parseStatement();
        // A role's password must not stay in memory longer than the statement runs.
        cacheable = statement.kind != ParsedStatement::Kind::SetRole;
        const std::unique_ptr<Writer> writer
            = makeWriter(m_cache->target, oracleSql, parser.tokens(), m_cache->dictionary);
        std::vector<TypedColumn> columns;
        bool complete = true;
        translation->statements = writer->statement(statement, &columns, &complete);
        std::vector<Token> written;
        for (const QString &sql : translation->statements)
            written = readBack(sql);
        if (statement.kind == ParsedStatement::Kind::Select) {
            // Past a * whose columns are unknown, positions are unknown: hint only before it.
            size_t hinted = columns.size();
            if (!complete)
                hinted = std::min(hinted, writer->lastKnownPrefix());
            for (size_t i = 0; i < hinted; ++i)
                translation->columns.push_back(ColumnHint{columns[i].name, columns[i].type});
        }
        if ((statement.kind == ParsedStatement::Kind::Select || statement.kind == ParsedStatement::Kind::Delete
                || statement.kind == ParsedStatement::Kind::Update || statement.kind == ParsedStatement::Kind::Insert)
            && translation->statements.size() == 1 && readsAlike(tokens) && sameTokens(tokens, written))
            translation->statements.front() = withPlainBlanks(oracleSql, tokens);
    }
    if (cacheable) {
        if (m_cache->entries.size() >= cacheLimit)
            m_cache->entries.clear();
        m_cache->entries.insert(oracleSql, translation);
    }
    return translation;
}

} // namespace db::oracle
