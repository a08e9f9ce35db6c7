#include "SmokeRun.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "session/DatabaseName.h"

#include <stdexcept>

int runSmoke(const HostOptions &options, QTextStream &out, QTextStream &err)
{
    try {
        StartedHost host = startHost(options);
        HostSession &session = *host.session;
        PluginLibrary &plugin = *host.plugin;

        db::Database *database = db::Session::defaultSession().findDatabase(session::kDatabaseName);
        if (!database)
            throw std::runtime_error("the plug-in's database component is not there");
        for (const QString &name : database->params().names())
            out << "parameter: " << name << '\n';
        {
            // What the plug-in's GetEmpresaPadrao reads, through the plug-in's own component.
            db::Query company;
            company.setDatabase(database);
            company.setSql(QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual"));
            company.open();
            out << "company: " << company.fieldByName(QStringLiteral("EMPRESA")).asString() << '\n';
        }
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
