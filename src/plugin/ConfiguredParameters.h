#pragma once

#include "platform/db/ParamList.h"

namespace plugin {

// Database1's parameter list until the host's replaces it: the driver's fixed settings, with the
// server alias, user and password from the installation's settings (empty when it has none).
db::ParamList configuredParameters();

} // namespace plugin
