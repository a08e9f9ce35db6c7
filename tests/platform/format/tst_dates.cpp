#include "platform/format/FormatSettings.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

} // namespace

class DatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatDateTime_data();
    void formatDateTime();
    void invalidDateTimeIsEmpty();
    void days_data();
    void days();
    void daysRoundTripToTheMillisecond_data();
    void daysRoundTripToTheMillisecond();
    void fractionRoundingToTheNextDay();
    void daysOutOfRange();
};

void DatesTest::formatDateTime_data()
{
    QTest::addColumn<QString>("shortDateFormat");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");

    const QDateTime afternoon = local(2026, 3, 5, 14, 7, 9, 45);
    const QDateTime midnight = local(2026, 3, 5);
    const QDateTime morning = local(2026, 3, 5, 9, 5, 3);
    const QString system = u"dd/mm/yyyy"_s;
    auto row = [&](const char *name, const QString &shortDate, const char16_t *format, const QDateTime &value,
                   const char16_t *expected) {
        QTest::newRow(name) << shortDate << QString::fromUtf16(format) << value << QString::fromUtf16(expected);
    };
    row("upper case", system, u"DD/MM/YYYY", midnight, u"05/03/2026");
    row("lower case", system, u"dd/mm/yyyy", midnight, u"05/03/2026");
    row("mixed case", system, u"Dd/mM/yYyY", midnight, u"05/03/2026");
    row("without padding", system, u"d/m/yy", midnight, u"5/3/26");
    row("date and time", system, u"dd/mm/yyyy hh:nn:ss", afternoon, u"05/03/2026 14:07:09");
    row("time without padding", system, u"h:n:s", morning, u"9:5:3");
    row("m after an hour is minutes", system, u"hh:mm", afternoon, u"14:07");
    row("m after a date is a month", system, u"dd mm", afternoon, u"05 03");
    row("milliseconds", system, u"ss.zzz", afternoon, u"09.045");
    row("names", system, u"dddd, d 'de' mmmm 'de' yyyy", afternoon, u"quinta-feira, 5 de março de 2026");
    row("short names", system, u"ddd dd mmm", local(2026, 2, 28), u"sáb 28 fev");
    row("quoted letters stay", system, u"'dia' dd \"mm\"", afternoon, u"dia 05 mm");
    row("other characters copied", system, u"dd.mm.yyyy", midnight, u"05.03.2026");
    row("short date token", u"yyyy-mm-dd"_s, u"ddddd", afternoon, u"2026-03-05");
    row("empty at midnight", system, u"", midnight, u"05/03/2026");
    row("empty with a time", system, u"", afternoon, u"05/03/2026 14:07:09");
    row("empty with milliseconds only", system, u"", local(2026, 3, 5, 0, 0, 0, 500), u"05/03/2026 00:00:00");
    row("empty follows the settings", u"yyyy-mm-dd"_s, u"", midnight, u"2026-03-05");
    row("c like empty", system, u"c", afternoon, u"05/03/2026 14:07:09");
    row("two-digit year keeps its zero", system, u"yy", local(2005, 1, 1), u"05");
    row("day zero", system, u"dd/mm/yyyy hh:nn", local(1899, 12, 30), u"30/12/1899 00:00");
}

void DatesTest::formatDateTime()
{
    QFETCH(QString, shortDateFormat);
    QFETCH(QString, format);
    QFETCH(QDateTime, value);
    QFETCH(QString, expected);
    format::FormatSettings settings;
    settings.shortDateFormat = shortDateFormat;
    QCOMPARE(format::formatDateTime(format, value, settings), expected);
}

void DatesTest::invalidDateTimeIsEmpty()
{
    for (const QString &format : {QString(), u"dd/mm/yyyy"_s, u"'x'"_s})
        QCOMPARE(format::formatDateTime(format, QDateTime()), QString());
}

void DatesTest::days_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<double>("days");
    QTest::newRow("day zero") << local(1899, 12, 30) << 0.0;
    QTest::newRow("next day") << local(1899, 12, 31) << 1.0;
    QTest::newRow("first of 1900") << local(1900, 1, 1) << 2.0;
    QTest::newRow("first of 2000") << local(2000, 1, 1) << 36526.0;
    QTest::newRow("noon") << local(2026, 3, 5, 12) << 46086.5;
    QTest::newRow("evening") << local(2026, 3, 5, 18) << 46086.75;
    QTest::newRow("before day zero, time counts forwards") << local(1899, 12, 29, 6) << -1.25;
}

void DatesTest::days()
{
    QFETCH(QDateTime, value);
    QFETCH(double, days);
    QCOMPARE(format::toDays(value), days);
    QCOMPARE(format::fromDays(days), value);
}

void DatesTest::daysRoundTripToTheMillisecond_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::newRow("last millisecond of a day") << local(2026, 3, 5, 23, 59, 59, 999);
    QTest::newRow("first millisecond") << local(2026, 3, 5, 0, 0, 0, 1);
    QTest::newRow("odd time") << local(2024, 2, 29, 13, 37, 42, 123);
    QTest::newRow("far future") << local(2999, 12, 31, 23, 59, 59, 999);
    QTest::newRow("before day zero") << local(1850, 7, 14, 8, 30, 15, 250);
}

void DatesTest::daysRoundTripToTheMillisecond()
{
    QFETCH(QDateTime, value);
    const QDateTime back = format::fromDays(format::toDays(value));
    QCOMPARE(back, value);
    QCOMPARE(back.timeSpec(), Qt::LocalTime);
}

void DatesTest::fractionRoundingToTheNextDay()
{
    // A fraction a hair short of a whole day is midnight of the next day, not an invalid 24:00.
    QCOMPARE(format::fromDays(1.0 - 1e-10), local(1899, 12, 31));
    QCOMPARE(format::fromDays(-1.0 - (1.0 - 1e-10)), local(1899, 12, 28));
}

void DatesTest::daysOutOfRange()
{
    QCOMPARE(format::toDays(QDateTime()), 0.0);
    for (const double days : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
        QVERIFY(!format::fromDays(days).isValid());
}

QTEST_GUILESS_MAIN(DatesTest)
#include "tst_dates.moc"
