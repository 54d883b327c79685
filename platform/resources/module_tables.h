// The resource tables of the loaded modules, and the matching of resource ids.
#pragma once

#include "win/resource_tables.h"
#include "win/types.h"

namespace platform {

// The table the module exports (null is the program); null when it has none or is not loaded.
const ModuleResources* ModuleResourcesOf(HMODULE module);

// Whether an id of a table is the one asked for: MAKEINTRESOURCE(n), "#n" or a name regardless
// of ASCII case.
bool IsResource(const ResourceId& id, LPCSTR asked);

}  // namespace platform
