#include "platform/soap/RemotableTypeRegistry.h"

#include "platform/soap/PendingRegistration.h"

#include <stdexcept>

namespace soap {

int TypeEntry::memberIndex(QStringView name) const
{
    if (!memberIndexes.isEmpty())
        return memberIndexes.value(name.toString(), -1);
    for (qsizetype i = 0; i < members.size(); ++i)
        if (members[i].name == name)
            return int(i);
    return -1;
}

RemotableTypeRegistry &RemotableTypeRegistry::instance()
{
    // Never destroyed: the library's unload hook releases the entries, and it runs after the
    // library's static objects are gone.
    static auto *const registry = new RemotableTypeRegistry;
    completeRegistration();
    return *registry;
}

void RemotableTypeRegistry::checkOpen() const
{
    if (m_sealed)
        throw std::logic_error("remotable type registry is read-only after start-up");
}

const TypeEntry &RemotableTypeRegistry::add(TypeEntry entry)
{
    checkOpen();
    // Large classes get an index by name; a short list is searched faster than hashed.
    if (entry.members.size() > 16 && entry.memberIndexes.size() != entry.members.size()) {
        entry.memberIndexes.clear();
        for (qsizetype i = 0; i < entry.members.size(); ++i)
            entry.memberIndexes.insert(entry.members[i].name, int(i));
    }
    const TypeEntry &added = m_types.emplace_back(std::move(entry));
    // The first registration of a (namespace, name) answers lookups: the holder before its element class.
    const QualifiedName key{added.nameSpace, added.xmlName};
    if (!m_byQName.contains(key))
        m_byQName.emplace(key, &added);
    return added;
}

void RemotableTypeRegistry::addExternalPropertyName(ExternalPropertyName name)
{
    checkOpen();
    m_externalNames.append(std::move(name));
}

const TypeEntry *RemotableTypeRegistry::find(QStringView nameSpace, QStringView xmlName) const
{
    return m_byQName.value(QualifiedName{nameSpace, xmlName});
}

QList<const TypeEntry *> RemotableTypeRegistry::typesOf(QStringView module) const
{
    QList<const TypeEntry *> found;
    for (const TypeEntry &type : m_types)
        if (type.module == module)
            found.append(&type);
    return found;
}

QList<const TypeEntry *> RemotableTypeRegistry::types() const
{
    QList<const TypeEntry *> all;
    all.reserve(qsizetype(m_types.size()));
    for (const TypeEntry &type : m_types)
        all.append(&type);
    return all;
}

QList<ExternalPropertyName> RemotableTypeRegistry::externalPropertyNamesOf(QStringView module) const
{
    QList<ExternalPropertyName> found;
    for (const ExternalPropertyName &name : m_externalNames)
        if (name.module == module)
            found.append(name);
    return found;
}

void RemotableTypeRegistry::clear()
{
    m_byQName.clear();
    m_types.clear();
    m_externalNames.clear();
    m_sealed = false;
}

} // namespace soap
