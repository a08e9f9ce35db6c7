#include "webservices/TypeRegistration.h"

#include <QSet>

namespace webservices {

namespace {

using soap::ElementFlag;
using soap::ElementFlags;

// Inside a module a type is named after its XML name, numbered where the name is already taken.
class InternalNames
{
public:
    explicit InternalNames(qsizetype expected) { m_taken.reserve(expected); }

    QString claim(const QString &xmlName)
    {
        if (!m_taken.contains(Word{xmlName})) {
            m_taken.insert(Word{xmlName});
            return xmlName;
        }
        QString name;
        for (int n = 2;; ++n) {
            name = xmlName + QString::number(n);
            if (!m_taken.contains(Word{name}))
                break;
        }
        m_numbered.push_back(name); // keeps the viewed text alive
        m_taken.insert(Word{m_numbered.back()});
        return name;
    }

private:
    QSet<Word> m_taken; // views of pooled names or of m_numbered
    std::vector<QString> m_numbered;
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

soap::MemberInfo memberInfo(const TypeDecl &owner, const MemberDecl &decl, const TypeResolver &resolver)
{
    soap::MemberInfo member;
    member.name = decl.name;
    member.type = resolver.ref(decl.type, owner.nsKey);
    const TypeDecl *target = resolver.declaration(decl.type, owner.nsKey);
    member.flags = defaultFlags(owner.rule, member.type, target) | decl.flags;
    if (target && target->kind == DeclKind::Array && decl.item != u"-") {
        member.hasItemName = true;
        member.itemName = decl.item.isEmpty() ? resolver.intern(QStringView(target->name).mid(int(qstrlen("ArrayOf"))))
                                              : resolver.intern(decl.item);
    }
    return member;
}

ResolvedType resolve(const TypeDecl &decl, const TypeResolver &resolver)
{
    ResolvedType resolved;
    soap::TypeEntry &entry = resolved.body;
    entry.nameSpace = resolver.uri(decl.nsKey);
    entry.xmlName = decl.name;
    switch (decl.kind) {
    case DeclKind::Class:
        entry.kind = soap::TypeKind::Class;
        entry.members.reserve(decl.members.size());
        for (const MemberDecl &member : decl.members)
            entry.members.append(memberInfo(decl, member, resolver));
        // The registry's index of a large class, made once and shared by its every registration.
        if (entry.members.size() > 16) {
            entry.memberIndexes.reserve(entry.members.size());
            for (qsizetype i = 0; i < entry.members.size(); ++i)
                entry.memberIndexes.insert(entry.members[i].name, int(i));
        }
        for (const soap::MemberInfo &member : std::as_const(entry.members))
            if (member.hasItemName)
                resolved.itemNames.append({member.name, QStringLiteral("[ArrayItemName=\"%1\"]").arg(member.itemName)});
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
    return resolved;
}

void registerExternalNames(const QString &module, const QString &holder, const ResolvedType &resolved)
{
    for (const auto &[member, externalName] : resolved.itemNames)
        soap::RemotableTypeRegistry::instance().addExternalPropertyName({module, holder, member, externalName});
}

} // namespace

void registerTypes(
    const QString &module, const std::vector<TypeUse> &types, const TypeResolver &resolver, ResolvedTypes &cache)
{
    // Holders name themselves first, then enumerations, then element classes: an enumeration that
    // shares its name with a class of the module takes the number 2.
    InternalNames names(qsizetype(types.size()) * 2);
    std::vector<QString> holderNames(types.size()), secondNames(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].decl->kind != DeclKind::Enumeration)
            holderNames[i] = names.claim(types[i].decl->name);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].decl->kind == DeclKind::Enumeration)
            holderNames[i] = names.claim(types[i].decl->name);
    for (size_t i = 0; i < types.size(); ++i) {
        const TypeDecl &decl = *types[i].decl;
        if (decl.kind == DeclKind::Class && (types[i].element || decl.twice))
            secondNames[i] = names.claim(decl.name);
    }

    // A module without declarations of its own resolves shared ones as every such module does.
    const bool shareable = resolver.sharedOnly();
    auto &registry = soap::RemotableTypeRegistry::instance();
    for (size_t i = 0; i < types.size(); ++i) {
        const TypeDecl &decl = *types[i].decl;
        ResolvedType local;
        const ResolvedType *resolved = nullptr;
        if (shareable) {
            auto it = cache.find(&decl);
            if (it == cache.end())
                it = cache.insert(&decl, resolve(decl, resolver));
            resolved = &*it;
        } else {
            local = resolve(decl, resolver);
            resolved = &local;
        }
        soap::TypeEntry holder = resolved->body;
        holder.module = module;
        holder.internalName = holderNames[i];
        holder.element = decl.kind != DeclKind::Class && types[i].element;
        if (secondNames[i].isEmpty()) {
            registry.add(std::move(holder));
            registerExternalNames(module, holderNames[i], *resolved);
            continue;
        }
        soap::TypeEntry second = holder;
        registry.add(std::move(holder));
        registerExternalNames(module, holderNames[i], *resolved);
        second.internalName = secondNames[i];
        second.element = types[i].element;
        registry.add(std::move(second));
        if (decl.twice)
            registerExternalNames(module, holderNames[i], *resolved);
    }
}

} // namespace webservices
