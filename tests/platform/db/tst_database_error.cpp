// Errors carry Oracle's number, so callers tell one failure from another without reading the text.
#include "DbFixture.h"

#include <QTest>

class TestDatabaseError : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;

private Q_SLOTS:
    void initTestCase()
    {
        m_db = openMemoryDatabase(QStringLiteral("Data_Base"));
        exec(*m_db, QStringLiteral("create table item (id INTEGER, name VARCHAR2(40))"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void statementFailures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("missing table") << "select * from nowhere" << 942 << "ORA-00942: table or view does not exist";
        QTest::newRow("missing column") << "select colour from item" << 904 << "ORA-00904: ";
        QTest::newRow("parameter without value: the data layer's") << "select * from item where id = :id" << 0
                                                                  << "No value for parameter 'id'";
        QTest::newRow("unsupported construct") << "select * from item connect by prior id = id" << 3001
                                               << "ORA-03001: ";
        QTest::newRow("data layer, no database error") << "" << 0 << "";
    }
    void statementFailures()
    {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, messageStart);
        db::Query query;
        query.setDatabase(m_db.get());
        query.setSql(sql);
        try {
            if (sql.isEmpty())
                query.fieldByName(QStringLiteral("missing")); // a dataset that is not open
            else
                query.open();
            QFAIL("no error raised");
        } catch (const db::DatabaseError &error) {
            QCOMPARE(error.oracleCode(), code);
            QVERIFY2(error.message().startsWith(messageStart), qPrintable(error.message()));
            if (code != 0)
                QCOMPARE(error.message(), QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0')) + error.text());
        }
    }

    // What a routine raises reaches the caller with its own number and text.
    void messagesKeepTheirNumber_data()
    {
        QTest::addColumn<QString>("raised");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("application error") << "ORA-20999: CTB_ONLINE - falhou" << 20999 << "CTB_ONLINE - falhou";
        QTest::newRow("text spanning lines") << "ORA-20001: linha 1\nlinha 2" << 20001 << "linha 1\nlinha 2";
        QTest::newRow("no number: an application error") << "falhou" << 20000 << "falhou";
        QTest::newRow("malformed number") << "ORA-2x001: falhou" << 20000 << "ORA-2x001: falhou";
    }
    void messagesKeepTheirNumber()
    {
        QFETCH(QString, raised);
        QFETCH(int, code);
        QFETCH(QString, text);
        try {
            db::raiseOracleMessage(raised);
        } catch (const db::DatabaseError &error) {
            QCOMPARE(error.oracleCode(), code);
            QCOMPARE(error.text(), text);
        }
    }

    void rethrowKeepsTheNumber()
    {
        try {
            db::raiseOracleError(1979, QStringLiteral("missing or invalid password for role 'X'"));
        } catch (const db::DatabaseError &error) {
            try {
                db::raiseWithText(error, QStringLiteral("masked"));
            } catch (const db::DatabaseError &again) {
                QCOMPARE(again.oracleCode(), 1979);
                QCOMPARE(again.message(), QStringLiteral("ORA-01979: masked"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseError)
#include "tst_database_error.moc"
