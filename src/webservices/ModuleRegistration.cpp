#include "webservices/ModuleRegistration.h"

#include "webservices/InterfaceRegistration.h"

#include <stdexcept>

namespace webservices {

SharedCatalogue::SharedCatalogue()
    : m_namespaceText(catalogueFile(QStringLiteral("namespaces.txt"))),
      m_namespaceLines(m_namespaceText),
      namespaces(m_namespaceLines, pool),
      m_freightText(catalogueFile(QStringLiteral("freight-types.txt"))),
      m_freightLines(m_freightText)
{
    freightTypes.read(m_freightLines, pool);
}

void registerModule(const QString &module, const QString &text, SharedCatalogue &shared)
{
    const Catalogue catalogue(text);
    TypeDeclarations local;
    const std::vector<const CatalogueLine *> rest = local.read(catalogue, shared.pool);
    const TypeResolver resolver(local, shared.freightTypes, shared.namespaces, shared.pool);
    const std::vector<const CatalogueLine *> uses = registerInterfaces(module, rest, resolver);

    std::vector<TypeUse> types;
    types.reserve(local.all().size() + uses.size());
    for (const TypeDecl &decl : local.all())
        types.push_back({&decl, decl.element});
    // A shared freight-management class is registered twice: its holder and its element class.
    for (const CatalogueLine *line : uses) {
        const QStringView kind = line->word(1);
        const DeclKind declKind = kind == u"array" ? DeclKind::Array
            : kind == u"enum"                      ? DeclKind::Enumeration
                                                   : DeclKind::Class;
        const TypeDecl *decl = shared.freightTypes.find(declKind, line->word(2));
        if (!decl)
            throw std::runtime_error("catalogue: unknown shared type " + line->word(2).toString().toStdString());
        types.push_back({decl, decl->kind == DeclKind::Class});
    }
    registerTypes(module, types, resolver, shared.resolved);
}

} // namespace webservices
