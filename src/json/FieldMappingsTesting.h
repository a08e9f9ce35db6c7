#pragma once

#include "json/FieldMappingList.h"

namespace json::testing {

// Runs before each mapping is freed by finalizeFieldMappings(), so a test can watch the release
// order and make freeing an entry fail. Pass an empty function to remove it.
void setReleaseHook(FieldMappingList::BeforeDestroy hook);

} // namespace json::testing
