#include "OracleFixture.h"

#include "platform/db/sqlite/FunctionValues.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <clocale>
#include <cstdlib>
#include <locale.h>

// Numbers read and written by the built-ins while the C library's numeric locale has a decimal
// comma, as the users' pt_BR has: a Qt application takes its locale from the environment.
class TestOracleNumberLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void readsAsTheCLocaleDoes_data();
    void readsAsTheCLocaleDoes();
    void builtInsUseAPoint_data();
    void builtInsUseAPoint();

private:
    QTemporaryDir m_locales;
};

namespace {
bool useCommaLocale()
{
    for (const char *name : {"pt_BR.UTF-8", "pt_BR.utf8"})
        if (std::setlocale(LC_NUMERIC, name) && QByteArray(std::localeconv()->decimal_point) == ",")
            return true;
    return false;
}
} // namespace

void TestOracleNumberLocale::initTestCase()
{
    if (useCommaLocale())
        return;
    // Not installed: compile it from the C library's locale sources when they are there.
    const QString localedef = QStandardPaths::findExecutable("localedef");
    if (localedef.isEmpty() || !QFileInfo::exists("/usr/share/i18n/locales/pt_BR"))
        QSKIP("no pt_BR locale and no locale sources to make one (Debian package locales)");
    QVERIFY(m_locales.isValid());
    QProcess::execute(localedef, {"-i", "pt_BR", "-f", "UTF-8", m_locales.filePath("pt_BR.UTF-8")});
    qputenv("LOCPATH", m_locales.path().toLocal8Bit());
    QVERIFY2(useCommaLocale(), "pt_BR.UTF-8 was compiled but cannot be used");
}

void TestOracleNumberLocale::cleanupTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
}

void TestOracleNumberLocale::readsAsTheCLocaleDoes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("decimal point") << QByteArray("1.5");
    QTest::newRow("blanks and sign") << QByteArray(" -0.25 ");
    QTest::newRow("plus sign, no integer part") << QByteArray("+.5");
    QTest::newRow("point at the end") << QByteArray("5.");
    QTest::newRow("nearest to a tenth") << QByteArray("0.1");
    QTest::newRow("exponent") << QByteArray("1.5E3");
    QTest::newRow("thirty digits") << QByteArray("123456789012345678901234567890");
    QTest::newRow("smallest subnormal") << QByteArray("4.9e-324");
    QTest::newRow("overflow by exponent") << QByteArray("1.8e308");
    QTest::newRow("overflow by digits") << QByteArray("1") + QByteArray(400, '0');
    QTest::newRow("negative overflow") << QByteArray("-1e999999999999999999");
    QTest::newRow("underflow by exponent") << QByteArray("1e-400");
    QTest::newRow("underflow by leading zeros") << QByteArray("-0.0001e-330");
    QTest::newRow("zero with a huge exponent") << QByteArray("0e999");
}

// The same double, bit for bit, as strtod in the C locale.
void TestOracleNumberLocale::readsAsTheCLocaleDoes()
{
    QFETCH(QByteArray, text);
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const double expected = strtod_l(text.constData(), nullptr, c);
    freelocale(c);
    const std::optional<double> read = db::sqlite::numberFromText(text);
    QVERIFY(read.has_value());
    QCOMPARE(std::bit_cast<quint64>(*read), std::bit_cast<quint64>(expected));
}

void TestOracleNumberLocale::builtInsUseAPoint_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("to_number reads a point") << "TO_NUMBER('1.5') * 2"
                                             << "3";
    QTest::newRow("to_number keeps the fraction in a comparison") << "CASE WHEN TO_NUMBER('1.5') > 1 THEN 'maior' END"
                                                                  << "maior";
    QTest::newRow("to_char writes a point") << "TO_CHAR(0.25)"
                                            << ".25";
    QTest::newRow("concat writes a point") << "2.5 || 'kg'"
                                           << "2.5kg";
    QTest::newRow("small fraction spelled out") << "TO_CHAR(0.00000095367431640625)"
                                                << ".00000095367431640625";
    QTest::newRow("exponent beyond forty digits") << "TO_CHAR(1.5e-35)"
                                                  << "1.5E-35";
    QTest::newRow("number model") << "TO_CHAR(2.456, '90.99')"
                                  << "  2.46";
    QTest::newRow("number model, six decimals") << "TO_CHAR(1/3, 'FM0.000000')"
                                                << "0.333333";
}

void TestOracleNumberLocale::builtInsUseAPoint()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    OracleFixture fx;
    QCOMPARE(fx.value(expression), expected);
}

QTEST_GUILESS_MAIN(TestOracleNumberLocale)
#include "tst_oracle_number_locale.moc"
