#pragma once

#include <QString>

namespace session {

// The one database component every query of the plug-in names: the data module's Database1, on
// the host's adopted handle or on a connection of its own. Constant-initialised, so it is usable
// from the library's load-time start-up.
inline constexpr QLatin1StringView kDatabaseName("Data_Base");

} // namespace session
