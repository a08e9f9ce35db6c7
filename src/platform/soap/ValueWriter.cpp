#include "platform/soap/ValueWriter.h"

#include "platform/soap/XmlNames.h"

#include <stdexcept>

namespace soap {

namespace {

// What an element never assigned carries when it must be written and cannot be nil.
QString defaultLexical(Builtin builtin)
{
    switch (builtin) {
    case Builtin::Int:
    case Builtin::Long:
    case Builtin::Short:
    case Builtin::UnsignedByte:
    case Builtin::Double:
    case Builtin::Decimal:
        return QStringLiteral("0");
    case Builtin::Boolean:
        return QStringLiteral("false");
    case Builtin::DateTime:
        return QStringLiteral("0001-01-01T00:00:00");
    default:
        return {};
    }
}

} // namespace

qsizetype firstCharacterXmlCannotCarry(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 ? c != 0x9 && c != 0xA && c != 0xD : c == 0xFFFE || c == 0xFFFF)
            return i;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return i;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return i;
        }
    }
    return -1;
}

QString lexicalForm(const Value &value, const TypeRef &type, const TypeEntry *named)
{
    if (value.isNil())
        return named && named->kind == TypeKind::Enumeration ? named->enumMembers.value(0)
                                                             : defaultLexical(type.builtin);
    if (const auto *text = value.as<QString>())
        return *text;
    if (const auto *number = value.as<qint64>())
        return QString::number(*number);
    if (const auto *flag = value.as<bool>())
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto *number = value.as<double>())
        return QString::number(*number, 'g', QLocale::FloatingPointShortest);
    if (const auto *decimal = value.as<Decimal>())
        return decimal->text;
    if (const auto *dateTime = value.as<QDateTime>())
        return dateTime->toString(dateTime->time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
    if (const auto *enumerated = value.as<Enumerated>()) {
        if (!named || enumerated->ordinal < 0 || enumerated->ordinal >= named->enumMembers.size())
            throw std::out_of_range("enumeration value out of range for " + type.xmlName.toStdString());
        return named->enumMembers.at(enumerated->ordinal);
    }
    throw std::invalid_argument("value is not a scalar of type " + type.xmlName.toStdString());
}

void ValueWriter::writeElement(const ElementInfo &element, const Value &value)
{
    const TypeEntry *named = element.type.isNamed() ? RemotableTypeRegistry::instance().find(element.type) : nullptr;
    const bool isArray = named && named->kind == TypeKind::Array;
    if (isArray && element.flags.testFlag(ElementFlag::Unbounded)) {
        // Written inline: the items are repeated elements named after the member.
        if (const RemotableArray *array = value.array())
            for (qsizetype i = 0; i < array->length(); ++i)
                writeElement({element.itemName.isEmpty() ? element.name : element.itemName, element.nameSpace,
                                 array->itemType(), {}, {}},
                    (*array)[i]);
        return;
    }
    if (element.nameSpace.isEmpty())
        m_xml.writeStartElement(element.name);
    else
        m_xml.writeStartElement(element.nameSpace, element.name);
    const bool objectKind = named && (named->kind == TypeKind::Class || isArray);
    const bool valueObject = element.type.builtin == Builtin::Decimal || element.type.builtin == Builtin::DateTime
        || element.type.builtin == Builtin::String;
    if (value.isNil() && element.flags.testFlag(ElementFlag::Nillable) && (objectKind || valueObject)) {
        m_xml.writeAttribute(xmlns::schemaInstance(), QStringLiteral("nil"), QStringLiteral("true"));
    } else if (const Remotable *object = value.object()) {
        writeTypeAttribute(element.type);
        writeMembers(*object);
    } else if (const RemotableArray *array = value.array()) {
        writeArrayItems(element, *array, named);
    } else if (!objectKind) {
        writeScalar(element, value, named);
    }
    m_xml.writeEndElement();
}

void ValueWriter::writeMembers(const Remotable &object)
{
    const TypeEntry &type = object.type();
    for (int i = 0; i < object.memberCount(); ++i)
        if (object.specifiedAt(i))
            writeElement(memberElement(type, type.members[i], m_encoding), object.at(i));
}

void ValueWriter::writeArrayItems(const ElementInfo &element, const RemotableArray &array, const TypeEntry *arrayType)
{
    if (m_encoding == Encoding::Encoded) {
        m_xml.writeAttribute(xmlns::schemaInstance(), QStringLiteral("type"),
            m_prefixes.value(xmlns::encoding()) + QStringLiteral(":Array"));
        const QString itemPrefix
            = m_prefixes.value(array.itemType().isNamed() ? array.itemType().nameSpace : xmlns::schema());
        const QString itemName
            = array.itemType().isNamed() ? array.itemType().xmlName : builtinXmlName(array.itemType().builtin);
        m_xml.writeAttribute(xmlns::encoding(), QStringLiteral("arrayType"),
            QStringLiteral("%1:%2[%3]").arg(itemPrefix, itemName).arg(array.length()));
    }
    const ElementInfo item = itemElement(arrayType, array.itemType(), element.itemName, m_encoding);
    for (qsizetype i = 0; i < array.length(); ++i)
        writeElement(item, array[i]);
}

void ValueWriter::writeScalar(const ElementInfo &element, const Value &value, const TypeEntry *named)
{
    if (element.type.builtin == Builtin::Xml) {
        if (const auto *markup = value.as<QString>())
            writeMarkup(*markup);
        return;
    }
    writeTypeAttribute(element.type);
    const QString text = lexicalForm(value, element.type, named);
    if (const qsizetype bad = firstCharacterXmlCannotCarry(text); bad >= 0)
        throw std::invalid_argument(
            QStringLiteral("element \"%1\": the character U+%2 at position %3 cannot be carried by XML")
                .arg(element.name, QString::number(text[bad].unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                .arg(bad + 1)
                .toStdString());
    // A carriage return travels as a reference: written as it is, the reader would make it a line feed.
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), from)) {
        if (cr > from)
            m_xml.writeCharacters(text.mid(from, cr - from));
        m_xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from < text.size())
        m_xml.writeCharacters(from == 0 ? text : text.mid(from));
}

void ValueWriter::writeMarkup(const QString &markup)
{
    // An XML document member holds markup: its tokens are copied, inside a wrapper that is not.
    QXmlStreamReader reader;
    reader.addData(QStringLiteral("<fragment>"));
    reader.addData(markup);
    reader.addData(QStringLiteral("</fragment>"));
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && depth++ == 0)
            continue;
        if (token == QXmlStreamReader::EndElement && --depth == 0)
            continue;
        if (depth > 0 && token != QXmlStreamReader::DTD && token != QXmlStreamReader::EntityReference)
            m_xml.writeCurrentToken(reader);
    }
    if (reader.hasError())
        throw std::invalid_argument("XML document member is not well-formed: " + reader.errorString().toStdString());
}

void ValueWriter::writeTypeAttribute(const TypeRef &type)
{
    if (m_encoding != Encoding::Encoded)
        return;
    const QString nameSpace = type.isNamed() ? type.nameSpace : xmlns::schema();
    const auto prefix = m_prefixes.constFind(nameSpace);
    if (prefix == m_prefixes.cend() || type.builtin == Builtin::Variant || type.builtin == Builtin::Xml)
        return;
    m_xml.writeAttribute(xmlns::schemaInstance(), QStringLiteral("type"),
        *prefix + QLatin1Char(':') + (type.isNamed() ? type.xmlName : builtinXmlName(type.builtin)));
}

} // namespace soap
