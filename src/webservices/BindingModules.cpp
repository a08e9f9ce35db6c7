#include "webservices/BindingModules.h"

#include "platform/soap/InvokableRegistry.h"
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

// What the modules read while they register; dropped once they are done.
struct SharedCatalogue
{
    Namespaces namespaces{splitCatalogue(catalogueFile(QStringLiteral("namespaces.txt")))};
    TypeDeclarations freightTypes;
    SharedCatalogue() { freightTypes.read(splitCatalogue(catalogueFile(QStringLiteral("freight-types.txt")))); }
};

QSet<QString> &registeredModules()
{
    static auto *const modules = new QSet<QString>; // never destroyed, as the registries
    return *modules;
}

void registerOne(const QString &module, const SharedCatalogue &shared)
{
    if (registeredModules().contains(module))
        return;
    registerModule(module, catalogueFile(module + QStringLiteral(".txt")), shared.freightTypes, shared.namespaces);
    registeredModules().insert(module);
}

} // namespace

std::span<const char16_t *const> bindingModules()
{
    return kModules;
}

void initializeWebServiceModules()
{
    const SharedCatalogue shared;
    for (const char16_t *module : kModules)
        registerOne(QString::fromUtf16(module), shared);
    soap::InvokableRegistry::instance().seal();
    soap::RemotableTypeRegistry::instance().seal();
}

void initializeWebServiceModule(const QString &module)
{
    const SharedCatalogue shared;
    registerOne(module, shared);
}

void finalizeWebServiceModules()
{
    soap::InvokableRegistry::instance().clear();
    soap::RemotableTypeRegistry::instance().clear();
    registeredModules().clear();
}

} // namespace webservices
