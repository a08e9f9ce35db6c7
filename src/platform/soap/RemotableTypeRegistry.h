#pragma once

#include "platform/soap/ElementFlags.h"
#include "platform/soap/TypeRef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace soap {

enum class TypeKind { Class, Array, Enumeration, String };

// One published member of a class, in element order.
struct MemberInfo
{
    QString name;
    TypeRef type;
    ElementFlags flags;
    // Item element name of an array member; empty with hasItemName false means the runtime's default.
    QString itemName;
    bool hasItemName = false;

    bool optional() const { return flags.testFlag(ElementFlag::Optional); }
};

struct TypeEntry
{
    TypeKind kind = TypeKind::Class;
    QString module;
    QString nameSpace;
    QString internalName;
    QString xmlName;
    bool scalar = false;
    bool element = false;              // an element class (or element array) standing beside its holder
    QList<MemberInfo> members;         // classes
    TypeRef itemType;                  // arrays
    QStringList enumMembers;           // enumerations, in ordinal order
    QHash<QString, int> memberIndexes; // of large classes, filled at registration

    // The position of a member, -1 when the class has none of that name.
    int memberIndex(QStringView name) const;
    // The position of an enumeration member, -1 when unknown.
    int enumOrdinal(QStringView name) const { return int(enumMembers.indexOf(name)); }
};

// External property name of a class member (the array item name), registered after its class.
struct ExternalPropertyName
{
    QString module;
    QString internalName; // of the class
    QString property;
    QString externalName; // e.g. [ArrayItemName="Table1"]
};

// The process-wide registry of remotable types. Filled at library load, read-only afterwards.
class RemotableTypeRegistry
{
public:
    static RemotableTypeRegistry &instance();

    // Adds a type; refused (std::logic_error) after seal().
    const TypeEntry &add(TypeEntry entry);
    void addExternalPropertyName(ExternalPropertyName name);

    // The first type registered under (namespace, XML name): the holder where an element class exists.
    const TypeEntry *find(QStringView nameSpace, QStringView xmlName) const;
    const TypeEntry *find(const TypeRef &ref) const { return find(ref.nameSpace, ref.xmlName); }
    QList<const TypeEntry *> typesOf(QStringView module) const;
    QList<const TypeEntry *> types() const;
    QList<ExternalPropertyName> externalPropertyNamesOf(QStringView module) const;

    void seal() { m_sealed = true; }
    bool sealed() const { return m_sealed; }
    void clear();

private:
    void checkOpen() const;

    // (namespace, XML name), viewing the strings of a registered entry.
    struct QualifiedName
    {
        QStringView nameSpace;
        QStringView xmlName;
        friend bool operator==(const QualifiedName &, const QualifiedName &) = default;
        // The XML name alone: few names repeat across namespaces, and namespace URIs are long.
        friend size_t qHash(const QualifiedName &name, size_t seed = 0) noexcept
        {
            size_t hash = size_t(14695981039346656037ull) ^ seed;
            for (QChar c : name.xmlName)
                hash = (hash ^ c.unicode()) * size_t(1099511628211ull);
            return hash;
        }
    };

    std::deque<TypeEntry> m_types; // stable addresses, allocated in blocks
    QHash<QualifiedName, const TypeEntry *> m_byQName;
    QList<ExternalPropertyName> m_externalNames;
    bool m_sealed = false;
};

} // namespace soap
