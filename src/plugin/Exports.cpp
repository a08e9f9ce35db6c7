#include "Exports.h"

#include "LongLivedObjects.h"
#include "PluginExport.h"
#include "PluginRuntime.h"
#include "platform/db/Session.h"
#include "reports/r206/RRelatorioEmbarqueRastreabilidade_v2.h"

// Errors raised inside an export are not caught here: they travel to the host's call, as the host
// expects of its plug-ins.

PLUGIN_EXPORT void DBSync(std::uint32_t, std::uintptr_t databaseHandle, std::uint32_t)
{
    plugin::synchronise(reinterpret_cast<db::DBHandle>(databaseHandle));
}

PLUGIN_EXPORT void Ex_F_RRelatorioEmbarqueRastreabilidade_v2(std::uint32_t, std::uint8_t modal)
{
    plugin::openReportWindow(modal != 0);
}

PLUGIN_EXPORT void LibExit()
{
    plugin::release();
}

namespace {
// Module initialisations first, then the plug-in's own start-up; the reverse at unload.
__attribute__((constructor)) void onLibraryLoad()
{
    plugin::setReportWindowFactory([]() -> QDialog * {
        auto *window = new r206::TF_RRelatorioEmbarqueRastreabilidade_v2;
        window->setPesquisa(plugin::F_PesquisaGlobal5);
        window->completeCreation(); // its creation handlers run now, its show handler when it shows
        return window;
    });
    plugin::onLoad();
}

__attribute__((destructor)) void onLibraryUnload()
{
    plugin::onUnload();
}
} // namespace
