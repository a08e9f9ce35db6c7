#pragma once

#include "platform/soap/OperationElements.h"
#include "platform/soap/Value.h"

#include <QByteArray>
#include <vector>

namespace soap {

// A request ready for a transport: the SOAP 1.1 envelope and the headers it travels with.
struct Request
{
    QString action; // the SOAPAction header's value, unquoted
    QString contentType;
    QByteArray envelope;
};

// Builds the request envelope of an operation from its arguments, given in parameter order (missing
// ones are nil): document/literal wrapped for document interfaces, SOAP-encoded RPC for the others,
// in the interface's encoding.
Request buildRequest(const InterfaceEntry &interface, QStringView operation, const std::vector<Value> &arguments);

// The response envelope a service would send for an operation: for tests and stand-in services. The
// in/out and out parameters follow the result, taken from `parameters` in parameter order (missing
// ones are nil).
QByteArray buildResponse(const InterfaceEntry &interface, QStringView operation, const Value &result,
    const std::vector<Value> &parameters = {});

} // namespace soap
