#include "platform/soap/Remotable.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace soap {

namespace {
std::atomic<qint64> g_live{0};

const Value &nil()
{
    static const Value none;
    return none;
}
} // namespace

Remotable::Remotable(const TypeEntry &type) : m_type(&type)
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

void Remotable::checkPosition(int index) const
{
    if (index < 0 || index >= memberCount())
        throw std::out_of_range("type " + m_type->xmlName.toStdString() + " has no member at position "
            + std::to_string(index));
}

const Remotable::Slot *Remotable::find(int index) const
{
    checkPosition(index);
    if (m_dense)
        return &m_slots[size_t(index)];
    const auto it = std::lower_bound(
        m_slots.begin(), m_slots.end(), index, [](const Slot &slot, int member) { return slot.member < member; });
    return it != m_slots.end() && it->member == index ? &*it : nullptr;
}

Remotable::Slot &Remotable::slot(int index)
{
    if (const Slot *found = find(index))
        return const_cast<Slot &>(*found);
    // Once a quarter of the members are reached, one slot each costs no more than the sorted ones.
    if (int(m_slots.size()) + 1 >= std::max(8, memberCount() / 4)) {
        std::vector<Slot> dense(static_cast<size_t>(memberCount()));
        for (int i = 0; i < memberCount(); ++i)
            dense[size_t(i)].member = i;
        for (Slot &sparse : m_slots)
            dense[size_t(sparse.member)] = std::move(sparse);
        m_slots = std::move(dense);
        m_dense = true;
        return m_slots[size_t(index)];
    }
    const auto it = std::lower_bound(
        m_slots.begin(), m_slots.end(), index, [](const Slot &slot, int member) { return slot.member < member; });
    Slot made;
    made.member = index;
    return *m_slots.insert(it, std::move(made));
}

const Value &Remotable::at(int index) const
{
    const Slot *found = find(index);
    return found ? found->value : nil();
}

Value &Remotable::at(int index)
{
    return slot(index).value;
}

void Remotable::setAt(int index, Value value)
{
    Slot &target = slot(index);
    target.value = std::move(value);
    target.specified = true;
}

bool Remotable::assignedAt(int index) const
{
    const Slot *found = find(index);
    return found && found->specified;
}

bool Remotable::specifiedAt(int index) const
{
    return assignedAt(index) || !m_type->members.at(index).optional();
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
