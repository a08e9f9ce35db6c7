// r206 print as a scheduled job runs it: the report of a demo shipment sent to a queue of a print
// system of the test's own (PrivateCups.h), with copies and a page range; printers that do not print
// and wrong usage.
#include "erp/database/Installation.h"
#include "support/PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The defaults stand for a run that did not start or did not end in time: exitCode stays -1, which
// matches none of the codes the tests expect.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// The exit code is not looked at: a program that is not installed or fails gives empty or partial
// text, and the caller's search for an expected text then fails.
QString tool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test runs the r206 executable as a process of its own and judges it by exit code, standard
// output and standard error; a printed job is also judged by the file the print system produced.
// initTestCase() fills the folder, database, settings and print system the tests share, and Qt
// Test calls it before them.
class TestR206PrintCommand : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_settingsPath;
    QString m_database;
    PrivateCups m_cups;

    Run r206(const QStringList &args) const
    {
        QProcess process;
        // Read at each call, so variables this process has gained since its start reach the child
        // as well.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(); // CUPS_SERVER too
        environment.insert("R206_SETTINGS", m_settingsPath);
        environment.insert("XDG_RUNTIME_DIR", m_root.filePath("runtime"));
        process.setProcessEnvironment(environment);
        QElapsedTimer clock;
        // Started before the process, so ms covers the program's start-up as well as its work.
        clock.start();
        process.start(R206_EXECUTABLE, args);
        if (!process.waitForFinished(120000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()), clock.elapsed()};
    }

    QStringList printArgs(const QStringList &more) const
    {
        // The options under test come after the fixed ones, so a data row holds just what varies.
        return QStringList{"print", "--db", m_database, "--company", "1", "--shipment", "1001"} + more;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_settingsPath = m_root.filePath("settings.ini");
        m_database = m_root.filePath("db");
        QVERIFY(QDir().mkpath(m_root.filePath("runtime")));
        // A runtime directory has to be open to its owner alone, and mkpath() leaves the
        // permissions to the umask.
        QVERIFY(QFile::setPermissions(
            m_root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        (void)erp::initializeInstallation(m_database, erp::Seed::Demo, m_settingsPath);
        // start() returns the text of the problem, empty when the print system is up, so a failure
        // here shows its cause.
        const QString problem = m_cups.start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The job's name on standard output; the printer gets the annex with the copies asked for.
    void printsTheAnnex_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("copies");
        QTest::newRow("one copy") << QStringList{"--number", "RT-5"} << "1";
        // Both rows look for the same texts, so with --pages 1 they must all be on the first page,
        // "Produto 2: " too.
        QTest::newRow("page 1, three copies") << QStringList{"--number", "RT-5", "--copies", "3", "--pages", "1"}
                                              << "3";
    }
    void printsTheAnnex()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, copies);
        const Run run = r206(printArgs(options + QStringList{"--printer", "r206-pdf"}));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The queue's name and the job number make up the job's name: "r206-pdf-12" and a line
        // feed give job 12, which is then used to find the file and the job's attributes.
        const QRegularExpressionMatch job = QRegularExpression("^r206-pdf-(\\d+)\n$").match(run.out);
        QVERIFY2(job.hasMatch(), qPrintable(run.out));
        // The command ends once the job is taken, so the test has to wait for the printed file
        // before reading it.
        const QString file = m_cups.waitForJob(job.captured(1).toInt());
        QVERIFY2(!file.isEmpty(), qPrintable(m_cups.log()));
        const QString text = tool("pdftotext", {file, "-"});
        QVERIFY(text.contains("ANEXO V"));
        QVERIFY(text.contains("RELATÓRIO DE RASTREABILIDADE nºRT-5"));
        QVERIFY(text.contains("Produto 2: "));
        // The dot does not match a line feed, so "(A4)" must stand on the "Page size" line itself.
        QVERIFY2(tool("pdfinfo", {file}).contains(QRegularExpression("Page size: .*\\(A4\\)")), qPrintable(file));
        // The line feed closes the number: "copies=1" followed by it is not found in "copies=10".
        QVERIFY(m_cups.jobInfo(job.captured(1).toInt()).contains("copies=" + copies + "\n"));
        // The time is reported but not checked, so a slow machine does not fail the test.
        qInfo("r206 print, demo shipment: %lld ms from start to the job taken", run.ms);
    }

    void printersThatDoNotPrint_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "nenhuma" << "A impressora \"nenhuma\" não foi encontrada.";
        QTest::newRow("refusing") << "r206-recusa" << "A impressora \"r206-recusa\" não está aceitando trabalhos.";
        // This printer does print; the error has to come from the range 7-9, which the test adds
        // for this row.
        QTest::newRow("page beyond the report") << "r206-pdf"
                                                << "O intervalo de páginas escolhido não tem nenhuma página";
    }
    void printersThatDoNotPrint()
    {
        QFETCH(QString, printer);
        QFETCH(QString, message);
        // The row is picked by its name. If the two texts differ, --pages is left out and the job
        // is printed instead of refused.
        const QStringList more = QTest::currentDataTag() == QString("page beyond the report")
            ? QStringList{"--pages", "7-9"}
            : QStringList{};
        const Run run = r206(printArgs(more + QStringList{"--printer", printer}));
        // Exit code 1 means the command was understood but could not be carried out; wrong usage
        // gives 2.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Without a job there is no job name for a script to read.
        QVERIFY(run.out.isEmpty());
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << QStringList{} << "print needs --printer";
        // This row and the ones below name a working printer, so the value of the option is the
        // only thing to refuse.
        QTest::newRow("no copies") << QStringList{"--printer", "r206-pdf", "--copies", "0"} << "--copies needs";
        QTest::newRow("backwards range") << QStringList{"--printer", "r206-pdf", "--pages", "3-1"} << "--pages needs";
        QTest::newRow("not a range") << QStringList{"--printer", "r206-pdf", "--pages", "1-"} << "--pages needs";
    }
    void wrongUsage()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const Run run = r206(printArgs(options));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
};

QTEST_MAIN(TestR206PrintCommand)
#include "tst_r206_print_command.moc"
