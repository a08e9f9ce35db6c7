// Long statements of the embedded engine under a work watcher: asked while they run, stopped with the
// cancel error when the watcher says so, the connection usable afterwards, and no other statement on
// the same connection while one runs.
#include "DbFixture.h"

#include "platform/db/LongWork.h"

#include <QTest>

namespace {

// Says stop once it has been asked `stopAfter` times (never when 0); `during` runs at each question.
class CountingWatcher : public db::WorkWatcher
{
public:
    explicit CountingWatcher(int stopAfter = 0) : m_stopAfter(stopAfter) { }
    bool keepGoing(const char *what, qint64, qint64) override
    {
        ++asked;
        lastStep = QString::fromUtf8(what);
        if (during)
            during();
        return m_stopAfter == 0 || asked < m_stopAfter;
    }
    int asked = 0;
    QString lastStep;
    std::function<void()> during;

private:
    int m_stopAfter;
};

QVariant single(db::Database &database, const QString &sql)
{
    db::Query query;
    query.setDatabase(&database);
    query.setSql(sql);
    query.open();
    return query.field(0).value();
}

// Every pair of the table's 1,024 rows: millions of engine steps.
const QString longCount = QStringLiteral("select count(*) from n a, n b where a.v + b.v > 0");
constexpr qint64 pairs = 1024LL * 1024LL;

} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;

private Q_SLOTS:
    void initTestCase()
    {
        m_db = openMemoryDatabase(QStringLiteral("LongWork"));
        exec(*m_db, QStringLiteral("create table n (v INTEGER)"));
        exec(*m_db, QStringLiteral("insert into n values (1)"));
        for (int i = 0; i < 10; ++i)
            exec(*m_db, QStringLiteral("insert into n select v + (select count(*) from n) from n"));
        QCOMPARE(single(*m_db, QStringLiteral("select count(*) from n")).toLongLong(), 1024);
    }

    // Stopped at the first, the third, the tenth question: the cancel error, the statement asked
    // no more, and the next statements answer right.
    void stopEndsTheStatementWithTheCancelError_data()
    {
        QTest::addColumn<int>("stopAfter");
        QTest::newRow("first question") << 1;
        QTest::newRow("third question") << 3;
        QTest::newRow("tenth question") << 10;
    }
    void stopEndsTheStatementWithTheCancelError()
    {
        QFETCH(int, stopAfter);
        CountingWatcher watcher(stopAfter);
        {
            const db::WatchedWork watched(&watcher);
            try {
                single(*m_db, longCount);
                QFAIL("the statement was not stopped");
            } catch (const db::DatabaseError &error) {
                QVERIFY(db::isCancel(error));
                QCOMPARE(error.oracleCode(), db::cancelledCode);
                QCOMPARE(error.message(), QStringLiteral("ORA-01013: user requested cancel of current operation"));
            }
        }
        QCOMPARE(watcher.asked, stopAfter);
        QCOMPARE(watcher.lastStep, QStringLiteral("Consultando o banco de dados"));
        QCOMPARE(single(*m_db, QStringLiteral("select count(*) from n where v <= 100")).toLongLong(), 100);
    }

    // A watcher that lets the statement go on sees it asked many times and gets the whole answer;
    // without a watcher nothing is asked.
    void goingOnGivesTheWholeAnswer()
    {
        CountingWatcher watcher;
        {
            const db::WatchedWork watched(&watcher);
            QCOMPARE(single(*m_db, longCount).toLongLong(), pairs);
        }
        QVERIFY2(watcher.asked > 10, qPrintable(QString::number(watcher.asked)));
        const int asked = watcher.asked;
        QCOMPARE(single(*m_db, longCount).toLongLong(), pairs);
        QCOMPARE(watcher.asked, asked);
    }

    // What the watcher lets run meanwhile (the user interface) cannot run a statement on the busy
    // connection: it is refused as Oracle refuses a call on a busy session, and the running one ends well.
    void noOtherStatementWhileOneRuns()
    {
        CountingWatcher watcher;
        QString nested;
        watcher.during = [&] {
            if (nested.isEmpty())
                nested = errorOf([&] { single(*m_db, QStringLiteral("select count(*) from n")); });
        };
        {
            const db::WatchedWork watched(&watcher);
            QCOMPARE(single(*m_db, longCount).toLongLong(), pairs);
        }
        QCOMPARE(nested, QStringLiteral("ORA-03127: no new operations allowed until the active operation ends"));
        QCOMPARE(single(*m_db, QStringLiteral("select count(*) from n")).toLongLong(), 1024);
    }

    // A write stopped halfway leaves none of its rows.
    void stopUndoesAWrite()
    {
        CountingWatcher watcher(2);
        {
            const db::WatchedWork watched(&watcher);
            const QString error = errorOf(
                [&] { exec(*m_db, QStringLiteral("insert into n select a.v from n a, n b where a.v + b.v > 0")); });
            QVERIFY2(error.startsWith(QStringLiteral("ORA-01013")), qPrintable(error));
        }
        QCOMPARE(single(*m_db, QStringLiteral("select count(*) from n")).toLongLong(), 1024);
    }

    // Watchers nest: the inner one watches while it lives, then the outer one again.
    void watchersNest()
    {
        CountingWatcher outer;
        CountingWatcher inner(1);
        const db::WatchedWork outerScope(&outer);
        {
            const db::WatchedWork innerScope(&inner);
            QVERIFY(errorOf([&] { single(*m_db, longCount); }).startsWith(QStringLiteral("ORA-01013")));
        }
        QCOMPARE(single(*m_db, longCount).toLongLong(), pairs);
        QCOMPARE(inner.asked, 1);
        QVERIFY(outer.asked > 0);
    }

    // The text of a step: the counts in the places the text gives them, in thousands.
    void describeWork_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no counts") << "Consultando o banco de dados" << 0LL << 0LL << "Consultando o banco de dados";
        QTest::newRow("done only") << "Paginando... página %1" << 12LL << 0LL << "Paginando... página 12";
        QTest::newRow("done of total, grouped")
            << "Gravando linhas: %1 de %2" << 1500LL << 120000LL << "Gravando linhas: 1.500 de 120.000";
    }
    void describeWork()
    {
        QFETCH(QString, what);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(db::describeWork(what.toUtf8().constData(), done, total), expected);
    }
};

QTEST_GUILESS_MAIN(TestLongWork)
#include "tst_long_work.moc"
