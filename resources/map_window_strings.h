// The captions of the map windows' palettes.
#pragma once

#include "win/resource_tables.h"

inline constexpr platform::StringResource kMapWindowStrings[] = {
    {4, "HQマップ"},
    {22924, "ツール"},
};
