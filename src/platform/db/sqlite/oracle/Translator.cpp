#include "Translator.h"

#include "OraError.h"
#include "Parser.h"
#include "Tokenizer.h"
#include "Writer.h"

#include <QHash>
#include <mutex>

namespace db::sqlite::oracle {

struct Translator::Cache
{
    ColumnTypeLookup columnType;
    TableColumnsLookup tableColumns;
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const Translation>> entries;
};

namespace {
// Search dialogs make a new text for every search: keep the cache from growing without end.
constexpr qsizetype maxCachedStatements = 2000;

// True when the written SQLite text says token for token what the Oracle text said, so the
// statement can go to SQLite exactly as the caller wrote it.
bool sameTokens(const std::vector<Token> &original, const QString &written)
{
    std::vector<Token> rewritten;
    try {
        rewritten = tokenize(written);
    } catch (const DatabaseError &) {
        return false;
    }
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

Translator::Translator(ColumnTypeLookup columnType, TableColumnsLookup tableColumns)
    : m_cache(std::make_unique<Cache>())
{
    m_cache->columnType = std::move(columnType);
    m_cache->tableColumns = std::move(tableColumns);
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
    if (isSqliteOnlyStatement(tokens)) {
        translation->statements.push_back(oracleSql);
    } else {
        Parser parser(oracleSql, tokens);
        const ParsedStatement statement = parser.parseStatement();
        // A role's password must not stay in memory longer than the statement runs.
        cacheable = statement.kind != ParsedStatement::Kind::SetRole;
        Writer writer(oracleSql, parser.tokens(), m_cache->columnType, m_cache->tableColumns);
        std::vector<TypedColumn> columns;
        bool complete = true;
        translation->statements = writer.statement(statement, &columns, &complete);
        if (statement.kind == ParsedStatement::Kind::Select) {
            // Past a * whose columns are unknown, positions are unknown: hint only before it.
            size_t hinted = columns.size();
            if (!complete)
                hinted = std::min(hinted, writer.lastKnownPrefix());
            for (size_t i = 0; i < hinted; ++i)
                translation->columns.push_back(ColumnHint{columns[i].name, columns[i].type});
        }
        if ((statement.kind == ParsedStatement::Kind::Select || statement.kind == ParsedStatement::Kind::Delete
                || statement.kind == ParsedStatement::Kind::Update || statement.kind == ParsedStatement::Kind::Insert)
            && translation->statements.size() == 1 && sameTokens(tokens, translation->statements.front()))
            translation->statements.front() = oracleSql;
    }
    if (cacheable) {
        if (m_cache->entries.size() >= maxCachedStatements)
            m_cache->entries.clear();
        m_cache->entries.insert(oracleSql, translation);
    }
    return translation;
}

} // namespace db::sqlite::oracle
