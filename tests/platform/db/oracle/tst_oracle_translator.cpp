#include "OracleFixture.h"

#include "platform/db/DatabaseError.h"

#include <QTest>

using db::FieldType;

namespace {
QString rowsText(const OracleFixture::Result &result)
{
    QStringList rows;
    for (const auto &row : result.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << display(v);
        rows << cells.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char(';'));
}

QString columnsText(const std::vector<db::oracle::ColumnHint> &columns)
{
    static const char *const types[] = {"?", "float", "int", "date", "datetime", "text"};
    QStringList out;
    for (const auto &c : columns)
        out << c.name + QLatin1Char(':') + QLatin1String(types[int(c.type)]);
    return out.join(QLatin1Char(','));
}

QString errorOf(OracleFixture &fx, const QString &sql)
{
    try {
        fx.run(sql);
    } catch (const db::DatabaseError &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

void loadSmallSchema(OracleFixture &fx)
{
    fx.execFile(QStringLiteral("shipments_schema.sql"));
    fx.execFile(QStringLiteral("shipments_data.sql"));
    fx.exec(QStringLiteral(
        "INSERT INTO orvel_fis.empresa VALUES (3, 'Proibida', 'P', 1), (100, 'Cem', 'C', 2);"
        "INSERT INTO orvel_ven.romaneio VALUES (12, 1, NULL, '2024-03-14 09:00:00', '2024-03-15', 7),"
        " (120, 1, NULL, '2024-03-10', '2024-03-15', NULL), (13, 1, NULL, '2024-03-16', '2024-03-16', 7);"
        "CREATE TABLE orvel.orvel_session (name VARCHAR2(60), c_value VARCHAR2(60), n_value NUMBER);"
        "INSERT INTO orvel.orvel_session VALUES ('*BDE*LANGUAGE', '2', 2), ('*BDE*DEFAULT COMPANY', '3', 1),"
        " ('*bde*x', 'no', 3), ('OTHER', 'keep', 4);"
        "CREATE TABLE orvel_fis.inconsistencia_contabilizacao (data DATE, especie VARCHAR2(10),"
        " descricao_erro VARCHAR2(4000));"
        "INSERT INTO orvel_fis.inconsistencia_contabilizacao VALUES ('2024-03-02', 'B', 'segunda'),"
        " ('2024-03-01', 'Z', 'primeira');"));
}
} // namespace

class TestOracleTranslator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outerJoins_data();
    void outerJoins();
    void outerJoinErrors_data();
    void outerJoinErrors();
    void namesAndTypes_data();
    void namesAndTypes();
    void pluginStatements_data();
    void pluginStatements();
    void blocksCallRoutinesAndRunDml_data();
    void blocksCallRoutinesAndRunDml();
    void setRoleNeverShowsThePassword_data();
    void setRoleNeverShowsThePassword();
    void unsupportedConstructsAreNamed_data();
    void unsupportedConstructsAreNamed();
    void cachesByText();
    void cacheStaysBounded();
    void plainStatementsPassThrough_data();
    void plainStatementsPassThrough();
    void quotesInLiteralsChangeNothing();
};

void TestOracleTranslator::outerJoins_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    const QString tables = QStringLiteral(" from orvel_ven.romaneio r, orvel_fin.regiao_venda rv, orvel_ven.pedido p ");
    // Shipment 120 has no region and 12, 13 and 120 no order: an inner join would lose them.
    QTest::newRow("marked side missing keeps the row")
        << "select r.sequencial_romaneio, rv.nome" + tables.left(tables.indexOf(QLatin1String(", orvel_ven.pedido")))
               + " where rv.sequencial_regiao_venda(+) = r.sequencial_regiao_venda and r.codigo_empresa = 1"
                 " order by r.sequencial_romaneio"
        << "10,sul gaúcho;12,sul gaúcho;13,sul gaúcho;120,<null>";
    QTest::newRow("marked table written first")
        << "select r.sequencial_romaneio, p.sequencial_pedido from orvel_ven.pedido p, orvel_ven.romaneio r"
           " where p.sequencial_romaneio(+) = r.sequencial_romaneio and r.codigo_empresa = 1"
           " order by r.sequencial_romaneio"
        << "10,100;12,<null>;13,<null>;120,<null>";
    QTest::newRow("chain of optional tables")
        << "select r.sequencial_romaneio, p.sequencial_pedido, rv.nome" + tables
               + "where p.sequencial_romaneio(+) = r.sequencial_romaneio"
                 " and rv.sequencial_regiao_venda(+) = r.sequencial_regiao_venda and r.sequencial_romaneio in (10, 120)"
                 " order by 1"
        << "10,100,sul gaúcho;120,<null>,<null>";
    QTest::newRow("constant in the join condition")
        << "select r.sequencial_romaneio, rv.nome" + tables.left(tables.indexOf(QLatin1String(", orvel_ven.pedido")))
               + " where rv.sequencial_regiao_venda(+) = r.sequencial_regiao_venda and rv.nome(+) = 'norte'"
                 " and r.sequencial_romaneio = 10"
        << "10,<null>";
    QTest::newRow("unmarked condition on the optional table filters")
        << "select r.sequencial_romaneio" + tables.left(tables.indexOf(QLatin1String(", orvel_ven.pedido")))
               + " where rv.sequencial_regiao_venda(+) = r.sequencial_regiao_venda and rv.nome = 'sul gaúcho'"
                 " and r.codigo_empresa = 1 order by 1"
        << "10;12;13";
    QTest::newRow("missing rows by IS NULL")
        << "select r.sequencial_romaneio from orvel_ven.romaneio r, orvel_ven.pedido p"
           " where p.sequencial_romaneio(+) = r.sequencial_romaneio and p.sequencial_pedido is null"
           " and r.codigo_empresa = 1 order by 1"
        << "12;13;120";
    QTest::newRow("LEFT JOIN written out keeps the unmatched")
        << "select r.sequencial_romaneio, rv.nome from orvel_ven.romaneio r left outer join orvel_fin.regiao_venda rv"
           " on rv.sequencial_regiao_venda = r.sequencial_regiao_venda where r.codigo_empresa = 1 order by 1"
        << "10,sul gaúcho;12,sul gaúcho;13,sul gaúcho;120,<null>";
    QTest::newRow("star keeps the written column order")
        << "select * from orvel_fin.regiao_venda rv, orvel_ven.pedido p, orvel_ven.romaneio r"
           " where rv.sequencial_regiao_venda(+) = r.sequencial_regiao_venda"
           " and p.sequencial_romaneio(+) = r.sequencial_romaneio and r.sequencial_romaneio = 120"
        << "<null>,<null>,<null>,<null>,<null>,120,1,<null>,2024-03-10,2024-03-15,<null>";
}

void TestOracleTranslator::outerJoins()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    OracleFixture fx;
    loadSmallSchema(fx);
    QCOMPARE(rowsText(fx.run(sql)), expected);
}

void TestOracleTranslator::outerJoinErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("code");
    const QString from = QStringLiteral("select 1 from orvel_ven.romaneio r, orvel_fin.regiao_venda rv, orvel_ven.pedido p where ");
    QTest::newRow("under OR") << from + "rv.sequencial_regiao_venda(+) = r.sequencial_regiao_venda or r.data is null"
                              << "ORA-01719";
    QTest::newRow("two marked tables") << from + "rv.sequencial_regiao_venda(+) = p.sequencial_pedido(+)" << "ORA-01468";
    QTest::newRow("joined to each other")
        << from + "rv.sequencial_regiao_venda(+) = p.sequencial_pedido and p.sequencial_pedido(+) = rv.sequencial_regiao_venda"
        << "ORA-01416";
    QTest::newRow("with ANSI joins")
        << "select 1 from orvel_ven.romaneio r join orvel_ven.pedido p on p.sequencial_romaneio = r.sequencial_romaneio,"
           " orvel_fin.regiao_venda rv where rv.sequencial_regiao_venda(+) = r.sequencial_regiao_venda"
        << "ORA-25156";
}

void TestOracleTranslator::outerJoinErrors()
{
    QFETCH(QString, sql);
    QFETCH(QString, code);
    OracleFixture fx;
    loadSmallSchema(fx);
    const QString message = errorOf(fx, sql);
    QVERIFY2(message.startsWith(code), qPrintable(message));
}

void TestOracleTranslator::namesAndTypes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unquoted names in capitals, quoted as written")
        << "select r.sequencial_romaneio, r.data dt, TRUNC(r.data) \"Data\", rv.nome \"Região de Venda\""
           " from orvel_ven.romaneio r, orvel_fin.regiao_venda rv"
        << "SEQUENCIAL_ROMANEIO:float,DT:date,Data:date,Região de Venda:text";
    QTest::newRow("expressions named by their text")
        << "select count(*), r.carregamento + 1, (trunc(r.data)+3), upper(rv.nome) from orvel_ven.romaneio r,"
           " orvel_fin.regiao_venda rv group by r.carregamento, r.data, rv.nome"
        << "COUNT(*):float,R.CARREGAMENTO+1:float,(TRUNC(R.DATA)+3):date,UPPER(RV.NOME):text";
    QTest::newRow("dates through NVL, DECODE and a derived table")
        << "select x.d, x.e, x.f from (select nvl(r.data, r.data_saida) d, decode(r.carregamento, null, r.data,"
           " r.data_saida) e, r.data - 1 f from orvel_ven.romaneio r) x"
        << "D:date,E:date,F:date";
    QTest::newRow("union takes types from any branch")
        << "select null a, 'x' b from dual union all select r.data, null from orvel_ven.romaneio r"
        << "A:date,B:text";
    QTest::newRow("table name as qualifier")
        << "select EMPRESA.CODIGO_EMPRESA, empresa.razao_social from orvel_fis.empresa"
        << "CODIGO_EMPRESA:float,RAZAO_SOCIAL:text";
    QTest::newRow("routines typed by the table of routines")
        << "select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA, orvel.pkg_erro.mensagem_erro(:1) mensagem from dual"
        << "EMPRESA:float,MENSAGEM:text";
    QTest::newRow("star and T.star over tables and derived tables")
        << "select T.*, rv.* from (select r.sequencial_romaneio \"Romaneio\", r.data from orvel_ven.romaneio r) T,"
           " orvel_fin.regiao_venda rv"
        << "Romaneio:float,DATA:date,SEQUENCIAL_REGIAO_VENDA:float,NOME:text";
}

void TestOracleTranslator::namesAndTypes()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    OracleFixture fx;
    loadSmallSchema(fx);
    const auto result = fx.run(sql, {{QStringLiteral("1"), QStringLiteral("erro")}});
    QCOMPARE(columnsText(result.columns), expected);
}

// Statements as the plug-in's windows and search dialogs write them: names, types and rows.
void TestOracleTranslator::pluginStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    const QString search = QStringLiteral(
        "select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\", re.nome \"Região de Venda\""
        " from orvel_ven.romaneio r, orvel_fin.regiao_venda re where r.sequencial_regiao_venda ="
        " re.sequencial_regiao_venda   and r.data_saida = '15/03/2024'  and r.codigo_empresa = 1");
    QTest::newRow("company list")
        << "select /*PRG# 351*/ codigo_empresa, '(' || to_char(codigo_empresa,'09') || ') ' || razao_social"
           " razao_social from orvel_fis.empresa where ORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1"
           " order by empresa.razao_social"
        << "CODIGO_EMPRESA:float,RAZAO_SOCIAL:text"
        << "100,(###) Cem;1,( 01) Frigorífico Sul Gaúcho Ltda;2,( 02) Outra Empresa";
    QTest::newRow("shipment search") << search << "Romaneio:float,Data:date,Região de Venda:text"
                                     << "10,2024-03-15,sul gaúcho;12,2024-03-14,sul gaúcho";
    QTest::newRow("search dialog condition and order")
        << "SELECT * FROM (\r\n" + search
               + "\r\n)\r\n/* Clausula WHERE */\r\nWHERE Upper(\"Romaneio\") LIKE '12%' \r\n/* Clausula ORDER BY */\r\n"
                 "ORDER BY \"Data\""
        << "Romaneio:float,Data:date,Região de Venda:text" << "12,2024-03-14,sul gaúcho";
    QTest::newRow("search on a date column by its text")
        << "SELECT * FROM (\r\n" + search + "\r\n)\r\n/* Clausula WHERE */\r\nWHERE Upper(\"Data\") LIKE '14/03%' \r\n"
        << "Romaneio:float,Data:date,Região de Venda:text" << "12,2024-03-14,sul gaúcho";
    QTest::newRow("search dialog ordering by a quoted column")
        << "SELECT T.*  FROM (\r\n" + search
               + "\r\n) T \r\n/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\nORDER BY \"Data\""
        << "Romaneio:float,Data:date,Região de Venda:text" << "12,2024-03-14,sul gaúcho;10,2024-03-15,sul gaúcho";
    QTest::newRow("region lookup")
        << "SELECT rv.nome FROM orvel_ven.romaneio ro, orvel_fin.regiao_venda rv WHERE ro.sequencial_romaneio = :1\r\n"
           "AND (rv.sequencial_regiao_venda = ro.sequencial_regiao_venda)"
        << "NOME:text" << "sul gaúcho";
    QTest::newRow("company name")
        << "select RAZAO_SOCIAL NOME from ORVEL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa" << "NOME:text"
        << "Outra Empresa";
    QTest::newRow("current company") << "select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual" << "EMPRESA:float"
                                     << "1";
    QTest::newRow("error wording") << "select orvel.pkg_erro.mensagem_erro(:1) mensagem from dual"
                                   << "MENSAGEM:text" << "Mensagem: 12";
    QTest::newRow("session parameters")
        << "select * from orvel.orvel_session where name like '*BDE*%' order by n_value"
        << "NAME:text,C_VALUE:text,N_VALUE:float" << "*BDE*DEFAULT COMPANY,3,1;*BDE*LANGUAGE,2,2";
    QTest::newRow("accounting inconsistencies")
        << "select i.*,\r\n       substr(i.descricao_erro, 1, 250) descricao\r\n"
           "  from orvel_fis.inconsistencia_contabilizacao i\r\norder by i.data,\r\n         i.especie\r\n \r\n"
        << "DATA:date,ESPECIE:text,DESCRICAO_ERRO:text,DESCRICAO:text"
        << "2024-03-01,Z,primeira,primeira;2024-03-02,B,segunda,segunda";
}

void TestOracleTranslator::pluginStatements()
{
    QFETCH(QString, sql);
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    OracleFixture fx;
    loadSmallSchema(fx);
    const auto result = fx.run(sql, {{QStringLiteral("1"), QStringLiteral("12")}, {QStringLiteral("empresa"), 2.0}});
    QCOMPARE(columnsText(result.columns), columns);
    QCOMPARE(rowsText(result), rows);
}

void TestOracleTranslator::blocksCallRoutinesAndRunDml_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("sessionRowsLeft");
    QTest::newRow("procedure without parentheses")
        << "BEGIN ORVEL.SET_NLS_PARAMETERS; END;" << QStringList{"set_nls_parameters()"} << "4";
    QTest::newRow("procedure with a bound parameter")
        << "BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;" << QStringList{"set_empresa(3.0)"} << "4";
    QTest::newRow("calls and DML without FROM")
        << "BEGIN  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
           "  DELETE ORVEL.ORVEL_SESSION WHERE name like '*BDE*%';END;"
        << QStringList{"zera_inconsistencia()"} << "2";
    QTest::newRow("call glued to END")
        << "BEGIN  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"
        << QStringList{"grava_inconsistencia()"} << "4";
    QTest::newRow("DELETE without FROM outside a block")
        << "delete orvel.orvel_session where name like '*BDE*%'" << QStringList{} << "2";
    QTest::newRow("update with a table alias")
        << "BEGIN UPDATE orvel.orvel_session s SET s.c_value = NULL WHERE s.n_value = 4; NULL; END;"
        << QStringList{} << "4";
}

void TestOracleTranslator::blocksCallRoutinesAndRunDml()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, calls);
    QFETCH(QString, sessionRowsLeft);
    OracleFixture fx;
    loadSmallSchema(fx);
    fx.session().nlsDateFormat = QStringLiteral("DD-MON-RR");
    fx.run(sql, {{QStringLiteral("empresa"), 3.0}});
    QCOMPARE(fx.routineCalls, calls);
    QCOMPARE(fx.value(QStringLiteral("(select count(*) from orvel.orvel_session)")), sessionRowsLeft);
    if (calls.contains(QStringLiteral("set_nls_parameters()")))
        QCOMPARE(fx.session().nlsDateFormat, QStringLiteral("DD/MM/YYYY"));
}

void TestOracleTranslator::setRoleNeverShowsThePassword_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code"); // empty: the role is set
    QTest::newRow("right password") << "SET ROLE ORVEL_USER IDENTIFIED BY SENHA9DOPAPEL" << "SENHA9DOPAPEL" << "";
    QTest::newRow("wrong password") << "SET ROLE ORVEL_USER IDENTIFIED BY ERRADA7XQ" << "ERRADA7XQ" << "ORA-01979";
    QTest::newRow("malformed") << "SET ROLE ORVEL_USER IDENTIFIED SEGREDO5ZK" << "SEGREDO5ZK" << "ORA-00922";
    QTest::newRow("trailing words") << "SET ROLE ORVEL_USER IDENTIFIED BY SEGREDO5ZK EXTRA" << "SEGREDO5ZK"
                                    << "ORA-00922";
    QTest::newRow("unterminated quote") << "SET ROLE ORVEL_USER IDENTIFIED BY 'SEGREDO5ZK" << "SEGREDO5ZK"
                                        << "ORA-01756";
}

void TestOracleTranslator::setRoleNeverShowsThePassword()
{
    QFETCH(QString, sql);
    QFETCH(QString, password);
    QFETCH(QString, code);
    OracleFixture fx;
    const QString message = code.isEmpty() ? QString() : errorOf(fx, sql);
    if (code.isEmpty()) {
        fx.run(sql);
        QCOMPARE(fx.routineCalls, QStringList{QStringLiteral("set_role(ORVEL_USER)")});
        // Not kept in the cache: the next translation is a new one.
        QVERIFY(fx.translator().translate(sql) != fx.translator().translate(sql));
        return;
    }
    QVERIFY2(message.startsWith(code), qPrintable(message));
    QVERIFY(!message.contains(password, Qt::CaseInsensitive));
}

void TestOracleTranslator::unsupportedConstructsAreNamed_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected"); // beginning of the message
    QTest::newRow("CONNECT BY") << "select 1 from dual connect by level < 3" << "ORA-03001: unimplemented feature: CONNECT BY";
    QTest::newRow("ROWNUM") << "select 1 from dual where rownum = 1" << "ORA-03001: unimplemented feature: ROWNUM";
    QTest::newRow("sequence") << "select orvel.seq_x.nextval from dual" << "ORA-03001: unimplemented feature: sequence NEXTVAL";
    QTest::newRow("MERGE") << "merge into orvel.t using dual on (1=1)" << "ORA-03001: unimplemented feature: MERGE";
    QTest::newRow("DECLARE") << "DECLARE x NUMBER; BEGIN NULL; END;" << "ORA-03001: unimplemented feature: DECLARE";
    QTest::newRow("IF in a block") << "BEGIN IF 1 = 1 THEN NULL; END IF; END;" << "ORA-03001: unimplemented feature: PL/SQL IF";
    QTest::newRow("analytic function") << "select count(*) over () from dual" << "ORA-03001: unimplemented feature: analytic";
    QTest::newRow("unterminated string") << "select 'abc from dual" << "ORA-01756: quoted string not properly terminated";
    QTest::newRow("unterminated comment") << "select 1 /* from dual" << "ORA-01742";
    QTest::newRow("missing expression") << "select 1 + from dual" << "ORA-00936";
    QTest::newRow("unknown statement") << "frobnicate all" << "ORA-00900";
    QTest::newRow("block without END") << "BEGIN ORVEL.SET_NLS_PARAMETERS;" << "ORA-06550";
}

void TestOracleTranslator::unsupportedConstructsAreNamed()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    OracleFixture fx;
    const QString message = errorOf(fx, sql);
    QVERIFY2(message.startsWith(expected), qPrintable(message));
    // The connection stays usable.
    QCOMPARE(fx.value(QStringLiteral("1 + 1")), QStringLiteral("2"));
}

void TestOracleTranslator::cachesByText()
{
    OracleFixture fx;
    const QString sql = QStringLiteral("select nvl(null, 1) from dual");
    const auto first = fx.translator().translate(sql);
    QCOMPARE(fx.translator().translate(sql).get(), first.get());
    QVERIFY(fx.translator().translate(sql + QLatin1Char(' ')).get() != first.get());
}

void TestOracleTranslator::cacheStaysBounded()
{
    // A whole day of searches, each with its own text: what the cache held must really be freed.
    OracleFixture fx;
    std::weak_ptr<const db::oracle::Translation> first
        = fx.translator().translate(QStringLiteral("select nvl(null, 0) from dual"));
    QVERIFY(!first.expired());
    for (qsizetype i = 1; i <= db::oracle::Translator::cacheLimit; ++i)
        fx.translator().translate(QStringLiteral("select nvl(null, %1) from dual").arg(i));
    QVERIFY(first.expired());
}

void TestOracleTranslator::plainStatementsPassThrough_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("query") << "select name, c_value from orvel.orvel_session where n_value = :n";
    QTest::newRow("insert") << "insert into orvel.orvel_session (name, c_value, n_value) values ('a', 'b', 1)";
    QTest::newRow("update") << "update orvel.orvel_session set c_value = 'x' where n_value > 2";
    QTest::newRow("DDL") << "CREATE INDEX orvel.ix_session ON orvel_session (n_value)";
    QTest::newRow("pragma") << "PRAGMA orvel.table_info(orvel_session)";
    QTest::newRow("transaction") << "BEGIN TRANSACTION";
    QTest::newRow("SQLite's SELECT without FROM") << "select 1 as one";
}

void TestOracleTranslator::plainStatementsPassThrough()
{
    QFETCH(QString, sql);
    OracleFixture fx;
    const auto translation = fx.translator().translate(sql);
    QCOMPARE(translation->statements, std::vector<QString>{sql});
}

void TestOracleTranslator::quotesInLiteralsChangeNothing()
{
    OracleFixture fx;
    loadSmallSchema(fx);
    // A value with quotes and comment marks, doubled as the callers do, stays one literal.
    const auto result = fx.run(QStringLiteral(
        "select count(*) from orvel.orvel_session where name = 'D''AVILA'' -- /* x */' or n_value = 1"));
    QCOMPARE(rowsText(result), QStringLiteral("1"));
    QCOMPARE(fx.value(QStringLiteral("'D''AVILA'' -- /* x */'")), QStringLiteral("D'AVILA' -- /* x */"));
}

QTEST_GUILESS_MAIN(TestOracleTranslator)
#include "tst_oracle_translator.moc"
