// The engine's pure rules: wrapping, band fitting, page breaks, group breaks, sums, PDF operands.
#include "platform/format/FormatSettings.h"
#include "platform/report/Paging.h"
#include "platform/report/PdfContent.h"
#include "platform/report/Sums.h"
#include "platform/report/TextWrap.h"
#include "platform/report/ValueText.h"

#include <QDate>

#include <QTest>
#include <cstring>

using namespace report;

namespace {

// One millimetre per character: widths are countable by eye.
double charWidth(const QString &text, const Font &)
{
    // Counts UTF-16 units and ignores the font, so "abc def" is 7 mm wide whatever the typeface.
    return double(text.size());
}

} // namespace

// Apart from the sums and remembered texts, the tests come in pairs: a _data function fills a
// table, and the function of the same name runs once per row. The rules are called directly, with
// no report laid out.
class TestReportRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits, one line") << "abc def" << 10.0 << true << QStringList{"abc def"};
        QTest::newRow("exact width fits") << "abcde" << 5.0 << true << QStringList{"abcde"};
        // "abc def" is exactly 7 wide and adding " ghi" would make 11, so the break falls at the
        // second space.
        QTest::newRow("breaks at the last space that fits")
            << "abc def ghi" << 7.0 << true << QStringList{"abc def", "ghi"};
        // All four spaces go at the break; none is carried to the start of the next line.
        QTest::newRow("spaces at the break dropped") << "abc    def" << 5.0 << true << QStringList{"abc", "def"};
        // "N°  Peças:" with its two inner spaces is 10 wide; with " x" it would be 12, over the
        // limit of 11.
        QTest::newRow("spaces inside a line kept") << "N°  Peças: x" << 11.0 << true << QStringList{"N°  Peças:", "x"};
        // The word is cut into pieces of 4. The rest, "ij", could share its line with "xy" only at
        // width 5, so "xy" gets its own.
        QTest::newRow("long word broken by characters")
            << "abcdefghij xy" << 4.0 << true << QStringList{"abcd", "efgh", "ij", "xy"};
        QTest::newRow("line breaks kept, empty lines too") << "ab\n\ncd" << 10.0 << true << QStringList{"ab", "", "cd"};
        QTest::newRow("CR LF is one break") << "ab\r\ncd" << 10.0 << true << QStringList{"ab", "cd"};
        QTest::newRow("no wrap: one line per paragraph, too wide or not")
            << "abcdefghij\nk" << 3.0 << false << QStringList{"abcdefghij", "k"};
        QTest::newRow("empty text is one empty line") << "" << 5.0 << true << QStringList{""};
        QTest::newRow("leading indent kept on the first line") << "  ab cd" << 5.0 << true << QStringList{"  ab", "cd"};
        // A line takes at least one character even if that is too wide; otherwise the wrapping
        // would never get through the text.
        QTest::newRow("narrower than a character still advances") << "abc" << 0.5 << true << QStringList{"a", "b", "c"};
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(bool, wrap);
        QFETCH(QStringList, lines);
        QCOMPARE(wrapText(text, width, Font{}, wrap, charWidth), lines);
    }

    void bandHeight_data()
    {
        QTest::addColumn<double>("designed");
        QTest::addColumn<bool>("grows");
        QTest::addColumn<QList<double>>("bottoms");
        QTest::addColumn<double>("height");
        // With `grows` false the designed 5.82 stands, though an element reaches down to 9.0.
        QTest::newRow("fixed band ignores its content") << 5.82 << false << QList<double>{9.0} << 5.82;
        QTest::newRow("growing band, content shorter") << 5.82 << true << QList<double>{4.0} << 5.82;
        // The height is the largest of the designed height and the bottoms: 30.43, 12.0 and 41.5
        // give 41.5. It never falls below the design, as the row before shows.
        QTest::newRow("growing band takes the lowest element") << 30.43 << true << QList<double>{12.0, 41.5} << 41.5;
        QTest::newRow("growing band, nothing stretches") << 6.62 << true << QList<double>{} << 6.62;
    }
    void bandHeight()
    {
        QFETCH(double, designed);
        QFETCH(bool, grows);
        QFETCH(QList<double>, bottoms);
        QFETCH(double, height);
        QCOMPARE(fittedBandHeight(designed, grows, std::vector<double>(bottoms.begin(), bottoms.end())), height);
    }

    void pageBreak_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("hasContent");
        QTest::addColumn<bool>("fits");
        QTest::newRow("room left") << 100.0 << 5.82 << 284.16 << true << true;
        // 278.34 + 5.82 is 284.16 on paper, but the binary sum may come out a hair above it. The
        // rule has to absorb that error, yet still reject the 0.01 excess of the next row.
        QTest::newRow("ends exactly at the limit") << 278.34 << 5.82 << 284.16 << true << true;
        QTest::newRow("one hundredth too tall") << 278.35 << 5.82 << 284.16 << true << false;
        // 47 + 400 passes the limit on any page. On an empty page the band is placed anyway,
        // because moving it on would only meet the same problem on the next page, without end.
        QTest::newRow("taller than any page, page empty: placed") << 47.0 << 400.0 << 284.16 << false << true;
        QTest::newRow("taller than any page, page used: next page") << 47.0 << 400.0 << 284.16 << true << false;
    }
    void pageBreak()
    {
        QFETCH(double, y);
        QFETCH(double, height);
        QFETCH(double, limit);
        QFETCH(bool, hasContent);
        QFETCH(bool, fits);
        QCOMPARE(bandFits(y, height, limit, hasContent), fits);
    }

    void groupBreak_data()
    {
        QTest::addColumn<QVariantList>("previous");
        QTest::addColumn<QVariantList>("current");
        // Index of the outermost group whose key differs, counting from 0, or -1 when none does.
        QTest::addColumn<int>("changed");
        QTest::newRow("same keys") << QVariantList{1, 501} << QVariantList{1, 501} << -1;
        QTest::newRow("inner key changes") << QVariantList{1, 501} << QVariantList{1, 502} << 1;
        // The inner key is 501 in both rows, but the answer is 0: a change in an outer group
        // matters more than equal keys inside it.
        QTest::newRow("outer key changes, inner equal") << QVariantList{1, 501} << QVariantList{2, 501} << 0;
        QTest::newRow("null to value is a change") << QVariantList{QVariant(), 1} << QVariantList{7, 1} << 0;
        QTest::newRow("null to null is none") << QVariantList{QVariant()} << QVariantList{QVariant()} << -1;
        QTest::newRow("no groups") << QVariantList{} << QVariantList{} << -1;
    }
    void groupBreak()
    {
        QFETCH(QVariantList, previous);
        QFETCH(QVariantList, current);
        QFETCH(int, changed);
        // The test table holds QVariantList columns while the rule takes vectors, hence the
        // copies.
        QCOMPARE(firstChangedGroup(std::vector<QVariant>(previous.begin(), previous.end()),
                     std::vector<QVariant>(current.begin(), current.end())),
            changed);
    }

    // Sums restart with their group and with the groups around it, never with an inner one.
    void sumsRestart()
    {
        Design design;
        design.groups.resize(2);
        // The number after "PESO" is the group the element belongs to: 0 is the outer group, 1 the
        // inner, and -1 the whole report.
        const Element outerSum = calc("outer", CalcKind::Sum, "PESO", 0, 0, 0, 10, 3, arial(6));
        const Element innerSum = calc("inner", CalcKind::Sum, "PESO", 1, 0, 0, 10, 3, arial(6));
        const Element count = calc("count", CalcKind::Count, "PESO", -1, 0, 0, 10, 3, arial(6));
        design.groups[0].footer.elements = {outerSum};
        design.groups[1].footer.elements = {innerSum};
        design.summary.elements = {count};
        // Sums is built from the design, so the elements must already be in its bands at this
        // point.
        Sums sums(design);
        // Makes a row as Sums wants it: a function from field name to value. It returns the weight
        // for whatever name is asked, as PESO is the only field used.
        const auto row = [](double peso) { return [peso](const QString &) { return QVariant(peso); }; };
        sums.addRow(row(1.5));
        sums.addRow(row(2.0));
        // Restarts the inner group only. The outer sum goes on to 1.5 + 2.0 + 4.0 = 7.5, while the
        // inner one has just the 4.0 added afterwards.
        sums.restartFrom(1);
        sums.addRow(row(4.0));
        QCOMPARE(sums.value(outerSum).toDouble(), 7.5);
        QCOMPARE(sums.value(innerSum).toDouble(), 4.0);
        // Restarting the outer group clears the inner sum too. The count belongs to no group, so
        // it survives both restarts and ends at 4 rows.
        sums.restartFrom(0);
        sums.addRow([](const QString &) { return QVariant(); }); // a null weight counts, adds nothing
        QCOMPARE(sums.value(outerSum).toDouble(), 0.0);
        QCOMPARE(sums.value(innerSum).toDouble(), 0.0);
        QCOMPARE(sums.value(count).toLongLong(), 4);
    }

    // Remembered texts are the texts formatting gives: the same value under another format, a number
    // and a date with the same bits, null and invalid values, asked in any order and again.
    void rememberedValueTexts()
    {
        // The format settings are global, so they are put back to their defaults; the literal
        // texts at the end depend on them.
        format::current() = format::FormatSettings{};
        const QDate day(2026, 3, 9);
        double sameBits = 0;
        const qint64 julian = day.toJulianDay();
        // Copies the 64 bits of the day number into a double. A memory that compared only bits
        // would give the date's text for this number, or the reverse.
        std::memcpy(&sameBits, &julian, sizeof sameBits);
        const std::vector<std::pair<QVariant, QString>> asked{{1200.5, ""}, {1200.5, "#,##0.000"}, {1200.5, "0"},
            {3, ""}, {3.0, "#,##0.000"}, {-0.0, "0.0"}, {QVariant(day), ""}, {QVariant(day), "dd 'de' mmmm"},
            {QVariant(day.addDays(1)), ""}, {sameBits, ""}, {QVariant(QMetaType::fromType<double>()), ""},
            {QVariant(QDate()), ""}, {QVariant(), ""}, {QString("PESO"), ""}};
        ValueTexts texts;
        // The first round asks from front to back and fills the memory; the second asks the same
        // object from back to front, beginning with index 13 of the 14 pairs, so the answers must
        // not depend on order.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < asked.size(); ++i) {
                const auto &[value, format] = asked[round == 0 ? i : asked.size() - 1 - i];
                // valueText() formats afresh and serves as the reference for the remembered text.
                QCOMPARE(texts.text(value, format), valueText(value, format));
            }
        }
        // Fixed texts, because the loop alone would also pass if both ways of formatting were
        // wrong in the same manner.
        QCOMPARE(texts.text(1200.5, "#,##0.000"), QString("1.200,500"));
        QCOMPARE(texts.text(QVariant(day), ""), QString("09/03/2026"));
    }

    // Page operands: thousandths of a point, rounded half away from zero, no trailing zeros, no "-0".
    void pdfNumber_data()
    {
        QTest::addColumn<double>("value");
        // The expected text ends in a space, which separates an operand from whatever is written
        // next.
        QTest::addColumn<QString>("written");
        QTest::newRow("whole") << 684.0 << "684 ";
        QTest::newRow("zero") << 0.0 << "0 ";
        QTest::newRow("three decimals") << 268.15314 << "268.153 ";
        QTest::newRow("trailing zeros dropped") << 0.2500001 << "0.25 ";
        // 0.9996 is 999.6 thousandths, rounded to 1000, so the carry must reach the whole part and
        // leave no decimals.
        QTest::newRow("rounds up into the unit") << 0.9996 << "1 ";
        // 1.0625 is exact in binary, so 1062.5 thousandths is a true half and goes to 1063.
        QTest::newRow("half a thousandth rounds away") << 1.0625 << "1.063 ";
        QTest::newRow("negative half rounds away") << -1.0625 << "-1.063 ";
        QTest::newRow("negative") << -84.774 << "-84.774 ";
        QTest::newRow("negative small") << -0.05 << "-0.05 ";
        // -0.4 thousandths rounds to zero, and the sign has to go with it.
        QTest::newRow("negative rounding to zero") << -0.0004 << "0 ";
        QTest::newRow("leading zero kept") << 0.007 << "0.007 ";
        // Written out in full, since PDF numbers have no exponent form.
        QTest::newRow("large") << 123456789.0 << "123456789 ";
    }
    void pdfNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, written);
        pdf::Content content;
        content.number(value);
        QCOMPARE(QString::fromStdString(content.bytes()), written);
    }

    // Literal strings: parentheses and backslashes escaped, line ends as octal, the rest as it is.
    void pdfString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QByteArray("Lote 12/3") << QByteArray("(Lote 12/3) ");
        QTest::newRow("parentheses") << QByteArray("(Kg)") << QByteArray("(\\(Kg\\)) ");
        QTest::newRow("unbalanced") << QByteArray("a)b") << QByteArray("(a\\)b) ");
        QTest::newRow("backslash") << QByteArray("a\\b") << QByteArray("(a\\\\b) ");
        // A PDF reader takes a raw CR or CR LF inside a literal string as a single LF, so both
        // bytes are written as octal escapes to survive.
        QTest::newRow("line ends") << QByteArray("a\r\nb") << QByteArray("(a\\015\\012b) ");
        // The literal is split after \xe7 because the "a" that follows is a hex digit and would be
        // read as part of the escape.
        QTest::newRow("Windows-1252 bytes kept") << QByteArray("Pe\xe7"
                                                               "as \x80")
                                                 << QByteArray("(Pe\xe7"
                                                               "as \x80) ");
        QTest::newRow("empty") << QByteArray() << QByteArray("() ");
    }
    void pdfString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);
        pdf::Content content;
        // The view is given its length explicitly, so the bytes are not cut at a zero. string()
        // returns the content again, which lets the operator be chained; op() ends it with a line
        // feed.
        content.string(std::string_view(bytes.constData(), std::size_t(bytes.size()))).op("Tj");
        QCOMPARE(QByteArray::fromStdString(content.bytes()), written + "Tj\n");
    }
};

// No GUI application is needed: text is measured by charWidth() instead of real fonts, so these
// tests run without a display.
QTEST_GUILESS_MAIN(TestReportRules)
#include "tst_report_rules.moc"
