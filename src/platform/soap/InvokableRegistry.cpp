#include "platform/soap/InvokableRegistry.h"

#include "platform/soap/PendingRegistration.h"

#include <stdexcept>

namespace soap {

const Operation *InterfaceEntry::operation(QStringView operationName) const
{
    for (const Operation &op : operations)
        if (op.name == operationName)
            return &op;
    return nullptr;
}

const ParameterEntry *InterfaceEntry::parameterEntry(QStringView method, QStringView parameter) const
{
    for (const ParameterEntry &entry : parameters)
        if (entry.methodName == method && entry.name == parameter)
            return &entry;
    return nullptr;
}

QString InterfaceEntry::actionFor(QStringView operationName) const
{
    QString action = defaultAction;
    return action.replace(QStringLiteral("%operationName%"), operationName.toString());
}

InvokableRegistry &InvokableRegistry::instance()
{
    // Never destroyed: the library's unload hook releases the entries, and it runs after the
    // library's static objects are gone.
    static auto *const registry = new InvokableRegistry;
    completeRegistration();
    return *registry;
}

void InvokableRegistry::add(InterfaceEntry entry)
{
    if (m_sealed)
        throw std::logic_error("invokable registry is read-only after start-up");
    if (find(entry.name))
        throw std::logic_error("interface registered twice: " + entry.name.toStdString());
    m_entries.push_back(std::make_unique<InterfaceEntry>(std::move(entry)));
}

const InterfaceEntry *InvokableRegistry::find(QStringView name) const
{
    for (const auto &entry : m_entries)
        if (entry->name == name)
            return entry.get();
    return nullptr;
}

QList<const InterfaceEntry *> InvokableRegistry::interfaces() const
{
    QList<const InterfaceEntry *> all;
    for (const auto &entry : m_entries)
        all.append(entry.get());
    return all;
}

QList<const InterfaceEntry *> InvokableRegistry::interfacesOf(QStringView module) const
{
    QList<const InterfaceEntry *> found;
    for (const auto &entry : m_entries)
        if (entry->module == module)
            found.append(entry.get());
    return found;
}

void InvokableRegistry::clear()
{
    m_entries.clear();
    m_sealed = false;
}

} // namespace soap
