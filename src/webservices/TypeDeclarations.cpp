#include "webservices/TypeDeclarations.h"

#include <stdexcept>

namespace webservices {

namespace {

using soap::ElementFlag;

MemberRule ruleOf(const CatalogueLine &line)
{
    const QStringView rule = option(line, u"rule");
    if (rule == u"booking")
        return MemberRule::Booking;
    if (rule == u"ravex")
        return MemberRule::Ravex;
    if (rule == u"plain")
        return MemberRule::Plain;
    return MemberRule::Freight;
}

soap::ElementFlags flagOf(QStringView word)
{
    if (word == u"nillable")
        return ElementFlag::Nillable;
    if (word == u"reference")
        return ElementFlag::Reference;
    if (word == u"optional")
        return ElementFlag::Optional;
    if (word == u"unbounded")
        return ElementFlag::Unbounded;
    if (word == u"unqualified")
        return ElementFlag::Unqualified;
    return {};
}

MemberDecl memberOf(const CatalogueLine &line, StringPool &pool)
{
    if (line.words.size() < 2)
        line.fail("member without type");
    MemberDecl member{pool.intern(line.words[0]), line.words[1], {}, {}};
    for (QStringView word : line.from(2)) {
        if (word.startsWith(u"item="))
            member.item = word.mid(5);
        else
            member.flags |= flagOf(word);
    }
    return member;
}

} // namespace

std::vector<const CatalogueLine *> TypeDeclarations::read(const Catalogue &catalogue, StringPool &pool)
{
    std::vector<const CatalogueLine *> rest;
    m_index.reserve(qsizetype(catalogue.lines().size()));
    TypeDecl *open = nullptr; // the class whose members follow
    for (const CatalogueLine &line : catalogue.lines()) {
        if (line.child && open) {
            open->members.append(memberOf(line, pool));
            continue;
        }
        open = nullptr;
        const QStringView word = line.word(0);
        DeclKind kind;
        if (word == u"class")
            kind = DeclKind::Class;
        else if (word == u"array")
            kind = DeclKind::Array;
        else if (word == u"enum")
            kind = DeclKind::Enumeration;
        else if (word == u"string")
            kind = DeclKind::String;
        else {
            rest.push_back(&line);
            continue;
        }
        const QStringView key = line.word(1);
        const qsizetype colon = key.lastIndexOf(u':');
        if (colon <= 0)
            line.fail("type without namespace key");
        TypeDecl &decl = m_decls.emplace_back();
        decl.kind = kind;
        decl.nsKey = pool.intern(key.left(colon));
        decl.name = pool.intern(key.mid(colon + 1));
        if (kind == DeclKind::Class) {
            decl.rule = ruleOf(line);
            open = &decl;
        } else if (kind == DeclKind::Array) {
            decl.itemType = line.word(2);
        } else if (kind == DeclKind::Enumeration) {
            decl.enumMembers.reserve(qsizetype(line.words.size()) - 2);
            for (QStringView member : line.from(2))
                decl.enumMembers.append(pool.intern(member));
        }
        decl.element = line.has(u"element");
        decl.twice = line.has(u"twice");
        // A later declaration of the same kind and key replaces the earlier one.
        m_index[Word{key}][size_t(kind)] = &decl;
    }
    return rest;
}

const TypeDecl *TypeDeclarations::find(DeclKind kind, QStringView key) const
{
    const auto it = m_index.constFind(Word{key});
    return it == m_index.cend() ? nullptr : (*it)[size_t(kind)];
}

const TypeDecl *TypeDeclarations::find(QStringView key) const
{
    const auto it = m_index.constFind(Word{key});
    if (it == m_index.cend())
        return nullptr;
    for (const TypeDecl *decl : *it)
        if (decl)
            return decl;
    return nullptr;
}

} // namespace webservices
