#pragma once

#include <QObject>

namespace json {
Q_NAMESPACE

// Kind of JSON value a mapped field is written as. The ordinals are part of the contract.
enum class TJSONTipoCampo {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney,
};
Q_ENUM_NS(TJSONTipoCampo)

} // namespace json
