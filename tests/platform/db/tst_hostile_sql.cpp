// Statements built to make text inside a literal or a quoted name run as SQL, or to nest deep enough
// to overflow the stack: each is refused or read as plain data, and the table keeps its rows.
#include "DbFixture.h"
#include "HostileStatements.h"

#include <QTest>

namespace {
const QString nbsp = QString(QChar(0x00A0));

QString repeated(const QString &piece, int times)
{
    QString out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

QString joined(const QString &piece, const QString &separator, int times)
{
    QStringList pieces;
    for (int i = 0; i < times; ++i)
        pieces << (piece.contains(QLatin1String("%1")) ? piece.arg(i) : piece);
    return pieces.join(separator);
}

// The message a statement raises, or "<no error>"; rows it returns are dropped.
QString outcomeOf(db::Database &database, const QString &sql)
{
    return errorOf([&] {
        db::Query query;
        query.setDatabase(&database);
        query.setSql(sql);
        query.execSql();
    });
}

QString firstValue(db::Database &database, const QString &sql)
{
    db::Query query;
    query.setDatabase(&database);
    query.setSql(sql);
    query.open();
    return query.isEmpty() ? QStringLiteral("<no row>") : query.field(0).asString();
}
} // namespace

class TestHostileSql : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;

    QString rows()
    {
        return firstValue(
            *m_db, QStringLiteral("select listagg(id || '=' || nome, ';') within group (order by id) from alvo"));
    }

private Q_SLOTS:
    void init()
    {
        m_db = openMemoryDatabase(QStringLiteral("Data_Base"));
        exec(*m_db, QStringLiteral("create table alvo (id INTEGER, nome VARCHAR2(40))"));
        exec(*m_db, QStringLiteral("insert into alvo values (1, 'um'), (2, 'dois'), (3, 'tres')"));
    }
    void cleanup() { m_db.reset(); }

    void hostileStatementsChangeNothing_data();
    void hostileStatementsChangeNothing();
    void deepNestingIsRefusedClearly_data();
    void deepNestingIsRefusedClearly();
    void hundredLevelsStillWork_data();
    void hundredLevelsStillWork();
    void commentsAndBlanksAnywhereStillWork_data();
    void commentsAndBlanksAnywhereStillWork();
};

void TestHostileSql::hostileStatementsChangeNothing_data()
{
    addHostileStatementRows(HostileTarget::Sqlite);
}

void TestHostileSql::hostileStatementsChangeNothing()
{
    QFETCH(QString, sql);
    QFETCH(QString, outcome);
    const QString before = rows();
    const QString message = outcomeOf(*m_db, sql);
    QCOMPARE(rows(), before);
    QVERIFY2(message.startsWith(outcome), qPrintable(message));
    QVERIFY(firstValue(*m_db, QStringLiteral("select count(*) from sqlite_master where name = 'outra'")) == "0");
}

void TestHostileSql::deepNestingIsRefusedClearly_data()
{
    QTest::addColumn<QString>("sql");
    // Deep enough to overflow the stack of a parser or writer that recursed without a limit.
    const int deep = 100000;
    QTest::newRow("parentheses") << "select " + repeated("(", deep) + "1" + repeated(")", deep) + " from dual";
    QTest::newRow("chain of +") << "select " + joined("%1", " + ", deep) + " from dual";
    QTest::newRow("chain of AND") << "select 1 from alvo where " + joined("id <> %1", " AND ", deep);
    QTest::newRow("chain of OR") << "delete alvo where " + joined("id = -%1", " OR ", deep);
    QTest::newRow("repeated NOT") << "select 1 from alvo where " + repeated("NOT ", deep) + "id = 1";
    QTest::newRow("repeated minus") << "select " + repeated("- ", deep) + "1 from dual";
    QTest::newRow("nested calls") << "select " + repeated("abs(", deep) + "1" + repeated(")", deep) + " from dual";
    QTest::newRow("nested subqueries")
        << "select " + repeated("(select ", deep) + "1" + repeated(" from dual)", deep) + " from dual";
    QTest::newRow("nested derived tables")
        << "select * from " + repeated("(select * from ", deep) + "alvo" + repeated(")", deep);
    QTest::newRow("nested CASE")
        << "select " + repeated("case when 1 = 1 then ", deep) + "1" + repeated(" end", deep) + " from dual";
}

void TestHostileSql::deepNestingIsRefusedClearly()
{
    QFETCH(QString, sql);
    const QString before = rows();
    const QString message = outcomeOf(*m_db, sql);
    QVERIFY2(message.startsWith(QLatin1String("ORA-03001: unimplemented feature: nesting deeper than")),
        qPrintable(message.left(200)));
    QCOMPARE(rows(), before);
}

void TestHostileSql::hundredLevelsStillWork_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    QTest::newRow("parentheses") << "select " + repeated("(", 100) + "7" + repeated(")", 100) + " from dual" << "7";
    QTest::newRow("chain of +") << "select " + joined("1", " + ", 100) + " from dual" << "100";
    QTest::newRow("chain of AND")
        << "select count(*) from alvo where " + joined("id <> %1 + 10", " AND ", 100) << "3";
    QTest::newRow("chain of OR") << "select count(*) from alvo where " + joined("id = %1", " OR ", 100) << "3";
    QTest::newRow("repeated NOT") << "select count(*) from alvo where " + repeated("NOT ", 100) + "id = 1" << "1";
    // Flat, far past the nesting limit, and within the 4000 bytes a text result may hold.
    QTest::newRow("long concatenation") << "select length(" + joined("'x'", " || ", 3000) + ") from dual" << "3000";
    QTest::newRow("long IN list") << "select count(*) from alvo where id in (" + joined("%1", ", ", 10000) + ")"
                                  << "3";
    // SQLite's own parser takes no more than about 30 nested calls.
    QTest::newRow("nested calls") << "select " + repeated("abs(", 25) + "-4" + repeated(")", 25) + " from dual"
                                  << "4";
}

void TestHostileSql::hundredLevelsStillWork()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    QCOMPARE(firstValue(*m_db, sql), value);
}

void TestHostileSql::commentsAndBlanksAnywhereStillWork_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    QTest::newRow("line comment before the columns") << "select -- os nomes\n nome from alvo where id = 2" << "dois";
    QTest::newRow("block comment before the columns") << "select /*PRG# 351*/ nome from alvo where id = 2" << "dois";
    QTest::newRow("comments everywhere")
        << "/* a */ select /* b */ nome -- c\n from /* d */ alvo -- e\n where id /* f */ = 2 -- g" << "dois";
    QTest::newRow("comment after the statement") << "select nome from alvo where id = 3 -- fim" << "tres";
    QTest::newRow("semicolon and comment after the statement") << "select nome from alvo where id = 3; -- fim"
                                                              << "tres";
    QTest::newRow("pass-through with comments") << "pragma /* a */ user_version -- b" << "0";
    QTest::newRow("no-break spaces") << "select" + nbsp + "nome" + nbsp + "from" + nbsp + "alvo" + nbsp + "where id = 1"
                                     << "um";
    QTest::newRow("other Unicode blanks")
        << QString("select\u3000nome\u2003from\u2028alvo\u202Fwhere\u205Fid\u2009=\u00A01") << "um";
    QTest::newRow("no-break space in a pass-through") << "pragma" + nbsp + "user_version" << "0";
    QTest::newRow("no-break space in a literal") << "select count(*) from alvo where nome = 'um" + nbsp + "'" << "0";
    QTest::newRow("minus of a negative number") << "select - -1 - -2 from dual" << "3";
    QTest::newRow("LIMIT and OFFSET") << "select nome from alvo order by id limit 1 offset 1" << "dois";
    QTest::newRow("LIMIT skip, count") << "select nome from alvo order by id limit 2, 1" << "tres";
}

void TestHostileSql::commentsAndBlanksAnywhereStillWork()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    QCOMPARE(firstValue(*m_db, sql), value);
}

QTEST_GUILESS_MAIN(TestHostileSql)
#include "tst_hostile_sql.moc"
