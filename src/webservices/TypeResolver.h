#pragma once

#include "platform/soap/TypeRef.h"
#include "webservices/Namespaces.h"
#include "webservices/TypeDeclarations.h"

namespace webservices {

// Turns a catalogue type word into a type reference, and finds the declaration behind it.
class TypeResolver
{
public:
    TypeResolver(const TypeDeclarations &local, const TypeDeclarations &shared, const Namespaces &namespaces)
        : m_local(local), m_shared(shared), m_namespaces(namespaces)
    { }

    // "string" is a built-in; "key:Name" names a type; a bare name lies in `contextKey`.
    soap::TypeRef ref(const QString &word, const QString &contextKey) const;
    QString qualifiedKey(const QString &word, const QString &contextKey) const;
    const TypeDecl *declaration(const QString &word, const QString &contextKey) const;
    QString uri(const QString &key) const { return m_namespaces.uri(key); }

private:
    const TypeDeclarations &m_local;
    const TypeDeclarations &m_shared;
    const Namespaces &m_namespaces;
};

} // namespace webservices
