#include "platform/soap/SchemaWriter.h"

#include "platform/soap/XmlNames.h"

namespace soap {

namespace {

QString schemaBuiltin(Builtin builtin)
{
    switch (builtin) {
    case Builtin::Xml:
    case Builtin::Variant:
        return QStringLiteral("anyType");
    case Builtin::Stream:
        return QStringLiteral("base64Binary");
    default:
        return builtinXmlName(builtin);
    }
}

} // namespace

QString SchemaWriter::qualifiedType(const TypeRef &type) const
{
    if (!type.isNamed())
        return m_prefixes.value(xmlns::schema()) + QLatin1Char(':') + schemaBuiltin(type.builtin);
    return m_prefixes.value(type.nameSpace) + QLatin1Char(':') + type.xmlName;
}

void SchemaWriter::writeLocalElement(const ElementInfo &element, const QString &schemaNamespace, bool optional)
{
    m_xml.writeStartElement(xmlns::schema(), QStringLiteral("element"));
    if (!element.nameSpace.isEmpty() && element.nameSpace != schemaNamespace) {
        // Qualified in another namespace: a reference to that schema's global element.
        m_xml.writeAttribute(
            QStringLiteral("ref"), m_prefixes.value(element.nameSpace) + QLatin1Char(':') + element.name);
    } else {
        m_xml.writeAttribute(QStringLiteral("name"), element.name);
        if (element.nameSpace.isEmpty())
            m_xml.writeAttribute(QStringLiteral("form"), QStringLiteral("unqualified"));
        const TypeEntry *array = element.flags.testFlag(ElementFlag::Unbounded) && element.type.isNamed()
            ? RemotableTypeRegistry::instance().find(element.type)
            : nullptr;
        const bool inlineItems = array && array->kind == TypeKind::Array;
        m_xml.writeAttribute(QStringLiteral("type"), qualifiedType(inlineItems ? array->itemType : element.type));
        if (element.flags.testFlag(ElementFlag::Nillable))
            m_xml.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        if (inlineItems)
            m_xml.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
    }
    if (optional)
        m_xml.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    m_xml.writeEndElement();
}

void SchemaWriter::writeSchema(const QString &nameSpace, const QList<const TypeEntry *> &types,
    const QList<ElementInfo> &elements, const std::function<void()> &extra)
{
    m_xml.writeStartElement(xmlns::schema(), QStringLiteral("schema"));
    m_xml.writeAttribute(QStringLiteral("targetNamespace"), nameSpace);
    m_xml.writeAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
    for (auto it = m_prefixes.cbegin(); it != m_prefixes.cend(); ++it)
        if (it.key() != nameSpace && it.value().startsWith(QLatin1Char('s'))) {
            m_xml.writeStartElement(xmlns::schema(), QStringLiteral("import"));
            m_xml.writeAttribute(QStringLiteral("namespace"), it.key());
            m_xml.writeEndElement();
        }
    for (const TypeEntry *type : types)
        writeType(*type);
    for (const ElementInfo &element : elements) {
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("element"));
        m_xml.writeAttribute(QStringLiteral("name"), element.name);
        m_xml.writeAttribute(QStringLiteral("type"), qualifiedType(element.type));
        if (element.flags.testFlag(ElementFlag::Nillable))
            m_xml.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        m_xml.writeEndElement();
    }
    if (extra)
        extra();
    m_xml.writeEndElement();
}

void SchemaWriter::writeOpenType(const QString &name)
{
    m_xml.writeStartElement(xmlns::schema(), QStringLiteral("complexType"));
    m_xml.writeAttribute(QStringLiteral("name"), name);
    m_xml.writeStartElement(xmlns::schema(), QStringLiteral("sequence"));
    m_xml.writeStartElement(xmlns::schema(), QStringLiteral("any"));
    m_xml.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
    m_xml.writeAttribute(QStringLiteral("processContents"), QStringLiteral("lax"));
    m_xml.writeEndElement();
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}

void SchemaWriter::writeType(const TypeEntry &type)
{
    switch (type.kind) {
    case TypeKind::Class:
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("complexType"));
        m_xml.writeAttribute(QStringLiteral("name"), type.xmlName);
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("sequence"));
        for (const MemberInfo &member : type.members)
            writeLocalElement(memberElement(type, member, m_encoding), type.nameSpace, member.optional());
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        break;
    case TypeKind::Array: {
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("complexType"));
        m_xml.writeAttribute(QStringLiteral("name"), type.xmlName);
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("sequence"));
        const ElementInfo item = itemElement(&type, type.itemType, {}, m_encoding);
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("element"));
        m_xml.writeAttribute(QStringLiteral("name"), item.name);
        m_xml.writeAttribute(QStringLiteral("type"), qualifiedType(type.itemType));
        m_xml.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        m_xml.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        break;
    }
    case TypeKind::Enumeration:
    case TypeKind::String:
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("simpleType"));
        m_xml.writeAttribute(QStringLiteral("name"), type.xmlName);
        m_xml.writeStartElement(xmlns::schema(), QStringLiteral("restriction"));
        m_xml.writeAttribute(QStringLiteral("base"), m_prefixes.value(xmlns::schema()) + QStringLiteral(":string"));
        for (const QString &member : type.enumMembers) {
            m_xml.writeStartElement(xmlns::schema(), QStringLiteral("enumeration"));
            m_xml.writeAttribute(QStringLiteral("value"), member);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        break;
    }
}

} // namespace soap
