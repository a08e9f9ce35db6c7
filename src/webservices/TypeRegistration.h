#pragma once

#include "platform/soap/RemotableTypeRegistry.h"
#include "webservices/TypeResolver.h"

#include <QHash>
#include <QList>
#include <utility>
#include <vector>

namespace webservices {

// A type a module registers: its declaration and whether it also stands as an element class.
struct TypeUse
{
    const TypeDecl *decl = nullptr;
    bool element = false;
};

// What a shared declaration registers in every module alike, resolved once and then shared by
// every registration of it.
struct ResolvedType
{
    soap::TypeEntry body;                         // all but module, internal name and element flag
    QList<std::pair<QString, QString>> itemNames; // member, external name ([ArrayItemName="..."])
};
using ResolvedTypes = QHash<const TypeDecl *, ResolvedType>;

// Registers a module's types in the given order: classes with their element classes and the external
// names of their array members, arrays, enumerations and string types. `cache` keeps the resolved
// shared declarations across modules.
void registerTypes(
    const QString &module, const std::vector<TypeUse> &types, const TypeResolver &resolver, ResolvedTypes &cache);

} // namespace webservices
