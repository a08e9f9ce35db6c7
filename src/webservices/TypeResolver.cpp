#include "webservices/TypeResolver.h"

namespace webservices {

QString TypeResolver::qualifiedKey(const QString &word, const QString &contextKey) const
{
    return word.contains(QLatin1Char(':')) ? word : contextKey + QLatin1Char(':') + word;
}

soap::TypeRef TypeResolver::ref(const QString &word, const QString &contextKey) const
{
    const soap::Builtin builtin = soap::builtinFromXmlName(word);
    if (builtin != soap::Builtin::Named)
        return {builtin, {}, {}};
    const QString key = qualifiedKey(word, contextKey);
    const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
    return {soap::Builtin::Named, m_namespaces.uri(key.left(colon)), key.mid(colon + 1)};
}

const TypeDecl *TypeResolver::declaration(const QString &word, const QString &contextKey) const
{
    if (soap::builtinFromXmlName(word) != soap::Builtin::Named)
        return nullptr;
    const QString key = qualifiedKey(word, contextKey);
    if (const TypeDecl *decl = m_local.find(key))
        return decl;
    return m_shared.find(key);
}

} // namespace webservices
