#pragma once

#include "platform/soap/TypeRef.h"
#include "webservices/Namespaces.h"
#include "webservices/TypeDeclarations.h"

namespace webservices {

// Turns a catalogue type word into a type reference, and finds the declaration behind it.
class TypeResolver
{
public:
    TypeResolver(
        const TypeDeclarations &local, const TypeDeclarations &shared, const Namespaces &namespaces, StringPool &pool)
        : m_local(local), m_shared(shared), m_namespaces(namespaces), m_pool(pool)
    { }

    // "string" is a built-in; "key:Name" names a type; a bare name lies in `contextKey`.
    soap::TypeRef ref(QStringView word, QStringView contextKey) const;
    const TypeDecl *declaration(QStringView word, QStringView contextKey) const;
    const QString &uri(QStringView key) const { return m_namespaces.uri(key); }
    const QString &intern(QStringView text) const { return m_pool.intern(text); }
    // Whether a shared declaration resolves the same in every module: no local one can stand for it.
    bool sharedOnly() const { return m_local.isEmpty(); }

private:
    const TypeDeclarations &m_local;
    const TypeDeclarations &m_shared;
    const Namespaces &m_namespaces;
    StringPool &m_pool;
};

} // namespace webservices
