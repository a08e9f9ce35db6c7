#include "platform/soap/WsdlWriter.h"

#include "platform/soap/OperationElements.h"
#include "platform/soap/SchemaWriter.h"
#include "platform/soap/XmlNames.h"

#include <QSet>
#include <QXmlStreamWriter>

namespace soap {

namespace {

struct Document
{
    const InterfaceEntry &interface;
    QList<OperationElements> operations;
    Encoding encoding;
    QStringList namespaces; // of the schemas, the target namespace first
    QHash<QString, QString> prefixes;
    QHash<QString, QList<const TypeEntry *>> types; // by namespace, one entry per XML name
    QHash<QString, QList<ElementInfo>> globals;     // parameters qualified outside the target namespace
    QSet<QString> seen;                             // namespace + XML name of the types written
    QList<TypeRef> unknown;                         // referenced, registered by no module
};

QString keyOf(const QString &nameSpace, const QString &xmlName)
{
    return nameSpace + QLatin1Char('\n') + xmlName;
}

void noteNamespace(Document &doc, const QString &nameSpace);

// A type and, through members and items, every type it reaches: the module's own registration may
// name types that another module (or none) registered.
void noteType(Document &doc, const TypeRef &ref)
{
    if (!ref.isNamed() || ref.isNone() || doc.seen.contains(keyOf(ref.nameSpace, ref.xmlName)))
        return;
    doc.seen.insert(keyOf(ref.nameSpace, ref.xmlName));
    noteNamespace(doc, ref.nameSpace);
    const TypeEntry *type = RemotableTypeRegistry::instance().find(ref);
    if (!type) {
        doc.unknown.append(ref);
        return;
    }
    doc.types[type->nameSpace].append(type);
    for (const MemberInfo &member : type->members)
        noteType(doc, member.type);
    noteType(doc, type->itemType);
}

void noteNamespace(Document &doc, const QString &nameSpace)
{
    if (nameSpace.isEmpty() || doc.namespaces.contains(nameSpace))
        return;
    doc.prefixes.insert(
        nameSpace, doc.namespaces.isEmpty() ? QStringLiteral("tns") : QStringLiteral("s%1").arg(doc.namespaces.size()));
    doc.namespaces.append(nameSpace);
}

void noteGlobal(Document &doc, const ElementInfo &element)
{
    if (element.nameSpace.isEmpty() || element.nameSpace == doc.interface.nameSpace)
        return;
    noteNamespace(doc, element.nameSpace);
    QList<ElementInfo> &list = doc.globals[element.nameSpace];
    for (const ElementInfo &known : list)
        if (known.name == element.name)
            return; // the same parameter name in several operations: declared once
    list.append(element);
}

Document documentOf(const InterfaceEntry &interface)
{
    Document doc{interface, {}, interface.isDocument() ? Encoding::Literal : Encoding::Encoded, {}, {}, {}, {}, {}, {}};
    noteNamespace(doc, interface.nameSpace);
    for (const TypeEntry *type : RemotableTypeRegistry::instance().typesOf(interface.module))
        noteType(doc, {Builtin::Named, type->nameSpace, type->xmlName});
    for (const Operation &operation : interface.operations) {
        doc.operations.append(OperationElements::of(interface, operation.name));
        for (const ElementInfo &parameter : doc.operations.last().parameters) {
            noteGlobal(doc, parameter);
            noteType(doc, parameter.type);
        }
        noteGlobal(doc, doc.operations.last().response);
        noteType(doc, operation.result);
    }
    noteNamespace(doc, xmlns::schema());
    doc.prefixes[xmlns::schema()] = QStringLiteral("xsd");
    return doc;
}

void writeWrapper(QXmlStreamWriter &xml, SchemaWriter &schema, const Document &doc, const QString &name,
    const QList<ElementInfo> &children, const QList<bool> &optional)
{
    xml.writeStartElement(xmlns::schema(), QStringLiteral("element"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeStartElement(xmlns::schema(), QStringLiteral("complexType"));
    xml.writeStartElement(xmlns::schema(), QStringLiteral("sequence"));
    for (qsizetype i = 0; i < children.size(); ++i)
        schema.writeLocalElement(children[i], doc.interface.nameSpace, optional[i]);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeTypes(QXmlStreamWriter &xml, const Document &doc)
{
    SchemaWriter schema(xml, doc.prefixes, doc.encoding);
    xml.writeStartElement(xmlns::wsdl(), QStringLiteral("types"));
    for (const QString &nameSpace : doc.namespaces) {
        if (nameSpace == xmlns::schema())
            continue;
        std::function<void()> wrappers;
        if (nameSpace == doc.interface.nameSpace && doc.encoding == Encoding::Literal)
            wrappers = [&] {
                for (const OperationElements &op : doc.operations) {
                    QList<ElementInfo> request, response;
                    QList<bool> requestOptional, responseOptional;
                    if (!op.operation->result.isNone()) {
                        response.append(op.response);
                        responseOptional.append(true);
                    }
                    for (qsizetype i = 0; i < op.parameters.size(); ++i) {
                        if (op.sent(i)) {
                            request.append(op.parameters[i]);
                            requestOptional.append(op.mayBeAbsent(i));
                        }
                        if (op.returned(i)) {
                            response.append(op.parameters[i]);
                            responseOptional.append(op.mayBeAbsent(i));
                        }
                    }
                    writeWrapper(xml, schema, doc, op.operation->name, request, requestOptional);
                    writeWrapper(
                        xml, schema, doc, op.operation->name + QStringLiteral("Response"), response, responseOptional);
                }
            };
        QStringList unknown;
        for (const TypeRef &ref : doc.unknown)
            if (ref.nameSpace == nameSpace)
                unknown.append(ref.xmlName);
        schema.writeSchema(nameSpace, doc.types.value(nameSpace), doc.globals.value(nameSpace), [&] {
            for (const QString &name : unknown)
                schema.writeOpenType(name);
            if (wrappers)
                wrappers();
        });
    }
    xml.writeEndElement();
}

void writeMessages(QXmlStreamWriter &xml, const Document &doc)
{
    SchemaWriter schema(xml, doc.prefixes, doc.encoding);
    const QString tns = doc.prefixes.value(doc.interface.nameSpace);
    for (const OperationElements &op : doc.operations) {
        for (const bool input : {true, false}) {
            const QString wrapper = op.operation->name + (input ? QString() : QStringLiteral("Response"));
            xml.writeStartElement(xmlns::wsdl(), QStringLiteral("message"));
            xml.writeAttribute(
                QStringLiteral("name"), wrapper + (input ? QStringLiteral("In") : QStringLiteral("Out")));
            auto part = [&](const QString &name, const QString &attribute, const QString &value) {
                xml.writeStartElement(xmlns::wsdl(), QStringLiteral("part"));
                xml.writeAttribute(QStringLiteral("name"), name);
                xml.writeAttribute(attribute, value);
                xml.writeEndElement();
            };
            if (doc.encoding == Encoding::Literal) {
                part(QStringLiteral("parameters"), QStringLiteral("element"), tns + QLatin1Char(':') + wrapper);
            } else {
                // rpc: the result comes first in the response, then the in/out and out parameters.
                if (!input && !op.operation->result.isNone())
                    part(op.response.name, QStringLiteral("type"), schema.qualifiedType(op.response.type));
                for (qsizetype i = 0; i < op.parameters.size(); ++i)
                    if (input ? op.sent(i) : op.returned(i))
                        part(
                            op.parameters[i].name, QStringLiteral("type"), schema.qualifiedType(op.parameters[i].type));
            }
            xml.writeEndElement();
        }
    }
}

void writePortTypeAndBinding(QXmlStreamWriter &xml, const Document &doc)
{
    const InterfaceEntry &interface = doc.interface;
    const QString tns = doc.prefixes.value(interface.nameSpace) + QLatin1Char(':');
    xml.writeStartElement(xmlns::wsdl(), QStringLiteral("portType"));
    xml.writeAttribute(QStringLiteral("name"), interface.name);
    for (const OperationElements &op : doc.operations) {
        xml.writeStartElement(xmlns::wsdl(), QStringLiteral("operation"));
        xml.writeAttribute(QStringLiteral("name"), op.operation->name);
        xml.writeEmptyElement(xmlns::wsdl(), QStringLiteral("input"));
        xml.writeAttribute(QStringLiteral("message"), tns + op.operation->name + QStringLiteral("In"));
        xml.writeEmptyElement(xmlns::wsdl(), QStringLiteral("output"));
        xml.writeAttribute(QStringLiteral("message"), tns + op.operation->name + QStringLiteral("ResponseOut"));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    const bool literal = doc.encoding == Encoding::Literal;
    xml.writeStartElement(xmlns::wsdl(), QStringLiteral("binding"));
    xml.writeAttribute(QStringLiteral("name"), interface.name + QStringLiteral("Binding"));
    xml.writeAttribute(QStringLiteral("type"), tns + interface.name);
    xml.writeEmptyElement(xmlns::wsdlSoap(), QStringLiteral("binding"));
    xml.writeAttribute(QStringLiteral("style"), literal ? QStringLiteral("document") : QStringLiteral("rpc"));
    xml.writeAttribute(QStringLiteral("transport"), QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
    for (const OperationElements &op : doc.operations) {
        xml.writeStartElement(xmlns::wsdl(), QStringLiteral("operation"));
        xml.writeAttribute(QStringLiteral("name"), op.operation->name);
        xml.writeEmptyElement(xmlns::wsdlSoap(), QStringLiteral("operation"));
        xml.writeAttribute(QStringLiteral("soapAction"), interface.actionFor(op.operation->name));
        for (const QString &direction : {QStringLiteral("input"), QStringLiteral("output")}) {
            xml.writeStartElement(xmlns::wsdl(), direction);
            xml.writeEmptyElement(xmlns::wsdlSoap(), QStringLiteral("body"));
            xml.writeAttribute(QStringLiteral("use"), literal ? QStringLiteral("literal") : QStringLiteral("encoded"));
            if (!literal) {
                xml.writeAttribute(QStringLiteral("encodingStyle"), xmlns::encoding());
                xml.writeAttribute(QStringLiteral("namespace"), interface.nameSpace);
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

QByteArray writeWsdl(const InterfaceEntry &interface)
{
    const Document doc = documentOf(interface);
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeNamespace(xmlns::wsdl(), QStringLiteral("wsdl"));
    xml.writeNamespace(xmlns::wsdlSoap(), QStringLiteral("soap"));
    for (const QString &nameSpace : doc.namespaces)
        xml.writeNamespace(nameSpace, doc.prefixes.value(nameSpace));
    xml.writeStartElement(xmlns::wsdl(), QStringLiteral("definitions"));
    xml.writeAttribute(QStringLiteral("name"), interface.name);
    xml.writeAttribute(QStringLiteral("targetNamespace"), interface.nameSpace);
    writeTypes(xml, doc);
    writeMessages(xml, doc);
    writePortTypeAndBinding(xml, doc);
    xml.writeStartElement(xmlns::wsdl(), QStringLiteral("service"));
    xml.writeAttribute(QStringLiteral("name"), interface.name + QStringLiteral("Service"));
    xml.writeStartElement(xmlns::wsdl(), QStringLiteral("port"));
    xml.writeAttribute(QStringLiteral("name"), interface.name + QStringLiteral("Port"));
    xml.writeAttribute(QStringLiteral("binding"),
        doc.prefixes.value(interface.nameSpace) + QLatin1Char(':') + interface.name + QStringLiteral("Binding"));
    xml.writeEmptyElement(xmlns::wsdlSoap(), QStringLiteral("address"));
    xml.writeAttribute(QStringLiteral("location"), QStringLiteral("http://endpoint.invalid/") + interface.name);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace soap
