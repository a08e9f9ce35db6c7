#include "webservices/TypeRegistration.h"

#include "platform/soap/RemotableTypeRegistry.h"

#include <QSet>

namespace webservices {

namespace {

using soap::ElementFlag;
using soap::ElementFlags;

// Inside a module a type is named after its XML name, numbered where the name is already taken.
class InternalNames
{
public:
    QString claim(const QString &xmlName)
    {
        QString name = xmlName;
        for (int n = 2; m_taken.contains(name); ++n)
            name = xmlName + QString::number(n);
        m_taken.insert(name);
        return name;
    }

private:
    QSet<QString> m_taken;
};

bool isReferenceKind(const TypeDecl *target)
{
    return target && (target->kind == DeclKind::Class || target->kind == DeclKind::Array);
}

ElementFlags defaultFlags(MemberRule rule, const soap::TypeRef &type, const TypeDecl *target)
{
    const bool text = type.builtin == soap::Builtin::String;
    const bool reference = text || isReferenceKind(target);
    switch (rule) {
    case MemberRule::Freight:
        return reference ? ElementFlags(ElementFlag::Optional) | ElementFlag::Nillable : ElementFlag::Optional;
    case MemberRule::Booking:
        return reference ? ElementFlags(ElementFlag::Nillable) : ElementFlags();
    case MemberRule::Ravex:
        return reference ? ElementFlags(ElementFlag::Optional) : ElementFlags();
    case MemberRule::Plain:
        break;
    }
    return {};
}

ElementFlags extraFlags(const QStringList &words)
{
    ElementFlags flags;
    for (const QString &word : words) {
        if (word == QLatin1String("nillable"))
            flags |= ElementFlag::Nillable;
        else if (word == QLatin1String("reference"))
            flags |= ElementFlag::Reference;
        else if (word == QLatin1String("optional"))
            flags |= ElementFlag::Optional;
        else if (word == QLatin1String("unbounded"))
            flags |= ElementFlag::Unbounded;
        else if (word == QLatin1String("unqualified"))
            flags |= ElementFlag::Unqualified;
    }
    return flags;
}

soap::MemberInfo memberInfo(const TypeDecl &owner, const MemberDecl &decl, const TypeResolver &resolver)
{
    soap::MemberInfo member;
    member.name = decl.name;
    member.type = resolver.ref(decl.type, owner.nsKey);
    const TypeDecl *target = resolver.declaration(decl.type, owner.nsKey);
    member.flags = defaultFlags(owner.rule, member.type, target) | extraFlags(decl.flags);
    if (target && target->kind == DeclKind::Array && decl.item != QLatin1String("-")) {
        member.hasItemName = true;
        member.itemName = decl.item.isEmpty() ? target->name.mid(int(qstrlen("ArrayOf"))) : decl.item;
    }
    return member;
}

soap::TypeEntry entryOf(const QString &module, const TypeDecl &decl, const TypeResolver &resolver)
{
    soap::TypeEntry entry;
    entry.module = module;
    entry.nameSpace = resolver.uri(decl.nsKey);
    entry.xmlName = decl.name;
    switch (decl.kind) {
    case DeclKind::Class:
        entry.kind = soap::TypeKind::Class;
        for (const MemberDecl &member : decl.members)
            entry.members.append(memberInfo(decl, member, resolver));
        break;
    case DeclKind::Array:
        entry.kind = soap::TypeKind::Array;
        entry.itemType = resolver.ref(decl.itemType, decl.nsKey);
        break;
    case DeclKind::Enumeration:
        entry.kind = soap::TypeKind::Enumeration;
        entry.enumMembers = decl.enumMembers;
        break;
    case DeclKind::String:
        entry.kind = soap::TypeKind::String;
        break;
    }
    return entry;
}

void registerExternalNames(const QString &module, const soap::TypeEntry &holder)
{
    for (const soap::MemberInfo &member : holder.members)
        if (member.hasItemName)
            soap::RemotableTypeRegistry::instance().addExternalPropertyName({module, holder.internalName, member.name,
                QStringLiteral("[ArrayItemName=\"%1\"]").arg(member.itemName)});
}

} // namespace

void registerTypes(const QString &module, const QList<const TypeDecl *> &types, const TypeResolver &resolver)
{
    // Holders name themselves first, then enumerations, then element classes: an enumeration that
    // shares its name with a class of the module takes the number 2.
    InternalNames names;
    QList<QString> holderNames, secondNames;
    for (const TypeDecl *decl : types)
        holderNames.append(decl->kind == DeclKind::Enumeration ? QString() : names.claim(decl->name));
    for (qsizetype i = 0; i < types.size(); ++i)
        if (types[i]->kind == DeclKind::Enumeration)
            holderNames[i] = names.claim(types[i]->name);
    for (const TypeDecl *decl : types)
        secondNames.append(
            decl->kind == DeclKind::Class && (decl->element || decl->twice) ? names.claim(decl->name) : QString());

    auto &registry = soap::RemotableTypeRegistry::instance();
    for (qsizetype i = 0; i < types.size(); ++i) {
        soap::TypeEntry holder = entryOf(module, *types[i], resolver);
        holder.internalName = holderNames[i];
        holder.element = types[i]->kind != DeclKind::Class && types[i]->element;
        const soap::TypeEntry &added = registry.add(holder);
        registerExternalNames(module, added);
        if (secondNames[i].isEmpty())
            continue;
        soap::TypeEntry second = holder;
        second.internalName = secondNames[i];
        second.element = types[i]->element;
        registry.add(std::move(second));
        if (types[i]->twice)
            registerExternalNames(module, holder);
    }
}

} // namespace webservices
