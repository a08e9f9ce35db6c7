#include "platform/soap/EnvelopeReader.h"

#include "platform/soap/XmlNames.h"

namespace soap {

namespace {

Fault readFault(ValueReader &reader, QXmlStreamReader &xml, int depth)
{
    Fault fault;
    while (reader.nextChild(depth)) {
        const QString name = xml.name().toString();
        QString *field = name == QLatin1String("faultcode") ? &fault.code
            : name == QLatin1String("faultstring")          ? &fault.string
            : name == QLatin1String("faultactor")           ? &fault.actor
            : name == QLatin1String("detail")               ? &fault.detail
                                                            : nullptr;
        if (!field) {
            reader.skipElement(depth + 1);
            continue;
        }
        // A detail may hold markup: its text is kept, its elements are walked within the depth bound.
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

void expect(ValueReader &reader, QXmlStreamReader &xml, QLatin1String name)
{
    if (xml.name() != name || xml.namespaceUri() != xmlns::envelope())
        reader.fail(QStringLiteral("expected soap:%1, found \"%2\"").arg(name, xml.name()));
}

// Walks to the first element inside soap:Body; the reader is then on it, at depth 2.
void enterBody(ValueReader &reader, QXmlStreamReader &xml, qsizetype size)
{
    if (size > kMaxEnvelopeBytes)
        throw EnvelopeError("envelope of " + std::to_string(size) + " bytes refused (more than "
            + std::to_string(kMaxEnvelopeBytes) + ")");
    // The prolog: a document type declaration is refused by nextChild.
    if (!reader.nextChild(-1))
        reader.fail(QStringLiteral("empty envelope"));
    expect(reader, xml, QLatin1String("Envelope"));
    bool body = false;
    while (!body && reader.nextChild(0)) {
        if (xml.name() == QLatin1String("Body") && xml.namespaceUri() == xmlns::envelope())
            body = true;
        else
            reader.skipElement(1); // the header: nothing of it is understood
    }
    if (!body)
        reader.fail(QStringLiteral("envelope without soap:Body"));
    if (!reader.nextChild(1))
        reader.fail(QStringLiteral("empty soap:Body"));
}

void expectWrapper(ValueReader &reader, QXmlStreamReader &xml, const QString &wrapper)
{
    if (xml.name() != wrapper)
        reader.fail(QStringLiteral("expected \"%1\", found \"%2\"").arg(wrapper, xml.name()));
}

} // namespace

Response readResponse(const InterfaceEntry &interface, QStringView operation, const QByteArray &envelope)
{
    const OperationElements elements = OperationElements::of(interface, operation);
    QXmlStreamReader xml(envelope);
    ValueReader reader(xml, elements.encoding);
    enterBody(reader, xml, envelope.size());

    Response response;
    if (xml.name() == QLatin1String("Fault") && xml.namespaceUri() == xmlns::envelope()) {
        response.fault = readFault(reader, xml, 2);
        return response;
    }
    expectWrapper(reader, xml, elements.operation->name + QStringLiteral("Response"));
    bool found = false;
    while (reader.nextChild(2)) {
        if (!found && !elements.operation->result.isNone() && xml.name() == elements.response.name) {
            response.result = reader.readElement(elements.response, 3);
            found = true;
        } else {
            reader.skipElement(3);
        }
    }
    if (!found && !elements.operation->result.isNone() && !elements.responseOptional)
        reader.fail(QStringLiteral("element \"%1\" is missing").arg(elements.response.name));
    return response;
}

std::vector<Value> readRequest(const InterfaceEntry &interface, QStringView operation, const QByteArray &envelope)
{
    const OperationElements elements = OperationElements::of(interface, operation);
    QXmlStreamReader xml(envelope);
    ValueReader reader(xml, elements.encoding);
    enterBody(reader, xml, envelope.size());
    expectWrapper(reader, xml, elements.operation->name);
    std::vector<Value> arguments(size_t(elements.parameters.size()));
    while (reader.nextChild(2)) {
        qsizetype index = -1;
        for (qsizetype i = 0; i < elements.parameters.size() && index < 0; ++i)
            if (elements.parameters[i].name == xml.name())
                index = i;
        if (index < 0)
            reader.skipElement(3);
        else
            arguments[size_t(index)] = reader.readElement(elements.parameters[index], 3);
    }
    return arguments;
}

} // namespace soap
