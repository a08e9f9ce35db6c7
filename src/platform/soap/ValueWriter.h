#pragma once

#include "platform/soap/ElementInfo.h"
#include "platform/soap/Remotable.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {

// Writes values as XML elements by the registered element conventions.
class ValueWriter
{
public:
    ValueWriter(QXmlStreamWriter &xml, Encoding encoding) : m_xml(xml), m_encoding(encoding) { }

    void writeElement(const ElementInfo &element, const Value &value);
    // The members of an object, as children of the current element.
    void writeMembers(const Remotable &object);
    // A namespace declared with this prefix on an enclosing element: used for xsi:type values.
    void knowPrefix(const QString &nameSpace, const QString &prefix) { m_prefixes.insert(nameSpace, prefix); }

private:
    void writeArrayItems(const ElementInfo &element, const RemotableArray &array, const TypeEntry *arrayType);
    void writeScalar(const ElementInfo &element, const Value &value, const TypeEntry *named);
    void writeTypeAttribute(const TypeRef &type);
    void writeMarkup(const QString &markup);

    QXmlStreamWriter &m_xml;
    Encoding m_encoding;
    QHash<QString, QString> m_prefixes;
};

// The position of the first character XML 1.0 cannot carry (control characters but tab, line feed and
// carriage return; U+FFFE, U+FFFF; a lone surrogate), -1 when there is none.
qsizetype firstCharacterXmlCannotCarry(QStringView text);

// The lexical form of a scalar value (text, number, boolean, decimal, date-time, enumeration member).
QString lexicalForm(const Value &value, const TypeRef &type, const TypeEntry *named);

} // namespace soap
