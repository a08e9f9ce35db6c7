#include "webservices/ModuleRegistration.h"

#include "webservices/InterfaceRegistration.h"
#include "webservices/TypeRegistration.h"

#include <stdexcept>

namespace webservices {

void registerModule(
    const QString &module, const QString &text, const TypeDeclarations &shared, const Namespaces &namespaces)
{
    TypeDeclarations local;
    const QList<CatalogueLine> rest = local.read(splitCatalogue(text));
    const TypeResolver resolver(local, shared, namespaces);
    const QList<CatalogueLine> uses = registerInterfaces(module, rest, resolver);

    QList<const TypeDecl *> types;
    for (const TypeDecl &decl : local.all())
        types.append(&decl);
    // A shared freight-management class is registered twice: its holder and its element class.
    QList<TypeDecl> withElements;
    withElements.reserve(uses.size());
    for (const CatalogueLine &line : uses) {
        const QString &kind = line.words.value(1);
        const DeclKind declKind = kind == QLatin1String("array") ? DeclKind::Array
            : kind == QLatin1String("enum")                      ? DeclKind::Enumeration
                                                                 : DeclKind::Class;
        const TypeDecl *decl = shared.find(declKind, line.words.value(2));
        if (!decl)
            throw std::runtime_error("catalogue: unknown shared type " + line.words.value(2).toStdString());
        withElements.append(*decl);
        withElements.last().element = decl->kind == DeclKind::Class;
    }
    for (const TypeDecl &decl : withElements)
        types.append(&decl);
    registerTypes(module, types, resolver);
}

} // namespace webservices
