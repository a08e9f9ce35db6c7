#include "BothDrivers.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "session/Lookups.h"
#include "reports/r206/R206Queries.h"
#include "search/SearchStatement.h"

#include <QTest>

namespace bothdrivers {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.typeId() == b.typeId() && qFuzzyCompare(a.toDouble() + 1.0, b.toDouble() + 1.0);
    return a.typeId() == b.typeId() && a == b;
}

Answer run(db::Database &database, const QString &sql, const Bindings &bindings, bool opens)
{
    Answer answer;
    db::Query query;
    query.setDatabase(&database);
    query.setSql(sql);
    try {
        for (const auto &[name, value] : bindings)
            query.paramByName(name).setValue(value);
        if (!opens) {
            query.execSql();
            answer.affected = query.rowsAffected();
            return answer;
        }
        query.open();
        for (int c = 0; c < query.fieldCount(); ++c) {
            answer.columns << query.field(c).fieldName();
            answer.types << int(query.field(c).dataType());
        }
        for (int r = 0; r < query.recordCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < query.fieldCount(); ++c)
                row << query.valueAt(r, c);
            answer.rows << row;
        }
    } catch (const db::DatabaseError &error) {
        answer.error = error.message();
        answer.code = error.oracleCode();
    }
    return answer;
}

void addStatementColumns()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Bindings>("bindings");
    QTest::addColumn<bool>("opens");
}

void addStatementRows(const erp::ShipmentRef &shipment, const QDateTime &departureWithTime)
{
    const double company = 1;
    const double number = double(shipment.shipment);

    QTest::newRow("R206 main query") << r206::relatorioEmbarqueSql().join(QLatin1Char('\n'))
                                     << Bindings{{"CODIGO_EMPRESA", company}, {"SEQUENCIAL_ROMANEIO", number}} << true;
    QTest::newRow("company box") << r206::empresaSql().join(QLatin1Char('\n')) << Bindings{} << true;
    QTest::newRow("lookup: region of the shipment")
        << session::valorCampoSql(QStringLiteral("orvel_ven.romaneio ro, orvel_fin.regiao_venda rv"),
               QStringLiteral("rv.nome"), QStringLiteral("ro.sequencial_romaneio"),
               QStringLiteral("rv.sequencial_regiao_venda = ro.sequencial_regiao_venda"))
               .join(QLatin1Char('\n'))
        << Bindings{{"1", QString::number(shipment.shipment)}} << true;
    QTest::newRow("lookup: company name") << "select RAZAO_SOCIAL NOME from ORVEL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"
                                          << Bindings{{"empresa", company}} << true;
    QTest::newRow("lookup: current company") << "select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual" << Bindings{}
                                             << true;

    QStringList search = search::wrappedStatement(
        QStringLiteral("SELECT ro.sequencial_romaneio ROMANEIO, ro.placa_veiculo PLACA, rv.nome REGIAO, "
                       "ro.data_saida SAIDA FROM orvel_ven.romaneio ro, orvel_fin.regiao_venda rv "
                       "WHERE rv.sequencial_regiao_venda (+) = ro.sequencial_regiao_venda"),
        QStringLiteral("ROMANEIO"));
    search::setSearchCondition(search, search::columnExpression(search::CaseMode::Upper, QStringLiteral("PLACA"))
            + QLatin1Char(' ') + search::predicado(QStringLiteral("Contendo"), QStringLiteral("q")));
    QTest::newRow("search: plate containing q") << search.join(QLatin1Char('\n')) << Bindings{} << true;

    QTest::newRow("nulls in table columns")
        << "select sequencial_romaneio, carregamento, observacao, data, data_saida from orvel_ven.romaneio "
           "order by sequencial_romaneio"
        << Bindings{} << true;
    QTest::newRow("nulls of each type")
        << "select to_number(null) n, to_char(null) t, to_date(null) d, :ni i, :nf f, :nt s, :nd dd from dual"
        << Bindings{{"ni", QVariant(QMetaType::fromType<qint64>())}, {"nf", QVariant(QMetaType::fromType<double>())},
               {"nt", QVariant(QMetaType::fromType<QString>())}, {"nd", QVariant(QMetaType::fromType<QDateTime>())}}
        << true;
    QTest::newRow("date with a time of day")
        << "select sequencial_romaneio, data, to_char(data, 'DD/MM/YYYY HH24:MI:SS') quando, trunc(data) dia "
           "from orvel_ven.romaneio where data = :d"
        << Bindings{{"d", departureWithTime}} << true;
    QTest::newRow("expressions and bound types")
        << "select decode(:k, 1, 'um', 2, 'dois', 'outro') d, nvl(:t, 'vazio') n, :k + 0.5 f, :k * 2 i, "
           "to_char(:quando, 'DD/MM/YYYY HH24:MI:SS') w from dual"
        << Bindings{{"k", qint64(2)}, {"t", QString()}, {"quando", QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12))}}
        << true;
    QTest::newRow("repeated names and quotes")
        << "select :a || ' '':a'' -- :b ' || :a x /* :c */, ':b' y, length(:a) n from dual"
        << Bindings{{"a", QStringLiteral("O'Brien; drop table x --")}} << true;
    QTest::newRow("text that reads as a number") << "select :t x, :t || '' y from dual"
                                                 << Bindings{{"t", QStringLiteral("007")}} << true;
    QTest::newRow("whole numbers, then a fraction")
        << "select decode(sequencial_romaneio, 1001, 2.5, sequencial_romaneio) x from orvel_ven.romaneio "
           "order by sequencial_romaneio desc"
        << Bindings{} << true;
    QTest::newRow("null first, then numbers")
        << "select decode(sequencial_romaneio, 1001, null, sequencial_romaneio) x from orvel_ven.romaneio "
           "order by sequencial_romaneio"
        << Bindings{} << true;
    QTest::newRow("update of no row") << "update orvel_ven.romaneio set observacao = observacao where 1 = 0"
                                      << Bindings{} << false;
    QTest::newRow("update of rows") << "update orvel_ven.romaneio set observacao = observacao where codigo_empresa = :e"
                                    << Bindings{{"e", company}} << false;
    QTest::newRow("PL/SQL block") << "BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;"
                                  << Bindings{{"empresa", company}} << false;
    QTest::newRow("error: missing table") << "select * from orvel.nao_existe" << Bindings{} << true;
    QTest::newRow("error: raised by a routine")
        << "BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.teste_ctb_online('x'); END;" << Bindings{} << false;
    QTest::newRow("error: wrong syntax") << "select from where" << Bindings{} << true;
    QTest::newRow("error: two statements in one text") << "select 1 from dual; delete orvel.orvel_session"
                                                       << Bindings{} << true;
}

void compareAnswers(const Answer &actual, const Answer &expected, bool sameErrorText)
{
    if (sameErrorText)
        QCOMPARE(actual.error, expected.error);
    else
        QVERIFY2(actual.error.isEmpty() == expected.error.isEmpty(),
            qPrintable(QStringLiteral("\"%1\" against \"%2\"").arg(actual.error, expected.error)));
    QCOMPARE(actual.code, expected.code);
    QCOMPARE(actual.affected, expected.affected);
    QCOMPARE(actual.columns, expected.columns);
    QCOMPARE(actual.types, expected.types);
    QCOMPARE(actual.rows.size(), expected.rows.size());
    for (int r = 0; r < expected.rows.size(); ++r)
        for (int c = 0; c < expected.columns.size(); ++c)
            QVERIFY2(sameValue(actual.rows[r][c], expected.rows[r][c]),
                qPrintable(QStringLiteral("row %1 column %2: %3 against %4")
                               .arg(r)
                               .arg(expected.columns[c], actual.rows[r][c].toString(), expected.rows[r][c].toString())));
}

} // namespace bothdrivers
