#include "OracleFixture.h"

#include "platform/db/DatabaseError.h"

#include <QTest>
#include <limits>

// Oracle's limits on what the built-ins give: text of at most 4000 bytes, dates from year 1 to
// 9999 (the stored form's range). An expected value starting with "ORA-" is the error expected.
class TestOracleLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textLimits_data();
    void textLimits();
    void dateLimits_data();
    void dateLimits();
    void sysdateBeyondTheRangeIsAnError_data();
    void sysdateBeyondTheRangeIsAnError();
};

namespace {
void compareValue(
    OracleFixture &fx, const QString &expression, const QString &expected, const OracleFixture::Params &params = {})
{
    QString actual;
    try {
        actual = fx.value(expression, params);
    } catch (const db::DatabaseError &error) {
        actual = error.message();
    }
    if (expected.startsWith(QLatin1String("ORA-")))
        QVERIFY2(actual.startsWith(expected), qPrintable(actual.left(200)));
    else
        QCOMPARE(actual, expected);
}
} // namespace

void TestOracleLimits::textLimits_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    // LPAD/RPAD: empty text (:empty, bound as such) is null, as text or filler, and so is the
    // result; a wider result is cut at 4000 bytes.
    QTest::newRow("rpad: empty filler is null") << "RPAD('abc', 10, :empty)"
                                                << "<null>";
    QTest::newRow("lpad: empty filler is null") << "LPAD('abc', 10, :empty)"
                                                << "<null>";
    QTest::newRow("lpad: empty text is null") << "LPAD(:empty, 3, '0')"
                                              << "<null>";
    QTest::newRow("rpad: 4000 bytes fit") << "LENGTH(RPAD('x', 4000, 'y'))"
                                          << "4000";
    QTest::newRow("rpad: cut at 4000 bytes") << "LENGTH(RPAD('x', 5000, 'y'))"
                                             << "4000";
    QTest::newRow("rpad: huge width cut at 4000 bytes") << "LENGTH(RPAD('x', 1e15))"
                                                        << "4000";
    QTest::newRow("lpad: huge width cut at 4000 bytes") << "LENGTH(LPAD('x', 1e15, '0'))"
                                                        << "4000";
    QTest::newRow("lpad: cut keeps the text at the end") << "SUBSTR(LPAD('abc', 5000, '-'), -4)"
                                                         << "-abc";
    QTest::newRow("rpad: cut between two-byte characters")
        << "LENGTH(RPAD('a', 4000, 'é')) || SUBSTR(RPAD('a', 4000, 'é'), -1)"
        << "2000é";
    // ||: a result beyond 4000 bytes is ORA-01489.
    QTest::newRow("concat: 4000 bytes fit") << "LENGTH(RPAD('x', 3999, 'x') || 'y')"
                                            << "4000";
    QTest::newRow("concat: text beyond 4000 bytes") << "RPAD('x', 4000, 'x') || 'y'"
                                                    << "ORA-01489";
    QTest::newRow("concat: number beyond 4000 bytes") << "RPAD('x', 3999, 'x') || 12"
                                                      << "ORA-01489";
    QTest::newRow("concat: nested beyond 4000 bytes") << "RPAD('x', 3000, 'x') || (RPAD('y', 3000, 'y') || 'z')"
                                                      << "ORA-01489";
    // SUBSTR: positions and lengths beyond any text.
    QTest::newRow("substr: length beyond any text") << "SUBSTR('abc', 2, 1e20)"
                                                    << "bc";
    QTest::newRow("substr: position beyond any text") << "SUBSTR('abc', 1e20)"
                                                      << "<null>";
    QTest::newRow("substr: position before any text") << "SUBSTR('abc', -1e20)"
                                                      << "<null>";
    // REPLACE: a result growing beyond 4000 bytes is ORA-01489.
    QTest::newRow("replace: growing beyond 4000 bytes") << "REPLACE(RPAD('x', 2001, 'x'), 'x', 'xx')"
                                                        << "ORA-01489";
    QTest::newRow("replace: growing to 4000 bytes") << "LENGTH(REPLACE(RPAD('x', 2000, 'x'), 'x', 'xx'))"
                                                    << "4000";
}

void TestOracleLimits::textLimits()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    OracleFixture fx;
    compareValue(fx, expression, expected, {{QStringLiteral("empty"), QString("")}});
}

void TestOracleLimits::dateLimits_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    const QString last = QStringLiteral("TO_DATE('31/12/9999','DD/MM/YYYY')");
    const QString first = QStringLiteral("TO_DATE('01/01/0001','DD/MM/YYYY')");
    const QString today = QStringLiteral("TO_DATE('15/03/2024','DD/MM/YYYY')");

    // date + n and date - n: whole days, fractions, and counts no date can hold.
    QTest::newRow("plus days: last day of 9999 reached") << last + " - 1 + 1"
                                                         << "9999-12-31";
    QTest::newRow("plus days: beyond 9999") << last + " + 1"
                                            << "ORA-01841";
    QTest::newRow("plus days: millions") << today + " + 3000000"
                                         << "ORA-01841";
    QTest::newRow("plus days: largest integer") << today + " + 9223372036854775807"
                                                << "ORA-01841";
    QTest::newRow("minus days: before year 1") << first + " - 1"
                                               << "ORA-01841";
    QTest::newRow("minus days: most negative integer") << today + " - 9223372036854775807"
                                                       << "ORA-01841";
    QTest::newRow("plus fraction: last second of 9999") << last + " + 86399/86400"
                                                        << "9999-12-31 23:59:59";
    QTest::newRow("plus fraction: beyond 9999") << last + " + 1.5"
                                                << "ORA-01841";
    QTest::newRow("plus fraction: before year 1") << first + " - 0.5"
                                                  << "ORA-01841";
    QTest::newRow("plus fraction: far beyond any date") << today + " + 1e300"
                                                        << "ORA-01841";
    // ADD_MONTHS: the month's arithmetic stays in range, backwards too.
    QTest::newRow("add months: to December 9999") << "ADD_MONTHS(" + today + ", 95709)"
                                                  << "9999-12-15";
    QTest::newRow("add months: beyond 9999") << "ADD_MONTHS(TO_DATE('15/12/9999','DD/MM/YYYY'), 1)"
                                             << "ORA-01841";
    QTest::newRow("add months: far out") << "ADD_MONTHS(" + today + ", 1e20)"
                                         << "ORA-01841";
    QTest::newRow("add months: before year 1") << "ADD_MONTHS(" + first + ", -1)"
                                               << "ORA-01841";
    QTest::newRow("add months: a year before year 1") << "ADD_MONTHS(" + first + ", -13)"
                                                      << "ORA-01841";
    QTest::newRow("add months: back to January of year 1") << "ADD_MONTHS(TO_DATE('31/12/0001','DD/MM/YYYY'), -11)"
                                                           << "0001-01-31";
    // The range's ends stay usable by the other date functions.
    QTest::newRow("last day: December 9999") << "LAST_DAY(TO_DATE('05/12/9999','DD/MM/YYYY'))"
                                             << "9999-12-31";
    QTest::newRow("trunc: to the year 1") << "TRUNC(TO_DATE('31/12/0001','DD/MM/YYYY'), 'YYYY')"
                                          << "0001-01-01";
    QTest::newRow("days between the range's ends") << last + " - " + first << "3652058";
    QTest::newRow("to_date: year 0") << "TO_DATE('01/01/0000','DD/MM/YYYY')"
                                     << "ORA-01841";
}

void TestOracleLimits::dateLimits()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    OracleFixture fx;
    compareValue(fx, expression, expected);
}

void TestOracleLimits::sysdateBeyondTheRangeIsAnError_data()
{
    QTest::addColumn<qint64>("offsetSeconds");
    const qint64 year = 366 * 86400LL;
    QTest::newRow("ten thousand years ahead") << 10000 * year;
    QTest::newRow("three thousand years behind") << -3000 * year;
    QTest::newRow("largest offset") << std::numeric_limits<qint64>::max();
    QTest::newRow("most negative offset") << std::numeric_limits<qint64>::min();
}

void TestOracleLimits::sysdateBeyondTheRangeIsAnError()
{
    QFETCH(qint64, offsetSeconds);
    OracleFixture fx;
    fx.session().clockOffsetSeconds = offsetSeconds;
    compareValue(fx, QStringLiteral("SYSDATE"), QStringLiteral("ORA-01841"));
}

QTEST_GUILESS_MAIN(TestOracleLimits)
#include "tst_oracle_limits.moc"
