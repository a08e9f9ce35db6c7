#include "webservices/InterfaceRegistration.h"

namespace webservices {

namespace {

using soap::ElementFlag;
using soap::ElementFlags;

QString namespaceAttribute(const QString &uri)
{
    return QStringLiteral("[Namespace=\"%1\"]").arg(uri);
}

// The entry of one parameter, or false when the parameter keeps the defaults (rule 8).
bool parameterEntry(
    const QString &method, const CatalogueLine &line, const TypeResolver &resolver, soap::ParameterEntry &entry)
{
    const QStringView type = line.word(1);
    entry = {method, resolver.intern(line.word(0)), {}, {}, {}};
    const soap::TypeRef ref = resolver.ref(type, {});
    if (ref.builtin == soap::Builtin::String) {
        entry.flags = ElementFlag::Nillable;
        return true;
    }
    if (ref.builtin == soap::Builtin::Stream) {
        entry.attributes = namespaceAttribute(resolver.uri(u"message"));
        return true;
    }
    if (!ref.isNamed()) {
        // Decimals, dates and booleans are nillable only where the operation says so.
        if (!line.has(u"nillable"))
            return false;
        entry.flags = ElementFlag::Nillable;
        return true;
    }
    const TypeDecl *decl = resolver.declaration(type, {});
    entry.attributes = namespaceAttribute(ref.nameSpace);
    if (decl && decl->kind == DeclKind::Enumeration)
        return true;
    entry.flags = ElementFlag::Nillable;
    if (decl && decl->kind == DeclKind::Array)
        entry.attributes = QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"%2\"]")
                               .arg(ref.nameSpace, ref.xmlName.mid(int(qstrlen("ArrayOf"))));
    return true;
}

} // namespace

void addFreightEntries(soap::InterfaceEntry &entry, const soap::Operation &operation,
    const std::vector<const CatalogueLine *> &parameterLines, const TypeResolver &resolver)
{
    const QString response = operation.name + QStringLiteral("Result");
    entry.methods.append({operation.name, {}, QStringLiteral("[ReturnName=\"%1\"]").arg(response),
        ElementFlags(ElementFlag::Optional) | ElementFlag::Nillable});
    for (const CatalogueLine *line : parameterLines) {
        soap::ParameterEntry parameter;
        if (parameterEntry(operation.name, *line, resolver, parameter))
            entry.parameters.append(std::move(parameter));
    }
    entry.parameters.append(
        {operation.name, response, {}, namespaceAttribute(resolver.uri(u"SGT.WebService")), ElementFlag::Nillable});
}

} // namespace webservices
