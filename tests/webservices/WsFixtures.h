#pragma once

#include "platform/soap/Remotable.h"
#include "platform/soap/ValueWriter.h"

#include <QXmlStreamReader>

// Small helpers shared by the web-service tests.
namespace wsfix {

inline const QString kContract = "http://schemas.datacontract.org/2004/07/";
inline const QString kRavex = "http://sivira.invalid/SiviraFullWebService.asmx";

// A freight-management type by its namespace key ("WebService.Carga", "Dominio.Enumeradores").
inline soap::TypeRef freight(const QString &key, const QString &name)
{
    const bool whole = key == "SGT.WebService" || key.startsWith("Dominio.");
    return {soap::Builtin::Named, kContract + (whole ? key : "Dominio.ObjetosDeValor." + key), name};
}

inline soap::TypeRef ravex(const QString &name)
{
    return {soap::Builtin::Named, kRavex, name};
}

inline std::unique_ptr<soap::Remotable> make(const soap::TypeRef &type)
{
    return soap::Remotable::create(type);
}

// An object written alone as element "root" in its type's namespace.
inline QByteArray write(const soap::Remotable &object, soap::Encoding encoding = soap::Encoding::Literal)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    soap::ValueWriter writer(xml, encoding);
    xml.writeStartElement(object.type().nameSpace, "root");
    writer.writeMembers(object);
    xml.writeEndElement();
    return out;
}

// The local names of the root element's children, in document order.
inline QStringList childNames(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QStringList names;
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        names.append(reader.name().toString());
        reader.skipCurrentElement();
    }
    return names;
}

// The text of the first element of that local name, and whether it carries the nil marker.
inline QString textOf(const QByteArray &xml, const QString &name, bool *nil = nullptr)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name) {
            if (nil)
                *nil = reader.attributes().value(QString("http://www.w3.org/2001/XMLSchema-instance"), QString("nil"))
                    == QLatin1String("true");
            return reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    return "<absent>";
}

// A value spelled out, members and items included: what round trips compare.
inline QString describe(const soap::Value &value)
{
    if (value.isNil())
        return "nil";
    if (const soap::Remotable *object = value.object()) {
        QStringList parts;
        for (int i = 0; i < object->memberCount(); ++i)
            if (object->assignedAt(i))
                parts.append(object->type().members[i].name + "=" + describe(object->at(i)));
        return object->type().xmlName + "{" + parts.join(", ") + "}";
    }
    if (const soap::RemotableArray *array = value.array()) {
        QStringList parts;
        for (qsizetype i = 0; i < array->length(); ++i)
            parts.append(describe((*array)[i]));
        return "[" + parts.join(", ") + "]";
    }
    if (const auto *text = value.as<QString>())
        return "'" + *text + "'";
    if (const auto *number = value.as<qint64>())
        return QString::number(*number);
    if (const auto *flag = value.as<bool>())
        return *flag ? "true" : "false";
    if (const auto *decimal = value.as<soap::Decimal>())
        return "decimal " + decimal->text;
    if (const auto *dateTime = value.as<QDateTime>())
        return dateTime->toString(Qt::ISODateWithMs);
    if (const auto *enumerated = value.as<soap::Enumerated>())
        return "#" + QString::number(enumerated->ordinal);
    if (const auto *number = value.as<double>())
        return QString::number(*number);
    return "?";
}

} // namespace wsfix
