#pragma once

#include "webservices/CatalogueText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace webservices {

enum class DeclKind { Class, Array, Enumeration, String };

// How a class's members get their element flags when the line does not say.
enum class MemberRule { Freight, Booking, Ravex, Plain };

struct MemberDecl
{
    QString name;
    QString type;      // "string", "key:Name" or "Name" (in the class's namespace)
    QStringList flags; // extra words: nillable, reference, optional, unbounded, unqualified
    QString item;      // item=..., "-" for none, empty for the default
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
    QString itemType; // arrays
    QStringList enumMembers;

    QString key() const { return nsKey + QLatin1Char(':') + name; }
};

// Reads the class/array/enum/string blocks of catalogue lines; other lines are left to the caller.
class TypeDeclarations
{
public:
    // Takes the type lines of `lines` (and their children); returns the lines it did not take.
    QList<CatalogueLine> read(const QList<CatalogueLine> &lines);

    const QList<TypeDecl> &all() const { return m_decls; }
    // By kind word and key ("class", "WebService.Carga:Protocolos"); null when absent.
    const TypeDecl *find(DeclKind kind, const QString &key) const;
    // Any kind; classes first.
    const TypeDecl *find(const QString &key) const;

private:
    QList<TypeDecl> m_decls;
    QHash<QString, qsizetype> m_index; // kind-qualified key -> position
};

} // namespace webservices
