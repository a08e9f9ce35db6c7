#pragma once

#include "platform/soap/ElementFlags.h"
#include "platform/soap/TypeRef.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace soap {

enum class InvokeOption : unsigned { Document = 0x1 }; // ioDocument: document/literal messages
Q_DECLARE_FLAGS(InvokeOptions, InvokeOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(InvokeOptions)

enum class ParameterDirection { In, InOut, Out };

// An operation's signature as the interface declares it (what the runtime reads from the interface).
struct OperationParameter
{
    QString name;
    TypeRef type;
    ParameterDirection direction = ParameterDirection::In;
};

struct Operation
{
    QString name;
    QList<OperationParameter> parameters;
    TypeRef result; // isNone() when the operation returns nothing
};

// Registered element conventions of one parameter (or of the response element).
struct ParameterEntry
{
    QString methodName;
    QString name;
    QString externalName;
    QString attributes; // e.g. [Namespace="..."], [ArrayItemName="int"], or both
    ElementFlags flags;
};

struct MethodEntry
{
    QString name;
    QString externalName;
    QString attributes; // [ReturnName="..."]
    ElementFlags flags;
};

struct InterfaceEntry
{
    QString name;
    QString module;
    QString nameSpace;
    QString encoding;
    QString documentation;
    QString externalName;
    QString defaultAction; // pattern with %operationName%
    InvokeOptions options;
    QList<Operation> operations;
    QList<MethodEntry> methods;
    QList<ParameterEntry> parameters;

    bool isDocument() const { return options.testFlag(InvokeOption::Document); }
    const Operation *operation(QStringView operationName) const;
    const ParameterEntry *parameterEntry(QStringView method, QStringView parameter) const;
    // The SOAP action of an operation: the pattern with the placeholder replaced by its name.
    QString actionFor(QStringView operationName) const;
};

// The process-wide registry of invokable interfaces. Filled at library load, read-only afterwards.
class InvokableRegistry
{
public:
    static InvokableRegistry &instance();

    // Adds an interface; refused (std::logic_error) after seal() or when the name is taken.
    void add(InterfaceEntry entry);
    const InterfaceEntry *find(QStringView name) const;
    QList<const InterfaceEntry *> interfaces() const;
    QList<const InterfaceEntry *> interfacesOf(QStringView module) const;

    void seal() { m_sealed = true; }
    bool sealed() const { return m_sealed; }
    // Drops every entry; the registries are released when the library unloads.
    void clear();

private:
    std::vector<std::unique_ptr<InterfaceEntry>> m_entries;
    bool m_sealed = false;
};

} // namespace soap
