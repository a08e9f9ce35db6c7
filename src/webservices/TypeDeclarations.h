#pragma once

#include "platform/soap/ElementFlags.h"
#include "webservices/CatalogueText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <vector>

namespace webservices {

enum class DeclKind { Class, Array, Enumeration, String };

// How a class's members get their element flags when the line does not say.
enum class MemberRule { Freight, Booking, Ravex, Plain };

// Views are into the catalogue text, which outlives the declarations; names are pooled.
struct MemberDecl
{
    QString name;
    QStringView type;         // "string", "key:Name" or "Name" (in the class's namespace)
    soap::ElementFlags flags; // extra words: nillable, reference, optional, unbounded, unqualified
    QStringView item;         // item=..., "-" for none, null for the default
};

// One type as a catalogue file declares it, before registration.
struct TypeDecl
{
    DeclKind kind = DeclKind::Class;
    QString nsKey;
    QString name;
    MemberRule rule = MemberRule::Freight;
    bool element = false; // also registered as an element class (or element array)
    bool twice = false;   // declared twice in its module (two holders)
    QList<MemberDecl> members;
    QStringView itemType; // arrays
    QStringList enumMembers;
};

// Reads the class/array/enum/string blocks of catalogue lines; other lines are left to the caller.
class TypeDeclarations
{
public:
    // Takes the type lines of `lines` (and their children); returns the lines it did not take. The
    // catalogue must outlive this object.
    std::vector<const CatalogueLine *> read(const Catalogue &lines, StringPool &pool);

    const std::deque<TypeDecl> &all() const { return m_decls; }
    bool isEmpty() const { return m_decls.empty(); }
    // By kind and key ("WebService.Carga:Protocolos"); null when absent.
    const TypeDecl *find(DeclKind kind, QStringView key) const;
    // Any kind; classes first.
    const TypeDecl *find(QStringView key) const;

private:
    std::deque<TypeDecl> m_decls;                         // stable addresses
    QHash<Word, std::array<const TypeDecl *, 4>> m_index; // key -> declaration by kind
};

} // namespace webservices
