#include "platform/format/FormatSettings.h"

#include <QTest>
#include <limits>

using format::FormatSettings;
using namespace Qt::StringLiterals;

namespace {

FormatSettings brazilian()
{
    return FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

FormatSettings american()
{
    return FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

FormatSettings settingsNamed(const QString &name)
{
    return name == u"en_US" ? american() : brazilian();
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class NumbersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void separatorsComeFromTheLocale_data();
    void separatorsComeFromTheLocale();
    void currentStartsFromTheUserLocale();
    void formatFloat_data();
    void formatFloat();
    void floatToStr_data();
    void floatToStr();
    void strToFloat_data();
    void strToFloat();
    void floatToStrReadsBack_data();
    void floatToStrReadsBack();
};

void NumbersTest::separatorsComeFromTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QChar>("thousands");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << QChar(u',') << QChar(u'.');
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u'.') << QChar(u',');
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QChar(u',') << QChar(u'.');
}

void NumbersTest::separatorsComeFromTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, decimal);
    QFETCH(QChar, thousands);
    const FormatSettings s = FormatSettings::fromLocale(locale);
    QCOMPARE(s.decimalSeparator, decimal);
    QCOMPARE(s.thousandSeparator, thousands);
    QCOMPARE(s.shortDateFormat, u"dd/mm/yyyy"_s);
}

void NumbersTest::currentStartsFromTheUserLocale()
{
    const QLocale user = QLocale::system();
    QCOMPARE(format::current().decimalSeparator, user.decimalPoint().front());
    QCOMPARE(format::current().thousandSeparator, user.groupSeparator().front());
    QCOMPARE(format::current().shortDateFormat, u"dd/mm/yyyy"_s);
}

void NumbersTest::formatFloat_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    auto row
        = [](const char *name, const char *settings, const char16_t *format, double value, const char16_t *expected) {
              QTest::newRow(name) << QString::fromLatin1(settings) << QString::fromUtf16(format) << value
                                  << QString::fromUtf16(expected);
          };
    // Digits and separators.
    row("thousands and fixed decimals", "pt_BR", u"#,##0.000", 1200.5, u"1.200,500");
    row("millions", "pt_BR", u"##,###,##0.00", 1234567.891, u"1.234.567,89");
    row("zero keeps the '0' digits", "pt_BR", u"##,###,##0.00", 0, u"0,00");
    row("negative", "pt_BR", u"#,##0.000", -1234.5, u"-1.234,500");
    row("negative rounding to zero has no sign", "pt_BR", u"##,###,##0.00", -0.004, u"0,00");
    row("more digits than placeholders", "pt_BR", u"#", 1234567, u"1234567");
    row("comma anywhere before the point", "pt_BR", u"0,000", 1234567, u"1.234.567");
    row("leading zeros", "pt_BR", u"00000", 42, u"00042");
    row("zeros from the first '0' on", "pt_BR", u"#0#", 5, u"05");
    row("'#' only shows nothing for zero", "pt_BR", u"#.##", 0, u"");
    row("no integer digit for '#'", "pt_BR", u"#.##", 0.5, u",5");
    row("no point without decimals", "pt_BR", u"0.##", 1, u"1");
    row("optional decimals", "pt_BR", u"0.0#", 1.5, u"1,5");
    row("integer digits without integer placeholders", "pt_BR", u".00", 12.5, u"12,50");
    row("extra points ignored", "pt_BR", u"0.0.0", 1.25, u"1,25");
    // Rounding: half away from zero, on the value as it reads.
    row("half rounds up", "pt_BR", u"0", 2.5, u"3");
    row("negative half rounds away from zero", "pt_BR", u"0", -2.5, u"-3");
    row("below half rounds down", "pt_BR", u"0", 0.49, u"0");
    row("decimal tie as typed 1,005", "pt_BR", u"0.00", 1.005, u"1,01");
    row("decimal tie as typed 1,255", "pt_BR", u"0.0#", 1.255, u"1,26");
    row("carry into a new group", "pt_BR", u"#,##0", 999.5, u"1.000");
    row("carry through the decimals", "pt_BR", u"#,##0.00", 999999.999, u"1.000.000,00");
    row("small value up to the first decimal", "pt_BR", u"0.0", 0.06, u"0,1");
    // Literals.
    row("quoted prefix", "pt_BR", u"'R$ '#,##0.00", 1234.5, u"R$ 1.234,50");
    row("sign before the prefix", "pt_BR", u"'R$ '#,##0.00", -1234.5, u"-R$ 1.234,50");
    row("double quotes keep format characters", "pt_BR", u"\"#0.0;\" 0", 7, u"#0.0; 7");
    row("unquoted literal between digits", "pt_BR", u"00-00", 1234, u"12-34");
    row("suffix", "pt_BR", u"0.0 'kg'", 12.34, u"12,3 kg");
    // Sections.
    row("negative section", "pt_BR", u"0.00;(0.00)", -5, u"(5,00)");
    row("zero section", "pt_BR", u"0.00;(0.00);'zero'", 0, u"zero");
    row("rounding to zero takes the zero section", "pt_BR", u"0.00;(0.00);'zero'", -0.001, u"zero");
    row("empty negative section falls back", "pt_BR", u"0.00;;'zero'", -3, u"-3,00");
    row("zero without zero section", "pt_BR", u"0.00;'neg'", 0, u"0,00");
    // Exponents.
    row("exponent", "pt_BR", u"0.00E+00", 1234.5, u"1,23E+03");
    row("negative exponent", "pt_BR", u"0.00E+00", 0.000123, u"1,23E-04");
    row("exponent sign only when negative", "pt_BR", u"0.0E-0", 1234.5, u"1,2E3");
    row("two integer digits before the exponent", "pt_BR", u"00.0E+0", 1234, u"12,3E+2");
    row("exponent of zero", "pt_BR", u"0.00E+00", 0, u"0,00E+00");
    row("mantissa carry", "pt_BR", u"0.00E+00", -9.999, u"-1,00E+01");
    // What a format cannot show.
    row("empty format", "pt_BR", u"", 1200.5, u"1200,5");
    row("18 integer digits still fixed", "pt_BR", u"#,##0", 1e17, u"100.000.000.000.000.000");
    row("huge", "pt_BR", u"#,##0.00", 1e20, u"1E20");
    row("huger", "pt_BR", u"#,##0.00", -1e300, u"-1E300");
    row("not a number", "pt_BR", u"#,##0.00", notANumber, u"NAN");
    row("infinity", "pt_BR", u"#,##0.00", infinity, u"INF");
    row("minus infinity", "pt_BR", u"#,##0.00", -infinity, u"-INF");
    // The user's separators, whatever the format says.
    row("us thousands", "en_US", u"#,##0.000", 1200.5, u"1,200.500");
    row("us negative", "en_US", u"##,###,##0.00", -1234567.891, u"-1,234,567.89");
    row("us no integer digit", "en_US", u"#.##", 0.5, u".5");
}

void NumbersTest::formatFloat()
{
    QFETCH(QString, settings);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(format::formatFloat(format, value, settingsNamed(settings)), expected);
}

void NumbersTest::floatToStr_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *settings, double value, const char16_t *expected) {
        QTest::newRow(name) << QString::fromLatin1(settings) << value << QString::fromUtf16(expected);
    };
    row("decimal", "pt_BR", 1200.5, u"1200,5");
    row("integer", "pt_BR", 100, u"100");
    row("zero", "pt_BR", 0, u"0");
    row("negative zero", "pt_BR", -0.0, u"0");
    row("tenth", "pt_BR", 0.1, u"0,1");
    row("15 digits of a third", "pt_BR", 1.0 / 3, u"0,333333333333333");
    row("15th digit rounded", "pt_BR", 2.0 / 3, u"0,666666666666667");
    row("negative", "pt_BR", -12.75, u"-12,75");
    row("smallest fixed", "pt_BR", 0.0001, u"0,0001");
    row("below 0,0001", "pt_BR", 0.00001, u"1E-5");
    row("small with decimals", "pt_BR", -2.5e-7, u"-2,5E-7");
    row("15 integer digits", "pt_BR", 123456789012345.0, u"123456789012345");
    row("16 integer digits", "pt_BR", 1e15, u"1E15");
    row("large", "pt_BR", 1.5e20, u"1,5E20");
    row("largest", "pt_BR", 1e300, u"1E300");
    row("not a number", "pt_BR", notANumber, u"NAN");
    row("infinity", "pt_BR", infinity, u"INF");
    row("minus infinity", "pt_BR", -infinity, u"-INF");
    row("us decimal", "en_US", 1200.5, u"1200.5");
    row("us large", "en_US", 1.5e20, u"1.5E20");
}

void NumbersTest::floatToStr()
{
    QFETCH(QString, settings);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(format::floatToStr(value, settingsNamed(settings)), expected);
}

void NumbersTest::strToFloat_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    auto number = [](const char *name, const char *settings, const char16_t *text, double value) {
        QTest::newRow(name) << QString::fromLatin1(settings) << QString::fromUtf16(text) << true << value;
    };
    auto notNumber = [](const char *name, const char *settings, const char16_t *text) {
        QTest::newRow(name) << QString::fromLatin1(settings) << QString::fromUtf16(text) << false << 0.0;
    };
    number("decimal", "pt_BR", u"1200,5", 1200.5);
    number("negative", "pt_BR", u"-0,25", -0.25);
    number("plus sign", "pt_BR", u"+3", 3);
    number("blanks around", "pt_BR", u"  42 ", 42);
    number("no integer digits", "pt_BR", u",5", 0.5);
    number("no decimal digits", "pt_BR", u"5,", 5);
    number("grouped", "pt_BR", u"1.234,5", 1234.5);
    number("grouped millions", "pt_BR", u"-1.234.567", -1234567);
    number("exponent", "pt_BR", u"1,5E20", 1.5e20);
    number("negative exponent", "pt_BR", u"2,5e-7", 2.5e-7);
    number("us decimal", "en_US", u"1,234.5", 1234.5);
    notNumber("empty", "pt_BR", u"");
    notNumber("blank", "pt_BR", u"   ");
    notNumber("letters", "pt_BR", u"abc");
    notNumber("trailing garbage", "pt_BR", u"1,5x");
    notNumber("sign only", "pt_BR", u"-");
    notNumber("two signs", "pt_BR", u"--1");
    notNumber("two decimal separators", "pt_BR", u"1,2,3");
    notNumber("point as decimal", "pt_BR", u"1.5");
    notNumber("group of two", "pt_BR", u"12.34,5");
    notNumber("group of four", "pt_BR", u"1.2345");
    notNumber("leading group separator", "pt_BR", u".234");
    notNumber("first group of four", "pt_BR", u"1234.567");
    notNumber("separator in decimals", "pt_BR", u"1,234.5");
    notNumber("exponent without digits", "pt_BR", u"1E");
    notNumber("overflow", "pt_BR", u"1E400");
    notNumber("infinity text", "pt_BR", u"INF");
    notNumber("us comma as decimal", "en_US", u"1,5");
}

void NumbersTest::strToFloat()
{
    QFETCH(QString, settings);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> read = format::strToFloat(text, settingsNamed(settings));
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*read, value);
}

void NumbersTest::floatToStrReadsBack_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("third") << 1.0 / 3;
    QTest::newRow("negative decimal") << -123.456;
    QTest::newRow("tiny") << 1e-10;
    QTest::newRow("large") << 1.5e20;
    QTest::newRow("15 digits") << 987654321.123456;
}

void NumbersTest::floatToStrReadsBack()
{
    QFETCH(double, value);
    for (const FormatSettings &s : {brazilian(), american()}) {
        const std::optional<double> read = format::strToFloat(format::floatToStr(value, s), s);
        QVERIFY(read.has_value());
        QCOMPARE(*read, value);
    }
}

QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
