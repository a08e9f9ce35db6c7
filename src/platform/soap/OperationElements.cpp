#include "platform/soap/OperationElements.h"

#include <stdexcept>

namespace soap {

namespace {

ElementInfo elementOf(
    const InterfaceEntry &interface, const QString &method, const QString &name, const TypeRef &type, Encoding encoding)
{
    ElementInfo element{name, encoding == Encoding::Literal ? interface.nameSpace : QString(), type, {}, {}};
    if (const ParameterEntry *entry = interface.parameterEntry(method, name)) {
        element.flags = entry->flags;
        const QString nameSpace = attributeValue(entry->attributes, u"Namespace");
        if (!nameSpace.isEmpty() && encoding == Encoding::Literal)
            element.nameSpace = nameSpace;
        element.itemName = attributeValue(entry->attributes, u"ArrayItemName");
        if (entry->flags.testFlag(ElementFlag::Unqualified))
            element.nameSpace.clear();
    }
    return element;
}

} // namespace

OperationElements OperationElements::of(const InterfaceEntry &interface, QStringView operation)
{
    OperationElements elements;
    elements.interface = &interface;
    elements.operation = interface.operation(operation);
    if (!elements.operation)
        throw std::out_of_range(
            "interface " + interface.name.toStdString() + " has no operation " + operation.toString().toStdString());
    elements.encoding = interface.isDocument() ? Encoding::Literal : Encoding::Encoded;
    const Operation &op = *elements.operation;
    for (const OperationParameter &parameter : op.parameters)
        elements.parameters.append(elementOf(interface, op.name, parameter.name, parameter.type, elements.encoding));

    // The response element: the registered return name, else the runtime's default for the style.
    QString responseName
        = elements.encoding == Encoding::Literal ? op.name + QStringLiteral("Result") : QStringLiteral("return");
    for (const MethodEntry &method : interface.methods)
        if (method.name == op.name) {
            const QString returnName = attributeValue(method.attributes, u"ReturnName");
            if (!returnName.isEmpty())
                responseName = returnName;
            elements.responseOptional = method.flags.testFlag(ElementFlag::Optional);
        }
    elements.response = elementOf(interface, op.name, responseName, op.result, elements.encoding);
    return elements;
}

bool OperationElements::sent(qsizetype parameter) const
{
    return operation->parameters[parameter].direction != ParameterDirection::Out;
}

bool OperationElements::returned(qsizetype parameter) const
{
    return operation->parameters[parameter].direction != ParameterDirection::In;
}

bool OperationElements::mayBeAbsent(qsizetype parameter) const
{
    const ElementInfo &element = parameters[parameter];
    return element.flags.testFlag(ElementFlag::Optional)
        || (encoding == Encoding::Literal && (element.type.builtin == Builtin::String || element.type.isNamed()));
}

} // namespace soap
