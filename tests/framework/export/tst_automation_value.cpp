// The automation export's value rule: the field's text as the locale reads it, number first, then date.
#include "framework/AutomationValue.h"
#include "platform/db/DbFixture.h"
#include "platform/format/FormatSettings.h"

#include <QTest>

using framework::automationCellValue;
using framework::readDate;

class TestAutomationValue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_saved = format::current();
        format::current() = format::FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void cleanupTestCase() { format::current() = m_saved; }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("date"); // invalid: no date
        QTest::newRow("dd/mm/yyyy") << "05/03/2026" << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("one-digit day and month") << "5/3/2026" << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("two-digit year, 2000s") << "05/03/26" << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("two-digit year, 1900s") << "05/03/87" << QDateTime(QDate(1987, 3, 5), QTime(0, 0));
        QTest::newRow("with time") << "05/03/2026 14:30:15" << QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15));
        QTest::newRow("with hours and minutes") << " 05/03/2026 7:05 " << QDateTime(QDate(2026, 3, 5), QTime(7, 5));
        QTest::newRow("no such day") << "31/02/2026" << QDateTime();
        QTest::newRow("no such hour") << "05/03/2026 25:00" << QDateTime();
        QTest::newRow("ISO is not the locale's") << "2026-03-05" << QDateTime();
        QTest::newRow("text") << "SIF 1532 - 01" << QDateTime();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, date);
        const std::optional<QDateTime> got = readDate(text);
        QCOMPARE(got.has_value(), date.isValid());
        if (got)
            QCOMPARE(*got, date);
    }

    void values_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("float field") << "f" << "1200.5" << QVariant(1200.5);
        QTest::newRow("integer field") << "i" << "42" << QVariant(42.0);
        QTest::newRow("text that reads as a number") << "t" << "'1.234,5'" << QVariant(1234.5);
        QTest::newRow("text that reads as a date") << "t" << "'05/03/2026'" << QVariant(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        QTest::newRow("date field") << "d" << "to_date('2026-03-05 10:00:00', 'YYYY-MM-DD HH24:MI:SS')"
                                    << QVariant(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        QTest::newRow("text that is text") << "t" << "'Picanha 1,5'" << QVariant(QString("Picanha 1,5"));
        QTest::newRow("dotted decimal is no number here") << "t" << "'1.5'" << QVariant(QString("1.5"));
        QTest::newRow("null") << "f" << "NULL" << QVariant(QString());
    }
    void values()
    {
        QFETCH(QString, column);
        QFETCH(QString, literal);
        QFETCH(QVariant, value);
        auto database = openMemoryDatabase(QStringLiteral("Data_Base"));
        exec(*database, "create table v (f NUMBER, i INTEGER, d DATE, t VARCHAR2(40))");
        exec(*database, QString("insert into v (%1) values (%2)").arg(column, literal));
        db::Query query;
        query.setDatabase(database.get());
        query.setSql("select " + column + " from v");
        query.open();
        const QVariant got = automationCellValue(query.field(0));
        QCOMPARE(got.typeId(), value.typeId());
        QCOMPARE(got, value);
    }

private:
    format::FormatSettings m_saved;
};

QTEST_GUILESS_MAIN(TestAutomationValue)
#include "tst_automation_value.moc"
