// How values are made to fit a spreadsheet cell: texts, date serials, numbers.
#include "platform/sheet/CellValues.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace sheet;

class TestSheetCells : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain Unicode as is") << QString("Açúcar 製品 🥩") << QString("Açúcar 製品 🥩");
        QTest::newRow("tab, line feed, return kept") << "a\tb\nc\rd" << "a\tb\nc\rd";
        QTest::newRow("control characters escaped") << QString("a") + QChar(1) + "b" + QChar(0x1F) << "a_x0001_b_x001F_";
        QTest::newRow("NUL escaped") << QString(QChar(0)) + "x" << "_x0000_x";
        QTest::newRow("U+FFFE and U+FFFF escaped") << QString(QChar(0xFFFE)) + QChar(0xFFFF) << "_xFFFE__xFFFF_";
        QTest::newRow("text that looks like an escape protected") << "_x0041_ and _X00e9_" << "_x005F_x0041_ and _x005F_X00e9_";
        QTest::newRow("underscores that are no escape") << "_x004_ a_b _xZZZZ_" << "_x004_ a_b _xZZZZ_";
    }
    void cellText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const QByteArray utf8 = text.toUtf8();
        std::string out;
        prepareCellText(out, std::string_view(utf8.constData(), std::size_t(utf8.size())));
        QCOMPARE(QString::fromStdString(out), written);
    }

    // The cut counts as the spreadsheet does (UTF-16 units) and never splits a character.
    void longTextCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("40,000 characters") << QString(40000, QChar('x')) << maxCellTextLength;
        QTest::newRow("exactly the limit") << QString(maxCellTextLength, QChar(u'é')) << maxCellTextLength;
        QTest::newRow("a pair that would straddle the limit") << QString(maxCellTextLength - 1, QChar('a')) + QString("🥩")
                                                              << maxCellTextLength - 1;
    }
    void longTextCut()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        const QByteArray utf8 = text.toUtf8();
        std::string out;
        prepareCellText(out, std::string_view(utf8.constData(), std::size_t(utf8.size())));
        const QString written = QString::fromStdString(out);
        QCOMPARE(written.size(), length);
        QVERIFY(text.startsWith(written));
    }

    void serials_data()
    {
        QTest::addColumn<double>("days"); // since 30/12/1899
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("isDate");
        const auto days = [](QDate d) { return double(QDate(1899, 12, 30).daysTo(d)); };
        QTest::newRow("the zero date-time stays 0") << 0.0 << 0.0 << true;
        QTest::newRow("1/1/1900 is 1") << days(QDate(1900, 1, 1)) << 1.0 << true;
        QTest::newRow("28/2/1900 is 59") << days(QDate(1900, 2, 28)) << 59.0 << true;
        QTest::newRow("1/3/1900 is 61 (after the phantom 29/2)") << days(QDate(1900, 3, 1)) << 61.0 << true;
        QTest::newRow("a date with a time") << days(QDate(2026, 3, 5)) + 0.75 << 46086.75 << true;
        QTest::newRow("31/12/9999") << days(QDate(9999, 12, 31)) << 2958465.0 << true;
        QTest::newRow("31/12/1899 is no date") << 1.0 << 0.0 << false;
        QTest::newRow("1850 is no date") << days(QDate(1850, 5, 1)) << 0.0 << false;
        QTest::newRow("year 10000 is no date") << days(QDate(10000, 1, 1)) << 0.0 << false;
        QTest::newRow("NaN is no date") << std::nan("") << 0.0 << false;
    }
    void serials()
    {
        QFETCH(double, days);
        QFETCH(double, serial);
        QFETCH(bool, isDate);
        const std::optional<double> got = excelSerial(days);
        QCOMPARE(got.has_value(), isDate);
        if (isDate)
            QCOMPARE(*got, serial);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ordinary") << 1200.5 << true;
        QTest::newRow("smallest normal") << std::numeric_limits<double>::min() << true;
        QTest::newRow("largest the spreadsheet takes") << 9.99999999999999e307 << true;
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << false;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(bool, fits);
        QCOMPARE(fitsNumberCell(value), fits);
    }
};

QTEST_GUILESS_MAIN(TestSheetCells)
#include "tst_sheet_cells.moc"
