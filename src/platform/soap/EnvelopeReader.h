#pragma once

#include "platform/soap/OperationElements.h"
#include "platform/soap/ValueReader.h"

#include <QByteArray>
#include <optional>

namespace soap {

struct Fault
{
    QString code;
    QString string;
    QString actor;
    // The detail element's content as XML text, markup kept: each outermost element declares the
    // namespaces that were in scope, so the text parses on its own.
    QString detail;
};

// What a response carries: the result (nil when absent and optional) and the values of the in/out
// and out parameters, or the fault the service sent.
struct Response
{
    Value result;
    // In parameter order, as the arguments of the request; nil for in parameters and absent ones.
    std::vector<Value> parameters;
    std::optional<Fault> fault;
};

// Larger than any response the bindings expect: refused before parsing.
inline constexpr qsizetype kMaxEnvelopeBytes = 16 * 1024 * 1024;

// Reads a response envelope of an operation. Throws EnvelopeError for anything malformed, hostile or
// not of the operation's shape; a document type declaration (and so any entity) is refused.
Response readResponse(const InterfaceEntry &interface, QStringView operation, const QByteArray &envelope);

// Reads a request envelope back into its arguments, in parameter order (nil where absent): what a
// stand-in service does, under the same defences.
std::vector<Value> readRequest(const InterfaceEntry &interface, QStringView operation, const QByteArray &envelope);

} // namespace soap
