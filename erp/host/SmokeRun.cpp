#include "SmokeRun.h"

#include "HostDatabase.h"
#include "HostSession.h"
#include "PluginLibrary.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "session/DatabaseName.h"

#include <stdexcept>

int runSmoke(const std::optional<QString> &database, const QString &language, QTextStream &out, QTextStream &err)
{
    try {
        const settings::InstallationSettings installation = settings::InstallationSettings::loadExisting();
        HostSession session(hostDatabaseFolder(database, installation), installation);
        session.writeParameterRows(language);
        PluginLibrary plugin(PluginLibrary::defaultPath());
        plugin.load();
        plugin.dbSync(session.handle());

        const db::Database *database = db::Session::defaultSession().findDatabase(session::kDatabaseName);
        if (!database)
            throw std::runtime_error("the plug-in's database component is not there");
        for (const QString &name : database->params().names())
            out << "parameter: " << name << '\n';
        const std::optional<int> language = PluginLibrary::activeLanguage();
        if (!language)
            throw std::runtime_error("the plug-in's language dispatcher is not there");
        out << "language: " << *language << '\n';
        out << "bde rows left: " << (session.parameterRowsLeft() > 0 ? "yes" : "no") << '\n';
        out.flush();

        plugin.libExit();
        plugin.unload();
        if (db::Session::defaultSession().findDatabase(session::kDatabaseName))
            throw std::runtime_error("the plug-in's database component outlived LibExit");
        return session.parameterRowsLeft() > 0 ? 1 : 0;
    } catch (const db::DatabaseError &e) {
        err << "erp-host: " << e.message() << '\n';
    } catch (const std::exception &e) {
        err << "erp-host: " << e.what() << '\n';
    }
    return 1;
}
