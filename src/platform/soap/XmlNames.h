#pragma once

#include <QString>

namespace soap::xmlns {

inline QString envelope()
{
    return QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}
inline QString encoding()
{
    return QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
}
inline QString schema()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}
inline QString schemaInstance()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}
inline QString wsdl()
{
    return QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
}
inline QString wsdlSoap()
{
    return QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
}

} // namespace soap::xmlns
