#include "platform/soap/ElementInfo.h"

namespace soap {

ElementInfo memberElement(const TypeEntry &owner, const MemberInfo &member, Encoding encoding)
{
    const bool qualified = encoding == Encoding::Literal && !member.flags.testFlag(ElementFlag::Unqualified);
    return {member.name, qualified ? owner.nameSpace : QString(), member.type, member.flags,
        member.hasItemName ? member.itemName : QString()};
}

ElementInfo itemElement(const TypeEntry *array, const TypeRef &itemType, const QString &itemName, Encoding encoding)
{
    QString name = itemName;
    if (name.isEmpty())
        name = encoding == Encoding::Encoded ? QStringLiteral("item")
            : itemType.isNamed()             ? itemType.xmlName
                                             : builtinXmlName(itemType.builtin);
    const bool qualified = encoding == Encoding::Literal && array;
    return {name, qualified ? array->nameSpace : QString(), itemType, {}, {}};
}

QString attributeValue(QStringView attributes, QStringView key)
{
    const QString marker = key.toString() + QStringLiteral("=\"");
    const qsizetype start = attributes.indexOf(marker);
    if (start < 0)
        return {};
    const qsizetype from = start + marker.size();
    const qsizetype end = attributes.indexOf(QLatin1Char('"'), from);
    return end < 0 ? QString() : attributes.mid(from, end - from).toString();
}

} // namespace soap
