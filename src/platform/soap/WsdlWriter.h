#pragma once

#include "platform/soap/InvokableRegistry.h"

#include <QByteArray>

namespace soap {

// The WSDL 1.1 document of a registered interface, with the XML schema of every type its module
// registered, written from the registries alone. No endpoint is registered: the service's address is
// a placeholder under ".invalid".
QByteArray writeWsdl(const InterfaceEntry &interface);

} // namespace soap
