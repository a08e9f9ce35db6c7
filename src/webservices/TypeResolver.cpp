#include "webservices/TypeResolver.h"

#include <QVarLengthArray>

namespace webservices {

soap::TypeRef TypeResolver::ref(QStringView word, QStringView contextKey) const
{
    const soap::Builtin builtin = soap::builtinFromXmlName(word);
    if (builtin != soap::Builtin::Named)
        return {builtin, {}, {}};
    const qsizetype colon = word.lastIndexOf(u':');
    if (colon < 0)
        return {soap::Builtin::Named, m_namespaces.uri(contextKey), m_pool.intern(word)};
    return {soap::Builtin::Named, m_namespaces.uri(word.left(colon)), m_pool.intern(word.mid(colon + 1))};
}

const TypeDecl *TypeResolver::declaration(QStringView word, QStringView contextKey) const
{
    if (soap::builtinFromXmlName(word) != soap::Builtin::Named)
        return nullptr;
    QVarLengthArray<QChar, 128> buffer;
    QStringView key = word;
    if (!word.contains(u':')) {
        buffer.append(contextKey.data(), contextKey.size());
        buffer.append(u':');
        buffer.append(word.data(), word.size());
        key = QStringView(buffer.data(), buffer.size());
    }
    if (const TypeDecl *decl = m_local.find(key))
        return decl;
    return m_shared.find(key);
}

} // namespace webservices
