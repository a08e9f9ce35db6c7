#include "webservices/BindingModules.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/PendingRegistration.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "webservices/CatalogueText.h"
#include "webservices/ModuleRegistration.h"

#include <QSet>
#include <array>
#include <memory>

namespace webservices {

namespace {

constexpr std::array<const char16_t *, 12> kModules{
    u"WSIntegracaoRavex",
    u"WSIntegracaoSafeTrace",
    u"WS_CEP",
    u"WSCargas",
    u"WSNFe",
    u"WSCTe",
    u"WSMDFe",
    u"InvoiceCareServices1",
    u"WS_MDE",
    u"U_RoterizacaoVisilogWS",
    u"WS_PamCard",
    u"U_AverbacaoSeguroATM",
};

QSet<QString> &registeredModules()
{
    static auto *const modules = new QSet<QString>; // never destroyed, as the registries
    return *modules;
}

void registerOne(const QString &module, SharedCatalogue &shared)
{
    if (registeredModules().contains(module))
        return;
    registerModule(module, catalogueFile(module + QStringLiteral(".txt")), shared);
    registeredModules().insert(module);
}

} // namespace

std::span<const char16_t *const> bindingModules()
{
    return kModules;
}

void initializeWebServiceModules()
{
    SharedCatalogue shared;
    for (const char16_t *module : kModules)
        registerOne(QString::fromUtf16(module), shared);
    soap::InvokableRegistry::instance().seal();
    soap::RemotableTypeRegistry::instance().seal();
}

void initializeWebServiceModule(const QString &module)
{
    SharedCatalogue shared;
    registerOne(module, shared);
}

void deferWebServiceModules()
{
    soap::deferRegistration(&initializeWebServiceModules);
}

void finalizeWebServiceModules()
{
    soap::dropPendingRegistration();
    soap::InvokableRegistry::instance().clear();
    soap::RemotableTypeRegistry::instance().clear();
    registeredModules().clear();
}

} // namespace webservices
