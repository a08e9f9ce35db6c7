#include "platform/soap/EnvelopeWriter.h"

#include "platform/soap/ValueWriter.h"
#include "platform/soap/XmlNames.h"

#include <QStringEncoder>
#include <QXmlStreamWriter>
#include <stdexcept>

namespace soap {

namespace {

// Every namespace the arguments' elements use, so that each is declared once on the envelope.
void collectNamespaces(const ElementInfo &element, const Value &value, Encoding encoding, QStringList &found)
{
    auto note = [&found](const QString &nameSpace) {
        if (!nameSpace.isEmpty() && !found.contains(nameSpace))
            found.append(nameSpace);
    };
    note(element.nameSpace);
    if (encoding == Encoding::Encoded && element.type.isNamed())
        note(element.type.nameSpace);
    if (const Remotable *object = value.object()) {
        for (int i = 0; i < object->memberCount(); ++i)
            if (object->specifiedAt(i))
                collectNamespaces(
                    memberElement(object->type(), object->type().members[i], encoding), object->at(i), encoding, found);
    } else if (const RemotableArray *array = value.array()) {
        if (encoding == Encoding::Encoded && array->itemType().isNamed())
            note(array->itemType().nameSpace);
        const TypeEntry *arrayType = RemotableTypeRegistry::instance().find(element.type);
        const ElementInfo item = itemElement(arrayType, array->itemType(), element.itemName, encoding);
        for (qsizetype i = 0; i < array->length(); ++i)
            collectNamespaces(item, (*array)[i], encoding, found);
    }
}

QByteArray encoded(const QString &text, const QString &encoding)
{
    QStringEncoder encoder(encoding.toLatin1().constData());
    if (!encoder.isValid())
        throw std::invalid_argument("unknown message encoding " + encoding.toStdString());
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        throw std::invalid_argument("request text is not representable in " + encoding.toStdString());
    return bytes;
}

// One envelope: a wrapper element in the interface's namespace holding the given elements.
QByteArray envelopeOf(const OperationElements &elements, const QString &wrapper, const QList<ElementInfo> &children,
    const QList<const Value *> &values)
{
    const InterfaceEntry &interface = *elements.interface;
    const bool rpc = elements.encoding == Encoding::Encoded;
    QStringList namespaces{interface.nameSpace};
    for (qsizetype i = 0; i < children.size(); ++i)
        collectNamespaces(children[i], *values[i], elements.encoding, namespaces);

    QString text;
    QXmlStreamWriter xml(&text);
    ValueWriter writer(xml, elements.encoding);
    xml.writeNamespace(xmlns::envelope(), QStringLiteral("soap"));
    xml.writeNamespace(xmlns::schemaInstance(), QStringLiteral("xsi"));
    xml.writeNamespace(xmlns::schema(), QStringLiteral("xsd"));
    writer.knowPrefix(xmlns::schema(), QStringLiteral("xsd"));
    if (rpc) {
        xml.writeNamespace(xmlns::encoding(), QStringLiteral("SOAP-ENC"));
        writer.knowPrefix(xmlns::encoding(), QStringLiteral("SOAP-ENC"));
    }
    for (qsizetype i = 0; i < namespaces.size(); ++i) {
        const QString prefix = i == 0 ? QStringLiteral("tns") : QStringLiteral("ns%1").arg(i);
        xml.writeNamespace(namespaces[i], prefix);
        writer.knowPrefix(namespaces[i], prefix);
    }
    xml.writeStartElement(xmlns::envelope(), QStringLiteral("Envelope"));
    xml.writeStartElement(xmlns::envelope(), QStringLiteral("Body"));
    xml.writeStartElement(interface.nameSpace, wrapper);
    if (rpc)
        xml.writeAttribute(xmlns::envelope(), QStringLiteral("encodingStyle"), xmlns::encoding());
    for (qsizetype i = 0; i < children.size(); ++i)
        writer.writeElement(children[i], *values[i]);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();

    const QString encoding = interface.encoding.isEmpty() ? QStringLiteral("utf-8") : interface.encoding;
    return encoded(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(encoding) + text, encoding);
}

} // namespace

Request buildRequest(const InterfaceEntry &interface, QStringView operation, const std::vector<Value> &arguments)
{
    const OperationElements elements = OperationElements::of(interface, operation);
    static const Value nil;
    QList<ElementInfo> children;
    QList<const Value *> values;
    for (qsizetype i = 0; i < elements.parameters.size(); ++i)
        if (elements.sent(i)) {
            children.append(elements.parameters[i]);
            values.append(size_t(i) < arguments.size() ? &arguments[size_t(i)] : &nil);
        }
    const QString encoding = interface.encoding.isEmpty() ? QStringLiteral("utf-8") : interface.encoding;
    return {interface.actionFor(operation), QStringLiteral("text/xml; charset=%1").arg(encoding),
        envelopeOf(elements, elements.operation->name, children, values)};
}

QByteArray buildResponse(
    const InterfaceEntry &interface, QStringView operation, const Value &result, const std::vector<Value> &parameters)
{
    const OperationElements elements = OperationElements::of(interface, operation);
    static const Value nil;
    QList<ElementInfo> children;
    QList<const Value *> values;
    if (!elements.operation->result.isNone()) {
        children.append(elements.response);
        values.append(&result);
    }
    for (qsizetype i = 0; i < elements.parameters.size(); ++i)
        if (elements.returned(i)) {
            children.append(elements.parameters[i]);
            values.append(size_t(i) < parameters.size() ? &parameters[size_t(i)] : &nil);
        }
    return envelopeOf(elements, elements.operation->name + QStringLiteral("Response"), children, values);
}

} // namespace soap
