#include "platform/soap/Value.h"

#include "platform/soap/Remotable.h"

namespace soap {

Value::Value() = default;
Value::Value(QString text) : m_storage(std::move(text)) { }
Value::Value(int number) : m_storage(qint64(number)) { }
Value::Value(qint64 number) : m_storage(number) { }
Value::Value(bool flag) : m_storage(flag) { }
Value::Value(double number) : m_storage(number) { }
Value::Value(Decimal decimal) : m_storage(std::move(decimal)) { }
Value::Value(QDateTime dateTime) : m_storage(std::move(dateTime)) { }
Value::Value(Enumerated enumerated) : m_storage(enumerated) { }
Value::Value(std::unique_ptr<Remotable> object) : m_storage(std::move(object)) { }
Value::Value(std::unique_ptr<RemotableArray> array) : m_storage(std::move(array)) { }
Value::Value(Value &&) noexcept = default;
Value &Value::operator=(Value &&) noexcept = default;
Value::~Value() = default;

const Remotable *Value::object() const
{
    const auto *held = as<std::unique_ptr<Remotable>>();
    return held ? held->get() : nullptr;
}

Remotable *Value::object()
{
    auto *held = as<std::unique_ptr<Remotable>>();
    return held ? held->get() : nullptr;
}

const RemotableArray *Value::array() const
{
    const auto *held = as<std::unique_ptr<RemotableArray>>();
    return held ? held->get() : nullptr;
}

RemotableArray *Value::array()
{
    auto *held = as<std::unique_ptr<RemotableArray>>();
    return held ? held->get() : nullptr;
}

} // namespace soap
