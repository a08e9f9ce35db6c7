#pragma once

#include "webservices/Namespaces.h"
#include "webservices/TypeDeclarations.h"
#include "webservices/TypeRegistration.h"

#include <QString>

namespace webservices {

// What the modules read while they register: the namespaces, the freight-management types that
// `use` lines name, and what is made once for all of them. Dropped once the modules are done.
class SharedCatalogue
{
public:
    SharedCatalogue();
    SharedCatalogue(const SharedCatalogue &) = delete;
    SharedCatalogue &operator=(const SharedCatalogue &) = delete;

    StringPool pool;
    ResolvedTypes resolved;

private:
    const QString m_namespaceText;
    const Catalogue m_namespaceLines;

public:
    const Namespaces namespaces;

private:
    const QString m_freightText;
    const Catalogue m_freightLines;

public:
    TypeDeclarations freightTypes;
};

// Registers one binding module from its catalogue text: its interfaces (with their operations and,
// where the module registers them, method and parameter entries), then its types.
void registerModule(const QString &module, const QString &text, SharedCatalogue &shared);

} // namespace webservices
