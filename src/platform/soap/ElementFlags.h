#pragma once

#include <QFlags>

namespace soap {

// How an element is written: the runtime's element flags (a set).
enum class ElementFlag : unsigned {
    Optional = 0x1,
    Unbounded = 0x2,
    Nillable = 0x4,
    Unqualified = 0x8,
    Attribute = 0x10,
    Text = 0x20,
    Any = 0x40,
    Reference = 0x80,
    Qualified = 0x100,
};
Q_DECLARE_FLAGS(ElementFlags, ElementFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ElementFlags)

} // namespace soap
