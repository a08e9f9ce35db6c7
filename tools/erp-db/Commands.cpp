#include "Commands.h"
#include "CommandArgs.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "erp/database/TabularText.h"
#include "erp/database/server/ServerDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/settings/InstallationSettings.h"

#include <QDir>
#include <QRegularExpression>

namespace erpdb {

namespace {

// A folder, or an alias of the installation settings.
QString databaseFolder(const QString &given, const settings::InstallationSettings &settings)
{
    if (erp::isDevelopmentDatabase(given))
        return given;
    if (const std::optional<QString> folder = settings.folderForAlias(given))
        return *folder;
    return given;
}

// Statements that give rows are opened; anything else is executed.
bool returnsRows(const QString &statement)
{
    static const QRegularExpression leading(
        QStringLiteral("^(\\s|/\\*.*?\\*/|--[^\\n]*\\n|\\()*"), QRegularExpression::DotMatchesEverythingOption);
    const QString rest = statement.mid(leading.match(statement).capturedLength());
    static const QRegularExpression query(
        QStringLiteral("^(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
    return query.match(rest).hasMatch();
}

toolframe::Tool tool()
{
    return {QStringLiteral("erp-db"), usage()};
}

int initializeServer(const InitArgs &init, Streams io)
{
    const erp::Seed seed = init.seedName == QLatin1String("demo") ? erp::Seed::Demo : erp::Seed::None;
    const QString settingsPath = settings::InstallationSettings::defaultPath();
    erp::installDevelopmentDatabase();
    const erp::InstallationResult result
        = erp::initializeServerInstallation(*init.server, init.database, init.alias, seed, init.from, settingsPath);
    io.out << "Created the database " << init.database << " on the server.\n";
    io.out << "Settings " << settingsPath << ": server alias " << init.alias << ", user " << result.settings.userName
           << ", passwords " << (result.secretsReused ? "reused" : "generated") << " (not shown).\n";
    return 0;
}

int initialize(const InitArgs &init, Streams io)
{
    if (init.server)
        return initializeServer(init, io);
    const erp::Seed seed = init.seedName == QLatin1String("demo") ? erp::Seed::Demo : erp::Seed::None;
    const QString settingsPath = settings::InstallationSettings::defaultPath();
    const erp::InstallationResult result = erp::initializeInstallation(init.dir, seed, settingsPath);
    const settings::InstallationSettings &installation = result.settings;
    io.out << "Created the development database in " << QDir::toNativeSeparators(init.dir) << " (seed " << init.seedName
           << ").\n";
    io.out << "Settings " << settingsPath << ": server alias " << installation.serverAlias << ", user "
           << installation.userName << ", passwords " << (result.secretsReused ? "reused" : "generated")
           << " (not shown).\n";
    if (result.previousFolder)
        io.out << "The alias " << installation.serverAlias << " pointed to " << *result.previousFolder << " before.\n";
    return 0;
}

// A value that looks like a number is bound as a float, anything else as text.
void bind(db::Param &param, const QString &value)
{
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)")));
    if (number.match(value).hasMatch())
        param.setAsFloat(value.toDouble());
    else
        param.setAsString(value);
}

void runStatement(db::Database &database, const Statement &statement, Streams io)
{
    db::Query query;
    query.setDatabase(&database);
    query.setSql(statement.text);
    for (const auto &[name, value] : statement.bindings)
        bind(query.paramByName(name), value);
    if (returnsRows(statement.text)) {
        query.open();
        erp::writeTabular(io.out, query);
    } else {
        query.execSql();
    }
    io.out.flush();
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  erp-db init DIR [--seed demo|none]\n"
        "      Creates a development database in DIR (demo seed unless told otherwise) and records it in\n"
        "      the installation settings (R206_SETTINGS, else ~/.config/r206/settings.ini) as the server\n"
        "      alias's folder. Passwords already in the settings are reused; missing ones are generated.\n"
        "  erp-db init --server CONNECTION [--database NAME] [--alias NAME] [--seed demo|none] [--from DIR]\n"
        "      The same on a PostgreSQL server with orafce: CONNECTION is an administrator's ODBC\n"
        "      connection string (e.g. \"Driver=PostgreSQL Unicode;Servername=/run/pg;Port=5432;\n"
        "      Database=postgres;UID=postgres\"); the database NAME (default r206) is made there with the\n"
        "      rows of the development database DIR (e.g. one with a generated shipment), else the seed,\n"
        "      and the alias NAME (default ORVEL_PG), an ODBC alias translated to PostgreSQL, becomes the\n"
        "      server alias. The administrator's login is not kept.\n"
        "  erp-db generate DIR --boxes N [--company C]\n"
        "      Adds a shipment of N boxes departing today; prints its company and shipment number.\n"
        "  erp-db generate DIR --shipments K [--boxes N] [--company C]\n"
        "      Adds K shipments of N boxes each (1500 by default) in one transaction, the last departing\n"
        "      today and the others on the days before, about 6000 boxes a day; prints the last one.\n"
        "  erp-db sql DIR STATEMENT [--param NAME=VALUE]... [--company C]\n"
        "  erp-db sql DIR [--param NAME=VALUE]... [--company C] -- STATEMENT\n"
        "      Runs one statement as the plug-in sends it, after the plug-in's after-connect sequence\n"
        "      (DEFAULT COMPANY C, else 1), and prints the result as tab-separated text. A VALUE that\n"
        "      looks like a number (digits, optional sign and decimal point) is bound as a float,\n"
        "      anything else as text. After \"--\" every argument is positional, so the statement\n"
        "      may start with \"--\".\n"
        "  DIR may also be a server alias of the installation settings ([aliases], or [odbc ALIAS] for sql\n"
        "  and generate; generate writes only into a server made by init --server, the same shipments as\n"
        "  into the folder it was made from).\n");
}


int init(const QStringList &args, Streams io)
{
    InitArgs init;
    return toolframe::runCommand(tool(), io, parseInit(args, init), [&] { return initialize(init, io); });
}

int generate(const QStringList &args, Streams io)
{
    GenerateArgs generate;
    return toolframe::runCommand(tool(), io, parseGenerate(args, generate), [&] {
        const settings::InstallationSettings settings = settings::InstallationSettings::load();
        const auto odbc = erp::isDevelopmentDatabase(generate.place) ? std::nullopt : settings.odbcAlias(generate.place);
        erp::ShipmentRef ref;
        if (odbc && !odbc->schemaFolder.isEmpty()) {
            ref = erp::generateShipments(odbc->schemaFolder, generate.bulk);
        } else if (odbc) {
            // Made-up shipments go into a development server only, never into an ERP's own database.
            if (odbc->dialect != settings::InstallationSettings::OdbcAlias::Dialect::PostgreSql)
                throw std::runtime_error(QStringLiteral("%1 is no development server (made by erp-db init --server): "
                                                        "shipments are generated only into one of those or a "
                                                        "development database folder")
                                             .arg(generate.place)
                                             .toStdString());
            db::odbc::OdbcConnection server({generate.place, odbc->connection, db::odbc::OdbcDataSource::Dialect::PostgreSql},
                settings.userName, settings.password);
            ref = erp::server::generateOnServer(
                server, generate.bulk, {settings.userName, settings.password, settings.rolePassword});
        } else {
            ref = erp::generateShipments(databaseFolder(generate.place, settings), generate.bulk);
        }
        io.out << "CODIGO_EMPRESA\tSEQUENCIAL_ROMANEIO\n" << ref.company << '\t' << ref.shipment << '\n';
        return 0;
    });
}

int sql(const QStringList &args, Streams io)
{
    Statement statement;
    return toolframe::runCommand(tool(), io, parseStatement(args, statement), [&] {
        db::Database database;
        toolframe::connectAsPlugin(database, statement.place, statement.defaultCompany);
        runStatement(database, statement, io);
        return 0;
    });
}

} // namespace erpdb
