#include "platform/soap/EnvelopeReader.h"

#include "platform/soap/MarkupBounds.h"
#include "platform/soap/XmlNames.h"

namespace soap {

namespace {

Fault readFault(ValueReader &reader, QXmlStreamReader &xml, int depth)
{
    reader.enterScope();
    Fault fault;
    QStringList seen;
    while (reader.nextChild(depth)) {
        const QString name = xml.name().toString();
        const bool known = name == QLatin1String("detail") || name == QLatin1String("faultcode")
            || name == QLatin1String("faultstring") || name == QLatin1String("faultactor");
        // Two of them would leave the caller reading one, or both run together.
        if (known && seen.contains(name))
            reader.fail(QStringLiteral("fault with two %1 elements").arg(name));
        if (known)
            seen.append(name);
        if (name == QLatin1String("detail")) {
            const qsizetype mark = reader.enterScope();
            fault.detail = reader.readInnerXml(depth + 1).trimmed();
            reader.leaveScope(mark);
            continue;
        }
        QString *field = name == QLatin1String("faultcode") ? &fault.code
            : name == QLatin1String("faultstring")          ? &fault.string
            : name == QLatin1String("faultactor")           ? &fault.actor
                                                            : nullptr;
        if (!field) {
            reader.skipElement(depth + 1);
            continue;
        }
        // Text fields: markup inside them is walked within the depth bound and dropped.
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::Characters)
                field->append(xml.text());
            else if (token == QXmlStreamReader::StartElement)
                reader.skipElement(depth + 2);
            else if (token == QXmlStreamReader::EndElement)
                break;
            else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference
                || token == QXmlStreamReader::Invalid)
                reader.fail(QStringLiteral("malformed fault: %1").arg(xml.errorString()));
        }
        *field = field->trimmed();
    }
    if (fault.code.isEmpty() && fault.string.isEmpty())
        reader.fail(QStringLiteral("fault without faultcode and faultstring"));
    return fault;
}

bool isEnvelopeElement(const QXmlStreamReader &xml, QLatin1String name)
{
    return xml.name() == name && xml.namespaceUri() == xmlns::envelope();
}

void expect(ValueReader &reader, QXmlStreamReader &xml, QLatin1String name)
{
    if (xml.name() != name || xml.namespaceUri() != xmlns::envelope())
        reader.fail(QStringLiteral("expected soap:%1, found \"%2\"").arg(name, xml.name()));
}

// Walks to the first element inside soap:Body; the reader is then on it, at depth 2.
void enterBody(ValueReader &reader, QXmlStreamReader &xml, const QByteArray &envelope)
{
    const qsizetype size = envelope.size();
    if (size > kMaxEnvelopeBytes)
        throw EnvelopeError("envelope of " + std::to_string(size) + " bytes refused (more than "
            + std::to_string(kMaxEnvelopeBytes) + ")");
    // Counted in the raw text first: the XML reader's own cost grows faster than the markup.
    checkMarkupBounds(envelope);
    // The prolog: a document type declaration is refused by nextChild.
    if (!reader.nextChild(-1))
        reader.fail(QStringLiteral("empty envelope"));
    expect(reader, xml, QLatin1String("Envelope"));
    reader.enterScope();
    bool body = false;
    while (!body && reader.nextChild(0)) {
        if (xml.name() == QLatin1String("Body") && xml.namespaceUri() == xmlns::envelope()) {
            reader.enterScope();
            body = true;
        } else {
            reader.skipElement(1); // the header: nothing of it is understood
        }
    }
    if (!body)
        reader.fail(QStringLiteral("envelope without soap:Body"));
    if (!reader.nextChild(1))
        reader.fail(QStringLiteral("empty soap:Body"));
}

void expectWrapper(ValueReader &reader, QXmlStreamReader &xml, const QString &wrapper, const QString &nameSpace)
{
    if (xml.name() != wrapper)
        reader.fail(QStringLiteral("expected \"%1\", found \"%2\"").arg(wrapper, xml.name()));
    if (xml.namespaceUri() != nameSpace)
        reader.fail(QStringLiteral("\"%1\" in namespace \"%2\", expected \"%3\"")
                        .arg(wrapper, xml.namespaceUri().left(200), nameSpace));
}

// After the first entry of the Body (the reader on its end element), the rest of the document: further
// entries are skipped unless they are a Fault or the same message again, a second Body is refused,
// and nothing but comments and processing instructions may follow the envelope. A document cut
// anywhere is malformed.
void readToEnd(ValueReader &reader, QXmlStreamReader &xml, const QString &wrapper)
{
    while (reader.nextChild(1)) {
        if (isEnvelopeElement(xml, QLatin1String("Fault")))
            reader.fail(QStringLiteral("soap:Fault after the first entry of soap:Body"));
        if (xml.name() == wrapper)
            reader.fail(QStringLiteral("a second \"%1\" in soap:Body").arg(wrapper));
        reader.skipElement(2);
    }
    while (reader.nextChild(0)) {
        if (isEnvelopeElement(xml, QLatin1String("Body")) || isEnvelopeElement(xml, QLatin1String("Header")))
            reader.fail(QStringLiteral("soap:%1 after soap:Body").arg(xml.name()));
        reader.skipElement(1);
    }
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            reader.fail(QStringLiteral("an element after the envelope"));
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            reader.fail(QStringLiteral("document type declarations and entities are refused"));
        default:
            break;
        }
    }
    if (xml.hasError())
        reader.fail(QStringLiteral("malformed response: %1").arg(xml.errorString()));
}

} // namespace

Response readResponse(const InterfaceEntry &interface, QStringView operation, const QByteArray &envelope)
{
    const OperationElements elements = OperationElements::of(interface, operation);
    QXmlStreamReader xml(envelope);
    ValueReader reader(xml, elements.encoding);
    enterBody(reader, xml, envelope);

    Response response;
    const QString wrapper = elements.operation->name + QStringLiteral("Response");
    if (isEnvelopeElement(xml, QLatin1String("Fault"))) {
        response.fault = readFault(reader, xml, 2);
        readToEnd(reader, xml, wrapper);
        return response;
    }
    expectWrapper(reader, xml, wrapper, elements.interface->nameSpace);
    reader.enterScope();
    const bool hasResult = !elements.operation->result.isNone();
    bool found = false;
    response.parameters.resize(size_t(elements.parameters.size()));
    std::vector<bool> read(size_t(elements.parameters.size()));
    bool first = true;
    while (reader.nextChild(2)) {
        qsizetype index = -1;
        for (qsizetype i = 0; i < elements.parameters.size() && index < 0; ++i)
            if (elements.returned(i) && !read[size_t(i)] && elements.parameters[i].name == xml.name())
                index = i;
        // In an rpc response the return value is the first accessor, whatever its name.
        const bool isResult = !found && hasResult
            && (xml.name() == elements.response.name || (first && index < 0 && elements.encoding == Encoding::Encoded));
        first = false;
        if (isResult) {
            response.result = reader.readElement(elements.response, 3);
            found = true;
            continue;
        }
        if (index < 0) {
            reader.skipElement(3);
            continue;
        }
        response.parameters[size_t(index)] = reader.readElement(elements.parameters[index], 3);
        read[size_t(index)] = true;
    }
    if (!found && hasResult && !elements.responseOptional)
        reader.fail(QStringLiteral("element \"%1\" is missing").arg(elements.response.name));
    for (qsizetype i = 0; i < elements.parameters.size(); ++i)
        if (elements.returned(i) && !read[size_t(i)] && !elements.mayBeAbsent(i))
            reader.fail(QStringLiteral("element \"%1\" is missing").arg(elements.parameters[i].name));
    readToEnd(reader, xml, wrapper);
    return response;
}

std::vector<Value> readRequest(const InterfaceEntry &interface, QStringView operation, const QByteArray &envelope)
{
    const OperationElements elements = OperationElements::of(interface, operation);
    QXmlStreamReader xml(envelope);
    ValueReader reader(xml, elements.encoding);
    enterBody(reader, xml, envelope);
    expectWrapper(reader, xml, elements.operation->name, elements.interface->nameSpace);
    reader.enterScope();
    std::vector<Value> arguments(size_t(elements.parameters.size()));
    while (reader.nextChild(2)) {
        qsizetype index = -1;
        for (qsizetype i = 0; i < elements.parameters.size() && index < 0; ++i)
            if (elements.sent(i) && elements.parameters[i].name == xml.name())
                index = i;
        if (index < 0)
            reader.skipElement(3);
        else
            arguments[size_t(index)] = reader.readElement(elements.parameters[index], 3);
    }
    readToEnd(reader, xml, elements.operation->name);
    return arguments;
}

} // namespace soap
