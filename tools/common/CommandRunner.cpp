#include "CommandRunner.h"

#include "erp/database/DevDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/LongWork.h"
#include "platform/settings/InstallationSettings.h"
#include "session/DatabaseName.h"
#include "session/OwnConnection.h"

#include <exception>

namespace toolframe {

namespace {
int wrongUsage(const Tool &tool, Streams io, const QString &problem)
{
    io.err << tool.name << ": " << problem << "\n\n" << tool.usage;
    return 2;
}
} // namespace

int runCommand(const Tool &tool, Streams io, const QString &problem, const std::function<int()> &run)
{
    if (!problem.isEmpty())
        return wrongUsage(tool, io, problem);
    try {
        return run();
    } catch (const db::DatabaseError &error) {
        if (!db::isCancel(error)) // stopped by Ctrl+C: the tool's main says so
            io.err << error.message() << '\n';
    } catch (const settings::SettingsError &error) {
        io.err << tool.name << ": " << error.message() << '\n';
    } catch (const std::exception &error) {
        io.err << tool.name << ": " << QString::fromUtf8(error.what()) << '\n';
    }
    return 1;
}

int dispatch(const Tool &tool, const Commands &commands, const QStringList &arguments, Streams io)
{
    QStringList args = arguments;
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const auto &[command, function] : commands)
        if (name == command)
            return function(args, io);
    if (name == QLatin1String("help") || name == QLatin1String("--help")) {
        io.out << tool.usage;
        return 0;
    }
    io.err << tool.usage;
    return 2;
}

void connectAsPlugin(db::Database &database, const QString &place, const QString &defaultCompany)
{
    erp::installDevelopmentDatabase();
    const settings::InstallationSettings installation = settings::InstallationSettings::loadExisting();
    database.setDatabaseName(session::kDatabaseName);
    session::configureOwnConnection(database, place, installation, defaultCompany);
}

} // namespace toolframe
