#include "platform/soap/ValueReader.h"

#include "platform/soap/XmlNames.h"

#include <QXmlStreamWriter>
#include <limits>
#include <optional>

namespace soap {

namespace {

bool isNil(const QXmlStreamReader &xml)
{
    const QStringView nil = xml.attributes().value(xmlns::schemaInstance(), QLatin1String("nil"));
    return nil == QLatin1String("true") || nil == QLatin1String("1");
}

bool validDecimal(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i].isDigit() && text[i].unicode() < 128)
            digits = true;
        else if (text[i] == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

std::optional<qint64> integerIn(QStringView text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

} // namespace

void ValueReader::fail(const QString &message) const
{
    throw EnvelopeError(message.toStdString());
}

void ValueReader::checkDepth(int depth) const
{
    if (depth > kMaxElementDepth)
        fail(QStringLiteral("response nested deeper than %1 elements").arg(kMaxElementDepth));
}

bool ValueReader::nextChild(int depth)
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            checkDepth(depth + 1);
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("document type declarations and entities are refused"));
        default:
            break;
        }
    }
    fail(QStringLiteral("malformed response: %1").arg(m_xml.errorString()));
}

void ValueReader::skipElement(int depth)
{
    while (nextChild(depth))
        skipElement(depth + 1);
}

qsizetype ValueReader::enterScope()
{
    const qsizetype mark = m_scope.size();
    const QXmlStreamNamespaceDeclarations declared = m_xml.namespaceDeclarations();
    if (!declared.isEmpty())
        m_scope.append(declared);
    return mark;
}

Value ValueReader::readElement(const ElementInfo &element, int depth)
{
    const qsizetype mark = enterScope();
    Value value = readValue(element, depth);
    leaveScope(mark);
    return value;
}

Value ValueReader::readValue(const ElementInfo &element, int depth)
{
    checkDepth(depth);
    const TypeEntry *named = element.type.isNamed() ? RemotableTypeRegistry::instance().find(element.type) : nullptr;
    if (element.type.isNamed() && !named)
        fail(QStringLiteral("element \"%1\": type %2 is not registered").arg(element.name, element.type.xmlName));
    if (isNil(m_xml)) {
        skipElement(depth);
        return {};
    }
    if (named && named->kind == TypeKind::Class)
        return readObject(*named, depth);
    if (named && named->kind == TypeKind::Array)
        return readArray(element, *named, depth);
    if (element.type.builtin == Builtin::Xml)
        return readInnerXml(depth);
    return readScalar(element, named);
}

std::unique_ptr<Remotable> ValueReader::readObject(const TypeEntry &type, int depth)
{
    auto object = std::make_unique<Remotable>(type);
    int expected = 0;
    while (nextChild(depth)) {
        const QStringView name = m_xml.name();
        // Members come in order: try the next one before looking the name up.
        int index = expected < object->memberCount() && type.members[expected].name == name ? expected
                                                                                            : type.memberIndex(name);
        if (index < 0) {
            skipElement(depth + 1);
            continue;
        }
        const MemberInfo &member = type.members[index];
        const ElementInfo element = memberElement(type, member, m_encoding);
        RemotableArray *inline_ = member.flags.testFlag(ElementFlag::Unbounded) ? object->at(index).array() : nullptr;
        const TypeEntry *arrayType = member.flags.testFlag(ElementFlag::Unbounded)
            ? RemotableTypeRegistry::instance().find(member.type)
            : nullptr;
        if (arrayType && arrayType->kind == TypeKind::Array) {
            // Repeated inline: each occurrence is one item.
            if (!inline_) {
                object->setAt(index, std::make_unique<RemotableArray>(arrayType->itemType));
                inline_ = object->at(index).array();
            }
            inline_->append(readElement({element.name, {}, arrayType->itemType, {}, {}}, depth + 1));
        } else {
            object->setAt(index, readElement(element, depth + 1));
        }
        expected = index + 1;
    }
    for (int i = 0; i < object->memberCount(); ++i)
        if (!type.members[i].optional() && !object->assignedAt(i))
            fail(QStringLiteral("element \"%1\" of %2 is missing").arg(type.members[i].name, type.xmlName));
    return object;
}

std::unique_ptr<RemotableArray> ValueReader::readArray(const ElementInfo &element, const TypeEntry &type, int depth)
{
    auto array = std::make_unique<RemotableArray>(type.itemType);
    const ElementInfo item = itemElement(&type, type.itemType, element.itemName, m_encoding);
    while (nextChild(depth)) {
        // Encoded arrays name their items freely; literal ones by the item name.
        if (m_encoding == Encoding::Literal && m_xml.name() != item.name) {
            skipElement(depth + 1);
            continue;
        }
        array->append(readElement(item, depth + 1));
    }
    return array;
}

Value ValueReader::readScalar(const ElementInfo &element, const TypeEntry *named)
{
    const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError())
        fail(QStringLiteral("element \"%1\": %2").arg(element.name, m_xml.errorString()));
    auto wrong = [&](const QString &kind) {
        fail(QStringLiteral("element \"%1\": \"%2\" is not a valid %3").arg(element.name, text.left(40), kind));
    };
    const QStringView trimmed = QStringView(text).trimmed();
    if (named && named->kind == TypeKind::Enumeration) {
        const int ordinal = named->enumOrdinal(trimmed);
        if (ordinal < 0)
            wrong(named->xmlName);
        return Enumerated{ordinal};
    }
    switch (element.type.builtin) {
    case Builtin::Int:
        if (auto n = integerIn(trimmed, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
            return *n;
        wrong(QStringLiteral("int"));
    case Builtin::Long:
        if (auto n = integerIn(trimmed, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()))
            return *n;
        wrong(QStringLiteral("long"));
    case Builtin::Short:
        if (auto n = integerIn(trimmed, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()))
            return *n;
        wrong(QStringLiteral("short"));
    case Builtin::UnsignedByte:
        if (auto n = integerIn(trimmed, 0, 255))
            return *n;
        wrong(QStringLiteral("unsignedByte"));
    case Builtin::Boolean:
        if (trimmed == QLatin1String("true") || trimmed == QLatin1String("1"))
            return true;
        if (trimmed == QLatin1String("false") || trimmed == QLatin1String("0"))
            return false;
        wrong(QStringLiteral("boolean"));
    case Builtin::Double: {
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (!ok)
            wrong(QStringLiteral("double"));
        return number;
    }
    case Builtin::Decimal:
        if (!validDecimal(trimmed))
            wrong(QStringLiteral("decimal"));
        return Decimal{trimmed.toString()};
    case Builtin::DateTime: {
        const QDateTime dateTime = QDateTime::fromString(trimmed.toString(), Qt::ISODateWithMs);
        if (!dateTime.isValid())
            wrong(QStringLiteral("dateTime"));
        return dateTime;
    }
    default:
        return text; // text, string types, variants and streams travel as text
    }
}

QString ValueReader::readInnerXml(int depth)
{
    // Declares each prefix once, the innermost declaration winning.
    auto declare = [](QXmlStreamWriter &writer, const QXmlStreamNamespaceDeclarations &declarations) {
        for (qsizetype i = 0; i < declarations.size(); ++i) {
            const QXmlStreamNamespaceDeclaration &declaration = declarations[i];
            bool redeclared = false;
            for (qsizetype j = i + 1; j < declarations.size() && !redeclared; ++j)
                redeclared = declarations[j].prefix() == declaration.prefix();
            if (redeclared)
                continue;
            if (declaration.prefix().isEmpty())
                writer.writeDefaultNamespace(declaration.namespaceUri().toString());
            else
                writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
        }
    };
    QString copy;
    QXmlStreamWriter writer(&copy);
    int level = 0;
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("document type declarations and entities are refused"));
        case QXmlStreamReader::StartElement:
            checkDepth(depth + ++level);
            // Closes the parent's start tag, so that the declarations land on this element with the
            // prefixes the response used (attribute values and texts may name them).
            writer.writeCharacters(QString());
            declare(writer, level == 1 ? m_scope + m_xml.namespaceDeclarations() : m_xml.namespaceDeclarations());
            writer.writeStartElement(m_xml.namespaceUri().toString(), m_xml.name().toString());
            writer.writeAttributes(m_xml.attributes());
            break;
        case QXmlStreamReader::EndElement:
            if (level-- == 0)
                return copy;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Invalid:
            break;
        default:
            writer.writeCurrentToken(m_xml);
        }
    }
    fail(QStringLiteral("malformed response: %1").arg(m_xml.errorString()));
}

} // namespace soap
