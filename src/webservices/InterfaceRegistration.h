#pragma once

#include "platform/soap/InvokableRegistry.h"
#include "webservices/TypeResolver.h"

#include <vector>

namespace webservices {

// Reads `interface`, `op` and `method` blocks into interface entries, and registers them with the
// invokable registry. Returns the `use` lines (types taken from the shared table), in order.
std::vector<const CatalogueLine *> registerInterfaces(
    const QString &module, const std::vector<const CatalogueLine *> &lines, const TypeResolver &resolver);

// The method and parameter entries of a freight-management operation, by the service's element
// conventions: the response element "<operation>Result" and the parameters that need an entry.
void addFreightEntries(soap::InterfaceEntry &entry, const soap::Operation &operation,
    const std::vector<const CatalogueLine *> &parameterLines, const TypeResolver &resolver);

} // namespace webservices
