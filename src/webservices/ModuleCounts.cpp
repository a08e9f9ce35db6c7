#include "webservices/ModuleCounts.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"

namespace webservices {

ModuleCounts countsOf(const QString &module)
{
    ModuleCounts counts;
    for (const soap::InterfaceEntry *entry : soap::InvokableRegistry::instance().interfacesOf(module)) {
        ++counts.interfaces;
        counts.methods += int(entry->methods.size());
        counts.parameters += int(entry->parameters.size());
    }
    const auto &types = soap::RemotableTypeRegistry::instance();
    for (const soap::TypeEntry *type : types.typesOf(module)) {
        switch (type->kind) {
        case soap::TypeKind::Class:
            ++counts.classes;
            break;
        case soap::TypeKind::Array:
            ++counts.arrays;
            break;
        case soap::TypeKind::Enumeration:
            ++counts.enumerations;
            break;
        case soap::TypeKind::String:
            ++counts.stringTypes;
            break;
        }
    }
    counts.arrayItemNames = int(types.externalPropertyNamesOf(module).size());
    return counts;
}

} // namespace webservices
