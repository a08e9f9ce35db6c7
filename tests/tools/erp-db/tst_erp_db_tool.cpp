/*
 * Runs the built erp-db executable as a child process and checks its exit code, its two output
 * streams and what it leaves on disk. The tests go through one helper that points the tool at a
 * settings file in a temporary folder, then read the results back from the settings, from the
 * database files or over a direct connection. One demo database and one settings file, made before
 * the first test, are shared by the whole class. Qt Test runs the slots in the order they are
 * declared, so a test that changes the settings has to put them back. The expected codes are 0 for
 * success, 1 for a failed command and 2 for wrong usage.
 */
#include "RawConnection.h"
#include "ReportJoins.h"

#include "erp/database/Secrets.h"
#include "platform/settings/InstallationSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    // Stays -1 when the tool did not finish in time; no test expects that value, so a hang shows
    // up as a failed comparison.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// erp-db as users and scripts run it, with its own settings file.
class TestErpDbTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void initWritesPrivateSettingsAndOnlyDigests();
    void initAgainReusesTheSecrets();
    void initRefusesAnExistingDatabase();
    void wrongUsage_data();
    void wrongUsage();
    void generatePrintsTheShipment();
    void sqlPrintsTabularText();
    void sqlBindsParameters_data();
    void sqlBindsParameters();
    void sqlTakesEverythingAfterDoubleDash_data();
    void sqlTakesEverythingAfterDoubleDash();
    void sqlReportsDatabaseErrors();
    void settingsProblemsAreNamed_data();
    void settingsProblemsAreNamed();

private:
    // An empty settingsPath means the shared m_settingsPath; only the tests of faulty settings
    // pass another.
    Run erpDb(const QStringList &args, const QString &settingsPath = QString()) const;
    // Loads the file anew on each call, so it shows what the tool last wrote and not what an
    // earlier test saw.
    settings::InstallationSettings settings() const { return settings::InstallationSettings::load(m_settingsPath); }

    // Holds the settings and the databases of all the tests; the folder is deleted with the test
    // object.
    QTemporaryDir m_root;
    QString m_settingsPath;
    QString m_database;
};

// Starts the tool directly, without a shell, so quotes, line breaks and leading dashes in args
// reach it as written. Both streams are decoded as UTF-8, which the accented names in the expected
// rows depend on.
Run TestErpDbTool::erpDb(const QStringList &args, const QString &settingsPath) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("R206_SETTINGS"), settingsPath.isEmpty() ? m_settingsPath : settingsPath);
    // The rest of the environment is inherited; this variable is dropped so that one set in the
    // caller's shell cannot reach the tool and change a result.
    environment.remove(QStringLiteral("R206_CLOCK_OFFSET"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ERP_DB_EXECUTABLE), args);
    // Two minutes, far above what a run should need: the limit is there to end a hang, not to
    // measure speed. Generating 50,000 boxes has to fit in it too.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Nothing here creates config/r206, so init has to make the missing folders of the settings path
// itself. If this fails, Qt Test runs none of the other slots.
void TestErpDbTool::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_settingsPath = m_root.filePath(QStringLiteral("config/r206/settings.ini"));
    m_database = m_root.filePath(QStringLiteral("db"));
    const Run run = erpDb({QStringLiteral("init"), m_database, QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

// Follows the secrets to both places: readable in the settings file, which must be private, and
// absent from the database files, which may hold only something a password can be checked against.
void TestErpDbTool::initWritesPrivateSettingsAndOnlyDigests()
{
    QVERIFY(QFileInfo::exists(m_settingsPath));
    // Qt reports the current user's rights next to the owner's. The user bits are masked out,
    // which leaves owner read and write, mode 600, as the one accepted answer: any group or other
    // bit makes the comparison fail.
    QCOMPARE(QFileInfo(m_settingsPath).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const settings::InstallationSettings installation = settings();
    // A capital letter and then 28 capitals or digits, 29 characters in all.
    static const QRegularExpression rolePassword(QStringLiteral("^[A-Z][A-Z0-9]{28}$"));
    QVERIFY(rolePassword.match(installation.rolePassword).hasMatch());
    QVERIFY(!installation.password.isEmpty());
    QCOMPARE(installation.folderForAlias(installation.serverAlias), std::optional<QString>(QDir(m_database).absolutePath()));

    // Each file is searched as raw bytes, whatever its format, so a password kept as plain text in
    // a table, an index or a journal would be found.
    for (const QString &file : QDir(m_database).entryList(QDir::Files)) {
        QFile bytes(QDir(m_database).filePath(file));
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        QVERIFY2(!content.contains(installation.rolePassword.toUtf8()), qPrintable(file));
        QVERIFY2(!content.contains(installation.password.toUtf8()), qPrintable(file));
    }
    QCOMPARE(QDir(m_database).entryList({QStringLiteral("*.db")}, QDir::Files).size(), 6);
    RawConnection connection(installation.userName, m_database);
    // The search above would also pass if init had stored nothing. This shows that the database
    // does recognise the role password from the settings.
    QCOMPARE(erp::checkCredential(connection.db, QStringLiteral("ROLE"), QStringLiteral("ORVEL_USER"), installation.rolePassword),
             std::optional<bool>(true));
}

// A second init with the same settings file but another folder: the passwords must stay, since the
// first database still depends on them, while the server alias moves to the new folder.
void TestErpDbTool::initAgainReusesTheSecrets()
{
    const settings::InstallationSettings before = settings();
    const QString second = m_root.filePath(QStringLiteral("second"));
    const Run run = erpDb({QStringLiteral("init"), second, QStringLiteral("--seed"), QStringLiteral("none")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.out.contains(QLatin1String("reused")));
    // Reusing the secrets is announced, but neither stream may print them.
    for (const QString &output : {run.out, run.err}) {
        QVERIFY(!output.contains(before.rolePassword));
        QVERIFY(!output.contains(before.password));
    }
    const settings::InstallationSettings after = settings();
    QCOMPARE(after.rolePassword, before.rolePassword);
    QCOMPARE(after.password, before.password);
    QCOMPARE(after.folderForAlias(after.serverAlias), std::optional<QString>(QDir(second).absolutePath()));

    RawConnection connection(after.userName, second);
    // The kept password has to open the new database as well, so init must have registered it
    // there and not just left the settings alone.
    QCOMPARE(erp::checkCredential(connection.db, QStringLiteral("USUARIO"), after.userName, after.password), std::optional<bool>(true));
    // Seed none gives the tables without companies.
    QCOMPARE(connection.run(QStringLiteral("SELECT count(*) FROM orvel_fis.empresa")).value.toInt(), 0);

    // Back to the demo database for the tests that follow.
    settings::InstallationSettings restored = after;
    // generatePrintsTheShipment() later names the database by this alias and compares shipment
    // numbers with those in m_database. Left pointing at the second folder, the alias would send
    // that run to a database with no companies.
    restored.setAliasFolder(after.serverAlias, QDir(m_database).absolutePath());
    restored.save(m_settingsPath);
}

// A refused init must not touch the settings either: the file is compared byte for byte, because
// new passwords written there would lock the user out of the database that exists. The QFile is
// closed before the run so that the second open reads from the start.
void TestErpDbTool::initRefusesAnExistingDatabase()
{
    QFile file(m_settingsPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const Run run = erpDb({QStringLiteral("init"), m_database});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QLatin1String("orvel")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Each row breaks one rule of the command line. The database x is made by nobody, yet the answer
// expected is wrong usage, not a missing database.
void TestErpDbTool::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("drop")};
    QTest::newRow("init without folder") << QStringList{QStringLiteral("init")};
    QTest::newRow("unknown seed") << QStringList{QStringLiteral("init"), QStringLiteral("x"), QStringLiteral("--seed"), QStringLiteral("big")};
    QTest::newRow("no box count") << QStringList{QStringLiteral("generate"), QStringLiteral("x")};
    QTest::newRow("zero boxes") << QStringList{QStringLiteral("generate"), QStringLiteral("x"), QStringLiteral("--boxes"), QStringLiteral("0")};
    QTest::newRow("zero shipments")
        << QStringList{QStringLiteral("generate"), QStringLiteral("x"), QStringLiteral("--shipments"), QStringLiteral("0")};
    QTest::newRow("company not a number")
        << QStringList{QStringLiteral("generate"), QStringLiteral("x"), QStringLiteral("--boxes"), QStringLiteral("5"),
                       QStringLiteral("--company"), QStringLiteral("um")};
    QTest::newRow("sql without statement") << QStringList{QStringLiteral("sql"), QStringLiteral("x")};
    // The text before the equals sign is the parameter's name, so "=1" has a value and an empty
    // name.
    QTest::newRow("param without name")
        << QStringList{QStringLiteral("sql"), QStringLiteral("x"), QStringLiteral("select 1 from dual"), QStringLiteral("--param"),
                       QStringLiteral("=1")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("sql"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("--verbose")};
}

// Code 2 and the usage text on standard error, with standard output empty, so that a script
// reading the rows never takes the help for data.
void TestErpDbTool::wrongUsage()
{
    QFETCH(QStringList, args);
    const Run run = erpDb(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(QLatin1String("Usage:")));
    QVERIFY(run.out.isEmpty());
}

void TestErpDbTool::generatePrintsTheShipment()
{
    // The time is only logged; no limit is checked, so a slow machine does not fail the test.
    QElapsedTimer timer;
    timer.start();
    const Run run = erpDb({QStringLiteral("generate"), m_database, QStringLiteral("--boxes"), QStringLiteral("50000"),
                           QStringLiteral("--company"), QStringLiteral("2")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    qInfo("50,000 boxes generated in %lld ms", timer.elapsed());
    // Skipping empty parts drops the piece after the final line break, which leaves the header and
    // one row.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("CODIGO_EMPRESA\tSEQUENCIAL_ROMANEIO"));
    const QStringList values = lines.at(1).split(QLatin1Char('\t'));
    QCOMPARE(values.size(), 2);
    QCOMPARE(values.at(0), QStringLiteral("2"));

    RawConnection connection(QStringLiteral("ORVEL"), m_database);
    const QVariantList keys{2, values.at(1).toLongLong()};
    // The report counts boxes with and without a traced lot by separate queries; only their sum
    // must equal the number asked for.
    QCOMPARE(connection.run(reportBoxCount(Lots::Traced), keys).value.toLongLong() + connection.run(reportBoxCount(Lots::Untraced), keys).value.toLongLong(),
             50000);

    // The alias works as well as the folder.
    const Run byAlias = erpDb({QStringLiteral("generate"), settings().serverAlias, QStringLiteral("--boxes"), QStringLiteral("3")});
    QVERIFY2(byAlias.exitCode == 0, qPrintable(byAlias.err));
    QVERIFY(byAlias.out.startsWith(QLatin1String("CODIGO_EMPRESA\tSEQUENCIAL_ROMANEIO\n1\t")));

    // Many shipments at once: the last is printed, each has its boxes, 1,500 unless told.
    const auto lastShipment = [](const QString &out) {
        // Takes the last line and its second field: from a header followed by "1\t1010" it returns
        // 1010. Text that is not a number gives 0, which the check on last below rejects.
        return out.trimmed().section(QLatin1Char('\n'), -1).section(QLatin1Char('\t'), 1).toLongLong();
    };
    const qint64 last = lastShipment(byAlias.out);
    QVERIFY(last > 0);
    // The order matters, as both runs add to the same numbering. If last is 1010, the run with
    // --boxes makes 1011 to 1013 and the one without makes 1014 to 1016, hence last + 3 and then
    // last + 6.
    for (const bool boxesGiven : {true, false}) {
        QStringList args{QStringLiteral("generate"), m_database, QStringLiteral("--shipments"), QStringLiteral("3")};
        if (boxesGiven)
            args << QStringLiteral("--boxes") << QStringLiteral("7");
        const Run bulk = erpDb(args);
        QVERIFY2(bulk.exitCode == 0, qPrintable(bulk.err));
        const qint64 bulkLast = lastShipment(bulk.out);
        QCOMPARE(bulkLast, last + (boxesGiven ? 3 : 6));
        // Only the last number is printed, so the two before it are worked out by counting back.
        // No --company was given, and the shipments are looked up under company 1.
        for (qint64 shipment = bulkLast - 2; shipment <= bulkLast; ++shipment) {
            const QVariantList shipmentKeys{1, shipment};
            QCOMPARE(connection.run(reportBoxCount(Lots::Traced), shipmentKeys).value.toLongLong()
                         + connection.run(reportBoxCount(Lots::Untraced), shipmentKeys).value.toLongLong(),
                boxesGiven ? 7 : 1500);
        }
    }
}

// Asks for shipments 1001 and 1002 by number, so those added by the generate test do not disturb
// the result. The expected text fixes the format: column names in capitals, a time only where the
// column shows one, decimals with a point and no padding, and a missing value as nothing between
// two tabs, as in the second row's CARREGAMENTO.
void TestErpDbTool::sqlPrintsTabularText()
{
    const Run run = erpDb({QStringLiteral("sql"), m_database,
                           QStringLiteral("select r.sequencial_romaneio, r.data, r.data_saida, r.carregamento, re.nome regiao, "
                                          "(select sum(il.peso) from orvel_ven.pedido p, orvel_ven.item_pedido ip, "
                                          "orvel_ven.item_pedido_lote il where p.sequencial_romaneio = r.sequencial_romaneio "
                                          "and ip.sequencial_pedido = p.sequencial_pedido "
                                          "and il.sequencial_item_pedido = ip.sequencial_item_pedido) peso "
                                          "from orvel_ven.romaneio r, orvel_fin.regiao_venda re "
                                          "where re.sequencial_regiao_venda = r.sequencial_regiao_venda "
                                          "and r.sequencial_romaneio in (1001, 1002) order by 1")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.out, QStringLiteral("SEQUENCIAL_ROMANEIO\tDATA\tDATA_SAIDA\tCARREGAMENTO\tREGIAO\tPESO\n"
                                     "1001\t06/12/2026 07:45:00\t07/12/2026\t412\tSul Gaúcho\t254.25\n"
                                     "1002\t06/12/2026 16:20:00\t07/12/2026\t\tSerra Gaúcha\t148.8\n"));
}

void TestErpDbTool::sqlBindsParameters_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number") << QStringLiteral("1001") << QStringLiteral("NUMERO\n1001\n");
    QTest::newRow("decimal number") << QStringLiteral("1001.0") << QStringLiteral("NUMERO\n1001\n");
    // Bound as one text value it equals no shipment number, so only the header comes back. Pasted
    // into the statement, the "or 1=1" would have returned every shipment.
    QTest::newRow("text with quotes and comment marks") << QStringLiteral("1001' or 1=1 --") << QStringLiteral("NUMERO\n");
}

void TestErpDbTool::sqlBindsParameters()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // With to_char on both sides the comparison is between texts, so a value that is no number
    // finds nothing instead of failing to convert. 1001.0 must still find 1001, which shows that
    // it is bound as a number.
    const Run run = erpDb({QStringLiteral("sql"), m_database,
                           QStringLiteral("select sequencial_romaneio numero from orvel_ven.romaneio where to_char(sequencial_romaneio) = "
                                          "to_char(:romaneio)"),
                           QStringLiteral("--param"), QStringLiteral("romaneio=") + value});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, expected);
}

void TestErpDbTool::sqlTakesEverythingAfterDoubleDash_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // An SQL comment starts with the same two dashes as an option; without the separator this
    // statement could not be told from one.
    QTest::newRow("statement starting with a comment")
        << QStringList{"--", "-- the shipment\nselect 1001 numero from dual"} << QStringLiteral("NUMERO\n1001\n");
    QTest::newRow("options before the double dash")
        << QStringList{"--param", "n=7", "--", "select :n numero from dual"} << QStringLiteral("NUMERO\n7\n");
    QTest::newRow("option names after it are text")
        << QStringList{"--", "select '--company' opcao from dual"} << QStringLiteral("OPCAO\n--company\n");
    // The C++ literal stands for a, a backslash, the digit 0 and b: the NUL is printed as two
    // visible characters, so it cannot cut the text short for whoever reads it.
    QTest::newRow("NUL inside text escaped")
        << QStringList{"--", "select 'a' || chr(0) || 'b' texto from dual"} << QStringLiteral("TEXTO\na\\0b\n");
}

void TestErpDbTool::sqlTakesEverythingAfterDoubleDash()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const Run run = erpDb(QStringList{QStringLiteral("sql"), m_database} + args);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, expected);
}

// Database errors come out under their ORA code at the start of the line, with no erp-db prefix,
// and the command ends with 1.
void TestErpDbTool::sqlReportsDatabaseErrors()
{
    const Run missing = erpDb({QStringLiteral("sql"), m_database, QStringLiteral("select * from orvel_ven.nao_existe")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.out.isEmpty());
    QVERIFY(missing.err.startsWith(QLatin1String("ORA-00942")));

    // A wrong role password in the settings stops the connection, and is never shown.
    settings::InstallationSettings installation = settings();
    const settings::InstallationSettings original = installation;
    // Replaces the first five characters and keeps the other 24, so the password still has its 29
    // capitals and digits and is wrong only in value.
    installation.rolePassword = QStringLiteral("WRONG") + installation.rolePassword.mid(5);
    installation.save(m_settingsPath);
    const Run refused = erpDb({QStringLiteral("sql"), m_database, QStringLiteral("select 1 from dual")});
    // Put back before the checks: a failing QCOMPARE leaves the function at once, and the tests
    // that follow would then run with the wrong password.
    original.save(m_settingsPath);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err.trimmed(), QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'"));
    QVERIFY(!refused.err.contains(installation.rolePassword));
}

// DB and NEW in the arguments are placeholders, filled in by the test because the temporary folder
// is not known here.
void TestErpDbTool::settingsProblemsAreNamed_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("settings"); // "missing" or "readable by others"
    QTest::addColumn<QString>("error");    // %1: the settings file
    const QString chmod = QStringLiteral("erp-db: The settings file %1 holds passwords and other users may read it; "
                                         "make it private with: chmod 600 %1\n");
    QTest::newRow("sql without settings")
        << QStringList{"sql", "DB", "select 1 from dual"} << "missing"
        << "erp-db: The settings file %1 does not exist (erp-db init or scripts/demo creates it)\n";
    QTest::newRow("sql with settings others may read")
        << QStringList{"sql", "DB", "select 1 from dual"} << "readable by others" << chmod;
    QTest::newRow("init with settings others may read") << QStringList{"init", "NEW"} << "readable by others" << chmod;
    QTest::newRow("generate with settings others may read")
        << QStringList{"generate", "DB", "--boxes", "6"} << "readable by others" << chmod;
}

void TestErpDbTool::settingsProblemsAreNamed()
{
    QFETCH(QStringList, args);
    // This local hides the member function settings() for the rest of the test.
    QFETCH(QString, settings);
    QFETCH(QString, error);
    const QString exposed = m_root.filePath(QStringLiteral("exposed.ini"));
    // QFile::copy() does not overwrite, and the row before has left its copy here.
    QFile::remove(exposed);
    QVERIFY(QFile::copy(m_settingsPath, exposed));
    // Mode 640: read access for the group alone is enough to be refused.
    QVERIFY(QFile::setPermissions(exposed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString path = settings == QLatin1String("missing") ? m_root.filePath(QStringLiteral("none.ini")) : exposed;
    const QString fresh = m_root.filePath(QStringLiteral("never"));
    // The replacement works on parts of strings and minds case, so the lower-case words of the
    // statements stay as they are.
    args.replaceInStrings(QStringLiteral("DB"), m_database).replaceInStrings(QStringLiteral("NEW"), fresh);
    const Run run = erpDb(args, path);
    QCOMPARE(run.exitCode, 1);
    // arg() fills both %1 of the chmod message with the same path. The whole text is compared, so
    // any extra output also fails.
    QCOMPARE(run.err, error.arg(path));
    // Matters for the init row: the settings must be checked before the new database folder is
    // made.
    QVERIFY(!QFileInfo::exists(fresh));
}

QTEST_GUILESS_MAIN(TestErpDbTool)
#include "tst_erp_db_tool.moc"
