#include "OracleFixture.h"

#include "platform/db/DatabaseError.h"

#include <QTest>

// Oracle's date, number, text and conversion built-ins, one table of cases per function: the
// documented examples and the edges (month ends, leap years, negative positions, nulls). A case
// expecting "ORA-nnnnn" expects that error.
class TestOracleBuiltins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monthsBetween_data();
    void monthsBetween() { check(); }
    void nextDay_data();
    void nextDay() { check(); }
    void nextDayInTheSessionLanguage_data();
    void nextDayInTheSessionLanguage();
    void dateNamesInTheSessionLanguage_data();
    void dateNamesInTheSessionLanguage();
    void truncDate_data();
    void truncDate() { check(); }
    void roundDate_data();
    void roundDate() { check(); }
    void roundNumber_data();
    void roundNumber() { check(); }
    void wholeNumbers_data();
    void wholeNumbers() { check(); }
    void arithmetic_data();
    void arithmetic() { check(); }
    void toNumber_data();
    void toNumber() { check(); }
    void sessionNumericCharacters_data();
    void sessionNumericCharacters();
    void dateFormats_data();
    void dateFormats() { check(); }
    void dateRange_data();
    void dateRange() { check(); }
    void instr_data();
    void instr() { check(); }
    void padByDisplayWidth_data();
    void padByDisplayWidth() { check(); }
    void numberFunctions_data();
    void numberFunctions() { check(); }
    void regexpSubstr_data();
    void regexpSubstr() { check(); }
    void regexpInstr_data();
    void regexpInstr() { check(); }
    void regexpReplace_data();
    void regexpReplace() { check(); }
    void regexpCountAndLike_data();
    void regexpCountAndLike() { check(); }
    void aggregates_data();
    void aggregates();
    void engineOnlyFunctionsRefused_data();
    void engineOnlyFunctionsRefused() { check(); }

private:
    static void columns();
    static void check(OracleFixture &fx);
    static void check()
    {
        OracleFixture fx;
        check(fx);
    }
};

void TestOracleBuiltins::columns()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
}

void TestOracleBuiltins::check(OracleFixture &fx)
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    if (!expected.startsWith(QLatin1String("ORA-"))) {
        QString value;
        try {
            value = fx.value(expression);
        } catch (const db::DatabaseError &error) {
            QFAIL(qPrintable(error.message()));
        }
        QCOMPARE(value, expected);
        return;
    }
    try {
        const QString value = fx.value(expression);
        QFAIL(qPrintable(QStringLiteral("no error but %1").arg(value)));
    } catch (const db::DatabaseError &error) {
        QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
    }
}

// Dates in the cases below are read with TO_DATE and the fixture's DD/MM/YYYY.
namespace {
QString d(const char *text)
{
    const QString t = QLatin1String(text);
    return t.size() > 10 ? QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')").arg(t)
                         : QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(t);
}
} // namespace

void TestOracleBuiltins::monthsBetween_data()
{
    columns();
    auto mb = [](const char *a, const char *b) { return QStringLiteral("MONTHS_BETWEEN(%1, %2)").arg(d(a), d(b)); };
    QTest::newRow("documented example") << "ROUND(" + mb("02/02/1995", "01/01/1995") + ", 8)" << "1.03225806";
    QTest::newRow("documented 3.45") << "ROUND(" + mb("15/04/2006", "01/01/2006") + ", 7)" << "3.4516129";
    QTest::newRow("same day of month") << mb("15/03/2024", "15/01/2024") << "2";
    QTest::newRow("same day, times ignored") << mb("15/03/2024 18:00:00", "15/01/2024 06:00:00") << "2";
    QTest::newRow("both month ends") << mb("30/04/2024", "31/03/2024") << "1";
    QTest::newRow("leap February end") << mb("29/02/2024", "31/01/2024") << "1";
    QTest::newRow("earlier is negative") << mb("31/01/2024", "29/02/2024") << "-1";
    QTest::newRow("one month end only") << "ROUND(" + mb("29/02/2024", "30/01/2024") + ", 8)" << "0.96774194";
    QTest::newRow("February 28 in a leap year") << "ROUND(" + mb("28/02/2024", "31/01/2024") + ", 8)" << "0.90322581";
    QTest::newRow("time counts in 31-day months") << mb("16/01/2024 12:00:00", "01/01/2024") << "0.5";
    QTest::newRow("years apart") << mb("01/03/2024", "01/03/2000") << "288";
    QTest::newRow("null") << "MONTHS_BETWEEN(NULL, SYSDATE)" << "<null>";
    QTest::newRow("text in the session format") << "MONTHS_BETWEEN('31/05/2024', '31/12/2023')" << "5";
    QTest::newRow("not a date") << "MONTHS_BETWEEN('xx', SYSDATE)" << "ORA-01858";
}

void TestOracleBuiltins::nextDay_data()
{
    columns();
    QTest::newRow("documented example") << "NEXT_DAY(" + d("15/10/2009") + ", 'TUESDAY')" << "2009-10-20";
    QTest::newRow("same weekday is a week on") << "NEXT_DAY(" + d("20/05/2000") + ", 'SATURDAY')" << "2000-05-27";
    QTest::newRow("abbreviation, any case") << "NEXT_DAY(" + d("20/05/2000") + ", 'Sun')" << "2000-05-21";
    QTest::newRow("letters after the abbreviation") << "NEXT_DAY(" + d("20/05/2000") + ", 'wedxyz')" << "2000-05-24";
    QTest::newRow("keeps the time") << "NEXT_DAY(" + d("15/10/2009 10:30:00") + ", 'FRI')" << "2009-10-16 10:30:00";
    QTest::newRow("into the next year") << "NEXT_DAY(" + d("31/12/2024") + ", 'WED')" << "2025-01-01";
    QTest::newRow("over February 29") << "NEXT_DAY(" + d("28/02/2024") + ", 'THU')" << "2024-02-29";
    QTest::newRow("null name") << "NEXT_DAY(SYSDATE, NULL)" << "<null>";
    QTest::newRow("shorter than the abbreviation") << "NEXT_DAY(SYSDATE, 'TU')" << "ORA-01846";
    QTest::newRow("no such day") << "NEXT_DAY(SYSDATE, 'HOLIDAY')" << "ORA-01846";
    QTest::newRow("beyond year 9999") << "NEXT_DAY(" + d("31/12/9999") + ", 'MON')" << "ORA-01841";
}

void TestOracleBuiltins::nextDayInTheSessionLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // 15/10/2009 was a Thursday.
    QTest::newRow("Portuguese full name") << "BRAZILIAN PORTUGUESE" << "segunda-feira" << "2009-10-19";
    QTest::newRow("Portuguese abbreviation") << "BRAZILIAN PORTUGUESE" << "SÁB" << "2009-10-17";
    QTest::newRow("English in Portuguese") << "BRAZILIAN PORTUGUESE" << "MONDAY" << "2009-10-19";
    QTest::newRow("Spanish") << "SPANISH" << "Miércoles" << "2009-10-21";
    QTest::newRow("Portuguese name in English") << "AMERICAN" << "SEGUNDA" << "ORA-01846";
}

void TestOracleBuiltins::nextDayInTheSessionLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    OracleFixture fx;
    fx.session().nlsDateLanguage = language;
    const QString sql = QStringLiteral("NEXT_DAY(%1, :name)").arg(d("15/10/2009"));
    try {
        QCOMPARE(fx.value(sql, {{QStringLiteral("name"), name}}), expected);
    } catch (const db::DatabaseError &error) {
        QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
    }
}

void TestOracleBuiltins::truncDate_data()
{
    columns();
    // 14/08/2024 was a Wednesday; 01/01/2024 a Monday.
    const QString day = d("14/08/2024 15:47:32");
    auto t = [&](const char *unit) { return QStringLiteral("TRUNC(%1, '%2')").arg(day, QLatin1String(unit)); };
    QTest::newRow("CC: centuries begin in year 1") << t("CC") << "2001-01-01";
    QTest::newRow("CC of 2000") << "TRUNC(" + d("31/12/2000") + ", 'SCC')" << "1901-01-01";
    QTest::newRow("YEAR") << t("YEAR") << "2024-01-01";
    QTest::newRow("IYYY: ISO year began in December")
        << "TRUNC(" + d("02/01/2021") + ", 'IYYY')" << "2019-12-30"; // 2021-01-02 is in ISO year 2020
    QTest::newRow("Q") << t("Q") << "2024-07-01";
    QTest::newRow("MONTH") << t("MONTH") << "2024-08-01";
    QTest::newRow("WW: weekday of January 1") << t("WW") << "2024-08-12";
    QTest::newRow("IW: Monday") << t("IW") << "2024-08-12";
    QTest::newRow("W: weekday of the month's first") << t("W") << "2024-08-08";
    QTest::newRow("DAY: Sunday") << t("DAY") << "2024-08-11";
    QTest::newRow("D, lower case") << t("d") << "2024-08-11";
    QTest::newRow("DD") << t("DD") << "2024-08-14";
    QTest::newRow("HH24") << t("HH24") << "2024-08-14 15:00:00";
    QTest::newRow("MI") << t("MI") << "2024-08-14 15:47:00";
    QTest::newRow("no unit is the day") << "TRUNC(" + day + ")" << "2024-08-14";
    QTest::newRow("null unit") << "TRUNC(" + day + ", NULL)" << "<null>";
    QTest::newRow("seconds are no unit") << t("SS") << "ORA-01899";
    QTest::newRow("unknown unit") << t("XX") << "ORA-01899";
}

void TestOracleBuiltins::roundDate_data()
{
    columns();
    const QString day = d("14/08/2024 15:47:32");
    auto r = [&](const char *unit) { return QStringLiteral("ROUND(%1, '%2')").arg(day, QLatin1String(unit)); };
    QTest::newRow("documented: year rounds up on July 1") << "ROUND(" + d("27/10/2000") + ", 'YEAR')" << "2001-01-01";
    QTest::newRow("June 30 rounds down") << "ROUND(" + d("30/06/2024 23:59:59") + ", 'YYYY')" << "2024-01-01";
    QTest::newRow("July 1 rounds up") << "ROUND(" + d("01/07/2024") + ", 'YYYY')" << "2025-01-01";
    QTest::newRow("CC below 51") << "ROUND(" + d("31/12/2050") + ", 'CC')" << "2001-01-01";
    QTest::newRow("CC at 51") << "ROUND(" + d("01/01/2051") + ", 'CC')" << "2101-01-01";
    QTest::newRow("Q before the 16th of its second month") << r("Q") << "2024-07-01";
    QTest::newRow("Q on the 16th of its second month") << "ROUND(" + d("16/11/2024") + ", 'Q')" << "2025-01-01";
    QTest::newRow("MM before the 16th") << r("MM") << "2024-08-01";
    QTest::newRow("MM on the 16th of a leap February") << "ROUND(" + d("16/02/2024") + ", 'MM')" << "2024-03-01";
    QTest::newRow("WW within half a week") << r("WW") << "2024-08-12";
    QTest::newRow("W beyond half a week") << r("W") << "2024-08-15";
    QTest::newRow("DAY beyond half a week") << r("DAY") << "2024-08-18";
    QTest::newRow("DD after noon") << r("DD") << "2024-08-15";
    QTest::newRow("DD before noon") << "ROUND(" + d("14/08/2024 11:59:59") + ")" << "2024-08-14";
    QTest::newRow("HH") << r("HH") << "2024-08-14 16:00:00";
    QTest::newRow("MI") << r("MI") << "2024-08-14 15:48:00";
    QTest::newRow("into year 10000") << "ROUND(" + d("31/12/9999") + ", 'YYYY')" << "ORA-01841";
    QTest::newRow("null") << "ROUND(TO_DATE(NULL), 'MM')" << "<null>";
}

void TestOracleBuiltins::roundNumber_data()
{
    columns();
    QTest::newRow("documented ROUND one place") << "ROUND(15.193, 1)" << "15.2";
    QTest::newRow("documented ROUND left of the point") << "ROUND(15.193, -1)" << "20";
    QTest::newRow("documented TRUNC one place") << "TRUNC(15.79, 1)" << "15.7";
    QTest::newRow("documented TRUNC left of the point") << "TRUNC(15.79, -1)" << "10";
    QTest::newRow("half away from zero") << "ROUND(-2.5)" << "-3";
    QTest::newRow("decimal digits, not binary") << "ROUND(1.005, 2)" << "1.01";
    QTest::newRow("hundreds") << "ROUND(1250, -2)" << "1300";
    QTest::newRow("beyond every digit") << "ROUND(1250, -5)" << "0";
    QTest::newRow("64-bit stays exact") << "TO_CHAR(TRUNC(9223372036854775807, -1))" << "9223372036854775800";
    QTest::newRow("null places") << "ROUND(1.5, NULL)" << "<null>";
    QTest::newRow("text number") << "ROUND('2.75', 1)" << "2.8";
}

void TestOracleBuiltins::wholeNumbers_data()
{
    columns();
    QTest::newRow("literal beyond 2^53") << "TO_CHAR(9007199254740993)" << "9007199254740993";
    QTest::newRow("sum beyond 2^53") << "TO_CHAR(9007199254740993 + 1)" << "9007199254740994";
    QTest::newRow("largest with a model") << "TO_CHAR(9223372036854775807, 'FM9999999999999999999')"
                                          << "9223372036854775807";
    QTest::newRow("smallest with a model") << "TO_CHAR(-9223372036854775807 - 1, 'FM9999999999999999999')"
                                           << "-9223372036854775808";
    QTest::newRow("MOD of large numbers") << "MOD(9223372036854775807, 10)" << "7";
    QTest::newRow("a millionth") << "TO_CHAR(0.000001)" << ".000001";
    QTest::newRow("a small fraction") << "TO_CHAR(1.5E-10)" << ".00000000015";
    QTest::newRow("decimal sum") << "TO_CHAR(0.1 + 0.2)" << ".3";
    QTest::newRow("beyond 64 bits: 15 digits kept, none made up")
        << "TO_CHAR(123456789012345678901234567890)" << "123456789012346000000000000000";
    QTest::newRow("model rounds decimal digits") << "TO_CHAR(1.005, 'FM9.99')" << "1.01";
    QTest::newRow("too wide for the model") << "TO_CHAR(9223372036854775807, '999')" << "####";
}

// +, -, * and / as Oracle answers them: a result beyond the largest number and a zero divisor are
// errors, not infinity or null; chains keep the operators' precedence.
void TestOracleBuiltins::arithmetic_data()
{
    columns();
    QTest::newRow("sum beyond the largest number") << "1e308 + 1e308" << "ORA-01426";
    QTest::newRow("product beyond the largest number") << "TO_CHAR(1e200 * 1e200)" << "ORA-01426";
    QTest::newRow("beyond in the middle of a chain") << "1e308 + 1e308 - 1e308" << "ORA-01426";
    QTest::newRow("quotient beyond the largest number") << "1e308 / 1e-10" << "ORA-01426";
    QTest::newRow("division by zero") << "1 / 0" << "ORA-01476";
    QTest::newRow("division by a zero text") << "1 / '0'" << "ORA-01476";
    QTest::newRow("division by text that is no number") << "1 / 'x'" << "ORA-01722";
    QTest::newRow("null divisor") << "1 / NULL" << "<null>";
    QTest::newRow("precedence in a chain") << "2 + 3 * 4 - 10 / 4" << "11.5";
    QTest::newRow("left to right") << "10 - 3 - 2" << "5";
    QTest::newRow("parentheses kept") << "(2 + 3) * (4 - 10) / 4" << "-7.5";
    QTest::newRow("parenthesised right side") << "10 - (3 - 2)" << "9";
    QTest::newRow("division chain") << "100 / 5 / 2 * 3" << "30";
    // One check at the end of the chain: SQLite's parser would not take a call per operator.
    QStringList ones(100, "1");
    QTest::newRow("100 terms") << ones.join(" + ") << "100";
}

void TestOracleBuiltins::toNumber_data()
{
    columns();
    QTest::newRow("group and decimal") << "TO_NUMBER('1,234.56', '9G999D99')" << "1234.56";
    QTest::newRow("literal separators") << "TO_NUMBER('1,234.5', '9,999.9')" << "1234.5";
    QTest::newRow("sign and zeros") << "TO_NUMBER('-0012.5', '9999.99')" << "-12.5";
    QTest::newRow("FM model") << "TO_NUMBER('42', 'FM999')" << "42";
    QTest::newRow("largest 64-bit") << "TO_CHAR(TO_NUMBER('9223372036854775807'))" << "9223372036854775807";
    QTest::newRow("NLS parameter")
        << "TO_NUMBER('1.234,5', '9G999D9', 'NLS_NUMERIC_CHARACTERS = '',.''')" << "1234.5";
    QTest::newRow("null") << "TO_NUMBER(NULL, '999')" << "<null>";
    QTest::newRow("more digits than the model") << "TO_NUMBER('12345', '999')" << "ORA-01722";
    QTest::newRow("more decimals than the model") << "TO_NUMBER('1.234', '9.99')" << "ORA-01722";
    QTest::newRow("two points") << "TO_NUMBER('1.2.3', '99D99')" << "ORA-01722";
    QTest::newRow("letters") << "TO_NUMBER('abc')" << "ORA-01722";
    QTest::newRow("bad NLS parameter") << "TO_NUMBER('1', '9', 'NLS_DATE_FORMAT=''X''')" << "ORA-12702";
    QTest::newRow("bad model") << "TO_NUMBER('1', '9X')" << "ORA-01481";
}

void TestOracleBuiltins::sessionNumericCharacters_data()
{
    columns();
    QTest::newRow("TO_CHAR with D and G") << "TO_CHAR(1234.5, '9G999D99')" << " 1.234,50";
    QTest::newRow("literal point stays") << "TO_CHAR(1234.5, '9999.99')" << " 1234.50";
    QTest::newRow("TO_NUMBER without a model") << "TO_NUMBER('1,5') * 2" << "3";
    QTest::newRow("TO_NUMBER with D and G") << "TO_NUMBER('1.234,5', '9G999D9')" << "1234.5";
    QTest::newRow("point is no decimal") << "TO_NUMBER('1.5')" << "ORA-01722";
}

void TestOracleBuiltins::sessionNumericCharacters()
{
    OracleFixture fx;
    fx.session().nlsNumericCharacters = QStringLiteral(",.");
    check(fx);
}

void TestOracleBuiltins::dateFormats_data()
{
    columns();
    auto iso = [](const char *text, const char *model) {
        return QStringLiteral("TO_CHAR(TO_DATE('%1', '%2'), 'YYYY-MM-DD HH24:MI')")
            .arg(QLatin1String(text), QLatin1String(model));
    };
    // RR: 00-49 in this century and 50-99 in the last while the current year ends in 00-49.
    QTest::newRow("RRMMDD reads two year digits") << iso("990115", "RRMMDD") << "1999-01-15 00:00";
    QTest::newRow("RRMMDD below 50") << iso("490115", "RRMMDD") << "2049-01-15 00:00";
    QTest::newRow("YYMMDD in this century") << iso("240229", "YYMMDD") << "2024-02-29 00:00";
    QTest::newRow("RR with a separator takes four digits") << iso("15/01/1999", "DD/MM/RR") << "1999-01-15 00:00";
    QTest::newRow("RR with two digits") << iso("15/01/99", "DD/MM/RR") << "1999-01-15 00:00";
    QTest::newRow("YYMMDD not a leap year") << iso("230229", "YYMMDD") << "ORA-01839";
    QTest::newRow("P.M. read") << iso("01/02/2024 10:30 P.M.", "DD/MM/YYYY HH:MI A.M.") << "2024-02-01 22:30";
    QTest::newRow("PM read by A.M.") << iso("01/02/2024 10:30 PM", "DD/MM/YYYY HH:MI A.M.") << "2024-02-01 22:30";
    QTest::newRow("12 A.M. is midnight") << iso("01/02/2024 12:05 A.M.", "DD/MM/YYYY HH:MI P.M.") << "2024-02-01 00:05";
    QTest::newRow("P.M. written") << "TO_CHAR(" + d("01/02/2024 22:30:00") + ", 'HH:MI P.M.')" << "10:30 P.M.";
    QTest::newRow("a.m. written small") << "TO_CHAR(" + d("01/02/2024 09:05:00") + ", 'HH:MI a.m.')" << "09:05 a.m.";
    QTest::newRow("no meridian") << iso("01/02/2024 10:30", "DD/MM/YYYY HH:MI A.M.") << "ORA-01855";
    QTest::newRow("input longer than the model") << iso("20240115 1", "YYYYMMDD") << "ORA-01830";
    QTest::newRow("time after a date-only model") << iso("15/01/2024 10:30", "DD/MM/YYYY") << "ORA-01830";
}

void TestOracleBuiltins::dateRange_data()
{
    columns();
    QTest::newRow("day after 9999-12-31") << d("31/12/9999") + " + 1" << "ORA-01841";
    QTest::newRow("second after the last") << d("31/12/9999 23:59:59") + " + 1/86400" << "ORA-01841";
    QTest::newRow("day before year 1") << d("01/01/0001") + " - 1" << "ORA-01841";
    QTest::newRow("half a day before year 1") << "TO_CHAR(" + d("01/01/0001") + " - 0.5)" << "ORA-01841";
    QTest::newRow("year 0") << "TO_DATE('01/01/0000', 'DD/MM/YYYY')" << "ORA-01841";
    QTest::newRow("months beyond 9999") << "ADD_MONTHS(" + d("15/06/9999") + ", 7)" << "ORA-01841";
    QTest::newRow("months before year 1") << "ADD_MONTHS(" + d("15/06/0001") + ", -6)" << "ORA-01841";
    QTest::newRow("the last day itself") << "TO_CHAR(" + d("30/12/9999") + " + 1, 'DD/MM/YYYY')" << "31/12/9999";
    QTest::newRow("far beyond") << d("01/01/2024") + " + 1e300" << "ORA-01841";
}

void TestOracleBuiltins::instr_data()
{
    columns();
    QTest::newRow("documented from 3, second") << "INSTR('CORPORATE FLOOR', 'OR', 3, 2)" << "14";
    QTest::newRow("documented backwards") << "INSTR('CORPORATE FLOOR', 'OR', -3, 2)" << "2";
    QTest::newRow("from the start") << "INSTR('CORPORATE FLOOR', 'OR')" << "2";
    QTest::newRow("position beyond a match") << "INSTR('CORPORATE FLOOR', 'OR', 15)" << "0";
    QTest::newRow("backwards from the last character") << "INSTR('CORPORATE FLOOR', 'OR', -1)" << "14";
    QTest::newRow("overlapping matches") << "INSTR('AAAA', 'AA', 1, 3)" << "3";
    QTest::newRow("fewer occurrences") << "INSTR('CORPORATE FLOOR', 'OR', 1, 4)" << "0";
    QTest::newRow("characters, not bytes") << "INSTR('açúcar açúcar', 'car', 5)" << "11";
    QTest::newRow("backwards over accents") << "INSTR('açúcar açúcar', 'ú', -1, 2)" << "3";
    QTest::newRow("position 0") << "INSTR('abc', 'a', 0)" << "0";
    QTest::newRow("beyond the start backwards") << "INSTR('abc', 'a', -4)" << "0";
    QTest::newRow("null position") << "INSTR('abc', 'a', NULL)" << "<null>";
    QTest::newRow("empty text is null") << "INSTR('abc', '', 1)" << "<null>";
    QTest::newRow("number searched") << "INSTR(12345, 34, 1, 1)" << "3";
    QTest::newRow("occurrence 0") << "INSTR('abc', 'a', 1, 0)" << "ORA-01428";
}

void TestOracleBuiltins::padByDisplayWidth_data()
{
    columns();
    QTest::newRow("documented LPAD") << "LPAD('Page 1', 15, '*.')" << "*.*.*.*.*Page 1";
    QTest::newRow("documented RPAD") << "RPAD('Page 1', 15, '*.')" << "Page 1*.*.*.*.*";
    QTest::newRow("cut to the width") << "LPAD('abcdef', 3)" << "abc";
    QTest::newRow("wide characters count two") << "LPAD('日本', 6, '*')" << "**日本";
    QTest::newRow("wide filler") << "RPAD('ab', 6, '日')" << "ab日日";
    QTest::newRow("wide filler one column short") << "RPAD('ab', 5, '日')" << "ab日";
    QTest::newRow("cut before a wide character") << "RPAD('日本語', 3)" << "日";
    QTest::newRow("accents are one column") << "LPAD('açúcar', 8, '-')" << "--açúcar";
    QTest::newRow("combining mark takes none") << QString::fromUtf8("RPAD('e\xcc\x81', 3, '.')")
                                               << QString::fromUtf8("e\xcc\x81..");
    QTest::newRow("zero width is null") << "LPAD('abc', 0)" << "<null>";
}

void TestOracleBuiltins::numberFunctions_data()
{
    columns();
    QTest::newRow("CONCAT documented") << "CONCAT(CONCAT('Hall', '''s job category is '), 'CLERK')"
                                       << "Hall's job category is CLERK";
    QTest::newRow("CONCAT with null") << "CONCAT('a', NULL)" << "a";
    QTest::newRow("CONCAT of nulls") << "CONCAT(NULL, '')" << "<null>";
    QTest::newRow("CONCAT number and date") << "CONCAT(12, " + d("05/03/2024") + ")" << "1205/03/2024";
    QTest::newRow("BITAND documented") << "BITAND(6, 3)" << "2";
    QTest::newRow("BITAND flags") << "BITAND(13, 4)" << "4";
    QTest::newRow("BITAND fractions cut") << "BITAND(7.9, 2.2)" << "2";
    QTest::newRow("BITAND null") << "BITAND(NULL, 3)" << "<null>";
    QTest::newRow("REMAINDER documented sense") << "REMAINDER(11, 4)" << "-1";
    QTest::newRow("REMAINDER half to even down") << "REMAINDER(10, 4)" << "2";
    QTest::newRow("REMAINDER half to even up") << "REMAINDER(6, 4)" << "-2";
    QTest::newRow("REMAINDER negative") << "REMAINDER(-11, 4)" << "1";
    QTest::newRow("REMAINDER fractions") << "REMAINDER(5.5, 2)" << "-0.5";
    QTest::newRow("REMAINDER by zero") << "REMAINDER(5, 0)" << "ORA-01476";
    QTest::newRow("NANVL of a number") << "NANVL(2.5, 0)" << "2.5";
    QTest::newRow("NANVL null") << "NANVL(NULL, 0)" << "<null>";
    QTest::newRow("NANVL of NaN") << "NANVL('NaN', 0)" << "0";
    QTest::newRow("NANVL of text") << "NANVL('x', 0)" << "ORA-01722";
    QTest::newRow("too few arguments") << "MONTHS_BETWEEN(SYSDATE)" << "ORA-00938";
    QTest::newRow("too many arguments") << "CONCAT('a', 'b', 'c')" << "ORA-00939";
    QTest::newRow("WITHIN GROUP elsewhere") << "(SELECT RANK(1) WITHIN GROUP (ORDER BY 1) FROM DUAL)" << "ORA-03001";
    QTest::newRow("LISTAGG as an analytic") << "(SELECT LISTAGG(1) WITHIN GROUP (ORDER BY 1) OVER () FROM DUAL)"
                                           << "ORA-03001";
}

void TestOracleBuiltins::regexpSubstr_data()
{
    columns();
    const QString address = QStringLiteral("'500 Oracle Parkway, Redwood Shores, CA'");
    QTest::newRow("documented between commas") << "REGEXP_SUBSTR(" + address + ", ',[^,]+,')" << ", Redwood Shores,";
    QTest::newRow("documented URL")
        << "REGEXP_SUBSTR('http://www.example.com/products', 'http://([[:alnum:]]+\\.?){3,4}/?')"
        << "http://www.example.com/";
    QTest::newRow("documented subexpression")
        << "REGEXP_SUBSTR('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4)" << "78";
    QTest::newRow("occurrence") << "REGEXP_SUBSTR(" + address + ", '[^ ]+', 1, 3)" << "Parkway,";
    QTest::newRow("from a position") << "REGEXP_SUBSTR('ab12cd34', '[[:digit:]]+', 5)" << "34";
    QTest::newRow("POSIX class takes accents") << "REGEXP_SUBSTR('açúcar mel', '[[:alpha:]]+')" << "açúcar";
    QTest::newRow("case-insensitive") << "REGEXP_SUBSTR('Romaneio', 'ROM', 1, 1, 'i')" << "Rom";
    QTest::newRow("case-sensitive by default") << "REGEXP_SUBSTR('Romaneio', 'ROM')" << "<null>";
    QTest::newRow("lazy quantifier") << "REGEXP_SUBSTR('<a><b>', '<.+?>')" << "<a>";
    QTest::newRow("no such occurrence") << "REGEXP_SUBSTR('abc', 'b', 1, 2)" << "<null>";
    QTest::newRow("position beyond the end") << "REGEXP_SUBSTR('abc', '.', 4)" << "<null>";
    QTest::newRow("null pattern") << "REGEXP_SUBSTR('abc', NULL)" << "<null>";
    QTest::newRow("position 0") << "REGEXP_SUBSTR('abc', 'a', 0)" << "ORA-01428";
    QTest::newRow("unmatched bracket") << "REGEXP_SUBSTR('abc', '[a')" << "ORA-12726";
    QTest::newRow("unmatched parenthesis") << "REGEXP_SUBSTR('abc', '(a')" << "ORA-12725";
    QTest::newRow("bad match parameter") << "REGEXP_SUBSTR('abc', 'a', 1, 1, 'q')" << "ORA-01760";
}

void TestOracleBuiltins::regexpInstr_data()
{
    columns();
    const QString address = QStringLiteral("'500 Oracle Parkway, Redwood Shores, CA'");
    QTest::newRow("documented sixth word") << "REGEXP_INSTR(" + address + ", '[^ ]+', 1, 6)" << "37";
    QTest::newRow("documented after the match")
        << "REGEXP_INSTR(" + address + ", '[s|r|p][[:alpha:]]{6}', 3, 2, 1, 'i')" << "28";
    QTest::newRow("documented subexpression") << "REGEXP_INSTR('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 4)"
                                              << "7";
    QTest::newRow("characters, not bytes") << "REGEXP_INSTR('açúcar', 'c')" << "4";
    QTest::newRow("no match") << "REGEXP_INSTR('abc', 'x')" << "0";
    QTest::newRow("null source") << "REGEXP_INSTR(NULL, 'x')" << "<null>";
}

void TestOracleBuiltins::regexpReplace_data()
{
    columns();
    QTest::newRow("documented squeeze blanks") << "REGEXP_REPLACE('500   Oracle     Parkway', '( ){2,}', ' ')"
                                               << "500 Oracle Parkway";
    QTest::newRow("documented phone")
        << "REGEXP_REPLACE('515.123.4567', '([[:digit:]]{3})\\.([[:digit:]]{3})\\.([[:digit:]]{4})', "
           "'(\\1) \\2-\\3')"
        << "(515) 123-4567";
    QTest::newRow("swap words") << "REGEXP_REPLACE('Ana Silva', '([[:alpha:]]+) ([[:alpha:]]+)', '\\2, \\1')"
                                << "Silva, Ana";
    QTest::newRow("second occurrence only") << "REGEXP_REPLACE('a-b-c', '-', '+', 1, 2)" << "a-b+c";
    QTest::newRow("from a position") << "REGEXP_REPLACE('aaa', 'a', 'b', 2)" << "abb";
    QTest::newRow("no replacement removes") << "REGEXP_REPLACE('a1b2', '[[:digit:]]')" << "ab";
    QTest::newRow("everything removed is null") << "REGEXP_REPLACE('123', '[0-9]')" << "<null>";
    QTest::newRow("null pattern keeps the text") << "REGEXP_REPLACE('abc', NULL, 'x')" << "abc";
    QTest::newRow("negative occurrence") << "REGEXP_REPLACE('abc', 'a', 'x', 1, -1)" << "ORA-01428";
}

void TestOracleBuiltins::regexpCountAndLike_data()
{
    columns();
    QTest::newRow("documented count from 2") << "REGEXP_COUNT('123123123123', '123', 2, 'i')" << "3";
    QTest::newRow("documented count of a group") << "REGEXP_COUNT('123123123123123', '(12)3', 1, 'i')" << "5";
    QTest::newRow("count without matches") << "REGEXP_COUNT('abc', 'x')" << "0";
    QTest::newRow("count of nothing") << "REGEXP_COUNT(NULL, 'x')" << "<null>";
    QTest::newRow("line anchors with m") << "REGEXP_COUNT('a' || CHR(10) || 'a', '^a$', 1, 'm')" << "2";
    QTest::newRow("no line anchors without m") << "REGEXP_COUNT('a' || CHR(10) || 'a', '^a$')" << "0";
    QTest::newRow("dot and line break with n") << "REGEXP_COUNT('a' || CHR(10) || 'b', 'a.b', 1, 'n')" << "1";
    QTest::newRow("dot stops at a line break") << "REGEXP_COUNT('a' || CHR(10) || 'b', 'a.b')" << "0";
    QTest::newRow("LIKE in a condition")
        << "(SELECT COUNT(*) FROM DUAL WHERE REGEXP_LIKE('Steven', '^Ste(v|ph)en$'))" << "1";
    QTest::newRow("LIKE not matching") << "(SELECT COUNT(*) FROM DUAL WHERE REGEXP_LIKE('Stefan', '^Ste(v|ph)en$'))"
                                       << "0";
}

void TestOracleBuiltins::aggregates_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LISTAGG ordered") << "LISTAGG(nome, '; ') WITHIN GROUP (ORDER BY nome)"
                                     << "Ana; Bia; Caio; Caio; Caio; Davi";
    QTest::newRow("LISTAGG descending by another column")
        << "LISTAGG(id, ',') WITHIN GROUP (ORDER BY peso DESC, id)" << "6,3,5,4,1,2";
    QTest::newRow("LISTAGG nulls last ascending") << "LISTAGG(id, ',') WITHIN GROUP (ORDER BY peso)"
                                                  << "2,1,4,5,3,6";
    QTest::newRow("LISTAGG nulls first") << "LISTAGG(id, ',') WITHIN GROUP (ORDER BY peso NULLS FIRST)"
                                         << "6,2,1,4,5,3";
    QTest::newRow("LISTAGG skips nulls") << "LISTAGG(apelido) WITHIN GROUP (ORDER BY id)" << "xy";
    QTest::newRow("LISTAGG DISTINCT") << "LISTAGG(DISTINCT nome, ',') WITHIN GROUP (ORDER BY nome)"
                                      << "Ana,Bia,Caio,Davi";
    QTest::newRow("LISTAGG of dates") << "LISTAGG(dia, ' ') WITHIN GROUP (ORDER BY dia)"
                                      << "01/02/2024 29/02/2024";
    QTest::newRow("LISTAGG DISTINCT descending") << "LISTAGG(DISTINCT nome, ',') WITHIN GROUP (ORDER BY nome DESC)"
                                                 << "Davi,Caio,Bia,Ana";
    QTest::newRow("LISTAGG beyond 4000 bytes") << "LISTAGG(RPAD(nome, 1000, '.')) WITHIN GROUP (ORDER BY id)"
                                               << "ORA-01489";
    QTest::newRow("MEDIAN odd") << "MEDIAN(peso)" << "3";
    QTest::newRow("MEDIAN even") << "MEDIAN(id)" << "3.5";
    QTest::newRow("MEDIAN of dates") << "TO_CHAR(MEDIAN(dia), 'DD/MM/YYYY')" << "15/02/2024";
    QTest::newRow("SUM") << "SUM(peso)" << "15";
    QTest::newRow("AVG") << "AVG(peso)" << "3";
    QTest::newRow("SUM of numbers written as text") << "SUM(TO_CHAR(peso))" << "15";
    // A NUMBER column of the development database can hold text; Oracle reads it as a number.
    QTest::newRow("SUM of text in a NUMBER column") << "SUM(qtd)" << "ORA-01722";
    QTest::newRow("AVG of text in a NUMBER column") << "AVG(qtd)" << "ORA-01722";
    QTest::newRow("SUM beyond the largest number") << "SUM(peso * 1.7e307)" << "ORA-01426";
    QTest::newRow("SUM of no rows") << "SUM(CASE WHEN id > 9 THEN peso END)" << "<null>";
}

void TestOracleBuiltins::aggregates()
{
    QFETCH(QString, select);
    QFETCH(QString, expected);
    OracleFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE orvel.pessoa (id NUMBER, nome VARCHAR2(20), peso NUMBER, "
                           "apelido VARCHAR2(5), dia DATE, qtd NUMBER)"));
    fx.exec(QStringLiteral("INSERT INTO orvel.pessoa VALUES (1, 'Caio', 2, NULL, NULL, 1), (2, 'Bia', 1, 'x', NULL, 2), "
                           "(3, 'Caio', 5, NULL, '2024-02-29', 'três'), (4, 'Ana', 3, NULL, NULL, 4), "
                           "(5, 'Davi', 4, 'y', '2024-02-01', 5), (6, 'Caio', NULL, NULL, NULL, NULL)"));
    const QString sql = QStringLiteral("SELECT %1 FROM orvel.pessoa").arg(select);
    if (expected.startsWith(QLatin1String("ORA-"))) {
        try {
            fx.run(sql);
            QFAIL("no error");
        } catch (const db::DatabaseError &error) {
            QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
        }
        return;
    }
    const auto result = fx.run(sql);
    QCOMPARE(display(result.rows.at(0).at(0)), expected);
}

void TestOracleBuiltins::engineOnlyFunctionsRefused_data()
{
    columns();
    QTest::newRow("printf") << "printf('%d', 1)" << "ORA-00904: \"PRINTF\": invalid identifier";
    QTest::newRow("zeroblob") << "ZEROBLOB(3)" << "ORA-00904";
    QTest::newRow("randomblob") << "randomblob(3)" << "ORA-00904";
    QTest::newRow("strftime") << "strftime('%Y', 'now')" << "ORA-00904";
    QTest::newRow("ifnull") << "IFNULL(NULL, 1)" << "ORA-00904";
    QTest::newRow("typeof") << "typeof(1)" << "ORA-00904";
    QTest::newRow("json") << "json_extract('{}', '$.a')" << "ORA-00904";
    QTest::newRow("the dialect's helpers") << "ora_date_add(SYSDATE, 1)" << "ORA-00904";
    QTest::newRow("Oracle's own still run") << "NULLIF(1, 2)" << "1";
}

void TestOracleBuiltins::dateNamesInTheSessionLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    const QString portuguese = QStringLiteral("BRAZILIAN PORTUGUESE");
    // 05/03/2024 was a Tuesday, 01/01/2025 a Wednesday.
    QTest::newRow("MON") << portuguese << "TO_CHAR(" + d("15/02/2024") + ", 'DD-MON-YYYY')" << "15-FEV-2024";
    QTest::newRow("Month written out") << portuguese
                                       << "TO_CHAR(" + d("05/03/2024") + ", 'DD \"de\" FMMonth \"de\" YYYY')"
                                       << "05 de Março de 2024";
    QTest::newRow("MONTH padded to the longest") << portuguese << "TO_CHAR(" + d("05/03/2024") + ", 'MONTH') || '|'"
                                                 << "MARÇO    |";
    QTest::newRow("DY") << portuguese << "TO_CHAR(" + d("05/03/2024") + ", 'DY')" << "TER";
    QTest::newRow("Day in fill mode") << portuguese << "TO_CHAR(" + d("05/03/2024") + ", 'FMDay')" << "Terça-feira";
    QTest::newRow("DAY padded to the longest") << portuguese << "TO_CHAR(" + d("05/03/2024") + ", 'DAY') || '|'"
                                               << "TERÇA-FEIRA  |";
    QTest::newRow("MON read") << portuguese << "TO_CHAR(TO_DATE('15-fev-2024', 'DD-MON-YYYY'), 'DD/MM/YYYY')"
                              << "15/02/2024";
    QTest::newRow("English MON still read") << portuguese
                                            << "TO_CHAR(TO_DATE('15-FEB-2024', 'DD-MON-YYYY'), 'DD/MM/YYYY')"
                                            << "15/02/2024";
    QTest::newRow("MONTH and DAY read") << portuguese
                                        << "TO_CHAR(TO_DATE('Domingo, 01 dezembro 2024', 'DAY, DD MONTH YYYY'), "
                                           "'DD/MM/YYYY')"
                                        << "01/12/2024";
    QTest::newRow("Spanish day") << "SPANISH" << "TO_CHAR(" + d("01/01/2025") + ", 'fmday')" << "miércoles";
    QTest::newRow("Spanish month") << "SPANISH" << "TO_CHAR(" + d("01/01/2025") + ", 'Mon')" << "Ene";
    QTest::newRow("American") << "AMERICAN" << "TO_CHAR(" + d("05/03/2024") + ", 'Day') || '|'" << "Tuesday  |";
    QTest::newRow("unknown language is English") << "KLINGON" << "TO_CHAR(" + d("05/03/2024") + ", 'MON')" << "MAR";
}

void TestOracleBuiltins::dateNamesInTheSessionLanguage()
{
    QFETCH(QString, language);
    OracleFixture fx;
    fx.session().nlsDateLanguage = language;
    check(fx);
}

QTEST_GUILESS_MAIN(TestOracleBuiltins)
#include "tst_oracle_builtins.moc"
