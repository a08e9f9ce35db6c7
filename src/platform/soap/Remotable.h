#pragma once

#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/Value.h"

#include <vector>

namespace soap {

// An instance of a registered complex type: a value per member, in element order. An optional member
// is written only once assigned (its "specified" flag); a required member is always written.
// Slots are made as members are reached, so an instance with few members assigned costs little even
// when its class has hundreds (a response may hold very many such instances).
class Remotable
{
public:
    explicit Remotable(const TypeEntry &type);
    Remotable(const Remotable &) = delete;
    Remotable &operator=(const Remotable &) = delete;
    ~Remotable();

    // A new instance of the class registered under (namespace, XML name); throws when there is none.
    static std::unique_ptr<Remotable> create(const TypeRef &type);

    const TypeEntry &type() const { return *m_type; }
    int memberCount() const { return int(m_type->members.size()); }

    // By member name; an unknown name throws std::out_of_range naming it.
    const Value &get(QStringView member) const { return at(checkedIndex(member)); }
    Value &get(QStringView member) { return at(checkedIndex(member)); }
    // Stores the value and marks the member specified; the value held before is released.
    void set(QStringView member, Value value) { setAt(checkedIndex(member), std::move(value)); }
    // The stored test: false for an optional member never assigned, always true for a required one.
    bool isSpecified(QStringView member) const { return specifiedAt(checkedIndex(member)); }

    // By position; a position outside the class throws std::out_of_range. A member never reached is nil.
    const Value &at(int index) const;
    Value &at(int index);
    void setAt(int index, Value value);
    bool specifiedAt(int index) const;
    // Whether the member was ever assigned (a required member too).
    bool assignedAt(int index) const;

    // Instances alive in the process: what the tests check destruction against.
    static qint64 liveCount();

private:
    struct Slot
    {
        int member = 0;
        bool specified = false;
        Value value;
    };
    int checkedIndex(QStringView member) const;
    void checkPosition(int index) const;
    // The slot of a member, or null when it has none yet.
    const Slot *find(int index) const;
    Slot &slot(int index);

    const TypeEntry *m_type;
    // Sparse (sorted by member) while few members are reached, then one per member in member order.
    std::vector<Slot> m_slots;
    bool m_dense = false;
};

// A dynamic array of values of one item type; it owns its object items.
class RemotableArray
{
public:
    explicit RemotableArray(TypeRef itemType) : m_itemType(std::move(itemType)) { }

    const TypeRef &itemType() const { return m_itemType; }
    qsizetype length() const { return qsizetype(m_items.size()); }
    const Value &operator[](qsizetype index) const { return m_items.at(size_t(index)); }
    Value &operator[](qsizetype index) { return m_items.at(size_t(index)); }
    void append(Value item) { m_items.push_back(std::move(item)); }
    // Destroys every item, then empties the array.
    void clear();

private:
    TypeRef m_itemType;
    std::vector<Value> m_items;
};

} // namespace soap
