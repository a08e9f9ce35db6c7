#pragma once

#include "platform/soap/ElementInfo.h"

#include <QHash>
#include <QXmlStreamWriter>
#include <functional>

namespace soap {

// Writes the XML schema of registered types, one xsd:schema per namespace, as WSDL types.
class SchemaWriter
{
public:
    // `prefixes` maps every namespace the document uses to the prefix declared on its root.
    SchemaWriter(QXmlStreamWriter &xml, const QHash<QString, QString> &prefixes, Encoding encoding)
        : m_xml(xml), m_prefixes(prefixes), m_encoding(encoding)
    { }

    // The schema of one namespace: its types, then `elements` (global elements, name -> type), then
    // `extra` written by the caller (the wrapper elements of document operations).
    void writeSchema(const QString &nameSpace, const QList<const TypeEntry *> &types,
        const QList<ElementInfo> &elements, const std::function<void()> &extra);
    // A local xsd:element for a member or parameter of the schema of `schemaNamespace`.
    void writeLocalElement(const ElementInfo &element, const QString &schemaNamespace, bool optional);
    QString qualifiedType(const TypeRef &type) const;
    // A type referenced but registered by no module: any content is accepted.
    void writeOpenType(const QString &name);

private:
    void writeType(const TypeEntry &type);

    QXmlStreamWriter &m_xml;
    const QHash<QString, QString> &m_prefixes;
    Encoding m_encoding;
};

} // namespace soap
