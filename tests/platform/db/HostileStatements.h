#pragma once

// Statements built to make text inside a literal or a quoted name run as SQL, against a table
// `alvo (id, nome)` holding rows: each must be refused or read as plain data, the table keeping its
// rows. Shared by the embedded database's suite and the server's, where the same text goes through
// another writer and another server.
#include <QString>
#include <QTest>

enum class HostileTarget { Sqlite, PostgreSql };

// Columns "sql" and "outcome" (the start of the message; "<no error>" when read as data).
inline void addHostileStatementRows(HostileTarget target)
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("outcome");
    const QString nbsp = QString(QChar(0x00A0));
    // The text after a line break inside a literal would be read as SQL once something before it
    // became a line comment.
    const QString tail = QStringLiteral("\n1; DELETE FROM alvo; --");
    QTest::newRow("two minus signs kept apart") << "select - -1 x, 'a" + tail + "' y from alvo" << "<no error>";
    QTest::newRow("line comment before the first column")
        << "select -- lista\n1 from alvo where nome = 'x" + tail + "'" << "<no error>";
    QTest::newRow("line comment holding the end of a block comment")
        << "select -- x */ DELETE FROM alvo; /*\n1 from alvo" << "<no error>";
    QTest::newRow("line comment opening a block comment")
        << "select count(*) from alvo -- /* x\nwhere nome = 'x'" << "<no error>";
    QTest::newRow("doubled quote in a routine name")
        << "select \"abs\"\"(1); DELETE FROM alvo; --\"(1) from dual" << "ORA-00904";
    QTest::newRow("no-break spaces are blanks, not names")
        << "delete from alvo where nome = 'ninguém'" + nbsp + "or" + nbsp + "nome" + nbsp + "is" + nbsp + "null"
        << "<no error>";
    QTest::newRow("second statement after a pass-through one")
        << "create table outra (x integer); delete from alvo" << "ORA-00933";
    QTest::newRow("second statement after a comment") << "pragma user_version /* x */ ; delete from alvo"
                                                      << "ORA-00933";
    QTest::newRow("second statement in a LIMIT clause") << "select id from alvo limit 1; delete from alvo"
                                                        << "ORA-00933";
    QTest::newRow("NUL inside a literal")
        << "select 'a" + QString(QChar(0)) + "'; delete from alvo; --' from dual" << "ORA-00911";
    QTest::newRow("quote doubled at the end of a literal")
        << "select count(*) from alvo where nome = 'x'''; delete from alvo; --'" << "ORA-00933";
    if (target == HostileTarget::PostgreSql) {
        // What PostgreSQL reads differently from Oracle: dollar quoting, backslashes, its casts.
        QTest::newRow("dollar quotes inside a literal")
            << "select count(*) from alvo where nome = 'a$$; delete from alvo; --$$'" << "<no error>";
        QTest::newRow("dollar-quoted body as a name")
            << "select $x$ 1; delete from alvo; $x$ from dual" << "ORA-";
        QTest::newRow("backslash before the closing quote")
            << "select count(*) from alvo where nome = 'x\\'; delete from alvo; --'" << "ORA-00933";
        QTest::newRow("escape-string prefix")
            << "select count(*) from alvo where nome = E'x\\'; delete from alvo; --'" << "ORA-";
        QTest::newRow("cast operator in a literal") << "select 'x'::text || '; delete from alvo' from dual" << "ORA-";
    }
}
