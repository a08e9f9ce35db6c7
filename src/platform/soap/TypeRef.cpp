#include "platform/soap/TypeRef.h"

#include <array>

namespace soap {

namespace {
struct BuiltinName
{
    Builtin builtin;
    const char16_t *name;
};
constexpr std::array kBuiltinNames{
    BuiltinName{Builtin::String, u"string"},
    BuiltinName{Builtin::Int, u"int"},
    BuiltinName{Builtin::Long, u"long"},
    BuiltinName{Builtin::Short, u"short"},
    BuiltinName{Builtin::UnsignedByte, u"unsignedByte"},
    BuiltinName{Builtin::Boolean, u"boolean"},
    BuiltinName{Builtin::Double, u"double"},
    BuiltinName{Builtin::Decimal, u"decimal"},
    BuiltinName{Builtin::DateTime, u"dateTime"},
    BuiltinName{Builtin::Xml, u"xml"},
    BuiltinName{Builtin::Variant, u"variant"},
    BuiltinName{Builtin::Stream, u"stream"},
};
} // namespace

QString builtinXmlName(Builtin builtin)
{
    for (const BuiltinName &entry : kBuiltinNames)
        if (entry.builtin == builtin)
            return QString::fromUtf16(entry.name);
    return {};
}

Builtin builtinFromXmlName(QStringView name)
{
    for (const BuiltinName &entry : kBuiltinNames)
        if (name == QStringView(entry.name))
            return entry.builtin;
    return Builtin::Named;
}

} // namespace soap
