#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <variant>

namespace soap {

class Remotable;
class RemotableArray;

// An enumeration value, held as its ordinal and written as the member's name.
struct Enumerated
{
    int ordinal = 0;
    friend bool operator==(const Enumerated &, const Enumerated &) = default;
};

// An XML schema decimal, kept as its lexical form so that no digit is lost on the way.
struct Decimal
{
    QString text;
    friend bool operator==(const Decimal &, const Decimal &) = default;
};

// One value of a member, parameter or array item. Empty means nil (or not assigned). Objects and
// arrays are owned: a value holds its object until it is destroyed or reassigned.
class Value
{
public:
    using Storage = std::variant<std::monostate, QString, qint64, bool, double, Decimal, QDateTime, Enumerated,
        std::unique_ptr<Remotable>, std::unique_ptr<RemotableArray>>;

    Value();
    Value(QString text);
    Value(int number);
    Value(qint64 number);
    Value(bool flag);
    Value(double number);
    Value(Decimal decimal);
    Value(QDateTime dateTime);
    Value(Enumerated enumerated);
    Value(std::unique_ptr<Remotable> object);
    Value(std::unique_ptr<RemotableArray> array);
    Value(Value &&) noexcept;
    Value &operator=(Value &&) noexcept;
    ~Value();

    bool isNil() const { return std::holds_alternative<std::monostate>(m_storage); }
    template <class T> const T *as() const { return std::get_if<T>(&m_storage); }
    template <class T> T *as() { return std::get_if<T>(&m_storage); }
    const Remotable *object() const;
    Remotable *object();
    const RemotableArray *array() const;
    RemotableArray *array();

private:
    Storage m_storage;
};

} // namespace soap
