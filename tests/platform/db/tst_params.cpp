// Parameter lists of a database component and bind-variable names of a statement.
#include "platform/db/ParamList.h"
#include "platform/db/SqlParams.h"

#include <QTest>

using db::ParamList;

class TestParams : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paramListLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        QTest::newRow("exact") << "LANGUAGE=2\r\nDEFAULT COMPANY=3\r\n" << "DEFAULT COMPANY" << true << "3";
        QTest::newRow("case-insensitive") << "Language=2\r\n" << "LANGUAGE" << true << "2";
        QTest::newRow("first occurrence wins") << "LANGUAGE=2\r\nlanguage=3\r\n" << "LANGUAGE" << true << "2";
        QTest::newRow("empty value") << "LANGUAGE=\r\n" << "LANGUAGE" << true << "";
        QTest::newRow("value keeps '='") << "PASSWORD=a=b\n" << "PASSWORD" << true << "a=b";
        QTest::newRow("missing") << "LANGUAGE=2\r\n" << "SERVER NAME" << false << "";
        QTest::newRow("empty list") << "" << "LANGUAGE" << false << "";
        QTest::newRow("line without '='") << "JUNK\r\nLANGUAGE=1" << "JUNK" << true << "";
        QTest::newRow("prefix is no match") << "LANGUAGE2=5" << "LANGUAGE" << false << "";
    }
    void paramListLookup()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const auto actual = ParamList::fromText(text).value(name);
        QCOMPARE(actual.has_value(), found);
        if (found)
            QCOMPARE(*actual, value);
    }

    void paramListKeepsDuplicatesAndNames()
    {
        const ParamList list = ParamList::fromText(QStringLiteral("A=1\r\nB=2\r\na=3\r\n"));
        QCOMPARE(list.lines().size(), 3);
        QCOMPARE(list.names(), QStringList({"A", "B", "a"}));
    }

    void bindVariableNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two names, one repeated")
            << "select * from t where a = :CODIGO and b = :SEQ union all select * from t where a = :codigo"
            << QStringList{"CODIGO", "SEQ"};
        QTest::newRow("numeric name") << "SELECT x FROM t WHERE k = :1" << QStringList{"1"};
        QTest::newRow("inside a string") << "select ':no' from t where a = :yes" << QStringList{"yes"};
        QTest::newRow("doubled quote in string") << "select 'it''s :no' from t where a = :yes" << QStringList{"yes"};
        QTest::newRow("quoted identifier") << "select \":no\" from t" << QStringList{};
        QTest::newRow("block comment") << "select /* :no */ a from t where b = :yes" << QStringList{"yes"};
        QTest::newRow("line comment") << "select a -- :no\nfrom t where b = :yes" << QStringList{"yes"};
        QTest::newRow("assignment") << "BEGIN x := 1; p(:empresa); END;" << QStringList{"empresa"};
        QTest::newRow("time literal") << "select to_char(d, 'HH24:MI') from t" << QStringList{};
        QTest::newRow("unterminated string") << "select 'abc :no" << QStringList{};
    }
    void bindVariableNames()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(db::parameterNames(sql), names);
    }

    // What a driver with positional parameters sends: one '?' and one value per place a name is
    // written, and nothing changed inside literals, quoted names or comments.
    void positionalOccurrences_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("repeated name, each place")
            << "select :a, :B from t where x = :A" << "select ?, ? from t where x = ?" << QStringList{"a", "B", "A"};
        QTest::newRow("quotes and comments untouched")
            << "select ':a', 'it''s :a' || :a, \":a\" /* :a */ from t -- :a\nwhere k = :k"
            << "select ':a', 'it''s :a' || ?, \":a\" /* :a */ from t -- :a\nwhere k = ?" << QStringList{"a", "k"};
        QTest::newRow("assignment and block") << "BEGIN v := :x; p(:x); END;" << "BEGIN v := ?; p(?); END;"
                                              << QStringList{"x", "x"};
        QTest::newRow("name ends at a symbol") << "select :a||:b from dual" << "select ?||? from dual"
                                               << QStringList{"a", "b"};
    }
    void positionalOccurrences()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        QString rewritten;
        QStringList found;
        qsizetype from = 0;
        for (const db::ParameterOccurrence &occurrence : db::parameterOccurrences(sql)) {
            rewritten += sql.mid(from, occurrence.position - from) + QLatin1Char('?');
            from = occurrence.position + occurrence.length;
            found << occurrence.name;
        }
        rewritten += sql.mid(from);
        QCOMPARE(rewritten, positional);
        QCOMPARE(found, names);
    }
};

QTEST_GUILESS_MAIN(TestParams)
#include "tst_params.moc"
