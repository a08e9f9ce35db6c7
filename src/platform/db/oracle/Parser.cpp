/*
 * Turns the tokens of one Oracle statement into a ParsedStatement by recursive descent. The
 * constructor sets comments aside, and the parse methods then move m_pos forward through peek(),
 * next() and the accept and expect helpers. parseStatement() picks a method by the first word;
 * queries run from parseCompoundSelect() through parseCore() and parseFrom() to parseTableRef(),
 * which comes back to parseCompoundSelect() for a derived table. Nesting limits the recursion
 * during parsing, and the stored heights limit the finished tree. Input that does not fit raises
 * an ORA error, so a method that returns has consumed its whole construct.
 */
#include "Parser.h"

#include "OraError.h"
#include "ParserSupport.h"

#include <algorithm>

namespace db::oracle {

using parsing::isReserved;
using parsing::make;

// Works on the raw token list, where comments are still present, and an empty or comment-only text
// counts as true. parseStatement() has no branch for the words listed here and would answer
// ORA-00900, so a caller that wants such statements accepted has to ask here first.
bool isTargetOnlyStatement(const std::vector<Token> &tokens)
{
    // The first real token decides; a leading comment does not count.
    size_t i = 0;
    while (i < tokens.size() && tokens[i].kind == Token::Kind::Comment)
        ++i;
    if (i >= tokens.size())
        return true;
    const Token &first = tokens[i];
    static const char *const words[] = {"CREATE", "DROP", "PRAGMA", "ATTACH", "DETACH", "VACUUM", "ANALYZE", "REINDEX",
        "SAVEPOINT", "RELEASE", "COMMIT", "ROLLBACK", "EXPLAIN", "REPLACE", "ALTER"};
    for (const char *w : words)
        if (first.isWord(w))
            return true;
    // parseInsert() demands INTO right after INSERT, so SQLite's INSERT OR REPLACE and its
    // relatives cannot go through it.
    if (first.isWord("INSERT") && i + 1 < tokens.size() && tokens[i + 1].isWord("OR"))
        return true;
    if (first.isWord("BEGIN") || first.isWord("END")) {
        // SQLite's transaction statements, not an anonymous block.
        size_t j = i + 1;
        while (j < tokens.size() && tokens[j].kind == Token::Kind::Comment)
            ++j;
        const Token &second = tokens[j];
        // `BEGIN;` and `BEGIN IMMEDIATE` match here. `BEGIN NULL; END;` does not, since NULL is
        // not in the list, and is left for parseBlock().
        return second.kind == Token::Kind::End || second.isSymbol(";") || second.isWord("TRANSACTION")
            || second.isWord("DEFERRED") || second.isWord("IMMEDIATE") || second.isWord("EXCLUSIVE");
    }
    return false;
}

void raiseTooDeep()
{
    raiseUnsupported(QStringLiteral("nesting deeper than %1 levels").arg(maxNestingDepth));
}

Parser::Nesting::Nesting(Parser &parser) : m_parser(parser)
{
    if (++m_parser.m_depth > maxNestingDepth) {
        // The destructor does not run for an object whose constructor throws, so the count has to
        // be taken back here before raising.
        --m_parser.m_depth;
        raiseTooDeep();
    }
}

void Parser::checkHeight(int height)
{
    if (height > maxNestingDepth)
        raiseTooDeep();
}

// One more than the tallest expression or derived table directly inside the query: with
// expressions of height 2 and a derived table of height 4 the result is 5, and with neither it is
// 1. The stored heights are used, so nothing below the first level is walked again and the parts
// must have theirs set already.
int Parser::heightOf(const CompoundSelect &q)
{
    int below = 0;
    auto see = [&](const ExprPtr &e) {
        if (e)
            below = std::max(below, e->height);
    };
    for (const SelectCore &core : q.cores) {
        for (const SelectItem &item : core.items)
            see(item.expr);
        for (const TableRef &ref : core.from) {
            if (ref.derived)
                below = std::max(below, ref.derived->height);
            see(ref.on);
        }
        see(core.where);
        for (const ExprPtr &g : core.groupBy)
            see(g);
        see(core.having);
    }
    for (const OrderItem &item : q.orderBy)
        see(item.expr);
    see(q.limit);
    see(q.offset);
    return below + 1;
}

Parser::Parser(const QString &sql, std::vector<Token> tokens) : m_sql(sql)
{
    QStringList pending;
    for (Token &t : tokens) {
        if (t.kind == Token::Kind::Comment) {
            pending << t.text;
            continue;
        }
        // One entry is added for each token kept, so m_commentsBefore and m_tokens share their
        // indexes. Comments between two tokens belong to the later one.
        m_commentsBefore.push_back(pending);
        pending.clear();
        m_tokens.push_back(std::move(t));
    }
}

// Looking past the end gives the last token again, so callers can look ahead without checking
// bounds. This needs at least one token in the list, and the tests for End rely on that token
// being the last.
const Token &Parser::peek(int ahead) const
{
    const size_t i = size_t(m_pos + ahead);
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

// m_pos stops at the last token, so reading on at the end returns the same token each time. The
// reference stays valid while parsing goes on because m_tokens does not change after the
// constructor.
const Token &Parser::next()
{
    const Token &t = peek();
    if (m_pos + 1 < int(m_tokens.size()))
        ++m_pos;
    return t;
}

// The index of the token just consumed; it is meaningful only straight after a successful accept
// or next() that moved m_pos.
int Parser::lastIndex() const
{
    return m_pos - 1;
}

bool Parser::acceptWord(const char *word)
{
    if (!peek().isWord(word))
        return false;
    next();
    return true;
}

bool Parser::acceptSymbol(const char *symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    next();
    return true;
}

void Parser::expectWord(const char *word)
{
    if (!acceptWord(word)) {
        if (QLatin1String(word) == QLatin1String("FROM"))
            raiseOra(923, QStringLiteral("FROM keyword not found where expected"));
        syntaxError();
    }
}

void Parser::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol)) {
        if (QLatin1String(symbol) == QLatin1String(")"))
            raiseOra(907, QStringLiteral("missing right parenthesis"));
        syntaxError();
    }
}

void Parser::syntaxError() const
{
    const Token &t = peek();
    if (t.kind == Token::Kind::End)
        raiseOra(921, QStringLiteral("unexpected end of SQL command"));
    // An untranslated construct is named before the general error is considered: a stray CONNECT
    // gives ORA-03001 with "CONNECT BY" instead of ORA-00933.
    rejectUnsupportedWords();
    raiseOra(933,
        QStringLiteral("SQL command not properly ended (near %1)")
            .arg(t.kind == Token::Kind::String ? QStringLiteral("a string literal") : t.text));
}

// Looks at the current token only, consumes nothing and returns normally when no entry matches. It
// therefore belongs at places where a clause has just ended and one of these words could follow.
void Parser::rejectUnsupportedWords() const
{
    const Token &t = peek();
    static const char *const constructs[][2] = {{"CONNECT", "CONNECT BY"}, {"START", "START WITH"}, {"PRIOR", "PRIOR"},
        {"PIVOT", "PIVOT"}, {"UNPIVOT", "UNPIVOT"}, {"MODEL", "MODEL clause"}, {"OVER", "analytic function (OVER)"},
        {"RETURNING", "RETURNING clause"}, {"FETCH", "FETCH FIRST"}, {"KEEP", "KEEP (DENSE_RANK)"},
        {"SAMPLE", "SAMPLE clause"}, {"PARTITION", "PARTITION clause"}, {"WITHIN", "WITHIN GROUP"}};
    for (const auto &construct : constructs)
        if (t.isWord(construct[0]))
            raiseUnsupported(QLatin1String(construct[1]));
    if (t.isSymbol(":="))
        raiseUnsupported(QStringLiteral("PL/SQL assignment (:=)"));
}

ParsedStatement Parser::parseStatement()
{
    ParsedStatement st;
    const Token &first = peek();
    if (first.kind == Token::Kind::End) {
        st.kind = ParsedStatement::Kind::Nothing;
        return st;
    }
    if (first.isWord("SELECT") || first.isSymbol("(")) {
        st.kind = ParsedStatement::Kind::Select;
        st.select = parseCompoundSelect();
    } else if (first.isWord("INSERT")) {
        st = parseInsert();
    } else if (first.isWord("UPDATE")) {
        st = parseUpdate();
    } else if (first.isWord("DELETE")) {
        st = parseDelete();
    } else if (first.isWord("BEGIN")) {
        // A block and SET ROLE return directly because their methods check the end of the text
        // themselves; the other kinds share the check at the bottom.
        return parseBlock();
    } else if (first.isWord("SET") && peek(1).isWord("ROLE")) {
        // Has to be tested before the general SET branch further down, which refuses whatever
        // follows SET.
        return parseSetRole();
    } else if (first.isWord("DECLARE")) {
        raiseUnsupported(QStringLiteral("DECLARE block"));
    } else if (first.isWord("WITH")) {
        raiseUnsupported(QStringLiteral("WITH clause"));
    } else if (first.isWord("MERGE")) {
        raiseUnsupported(QStringLiteral("MERGE"));
    } else if (first.isWord("CALL") || first.isWord("EXEC") || first.isWord("EXECUTE")) {
        next();
        st.kind = ParsedStatement::Kind::Call;
        st.call = parseNameOrCall();
    } else if (first.isWord("LOCK") || first.isWord("GRANT") || first.isWord("REVOKE") || first.isWord("TRUNCATE")
        || first.isWord("COMMENT") || first.isWord("RENAME") || first.isWord("FLASHBACK") || first.isWord("PURGE")
        || first.isWord("AUDIT")) {
        raiseUnsupported(first.text.toUpper());
    } else if (first.isWord("SET")) {
        raiseUnsupported(QStringLiteral("SET %1").arg(peek(1).text.toUpper()));
    } else {
        raiseOra(900, QStringLiteral("invalid SQL statement"));
    }
    acceptSymbol(";"); // tolerated after a plain statement
    if (peek().kind != Token::Kind::End)
        syntaxError();
    return st;
}

ParsedStatement Parser::parseSetRole()
{
    // SET ROLE role IDENTIFIED BY password. Nothing of the text may reach an error message.
    next();
    next();
    ParsedStatement st;
    st.kind = ParsedStatement::Kind::SetRole;
    const Token &role = next();
    if (role.kind != Token::Kind::Word && role.kind != Token::Kind::QuotedIdent)
        raiseOra(1919, QStringLiteral("role does not exist"));
    if (role.isWord("ALL") || role.isWord("NONE"))
        raiseUnsupported(QStringLiteral("SET ROLE %1").arg(role.text.toUpper()));
    // An unquoted role is folded to upper case as Oracle does with identifiers, so app_admin
    // becomes APP_ADMIN; a quoted one keeps its case.
    st.role = role.kind == Token::Kind::Word ? role.text.toUpper() : role.text;
    if (acceptWord("IDENTIFIED")) {
        // expectWord() is not used here because it ends in syntaxError(), which puts the current
        // token into its message, and that token could be the password. The same holds for the end
        // check below.
        if (!acceptWord("BY"))
            raiseOra(922, QStringLiteral("missing or invalid option"));
        const Token &password = next();
        if (password.kind != Token::Kind::Word && password.kind != Token::Kind::QuotedIdent
            && password.kind != Token::Kind::Number)
            raiseOra(988, QStringLiteral("missing or invalid password(s)"));
        st.password = password.text;
    }
    acceptSymbol(";");
    if (peek().kind != Token::Kind::End)
        raiseOra(922, QStringLiteral("missing or invalid option"));
    return st;
}

// Reads entries up to END, each closed by its own semicolon, and collects them in body. The
// semicolon after END may be left out.
ParsedStatement Parser::parseBlock()
{
    expectWord("BEGIN");
    ParsedStatement block;
    block.kind = ParsedStatement::Kind::Block;
    while (!peek().isWord("END")) {
        if (peek().kind == Token::Kind::End)
            raiseOra(6550, QStringLiteral("PLS-00103: Encountered the symbol \"end-of-file\""));
        ParsedStatement entry = parseBlockEntry();
        if (!acceptSymbol(";"))
            raiseOra(6550,
                QStringLiteral("PLS-00103: Encountered the symbol \"%1\" when expecting \";\"")
                    .arg(peek().kind == Token::Kind::End ? QStringLiteral("end-of-file") : peek().text));
        // A NULL statement comes back as Nothing and is dropped, so `BEGIN NULL; END;` gives a
        // block with an empty body.
        if (entry.kind != ParsedStatement::Kind::Nothing)
            block.body.push_back(std::move(entry));
    }
    next();
    acceptSymbol(";");
    if (peek().kind != Token::Kind::End)
        syntaxError();
    return block;
}

ParsedStatement Parser::parseBlockEntry()
{
    const Token &t = peek();
    ParsedStatement st;
    if (t.isWord("NULL")) {
        next();
        return st; // Nothing
    }
    if (t.isWord("INSERT"))
        return parseInsert();
    if (t.isWord("UPDATE"))
        return parseUpdate();
    if (t.isWord("DELETE"))
        return parseDelete();
    if (t.isWord("COMMIT") || t.isWord("ROLLBACK") || t.isWord("SAVEPOINT"))
        raiseUnsupported(QStringLiteral("%1 inside a block").arg(t.text.toUpper()));
    // These words are Word tokens too. Without this list `IF ...` would pass the test below and be
    // read as the name of a procedure.
    static const char *const plsql[] = {"IF", "LOOP", "FOR", "WHILE", "DECLARE", "BEGIN", "SELECT", "RAISE", "RETURN",
        "EXECUTE", "OPEN", "FETCH", "CLOSE", "EXIT", "GOTO", "CASE"};
    for (const char *w : plsql)
        if (t.isWord(w))
            raiseUnsupported(QStringLiteral("PL/SQL %1 statement").arg(t.text.toUpper()));
    if (t.kind != Token::Kind::Word && t.kind != Token::Kind::QuotedIdent)
        raiseOra(6550, QStringLiteral("PLS-00103: Encountered the symbol \"%1\"").arg(t.text));
    st.kind = ParsedStatement::Kind::Call;
    st.call = parseNameOrCall();
    // A procedure called without parentheses, such as `pkg.run;`, looks just like a column
    // reference, so Column is accepted next to Function.
    if (st.call->kind != Expr::Kind::Function && st.call->kind != Expr::Kind::Column)
        raiseOra(6550, QStringLiteral("PLS-00103: invalid procedure call"));
    // In `x := 1` the name x has already been read as a call at this point; the assignment shows
    // only in the token after it.
    if (peek().isSymbol(":="))
        raiseUnsupported(QStringLiteral("PL/SQL assignment (:=)"));
    return st;
}

ParsedStatement Parser::parseInsert()
{
    expectWord("INSERT");
    expectWord("INTO");
    ParsedStatement st;
    st.kind = ParsedStatement::Kind::Insert;
    st.table = parseDottedName();
    if (peek().kind == Token::Kind::Word && !peek().isWord("VALUES") && !peek().isWord("SELECT"))
        st.alias = parseIdent();
    // A parenthesis opens the column list unless SELECT follows it: `INSERT INTO t (a, b) VALUES
    // ...` is read here, while `INSERT INTO t (SELECT ...)` is left for parseCompoundSelect().
    if (peek().isSymbol("(") && !peek(1).isWord("SELECT")) {
        next();
        do
            st.columns.push_back(parseIdent());
        while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (acceptWord("VALUES")) {
        do {
            expectSymbol("(");
            std::vector<ExprPtr> row;
            do
                row.push_back(parseExpr());
            while (acceptSymbol(","));
            expectSymbol(")");
            st.values.push_back(std::move(row));
        } while (acceptSymbol(","));
    } else {
        st.select = parseCompoundSelect();
    }
    if (peek().isWord("RETURNING") || peek().isWord("LOG"))
        rejectUnsupportedWords();
    return st;
}

ParsedStatement Parser::parseUpdate()
{
    expectWord("UPDATE");
    ParsedStatement st;
    st.kind = ParsedStatement::Kind::Update;
    st.table = parseDottedName();
    // What stands between the table name and SET can only be an alias, so no test for reserved
    // words is needed.
    if (!peek().isWord("SET"))
        st.alias = parseIdent();
    expectWord("SET");
    do {
        if (peek().isSymbol("("))
            raiseUnsupported(QStringLiteral("UPDATE SET (column list) = (subquery)"));
        std::vector<Ident> target = parseDottedName();
        Assignment a;
        a.column = target.back(); // Oracle allows the alias as qualifier; SQLite does not
        expectSymbol("=");
        a.value = parseExpr();
        st.assignments.push_back(std::move(a));
    } while (acceptSymbol(","));
    if (acceptWord("WHERE"))
        st.where = parseExpr();
    // parseBlock() expects a semicolon next and would report a RETURNING clause as an unexpected
    // symbol; the check here names the construct instead.
    rejectUnsupportedWords();
    return st;
}

ParsedStatement Parser::parseDelete()
{
    expectWord("DELETE");
    acceptWord("FROM"); // Oracle does not need it; SQLite does
    ParsedStatement st;
    st.kind = ParsedStatement::Kind::Delete;
    st.table = parseDottedName();
    // A reserved word is not taken as the alias, which leaves WHERE for the test below.
    if (peek().kind == Token::Kind::Word && !isReserved(peek()))
        st.alias = parseIdent();
    if (acceptWord("WHERE"))
        st.where = parseExpr();
    rejectUnsupportedWords();
    return st;
}

// Reads a chain of SELECTs into a flat list: setOps[i] stands between cores[i] and cores[i + 1],
// so there is one operator fewer than there are cores. ORDER BY and LIMIT are read once after the
// last branch and belong to the whole chain.
CompoundSelectPtr Parser::parseCompoundSelect()
{
    const Nesting nesting(*this);
    auto query = std::make_unique<CompoundSelect>();
    auto parseOperand = [&]() {
        if (peek().isSymbol("(")) {
            // A parenthesised query as a branch: only a plain one can be merged into the chain.
            next();
            CompoundSelectPtr inner = parseCompoundSelect();
            expectSymbol(")");
            // A nested chain would lose its grouping in the flat list: `a MINUS (b UNION c)` would
            // turn into a EXCEPT b UNION c, which SQLite evaluates from left to right as (a EXCEPT
            // b) UNION c.
            if (inner->cores.size() != 1 || !inner->orderBy.empty())
                raiseUnsupported(QStringLiteral("parenthesised set operation"));
            query->cores.push_back(std::move(inner->cores.front()));
            return;
        }
        query->cores.push_back(parseCore());
    };
    parseOperand();
    for (;;) {
        QString op;
        if (acceptWord("UNION"))
            op = acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
        else if (acceptWord("MINUS") || acceptWord("EXCEPT"))
            op = QStringLiteral("EXCEPT");
        else if (acceptWord("INTERSECT"))
            op = QStringLiteral("INTERSECT");
        else
            break;
        query->setOps.push_back(op);
        parseOperand();
    }
    if (acceptWord("ORDER")) {
        if (acceptWord("SIBLINGS"))
            raiseUnsupported(QStringLiteral("ORDER SIBLINGS BY"));
        expectWord("BY");
        do {
            OrderItem item;
            item.expr = parseExpr();
            if (acceptWord("DESC"))
                item.desc = true;
            else
                acceptWord("ASC");
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST"))
                    item.nulls = QStringLiteral("FIRST");
                else if (acceptWord("LAST"))
                    item.nulls = QStringLiteral("LAST");
                else
                    syntaxError();
            }
            query->orderBy.push_back(std::move(item));
        } while (acceptSymbol(","));
    }
    if (peek().isWord("FOR") && peek(1).isWord("UPDATE")) {
        // Row locks mean nothing to an embedded single-user database.
        next();
        next();
        if (acceptWord("OF"))
            do
                parseDottedName();
            while (acceptSymbol(","));
        acceptWord("NOWAIT");
    }
    if (acceptWord("LIMIT")) {
        // SQLite's LIMIT count [OFFSET skip], or LIMIT skip, count.
        query->limit = parseExpr();
        if (acceptWord("OFFSET")) {
            query->offset = parseExpr();
        } else if (acceptSymbol(",")) {
            // In the comma form the first number is the offset: `LIMIT 5, 10` first puts 5 into
            // limit, then moves it to offset and reads 10 as the limit.
            query->offset = std::move(query->limit);
            query->limit = parseExpr();
        }
    }
    // In a subquery the caller expects a closing parenthesis next, so a leftover FETCH FIRST would
    // otherwise be reported as ORA-00907.
    rejectUnsupportedWords();
    // The height is set before the query is handed out because an enclosing query reads it through
    // heightOf().
    query->height = heightOf(*query);
    checkHeight(query->height);
    return query;
}

SelectCore Parser::parseCore()
{
    SelectCore core;
    expectWord("SELECT");
    // SELECT has just been consumed, so this entry holds the comments between SELECT and the token
    // after it, the place where Oracle hints stand.
    core.leadingComments = m_commentsBefore[size_t(m_pos)];
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        core.distinct = true;
    else
        acceptWord("ALL");
    do {
        SelectItem item;
        if (peek().isSymbol("*")) {
            next();
            item.star = true;
        } else if ((peek().kind == Token::Kind::Word || peek().kind == Token::Kind::QuotedIdent)
            && peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
            item.star = true;
            item.starQualifier = parseIdent();
            next();
            next();
        } else {
            item.expr = parseExpr();
            // After AS any word or quoted name is taken as the alias. Without AS a reserved word
            // is left alone, so that it can open the next clause.
            if (acceptWord("AS"))
                item.alias = parseIdent();
            else if (atAlias())
                item.alias = parseIdent();
        }
        core.items.push_back(std::move(item));
    } while (acceptSymbol(","));
    if (peek().isWord("INTO"))
        raiseUnsupported(QStringLiteral("SELECT INTO"));
    // Oracle needs FROM (DUAL); SQLite's own statements may leave it out, and that is harmless.
    if (acceptWord("FROM"))
        parseFrom(core);
    if (acceptWord("WHERE"))
        core.where = parseExpr();
    rejectUnsupportedWords();
    if (acceptWord("GROUP")) {
        expectWord("BY");
        if (peek().isWord("ROLLUP") || peek().isWord("CUBE") || peek().isWord("GROUPING"))
            raiseUnsupported(QStringLiteral("GROUP BY %1").arg(peek().text.toUpper()));
        do
            core.groupBy.push_back(parseExpr());
        while (acceptSymbol(","));
    }
    if (acceptWord("HAVING"))
        core.having = parseExpr();
    rejectUnsupportedWords();
    return core;
}

bool Parser::atAlias() const
{
    const Token &t = peek();
    return t.kind == Token::Kind::QuotedIdent || (t.kind == Token::Kind::Word && !isReserved(t));
}

// Builds a flat list in written order, where join tells how an entry is attached to what stands
// before it. The first entry keeps the default of TableRef, and planOuterJoins() accepts a FROM
// list only when that and the others are Comma.
void Parser::parseFrom(SelectCore &core)
{
    core.from.push_back(parseTableRef());
    for (;;) {
        TableRef::Join join;
        if (acceptSymbol(",")) {
            join = TableRef::Join::Comma;
        } else if (acceptWord("JOIN")) {
            join = TableRef::Join::Inner;
        } else if (acceptWord("INNER")) {
            expectWord("JOIN");
            join = TableRef::Join::Inner;
        } else if (acceptWord("LEFT") || acceptWord("RIGHT") || acceptWord("FULL")) {
            // The three words share one branch, so the one that matched is read back from the
            // token list. This has to happen before OUTER is accepted, which would move
            // lastIndex() on.
            const QString word = m_tokens[size_t(lastIndex())].text.toUpper();
            acceptWord("OUTER");
            expectWord("JOIN");
            join = word == QLatin1String("LEFT") ? TableRef::Join::Left
                : word == QLatin1String("RIGHT") ? TableRef::Join::Right
                                                 : TableRef::Join::Full;
        } else if (acceptWord("CROSS")) {
            expectWord("JOIN");
            join = TableRef::Join::Cross;
        } else if (peek().isWord("NATURAL")) {
            raiseUnsupported(QStringLiteral("NATURAL JOIN"));
        } else {
            break;
        }
        TableRef ref = parseTableRef();
        ref.join = join;
        // A comma and CROSS JOIN take no condition; the other joins must have ON, and its absence
        // is a syntax error.
        if (join != TableRef::Join::Comma && join != TableRef::Join::Cross) {
            if (peek().isWord("USING"))
                raiseUnsupported(QStringLiteral("JOIN ... USING"));
            expectWord("ON");
            ref.on = parseExpr();
        }
        core.from.push_back(std::move(ref));
    }
}

TableRef Parser::parseTableRef()
{
    TableRef ref;
    // A parenthesis in FROM is read as a subquery only, so a join put in parentheses, `(a JOIN b
    // ON ...)`, fails at the missing SELECT.
    if (acceptSymbol("(")) {
        ref.derived = parseCompoundSelect();
        expectSymbol(")");
    } else if (peek().isWord("TABLE") && peek(1).isSymbol("(")) {
        raiseUnsupported(QStringLiteral("TABLE() collection expression"));
    } else if (peek().isWord("LATERAL")) {
        raiseUnsupported(QStringLiteral("LATERAL"));
    } else {
        ref.name = parseDottedName();
        if (peek().isSymbol("@"))
            raiseUnsupported(QStringLiteral("database link"));
    }
    if (acceptWord("AS")) // SQLite's spelling; Oracle rejects it, but it is harmless
        ref.alias = parseIdent();
    else if (atAlias())
        ref.alias = parseIdent();
    return ref;
}

// Takes reserved words as well, so a caller for whom the name is optional has to test the token
// first, as atAlias() does. The flag in the result tells whether the name was quoted; its text is
// passed on with its case unchanged.
Ident Parser::parseIdent()
{
    const Token &t = next();
    if (t.kind == Token::Kind::Word)
        return Ident{t.text, false};
    if (t.kind == Token::Kind::QuotedIdent)
        return Ident{t.text, true};
    --m_pos;
    if (t.kind == Token::Kind::End)
        raiseOra(921, QStringLiteral("unexpected end of SQL command"));
    raiseOra(903, QStringLiteral("invalid table name"));
}

std::vector<Ident> Parser::parseDottedName()
{
    std::vector<Ident> parts;
    parts.push_back(parseIdent());
    // The token after the dot is checked before the dot is consumed, so a dot with no name behind
    // it stays unread. `hr.emp` gives two parts, the object's own name last, which is why
    // parseUpdate() takes back().
    while (peek().isSymbol(".") && (peek(1).kind == Token::Kind::Word || peek(1).kind == Token::Kind::QuotedIdent)) {
        next();
        parts.push_back(parseIdent());
    }
    return parts;
}

} // namespace db::oracle
