#include "SerializationBench.h"

#include "platform/soap/ValueReader.h"
#include "platform/soap/ValueWriter.h"
#include "bench/common/Stats.h"

#include <QElapsedTimer>
#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace soap;

namespace {

const QString kCarga
    = QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga");

// What one member holds, and the same thing as the floor writes it.
struct FloorElement
{
    QString name;
    QString text;
    QString child; // an array's single item, or empty
    QString childText;
};

Value sample(const MemberInfo &member, int index, FloorElement &floor)
{
    floor.name = member.name;
    const TypeRef &type = member.type;
    if (!type.isNamed()) {
        switch (type.builtin) {
        case Builtin::String:
            floor.text = QStringLiteral("texto %1").arg(index);
            return floor.text;
        case Builtin::Boolean:
            floor.text = QStringLiteral("true");
            return true;
        case Builtin::Decimal:
            floor.text = QStringLiteral("1234.%1").arg(index);
            return Decimal{floor.text};
        case Builtin::DateTime:
            floor.text = QStringLiteral("2026-03-01T08:30:00");
            return QDateTime::fromString(floor.text, Qt::ISODate);
        default:
            floor.text = QString::number(index);
            return qint64(index);
        }
    }
    const TypeEntry *named = RemotableTypeRegistry::instance().find(type);
    if (!named)
        throw std::logic_error("unregistered member type");
    if (named->kind == TypeKind::Enumeration) {
        floor.text = named->enumMembers.value(0);
        return Enumerated{0};
    }
    if (named->kind == TypeKind::Class)
        return std::make_unique<Remotable>(*named);
    auto array = std::make_unique<RemotableArray>(named->itemType);
    floor.child = member.itemName.isEmpty() ? QStringLiteral("item") : member.itemName;
    const TypeEntry *item
        = named->itemType.isNamed() ? RemotableTypeRegistry::instance().find(named->itemType) : nullptr;
    if (item && item->kind == TypeKind::Class) {
        array->append(std::make_unique<Remotable>(*item));
    } else if (item && item->kind == TypeKind::Enumeration) {
        floor.childText = item->enumMembers.value(0);
        array->append(Enumerated{0});
    } else {
        floor.childText = QStringLiteral("x");
        array->append(floor.childText);
    }
    return array;
}

QByteArray writeFloor(const std::vector<FloorElement> &elements)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeNamespace(kCarga, QStringLiteral("c"));
    xml.writeStartElement(kCarga, QStringLiteral("CargaIntegracao"));
    for (const FloorElement &element : elements) {
        xml.writeStartElement(kCarga, element.name);
        if (!element.child.isEmpty())
            xml.writeTextElement(kCarga, element.child, element.childText);
        else if (!element.text.isEmpty())
            xml.writeCharacters(element.text);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return out;
}

qsizetype readFloor(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    std::vector<std::pair<QString, QString>> read;
    xml.readNextStartElement();
    while (xml.readNextStartElement()) {
        QString name = xml.name().toString();
        read.emplace_back(std::move(name), xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return qsizetype(read.size());
}

QByteArray writeRuntime(const Remotable &carga)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    ValueWriter writer(xml, Encoding::Literal);
    xml.writeNamespace(kCarga, QStringLiteral("c"));
    xml.writeStartElement(kCarga, QStringLiteral("CargaIntegracao"));
    writer.writeMembers(carga);
    xml.writeEndElement();
    return out;
}

int readRuntime(const QByteArray &bytes, const TypeEntry &type)
{
    QXmlStreamReader xml(bytes);
    ValueReader reader(xml, Encoding::Literal);
    reader.nextChild(-1);
    const Value value = reader.readElement(
        {QStringLiteral("CargaIntegracao"), kCarga, {Builtin::Named, type.nameSpace, type.xmlName}, {}, {}}, 0);
    return value.object()->memberCount();
}

} // namespace

SerializationFigures measureSerialization(int runs)
{
    const TypeEntry *type = RemotableTypeRegistry::instance().find(kCarga, u"CargaIntegracao");
    if (!type)
        throw std::logic_error("CargaIntegracao is not registered");
    Remotable carga(*type);
    std::vector<FloorElement> floor(size_t(type->members.size()));
    for (int i = 0; i < carga.memberCount(); ++i)
        carga.setAt(i, sample(type->members[i], i, floor[size_t(i)]));

    std::vector<double> runtime, hand;
    const int batch = 20; // round trips per timed run
    qsizetype sink = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < batch; ++i)
            sink += readRuntime(writeRuntime(carga), *type);
        runtime.push_back(double(timer.nsecsElapsed()) / 1e3 / batch);
        timer.restart();
        for (int i = 0; i < batch; ++i)
            sink += readFloor(writeFloor(floor));
        hand.push_back(double(timer.nsecsElapsed()) / 1e3 / batch);
    }
    if (sink != qsizetype(runs) * batch * 2 * type->members.size())
        throw std::logic_error("a round trip lost members");
    return {int(type->members.size()), bench::median(runtime), bench::median(hand)};
}
