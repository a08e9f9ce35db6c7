/*
 * Evaluates Oracle-style expressions and queries through OracleFixture on a SQLite database, and
 * compares the displayed text, the error code or the raw bytes with what Oracle semantics call
 * for. The table-driven tests get their rows from a matching data function, and each row runs
 * against a fixture of its own, so session changes do not carry over. Two tests change the
 * fixture's session midway, its date format or its clock offset, and expect later statements on
 * the same fixture to follow. The byte-level test goes past the Oracle layer and calls the SQL
 * functions directly on the SQLite handle.
 */
#include "OracleFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/Statement.h"

#include <QDate>
#include <QTest>

// Oracle's built-ins as the translated statements compute them, one expression at a time.
class TestOracleFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: the one ending in _data fills the table, and its partner then
    // runs once per row. Renaming one without the other breaks the pair, and QFETCH finds no data.
    void expressions_data();
    void expressions();
    void dateComparisonUsesSessionFormat();
    void badDateTextIsAnOracleError_data();
    void badDateTextIsAnOracleError();
    void sysdateFollowsClockOffset();
    void likeIsCaseSensitive_data();
    void likeIsCaseSensitive();
    void textResultsKeepEveryByte_data();
    void textResultsKeepEveryByte();
};

// Expected values are display text, not typed values, so numbers, dates and text share one column.
// A null result is written <null>, which keeps it apart from empty text.
void TestOracleFunctions::expressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    // TO_CHAR with number models: a blank for the sign, # when the number does not fit.
    QTest::newRow("09 one") << "TO_CHAR(1,'09')" << " 01";
    QTest::newRow("09 negative") << "TO_CHAR(-1,'09')" << "-01";
    QTest::newRow("09 zero") << "TO_CHAR(0,'09')" << " 00";
    // The model has two digit places plus one for the sign, so a number that does not fit yields
    // three # signs. The six-digit model below yields seven for the same reason.
    QTest::newRow("09 too wide") << "TO_CHAR(100,'09')" << "###";
    QTest::newRow("000000") << "TO_CHAR(4321,'000000')" << " 004321";
    QTest::newRow("000000 too wide") << "TO_CHAR(1234567,'000000')" << "#######";
    QTest::newRow("999 blanks") << "TO_CHAR(5,'999')" << "   5";
    // Six characters wide: sign, two digits, point, two decimals. The 9 leaves an unused leading
    // place blank, so 2.46 gets two blanks in front, one of them the sign.
    QTest::newRow("fraction rounds") << "TO_CHAR(2.456,'90.99')" << "  2.46";
    QTest::newRow("FM drops blanks") << "TO_CHAR(7,'FM09')" << "07";
    QTest::newRow("number as text") << "TO_CHAR(0.5)" << ".5";
    // The inner call gives ' 000012' with its sign blank. The outer call receives text and must
    // pass it through unchanged, blank included.
    QTest::newRow("text through TO_CHAR") << "TO_CHAR(TO_CHAR(12,'000000') || '/')" << " 000012/";
    // TO_CHAR with date models.
    QTest::newRow("DD/MM/YYYY") << "TO_CHAR(TO_DATE('2024-03-05','YYYY-MM-DD'),'DD/MM/YYYY')" << "05/03/2024";
    QTest::newRow("DD/MM/RRRR of TRUNC")
        << "TO_CHAR(TRUNC(TO_DATE('05/03/2024 17:45','DD/MM/YYYY HH24:MI')),'DD/MM/RRRR')" << "05/03/2024";
    QTest::newRow("time elements") << "TO_CHAR(TO_DATE('05/03/2024 07:08:09','DD/MM/YYYY HH24:MI:SS'),'HH24:MI:SS')"
                                   << "07:08:09";
    // RR picks the century from the current year: while that year ends in 00 to 49, 99 falls in
    // the previous century and gives 1999.
    QTest::newRow("RR reads two digits") << "TO_CHAR(TO_DATE('01/02/99','DD/MM/RR'),'YYYY')" << "1999";
    QTest::newRow("month abbreviation") << "TO_CHAR(TO_DATE('05/03/2024','DD/MM/YYYY'),'DD-MON-YYYY')"
                                        << "05-MAR-2024";
    // DECODE matches a null with a null; '' is null.
    QTest::newRow("decode null matches null") << "DECODE(NULL, 1, 'um', NULL, 'nulo', 'outro')" << "nulo";
    QTest::newRow("decode empty text is null") << "DECODE('', NULL, 'nulo', 'outro')" << "nulo";
    // After the value, arguments are read in pairs of search and result; a last one without a
    // partner is the default, here '05/03'.
    QTest::newRow("decode literal") << "DECODE('M','M','XXX','05/03')" << "XXX";
    QTest::newRow("decode default") << "DECODE(7, 1, 'um', 2, 'dois', 'outro')" << "outro";
    QTest::newRow("decode no default") << "DECODE(7, 1, 'um')" << "<null>";
    QTest::newRow("decode result null") << "DECODE(NULL, NULL, '', 'x')" << "<null>";
    QTest::newRow("decode column search") << "DECODE(2, 1 + 1, 'soma', 'outro')" << "soma";
    // NVL and ||: null reads as empty text, and empty text is null.
    QTest::newRow("nvl") << "NVL(NULL, 'x')" << "x";
    QTest::newRow("nvl of empty text") << "NVL('', 'y')" << "y";
    QTest::newRow("concat skips null") << "'a' || NULL || 'b'" << "ab";
    QTest::newRow("concat of nulls is null") << "NULL || ''" << "<null>";
    QTest::newRow("concat number") << "'(' || 1 || ') ' || 'Frigorífico'" << "(1) Frigorífico";
    QTest::newRow("concat fraction") << "0.25 || 'kg'" << ".25kg";
    // Dates: TRUNC, arithmetic, differences; results in the stored ISO form.
    QTest::newRow("trunc plus days") << "(TRUNC(TO_DATE('30/12/2024 10:30','DD/MM/YYYY HH24:MI'))+3)" << "2025-01-02";
    QTest::newRow("date minus days") << "TO_DATE('01/03/2024','DD/MM/YYYY') - 1" << "2024-02-29";
    // The number added counts days, so 0.5 is 12 hours. The time part appears in the result only
    // because it is no longer midnight.
    QTest::newRow("half a day") << "TO_DATE('15/03/2024','DD/MM/YYYY') + 0.5" << "2024-03-15 12:00:00";
    QTest::newRow("days between") << "TO_DATE('15/03/2024','DD/MM/YYYY') - TO_DATE('10/03/2024','DD/MM/YYYY')" << "5";
    QTest::newRow("trunc to month") << "TRUNC(TO_DATE('15/03/2024','DD/MM/YYYY'), 'MM')" << "2024-03-01";
    QTest::newRow("nvl of dates") << "NVL(NULL, TO_DATE('15/03/2024','DD/MM/YYYY')) + 1" << "2024-03-16";
    // There is no 31 February, so the day is cut back to the last one of the target month, the
    // 29th in 2024.
    QTest::newRow("add months at month end") << "ADD_MONTHS(TO_DATE('31/01/2024','DD/MM/YYYY'), 1)" << "2024-02-29";
    // Case changes: Unicode letters, numbers and dates read as text first.
    QTest::newRow("upper accented") << "UPPER('sul gaúcho')" << "SUL GAÚCHO";
    QTest::newRow("lower accented") << "LOWER('ÁGUA AÇÚCAR')" << "água açúcar";
    QTest::newRow("upper of the Latin-1 range") << "UPPER('àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ')"
                                                 << "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ";
    QTest::newRow("lower of the Latin-1 range") << "LOWER('ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ')"
                                                 << "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ";
    // The signs × (U+00D7) and ÷ (U+00F7) lie 32 apart, just like the letter pairs around them.
    // Shifting the whole range by 32 would turn one into the other.
    QTest::newRow("signs keep their case") << "UPPER('a×b÷c') || LOWER('A×B÷C')" << "A×B÷Ca×b÷c";
    // Its capital is U+0178, outside Latin-1, so a conversion confined to that range cannot
    // produce it.
    QTest::newRow("y with diaeresis leaves the range") << "UPPER('ÿ')" << "Ÿ";
    QTest::newRow("Greek after accents") << "UPPER('ação ω')" << "AÇÃO Ω";
    QTest::newRow("upper of number") << "UPPER(12)" << "12";
    // The date turns into text in the session format first; the stored form would have given
    // 2024-03-05.
    QTest::newRow("upper of date") << "UPPER(TO_DATE('05/03/2024','DD/MM/YYYY'))" << "05/03/2024";
    // SUBSTR counts characters; position 0 is 1; beyond the end is null.
    QTest::newRow("substr accented") << "SUBSTR('gaúcho', 3, 2)" << "úc";
    QTest::newRow("substr from zero") << "SUBSTR('abc', 0, 2)" << "ab";
    QTest::newRow("substr from the end") << "SUBSTR('abc', -2)" << "bc";
    QTest::newRow("substr beyond") << "SUBSTR('abc', 5)" << "<null>";
    // Numbers keep their fractions.
    QTest::newRow("division") << "7 / 2" << "3.5";
    // Truncation goes toward zero; rounding down would give -8.
    QTest::newRow("trunc of number") << "TRUNC(-7.9)" << "-7";
    QTest::newRow("to_number") << "TO_NUMBER(' 12.5 ') * 2" << "25";
    // SQLite's own % operator casts both sides to integers and would give 1 here.
    QTest::newRow("mod of fractions") << "MOD(5.5, 2)" << "1.5";
    QTest::newRow("lpad") << "LPAD('7', 3, '0')" << "007";
    QTest::newRow("trim to nothing is null") << "TRIM('   ')" << "<null>";
}

void TestOracleFunctions::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    OracleFixture fx;
    QCOMPARE(fx.value(expression), expected);
}

void TestOracleFunctions::dateComparisonUsesSessionFormat()
{
    OracleFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE orvel_ven.romaneio (sequencial_romaneio NUMBER, data_saida DATE)"));
    // Rows go in as ISO text, the form in which dates are stored, while the queries below write
    // their literals in the session format.
    fx.exec(QStringLiteral("INSERT INTO orvel_ven.romaneio VALUES (1, '2024-03-15'), (2, '2024-03-16')"));
    const QString byLiteral =
        QStringLiteral("select sequencial_romaneio from orvel_ven.romaneio r where r.data_saida = '15/03/2024'");
    QCOMPARE(fx.run(byLiteral).rows.size(), size_t(1));
    QCOMPARE(display(fx.run(byLiteral).rows[0][0]), QStringLiteral("1"));
    // The comparison is chronological, not textual: 16/03 comes after 15/03 whatever the format.
    const auto later = fx.run(QStringLiteral(
        "select sequencial_romaneio from orvel_ven.romaneio where data_saida > '15/03/2024'"));
    QCOMPARE(later.rows.size(), size_t(1));
    QCOMPARE(display(later.rows[0][0]), QStringLiteral("2"));
    // A bound date travels in the stored form and compares the same way.
    const auto bound = fx.run(QStringLiteral("select count(*) from orvel_ven.romaneio where data_saida >= :d"),
                              {{QStringLiteral("d"), QStringLiteral("2024-03-16")}});
    QCOMPARE(display(bound.rows[0][0]), QStringLiteral("1"));
    // Another session format reads the same literal differently.
    fx.session().nlsDateFormat = QStringLiteral("MM/DD/YYYY");
    // Read as MM/DD/YYYY, the 15 becomes a month. The statement must raise an error rather than
    // quietly match nothing.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, fx.run(byLiteral));
    QCOMPARE(fx.run(QStringLiteral(
                        "select sequencial_romaneio from orvel_ven.romaneio where data_saida = '03/16/2024'"))
                 .rows.size(),
             size_t(1));
}

void TestOracleFunctions::badDateTextIsAnOracleError_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("code");
    QTest::newRow("day beyond month") << "TO_DATE('31/02/2024','DD/MM/YYYY')" << "ORA-01839";
    QTest::newRow("month 13") << "TO_DATE('01/13/2024','DD/MM/YYYY')" << "ORA-01843";
    QTest::newRow("letters for digits") << "TO_DATE('xx/01/2024','DD/MM/YYYY')" << "ORA-01858";
    // The model is used up after the year, and the ' 10' left over is an error instead of being
    // ignored.
    QTest::newRow("trailing text") << "TO_DATE('01/01/2024 10','DD/MM/YYYY')" << "ORA-01830";
    QTest::newRow("unknown date model") << "TO_CHAR(SYSDATE,'QQ')" << "ORA-01821";
    QTest::newRow("unknown number model") << "TO_CHAR(5,'X9')" << "ORA-01481";
    QTest::newRow("not a number") << "TO_NUMBER('12a')" << "ORA-01722";
}

void TestOracleFunctions::badDateTextIsAnOracleError()
{
    QFETCH(QString, expression);
    QFETCH(QString, code);
    OracleFixture fx;
    try {
        fx.value(expression);
        // Without this line, an expression that wrongly succeeds would pass the test.
        QFAIL("no error");
    } catch (const db::DatabaseError &error) {
        // Only the leading code is compared, so the wording after it may vary; on failure the
        // whole message is printed.
        QVERIFY2(error.message().startsWith(code), qPrintable(error.message()));
    }
}

void TestOracleFunctions::sysdateFollowsClockOffset()
{
    OracleFixture fx;
    const auto now = fx.run(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    // The quoted alias must keep its mixed case, where an unquoted Oracle name would come back in
    // capitals.
    QCOMPARE(now.columns.at(0).name, QStringLiteral("Data"));
    QCOMPARE(now.columns.at(0).type, db::FieldType::DateTime);
    QCOMPARE(display(now.rows[0][0]).left(10), QDate::currentDate().toString(Qt::ISODate));
    // The offset is in seconds: 3 * 86400 is three days. It is set after the first query, so the
    // next SYSDATE on the same session has to pick it up.
    fx.session().clockOffsetSeconds = 3 * 86400;
    QCOMPARE(fx.value(QStringLiteral("TRUNC(SYSDATE)")), QDate::currentDate().addDays(3).toString(Qt::ISODate));
}

void TestOracleFunctions::likeIsCaseSensitive_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same case") << "ROMANEIO" << "ROM%" << true;
    // SQLite's LIKE ignores case for ASCII letters by default, so this row fails if that default
    // is in force.
    QTest::newRow("other case") << "Romaneio" << "ROM%" << false;
    QTest::newRow("accented other case") << "ágil" << "Á%" << false;
    QTest::newRow("quote in value") << "D'AVILA" << "%'A%" << true;
}

void TestOracleFunctions::likeIsCaseSensitive()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    OracleFixture fx;
    // The WHERE clause filters the single row of DUAL, so a match returns one row and a mismatch
    // none. Binding both texts lets the quote in D'AVILA arrive without being doubled.
    const auto result = fx.run(QStringLiteral("SELECT 1 FROM DUAL WHERE :v LIKE :p"),
                               {{QStringLiteral("v"), value}, {QStringLiteral("p"), pattern}});
    QCOMPARE(!result.rows.empty(), matches);
}

// A text result is handed to SQLite without its length when it ends at its first NUL; a text with
// a NUL inside must still arrive whole, and LIKE must still see every result.
void TestOracleFunctions::textResultsKeepEveryByte_data()
{
    QTest::addColumn<QString>("sqliteExpression");
    QTest::addColumn<QString>("expectedHex");
    QTest::newRow("upper, Latin-1") << "ora_upper('aç')" << "41C387";
    QTest::newRow("upper, NUL inside") << "ora_upper(char(97, 0, 98))" << "410042";
    QTest::newRow("lower, NUL inside") << "ora_lower(char(65, 0, 66))" << "610062";
    // Character 969 is ω; its capital Ω is CE A9 in UTF-8. The 00 and the 41 after it show that
    // the text was neither cut at the NUL nor left unconverted beyond it.
    QTest::newRow("upper beyond Latin-1, NUL inside") << "ora_upper(char(969, 0, 97))" << "CEA90041";
    QTest::newRow("concat, NUL inside") << "ora_concat(char(97, 0), 'b')" << "610062";
    QTest::newRow("replace, NUL inside") << "replace(char(97, 0, 97), 'a', 'b')" << "620062";
    // LIKE yields 1 or 0, and hex() reads that number as text, hence 31 for a match and 30 for
    // none.
    QTest::newRow("like over upper") << "ora_upper('mercado 7 ltda') LIKE '%CADO 7%'" << "31";
    QTest::newRow("like over upper, no match") << "ora_upper('mercado 8 ltda') LIKE '%CADO 7%'" << "30";
}

void TestOracleFunctions::textResultsKeepEveryByte()
{
    QFETCH(QString, sqliteExpression);
    QFETCH(QString, expectedHex);
    OracleFixture fx;
    // Taking hex() inside SQL turns the bytes into plain digits before they leave SQLite, so a NUL
    // cannot shorten the value on its way into the QVariant.
    const QVariant hex = db::sqlite::scalar(fx.handle(), "SELECT hex(" + sqliteExpression + ")");
    QCOMPARE(hex.toString(), expectedHex);
}

// The tests need no GUI, so this main creates only a core application. The .moc include that
// follows is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestOracleFunctions)
#include "tst_oracle_functions.moc"
