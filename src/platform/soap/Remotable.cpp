#include "platform/soap/Remotable.h"

#include <atomic>
#include <stdexcept>

namespace soap {

namespace {
std::atomic<qint64> g_live{0};
} // namespace

Remotable::Remotable(const TypeEntry &type) : m_type(&type), m_slots(size_t(type.members.size()))
{
    ++g_live;
}

Remotable::~Remotable()
{
    // Arrays of items first, in member order, then the owned objects, then everything else.
    for (Slot &slot : m_slots)
        if (RemotableArray *array = slot.value.array())
            array->clear();
    for (Slot &slot : m_slots)
        if (slot.value.object())
            slot.value = Value();
    --g_live;
}

std::unique_ptr<Remotable> Remotable::create(const TypeRef &type)
{
    const TypeEntry *entry = RemotableTypeRegistry::instance().find(type);
    if (!entry || entry->kind != TypeKind::Class)
        throw std::out_of_range("no class registered as " + type.xmlName.toStdString());
    return std::make_unique<Remotable>(*entry);
}

void Remotable::setAt(int index, Value value)
{
    Slot &slot = m_slots.at(size_t(index));
    slot.value = std::move(value);
    slot.specified = true;
}

bool Remotable::specifiedAt(int index) const
{
    return m_slots.at(size_t(index)).specified || !m_type->members.at(index).optional();
}

qint64 Remotable::liveCount()
{
    return g_live.load();
}

int Remotable::checkedIndex(QStringView member) const
{
    const int index = m_type->memberIndex(member);
    if (index < 0)
        throw std::out_of_range(
            "type " + m_type->xmlName.toStdString() + " has no member " + member.toString().toStdString());
    return index;
}

void RemotableArray::clear()
{
    for (Value &item : m_items)
        item = Value();
    m_items.clear();
}

} // namespace soap
