#pragma once

#include <QString>

namespace plugin {

// The parameters the host left in its session table, one NAME=value line each (CR LF after every
// line; empty without rows), in n_value order with every "*BDE*" removed from the names. Deletes
// the rows it read; commits nothing itself.
QString GetParametrosSessao();

} // namespace plugin
