// The identifier of this program's network sessions: every machine of a game uses it, and a host
// refuses a joiner that brings another.
#pragma once

#include "win/types.h"

inline constexpr GUID kTvwinApplicationGuid = {0x7A1C3E52, 0x94B0, 0x4D6F, {0x8E, 0x21, 0x5C, 0x0B, 0xD3, 0x47, 0x9A, 0x16}};
