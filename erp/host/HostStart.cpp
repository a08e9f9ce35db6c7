#include "HostStart.h"

#include "ErpLogin.h"
#include "HostDatabase.h"

StartedHost startHost(const HostOptions &options)
{
    const settings::InstallationSettings installation = settings::InstallationSettings::loadExisting();
    StartedHost host;
    host.session = std::make_unique<HostSession>(hostDatabaseFolder(options.database, installation), installation);
    host.session->setCompany(logInAsTheErp(host.session->database(), installation, options.company));
    host.session->writeParameterRows(options.language);
    host.plugin = std::make_unique<PluginLibrary>(options.pluginPath);
    host.plugin->load();
    host.plugin->dbSync(host.session->handle());
    return host;
}
