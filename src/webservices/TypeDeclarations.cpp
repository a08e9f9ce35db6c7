#include "webservices/TypeDeclarations.h"

#include <stdexcept>

namespace webservices {

namespace {

[[noreturn]] void fail(const CatalogueLine &line, const char *what)
{
    throw std::runtime_error(std::string("catalogue line ") + std::to_string(line.number) + ": " + what);
}

void splitKey(const CatalogueLine &line, const QString &word, TypeDecl &decl)
{
    const qsizetype colon = word.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        fail(line, "type without namespace key");
    decl.nsKey = word.left(colon);
    decl.name = word.mid(colon + 1);
}

MemberRule ruleOf(const CatalogueLine &line)
{
    const QString rule = option(line, u"rule", QStringLiteral("freight"));
    if (rule == QLatin1String("booking"))
        return MemberRule::Booking;
    if (rule == QLatin1String("ravex"))
        return MemberRule::Ravex;
    if (rule == QLatin1String("plain"))
        return MemberRule::Plain;
    return MemberRule::Freight;
}

MemberDecl memberOf(const CatalogueLine &line)
{
    if (line.words.size() < 2)
        fail(line, "member without type");
    MemberDecl member{line.words[0], line.words[1], {}, {}};
    for (const QString &word : line.words.mid(2)) {
        if (word.startsWith(QLatin1String("item=")))
            member.item = word.mid(5);
        else
            member.flags.append(word);
    }
    return member;
}

QString kindWord(DeclKind kind)
{
    switch (kind) {
    case DeclKind::Class:
        return QStringLiteral("class");
    case DeclKind::Array:
        return QStringLiteral("array");
    case DeclKind::Enumeration:
        return QStringLiteral("enum");
    case DeclKind::String:
        return QStringLiteral("string");
    }
    return {};
}

} // namespace

QList<CatalogueLine> TypeDeclarations::read(const QList<CatalogueLine> &lines)
{
    QList<CatalogueLine> rest;
    bool inClass = false;
    for (const CatalogueLine &line : lines) {
        if (line.child && inClass) {
            m_decls.last().members.append(memberOf(line));
            continue;
        }
        inClass = false;
        const QString &word = line.words.value(0);
        TypeDecl decl;
        if (word == QLatin1String("class")) {
            decl.kind = DeclKind::Class;
            decl.rule = ruleOf(line);
            inClass = true;
        } else if (word == QLatin1String("array")) {
            decl.kind = DeclKind::Array;
            decl.itemType = line.words.value(2);
        } else if (word == QLatin1String("enum")) {
            decl.kind = DeclKind::Enumeration;
            decl.enumMembers = line.words.mid(2);
        } else if (word == QLatin1String("string")) {
            decl.kind = DeclKind::String;
        } else {
            rest.append(line);
            continue;
        }
        splitKey(line, line.words.value(1), decl);
        decl.element = line.words.contains(QLatin1String("element"));
        decl.twice = line.words.contains(QLatin1String("twice"));
        m_index.insert(kindWord(decl.kind) + QLatin1Char(' ') + decl.key(), m_decls.size());
        m_decls.append(std::move(decl));
    }
    return rest;
}

const TypeDecl *TypeDeclarations::find(DeclKind kind, const QString &key) const
{
    const auto it = m_index.constFind(kindWord(kind) + QLatin1Char(' ') + key);
    return it == m_index.cend() ? nullptr : &m_decls[*it];
}

const TypeDecl *TypeDeclarations::find(const QString &key) const
{
    for (DeclKind kind : {DeclKind::Class, DeclKind::Array, DeclKind::Enumeration, DeclKind::String})
        if (const TypeDecl *decl = find(kind, key))
            return decl;
    return nullptr;
}

} // namespace webservices
