#include "RawConnection.h"

#include "erp/database/Secrets.h"

#include <QDate>
#include <QtTest>

// The ERP routines' contracts, called as the translated statements call them: quoted dotted names.
class TestRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void companyPermission_data();
    void companyPermission();
    void companyPermissionFollowsTheSessionUser();
    void traceabilityCode_data();
    void traceabilityCode();
    void errorWording_data();
    void errorWording();
    void currentCompanyBelongsToTheSession();
    void currentCompanyRefusesText();
    void nlsParametersSetTheSessionDateFormat();
    void inconsistenciesAreGatheredWrittenAndReset();
    void ctbOnlineRoutineRecordsAndRaises();
    void setRole_data();
    void setRole();
};

namespace {

void grant(RawConnection &connection, const QString &user, std::initializer_list<int> companies)
{
    for (const int company : companies)
        QVERIFY(!connection.run(QStringLiteral("INSERT INTO orvel.usuario_empresa VALUES (?1, ?2)"), {user, company}).failed());
}

} // namespace

void TestRoutines::companyPermission_data()
{
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<int>("expected");
    QTest::newRow("granted") << QVariant(1) << 1;
    QTest::newRow("second granted") << QVariant(2) << 1;
    QTest::newRow("not granted") << QVariant(3) << 0;
    QTest::newRow("as float") << QVariant(2.0) << 1;
    QTest::newRow("as text") << QVariant(QStringLiteral("2")) << 1;
    QTest::newRow("null") << QVariant() << 0;
}

void TestRoutines::companyPermission()
{
    QFETCH(QVariant, company);
    QFETCH(int, expected);
    RawConnection connection(QStringLiteral("orvel"));
    grant(connection, QStringLiteral("ORVEL"), {1, 2});
    grant(connection, QStringLiteral("OUTRO"), {3});
    const RawConnection::Outcome outcome = connection.run(QStringLiteral("SELECT \"orvel.permissao_empresa\"(?1)"), {company});
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    QCOMPARE(outcome.value.toInt(), expected);
}

void TestRoutines::companyPermissionFollowsTheSessionUser()
{
    RawConnection connection(QStringLiteral("CONSULTA"));
    grant(connection, QStringLiteral("ORVEL"), {1});
    grant(connection, QStringLiteral("CONSULTA"), {2});
    const auto visible = connection.run(QStringLiteral("SELECT group_concat(c) FROM (SELECT column1 c FROM (VALUES (1), (2), (3)) "
                                                       "WHERE \"orvel.permissao_empresa\"(column1) = 1)"));
    QCOMPARE(visible.value.toString(), QStringLiteral("2"));
}

void TestRoutines::traceabilityCode_data()
{
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QVariant>("sif");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("error");
    const QVariant null;
    QTest::newRow("date") << QVariant(1) << QVariant(1532) << QVariant(QStringLiteral("2026-12-05")) << QVariant(QStringLiteral("SIF 1532 - 01 - 05/12/2026")) << QString();
    QTest::newRow("date-time, float codes") << QVariant(12.0) << QVariant(2871.0) << QVariant(QStringLiteral("2026-03-15 14:30:00"))
                                            << QVariant(QStringLiteral("SIF 2871 - 12 - 15/03/2026")) << QString();
    QTest::newRow("three-digit company") << QVariant(101) << QVariant(QStringLiteral("15")) << QVariant(QStringLiteral("1899-12-30"))
                                         << QVariant(QStringLiteral("SIF 15 - 101 - 30/12/1899")) << QString();
    QTest::newRow("no sif") << QVariant(1) << null << QVariant(QStringLiteral("2026-12-05")) << null << QString();
    QTest::newRow("no date") << QVariant(1) << QVariant(1532) << null << null << QString();
    QTest::newRow("no company") << null << QVariant(1532) << QVariant(QStringLiteral("2026-12-05")) << null << QString();
    QTest::newRow("not a date") << QVariant(1) << QVariant(1532) << QVariant(QStringLiteral("05/12/2026")) << null
                                << QStringLiteral("ORA-01861");
}

void TestRoutines::traceabilityCode()
{
    QFETCH(QVariant, company);
    QFETCH(QVariant, sif);
    QFETCH(QVariant, date);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);
    RawConnection connection;
    const auto outcome = connection.run(
        QStringLiteral("SELECT \"orvel_pcp.pkg_parametros.formata_cod_rastreabilidade\"(?1, ?2, ?3)"), {company, sif, date});
    QCOMPARE(outcome.error.left(error.size()), error);
    QCOMPARE(outcome.value, expected);
}

void TestRoutines::errorWording_data()
{
    QTest::addColumn<QVariant>("raised");
    QTest::addColumn<QVariant>("expected");
    const QString twoLines = QStringLiteral("Consulta muito longa.\nTente de novo.");
    const QString ownCode = QStringLiteral("Pedido bloqueado.\nProcure o financeiro.");
    const QString wrapper = QStringLiteral("Falha da aplicação.");
    QTest::newRow("ORA code with two-line wording") << QVariant(QStringLiteral("ORA-01555: snapshot too old")) << QVariant(twoLines);
    QTest::newRow("own code before the wrapper")
        << QVariant(QStringLiteral("ORA-20001: TST-0042: pedido 12 bloqueado\nORA-06512: at line 1")) << QVariant(ownCode);
    QTest::newRow("own code before an ORA code")
        << QVariant(QStringLiteral("ORA-01555: snapshot too old (TST-0042)")) << QVariant(ownCode);
    QTest::newRow("wrapper alone") << QVariant(QStringLiteral("ORA-20001: falhou")) << QVariant(wrapper);
    QTest::newRow("later code with a wording")
        << QVariant(QStringLiteral("ORA-06512: at line 3\nORA-01555: snapshot too old")) << QVariant(twoLines);
    QTest::newRow("ORA code before the wrapper")
        << QVariant(QStringLiteral("ORA-20001: x\nORA-01555: snapshot too old")) << QVariant(twoLines);
    const QString unknown = QStringLiteral("ORA-09876: sem tradução");
    QTest::newRow("no wording") << QVariant(unknown) << QVariant(unknown);
    const QString plain = QStringLiteral("Erro qualquer, sem código");
    QTest::newRow("no code") << QVariant(plain) << QVariant(plain);
    QTest::newRow("null") << QVariant() << QVariant();
}

void TestRoutines::errorWording()
{
    QFETCH(QVariant, raised);
    QFETCH(QVariant, expected);
    RawConnection connection;
    const QString insert = QStringLiteral("INSERT INTO orvel.mensagem_erro (codigo_erro, mensagem) VALUES (?1, ?2)");
    QVERIFY(!connection.run(insert, {QStringLiteral("ORA-01555"), QStringLiteral("Consulta muito longa.\nTente de novo.")}).failed());
    QVERIFY(!connection.run(insert, {QStringLiteral("ORA-20001"), QStringLiteral("Falha da aplicação.")}).failed());
    QVERIFY(!connection.run(insert, {QStringLiteral("TST-0042"), QStringLiteral("Pedido bloqueado.\nProcure o financeiro.")}).failed());
    const auto outcome = connection.run(QStringLiteral("SELECT \"orvel.pkg_erro.mensagem_erro\"(?1)"), {raised});
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    QCOMPARE(outcome.value, expected);
}

void TestRoutines::currentCompanyBelongsToTheSession()
{
    RawConnection first;
    RawConnection second;
    const QString get = QStringLiteral("SELECT \"orvel.pkg_orvel.get_empresa\"(), typeof(\"orvel.pkg_orvel.get_empresa\"())");
    QCOMPARE(first.run(get).value, QVariant());

    QVERIFY(!first.run(QStringLiteral("SELECT \"orvel.pkg_orvel.set_empresa\"(?1)"), {3.0}).failed());
    QCOMPARE(first.run(get).value, QVariant(qint64(3)));
    QCOMPARE(first.run(QStringLiteral("SELECT typeof(\"orvel.pkg_orvel.get_empresa\"())")).value.toString(), QStringLiteral("integer"));
    QCOMPARE(second.run(get).value, QVariant());

    QVERIFY(!second.run(QStringLiteral("SELECT \"orvel.pkg_orvel.set_empresa\"('7')")).failed());
    QCOMPARE(second.run(get).value, QVariant(qint64(7)));
    QCOMPARE(first.run(get).value, QVariant(qint64(3)));

    QVERIFY(!first.run(QStringLiteral("SELECT \"orvel.pkg_orvel.set_empresa\"(NULL)")).failed());
    QCOMPARE(first.run(get).value, QVariant());
}

void TestRoutines::currentCompanyRefusesText()
{
    RawConnection connection;
    QVERIFY(!connection.run(QStringLiteral("SELECT \"orvel.pkg_orvel.set_empresa\"(2)")).failed());
    const auto outcome = connection.run(QStringLiteral("SELECT \"orvel.pkg_orvel.set_empresa\"('dois')"));
    QVERIFY(outcome.error.startsWith(QLatin1String("ORA-06502")));
    QCOMPARE(connection.run(QStringLiteral("SELECT \"orvel.pkg_orvel.get_empresa\"()")).value, QVariant(qint64(2)));
}

void TestRoutines::nlsParametersSetTheSessionDateFormat()
{
    RawConnection connection;
    QCOMPARE(connection.session.nlsDateFormat, QStringLiteral("DD-MON-RR"));
    const auto outcome = connection.run(QStringLiteral("SELECT \"orvel.set_nls_parameters\"()"));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    QCOMPARE(outcome.value, QVariant());
    QCOMPARE(connection.session.nlsDateFormat, QStringLiteral("DD/MM/YYYY"));
}

void TestRoutines::inconsistenciesAreGatheredWrittenAndReset()
{
    RawConnection connection;
    const QString longDescription = QString(600, QLatin1Char('x'));
    const QString add = QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.adiciona_inconsistencia\"(?1, ?2, ?3, ?4, ?5, ?6)");
    QVERIFY(!connection.run(add, {1, QStringLiteral("2026-12-05"), 4410, QStringLiteral("NF-e Saída"), QStringLiteral("000123/1"),
                                  QStringLiteral("Conta sem parametrização")}).failed());
    QVERIFY(!connection.run(add, {2, QStringLiteral("2026-12-04 10:00:00"), 4411, QStringLiteral("CT-e"), QStringLiteral("9/1"),
                                  longDescription}).failed());
    const QString count = QStringLiteral("SELECT count(*) FROM orvel_fis.inconsistencia_contabilizacao");
    QCOMPARE(connection.run(count).value.toInt(), 0); // gathered only

    const QString write = QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia\"()");
    QVERIFY(!connection.run(write).failed());
    QCOMPARE(connection.run(count).value.toInt(), 2);
    QCOMPARE(connection.run(QStringLiteral("SELECT codigo_empresa || '|' || data || '|' || chave || '|' || especie || '|' || documento "
                                           "FROM orvel_fis.inconsistencia_contabilizacao ORDER BY chave LIMIT 1"))
                 .value.toString(),
             QStringLiteral("1|2026-12-05|4410|NF-e Saída|000123/1"));
    QCOMPARE(connection.run(QStringLiteral("SELECT descricao_erro FROM orvel_fis.inconsistencia_contabilizacao WHERE chave = 4411"))
                 .value.toString(),
             longDescription);

    QVERIFY(!connection.run(QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.zera_inconsistencia\"()")).failed());
    QVERIFY(!connection.run(QStringLiteral("DELETE FROM orvel_fis.inconsistencia_contabilizacao")).failed());
    QVERIFY(!connection.run(write).failed());
    QCOMPARE(connection.run(count).value.toInt(), 0);
}

void TestRoutines::ctbOnlineRoutineRecordsAndRaises()
{
    RawConnection connection;
    connection.session.clockOffsetSeconds = 3 * 86400;
    QVERIFY(!connection.run(QStringLiteral("SELECT \"orvel.pkg_orvel.set_empresa\"(2)")).failed());

    const auto raised = connection.run(QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.teste_ctb_online\"()"));
    QVERIFY(raised.failed());
    QVERIFY(raised.error.startsWith(QLatin1String("ORA-")));
    QVERIFY(raised.error.contains(QLatin1String("CTB_ONLINE")));
    const auto described = connection.run(
        QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.teste_ctb_online\"('Evento sem conta')"));
    QVERIFY(described.error.contains(QLatin1String("CTB_ONLINE")));
    QCOMPARE(connection.state().inconsistencies.size(), size_t(2));

    QVERIFY(!connection.run(QStringLiteral("SELECT \"orvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia\"()")).failed());
    const QString serverDay = QDate::currentDate().addDays(3).toString(Qt::ISODate);
    QCOMPARE(connection.run(QStringLiteral("SELECT count(*) FROM orvel_fis.inconsistencia_contabilizacao "
                                           "WHERE codigo_empresa = 2 AND data = ?1"), {serverDay})
                 .value.toInt(),
             2);
    QCOMPARE(connection.run(QStringLiteral("SELECT count(*) FROM orvel_fis.inconsistencia_contabilizacao "
                                           "WHERE descricao_erro = 'Evento sem conta'")).value.toInt(),
             1);
}

void TestRoutines::setRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("password"); // "<right>" stands for the stored one
    QTest::addColumn<QString>("error");
    QTest::newRow("right password") << QStringLiteral("ORVEL_USER") << QStringLiteral("<right>") << QString();
    QTest::newRow("role in lower case") << QStringLiteral("orvel_user") << QStringLiteral("<right>") << QString();
    QTest::newRow("wrong password") << QStringLiteral("ORVEL_USER") << QStringLiteral("WRONGPASSWORD123")
                                    << QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'");
    QTest::newRow("password in lower case") << QStringLiteral("ORVEL_USER") << QStringLiteral("<lower>")
                                            << QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'");
    QTest::newRow("empty password") << QStringLiteral("ORVEL_USER") << QString()
                                    << QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'");
    QTest::newRow("unknown role") << QStringLiteral("DBA") << QStringLiteral("<right>")
                                  << QStringLiteral("ORA-01924: role 'DBA' not granted or does not exist");
}

void TestRoutines::setRole()
{
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(QString, error);
    RawConnection connection;
    const QString stored = erp::generateSecret(erp::rolePasswordLength);
    erp::storeCredential(connection.db, QStringLiteral("ROLE"), QStringLiteral("ORVEL_USER"), stored, 1000);
    if (password == QLatin1String("<right>"))
        password = stored;
    else if (password == QLatin1String("<lower>"))
        password = stored.toLower();

    const auto outcome = connection.run(QStringLiteral("SELECT \"sys.set_role\"(?1, ?2)"), {role, password});
    QCOMPARE(outcome.error, error);
    QCOMPARE(connection.state().roleEnabled, error.isEmpty());
    if (!password.isEmpty())
        QVERIFY(!outcome.error.contains(password));
    QVERIFY(!outcome.error.contains(stored));
}

QTEST_GUILESS_MAIN(TestRoutines)
#include "tst_routines.moc"
