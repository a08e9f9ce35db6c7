#include "platform/soap/ValueReader.h"

#include "platform/soap/XmlNames.h"

#include <algorithm>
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

// Nil stands for "no value": allowed where the element says so, for objects and arrays, and for the
// types whose values are objects or texts; a required number, boolean or enumeration must have one.
bool nilAllowed(const ElementInfo &element, const TypeEntry *named)
{
    if (element.flags.testFlag(ElementFlag::Nillable) || element.flags.testFlag(ElementFlag::Optional))
        return true;
    if (named)
        return named->kind != TypeKind::Enumeration;
    switch (element.type.builtin) {
    case Builtin::Int:
    case Builtin::Long:
    case Builtin::Short:
    case Builtin::UnsignedByte:
    case Builtin::Boolean:
    case Builtin::Double:
        return false;
    default:
        return true;
    }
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
    // A reference would be read as an empty value: refused rather than read wrong.
    if (m_encoding == Encoding::Encoded && m_xml.attributes().hasAttribute(QLatin1String("href")))
        fail(QStringLiteral("element \"%1\": references of the SOAP encoding (href to a multiRef) are not supported")
                 .arg(element.name));
    if (isNil(m_xml)) {
        if (!nilAllowed(element, named))
            fail(QStringLiteral("element \"%1\": nil is not allowed for a required %2")
                     .arg(element.name, named ? named->xmlName : builtinXmlName(element.type.builtin)));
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

int ValueReader::requiredMembers(const TypeEntry &type)
{
    auto found = m_required.constFind(&type);
    if (found != m_required.cend())
        return *found;
    const int count = int(std::count_if(
        type.members.begin(), type.members.end(), [](const MemberInfo &member) { return !member.optional(); }));
    m_required.insert(&type, count);
    return count;
}

std::unique_ptr<Remotable> ValueReader::readObject(const TypeEntry &type, int depth)
{
    auto object = std::make_unique<Remotable>(type);
    int expected = 0;
    int required = 0; // required members read
    while (nextChild(depth)) {
        const QStringView name = m_xml.name();
        // Members come in order: try the next one before looking the name up.
        const int index = expected < object->memberCount() && type.members[expected].name == name
            ? expected
            : type.memberIndex(name);
        if (index < 0) {
            skipElement(depth + 1);
            continue;
        }
        const MemberInfo &member = type.members[index];
        if (!member.optional() && !object->assignedAt(index))
            ++required;
        const ElementInfo element = memberElement(type, member, m_encoding);
        const TypeEntry *arrayType = member.flags.testFlag(ElementFlag::Unbounded)
            ? RemotableTypeRegistry::instance().find(member.type)
            : nullptr;
        if (arrayType && arrayType->kind == TypeKind::Array) {
            // Repeated inline: each occurrence is one item.
            RemotableArray *inline_ = object->assignedAt(index) ? object->at(index).array() : nullptr;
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
    if (required < requiredMembers(type))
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

namespace {

// Appends text escaped for XML: markup characters always, quotes and white space other than a blank
// inside attribute values, carriage returns everywhere (a reader would make them line feeds).
void appendEscaped(QString &out, QStringView text, bool attribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case '\n':
            out += attribute ? QLatin1String("&#10;") : QLatin1String("\n");
            break;
        case '\t':
            out += attribute ? QLatin1String("&#9;") : QLatin1String("\t");
            break;
        default:
            out += c;
        }
    }
}

void appendAttribute(QString &out, QStringView prefix, QStringView name, QStringView value)
{
    out += QLatin1Char(' ');
    out += prefix;
    if (!prefix.isEmpty() && !name.isEmpty())
        out += QLatin1Char(':');
    out += name;
    out += QLatin1String("=\"");
    appendEscaped(out, value, true);
    out += QLatin1Char('"');
}

// The prefix of a qualified name written as a value ("e:Codigo"), if the text is one.
QStringView qualifiedValuePrefix(QStringView text)
{
    text = text.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon + 1 >= text.size())
        return {};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i != colon
            && !(text[i].isLetterOrNumber() || text[i] == QLatin1Char('_') || text[i] == QLatin1Char('-')
                || text[i] == QLatin1Char('.')))
            return {};
    return text.first(colon);
}

} // namespace

QString ValueReader::readInnerXml(int depth)
{
    // Bindings of the input in scope (those around the element, then those inside it as they come)
    // and those the copy has declared, each with the level of the element that declares it.
    struct Binding
    {
        QStringView prefix;
        QStringView uri;
        int level;
    };
    std::vector<Binding> input, output;
    for (const QXmlStreamNamespaceDeclaration &declaration : std::as_const(m_scope))
        input.push_back({declaration.prefix(), declaration.namespaceUri(), 0});
    // The declarations' texts stay alive while they are in scope.
    std::vector<QXmlStreamNamespaceDeclarations> held;
    auto lookUp = [](const std::vector<Binding> &bindings, QStringView prefix) -> const Binding * {
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
            if (it->prefix == prefix)
                return &*it;
        return nullptr;
    };

    QString copy;
    int level = 0;
    bool tagOpen = false; // the copy's last start tag is not closed yet: it still takes declarations
    auto closeTag = [&] {
        if (tagOpen)
            copy += QLatin1Char('>');
        tagOpen = false;
    };
    // Declares a prefix the copy uses unless an element above (or this one) already did.
    auto use = [&](QStringView prefix) {
        if (prefix == QLatin1String("xml") || prefix == QLatin1String("xmlns") || lookUp(output, prefix))
            return;
        const Binding *bound = lookUp(input, prefix);
        if (!bound)
            return;
        appendAttribute(copy, u"xmlns", prefix, bound->uri);
        output.push_back({bound->prefix, bound->uri, level});
    };
    auto leave = [](std::vector<Binding> &bindings, int level) {
        while (!bindings.empty() && bindings.back().level == level)
            bindings.pop_back();
    };

    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("document type declarations and entities are refused"));
        case QXmlStreamReader::StartElement: {
            checkDepth(depth + ++level);
            closeTag();
            // Names are copied as written, with the prefixes the response used (values may name them).
            copy += QLatin1Char('<');
            copy += m_xml.qualifiedName();
            tagOpen = true;
            held.push_back(m_xml.namespaceDeclarations());
            for (const QXmlStreamNamespaceDeclaration &declaration : std::as_const(held.back())) {
                input.push_back({declaration.prefix(), declaration.namespaceUri(), level});
                output.push_back({declaration.prefix(), declaration.namespaceUri(), level});
                appendAttribute(copy, u"xmlns", declaration.prefix(), declaration.namespaceUri());
            }
            use(m_xml.prefix());
            const QXmlStreamAttributes attributes = m_xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (!attribute.prefix().isEmpty())
                    use(attribute.prefix());
                if (const QStringView prefix = qualifiedValuePrefix(attribute.value()); !prefix.isEmpty())
                    use(prefix);
            }
            for (const QXmlStreamAttribute &attribute : attributes)
                appendAttribute(copy, attribute.prefix(), attribute.name(), attribute.value());
            break;
        }
        case QXmlStreamReader::EndElement:
            if (level == 0) {
                closeTag();
                m_copied += copy.size();
                return copy;
            }
            if (tagOpen) {
                copy += QLatin1String("/>");
                tagOpen = false;
            } else {
                copy += QLatin1String("</");
                copy += m_xml.qualifiedName();
                copy += QLatin1Char('>');
            }
            leave(input, level);
            leave(output, level);
            held.resize(size_t(level - 1));
            --level;
            break;
        case QXmlStreamReader::Characters:
            if (tagOpen && !m_xml.isWhitespace())
                if (const QStringView prefix = qualifiedValuePrefix(m_xml.text()); !prefix.isEmpty())
                    use(prefix);
            closeTag();
            appendEscaped(copy, m_xml.text(), false);
            break;
        case QXmlStreamReader::Comment:
            closeTag();
            copy += QLatin1String("<!--");
            copy += m_xml.text();
            copy += QLatin1String("-->");
            break;
        case QXmlStreamReader::ProcessingInstruction:
            closeTag();
            copy += QLatin1String("<?");
            copy += m_xml.processingInstructionTarget();
            if (!m_xml.processingInstructionData().isEmpty()) {
                copy += QLatin1Char(' ');
                copy += m_xml.processingInstructionData();
            }
            copy += QLatin1String("?>");
            break;
        default:
            break;
        }
        if (m_copied + copy.size() > kMaxCopiedXml)
            fail(QStringLiteral("XML text of more than %1 characters refused").arg(kMaxCopiedXml));
    }
    fail(QStringLiteral("malformed response: %1").arg(m_xml.errorString()));
}

} // namespace soap
