#include "erp/database/TabularText.h"
#include "support/TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QtTest>

class TestTabularText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbers_data();
    void numbers();
    void values_data();
    void values();
    void wholeQuery();
};

void TestTabularText::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("whole") << -42.0 << QStringLiteral("-42");
    QTest::newRow("fraction") << 1234.5 << QStringLiteral("1234.5");
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << QStringLiteral("0.3");
    QTest::newRow("weights") << 22.4 + 23.15 << QStringLiteral("45.55");
    QTest::newRow("no thousands separator") << 1234567.891 << QStringLiteral("1234567.891");
    QTest::newRow("small") << 0.000125 << QStringLiteral("0.000125");
    QTest::newRow("large, no exponent") << 1e20 << QStringLiteral("100000000000000000000");
    QTest::newRow("15 significant digits") << 12.345678901234567 << QStringLiteral("12.3456789012346");
}

void TestTabularText::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(erp::numberText(value), expected);
}

void TestTabularText::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    const int date = int(db::FieldType::Date);
    const int dateTime = int(db::FieldType::DateTime);
    QTest::newRow("null") << QVariant() << int(db::FieldType::Text) << QString();
    QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 12, 5), QTime(0, 0))) << date << QStringLiteral("05/12/2026");
    QTest::newRow("date-time at midnight") << QVariant(QDateTime(QDate(2026, 1, 9), QTime(0, 0))) << dateTime
                                           << QStringLiteral("09/01/2026");
    QTest::newRow("date with time of day") << QVariant(QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9))) << date
                                           << QStringLiteral("05/12/2026 14:03:09");
    QTest::newRow("zero date") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << date << QStringLiteral("30/12/1899");
    QTest::newRow("integer") << QVariant(qint64(1234567)) << int(db::FieldType::Integer) << QStringLiteral("1234567");
    QTest::newRow("float") << QVariant(25.5) << int(db::FieldType::Float) << QStringLiteral("25.5");
    QTest::newRow("text with accents") << QVariant(QStringLiteral("Sul Gaúcho")) << int(db::FieldType::Text)
                                       << QStringLiteral("Sul Gaúcho");
    QTest::newRow("text that would break the row") << QVariant(QStringLiteral("a\tb\nc\\d\re")) << int(db::FieldType::Text)
                                                   << QStringLiteral("a\\tb\\nc\\\\d\\re");
    QTest::newRow("text with a NUL") << QVariant(QString::fromUtf16(u"a\0b", 3)) << int(db::FieldType::Text)
                                     << QStringLiteral("a\\0b");
}

void TestTabularText::values()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(erp::valueText(value, db::FieldType(type)), expected);
}

void TestTabularText::wholeQuery()
{
    db::Database database;
    erp::TestDatabaseOptions options;
    options.afterConnect = false;
    options.fixtures << QStringLiteral(
        "INSERT INTO orvel_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (1, 'Sul Gaúcho'), (2, NULL), (3, 'Oeste');");
    erp::openTestDatabase(database, options);
    db::Query query;
    query.setDatabase(&database);
    query.setSql(QStringLiteral("SELECT sequencial_regiao_venda AS CODIGO, nome AS NOME FROM orvel_fin.regiao_venda ORDER BY 1"));
    query.open();
    query.last();
    QString text;
    QTextStream out(&text);
    erp::writeTabular(out, query);
    out.flush();
    QCOMPARE(text, QStringLiteral("CODIGO\tNOME\n1\tSul Gaúcho\n2\t\n3\tOeste\n"));
}

QTEST_GUILESS_MAIN(TestTabularText)
#include "tst_tabular_text.moc"
