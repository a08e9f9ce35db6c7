// What a development database's files hold and how they are written: transactions over several
// schema files are all or nothing even when the writer is killed, concurrent writers wait for each
// other, files are the owner's only, and deleted session rows leave no secret behind.
#include "erp/database/DevDatabase.h"
#include "erp/database/Secrets.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/Connection.h"
#include "platform/db/sqlite/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {

erp::Credentials testCredentials()
{
    return {QStringLiteral("ORVEL"), erp::generateSecret(erp::userPasswordLength),
        erp::generateSecret(erp::rolePasswordLength), 1000};
}

// Rows of every kind a shipment writes, and the rows that would be strays of a half-written one.
struct Census
{
    QList<qint64> rows;
    qint64 strays = 0;
    bool operator==(const Census &other) const { return rows == other.rows && strays == other.strays; }
};

Census censusOf(const QString &dir)
{
    db::sqlite::Connection connection;
    erp::attachSchemas(connection, dir);
    const auto count = [&](const char *sql) { return db::sqlite::scalar(connection, QLatin1String(sql)).toLongLong(); };
    Census census;
    for (const char *table :
        {"orvel_ven.romaneio", "orvel_ven.pedido", "orvel_ven.item_pedido", "orvel_ven.item_pedido_lote",
            "orvel_ven.recepcao_produto", "orvel_pcp.lote_entrada", "orvel_pcp.recepcao_item_rastreado"})
        census.rows << count(QByteArray("SELECT count(*) FROM ") + table);
    census.strays
        = count("SELECT count(*) FROM orvel_ven.item_pedido_lote b WHERE NOT EXISTS "
                "(SELECT 1 FROM orvel_pcp.lote_entrada l WHERE l.id_item_pedido_lote = b.id_item_pedido_lote)")
        + count("SELECT count(*) FROM orvel_pcp.lote_entrada l WHERE NOT EXISTS "
                "(SELECT 1 FROM orvel_ven.item_pedido_lote b WHERE b.id_item_pedido_lote = l.id_item_pedido_lote)")
        + count("SELECT count(*) FROM orvel_ven.pedido p WHERE NOT EXISTS "
                "(SELECT 1 FROM orvel_ven.romaneio r WHERE r.sequencial_romaneio = p.sequencial_romaneio)");
    return census;
}

void copyDatabase(const QString &from, const QString &to)
{
    QVERIFY(QDir().mkpath(to));
    for (const QString &file : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(from).filePath(file), QDir(to).filePath(file)));
}

QFileDevice::Permissions othersBits(const QString &path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo(path).permissions() & others;
}

std::unique_ptr<db::Database> login(const QString &name, const QString &dir, const erp::Credentials &credentials)
{
    auto database = std::make_unique<db::Database>();
    database->setDatabaseName(name);
    database->setParams(db::ParamList({QStringLiteral("SERVER NAME=") + dir,
        QStringLiteral("USER NAME=") + credentials.user, QStringLiteral("PASSWORD=") + credentials.password}));
    database->open();
    return database;
}

void execute(db::Database &database, const QString &sql)
{
    db::Query query;
    query.setDatabase(&database);
    query.setSql(sql);
    query.execSql();
}

} // namespace

Q_DECLARE_METATYPE(Census)

class TestDatabaseFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedWriterLeavesAllOrNothing();
    void concurrentWritersAllSucceed();
    void filesAreTheOwnersOnly();
    void deletedSessionRowsLeaveNoSecret();

private:
    QTemporaryDir m_root;
    QString m_template; // one small shipment, so the reference data is there
    erp::Credentials m_credentials;
};

void TestDatabaseFiles::initTestCase()
{
    QVERIFY(m_root.isValid());
    erp::installDevelopmentDatabase();
    m_template = m_root.filePath(QStringLiteral("template"));
    m_credentials = testCredentials();
    erp::createDatabase(m_template, erp::Seed::None, m_credentials);
    erp::generateShipment(m_template, 6);
}

// The writer dies by SIGKILL before each of its file writes and removals of the commit in turn, and
// before some of those that come earlier; whatever it left must read as no shipment or the whole one.
void TestDatabaseFiles::killedWriterLeavesAllOrNothing()
{
#ifndef KILL_WRITER
    QSKIP("needs POSIX signals");
#else
    const QString writer = QStringLiteral(KILL_WRITER);
    const auto run = [&](const QString &dir, long killAt) {
        QProcess child;
        child.start(writer, {dir, QStringLiteral("12"), QString::number(killAt)});
        child.waitForFinished(-1);
        return std::pair(child.exitStatus(), QString::fromLatin1(child.readAllStandardOutput().trimmed()));
    };
    const Census before = censusOf(m_template);
    const QString whole = m_root.filePath(QStringLiteral("whole"));
    copyDatabase(m_template, whole);
    const auto [status, printed] = run(whole, 0);
    QCOMPARE(status, QProcess::NormalExit);
    const long commitStart = printed.section(QLatin1Char(' '), 0, 0).toLong();
    const long operations = printed.section(QLatin1Char(' '), 1, 1).toLong();
    QVERIFY2(commitStart >= 1 && commitStart < operations, qPrintable(printed));
    const Census after = censusOf(whole);
    QCOMPARE(after.rows.first(), before.rows.first() + 1);
    QCOMPARE(after.strays, 0);

    // Several writers at a time: most of their time is spent waiting for the disk.
    std::vector<long> killPoints;
    for (long killAt = 1; killAt <= operations; killAt += killAt < commitStart ? 7 : 1)
        killPoints.push_back(killAt);
    int halfWritten = 0;
    int committed = 0;
    constexpr size_t batch = 6;
    for (size_t first = 0; first < killPoints.size(); first += batch) {
        std::vector<std::unique_ptr<QProcess>> children;
        for (size_t i = first; i < std::min(first + batch, killPoints.size()); ++i) {
            const QString dir = m_root.filePath(QStringLiteral("killed-%1").arg(killPoints[i]));
            copyDatabase(m_template, dir);
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(writer, {dir, QStringLiteral("12"), QString::number(killPoints[i])});
        }
        for (size_t i = first; i < first + children.size(); ++i) {
            QProcess &child = *children[i - first];
            child.waitForFinished(-1);
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const QString dir = m_root.filePath(QStringLiteral("killed-%1").arg(killPoints[i]));
            const Census left = censusOf(dir);
            if (left == after)
                ++committed;
            else if (!(left == before)) {
                ++halfWritten;
                qWarning("killed before operation %ld of %ld: rows %s, %lld strays", killPoints[i], operations,
                    qPrintable(QDebug::toString(left.rows)), left.strays);
            }
            QDir(dir).removeRecursively();
        }
    }
    QCOMPARE(halfWritten, 0);
    // Killed after the commit point, while the journals were being removed.
    QVERIFY(committed > 0);
#endif
}

void TestDatabaseFiles::concurrentWritersAllSucceed()
{
    const QString dir = m_root.filePath(QStringLiteral("concurrent"));
    copyDatabase(m_template, dir);
    const Census before = censusOf(dir);
    constexpr int writers = 4;
    QStringList failures[writers];
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            for (int round = 0; round < 3; ++round) {
                try {
                    erp::generateShipment(dir, 60, 1);
                } catch (const db::DatabaseError &error) {
                    failures[w] << error.message();
                }
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    for (const QStringList &failed : failures)
        QCOMPARE(failed, QStringList());
    const Census after = censusOf(dir);
    QCOMPARE(after.rows.first(), before.rows.first() + writers * 3);
    QCOMPARE(after.strays, 0);
}

void TestDatabaseFiles::filesAreTheOwnersOnly()
{
    const QString dir = m_root.filePath(QStringLiteral("private/db"));
    erp::createDatabase(dir, erp::Seed::None, testCredentials());
    QCOMPARE(othersBits(dir), QFileDevice::Permissions());
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 7); // six schemas and the main database
    for (const QString &file : files)
        QVERIFY2(othersBits(QDir(dir).filePath(file)) == QFileDevice::Permissions(), qPrintable(file));

    // The journal of an open transaction takes the mode of its database file.
    db::sqlite::Connection connection;
    erp::attachSchemas(connection, dir);
    db::sqlite::Transaction transaction(connection);
    db::sqlite::exec(connection, QStringLiteral("INSERT INTO orvel.orvel_session (name) VALUES ('x')"));
    const QString journal = QDir(dir).filePath(QStringLiteral("orvel.db-journal"));
    QVERIFY(QFileInfo::exists(journal));
    QCOMPARE(othersBits(journal), QFileDevice::Permissions());
}

// The host writes its login into session rows and the plug-in deletes them at once; while both
// are still connected, no file of the folder may hold the password.
void TestDatabaseFiles::deletedSessionRowsLeaveNoSecret()
{
    const QString dir = m_root.filePath(QStringLiteral("session"));
    copyDatabase(m_template, dir);
    const QByteArray secret = m_credentials.password.toUtf8();
    QVERIFY(secret.size() >= 16);

    const auto host = login(QStringLiteral("FILES_HOST"), dir, m_credentials);
    for (int n = 0; n < 7; ++n)
        execute(*host,
            QStringLiteral("insert into orvel.orvel_session (name, c_value, n_value) values ('*BDE*P%1', '%2', %1)")
                .arg(QString::number(n), m_credentials.password));
    const auto plugin = login(QStringLiteral("FILES_PLUGIN"), dir, m_credentials);
    execute(*plugin, QStringLiteral("delete orvel.orvel_session where name like '*BDE*%'"));

    for (const QFileInfo &file : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile bytes(file.absoluteFilePath());
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QVERIFY2(!bytes.readAll().contains(secret), qPrintable(file.fileName()));
    }
}

QTEST_GUILESS_MAIN(TestDatabaseFiles)
#include "tst_database_files.moc"
