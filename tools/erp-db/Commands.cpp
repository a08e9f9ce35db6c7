#include "Commands.h"

#include "erp/database/DevDatabase.h"
#include "erp/database/Installation.h"
#include "erp/database/TabularText.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/settings/InstallationSettings.h"
#include "session/OwnConnection.h"

#include <QDir>
#include <QRegularExpression>

namespace erpdb {

namespace {

struct Options
{
    QStringList positional;
    QList<std::pair<QString, QString>> named; // --name value, in order
    bool ok = true;
    QString problem;
};

// "--name value" pairs for the names given; everything else is positional, and so is everything
// after "--" (a statement may start with a comment).
Options parse(const QStringList &args, const QStringList &names)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            options.positional << args.mid(i + 1);
            break;
        }
        if (arg.startsWith(QLatin1String("--")) && names.contains(arg.mid(2))) {
            if (i + 1 >= args.size()) {
                options.ok = false;
                options.problem = QStringLiteral("%1 needs a value").arg(arg);
                return options;
            }
            options.named.append({arg.mid(2), args.at(++i)});
        } else if (arg.startsWith(QLatin1String("--"))) {
            options.ok = false;
            options.problem = QStringLiteral("unknown option %1").arg(arg);
            return options;
        } else {
            options.positional << arg;
        }
    }
    return options;
}

std::optional<QString> lastValue(const Options &options, const QString &name)
{
    std::optional<QString> value;
    for (const auto &[key, text] : options.named)
        if (key == name)
            value = text;
    return value;
}

int usageError(Streams io, const QString &problem)
{
    io.err << "erp-db: " << problem << "\n\n" << usage();
    return 2;
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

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

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  erp-db init DIR [--seed demo|none]\n"
        "      Creates a development database in DIR (demo seed unless told otherwise) and records it in\n"
        "      the installation settings (R206_SETTINGS, else ~/.config/r206/settings.ini) as the server\n"
        "      alias's folder. Passwords already in the settings are reused; missing ones are generated.\n"
        "  erp-db generate DIR --boxes N [--company C]\n"
        "      Adds a shipment of N boxes departing today; prints its company and shipment number.\n"
        "  erp-db sql DIR STATEMENT [--param NAME=VALUE]... [--company C]\n"
        "  erp-db sql DIR [--param NAME=VALUE]... [--company C] -- STATEMENT\n"
        "      Runs one statement as the plug-in sends it, after the plug-in's after-connect sequence\n"
        "      (DEFAULT COMPANY C, else 1), and prints the result as tab-separated text. A VALUE that\n"
        "      looks like a number (digits, optional sign and decimal point) is bound as a float,\n"
        "      anything else as text. After \"--\" every argument is positional, so the statement\n"
        "      may start with \"--\".\n"
        "  DIR may also be a server alias of the installation settings ([aliases], or [odbc ALIAS] for sql).\n");
}

int init(const QStringList &args, Streams io)
{
    const Options options = parse(args, {QStringLiteral("seed")});
    if (!options.ok)
        return usageError(io, options.problem);
    if (options.positional.size() != 1)
        return usageError(io, QStringLiteral("init takes one folder"));
    const QString seedName = lastValue(options, QStringLiteral("seed")).value_or(QStringLiteral("demo"));
    if (seedName != QLatin1String("demo") && seedName != QLatin1String("none"))
        return usageError(io, QStringLiteral("--seed is demo or none"));
    const erp::Seed seed = seedName == QLatin1String("demo") ? erp::Seed::Demo : erp::Seed::None;
    const QString dir = QDir(options.positional.first()).absolutePath();

    const QString settingsPath = settings::InstallationSettings::defaultPath();
    try {
        const erp::InstallationResult result = erp::initializeInstallation(dir, seed, settingsPath);
        const settings::InstallationSettings &installation = result.settings;
        io.out << "Created the development database in " << QDir::toNativeSeparators(dir) << " (seed " << seedName
               << ").\n";
        io.out << "Settings " << settingsPath << ": server alias " << installation.serverAlias << ", user "
               << installation.userName << ", passwords " << (result.secretsReused ? "reused" : "generated")
               << " (not shown).\n";
        if (result.previousFolder)
            io.out << "The alias " << installation.serverAlias << " pointed to " << *result.previousFolder
                   << " before.\n";
        return 0;
    } catch (const settings::SettingsError &error) {
        io.err << "erp-db: " << error.message() << '\n';
    } catch (const db::DatabaseError &error) {
        io.err << error.message() << '\n';
    }
    return 1;
}

int generate(const QStringList &args, Streams io)
{
    const Options options = parse(args, {QStringLiteral("boxes"), QStringLiteral("company")});
    if (!options.ok)
        return usageError(io, options.problem);
    if (options.positional.size() != 1)
        return usageError(io, QStringLiteral("generate takes one folder"));
    const std::optional<int> boxes = wholeNumber(lastValue(options, QStringLiteral("boxes")).value_or(QString()));
    if (!boxes || *boxes < 1)
        return usageError(io, QStringLiteral("--boxes needs a whole number of at least 1"));
    std::optional<int> company;
    if (const std::optional<QString> text = lastValue(options, QStringLiteral("company"))) {
        company = wholeNumber(*text);
        if (!company)
            return usageError(io, QStringLiteral("--company needs a whole number"));
    }
    try {
        const QString dir = databaseFolder(options.positional.first(), settings::InstallationSettings::load());
        const erp::ShipmentRef ref = erp::generateShipment(dir, *boxes, company);
        io.out << "CODIGO_EMPRESA\tSEQUENCIAL_ROMANEIO\n" << ref.company << '\t' << ref.shipment << '\n';
        return 0;
    } catch (const settings::SettingsError &error) {
        io.err << "erp-db: " << error.message() << '\n';
    } catch (const db::DatabaseError &error) {
        io.err << error.message() << '\n';
    }
    return 1;
}

int sql(const QStringList &args, Streams io)
{
    const Options options = parse(args, {QStringLiteral("param"), QStringLiteral("company")});
    if (!options.ok)
        return usageError(io, options.problem);
    if (options.positional.size() != 2)
        return usageError(io, QStringLiteral("sql takes a folder and one statement"));
    QString defaultCompany = QStringLiteral("1");
    if (const std::optional<QString> text = lastValue(options, QStringLiteral("company"))) {
        if (!wholeNumber(*text))
            return usageError(io, QStringLiteral("--company needs a whole number"));
        defaultCompany = *text;
    }
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)")));
    QList<std::pair<QString, QString>> bindings;
    for (const auto &[key, text] : options.named) {
        if (key != QLatin1String("param"))
            continue;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return usageError(io, QStringLiteral("--param needs NAME=VALUE"));
        bindings.append({text.left(equals), text.mid(equals + 1)});
    }

    try {
        erp::installDevelopmentDatabase();
        // It logs in with the installation's user and role passwords.
        const settings::InstallationSettings installation = settings::InstallationSettings::loadExisting();
        db::Database database;
        session::configureOwnConnection(database, options.positional.at(0), installation, defaultCompany);

        db::Query query;
        query.setDatabase(&database);
        const QString statement = options.positional.at(1);
        query.setSql(statement);
        for (const auto &[name, value] : bindings) {
            db::Param &param = query.paramByName(name);
            if (number.match(value).hasMatch())
                param.setAsFloat(value.toDouble());
            else
                param.setAsString(value);
        }
        if (returnsRows(statement)) {
            query.open();
            erp::writeTabular(io.out, query);
        } else {
            query.execSql();
        }
        io.out.flush();
        return 0;
    } catch (const settings::SettingsError &error) {
        io.err << "erp-db: " << error.message() << '\n';
    } catch (const db::DatabaseError &error) {
        io.err << error.message() << '\n';
    }
    return 1;
}

} // namespace erpdb
