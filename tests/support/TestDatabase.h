#pragma once

#include "erp/database/DevDatabase.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// Fresh in-memory development databases for tests anywhere in the project.
//
//     db::Database database;
//     database.setDatabaseName(QStringLiteral("Data_Base"));
//     erp::TestDatabaseOptions options;
//     options.fixtures << erp::readFixture(QStringLiteral(FIXTURE_DIR "/two_boxes.sql"));
//     const erp::TestDatabaseLogin login = erp::openTestDatabase(database, options);
//
// The component gets SERVER NAME "mem:test-N", a user with a random password and, unless told
// otherwise, the after-connect sequence of the plug-in (role, NLS parameters, company) as its
// after-connect hook; then it is opened. Each connection made with that server name builds the
// database anew from the same options: closing the component and opening it again starts over from
// the fixtures, and two components never share rows. Fixtures are scripts in SQLite's own dialect
// (any number of statements) naming schema-qualified tables, e.g.
//     INSERT INTO orvel_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Teste');
// No file is read or written, and no installation settings are needed.
namespace erp {

struct TestDatabaseOptions
{
    Seed seed = Seed::None;
    QStringList fixtures; // run in order after the schema, the wordings and the seed
    QString user = QStringLiteral("ORVEL");
    bool grantAllCompanies = true; // after the fixtures, the user may see every company
    QString defaultCompany;        // DEFAULT COMPANY parameter; empty leaves the parameter out
    qint64 clockOffsetSeconds = 0; // SYSDATE's distance from the local clock
    int generatedBoxes = 0;        // > 0: one generated shipment of that many boxes (company 1 when present)
    bool afterConnect = true;      // install runAfterConnectSequence as the after-connect hook
};

struct TestDatabaseLogin
{
    QString serverName;
    QString user;
    QString password;
    QString rolePassword;
    std::optional<ShipmentRef> generated; // the generated shipment, when one was asked for
};

// Registers the options under a new "mem:" name, sets the component's parameters (and hook) and
// opens it. Throws db::DatabaseError when the build or the after-connect sequence fails.
TestDatabaseLogin openTestDatabase(db::Database &database, const TestDatabaseOptions &options = {});

// Registers the options only: connect later with the returned login (SERVER NAME, USER NAME,
// PASSWORD), for tests that drive the connection themselves.
TestDatabaseLogin registerTestDatabase(const TestDatabaseOptions &options = {});

// The text of a UTF-8 fixture file. Throws std::runtime_error when it cannot be read.
QString readFixture(const QString &path);

} // namespace erp
