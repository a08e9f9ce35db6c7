#pragma once

#include "webservices/TypeResolver.h"

#include <QList>

namespace webservices {

// Registers a module's types in the given order: classes with their element classes and the external
// names of their array members, arrays, enumerations and string types.
void registerTypes(const QString &module, const QList<const TypeDecl *> &types, const TypeResolver &resolver);

} // namespace webservices
