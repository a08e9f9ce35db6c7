#pragma once

#include "platform/soap/ElementInfo.h"
#include "platform/soap/InvokableRegistry.h"

namespace soap {

// The message shape of one operation of an interface: its wrapper, parameter and response elements.
struct OperationElements
{
    const InterfaceEntry *interface = nullptr;
    const Operation *operation = nullptr;
    Encoding encoding = Encoding::Literal;
    QList<ElementInfo> parameters; // in declaration order, in/out and out ones included
    ElementInfo response;          // the result element inside the response wrapper
    bool responseOptional = false;

    // Throws std::out_of_range when the interface has no such operation.
    static OperationElements of(const InterfaceEntry &interface, QStringView operation);
};

} // namespace soap
