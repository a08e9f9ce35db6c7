// Short-lived queries: named parameters, typed fields, navigation, local edits and errors.
#include "DbFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/format/FormatSettings.h"

#include <QTest>

using db::FieldType;
using db::Query;

class TestQuery : public QObject
{
    Q_OBJECT
    std::unique_ptr<db::Database> m_db;
    format::FormatSettings m_savedFormats;

    std::unique_ptr<Query> query(const QString &sql)
    {
        auto q = std::make_unique<Query>();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql(sql);
        return q;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_savedFormats = format::current();
        format::current() = format::FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void cleanupTestCase() { format::current() = m_savedFormats; }

    void init()
    {
        m_db = openMemoryDatabase(QStringLiteral("Data_Base"));
        exec(*m_db, QStringLiteral("create table item (id INTEGER, qty INTEGER, price NUMBER, made DATE, stamp TIMESTAMP, name VARCHAR2(40))"));
        exec(*m_db, QStringLiteral("insert into item values "
                                   "(1, 12, 1200.5, to_date('2026-03-05', 'YYYY-MM-DD'), "
                                   "to_date('2026-03-05 14:30:15', 'YYYY-MM-DD HH24:MI:SS'), 'Picanha'),"
                                   "(2, 5, 0.25, to_date('1899-12-30', 'YYYY-MM-DD'), to_date('2026-03-06', 'YYYY-MM-DD'), 'Fraldinha'),"
                                   "(3, NULL, NULL, NULL, NULL, NULL)"));
    }
    void cleanup() { m_db.reset(); }

    void repeatedNameGetsOneValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("integer") << QVariant(qint64(2)) << QStringList{"Fraldinha", "Fraldinha"};
        QTest::newRow("float") << QVariant(2.0) << QStringList{"Fraldinha", "Fraldinha"};
        QTest::newRow("text") << QVariant(QStringLiteral("1")) << QStringList{"Picanha", "Picanha"};
        QTest::newRow("null matches nothing") << QVariant() << QStringList{};
    }
    void repeatedNameGetsOneValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, names);
        auto q = query(QStringLiteral("select name from item where id = :ID\nunion all\nselect name from item where id = :id"));
        QCOMPARE(q->params().size(), size_t(1));
        q->paramByName(QStringLiteral("Id")).setValue(value);
        q->open();
        QStringList seen;
        for (q->first(); !q->eof(); q->next())
            seen << q->fieldByName(QStringLiteral("NAME")).asString();
        QCOMPARE(seen, names);
    }

    void dateParameterComparesWithStoredDates()
    {
        auto q = query(QStringLiteral("select id from item where made = :d or stamp = :t"));
        q->paramByName(QStringLiteral("d")).setAsDateTime(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        q->paramByName(QStringLiteral("t")).setAsDateTime(QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
        q->open();
        QCOMPARE(q->recordCount(), 2);
    }

    void parameterErrors()
    {
        auto q = query(QStringLiteral("select * from item where id = :id"));
        QCOMPARE(errorOf([&] { q->paramByName(QStringLiteral("idx")); }), QStringLiteral("Parameter 'idx' not found"));
        QCOMPARE(errorOf([&] { q->open(); }), QStringLiteral("No value for parameter 'id'"));
        QVERIFY(!q->active());
        q->paramByName(QStringLiteral("id")).clear(); // a null is a value
        q->open();
        QCOMPARE(q->recordCount(), 0);
    }

    void editedLinesReparseAndKeepValues()
    {
        auto q = query(QStringLiteral("select name from item\n/* Clausula WHERE */\nwhere id = :id\n/* Clausula ORDER BY */"));
        q->paramByName(QStringLiteral("id")).setAsInteger(1);
        q->sql()[2] = QStringLiteral("where id >= :id and id < :upper");
        q->paramByName(QStringLiteral("upper")).setAsInteger(3);
        q->sql().insert(4, QStringLiteral("order by id desc"));
        q->open();
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(q->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Fraldinha"));
    }

    void typedFieldsAndNulls_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("display");
        QTest::newRow("integer") << "QTY" << int(FieldType::Integer) << "12" << 12.0 << "#,##0.00" << "12,00";
        QTest::newRow("number") << "PRICE" << int(FieldType::Float) << "1200,5" << 1200.5 << "#,##0.000" << "1.200,500";
        QTest::newRow("date") << "MADE" << int(FieldType::Date) << "05/03/2026" << 46086.0 << "DD/MM/YYYY" << "05/03/2026";
        QTest::newRow("timestamp") << "STAMP" << int(FieldType::DateTime) << "05/03/2026 14:30:15" << 46086.604340277775 << "" << "05/03/2026 14:30:15";
        QTest::newRow("text") << "NAME" << int(FieldType::Text) << "Picanha" << 0.0 << "" << "Picanha";
    }
    void typedFieldsAndNulls()
    {
        QFETCH(QString, column);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(QString, format);
        QFETCH(QString, display);
        auto q = query(QStringLiteral("select * from item order by id"));
        q->open();
        db::Field &field = q->fieldByName(column.toLower());
        QCOMPARE(field.fieldName(), column); // as the database names it: Oracle upper-cases unquoted names
        QCOMPARE(int(field.dataType()), type);
        QVERIFY(!field.isNull());
        QCOMPARE(field.asString(), text);
        if (type != int(FieldType::Text))
            QCOMPARE(field.asFloat(), number);
        field.setDisplayFormat(format);
        QCOMPARE(field.displayText(), display);

        q->last(); // the row of nulls
        QVERIFY(field.isNull());
        QVERIFY(field.value().isNull());
        QCOMPARE(field.asString(), QString());
        QCOMPARE(field.displayText(), QString());
        QCOMPARE(field.asFloat(), 0.0);
        QCOMPARE(field.asInteger(), qint64(0));
        QVERIFY(!field.asDateTime().isValid());
    }

    void zeroDateReadsAsDayZero()
    {
        auto q = query(QStringLiteral("select made from item where id = 2"));
        q->open();
        QCOMPARE(q->field(0).asFloat(), 0.0);
        QCOMPARE(q->field(0).asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    }

    void textThatIsNoNumber()
    {
        auto q = query(QStringLiteral("select name from item where id = 1"));
        q->open();
        QCOMPARE(errorOf([&] { q->field(0).asFloat(); }), QStringLiteral("'Picanha' is not a valid floating point value"));
        QCOMPARE(errorOf([&] { q->fieldByName(QStringLiteral("nope")); }), QStringLiteral("Field 'nope' not found"));
    }

    void navigationAndBookmarks()
    {
        auto q = query(QStringLiteral("select id from item order by id"));
        q->open();
        QCOMPARE(q->recordCount(), 3);
        QVERIFY(q->bof());
        QVERIFY(!q->eof());
        QList<qint64> ids;
        for (; !q->eof(); q->next())
            ids << q->field(0).asInteger();
        QCOMPARE(ids, QList<qint64>({1, 2, 3}));
        QCOMPARE(q->recNo(), 2); // eof stays on the last row

        q->first();
        q->next();
        const Query::Bookmark mark = q->bookmark();
        q->last();
        q->prior();
        q->prior();
        QVERIFY(!q->bof());
        q->prior();
        QVERIFY(q->bof());
        QCOMPARE(q->field(0).asInteger(), qint64(1));
        QVERIFY(q->bookmarkValid(mark));
        q->gotoBookmark(mark);
        QCOMPARE(q->field(0).asInteger(), qint64(2));
        q->close();
        QVERIFY(!q->bookmarkValid(mark));
        QVERIFY(!errorOf([&] { q->gotoBookmark(mark); }).isEmpty());
    }

    void emptyAnswer()
    {
        auto q = query(QStringLiteral("select id from item where id > 99"));
        q->open();
        QVERIFY(q->isEmpty());
        QVERIFY(q->eof() && q->bof());
        QCOMPARE(q->recNo(), -1);
        QVERIFY(q->field(0).isNull());
    }

    void cachedUpdatesStayLocal()
    {
        auto q = query(QStringLiteral("select id, name from item order by id"));
        q->open();
        QCOMPARE(errorOf([&] { q->fieldByName(QStringLiteral("name")).setValue(QStringLiteral("x")); }),
                 QStringLiteral("Cannot modify a read-only dataset"));
        q->close();
        q->setCachedUpdates(true);
        q->open();
        q->fieldByName(QStringLiteral("name")).setValue(QStringLiteral("Alcatra"));
        q->fieldByName(QStringLiteral("id")).setValue(QStringLiteral("7"));
        QCOMPARE(q->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Alcatra"));
        QCOMPARE(q->fieldByName(QStringLiteral("id")).asInteger(), qint64(7));
        QCOMPARE(errorOf([&] { q->fieldByName(QStringLiteral("id")).setValue(QStringLiteral("seven")); }),
                 QStringLiteral("'seven' is not a valid integer value"));
        QCOMPARE(q->fieldByName(QStringLiteral("id")).asInteger(), qint64(7));

        auto check = query(QStringLiteral("select name from item where id = 1"));
        check->open();
        QCOMPARE(check->field(0).asString(), QStringLiteral("Picanha"));
        q->close();
        q->open();
        QCOMPARE(q->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Picanha"));
    }

    void errorLeavesConnectionUsable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("missing table") << "select * from nothing_here" << "ORA-00942";
        QTest::newRow("missing column") << "select nope from item" << "ORA-00904";
        QTest::newRow("syntax") << "selec id from item" << "ORA-00900";
        QTest::newRow("unterminated string") << "select 'abc from item" << "ORA-";
        QTest::newRow("not a query") << "update item set name = name where 1 = 0" << "The statement returns no rows to open";
    }
    void errorLeavesConnectionUsable()
    {
        QFETCH(QString, sql);
        QFETCH(QString, prefix);
        auto bad = query(sql);
        QVERIFY2(errorOf([&] { bad->open(); }).startsWith(prefix), qPrintable(errorOf([&] { bad->open(); })));
        QVERIFY(!bad->active());
        QCOMPARE(m_db->state(), db::Database::State::OwnConnection);
        auto good = query(QStringLiteral("select count(*) from item"));
        good->open();
        QCOMPARE(good->field(0).asInteger(), qint64(3));
    }

    void boundDatesStayInTheRange_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored"); // what the row holds, or the error
        QTest::newRow("last day") << QVariant(QDate(9999, 12, 31)) << "9999-12-31";
        QTest::newRow("first day") << QVariant(QDateTime(QDate(1, 1, 1), QTime(0, 0))) << "0001-01-01";
        QTest::newRow("year 10000") << QVariant(QDate(10000, 1, 1)) << "ORA-01841";
        QTest::newRow("before year 1") << QVariant(QDate(-1, 12, 31)) << "ORA-01841";
        QTest::newRow("no date is null") << QVariant(QDate()) << "<null>";
    }
    void boundDatesStayInTheRange()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        auto insert = query(QStringLiteral("insert into item (id, made) values (9, :d)"));
        insert->paramByName(QStringLiteral("d")).setValue(value);
        const QString error = errorOf([&] { insert->execSql(); });
        if (stored.startsWith(QLatin1String("ORA-"))) {
            QVERIFY2(error.startsWith(stored), qPrintable(error));
            return;
        }
        QCOMPARE(error, QStringLiteral("<no error>"));
        auto read = query(QStringLiteral("select nvl(to_char(made, 'YYYY-MM-DD'), '<null>') from item where id = 9"));
        read->open();
        QCOMPARE(read->field(0).asString(), stored);
    }

    void execReportsRowsAffected()
    {
        auto q = query(QStringLiteral("delete from item where id >= :from"));
        q->paramByName(QStringLiteral("from")).setAsInteger(2);
        q->execSql();
        QCOMPARE(q->rowsAffected(), qint64(2));
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
