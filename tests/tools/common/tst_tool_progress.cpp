// The command-line tools' progress and Ctrl+C: a progress line on standard error only when it is a
// terminal, and an interrupted r206 pdf or erp-db generate leaving no output file, no temporary file
// and no half-added shipment, with the status a shell gives a program stopped by Ctrl+C.
#include "TerminalProgress.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// A pseudo-terminal whose other end a child takes as its standard error.
class Terminal
{
public:
    Terminal()
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) == 0) {
            fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
            m_name = QString::fromLocal8Bit(ttyname(m_slave));
        }
    }
    ~Terminal()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    bool valid() const { return !m_name.isEmpty(); }
    const QString &name() const { return m_name; }
    // What the child wrote so far.
    const QByteArray &read()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            m_seen.append(buffer, n);
        return m_seen;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_name;
    QByteArray m_seen;
};

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err; // standard error when it was a pipe, the terminal's text otherwise
};

} // namespace

class TestToolProgress : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_settingsPath;
    QString m_database;
    erp::ShipmentRef m_shipment;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("R206_SETTINGS", m_settingsPath);
        env.insert("XDG_RUNTIME_DIR", m_root.filePath("runtime"));
        return env;
    }

    QStringList shipmentArgs(const QString &command) const
    {
        return {command, "--db", m_database, "--company", QString::number(m_shipment.company), "--shipment",
            QString::number(m_shipment.shipment)};
    }

    // Runs a tool; with `terminal`, its standard error is that terminal, and once the terminal shows
    // `interruptAt` the tool gets SIGINT.
    Run run(const QString &program, const QStringList &args, Terminal *terminal = nullptr,
        const QByteArray &interruptAt = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        if (terminal)
            process.setStandardErrorFile(terminal->name());
        process.start(program, args);
        if (!process.waitForStarted())
            return {};
        bool interrupted = false;
        QElapsedTimer clock;
        clock.start();
        while (!process.waitForFinished(5) && clock.elapsed() < 60000) {
            if (terminal && !interruptAt.isEmpty() && !interrupted && terminal->read().contains(interruptAt)) {
                ::kill(pid_t(process.processId()), SIGINT);
                interrupted = true;
            }
        }
        if (process.state() != QProcess::NotRunning)
            return {};
        Run result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            process.readAllStandardOutput(), terminal ? terminal->read() : process.readAllStandardError()};
        return result;
    }

    qint64 shipmentCount() const
    {
        const Run count = run(ERP_DB_EXECUTABLE, {"sql", m_database, "select count(*) from orvel_ven.romaneio"});
        return count.exitCode == 0 ? count.out.split('\n').value(1).trimmed().toLongLong() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_settingsPath = m_root.filePath("settings.ini");
        m_database = m_root.filePath("db");
        QVERIFY(QDir().mkpath(m_root.filePath("runtime")));
        QVERIFY(QFile::setPermissions(
            m_root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        erp::initializeInstallation(m_database, erp::Seed::None, m_settingsPath);
        // Big enough for the report to take a good part of a second.
        m_shipment = erp::generateShipment(m_database, 8000);
    }

    // The line: what, a bar when the total is known, the time; cut to the width.
    void line_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no total") << "Consultando o banco de dados" << 0LL << 0LL << 79
                                  << "Consultando o banco de dados 1.2 s";
        QTest::newRow("half") << "Gerando caixas" << 50LL << 100LL << 79
                              << "Gerando caixas [############------------]  50% 1.2 s";
        QTest::newRow("more than the total") << "x" << 7LL << 5LL << 79 << "x [########################] 100% 1.2 s";
        QTest::newRow("cut to the width")
            << "Gravando linhas: 1 de 2" << 1LL << 2LL << 45 << "Grav... [############------------]  50% 1.2 s";
    }
    void line()
    {
        QFETCH(QString, what);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(tools::TerminalProgress::line(what, done, total, 1234, width), expected);
    }

    // Standard error a terminal: the progress line, erased at the end. A pipe: not a byte more than
    // the command's own output. Rows, PDF and spreadsheet alike.
    void progressOnlyOnATerminal_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("rows") << "rows";
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("xlsx") << "xlsx";
    }
    void progressOnlyOnATerminal()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        QStringList args = shipmentArgs(command);
        if (command != "rows")
            args << "--out" << dir.filePath("out." + command);

        const Run piped = run(R206_EXECUTABLE, args);
        QCOMPARE(piped.exitCode, 0);
        QCOMPARE(piped.err, QByteArray());

        Terminal terminal;
        QVERIFY(terminal.valid());
        const Run shown = run(R206_EXECUTABLE, args, &terminal);
        QCOMPARE(shown.exitCode, 0);
        QVERIFY2(shown.err.contains("Consultando o banco de dados"), shown.err.constData());
        QVERIFY2(shown.err.endsWith("\r\033[K"), shown.err.constData()); // the line erased
        QVERIFY(!shown.out.contains("Consultando"));                     // never among the rows
        QCOMPARE(shown.out, piped.out);
    }

    // Ctrl+C while the report is made: status 130, no PDF, nothing beside where it would have been;
    // an older file stays as it was.
    void interruptedPdfLeavesNothing_data()
    {
        QTest::addColumn<bool>("previousFile");
        QTest::newRow("no file before") << false;
        QTest::newRow("an older file") << true;
    }
    void interruptedPdfLeavesNothing()
    {
        QFETCH(bool, previousFile);
        QTemporaryDir dir;
        const QString out = dir.filePath("r206.pdf");
        if (previousFile) {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the previous report");
        }
        Terminal terminal;
        QVERIFY(terminal.valid());
        const Run stopped = run(R206_EXECUTABLE, shipmentArgs("pdf") << "--out" << out, &terminal, "Consultando");
        QCOMPARE(stopped.exitCode, tools::interruptedStatus);
        QVERIFY2(stopped.err.contains("r206: interrupted"), stopped.err.constData());
        QVERIFY2(!stopped.err.contains("ORA-"), stopped.err.constData());
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, previousFile ? QStringList{"r206.pdf"} : QStringList());
        if (previousFile) {
            QFile old(out);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("the previous report"));
        }
    }

    // erp-db generate shows its progress with a bar, and Ctrl+C adds nothing.
    void interruptedGenerateAddsNothing()
    {
        const qint64 before = shipmentCount();
        QVERIFY(before > 0);
        Terminal terminal;
        QVERIFY(terminal.valid());
        const Run stopped
            = run(ERP_DB_EXECUTABLE, {"generate", m_database, "--boxes", "2000000"}, &terminal, "Gerando caixas");
        QCOMPARE(stopped.exitCode, tools::interruptedStatus);
        QVERIFY2(stopped.err.contains("Gerando caixas: "), stopped.err.constData());
        QVERIFY2(stopped.err.contains("%"), stopped.err.constData());
        QVERIFY(stopped.out.isEmpty());
        QCOMPARE(shipmentCount(), before);
    }
};

QTEST_GUILESS_MAIN(TestToolProgress)
#include "tst_tool_progress.moc"
