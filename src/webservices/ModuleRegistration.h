#pragma once

#include "webservices/Namespaces.h"
#include "webservices/TypeDeclarations.h"

#include <QString>

namespace webservices {

// Registers one binding module from its catalogue text: its interfaces (with their operations and,
// where the module registers them, method and parameter entries), then its types. `shared` holds the
// freight-management types that `use` lines name.
void registerModule(
    const QString &module, const QString &text, const TypeDeclarations &shared, const Namespaces &namespaces);

} // namespace webservices
