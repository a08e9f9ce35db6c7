#pragma once

#include "platform/soap/ElementFlags.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/TypeRef.h"

#include <QString>

namespace soap {

// rpc interfaces send SOAP-encoded messages, document ones literal XML.
enum class Encoding { Literal, Encoded };

// How one element is written or read: a parameter, a member or an array item.
struct ElementInfo
{
    QString name;
    QString nameSpace; // empty: unqualified
    TypeRef type;
    ElementFlags flags;
    QString itemName; // of an array; empty: the runtime's default
};

// The element of a class member: qualified in its class's namespace unless flagged unqualified.
ElementInfo memberElement(const TypeEntry &owner, const MemberInfo &member, Encoding encoding);
// The element of an item of an array.
ElementInfo itemElement(const TypeEntry *array, const TypeRef &itemType, const QString &itemName, Encoding encoding);
// The text of an attribute entry ("[Namespace=\"...\", ArrayItemName=\"...\"]"), empty when absent.
QString attributeValue(QStringView attributes, QStringView key);

} // namespace soap
