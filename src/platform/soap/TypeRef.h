#pragma once

#include <QString>

namespace soap {

// Built-in XML schema values; Named means a type of the remotable type registry.
enum class Builtin {
    Named,
    String,
    Int,
    Long,
    Short,
    UnsignedByte,
    Boolean,
    Double,
    Decimal,
    DateTime,
    Xml,
    Variant,
    Stream
};

// A reference to a value type: a built-in one, or a registered type by (namespace, XML name).
struct TypeRef
{
    Builtin builtin = Builtin::Named;
    QString nameSpace;
    QString xmlName;

    bool isNamed() const { return builtin == Builtin::Named; }
    bool isNone() const { return isNamed() && xmlName.isEmpty(); }
    friend bool operator==(const TypeRef &, const TypeRef &) = default;
};

// The XML schema name of a built-in ("string", "int", ...); empty for Named.
QString builtinXmlName(Builtin builtin);
// The built-in named by its schema name; Named when the name is no built-in.
Builtin builtinFromXmlName(QStringView name);

} // namespace soap
