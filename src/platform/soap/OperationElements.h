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

    // In and in/out parameters travel in the request; in/out and out ones come back in the response.
    bool sent(qsizetype parameter) const;
    bool returned(qsizetype parameter) const;
    // Whether a parameter's element may be left out of its message: flagged optional, or, in literal
    // messages, of a type that can be null (text and objects).
    bool mayBeAbsent(qsizetype parameter) const;

    // Throws std::out_of_range when the interface has no such operation.
    static OperationElements of(const InterfaceEntry &interface, QStringView operation);
};

} // namespace soap
